/*
 * Does decimal arithmetic on scaled 128-bit integers by widening them to 256 bits and narrowing
 * the result again. Sums and comparisons first bring both operands to the larger scale, while
 * nNormalise cuts products and quotients back to size. The operands are read before the result is
 * written, so the result may be one of them. Lost digits and overflow are reported as flags with a
 * result still stored; a zero divisor leaves the result untouched.
 */
#include "vm/types/numeric/Numeric.h"

#include "vm/types/numeric/WideInteger.h"

namespace {

// The fewest two's-complement bytes that hold every value of p digits.
constexpr int32_t kStorageBytes[39] = {0,  1,  1,  2,  2,  3,  3,  4,  4,  4,  5,  5,  6,  6,  6,  7,  7,  8,  8,  9,
                                       9,  9,  10, 10, 11, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 16};
// Digits held by n significant bytes, lower and upper bound.
constexpr int32_t kDigitsLower[17] = {0, 2, 4, 6, 9, 11, 14, 16, 18, 21, 23, 26, 28, 31, 33, 35, 38};
constexpr int32_t kDigitsUpper[17] = {0, 2, 5, 7, 10, 12, 14, 17, 19, 22, 24, 27, 29, 31, 34, 36, 39};

bool bIsZero128(const uint32_t* v) { return (v[0] | v[1] | v[2] | v[3]) == 0; }

// Significant bytes of a signed 128-bit value: bytes that differ from the
// sign fill, plus one when the top one's high bit does not carry the sign.
int32_t nSignificantBytes(const uint32_t* v) {
  const bool bNegative = (v[3] & 0x80000000u) != 0;
  const uint32_t nFill = bNegative ? 0xff : 0;
  for (int32_t i = 15; i >= 0; --i) {
    const uint32_t nByte = (v[i / 4] >> (8 * (i % 4))) & 0xff;
    if (nByte == nFill) continue;
    // The extra byte keeps the sign readable: 127 and -128 need one byte, 128 needs two. In byte
    // 15 the high bit is the sign itself, so the answer never exceeds 16 and can index the digit
    // tables.
    return i + 1 + (((nByte & 0x80) != 0) != bNegative ? 1 : 0);
  }
  return 0;
}

// The magnitude as a wide integer; answers whether the value was negative.
bool bMagnitude(const CNumeric& n, SWide* pOut) {
  *pOut = SWide::From128(n.m_value);
  const bool bNegative = pOut->bIsNegative();
  if (bNegative) pOut->Negate();
  return bNegative;
}

// The signed value at a larger scale (exact in 256 bits).
SWide AtScale(const CNumeric& n, int32_t nScale) {
  SWide v;
  const bool bNegative = bMagnitude(n, &v);
  // nScale must not be below the number's own scale; callers pass the larger of the two operands'
  // scales.
  v.bMultiplyPow10(nScale - n.m_nScale);
  if (bNegative) v.Negate();
  return v;
}

void StoreResult(CNumeric* pResult, const SWide& value, int32_t nScale) {
  pResult->m_nPrecision = kNumericMaxDigits;
  pResult->m_nScale = nScale;
  value.To128(pResult->m_value);
}

void Clear(CNumeric* pResult) {
  pResult->m_nPrecision = 0;
  pResult->m_nScale = 0;
  for (uint32_t& n : pResult->m_value) n = 0;
}

// Stores an exact signed sum: decimals are dropped (toward minus infinity,
// flag 1) while it does not fit in 128 bits; flag 2 when it still does not.
int nStoreSum(CNumeric* pResult, SWide sum, int32_t nScale) {
  int nFlags = 0;
  // Each round gives up one decimal for range, so a sum without decimals cannot be made smaller.
  while (!sum.bFits128() && nScale > 0) {
    const bool bNegative = sum.bIsNegative();
    if (bNegative) sum.Negate();
    const bool bDropped = sum.nDivideSmall(10) != 0;
    if (bDropped) nFlags |= kNumericInexact;
    if (bNegative) {
      if (bDropped) {
        SWide one;
        one.w[0] = 1;
        // One more on the magnitude is one less on the negative value: -125 loses its 5, goes from
        // 12 to 13 and ends as -13.
        sum.nAdd(one);
      }
      sum.Negate();
    }
    --nScale;
  }
  if (!sum.bFits128()) nFlags |= kNumericOverflow;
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
    // A set high bit counts as one more byte, so that more digits go: a top byte of 1D hex in an
    // upper half of one byte drops 3 digits, 80 hex drops 6.
    if (nTop & 0x80) ++t;
  } else if (p->w[3] & 0x80000000u) {
    t = 1;
  }
  // A full upper half with its high bit set reaches 17, one past the end of the table.
  if (t > 16) t = 16;
  int32_t k = t > 0 ? kDigitsUpper[t] + 1 : m;
  int32_t d = s - k;
  // Digits can go only while there are decimals to give up. Stored integers of 10^20 multiply to
  // 10^40, which must lose 3 digits: with both at scale 2, s = 4 leaves 10^37 at scale 1, but with
  // both at scale 0 the product overflows.
  if (d < 0) {
    *pFlags |= kNumericOverflow;
    k = s;
    d = 0;
  }
  // A resulting scale above 38 is brought down to 38, which drops more than k digits.
  if (p->bDividePow10(d > kNumericMaxDigits ? s - kNumericMaxDigits : k)) *pFlags |= kNumericInexact;
  if (!p->bFits128() || (p->w[3] & 0x80000000u)) *pFlags |= kNumericOverflow;
  return d < kNumericMaxDigits ? d : kNumericMaxDigits;
}

}  // namespace

