/*
 * Turns decimals into text and exchanges them with an 80-bit fixed-point type that counts
 * millionths. Plain text is built from the magnitude, with the point and the sign added
 * afterwards. The exchange passes through a wide integer, so the range is judged on a value wider
 * than the target.
 */
#include "vm/types/numeric/DecimalText.h"

#include "vm/types/numeric/WideInteger.h"

namespace {

std::string Digits(SWide magnitude) {
  std::string digits;
  // Runs at least once, so that 0 gives one digit; the lowest digit comes out first, hence the
  // insertion at the front.
  do {
    digits.insert(digits.begin(), char('0' + magnitude.nDivideSmall(10)));
  } while (!magnitude.bIsZero());
  return digits;
}

void Store(CDecimal* pOut, SWide value, bool bNegative, int32_t nScale) {
  if (bNegative) value.Negate();
  pOut->m_nPrecision = kDecimalMaxDigits;
  pOut->m_nScale = nScale;
  value.To128(pOut->m_value);
}

}  // namespace

std::string DecimalToText(const CDecimal& value) {
  SWide magnitude;
  const bool bNegative = bMagnitudeOf128(value.m_value, &magnitude);
  std::string digits = Digits(magnitude);
  const int32_t nScale = value.m_nScale > 0 ? value.m_nScale : 0;
  if (nScale > 0) {
    // Pads so that a digit stands before the point: magnitude 5 at scale 3 becomes 0005, then
    // 0.005.
    if (digits.size() <= size_t(nScale)) digits.insert(0, size_t(nScale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - size_t(nScale), 1, '.');
  }
  return bNegative ? "-" + digits : digits;
}

void DecimalFromCurrency(CDecimal* pOut, const SDecimal& value) {
  uint32_t words[4] = {uint32_t(value.w[0]) | uint32_t(value.w[1]) << 16,
                       uint32_t(value.w[2]) | uint32_t(value.w[3]) << 16, value.w[4], 0};
  // Bit 79 is the sign and is repeated through bit 127; Store then has nothing to negate.
  if (value.w[4] & 0x8000) {
    words[2] |= 0xffff0000u;
    words[3] = 0xffffffffu;
  }
  Store(pOut, SWide::From128(words), false, 6);
}

int nDecimalToCurrency(const CDecimal& value, SDecimal* pOut) {
  CDecimal scaled = value;
  int nFlags = scaled.nRescale(kDecimalMaxDigits, 6);
  SWide wide = SWide::From128(scaled.m_value);
  const bool bNegative = wide.bIsNegative();
  // Fits in 80 bits when every bit above bit 79 repeats the sign.
  const uint32_t fill = bNegative ? 0xffffffffu : 0;
  bool bFits = (wide.w[2] & 0xffff8000u) == (fill & 0xffff8000u) && wide.w[3] == fill;
  if (!bFits) nFlags |= kDecimalOverflow;
  // The low 80 bits are written even when the overflow flag is set.
  for (int i = 0; i < 5; ++i) pOut->w[i] = uint16_t(wide.w[i / 2] >> (16 * (i % 2)));
  return nFlags;
}

bool bDecimalToFixedText(const CDecimal& value, char16_t* pBuffer) noexcept {
  SDecimalFormat format;
  format.nConversion = u'f';
  return value.nFormat(pBuffer, format, kDecimalFixedTextSize) < kDecimalOverflow;
}
