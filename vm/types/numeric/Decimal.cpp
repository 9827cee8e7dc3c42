#include "vm/types/numeric/Decimal.h"

#include "vm/types/numeric/DecimalTables.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

// The magnitude as a wide integer; answers whether the value was negative.
bool bMagnitude(const CDecimal& n, SWide* pOut) { return bMagnitudeOf128(n.m_value, pOut); }

// Stores a magnitude back, negated for a negative number.
void StoreSigned(CDecimal* pTarget, SWide magnitude, bool bNegative) {
  if (bNegative) magnitude.Negate();
  magnitude.To128(pTarget->m_value);
}

int32_t nAtMost38(int32_t n) { return n > kDecimalMaxDigits ? kDecimalMaxDigits : n; }

// Drops k digits of a magnitude, rounding it up when any dropped digit is
// not 0 (toward plus infinity for a positive number).
int nDropRoundingUp(SWide* pMagnitude, int32_t k) {
  if (!pMagnitude->bDividePow10(k)) return 0;
  pMagnitude->nAddSmall(1);
  return kDecimalInexact;
}

// Drops k digits of a magnitude, deciding by the first dropped digit: half
// away from zero, or toward zero.
int nDropByFirstDigit(SWide* pMagnitude, int32_t k, bool bHalfUp) {
  int nFlags = 0;
  if (k >= 2 && pMagnitude->bDividePow10(k - 1)) nFlags |= kDecimalInexact;
  const uint32_t nFirst = pMagnitude->nDivideSmall(10);
  if (nFirst > 0) nFlags |= kDecimalInexact;
  if (bHalfUp && nFirst > 4) pMagnitude->nAddSmall(1);
  return nFlags;
}

}  // namespace

int32_t nSignificantBytes128(const uint32_t* v) noexcept {
  const bool bNegative = (v[3] & 0x80000000u) != 0;
  const uint32_t nFill = bNegative ? 0xff : 0;
  for (int32_t i = 15; i >= 0; --i) {
    const uint32_t nByte = (v[i / 4] >> (8 * (i % 4))) & 0xff;
    if (nByte == nFill) continue;
    return i + 1 + (((nByte & 0x80) != 0) != bNegative ? 1 : 0);
  }
  return 0;
}

void CDecimal::Assign(const CDecimal& other) noexcept {
  m_nPrecision = other.m_nPrecision > other.m_nScale ? other.m_nPrecision : other.m_nScale;
  m_nScale = other.m_nScale;
  for (int32_t i = 0; i < 4; ++i) m_value[i] = other.m_value[i];
}

int CDecimal::nAbs() noexcept {
  if (bIsNegative()) nNegate();
  return 0;
}

int CDecimal::nNegate() noexcept {
  SWide v = SWide::From128(m_value);
  v.Negate();
  v.To128(m_value);
  return 0;
}

int CDecimal::nRescale(int32_t nPrecision, int32_t nScale) noexcept {
  const int32_t nBytes = nSignificantBytes128(m_value);
  int nFlags = 0;
  SWide v;
  const bool bNegative = bMagnitude(*this, &v);
  if (nScale < m_nScale) {
    // toward minus infinity
    if (bNegative ? nDropRoundingUp(&v, m_nScale - nScale) : v.bDividePow10(m_nScale - nScale))
      nFlags |= kDecimalInexact;
  } else if (!v.bMultiplyPow10(nScale - m_nScale)) {
    nFlags |= kDecimalOverflow;
  }
  if (bNegative) v.Negate();
  if (!v.bFits128() || (v.bIsNegative() != bNegative && !v.bIsZero())) nFlags |= kDecimalOverflow;
  v.To128(m_value);
  m_nScale = nScale;
  m_nPrecision = nPrecision > nScale ? nPrecision : nScale;
  const int32_t nLimit = nPrecision == 0 ? 18 : nStorageBytesOf(nPrecision);
  if (nBytes > nLimit) nFlags |= kDecimalOverflow;
  return nFlags;
}

int CDecimal::nRound(int32_t nDecimals) noexcept { return nRoundMode(nDecimals, kRoundHalfAwayFromZero); }

int CDecimal::nRoundMode(int32_t nDecimals, EDecimalRounding mode) noexcept {
  // A negative count of decimals would give a negative scale: none is kept.
  if (nDecimals < 0) nDecimals = 0;
  if (m_nPrecision < nDecimals) m_nPrecision = nAtMost38(nDecimals);
  if (nDecimals >= m_nScale) return 0;
  SWide v;
  const bool bNegative = bMagnitude(*this, &v);
  // The magnitude of a negative number rounds the other way.
  if (bNegative && mode != kRoundHalfAwayFromZero)
    mode = mode == kRoundTowardMinusInfinity ? kRoundTowardPlusInfinity : kRoundTowardMinusInfinity;
  const int32_t k = m_nScale - nDecimals;
  const int nFlags = mode == kRoundTowardPlusInfinity ? nDropRoundingUp(&v, k)
                                                      : nDropByFirstDigit(&v, k, mode == kRoundHalfAwayFromZero);
  StoreSigned(this, v, bNegative);
  m_nScale = nDecimals;
  return nFlags;
}

int CDecimal::nFloor() noexcept {
  const int nFlags = nRoundMode(0, kRoundTowardMinusInfinity);
  m_nScale = 0;
  return nFlags;
}

int CDecimal::nFraction() noexcept {
  SWide v;
  bMagnitude(*this, &v);
  SWide integer = v;
  integer.bDividePow10(m_nScale);
  integer.bMultiplyPow10(m_nScale);
  integer.Negate();
  v.nAdd(integer);
  v.To128(m_value);
  return 0;
}
