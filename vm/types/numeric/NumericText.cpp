/*
 * Converts numerics to and from text, doubles, 64-bit integers and 80-bit decimals by way of
 * SWide. Reading goes through a magnitude and a sign kept apart, because the digit and
 * power-of-ten steps of SWide are unsigned; writing ends in Store, which puts the sign back. The
 * double conversion goes through the text form, and the decimal one stays in two's complement
 * throughout. Nothing is shared between calls.
 */
#include "vm/types/numeric/NumericText.h"

#include <charconv>
#include <cstring>

#include "vm/types/numeric/WideInteger.h"

namespace {

// The magnitude; answers whether the value was negative.
bool bMagnitudeOf(const CNumeric& value, SWide* pOut) {
  *pOut = SWide::From128(value.m_value);
  const bool bNegative = pOut->bIsNegative();
  if (bNegative) pOut->Negate();
  return bNegative;
}

// Remainders come out lowest digit first, hence the insertion at the front; the do loop runs once
// even for zero, which gives "0".
std::string Digits(SWide magnitude) {
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + magnitude.nDivideSmall(10)));
  } while (!magnitude.bIsZero());
  return digits;
}

// Keeps only the low 128 bits, so the caller must pass a value that fits; 38 digits do, since
// 10^38 is below 2^127.
void Store(CNumeric* pOut, SWide value, bool bNegative, int32_t nScale) {
  if (bNegative) value.Negate();
  pOut->m_nPrecision = kNumericMaxDigits;
  pOut->m_nScale = nScale;
  value.To128(pOut->m_value);
}

}  // namespace

bool bNumericIsZero(const CNumeric& value) {
  return (value.m_value[0] | value.m_value[1] | value.m_value[2] | value.m_value[3]) == 0;
}

std::string NumericToText(const CNumeric& value) {
  SWide magnitude;
  const bool bNegative = bMagnitudeOf(value, &magnitude);
  std::string digits = Digits(magnitude);
  const int32_t nScale = value.m_nScale > 0 ? value.m_nScale : 0;
  if (nScale > 0) {
    // Pads so that one digit stays before the point: 5 with scale 3 becomes "0005", then "0.005".
    if (digits.size() <= size_t(nScale)) digits.insert(0, size_t(nScale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - size_t(nScale), 1, '.');
  }
  return bNegative ? "-" + digits : digits;
}

int nNumericFromText(CNumeric* pOut, const char* pText) {
  const char* p = pText ? pText : "";
  while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
  const bool bNegative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  SWide value;
  int32_t nDigits = 0, nScale = 0, nFlags = 0;
  bool bPoint = false, bAny = false;
  for (;; ++p) {
    if (*p == '.' && !bPoint) {
      bPoint = true;
      continue;
    }
    if (*p < '0' || *p > '9') break;
    bAny = true;
    // Leading zeros before the point use up none of the 38 digits, but zeros after it do, as they
    // count towards the scale: ".05" gives 5 with scale 2.
    if (nDigits == 0 && *p == '0' && !bPoint) continue;
    // Further digits are dropped, not rounded: before the point that is an overflow, after it only
    // a non-zero digit makes the result inexact.
    if (nDigits >= kNumericMaxDigits) {
      if (!bPoint) nFlags |= kNumericOverflow;
      else if (*p != '0') nFlags |= kNumericInexact;
      continue;
    }
    value.bMultiplySmall(10);
    SWide digit;
    digit.w[0] = uint32_t(*p - '0');
    value.nAdd(digit);
    ++nDigits;
    if (bPoint) ++nScale;
  }
  Store(pOut, value, bNegative, nScale);
  return bAny ? nFlags : kNumericInvalid;
}

int nNumericToInt64(const CNumeric& value, int64_t* pOut, bool* pbFits) {
  SWide magnitude;
  const bool bNegative = bMagnitudeOf(value, &magnitude);
  // Dividing the magnitude truncates toward zero: -2.7 is held as 27 with scale 1, leaves 2, and
  // becomes -2 with the inexact flag.
  const bool bDropped = value.m_nScale > 0 && magnitude.bDividePow10(value.m_nScale);
  const uint64_t low = uint64_t(magnitude.w[0]) | uint64_t(magnitude.w[1]) << 32;
  // The negative side reaches one further, to 2^63. When the value does not fit, the low 64 bits
  // are still written.
  bool bFits = magnitude.nSignificantBytes(2, SWide::kWords - 2) == 0 &&
               low <= (bNegative ? uint64_t(1) << 63 : uint64_t(INT64_MAX));
  *pOut = int64_t(bNegative ? 0 - low : low);
  *pbFits = bFits;
  return (bDropped ? kNumericInexact : 0) | (bFits ? 0 : kNumericOverflow);
}

double NumericToDouble(const CNumeric& value, int* pFlags) {
  const std::string text = NumericToText(value);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  // The flag follows the count of digits from the first non-zero one, trailing zeros included, not
  // a comparison with the double.
  size_t nSignificant = 0;
  for (char c : text)
    if (c >= '0' && c <= '9' && (nSignificant || c != '0')) ++nSignificant;
  *pFlags = nSignificant > 15 ? kNumericInexact : 0;
  return d;
}

int nNumericFromUInt64(CNumeric* pOut, uint64_t n) {
  SWide value;
  value.w[0] = uint32_t(n);
  value.w[1] = uint32_t(n >> 32);
  Store(pOut, value, false, 0);
  return 0;
}

void NumericFromDecimal(CNumeric* pOut, const SDecimal& value) {
  uint32_t words[4] = {uint32_t(value.w[0]) | uint32_t(value.w[1]) << 16,
                       uint32_t(value.w[2]) | uint32_t(value.w[3]) << 16, value.w[4], 0};
  // Bit 15 of the top word is the sign of the 80-bit value and is spread over the upper 48 bits;
  // Store therefore gets no separate sign.
  if (value.w[4] & 0x8000) {
    words[2] |= 0xffff0000u;
    words[3] = 0xffffffffu;
  }
  SWide wide = SWide::From128(words);
  Store(pOut, wide, false, 6);
}

int nNumericToDecimal(const CNumeric& value, SDecimal* pOut) {
  CNumeric scaled = value;
  int nFlags = scaled.nRescale(kNumericMaxDigits, 6);
  SWide wide = SWide::From128(scaled.m_value);
  const bool bNegative = wide.bIsNegative();
  // Fits in 80 bits when every bit above bit 79 repeats the sign.
  const uint32_t fill = bNegative ? 0xffffffffu : 0;
  // Bit 79 is part of the test: 2^79 has w[2] equal to 0x8000 and is refused, as its 80 bits would
  // read back as negative.
  bool bFits = (wide.w[2] & 0xffff8000u) == (fill & 0xffff8000u) && wide.w[3] == fill;
  if (!bFits) nFlags |= kNumericOverflow;
  for (int i = 0; i < 5; ++i) pOut->w[i] = uint16_t(wide.w[i / 2] >> (16 * (i % 2)));
  return nFlags;
}
