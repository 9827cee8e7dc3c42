// Quotes and escape characters taken out of SQL literals and LIKE patterns,
// and texts written back for each target form.
#include "sql/library/SqlTextHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the quote, escape and encoding helpers of the sql namespace over tables of short texts and
// compares each result with a literal. Where a helper has a narrow and a wide form, the same row
// goes through both, with this function widening the text character by character, which is enough
// for the ASCII rows it gets. The removing helpers change the string in place, so every loop
// builds a fresh copy from the row first.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(SqlTextHelpers, UnquoteTakesOutDoubledQuotes) {
  struct Case {
    const char* text;
    bool bBackslash;
    const char* expected;
    // The answer is the length before quotes are taken out: 'a''b' answers 6 although 5 characters
    // remain. The empty literal is the exception and answers 0.
    size_t answer;
  } cases[] = {
      {"''", false, "''", 0},                 // the empty literal stays whole
      {"'a''b'", false, "'a'b'", 6},
      {"'it''s'", false, "'it's'", 7},
      {"'a''''b'", false, "'a''b'", 8},       // four quotes become two
      {"''''", false, "''", 4},
      {"'a\\'b'", true, "'a'b'", 6},          // backslash before a quote, flag set
      {"'a\\'b'", false, "'a\\'b'", 6},
      {"'a\\\\b'", true, "'a\\\\b'", 6},     // no quote follows: kept
      {"'", false, "'", 1},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string narrow = c.text;
    EXPECT_EQ(sql::nUnquote(narrow, c.bBackslash), c.answer) << c.text;
    EXPECT_EQ(narrow, c.expected) << c.text;
    std::u16string wide = Wide(c.text);
    EXPECT_EQ(sql::nUnquoteW(wide, c.bBackslash), c.answer) << c.text;
    EXPECT_EQ(wide, Wide(c.expected)) << c.text;
  }
}

// An escape goes only when a wildcard or another escape follows. In a!%b!!c!x the first ! is
// dropped before %, the pair !! becomes one !, and the ! before x stays.
TEST(SqlTextHelpers, LikeEscapesAndBackslashes) {
  struct Case {
    const char* text;
    char escape;
    const char* expected;
  } cases[] = {
      {"a!%b!!c!x", '!', "a%b!c!x"},
      {"!!!%", '!', "!%"},       // the second escape is stepped over
      {"!_!", '!', "_!"},        // a trailing escape stays
      {"plain", '!', "plain"},
      {"", '!', ""},
  };
  for (const Case& c : cases) {
    std::string narrow = c.text;
    sql::RemoveLikeEscape(narrow, c.escape);
    EXPECT_EQ(narrow, c.expected) << c.text;
    std::u16string wide = Wide(c.text);
    sql::RemoveLikeEscapeW(wide, static_cast<char16_t>(c.escape));
    EXPECT_EQ(wide, Wide(c.expected)) << c.text;
  }
  // Pairs are taken from the left and an odd backslash is kept: three before the b become two, and
  // the two at the end become one.
  std::u16string backslashes = u"a\\\\\\b\\\\";
  sql::UndoubleBackslashesW(backslashes);
  EXPECT_EQ(backslashes, u"a\\\\b\\");
  std::u16string literal = u"'c:\\\\x\\'y'";
  sql::UnescapeBackslashLiteralW(literal);
  EXPECT_EQ(literal, u"'c:\\x'y'");
}

