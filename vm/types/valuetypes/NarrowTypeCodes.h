#pragma once
// The type codes of 8-bit texts and characters read as their wide codes,
// as declarations of code in character modes 1 and 2 are read.
#include <cstdint>

// 17 → 81, 19 → 16, 128 → 24, 129 → 25, 134 → 20; any other code as it is.
uint16_t nNarrowToWide(uint16_t nCode) noexcept;
