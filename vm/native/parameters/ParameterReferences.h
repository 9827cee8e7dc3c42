#pragma once
// Parameter references: the language object that stands for one parameter
// or local variable of the running procedure is the variable itself, handed
// out with a reference of its own.
class CExecContext;
class IVariable;

// The variable among the current code's parameters (the larger of the
// received and declared counts) that is pObject, with one reference for the
// caller; null when it is none of them. The current code is the context's
// own, else its caller's.
IVariable* pParameterReference(CExecContext* pContext, IVariable* pObject) noexcept;
// The same among all the current code's local variables, then among the
// context's global ones.
IVariable* pVariableReference(CExecContext* pContext, IVariable* pObject) noexcept;