// The rewrites differ in what they do with an escape already present. With ! as escape,
// LikeRewriteAll turns !% into !!!%, doubling the escape and then escaping the wildcard, while
// LikeRewriteEscapes gives !!% and leaves !_ as it was.
TEST(SqlTextHelpers, EscapedFormsOfEachCaller) {
  struct Case {
    const char* name;
    sql::SqlEscapeOptions options;
    const char16_t* source;
    const char16_t* expected;
  } cases[] = {
      {"regenerated literal", sql::RegeneratedLiteral(), u"O'Hara\\x", u"O''Hara\\\\x"},
      {"backslash quoting", sql::BackslashQuoting(), u"O'Hara\\x", u"O\\'Hara\\x"},
      {"all: lone %", sql::LikeRewriteAll(u'\\'), u"%", u"\\%"},
      {"all: escaped %", sql::LikeRewriteAll(u'\\'), u"\\%", u"\\\\\\%"},
      {"all: lone _", sql::LikeRewriteAll(u'\\'), u"a_b", u"a\\_b"},
      {"all: escaped escape", sql::LikeRewriteAll(u'\\'), u"\\\\", u"\\\\\\\\"},
      {"all: lone escape", sql::LikeRewriteAll(u'\\'), u"\\a", u"\\\\a"},
      {"all: ! as escape", sql::LikeRewriteAll(u'!'), u"!%'", u"!!!%\\'"},
      {"escapes: escaped _", sql::LikeRewriteEscapes(u'!'), u"!_", u"!_"},
      {"escapes: escaped %", sql::LikeRewriteEscapes(u'!'), u"!%", u"!!%"},
      {"escapes: escaped escape", sql::LikeRewriteEscapes(u'!'), u"!!", u"!!!!"},
      {"escapes: backslash doubled", sql::LikeRewriteEscapes(u'!'), u"\\%", u"\\\\%"},
      {"empty", sql::LikeRewriteAll(u'\\'), u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::EscapeSqlTextW(c.source, c.options), c.expected) << c.name;
}

// The text passes through the code page on its way to UTF-16, so a character that page lacks is
// lost: the first two survive, the third comes back as a question mark.
TEST(SqlTextHelpers, Utf8LiteralThroughTheMachinesCodePage) {
  // The default character set 0 stands for code page 1252.
  EXPECT_EQ(sql::AssignUtf8Literal("'\xc3\xa9\xe2\x82\xac\xe4\xb8\xad'"), u"'\u00e9\u20ac?'");
  EXPECT_EQ(sql::AssignUtf8Literal(""), u"");
}

TEST(SqlTextHelpers, Utf8OfACodePointAtEachLengthBoundary) {
  struct Case {
    uint32_t codePoint;
    const char* bytes;
  } cases[] = {
      {0x41, "A"},           {0x7F, "\x7f"},           {0x80, "\xc2\x80"},         {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"}, {0x20AC, "\xe2\x82\xac"}, {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"}, {0x10FFFF, "\xf4\x8f\xbf\xbf"}, {0x110000, "?"},
  };
  for (const Case& c : cases) {
    // Four bytes at most plus the terminator. Filling with 1 makes a missing terminator show,
    // since the string built below would then run on.
    char out[5] = {1, 1, 1, 1, 1};
    sql::EncodeUtf8(c.codePoint, out);
    EXPECT_EQ(std::string(out), c.bytes) << std::hex << c.codePoint;
  }
  char zero[5] = {1, 1, 1, 1, 1};
  sql::EncodeUtf8(0, zero);
  EXPECT_EQ(zero[0], 0);
}

TEST(SqlTextHelpers, LocatedTextTakesTheCharactersBetweenItsPositions) {
  struct Case {
    // Both positions count from 0 and the last is included, so 7..7 is one character and 7..6
    // none. Positions outside the text are cut to it: -3..1 gives SE.
    int32_t first, last;
    const char16_t* expected;
  } cases[] = {
      {0, 5, u"SELECT"}, {7, 7, u"a"},  {7, 6, u""},   {9, 9, u"b"},
      {9, 12, u"b"},     {10, 12, u""}, {-3, 1, u"SE"}, {4, 2, u""},
  };
  const std::u16string text = u"SELECT a,b";
  for (const Case& c : cases) {
    sql::SqlLocatedText record;
    EXPECT_EQ(&sql::InitLocatedText(record, text, c.first, c.last), &record);
    EXPECT_EQ(record.text, c.expected) << c.first << ".." << c.last;
    // The record keeps the positions as they were passed, not as they were cut for the text.
    EXPECT_EQ(record.first, c.first);
    EXPECT_EQ(record.last, c.last);
  }
}

}  // namespace
