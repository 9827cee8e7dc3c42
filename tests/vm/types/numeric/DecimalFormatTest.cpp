/*
 * Formats decimals in the style of printf, from a conversion letter, flags, a width and a
 * precision, into a caller's buffer of wide characters. The large table fixes the text and the
 * flags for each combination, and the tests after it cover buffers that are too small and
 * four-byte reals.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/types/numeric/Decimal.h"

namespace {

CDecimal Make(const char* pText) {
  CDecimal n;
  n.nSetFromText(pText);
  return n;
}

// Stops at the terminator, so the buffer must be terminated even after an overflow. The cast suits
// plain ASCII output.
std::string Narrow(const char16_t* p) {
  std::string s;
  for (; *p; ++p) s += char(*p);
  return s;
}

TEST(DecimalFormat, ConversionsFlagsWidthsAndPrecisions) {
  // Precision -1 drops trailing zeros, while a given precision pads or rounds halves away from
  // zero. Negative numbers in 'x' and 'o' are two's complement cut to the fewest digits: -16 is f0
  // and -8 is 70. Zero padding then repeats the sign digit, giving fffff0, whereas in 'd' the
  // zeros go between the minus and the digits. In 'e', 9.99 with one decimal rounds to 10.0 and is
  // carried into the exponent as 1.0e+01.
  const struct {
    const char* pValue;
    char16_t nConversion;
    uint16_t nFlags;
    int32_t nWidth, nPrecision;
    const char* pText;
    int nResult;
  } cases[] = {
      {"1234567.891", u'f', kFormatGroupThousands, 0, 2, "1 234 567.89", kDecimalInexact},
      {"1.50", u'f', 0, 0, -1, "1.5", 0},
      {"2.00", u'f', 0, 0, -1, "2", 0},
      {"0.00", u'f', 0, 0, -1, "0", 0},
      {"100", u'f', 0, 0, -1, "100", 0},
      {"-0.25", u'f', 0, 0, -1, "-0.25", 0},
      {"1.5", u'f', 0, 0, 3, "1.500", 0},
      {"2.5", u'f', 0, 0, 0, "3", kDecimalInexact},
      {"-2.5", u'f', 0, 0, 0, "-3", kDecimalInexact},
      {"42", u'f', kFormatPlusSign, 0, -1, "+42", 0},
      {"-42", u'd', 0, 6, -1, "   -42", 0},
      {"-42", u'd', kFormatZeroPad, 6, -1, "-00042", 0},
      {"-42", u'd', kFormatLeftAlign, 6, -1, "-42   ", 0},
      {"7.9", u'd', 0, 0, -1, "7", kDecimalInexact},
      {"-7.1", u'd', 0, 0, -1, "-8", kDecimalInexact},  // toward minus infinity
      {"12345", u'd', 0, 3, -1, "12345", 0},            // a longer text is kept whole
      {"255", u'x', 0, 0, -1, "ff", 0},
      {"255", u'X', 0, 4, -1, "  FF", 0},
      {"-1", u'x', 0, 0, -1, "f", 0},
      {"-16", u'x', 0, 0, -1, "f0", 0},
      {"-16", u'x', kFormatZeroPad, 6, -1, "fffff0", 0},
      {"8", u'o', 0, 0, -1, "10", 0},
      {"-8", u'o', 0, 0, -1, "70", 0},
      {"12345", u'e', 0, 0, -1, "1.2345e+04", 0},
      {"0.00123", u'e', 0, 0, -1, "1.23e-03", 0},
      {"12345", u'E', 0, 0, 2, "1.23E+04", kDecimalInexact},
      {"9.99", u'e', 0, 0, 1, "1.0e+01", kDecimalInexact},
      {"0", u'e', 0, 0, -1, "0e+00", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pValue) + " " + char(c.nConversion));
    SDecimalFormat format;
    format.nConversion = c.nConversion;
    format.nFlags = c.nFlags;
    format.nWidth = c.nWidth;
    format.nPrecision = c.nPrecision;
    char16_t buffer[100];
    EXPECT_EQ(Make(c.pValue).nFormat(buffer, format, 100), c.nResult);
    EXPECT_EQ(Narrow(buffer), c.pText);
  }
}

TEST(DecimalFormat, ABufferTooSmallIsReported) {
  SDecimalFormat format;
  char16_t buffer[6];
  EXPECT_EQ(Make("12345").nFormat(buffer, format, 6), 0);  // five characters and the terminator
  EXPECT_EQ(Narrow(buffer), "12345");
  EXPECT_EQ(Make("123456").nFormat(buffer, format, 6), kDecimalOverflow);
  // The text is cut to the five characters that fit beside the terminator.
  EXPECT_EQ(Narrow(buffer).size(), 5u);
  // The width counts against the buffer as well: one digit padded to 40 cannot fit in 6.
  format.nWidth = 40;
  EXPECT_EQ(Make("1").nFormat(buffer, format, 6) & kDecimalOverflow, kDecimalOverflow);
  EXPECT_EQ(Make("1").nFormat(nullptr, format, 6), kDecimalOverflow);
  EXPECT_EQ(Make("1").nFormat(buffer, format, 0), kDecimalOverflow);
}

TEST(DecimalFormat, FourByteRealsAsNormalisedText) {
  char16_t text[52];
  // The float nearest to 0.1 is about 0.1000000015, so the text has to stop at the digits a float
  // can really hold.
  FormatReal4(0.1f, text);
  EXPECT_EQ(Narrow(text), "0.1");
  FormatReal4(-1234.5f, text);
  EXPECT_EQ(Narrow(text), "-1234.5");
}

}  // namespace
