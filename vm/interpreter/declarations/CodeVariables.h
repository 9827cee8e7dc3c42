#pragma once
// Variables that the running code creates itself on first use (the
// instruction that initialises a declared variable).
#include <cstdint>

class CExecContext;
class CRunningCode;
class CVariable;
struct CGlobalsOwner;
struct CStackEntry;

// The holder of the code's declared variables: the context's default
// instance for a procedure whose flag bit 1 says so, else null (the code
// itself).
CGlobalsOwner* pVariableHolder(const CRunningCode& code, CExecContext* pContext) noexcept;

// Creates variable i of the holder (the context's default instance, or
// null for the code itself) from the value's type (without its null bit;
// an empty value gives a variant) when it does not exist yet, and assigns
// the value; a structure receiving a null value is left as created. A
// holder's variable i also becomes local i of the code. False with the
// context's error set.
bool bInitCodeVariable(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* pContext,
                       CGlobalsOwner* pHolder) noexcept;

// Local i of the running code; null with error 1001 set in the context when
// the code has no such local (an index past the table or a place never
// filled: damaged code).
CVariable* pLocalOrError(CExecContext* pContext, uint32_t i) noexcept;
