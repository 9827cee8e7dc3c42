#pragma once
// The small record of two 32-bit values that follows a library's type
// declarations: a sized block {version 1, first value, second value}. The
// declarations block of a component project keeps its string mode in it.
#include <cstdint>

class CBinaryStream;

struct SValuePair {
  int32_t nFirst = 0;
  int32_t nSecond = 0;
};

// False, the cursor after the size word, when the block is damaged or too
// short; otherwise the cursor ends at the block's end (a longer block's
// further content is skipped).
bool bReadValuePair(SValuePair& pair, CBinaryStream& stream) noexcept;
bool WriteValuePair(CBinaryStream& stream, const SValuePair& pair) noexcept;