void CNumeric::Serialize(uint8_t* pOut) const noexcept {
  pOut[0] = static_cast<uint8_t>(m_nPrecision);
  pOut[1] = static_cast<uint8_t>(m_nScale);
  for (int32_t i = 0; i < 16; ++i) pOut[2 + i] = static_cast<uint8_t>(m_value[i / 4] >> (8 * (i % 4)));
}

void CNumeric::Deserialize(const uint8_t* pIn) noexcept {
  m_nScale = pIn[1];
  m_nPrecision = pIn[0] > pIn[1] ? pIn[0] : pIn[1];
  for (uint32_t& n : m_value) n = 0;
  for (int32_t i = 0; i < 16; ++i) m_value[i / 4] |= static_cast<uint32_t>(pIn[2 + i]) << (8 * (i % 4));
}

int CNumeric::nLoad(const uint8_t* pBytes, uint32_t nCount) noexcept {
  if (!pBytes || nCount < kNumericSerializedSize) return kNumericInvalid;
  Deserialize(pBytes);
  return 0;
}

bool CNumeric::bIsZero() const noexcept { return bIsZero128(m_value); }

int CNumeric::nNegate() noexcept {
  SWide v = SWide::From128(m_value);
  v.Negate();
  v.To128(m_value);
  return 0;
}

int CNumeric::nSetInt32(int32_t n) noexcept { return nSetInt64(n); }

int CNumeric::nSetInt64(int64_t n) noexcept {
  const bool bNegative = n < 0;
  // Negating as unsigned gives the right magnitude for the lowest int64_t too, 2^63.
  const uint64_t nMagnitude = bNegative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  SWide v;
  v.w[0] = static_cast<uint32_t>(nMagnitude);
  v.w[1] = static_cast<uint32_t>(nMagnitude >> 32);
  v.bMultiplyPow10(m_nScale);
  if (bNegative) v.Negate();
  v.To128(m_value);
  return v.bFits128() ? 0 : kNumericOverflow;
}

int CNumeric::nFromInt32(int32_t n) noexcept { return nFromInt64(n); }

int CNumeric::nFromInt64(int64_t n) noexcept {
  m_nPrecision = kNumericMaxDigits;
  m_nScale = 0;
  nSetInt64(n);
  const int32_t nBytes = nSignificantBytes(m_value);
  // The precision follows from the byte count, not from the digits: 5 takes one byte and gets
  // precision 3, while 0 takes none and gets 1.
  m_nPrecision = kDigitsLower[nBytes] + 1;
  return kStorageBytes[m_nPrecision] < nBytes ? kNumericOverflow : 0;
}

int CNumeric::nToInt64(int64_t* pOut) const noexcept {
  SWide v;
  const bool bNegative = bMagnitude(*this, &v);
  // Dividing the magnitude cuts toward zero: -2.75 gives -2.
  v.bDividePow10(m_nScale);
  const bool bFits = (v.w[1] & 0x80000000u) == 0 && v.nSignificantBytes(2, 6) == 0;
  uint64_t nBits = (static_cast<uint64_t>(v.w[1]) << 32) | v.w[0];
  if (bNegative) nBits = 0 - nBits;
  *pOut = static_cast<int64_t>(nBits);
  return bFits ? 0 : kNumericOverflow;
}

int CNumeric::nRescale(int32_t nPrecision, int32_t nScale) noexcept {
  const int32_t nBytes = nSignificantBytes(m_value);
  int nFlags = 0;
  SWide v;
  const bool bNegative = bMagnitude(*this, &v);
  if (nScale < m_nScale) {
    // Digits are cut from the magnitude, so the value moves toward zero, unlike in nStoreSum:
    // -1.25 at one decimal becomes -1.2.
    if (v.bDividePow10(m_nScale - nScale)) nFlags |= kNumericInexact;
  } else if (!v.bMultiplyPow10(nScale - m_nScale)) {
    nFlags |= kNumericOverflow;
  }
  if (bNegative) v.Negate();
  // Scaling up can run into the wide integer's top bit and turn the sign; a negative value cut
  // down to 0 is not such a case.
  if (!v.bFits128() || (v.bIsNegative() != bNegative && !v.bIsZero())) nFlags |= kNumericOverflow;
  v.To128(m_value);
  m_nScale = nScale;
  m_nPrecision = nPrecision > nScale ? nPrecision : nScale;
  const int32_t nLimit = nPrecision == 0 ? 18 : kStorageBytes[nPrecision > 38 ? 38 : nPrecision];
  if (nBytes > nLimit) nFlags |= kNumericOverflow;
  return nFlags;
}

