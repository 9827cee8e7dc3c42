/*
 * Checks the bounded copies, duplicates, comparisons, length estimate and formatter for UTF-16 and
 * 8-bit text. The variadic helpers turn a call's arguments into the va_list that the formatting
 * functions take, so a test can state format and arguments on one line. The length tests expect an
 * upper bound for sizing a buffer, while the conversion tests compare the text really produced.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text/FormatWide.h"
#include "common/text/WideText.h"

namespace {

TEST(BoundedCopies, NeverWriteBeyondTheDestination) {
  char16_t out[4] = {u'x', u'x', u'x', u'x'};
  // The capacity counts the terminator: capacity 1 stores just the zero, returns 0 and leaves
  // out[1] alone.
  EXPECT_EQ(nCopyWideBounded(out, 1, u"abc", -1), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], u'x');
  EXPECT_EQ(nCopyWideBounded(out, 4, u"abc", -1), 3);  // exactly fits with its terminator
  EXPECT_EQ(std::u16string(out), u"abc");
  EXPECT_EQ(nCopyWideBounded(out, 4, u"abcd", -1), 3);  // one unit too many
  EXPECT_EQ(std::u16string(out), u"abc");
  EXPECT_EQ(nCopyWideBounded(out, 4, u"abcdef", -1), 3);
  EXPECT_EQ(std::u16string(out), u"abc");
  // Here the source count is the tighter limit, so two units and a terminator are written.
  EXPECT_EQ(nCopyWideBounded(out, 4, u"abcdef", 2), 2);
  EXPECT_EQ(std::u16string(out), u"ab");
  out[0] = u'q';
  // With capacity 0 there is no room even for a terminator, so the q must survive.
  EXPECT_EQ(nCopyWideBounded(out, 0, u"abc", -1), 0);
  EXPECT_EQ(out[0], u'q');
  char narrow[3];
  EXPECT_EQ(nCopyAnsiBounded(narrow, 3, "xyz", -1), 2);
  EXPECT_STREQ(narrow, "xy");
}

TEST(Duplicates, CopiesAndTrim) {
  char16_t* copy = pszDupWide(u"abc");
  EXPECT_EQ(std::u16string(copy), u"abc");
  // Duplicates belong to the caller and are released with free, not delete.
  free(copy);
  copy = pszDupWideN(2, u"abc");
  EXPECT_EQ(std::u16string(copy), u"ab");
  free(copy);
  // The alignment of the array makes bytes + 1 an odd address for certain. Three units and their
  // terminator take 8 bytes, indexes 1 to 8.
  alignas(2) uint8_t bytes[9] = {0};
  memcpy(bytes + 1, u"hey", 8);  // at an odd address
  copy = pszDupWideUnaligned(bytes + 1);
  EXPECT_EQ(std::u16string(copy), u"hey");
  free(copy);
  char text[] = " \t\n ab c";
  TrimLeftAnsi(text);
  EXPECT_STREQ(text, "ab c");
  EXPECT_EQ(pszDupWide(nullptr), nullptr);
}

TEST(WideHelpers, CompareAndFind) {
  EXPECT_LT(nWideCompare(u"ab", u"b"), 0);
  // A null text compares equal to an empty one.
  EXPECT_EQ(nWideCompare(nullptr, u""), 0);
  EXPECT_EQ(nWideCompareNoCase(u"ABC", u"abc"), 0);
  EXPECT_GT(nWideCompareNoCase(u"abd", u"ABC"), 0);
  const char16_t* text = u"one two";
  EXPECT_EQ(pszWideFind(text, u"two"), text + 4);
  EXPECT_EQ(pszWideFind(text, u"three"), nullptr);
  EXPECT_EQ(nCharUpper(u'\u00E9'), u'\u00C9');
}

int32_t Length(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int32_t n = nFormattedLength(format, arguments);
  va_end(arguments);
  return n;
}

int32_t LengthAnsi(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int32_t n = nFormattedLengthAnsi(format, arguments);
  va_end(arguments);
  return n;
}

std::u16string Format(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char16_t out[128];
  int32_t n = nFormatWide(out, 128, format, arguments);
  va_end(arguments);
  // The formatter returns the untruncated length, so a result of 128 or more is cut to the 127
  // units that fit before the terminator.
  return std::u16string(out, size_t(n < 128 ? n : 127));
}

TEST(FormatLength, UpperBounds) {
  // The wide form counts 2 for a literal unit: 6 * 2 = 12, plus 32 for the integer. The 8-bit form
  // counts 1, hence 32 + 2 for "ab%d".
  EXPECT_EQ(Length(u"abc%ddef", 7), 32 + 12);
  EXPECT_EQ(Length(u"%.3s", u"sixsix"), 3);
  EXPECT_EQ(Length(u"%s", u"sixsix"), 6);
  EXPECT_EQ(Length(u"%10s", u"ab"), 10);
  EXPECT_EQ(Length(u"%s", static_cast<const char16_t*>(nullptr)), 6);
  EXPECT_EQ(Length(u"%S", "abcd"), 4);          // 8-bit text in the wide form
  EXPECT_EQ(Length(u"%hs", "abcd"), 4);
  EXPECT_EQ(Length(u"%s", u""), 1);             // at least 1
  EXPECT_EQ(Length(u"%%"), 2);
  EXPECT_EQ(Length(u"%c", 'x'), 2);
  // The # flag adds 2 for the prefix.
  EXPECT_EQ(Length(u"%#x", 1), 34);
  // Width and precision add up, 40 + 5, and the sum exceeds the usual 32.
  EXPECT_EQ(Length(u"%40.5d", 1), 45);
  // The star takes its width, 50, from the arguments before the number itself.
  EXPECT_EQ(Length(u"%*d", 50, 1), 50);
  EXPECT_EQ(Length(u"%f", 1.5), 512);
  // Arguments are consumed by size: a 64-bit integer takes two words.
  EXPECT_EQ(Length(u"%I64d%s", 1LL, u"abcdefgh"), 32 + 8);
  EXPECT_EQ(Length(u"%lld%s", 1LL, u"abcdefgh"), 32 + 8);
  EXPECT_EQ(Length(u"%f%s", 1.0, u"abcdefgh"), 512 + 8);
  EXPECT_EQ(LengthAnsi("ab%d", 1), 32 + 2);
  EXPECT_EQ(LengthAnsi("%s", "abc"), 3);
  EXPECT_EQ(LengthAnsi("%S", u"abcd"), 4);
}

TEST(FormatWide, Conversions) {
  EXPECT_EQ(Format(u"%d|%5d|%-4d|%05d", -12, 34, 5, 6), u"-12|   34|5   |00006");
  EXPECT_EQ(Format(u"%x %X %o %u", 255u, 255u, 8u, 4000000000u), u"ff FF 10 4000000000");
  EXPECT_EQ(Format(u"%I64d %lld", -5000000000LL, 7LL), u"-5000000000 7");
  EXPECT_EQ(Format(u"%s/%S/%hs/%ls", u"w\u00E9", "n\xE9", "h", u"l"), u"w\u00E9/n\u00E9/h/l");
  // Precision cuts the text to ab before width 6 pads it with four spaces; the minus sign moves
  // the padding to the right.
  EXPECT_EQ(Format(u"[%6.2s][%-3s]", u"abcdef", u"x"), u"[    ab][x  ]");
  EXPECT_EQ(Format(u"%c%C", u'\u0152', 'a'), u"\u0152a");
  EXPECT_EQ(Format(u"%.2f %e %g", 3.14159, 1000.0, 0.5), u"3.14 1.000000e+03 0.5");
  EXPECT_EQ(Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  EXPECT_EQ(Format(u"100%%"), u"100%");
  int stored = 1234;
  EXPECT_EQ(Format(u"ab%ncd", &stored), u"abcd");
  EXPECT_EQ(stored, 1234);  // %n never writes
}

TEST(FormatWide, TruncatesToTheDestination) {
  char16_t out[4];
  // The format holds no conversion, so nothing is read from this empty list.
  va_list none{};
  EXPECT_EQ(nFormatWide(out, 4, u"abcdef", none), 6);
  EXPECT_EQ(std::u16string(out), u"abc");
}

}  // namespace
