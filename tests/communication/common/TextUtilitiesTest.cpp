// Bounded copies (which say when they cut), searches with limits and the
// case mapping of the communication library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/Utf8.h"
#include "communication/common/text/TextUtilities.h"

namespace {

TEST(TextUtilities, BoundedCopiesReportTheirCut) {
  struct SCase {
    int32_t size;
    const char16_t* text;
    int32_t result;
    const char* copied;
    bool cut;
  } cases[] = {
      {4, u"abcdef", 3, "abc", true},
      {7, u"abcdef", 6, "abcdef", false},
      {6, u"abcdef", 5, "abcde", true},   // one short of the terminator's room
      {1, u"abcdef", 0, "", true},
      {5, u"", 0, "", false},
  };
  for (const SCase& c : cases) {
    char16_t buffer[16] = {u'#'};
    bool cut = !c.cut;
    EXPECT_EQ(nCopyWideTrunc(buffer, c.size, c.text, &cut), c.result) << c.size;
    EXPECT_EQ(Utf16ToUtf8(buffer), c.copied);
    EXPECT_EQ(cut, c.cut) << c.size;
  }
  char16_t buffer[8] = u"ab";
  bool cut = false;
  EXPECT_EQ(nAppendWideTrunc(buffer, 6, u"cdef", &cut), 3);
  EXPECT_EQ(Utf16ToUtf8(buffer), "abcde");
  EXPECT_TRUE(cut);
  char16_t bounded[8] = u"x";
  EXPECT_EQ(nAppendWideBounded(bounded, 8, u"yzw", 2, &cut), 2);
  EXPECT_EQ(Utf16ToUtf8(bounded), "xyz");
  EXPECT_FALSE(cut);
  char16_t raw[4];
  EXPECT_EQ(nCopyWideN(u"abcdef", -1, raw, 0, &cut), 7) << "room 0 measures, terminator counted";
  EXPECT_EQ(nCopyWideN(u"abcdef", 6, raw, 4, &cut), 4);
  EXPECT_TRUE(cut);
}

TEST(TextUtilities, SearchesWithLimits) {
  EXPECT_EQ(pszFindWideN(u"abcdef", u"ef", 4), nullptr) << "it would start beyond 4 - 2";
  const char16_t* text = u"abcdef";
  EXPECT_EQ(pszFindWideN(text, u"ef", 6), text + 4);
  EXPECT_EQ(pszFindWideN(text, u"", 2), text);
  const char* ansi = "abcdef";
  EXPECT_EQ(pszFindAnsiN(ansi, "cd", 3), nullptr) << "crosses the third byte";
  EXPECT_EQ(pszFindAnsiN(ansi, "cd", 4), ansi + 2);
  const char* dotted = "a.b.c";
  EXPECT_EQ(pszFindAnsiLastFrom(dotted, 4, "."), dotted + 3) << "the last one at or before the position";
  EXPECT_EQ(pszFindAnsiLastFrom(dotted, 2, "."), dotted + 1);
  EXPECT_EQ(pszFindAnsiLastFrom(dotted, 0, "."), nullptr);
  char trimmed[] = "line \r\n";
  TrimRightAnsi(trimmed);
  EXPECT_STREQ(trimmed, "line");
  char zeros[] = "0042";
  TrimLeftAnsiChar(zeros, '0');
  EXPECT_STREQ(zeros, "42");
}

TEST(TextUtilities, CaseMappingThroughTheTextService) {
  char16_t text[] = u"\u00C9T\u00C9";
  WcsLowerInPlace(text);
  EXPECT_EQ(Utf16ToUtf8(text), "\xC3\xA9t\xC3\xA9");
  const char16_t* haystack = u"Le Caf\u00C9 noir";
  EXPECT_EQ(pszFindNoCaseMapped(haystack, u"caf\u00e9"), haystack + 3);
  EXPECT_EQ(pszFindNoCaseMapped(haystack, u"the"), nullptr);
  EXPECT_EQ(nCompareTextFold(u"ABC", u"abc", 0), 0);
  EXPECT_TRUE(bIsAsciiDigit('7') && bIsAsciiUpper('Q') && bIsAsciiLower('q') && !bIsAsciiDigit('a'));
}

TEST(TextUtilities, CopiesAnyAlignment) {
  alignas(4) uint8_t source[16] = {};
  const char16_t text[] = u"odd";
  std::memcpy(source + 1, text, sizeof text);
  char16_t* copy = pszDupWideNAny(3, source + 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Utf16ToUtf8(copy), "odd");
  alignas(4) uint8_t target[16] = {};
  WcsCopyUnaligned(target + 1, source + 1);
  EXPECT_EQ(std::memcmp(target + 1, text, sizeof text), 0);
  FreeBlock(copy);
  char* ansi = pszDupAnsiN(2, "abc");
  EXPECT_STREQ(ansi, "ab");
  FreeIfSet(ansi);
  FreeIfSet(nullptr);
}

}  // namespace
