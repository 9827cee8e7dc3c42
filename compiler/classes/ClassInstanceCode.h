#pragma once
// The code that reaches a class instance a local holds: the instance
// becomes the current object, whose member is reached, or whose method is
// called, by its name.
#include <cstdint>
#include <vector>

class CCodeGenerator;
struct CInstrRecord;
struct CLeaf;
struct CNod;

// Calls the constructor of each base part of the instance the local holds,
// with no argument.
void EmitBaseConstructions(CCodeGenerator& generator, uint16_t slot, const std::vector<uint32_t>& parts) noexcept;
// Writes the local's step and the member or method step after it when the
// local holds a class instance (37, or its reference form); false, nothing
// written, otherwise. value: whether the call's result is read.
bool bEmitClassInstanceStep(CCodeGenerator& generator, const CInstrRecord& local, uint16_t slot, uint16_t type,
                            const CInstrRecord& next, bool value) noexcept;
// A new instance of the project class of that name, made by its
// constructor with no argument and left on the stack; false, nothing
// written, when no class has that name. Arguments, and a class whose base
// parts have constructors, are refused with a message.
bool EmitClassAllocation(CCodeGenerator& generator, const char16_t* name, const CNod* arguments,
                         const CLeaf* position) noexcept;
// A new instance of the class named by a text written in the code: a
// project class is made as EmitClassAllocation makes it; any other name is
// looked up when the code runs.
void EmitAllocationByText(CCodeGenerator& generator, const char16_t* name, const CNod* arguments,
                          const CLeaf* position) noexcept;
// A new instance of the class whose name the code just pushed (a class-name
// expression, or a variable holding the name), made when the code runs by
// its constructor with no argument; arguments are refused.
void EmitAllocationOfNamedClass(CCodeGenerator& generator, const CNod* arguments) noexcept;
