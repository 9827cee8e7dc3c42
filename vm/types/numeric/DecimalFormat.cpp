// printf-style text of a decimal number: the digits are written from the
// right end of the caller's buffer, then the field is moved to its start.
#include <cstring>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalTables.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

// The least number of exponent digits: 5 is written as 05, while longer exponents keep all their
// digits.
constexpr int32_t kExponentDigits = 2;
constexpr uint32_t kGroupSize = 3;

bool bIsExponentConversion(char16_t c) { return c == u'e' || c == u'E'; }
bool bIsIntegerConversion(char16_t c) {
  return c == u'd' || c == u'D' || c == u'x' || c == u'X' || c == u'o' || c == u'O';
}
uint32_t nBaseOf(char16_t c) { return c == u'x' || c == u'X' ? 16 : c == u'o' || c == u'O' ? 8 : 10; }
int32_t nBitsOf(uint32_t nBase) { return nBase == 16 ? 4 : 3; }

// Characters put from the right end of the text area leftwards.
class CRightWriter {
 public:
  // nEnd is one past the last character to write; the text grows from there down to index 0.
  CRightWriter(char16_t* pBuffer, int32_t nEnd) : m_pBuffer(pBuffer), m_nEnd(nEnd), m_nStart(nEnd) {}
  void Put(char16_t c) {
    // With no room left the character is lost, so a text that is too long keeps its right end and
    // loses its leading characters.
    if (m_nStart == 0) {
      m_bFull = true;
      return;
    }
    m_pBuffer[--m_nStart] = c;
  }
  int32_t nLength() const { return m_nEnd - m_nStart; }
  int32_t nStart() const { return m_nStart; }
  bool bFull() const { return m_bFull; }

 private:
  char16_t* m_pBuffer;
  int32_t m_nEnd;
  int32_t m_nStart;
  bool m_bFull = false;
};

char16_t DigitOf(uint32_t d, char16_t nConversion) {
  if (d < 10) return char16_t(u'0' + d);
  return char16_t((nConversion == u'X' ? u'A' : u'a') + (d - 10));
}

// Zero has no digits by this count; the caller takes it as one digit.
int32_t nDigitCount(SWide magnitude) {
  int32_t n = 0;
  while (!magnitude.bIsZero()) {
    magnitude.nDivideSmall(10);
    ++n;
  }
  return n;
}

// k indexes the table of powers, so the caller checks that the scale is below 38 before passing
// scale + 1.
bool bAtLeastPow10(const SWide& magnitude, int32_t k) {
  SWide limit;
  for (int32_t i = 0; i < 4; ++i) limit.w[i] = kPow10Wide[size_t(k)][size_t(i)];
  return nCompareWide(magnitude, limit) >= 0;
}

void PutExponent(CRightWriter* pOut, int32_t nExponent, char16_t nConversion) {
  const int32_t nMagnitude = nExponent < 0 ? -nExponent : nExponent;
  int32_t nRest = nMagnitude;
  for (int32_t i = 0; i < kExponentDigits || nRest > 0; ++i) {
    pOut->Put(char16_t(u'0' + nRest % 10));
    nRest /= 10;
  }
  pOut->Put(nExponent < 0 ? u'-' : u'+');
  pOut->Put(nConversion);
}

// Base 10: the decimals (trailing zeros dropped without a precision), the
// point, and the integer digits with their optional groups.
void PutDecimalDigits(CRightWriter* pOut, SWide magnitude, int32_t nScale, const SDecimalFormat& format,
                      bool bDigitsWritten) {
  for (int32_t i = 0; i < nScale; ++i) {
    const uint32_t d = magnitude.nDivideSmall(10);
    // Digits arrive from the right, so zeros are skipped until the first other digit: 1.500 gives
    // 1.5, and 2.00 writes no decimals and therefore no point.
    if (!bDigitsWritten && d == 0 && format.nPrecision == -1) continue;
    pOut->Put(DigitOf(d, format.nConversion));
    bDigitsWritten = true;
  }
  if (bDigitsWritten && (nScale > 0 || format.nPrecision > 0)) pOut->Put(u'.');
  uint32_t nPosition = 1;
  do {
    // A blank goes in before the 4th, 7th, 10th digit from the right, so 1234567 becomes 1 234
    // 567. The first digit also leaves remainder 1 and has to be excluded.
    if ((format.nFlags & kFormatGroupThousands) && nPosition > 1 && nPosition % kGroupSize == 1) pOut->Put(u' ');
    pOut->Put(DigitOf(magnitude.nDivideSmall(10), format.nConversion));
    ++nPosition;
  } while (!magnitude.bIsZero());
}

// Bases 16 and 8: a negative value in two's complement, written until the
// rest is all ones and the last digit carries the sign.
void PutBinaryDigits(CRightWriter* pOut, SWide value, uint32_t nBase, char16_t nConversion) {
  const bool bNegative = value.bIsNegative();
  const int32_t nBits = nBitsOf(nBase);
  for (;;) {
    const uint32_t d = value.w[0] & (nBase - 1);
    pOut->Put(DigitOf(d, nConversion));
    value.ShiftRightSigned(nBits);
    if (!bNegative && value.bIsZero()) return;
    // Stopping needs both tests, or the text would read as positive. In base 16, -128 ends as 80,
    // but -129 reaches 7f with only ones left, and one more digit makes it f7f.
    if (bNegative && value.bIsAllOnes() && (d & (nBase >> 1))) return;
    if (pOut->bFull()) return;
  }
}

}  // namespace

