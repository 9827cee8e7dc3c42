#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/numbertext/NumberConversion.h"
#include "platform/LastError.h"

namespace {

TEST(NumberText, ParsesInt64WithLastError) {
  const struct {
    const char16_t* pText;
    int64_t nValue;
    uint32_t nError;  // 0: unchanged
  } cases[] = {
      {u"18446744073709551615", -1, 0},
      {u"18446744073709551616", -1, 534},
      {u"99999999999999999999", -1, 534},
      {u"  -5x", -5, 0},
      {u"+42", 42, 0},
      {u"\t9223372036854775807", INT64_MAX, 0},
      {u"abc", 0, 87},
      {u"-", 0, 87},
      {nullptr, 0, 87},
  };
  for (const auto& c : cases) {
    platform::SetLastError(0);
    EXPECT_EQ(nParseInt64(c.pText), c.nValue);
    EXPECT_EQ(platform::GetLastError(), c.nError);
  }
  platform::SetLastError(0);
  EXPECT_EQ(nParseInt64Ansi(" 123"), 123);
  EXPECT_EQ(nParseInt64Ansi("18446744073709551616"), -1);
  EXPECT_EQ(platform::GetLastError(), 534u);
  int32_t nDigits = 0;
  EXPECT_EQ(nParseHex64(u"fF10zz", &nDigits), 0xff10u);
  EXPECT_EQ(nDigits, 4);
  EXPECT_EQ(nParseHex64(u"1ffffffffffffffff", &nDigits), UINT64_MAX);  // modulo 2^64
}

TEST(NumberText, FormatsIntegersAndReals) {
  char16_t wide[66];
  FormatInt64(255, wide, 16);
  EXPECT_EQ(std::u16string(wide), u"ff");
  FormatInt64(0, wide, 10);
  EXPECT_EQ(std::u16string(wide), u"0");
  FormatInt64(static_cast<uint64_t>(-1), wide, 10);
  EXPECT_EQ(std::u16string(wide), u"18446744073709551615");
  FormatInt64(35, wide, 36);
  EXPECT_EQ(std::u16string(wide), u"z");
  // Values above 32 bits, with zeros inside the lower digits.
  const struct {
    uint64_t nValue;
    uint32_t nBase;
    const char16_t* pExpected;
  } large[] = {
      {10000000005ULL, 10, u"10000000005"},
      {0x100000000ULL, 10, u"4294967296"},
      {UINT64_MAX, 2, u"1111111111111111111111111111111111111111111111111111111111111111"},
      {0x8000000000000001ULL, 16, u"8000000000000001"},
      {UINT64_MAX, 36, u"3w5e11264sgsf"},
      {4747561509944ULL, 7, u"1000000000000001"},  // 7^15 + 1
  };
  for (const auto& c : large) {
    FormatInt64(c.nValue, wide, c.nBase);
    EXPECT_EQ(std::u16string(wide), c.pExpected) << c.nBase;
  }
  char ansi[22];
  FormatInt64Ansi(1234567890123ULL, ansi);
  EXPECT_STREQ(ansi, "1234567890123");

  const struct {
    double d;
    int32_t nDigits;
    const char16_t* pText;
  } reals[] = {{1.5, 7, u"1.5"}, {100, 7, u"100."}, {1e20, 7, u"1.e+20"}, {0.1, 15, u"0.1"},
               {-2.25e-5, 3, u"-2.25e-05"}, {1.0 / 3, 7, u"0.3333333"}};
  char16_t text[52];
  for (const auto& c : reals) EXPECT_EQ(std::u16string(FormatDoubleG(c.d, c.nDigits, text)), c.pText);
  EXPECT_DOUBLE_EQ(dWideToDouble(u"  -12.5e1xyz"), -125.0);
  EXPECT_DOUBLE_EQ(dWideToDouble(u"+0.25"), 0.25);
  EXPECT_DOUBLE_EQ(dWideToDouble(u"abc"), 0.0);
}

TEST(NumberText, FormatsBounded) {
  char text[8];
  std::memset(text, 'x', sizeof(text));
  EXPECT_EQ(FormatBoundedAnsi(text, 4, "%s", "abcdef"), -1);
  EXPECT_STREQ(text, "abcd");
  EXPECT_EQ(FormatBoundedAnsi(text, 4, "%d", 12), 2);
  EXPECT_STREQ(text, "12");
  char16_t wide[8];
  std::fill(std::begin(wide), std::end(wide), u'x');
  EXPECT_EQ(FormatBounded(wide, 4, u"%s%d", u"\u00E9t\u00E9", 42), -1);
  EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E94");
  EXPECT_EQ(wide[5], u'x');  // nothing written past the terminator
  EXPECT_EQ(FormatBounded(wide, 4, u"%S", "ab"), 2);
  EXPECT_EQ(std::u16string(wide), u"ab");
  EXPECT_EQ(FormatBounded(wide, 4, u"%04d", 7), 4);  // exactly n characters fit
  EXPECT_EQ(std::u16string(wide), u"0007");
}

TEST(NumberText, ConvertsAndCopiesTexts) {
  char* pAnsi = pszWideToAnsiNew(u"caf\u00e9\u20ac");
  ASSERT_NE(pAnsi, nullptr);
  EXPECT_STREQ(pAnsi, "caf\xe9\x80");
  std::free(pAnsi);
  char16_t* pWide = pszAnsiToWideNew("\x82\xa0", 2, 932);  // one double-byte character
  ASSERT_NE(pWide, nullptr);
  EXPECT_EQ(std::u16string(pWide), u"\u3042");
  std::free(pWide);
  pWide = pszAnsiToWideNew("ab\x80", -1, 1252);
  EXPECT_EQ(std::u16string(pWide), u"ab\u20ac");
  std::free(pWide);

  // A text at an odd address.
  alignas(2) uint8_t buffer[16] = {0, 'h', 0, 'i', 0, 0, 0};
  const void* pOdd = buffer + 1;
  EXPECT_EQ(nWcsLenUnaligned(pOdd), 2);
  alignas(2) uint8_t copy[12];
  std::memset(copy, 0xEE, sizeof(copy));
  WcsNCopyUnaligned(copy + 1, pOdd, 4);
  EXPECT_EQ(copy[1], 'h');
  EXPECT_EQ(copy[3], 'i');
  for (int i = 5; i < 9; ++i) EXPECT_EQ(copy[i], 0) << i;  // rest of the 4 filled with zeros
  EXPECT_EQ(copy[9], 0xEE);

  uint8_t wide[6];
  EXPECT_EQ(nAnsiCharToWide(1252, "\x80", wide + 1), 2);
  char16_t c;
  std::memcpy(&c, wide + 1, 2);
  EXPECT_EQ(c, u'\u20ac');
  char out[3];
  EXPECT_EQ(nWideCharToAnsi(1252, wide + 1, out), 2);
  EXPECT_STREQ(out, "\x80");
}

}  // namespace
