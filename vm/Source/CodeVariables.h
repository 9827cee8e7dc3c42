#pragma once
// Variables that the running code creates itself on first use (the
// instruction that initialises a declared variable).
#include <cstdint>

class CExecContext;
class CRunningCode;
struct CStackEntry;

// Creates local i of the code from the value's type (without its null
// bit; an empty value gives a variant) when it does not exist yet, and
// assigns the value; a structure receiving a null value is left as
// created. False with the context's error set.
bool bInitCodeVariable(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* pContext) noexcept;