int CDecimal::nFormat(char16_t* pBuffer, const SDecimalFormat& format, int32_t nLength) const noexcept {
  if (!pBuffer || nLength <= 0) return kDecimalOverflow;
  const int32_t nEnd = nLength - 1;  // the last character is the terminator
  // These blanks become the left padding of a right-aligned field when it is moved at the end.
  for (int32_t i = 0; i < nEnd; ++i) pBuffer[i] = u' ';
  const uint32_t nBase = nBaseOf(format.nConversion);
  const bool bExponent = bIsExponentConversion(format.nConversion);
  int nFlags = 0;
  CDecimal value = *this;
  SWide magnitude;
  bMagnitudeOf128(value.m_value, &magnitude);

  // The exponent form keeps one digit before the point.
  int32_t nExponent = 0;
  if (bExponent) {
    const int32_t nDigits = value.bIsZero() ? 1 : nDigitCount(magnitude);
    // 123.45 is 12345 at scale 2: five digits give exponent 5 - 1 - 2 = 2 and the new scale 4, so
    // the text is 1.2345e+02.
    nExponent = nDigits - 1 - value.m_nScale;
    value.m_nScale = nDigits - 1;
  }
  // Rounds toward minus infinity, so -2.5 is written as -3.
  if (bIsIntegerConversion(format.nConversion)) nFlags |= value.nFloor() & kDecimalInexact;
  if (format.nPrecision != -1 && format.nPrecision < value.m_nScale) {
    nFlags |= value.nRound(format.nPrecision) & kDecimalInexact;
    bMagnitudeOf128(value.m_value, &magnitude);
    // 9.99 to one decimal is 10.0: the exponent form moves its point.
    if (bExponent && value.m_nScale < kDecimalMaxDigits && bAtLeastPow10(magnitude, value.m_nScale + 1)) {
      // Only a carry through all digits gets here, so the digit dropped is a 0. For 9.99 the 100
      // at scale 1 becomes 10, written 1.0e+01. Only the magnitude changes; the value still
      // supplies scale and sign.
      magnitude.nDivideSmall(10);
      ++nExponent;
    }
  } else {
    bMagnitudeOf128(value.m_value, &magnitude);
  }
  // Taken after rounding: -0.4 without decimals has become 0 and gets no minus sign.
  const bool bNegative = value.bIsNegative();

  CRightWriter out(pBuffer, nEnd);
  if (bExponent) PutExponent(&out, nExponent, format.nConversion);
  // Zeros for decimals the number does not have: 1.5 with precision 4 gets three. They are put
  // first because they stand rightmost.
  const int32_t nZeros =
      format.nPrecision != -1 && nBase == 10 && format.nPrecision > value.m_nScale ? format.nPrecision - value.m_nScale
                                                                                    : 0;
  for (int32_t i = 0; i < nZeros; ++i) out.Put(u'0');
  if (nBase == 10) {
    PutDecimalDigits(&out, magnitude, value.m_nScale, format, nZeros > 0);
  } else {
    PutBinaryDigits(&out, SWide::From128(value.m_value), nBase, format.nConversion);
  }

  // Sign and padding.
  char16_t nSign = 0;
  // In bases 16 and 8 the digits themselves carry the sign.
  if (nBase == 10) nSign = bNegative ? u'-' : (format.nFlags & kFormatPlusSign) ? u'+' : 0;
  const int32_t nSignWidth = nSign ? 1 : 0;
  if (format.nWidth > format.nPrecision && !(format.nFlags & kFormatLeftAlign) &&
      (format.nFlags & kFormatZeroPad)) {
    // Padding must not change the value, so a negative number in base 16 or 8 is extended with its
    // highest digit: -1 at width 4 is ffff. In base 10 one place is kept for the sign, and -5 at
    // width 4 becomes -005.
    const char16_t nPad = bNegative && nBase != 10 ? DigitOf(nBase - 1, format.nConversion) : u'0';
    while (out.nLength() + nSignWidth < format.nWidth && !out.bFull()) out.Put(nPad);
  }
  if (nSign) out.Put(nSign);

  // The field moves to the start of the buffer.
  int32_t nWidth = format.nWidth > nEnd ? nEnd : format.nWidth;
  if (format.nWidth > nEnd) nFlags |= kDecimalOverflow;
  const bool bWhole = out.nLength() >= nWidth || (format.nFlags & kFormatLeftAlign);
  // With nEnd 10 and width 5, the text 42 starts at 8 but is copied from 5, which brings three
  // blanks along.
  const int32_t nFrom = bWhole ? out.nStart() : nEnd - nWidth;
  const int32_t nCount = nEnd - nFrom;
  // Source and target can overlap, which memcpy would not allow.
  std::memmove(pBuffer, pBuffer + nFrom, size_t(nCount) * sizeof(char16_t));
  // A left-aligned text shorter than its width is filled up with blanks on the right. The width
  // was cut to nEnd, so the terminator still falls inside the buffer.
  int32_t nTotal = nCount;
  while (nTotal < nWidth) pBuffer[nTotal++] = u' ';
  pBuffer[nTotal] = 0;
  if (out.bFull()) nFlags |= kDecimalOverflow;
  return nFlags;
}
