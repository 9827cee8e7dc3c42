#pragma once
// Value types written into the instruction stream: a u32 length followed by
// that many bytes of the stream form of a value type.
#include <cstdint>

class CExecContext;
class CValueType;

// Reads the inline value type at the instruction pointer into *pType (the
// pointer moves past the length and the bytes), with the read options of
// the running code and its project's type registry. False with the
// reader's error in m_clError (not raised).
bool bReadInlineValueType(CExecContext* pContext, CValueType* pType) noexcept;

// The character mode of the running code's module (3 without one).
uint32_t nRunningCharacterMode(CExecContext* pContext) noexcept;

// The read options of value types in code of a character mode (1 and 2:
// 8-bit texts) and a code version.
uint32_t nTypeReadFlags(uint32_t nCharacterMode, uint32_t nCodeVersion) noexcept;
