/*
 * Computes on 256-bit integers and stores results as 128-bit decimals. Sums and comparisons first
 * bring both operands to the larger scale; products and quotients use magnitudes and put the sign
 * back at the end. A result too large for 128 bits gives up decimals first, and overflow is
 * flagged only when that is not enough. Remainders work on the integer parts alone. The operands
 * are read before the result is written, so the result may be one of the operands, and a zero
 * divisor leaves it untouched.
 */
#include <cstddef>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalTables.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

bool bMagnitude(const CDecimal& n, SWide* pOut) { return bMagnitudeOf128(n.m_value, pOut); }

// The signed value at a larger scale (exact in 256 bits).
SWide AtScale(const CDecimal& n, int32_t nScale) {
  SWide v;
  const bool bNegative = bMagnitude(n, &v);
  // A magnitude is at most 2^127 and 10^38 is below 2^127, so with scales up to 38 the product
  // stays below 2^254 and a sum of two still leaves the sign bit free.
  v.bMultiplyPow10(nScale - n.m_nScale);
  if (bNegative) v.Negate();
  return v;
}

// 10^38: a dividend is scaled by it in one product instead of five passes.
const SWide kDivisionScale = [] {
  SWide v;
  v.w[0] = 1;
  v.bMultiplyPow10(kDecimalMaxDigits);
  return v;
}();

void StoreResult(CDecimal* pResult, const SWide& value, int32_t nScale) {
  pResult->m_nPrecision = kDecimalMaxDigits;
  pResult->m_nScale = nScale;
  value.To128(pResult->m_value);
}

// A zero operand leads here from multiply, divide and modulo: the result then has precision 0, not
// the 38 that StoreResult sets.
void Clear(CDecimal* pResult) {
  pResult->m_nPrecision = 0;
  pResult->m_nScale = 0;
  for (uint32_t& n : pResult->m_value) n = 0;
}

// Stores an exact signed sum: decimals are dropped (toward minus infinity,
// flag 1) while it does not fit in 128 bits; flag 2 when it still does not.
int nStoreSum(CDecimal* pResult, SWide sum, int32_t nScale) {
  int nFlags = 0;
  while (!sum.bFits128() && nScale > 0) {
    const bool bNegative = sum.bIsNegative();
    if (bNegative) sum.Negate();
    const bool bDropped = sum.nDivideSmall(10) != 0;
    if (bDropped) nFlags |= kDecimalInexact;
    if (bNegative) {
      // Raising the magnitude moves a negative number down: for -12.5, 125 becomes 12 with 5 left
      // over, then 13, stored as -13. Doing this digit by digit ends at the same floor as dropping
      // all digits at once.
      if (bDropped) {
        SWide one;
        one.w[0] = 1;
        sum.nAdd(one);
      }
      sum.Negate();
    }
    --nScale;
  }
  if (!sum.bFits128()) nFlags |= kDecimalOverflow;
  StoreResult(pResult, sum, nScale);
  return nFlags;
}

// Brings a magnitude product or quotient of scale s into 127 bits by
// dropping digits; answers the new scale. m digits go when the upper half
// is empty.
int32_t nNormalise(SWide* p, int32_t s, int32_t m, int* pFlags) {
  int32_t t = p->nSignificantBytes(4, 4);
  if (t > 0) {
    const uint32_t nTop = (p->w[4 + (t - 1) / 4] >> (8 * ((t - 1) % 4))) & 0xff;
    if (nTop & 0x80) ++t;
  } else if (p->w[3] & 0x80000000u) {
    // Bit 127 is the sign bit of the stored form, so a magnitude reaching it is treated as one
    // byte too long and loses digits.
    t = 1;
  }
  if (t > 16) t = 16;
  int32_t k = t > 0 ? kDigitsUpper[size_t(t)] + 1 : m;
  int32_t d = s - k;
  // More digits would have to go than there are decimals: all decimals are dropped and the result
  // counts as overflowed.
  if (d < 0) {
    *pFlags |= kDecimalOverflow;
    k = s;
    d = 0;
  }
  // The scale is capped at 38 too: a small product of scales 30 and 30 has scale 60 and loses 22
  // digits.
  if (p->bDividePow10(d > kDecimalMaxDigits ? s - kDecimalMaxDigits : k)) *pFlags |= kDecimalInexact;
  if (!p->bFits128() || (p->w[3] & 0x80000000u)) *pFlags |= kDecimalOverflow;
  return d < kDecimalMaxDigits ? d : kDecimalMaxDigits;
}

}  // namespace

