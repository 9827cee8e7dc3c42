#pragma once
// The one reader of decimal numbers written as text, used by the decimal type
// (CDecimal::nSetFromText), the value conversions and the text functions.
#include <cstdint>

class CDecimal;

// Reads blanks (' '), a '+' or '-', blanks, digits, a '.' or ',' and
// decimals, blanks, and an exponent ('E', 'e', 'D' or 'd', then blanks, a
// sign, blanks and digits); the first other character ends the reading
// without error. The number keeps at most 38 significant digits and 38
// decimals: an integer digit beyond them overflows, a decimal beyond them is
// dropped (inexact when it is not 0). The precision is the number of digits
// read (at most 38, never below the scale). Answers the decimal's result
// flags (0: exact).
int nDecimalFromTextAnsi(CDecimal& number, const char* text, uint32_t length) noexcept;
int nDecimalFromTextWide(CDecimal& number, const char16_t* text, uint32_t length) noexcept;
