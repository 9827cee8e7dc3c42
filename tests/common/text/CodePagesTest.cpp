#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

namespace {

// Characters of the bytes 0x80-0x9F, generated once with
//   python3 -c "print([hex(ord(bytes([b]).decode('cp1252'))) for b in range(0x80, 0xA0)])"
// where the five bytes python leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// were written as the characters of the same number. python3 also decodes
// every byte 0x00-0x7F and 0xA0-0xFF of cp1252 to the character of the same
// number.
constexpr char16_t kExpected1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Expected1252(int byte) {
  return byte >= 0x80 && byte < 0xA0 ? kExpected1252High[byte - 0x80] : char16_t(byte);
}

TEST(CodePage1252, EveryByteMapsAndRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(nAnsi1252ToWideChar(uint8_t(byte)), Expected1252(byte));
    uint8_t back = 0;
    ASSERT_TRUE(bWideCharTo1252(Expected1252(byte), &back));
    EXPECT_EQ(back, byte);
  }
}

TEST(CodePage1252, CharactersOutsideTheCodePageAreRefused) {
  uint8_t byte = 0;
  for (char16_t c : {u'\u0100', u'\u0080', u'\u009F', u'\u20AD', u'\uFFFD'}) {
    SCOPED_TRACE(int(c));
    EXPECT_FALSE(bWideCharTo1252(c, &byte));
  }
  ASSERT_TRUE(bWideCharTo1252(u'\u20AC', &byte));
  EXPECT_EQ(byte, 0x80);
  char out[4];
  EXPECT_EQ(nWideToMultiByte(1252, u"a\u0100b", 3, out, 4), 3);
  EXPECT_EQ(std::string(out, 3), "a?b");
}

// UTF-8 bytes generated with python3: "<text>".encode("utf-8").
struct Utf8Case {
  std::u16string text;
  std::string bytes;
};

TEST(Utf8Codec, EncodesAndDecodesLikePython) {
  const Utf8Case cases[] = {
      {u"h\u00e9llo", "\x68\xC3\xA9\x6C\x6C\x6F"},
      {u"\u20ac\u0152\u0178", "\xE2\x82\xAC\xC5\x92\xC5\xB8"},
      {u"\U0001F600x", "\xF0\x9F\x98\x80\x78"},
      {u"\u4e2d\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
      {u"", ""},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
  }
}

TEST(Utf8Codec, MalformedInputBecomesReplacementCharacters) {
  const Utf8Case cases[] = {
      {u"a\uFFFDb", "a\x80" "b"},             // lone continuation byte
      {u"\uFFFDz", "\xC3z"},                  // truncated sequence keeps the next byte
      {u"\uFFFD\uFFFD", "\xC0\xAF"},          // invalid lead byte, then a lone continuation
      {u"\uFFFD", "\xE0\x80\xAF"},            // overlong form
      {u"\uFFFD", "\xED\xA0\x80"},            // encoded surrogate
      {u"\uFFFD", "\xF4\x90\x80\x80"},        // beyond U+10FFFF
      {u"x\uFFFD", "x\xF0\x9F\x98"},          // cut at the end
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
}

TEST(CodePages, OtherCodePagesGoThroughIcu) {
  // python3: "Привет".encode("cp1251"), "日本".encode("cp932")
  char16_t* wide = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(bAnsiToNewWide("\xCF\xF0\xE8\xE2\xE5\xF2", 6, 1251, &wide, &length, 0));
  EXPECT_EQ(std::u16string(wide, size_t(length)), u"Привет");
  free(wide);
  ASSERT_TRUE(bAnsiToNewWide("\x93\xFA\x96\x7B", 4, 932, &wide, &length, 0));
  EXPECT_EQ(std::u16string(wide, size_t(length)), u"日本");
  free(wide);
  char* narrow = nullptr;
  ASSERT_TRUE(bWideToNewAnsi(u"Привет", 0, &narrow, &length, 1251));
  EXPECT_EQ(length, 7);  // with the terminator
  EXPECT_STREQ(narrow, "\xCF\xF0\xE8\xE2\xE5\xF2");
  free(narrow);
  EXPECT_FALSE(bAnsiToNewWide("abc", 3, 4242, &wide, &length, 0));
  EXPECT_EQ(wide, nullptr);
  EXPECT_EQ(length, 0);
}

TEST(CodePages, CountsFollowTheTerminatorRule) {
  char16_t* wide = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(bAnsiToNewWide("\x80z", -1, 1252, &wide, &length, 0));
  EXPECT_EQ(length, 3);  // -1 takes the terminator along
  EXPECT_EQ(std::u16string(wide), u"\u20ACz");
  free(wide);
  ASSERT_TRUE(bAnsiToNewWide("\xC3\xA9t\xC3\xA9", 5, kCodePageUtf8, &wide, &length, 0));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E9");
  free(wide);
  char* narrow = nullptr;
  ASSERT_TRUE(bWideToNewAnsi(u"\u20AC\u00E9", 0, &narrow, &length, 0));  // system code page is 1252
  EXPECT_EQ(length, 3);
  EXPECT_STREQ(narrow, "\x80\xE9");
  free(narrow);
  char16_t small[2];
  EXPECT_EQ(nMultiByteToWide(1252, "abc", 3, small, 2), 0);  // destination too small
}

}  // namespace