int CDecimal::nCompare(const CDecimal& a, const CDecimal& b) noexcept {
  if (a.bIsNegative() != b.bIsNegative()) return a.bIsNegative() ? -1 : 1;
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  return nCompareWide(AtScale(a, nScale), AtScale(b, nScale));
}

int CDecimal::nAdd(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept {
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  SWide sum = AtScale(a, nScale);
  sum.nAdd(AtScale(b, nScale));
  return nStoreSum(pResult, sum, nScale);
}

int CDecimal::nSubtract(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept {
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  SWide negated = AtScale(b, nScale);
  negated.Negate();
  SWide difference = AtScale(a, nScale);
  difference.nAdd(negated);
  return nStoreSum(pResult, difference, nScale);
}

int CDecimal::nMultiply(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept {
  if (a.bIsZero() || b.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide magnitudeA, magnitudeB;
  const bool bNegative = bMagnitude(a, &magnitudeA) != bMagnitude(b, &magnitudeB);
  SWide product = MultiplyWide(magnitudeA, magnitudeB);
  int nFlags = 0;
  const int32_t nScale = nNormalise(&product, a.m_nScale + b.m_nScale, 0, &nFlags);
  if (bNegative) product.Negate();
  StoreResult(pResult, product, nScale);
  return nFlags;
}

int CDecimal::nDivide(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept {
  if (b.bIsZero()) return kDecimalInvalid;
  if (a.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide magnitudeA, magnitudeB, remainder;
  const bool bNegative = bMagnitude(a, &magnitudeA) != bMagnitude(b, &magnitudeB);
  // For 1 / 3 this gives 38 threes at scale 38; normalising drops one, leaving scale 37. For -1 /
  // 3 the last digit then becomes 4.
  SWide quotient = DivideWide(MultiplyWide(magnitudeA, kDivisionScale), magnitudeB, &remainder);
  int nFlags = remainder.bIsZero() ? 0 : kDecimalInexact;
  const int32_t nScale = nNormalise(&quotient, a.m_nScale - b.m_nScale + kDecimalMaxDigits, 1, &nFlags);
  if (bNegative) {
    quotient.Negate();
    // A negative inexact quotient is rounded toward minus infinity.
    if (!remainder.bIsZero()) {
      SWide minusOne;
      for (uint32_t& n : minusOne.w) n = 0xFFFFFFFFu;
      quotient.nAdd(minusOne);
      if (!quotient.bFits128()) nFlags |= kDecimalOverflow;
    }
  }
  StoreResult(pResult, quotient, nScale);
  return nFlags;
}

int CDecimal::nModulo(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept {
  if (b.bIsZero()) return kDecimalInvalid;
  if (a.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide integerA, integerB, remainder;
  const bool bNegative = bMagnitude(a, &integerA);
  bMagnitude(b, &integerB);
  int nFlags = 0;
  if (integerA.bDividePow10(a.m_nScale)) nFlags |= kDecimalInexact;
  if (integerB.bDividePow10(b.m_nScale)) nFlags |= kDecimalInexact;
  // 7.5 modulo 2.3 is 7 modulo 2, so 1. A divisor such as 0.4 has integer part 0, and the
  // dividend's integer part is the answer.
  if (integerB.bIsZero()) {
    remainder = integerA;
  } else {
    DivideWide(integerA, integerB, &remainder);
  }
  if (bNegative) remainder.Negate();
  StoreResult(pResult, remainder, 0);
  return nFlags;
}
