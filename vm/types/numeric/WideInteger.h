#pragma once
#include <cstdint>

// Fixed-size two's-complement integers of 32-bit words, least significant
// first, for the decimal arithmetic (the 32-bit target has no 128-bit type).
struct SWide {
  static constexpr int32_t kWords = 8;  // 256 bits
  uint32_t w[kWords] = {};

  static SWide From128(const uint32_t* p) noexcept;  // sign-extended
  void To128(uint32_t* p) const noexcept;
  bool bIsNegative() const noexcept { return (w[kWords - 1] & 0x80000000u) != 0; }
  bool bIsZero() const noexcept;
  // True when the value lies in the signed 128-bit range.
  bool bFits128() const noexcept;
  void Negate() noexcept;
  // Adds; answers the carry out of the top word.
  uint32_t nAdd(const SWide& other) noexcept;
  // Unsigned multiplication by a small factor; false when bits leave the top.
  bool bMultiplySmall(uint32_t nFactor) noexcept;
  // Unsigned division by a small divisor; answers the remainder.
  uint32_t nDivideSmall(uint32_t nDivisor) noexcept;
  // Unsigned ×/÷ 10^k (nothing for k <= 0, as scales read from stored
  // bytes may give); the first answers false on overflow, the second
  // whether a non-zero remainder was dropped.
  bool bMultiplyPow10(int32_t k) noexcept;
  bool bDividePow10(int32_t k) noexcept;
  // Arithmetic shift right by fewer than 32 bits.
  void ShiftRightSigned(int32_t nBits) noexcept;
  bool bIsAllOnes() const noexcept;
  // Adds a small unsigned number; answers the carry out of the top word.
  uint32_t nAddSmall(uint32_t n) noexcept;
  // Number of significant bytes of the unsigned value.
  int32_t nSignificantBytes(int32_t nFromWord, int32_t nWords) const noexcept;
};

// The magnitude of a signed 128-bit value; answers whether it was negative.
bool bMagnitudeOf128(const uint32_t* pValue, SWide* pMagnitude) noexcept;
int nCompareWide(const SWide& a, const SWide& b) noexcept;  // signed
// Unsigned product of the low halves (128 × 128 bits).
SWide MultiplyWide(const SWide& a, const SWide& b) noexcept;
// Unsigned a / b (b not 0); the remainder into *pRemainder.
SWide DivideWide(const SWide& a, const SWide& b, SWide* pRemainder) noexcept;
