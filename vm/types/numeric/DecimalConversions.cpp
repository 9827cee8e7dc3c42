#include <charconv>
#include <string>

#include "common/charsets/NumberText.h"
#include "common/numbertext/NumberConversion.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalTables.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

constexpr int32_t kReal4Digits = 7;
constexpr int32_t kReal4NormalisedDigits = 6;
// Significant digits that a double holds whole.
constexpr size_t kDoubleDigits = 15;

// value = magnitude × 10^scale, negated for a negative number; flag 2 when
// it leaves the signed 128-bit range.
int nSetScaled(CDecimal* pTarget, uint64_t nMagnitude, bool bNegative) {
  SWide v;
  v.w[0] = static_cast<uint32_t>(nMagnitude);
  v.w[1] = static_cast<uint32_t>(nMagnitude >> 32);
  const bool bScaled = v.bMultiplyPow10(pTarget->m_nScale);
  if (bNegative) v.Negate();
  v.To128(pTarget->m_value);
  return bScaled && v.bFits128() ? 0 : kDecimalOverflow;
}

uint64_t nMagnitudeOf(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// The integer part of the magnitude (toward minus infinity); answers
// whether the number was negative.
bool bIntegerMagnitude(const CDecimal& value, SWide* pOut) {
  const bool bNegative = bMagnitudeOf128(value.m_value, pOut);
  if (value.m_nScale > 0) pOut->bDividePow10(value.m_nScale);
  return bNegative;
}

uint64_t nLow64(const SWide& v) { return (static_cast<uint64_t>(v.w[1]) << 32) | v.w[0]; }

// Whether any bit from nBit up is set in the unsigned value.
bool bAnyBitFrom(const SWide& v, int32_t nBit) {
  for (int32_t i = nBit / 32; i < SWide::kWords; ++i) {
    const uint32_t nMask = i == nBit / 32 ? ~0u << (nBit % 32) : ~0u;
    if (v.w[i] & nMask) return true;
  }
  return false;
}

// After a fresh integer: the precision the value needs, flag 2 when that
// precision's storage does not hold it.
int nFitPrecision(CDecimal* pTarget) {
  const int32_t nBytes = nSignificantBytes128(pTarget->m_value);
  const int32_t nDigits = kDigitsLower[size_t(nBytes > 16 ? 16 : nBytes)] + 1;
  pTarget->m_nPrecision = nDigits > kDecimalMaxDigits ? kDecimalMaxDigits : nDigits;
  return nStorageBytesOf(pTarget->m_nPrecision) < nBytes ? kDecimalOverflow : 0;
}

}  // namespace

int CDecimal::nSetInt32(int32_t n) noexcept { return nSetScaled(this, nMagnitudeOf(n), n < 0); }
int CDecimal::nSetInt64(int64_t n) noexcept { return nSetScaled(this, nMagnitudeOf(n), n < 0); }
int CDecimal::nSetUInt64(uint64_t n) noexcept { return nSetScaled(this, n, false); }

int CDecimal::nFromInt32(int32_t n) noexcept {
  m_nPrecision = kDecimalMaxDigits;
  m_nScale = 0;
  nSetInt32(n);
  return nFitPrecision(this);
}

int CDecimal::nFromUInt32(uint32_t n) noexcept {
  m_nPrecision = kDecimalMaxDigits;
  m_nScale = 0;
  nSetUInt64(n);
  return nFitPrecision(this);
}

int CDecimal::nFromInt64(int64_t n) noexcept {
  m_nPrecision = kDecimalMaxDigits;
  m_nScale = 0;
  nSetInt64(n);
  return nFitPrecision(this);
}

int CDecimal::nToInt32(int32_t* pOut) const noexcept {
  SWide v;
  const bool bNegative = bIntegerMagnitude(*this, &v);
  const uint32_t nBits = v.w[0] & 0x7fffffffu;
  *pOut = static_cast<int32_t>(bNegative ? 0 - nBits : nBits);
  return bAnyBitFrom(v, 31) ? kDecimalOverflow : 0;
}

int CDecimal::nToInt64(int64_t* pOut) const noexcept {
  SWide v;
  const bool bNegative = bIntegerMagnitude(*this, &v);
  const uint64_t nBits = nLow64(v) & 0x7fffffffffffffffull;
  *pOut = static_cast<int64_t>(bNegative ? 0 - nBits : nBits);
  return bAnyBitFrom(v, 63) ? kDecimalOverflow : 0;
}

int CDecimal::nToUInt64(uint64_t* pOut) const noexcept {
  if (bIsNegative()) return kDecimalInvalid;
  SWide v;
  bIntegerMagnitude(*this, &v);
  *pOut = nLow64(v);
  return bAnyBitFrom(v, 64) ? kDecimalOverflow : 0;
}

// Reals are read from the plain decimal text, so that they are the nearest
// to the number; flag 1 when the number has more significant digits than a
// double holds.
int CDecimal::nToDouble(double* pOut) const noexcept {
  const std::string text = DecimalToText(*this);
  *pOut = 0;
  std::from_chars(text.data(), text.data() + text.size(), *pOut);
  size_t nSignificant = 0;
  for (char c : text)
    if (c >= '0' && c <= '9' && (nSignificant || c != '0')) ++nSignificant;
  return nSignificant > kDoubleDigits ? kDecimalInexact : 0;
}

int CDecimal::nToFloat(float* pOut) const noexcept {
  const std::string text = DecimalToText(*this);
  *pOut = 0;
  std::from_chars(text.data(), text.data() + text.size(), *pOut);
  return 0;
}

int CDecimal::nToOleDecimal(uint32_t* pLow, uint32_t* pMiddle, uint32_t* pHigh, bool* pbNegative,
                            int32_t* pScale) const noexcept {
  SWide v;
  *pbNegative = bMagnitudeOf128(m_value, &v);
  *pLow = v.w[0];
  *pMiddle = v.w[1];
  *pHigh = v.w[2];
  *pScale = m_nScale;
  return v.w[3] ? kDecimalOverflow : 0;
}

void FormatReal4(float value, char16_t* pText) noexcept {
  FormatDoubleG(static_cast<double>(value), kReal4Digits, pText);
  RoundNumberText(pText, kReal4NormalisedDigits);
}
