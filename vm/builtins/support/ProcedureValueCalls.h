#pragma once
// Calls of an application procedure, found by name, made by the built-in
// functions that hand it values one after another.
#include <cstdint>
#include <string>

class CCodeEntry;
class CExecContext;
struct CStackEntry;
class CXError;

// The error of a procedure that a built-in function cannot call.
constexpr uint32_t kErrProcedureNotCallable = 1066;

// Calls the named procedure with the n values as its arguments, then clears
// them; a failing call's error is copied into pError. True when the call
// succeeded and the context still runs, so that a walk may go on.
bool bCallProcedureWithValues(CExecContext* pContext, const std::u16string& name, CStackEntry* pValues, uint32_t n,
                              CXError* pError) noexcept;

// The procedure of the name as the running code finds it; null, with 1066
// in pError (the context's own error left clear), when there is none.
CCodeEntry* pFindCallableProcedure(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept;
