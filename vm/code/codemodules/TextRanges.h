#pragma once
// The bytes that hold a code's text constants. A text operand of the code
// is read only when it lies, terminator included, inside one of them: an
// address the loading never wrote (damaged code) names no text.
#include <array>
#include <cstdint>

struct STextRange {
  const uint8_t* pStart = nullptr;
  uint32_t nSize = 0;
};

// A module's string section and the 8-bit texts it converted at load (an
// empty range: none).
using CTextRanges = std::array<STextRange, 2>;
