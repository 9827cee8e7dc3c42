/*
 * Runs the character, case and character set functions directly on small tables of inputs and
 * compares the texts, return values and error codes they give. Strings go in and come out with an
 * explicit length, so zero units take part in the comparisons. Only the test of character codes
 * needs a library object, because that function leaves its error code there.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextCharacters.h"
#include "vm/builtins/text/TextCharsets.h"

namespace {

CRefString Wide(const std::u16string& text) {
  CRefString out;
  out.nAssignWide(text.data(), int32_t(text.size()));
  return out;
}
CRefString Ansi(const std::string& text) {
  CRefString out;
  out.nAssignAnsi(text.data(), int32_t(text.size()));
  return out;
}
// A null string may have no buffer, so an empty literal stands in for the pointer.
std::u16string WideOf(const CRefString& text) { return {text.pszGet() ? text.pszGet() : u"", text.nWideLength()}; }
std::string AnsiOf(const CRefString& text) { return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()}; }

class TextCharactersTest : public ::testing::Test {
 protected:
  TextCharactersTest() : library(pNewVMLibraryObject()) {}
  ~TextCharactersTest() override { library->Destroy(1); }
  CXError& Error() { return *pCallError(library); }
  CVMLibraryObject* library;
};

TEST_F(TextCharactersTest, TheCharacterOfACodeFollowsTheStringMode) {
  struct SCase {
    bool unicode;
    uint32_t code;
    uint16_t type;
    std::u16string text;  // the units (8-bit results: the bytes)
    int32_t error;
  };
  // In wide mode code 128 gives U+20AC, not U+0080, and code 0 gives a text of one zero unit, not
  // an empty one. The last valid codes are 65535 for wide text and 255 for 8-bit text; one more
  // gives error 2701 and an empty text, still of the mode's type.
  const SCase cases[] = {
      {true, 233, kTypeString, u"\u00E9", 0},
      {true, 128, kTypeString, u"\u20AC", 0},
      {true, 0, kTypeString, std::u16string(1, u'\0'), 0},
      {true, 0x263A, kTypeString, u"\u263A", 0},
      {true, 65535, kTypeString, u"\uFFFF", 0},
      {true, 65536, kTypeString, u"", 2701},
      {true, 70000, kTypeString, u"", 2701},
      {true, uint32_t(-1), kTypeString, u"", 2701},
      {false, 233, kTypeAnsiString, u"\u00E9", 0},
      {false, 255, kTypeAnsiString, u"\u00FF", 0},
      {false, 256, kTypeAnsiString, u"", 2701},
  };
  for (const SCase& c : cases) {
    // The cases share one error record, so a 2701 left by the case before would be read as this
    // one's.
    Error().Reset();
    CRefString out;
    EXPECT_EQ(TextCharFromCode(c.unicode, c.code, library, &out), c.type) << c.code;
    EXPECT_EQ(Error().nCode, c.error) << c.code;
    if (c.type == kTypeString) {
      EXPECT_EQ(WideOf(out), c.text) << c.code;
    } else {
      std::string bytes;
      for (char16_t unit : c.text) bytes.push_back(char(unit));
      EXPECT_EQ(AnsiOf(out), bytes) << c.code;
    }
  }
}

TEST(CharacterClass, ClassesOfCharacters) {
  struct SCase {
    char16_t c;
    uint32_t classes;
  };
  // The value is a set of bits: 'A' and 'z' share 0x100 and differ in 0x400 against 0x200, and
  // U+00E9 has the bits of 'z' plus 0x800. The full-width digit U+FF11 has the same class as '5'.
  const SCase cases[] = {
      {u'A', 0x500}, {u'\u00E9', 0xB00}, {u'5', 0x010}, {u' ', 0x001}, {u'\t', 0x001}, {u'\r', 0x001},
      {u'!', 0x002}, {0, 0},            {u'\uFF11', 0x010}, {u'z', 0x300},
  };
  for (const SCase& c : cases) EXPECT_EQ(nCharClass(c.c), c.classes) << int(c.c);
}

TEST(CharacterClass, WordsAreRunsOfLettersAndDigits) {
  struct SCase {
    std::u16string text;
    int32_t words;
  };
  // A hyphen and a zero unit both end a word, so "a\0b" with its length of 3 counts two.
  const SCase cases[] = {
      {u"  hello, world  42 ", 3}, {u"", 0}, {u"   ", 0}, {u"one", 1}, {u"\u00E9t\u00E9-\u00E0", 2},
      {std::u16string(u"a\0b", 3), 2},
  };
  for (const SCase& c : cases) {
    WordCounter counter;
    EXPECT_TRUE(TextForEachWord(counter, c.text.data(), uint32_t(c.text.size())));
    EXPECT_EQ(counter.count, c.words) << std::string(c.text.begin(), c.text.end());
  }
  // A receiver that stops the walk at its first word.
  struct SFirstOnly final : IWordReceiver {
    // Returning false ends the walk, and TextForEachWord hands it on as its own result; a walk
    // that reaches the end of the text gives true, even with no words in it.
    bool bWord(const char16_t* word, uint32_t length) noexcept override {
      first.assign(word, length);
      return false;
    }
    std::u16string first;
  } firstOnly;
  EXPECT_FALSE(TextForEachWord(firstOnly, u"  ab cd", 7));
  EXPECT_EQ(firstOnly.first, u"ab");
}

TEST(CaseTables, UpperAndLowerCaseByTable) {
  struct SCase {
    std::string text;
    std::string upper;
    std::string lower;
  };
  // The upper case table drops accents (0xE9 becomes a plain E) but leaves 0xF1 as it is. The
  // lower case table leaves an accented capital such as 0xC9 alone.
  const SCase cases[] = {
      {"\xE9t\xE9", "ETE", "\xE9t\xE9"},
      {"\xF1", "\xF1", "\xF1"},
      {"\xC9", "\xC9", "\xC9"},
      {"Az\xE0\xE7\xFC", "AZACU", "az\xE0\xE7\xFC"},
      {std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  for (const SCase& c : cases) {
    CRefString out;
    ASSERT_EQ(TextMapAnsiByTable(Ansi(c.text), UpperCaseTable(), &out), 0);
    EXPECT_EQ(AnsiOf(out), c.upper);
    ASSERT_EQ(TextMapAnsiByTable(Ansi(c.text), LowerCaseTable(), &out), 0);
    EXPECT_EQ(AnsiOf(out), c.lower);
    std::u16string widened;
    // The step through uint8_t matters where char is signed: 0xE9 would otherwise widen to U+FFE9.
    for (char byte : c.text) widened.push_back(char16_t(uint8_t(byte)));
    ASSERT_EQ(TextMapWideByTable(Wide(widened), UpperCaseTable(), &out), 0);
    std::u16string upper;
    for (char byte : c.upper) upper.push_back(char16_t(uint8_t(byte)));
    EXPECT_EQ(WideOf(out), upper);
  }
  // Units above 255 and surrogates stay.
  CRefString out;
  ASSERT_EQ(TextMapWideByTable(Wide(u"\u0101\xD83D\xDE00"), UpperCaseTable(), &out), 0);
  EXPECT_EQ(WideOf(out), u"\u0101\xD83D\xDE00");
}

TEST(TextService, MappingTheWholeText) {
  CRefString out;
  // Unlike the table, this mapping keeps the accent when it raises the case: U+00E9 becomes
  // U+00C9.
  ASSERT_EQ(TextMapWide(Wide(u"\u00E9t\u00E9"), 1, &out), 0);
  EXPECT_EQ(WideOf(out), u"\u00C9T\u00C9");
  ASSERT_EQ(TextMapWide(Wide(u"ABC"), 0x100, &out), 0);
  EXPECT_EQ(WideOf(out), u"abc");
  // Runs of ASCII and of other characters, a zero unit and a surrogate pair.
  const std::u16string mixed(u"a\u00E9\0b\u00E8\xD83D\xDE00z", 7);
  ASSERT_EQ(TextMapWide(Wide(mixed), 1, &out), 0);
  EXPECT_EQ(WideOf(out), std::u16string(u"A\u00C9\0B\u00C8\xD83D\xDE00Z", 7));
  ASSERT_EQ(TextMapWide(Wide(u"\u00C9A\u00C8"), 0x10000100, &out), 0);
  EXPECT_EQ(WideOf(out), u"\u00E9a\u00E8");
  ASSERT_EQ(TextMapWide(Wide(u"\u00E9l\u00E8ve"), 2, &out), 0);
  EXPECT_EQ(WideOf(out), u"eleve");
  ASSERT_EQ(TextMapAnsi(Ansi("abc"), 1, &out), 0);
  EXPECT_EQ(AnsiOf(out), "ABC");
  ASSERT_EQ(TextMapWide(CRefString(), 1, &out), 0);
  EXPECT_TRUE(out.bIsNull());
}

TEST(Charsets, CharacterSetsResolveToCodePages) {
  struct SCase {
    uint32_t charset;
    uint32_t project;
    uint32_t codePage;
  };
  // Sets 3 and 255 defer to the project's: 3 with project 204 gives 1251, and 255 with project 238
  // gives 1250. Set 127 ignores project 204 and gives 1252, while 850 and 65001 come back
  // unchanged.
  const SCase cases[] = {
      {0, 0, 1252},     {204, 0, 1251}, {65001, 0, 65001}, {850, 0, 850}, {3, 204, 1251},
      {255, 0, 1252},   {127, 204, 1252}, {255, 238, 1250}, {128, 0, 932},
  };
  for (const SCase& c : cases) EXPECT_EQ(nResolveCharset(c.charset, c.project), c.codePage) << c.charset;
}

TEST(Charsets, ConversionsBetweenWidthsAndUtf8) {
  CRefString out;
  ASSERT_EQ(TextToUtf8(Wide(u"\u00E9"), true, 0, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xC3\xA9");
  ASSERT_EQ(TextToUtf8(Wide(u"\xD83D\xDE00"), true, 0, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xF0\x9F\x98\x80");
  ASSERT_EQ(TextToUtf8(Ansi("\xE9"), false, 1252, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xC3\xA9");
  ASSERT_EQ(TextToUtf8(Ansi("\xC6"), false, 1251, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xD0\x96");
  ASSERT_EQ(TextToUtf8(CRefString(), false, 1252, &out), 0);
  EXPECT_TRUE(out.bIsNull());

  ASSERT_EQ(TextUtf8ToWide(Ansi("\xF0\x9F\x98\x80" "a"), &out), 0);
  EXPECT_EQ(WideOf(out), u"\xD83D\xDE00" u"a");
  ASSERT_EQ(TextCheckedUtf8ToWide(Ansi("\xF0\x9F\x98\x80" "a"), &out), 0);
  EXPECT_EQ(WideOf(out), u"\xD83D\xDE00" u"a");
  // In turn: bytes that never occur in UTF-8, a sequence cut short, an overlong form, an encoded
  // surrogate, a value above U+10FFFF and a continuation byte without a lead.
  for (const char* malformed : {"\xFF\xFE", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
    EXPECT_GE(TextCheckedUtf8ToWide(Ansi(malformed), &out), 100) << malformed;
  // The plain conversion turns each bad sequence into U+FFFD.
  ASSERT_EQ(TextUtf8ToWide(Ansi("\xFF\xFE"), &out), 0);
  EXPECT_EQ(WideOf(out), u"\uFFFD\uFFFD");
  ASSERT_EQ(TextUtf8ToWide(Ansi("a\xC3"), &out), 0);
  EXPECT_EQ(WideOf(out), u"a\uFFFD");
  // Code page 1252 has no U+FFFD, so a bad byte ends as a question mark in 8-bit text.
  ASSERT_EQ(TextUtf8ToAnsi(Ansi("a\x80"), 1252, &out), 0);
  EXPECT_EQ(AnsiOf(out), "a?");
  ASSERT_EQ(TextUtf8ToAnsi(Ansi("\xD0\x96"), 1251, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xC6");

  ASSERT_EQ(TextAnsiToWide(Ansi(std::string("\x80\0\xE9", 3)), 1252, 0, &out), 0);
  EXPECT_EQ(WideOf(out), std::u16string(u"\u20AC\0\u00E9", 3));
  ASSERT_EQ(TextAnsiToWide(Ansi("\xC6"), 1251, 0, &out), 0);
  EXPECT_EQ(WideOf(out), u"\u0416");
  ASSERT_EQ(TextWideToAnsi(Wide(u"\u00E9\u0416"), 1252, '#', 0, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xE9#");
  ASSERT_EQ(TextWideToAnsi(Wide(u"\u0416"), 1251, 0, 0, &out), 0);
  EXPECT_EQ(AnsiOf(out), "\xC6");
}

TEST(Charsets, TheEndMarkerIsCarriedOver) {
  // Under 1252 an ordinary 0xFF widens to U+00FF. With the flag set it is a marker instead, which
  // has to become U+FFFF and, on the way back, 0xFF with the flag set again.
  CRefString marked = Ansi("a\xFF");
  marked.SetFlags(marked.nFlags() | kRefStringEndsWithMarker);
  CRefString wide;
  ASSERT_EQ(TextAnsiToWide(marked, 1252, 0, &wide), 0);
  EXPECT_EQ(WideOf(wide), u"a\uFFFF");
  CRefString back;
  ASSERT_EQ(TextWideToAnsi(wide, 1252, 0, 0, &back), 0);
  EXPECT_EQ(AnsiOf(back), "a\xFF");
  EXPECT_TRUE(back.nFlags() & kRefStringEndsWithMarker);
}

}  // namespace
