#pragma once
#include <cstdint>

// Fixed-point decimal of type 10: five 16-bit words, least significant
// first, one 80-bit two's-complement integer counting millionths.
struct SDecimal {
  uint16_t w[5];
};
static_assert(sizeof(SDecimal) == 10);

constexpr int32_t kDecimalWords = 5;
// Enough for the longest text: sign, 24 digits, point, leading zero, end.
constexpr uint32_t kDecimalTextSize = 32;

// Negates an n-word number in place; true when it was 0.
bool NegateDecimal(uint16_t* pWords, int32_t n) noexcept;
// target += source, target -= source; null on overflow.
SDecimal* DecimalAdd(SDecimal* pTarget, const SDecimal* pSource) noexcept;
SDecimal* DecimalSubtract(SDecimal* pTarget, const SDecimal* pSource) noexcept;
// Multiplies an n-word number (n = 1 to 15) by a decimal, divided by
// 1 000 000 when bScaled (rounded half away from zero); null on overflow.
uint16_t* DecimalMultiply(uint16_t* pNumber, int32_t n, const SDecimal* pFactor, bool bScaled) noexcept;
// number × multiplier ÷ divisor (no multiplier: number ÷ divisor) over n
// words (1 to 15), rounded half away from zero; null on division by zero,
// overflow or another n.
uint16_t* DecimalDivide(uint16_t* pNumber, int32_t n, const SDecimal* pDivisor, const SDecimal* pMultiplier) noexcept;
// target ÷ divisor as decimals.
SDecimal* DecimalQuotient(SDecimal* pTarget, const SDecimal* pDivisor) noexcept;

SDecimal* DecimalFromInt32(SDecimal* pTarget, int32_t n) noexcept;
SDecimal* DecimalFromInt64(SDecimal* pTarget, int64_t n) noexcept;  // null when it does not fit
SDecimal* DecimalFromDouble(SDecimal* pTarget, double d) noexcept;
// Spaces, a sign, digits and at most 6 decimals; null when it does not fit.
SDecimal* ParseDecimalText(SDecimal* pTarget, const char16_t* pText) noexcept;
// Shortest text (no trailing zeros); pBuffer holds kDecimalTextSize.
char16_t* FormatDecimalText(char16_t* pBuffer, const SDecimal& value) noexcept;
// Integer part (truncated); the first answers false when it needs more than
// 32 bits.
bool bDecimalToInt32(const SDecimal& value, int32_t* pOut) noexcept;
bool bDecimalToInt64(const SDecimal& value, int64_t* pOut) noexcept;
// -1, 0, 1; a null a answers 1, a null b -1.
int nCompareDecimal(const SDecimal* a, const SDecimal* b) noexcept;

// Word-array helpers.
// Shifts an n-word number left by one bit; answers the bit shifted out.
uint16_t ShiftLeftWords(uint16_t* pWords, uint16_t nIncomingBit, int32_t n) noexcept;
// Significant bytes and bit length of a little-endian byte array.
void CountSignificant(int32_t* pBytes, int32_t* pBits, const uint8_t* pNumber, int32_t nByteCount) noexcept;
// value = value × 10 + digit; false when it no longer fits in 79 bits.
bool MulAddDigit(SDecimal* pValue, char16_t digit) noexcept;
