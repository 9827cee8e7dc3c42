#pragma once
// Rounding of the fixed-point decimals (type 10, millionths) to 0-5 decimal
// places, half away from zero, and the hexadecimal reader it uses.
#include <cstdint>

#include "common/decimal/Decimal.h"

// Leading spaces, then at most 20 hexadecimal digits (any other character
// ends the number), four a word from the low end; an empty text gives 0.
SDecimal* ParseHexDecimal(SDecimal* target, const char16_t* text) noexcept;

// Rounds in place to that many places (more than 5: unchanged); null when
// the rounding overflows.
SDecimal* RoundDecimal(SDecimal* value, int32_t places) noexcept;
