#pragma once
#include <cstdint>

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when
// c is 0 or the result does not fit in 32 bits.
int32_t nMulDiv(int32_t a, int32_t b, int32_t c) noexcept;

// Rounds a number written as wide text (at most 80 characters) in place to a
// number of significant digits.
void RoundNumberText(char16_t* pText, int32_t nDigits) noexcept;

// Adds one to the digits ending at pLastDigit, carrying left over non-digit
// characters; inserts a "1" before the leftmost digit when the carry passes
// pStart (the text must have room for one more character).
void IncrementDigitText(char16_t* pStart, char16_t* pLastDigit) noexcept;