int nCompareNumeric(const CNumeric& a, const CNumeric& b) noexcept {
  if (a.bIsNegative() != b.bIsNegative()) return a.bIsNegative() ? -1 : 1;
  // At the common scale 1.5 and 1.50 are both 150 and compare equal.
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  return nCompareWide(AtScale(a, nScale), AtScale(b, nScale));
}

int nNumericAdd(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept {
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  SWide sum = AtScale(a, nScale);
  sum.nAdd(AtScale(b, nScale));
  return nStoreSum(pResult, sum, nScale);
}

int nNumericSubtract(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept {
  const int32_t nScale = a.m_nScale > b.m_nScale ? a.m_nScale : b.m_nScale;
  SWide negated = AtScale(b, nScale);
  negated.Negate();
  SWide difference = AtScale(a, nScale);
  difference.nAdd(negated);
  return nStoreSum(pResult, difference, nScale);
}

int nNumericMultiply(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept {
  // A zero factor gives precision 0 and scale 0, not the precision 38 of other products.
  if (a.bIsZero() || b.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide magnitudeA, magnitudeB;
  const bool bNegative = bMagnitude(a, &magnitudeA) != bMagnitude(b, &magnitudeB);
  SWide product = MultiplyWide(magnitudeA, magnitudeB);
  int nFlags = 0;
  // 1.5 times 0.25 is 15 times 25 = 375 at scale 1 + 2; it fits, and with m = 0 no digit is
  // dropped.
  const int32_t nScale = nNormalise(&product, a.m_nScale + b.m_nScale, 0, &nFlags);
  if (bNegative) product.Negate();
  StoreResult(pResult, product, nScale);
  return nFlags;
}

int nNumericDivide(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept {
  if (b.bIsZero()) return kNumericInvalid;
  if (a.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide magnitudeA, magnitudeB, remainder;
  const bool bNegative = bMagnitude(a, &magnitudeA) != bMagnitude(b, &magnitudeB);
  // The factor 10^38 gives the integer division 38 more decimals: 1 / 3 yields 38 threes at scale
  // 38, of which m = 1 drops one, leaving scale 37.
  magnitudeA.bMultiplyPow10(kNumericMaxDigits);
  SWide quotient = DivideWide(magnitudeA, magnitudeB, &remainder);
  int nFlags = remainder.bIsZero() ? 0 : kNumericInexact;
  const int32_t nScale = nNormalise(&quotient, a.m_nScale - b.m_nScale + kNumericMaxDigits, 1, &nFlags);
  if (bNegative) {
    quotient.Negate();
    // A negative inexact quotient is rounded toward minus infinity.
    if (!remainder.bIsZero()) {
      SWide minusOne;
      for (uint32_t& n : minusOne.w) n = 0xFFFFFFFFu;
      // The magnitude was cut toward zero, so -1 / 3 ends in 3 until this step makes the last
      // digit 4.
      quotient.nAdd(minusOne);
      if (!quotient.bFits128()) nFlags |= kNumericOverflow;
    }
  }
  StoreResult(pResult, quotient, nScale);
  return nFlags;
}

int nNumericModulo(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept {
  if (b.bIsZero()) return kNumericInvalid;
  if (a.bIsZero()) {
    Clear(pResult);
    return 0;
  }
  SWide integerA, integerB, remainder;
  const bool bNegative = bMagnitude(a, &integerA);
  bMagnitude(b, &integerB);
  int nFlags = 0;
  // Both operands lose their decimals first: 7.5 modulo 2 is 7 modulo 2 = 1, flagged inexact.
  if (integerA.bDividePow10(a.m_nScale)) nFlags |= kNumericInexact;
  if (integerB.bDividePow10(b.m_nScale)) nFlags |= kNumericInexact;
  if (integerB.bIsZero()) {
    // A divisor such as 0.5 has integer part 0 and cannot be divided by; the dividend's integer
    // part is the answer.
    remainder = integerA;
  } else {
    DivideWide(integerA, integerB, &remainder);
  }
  // The sign comes from the dividend alone: -7 modulo 2 gives -1.
  if (bNegative) remainder.Negate();
  StoreResult(pResult, remainder, 0);
  return nFlags;
}
