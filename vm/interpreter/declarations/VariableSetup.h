#pragma once
// The set-up work of the declaration instructions on one variable: its
// initialisation from values on the stack and a method (the constructor)
// run on the instance it holds.
#include <cstdint>

class CExecContext;
class CVariable;

// With a variable: reads the u8 count n and initialises the variable from
// the n values on top of the stack, which are then popped. A failure, or no
// variable (nothing read), is raised. 1 when done, else the raise's answer.
int InitVariableFromStack(CExecContext* pContext, CVariable* pVariable) noexcept;

// Runs method nMethod (-1: the constructor chosen by the arguments) of the
// class instance the variable holds, with the arguments the code pushed.
// No variable, no object or a failed call is raised; a call that succeeds
// marks a class variable held by value as constructed (the construction
// instructions run its constructor this way). Answers the answer of
// the release of the object taken for the call.
int CallMethodOnVariable(CExecContext* pContext, CVariable* pVariable, int32_t nMethod) noexcept;
