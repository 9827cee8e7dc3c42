#pragma once
// The call plan of the light call (LightCalls.cpp; the call itself is
// CExecContext::bCallLight).
class CCodeModule;

// Whether the module's procedure may run as a light call: its parameters
// and locals are plain numbers by value (none optional, by reference or
// global) and its code holds only instructions that can neither take a
// reference to a local nor leave the code but by its end. Worked out once
// for the module's code and kept in the module.
bool bPlainProcedure(CCodeModule& module) noexcept;
