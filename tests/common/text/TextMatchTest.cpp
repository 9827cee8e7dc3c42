/*
 * Checks three grades of matching, exact, trimmed without case and accents, and mapped without
 * punctuation as well, followed by the name hashes that rest on the same folding. The matching
 * cases are written once as bytes and repeated as wide text. The return conventions differ: the
 * functions that answer yes or no give 1 for a match, whereas nCompareTextTrimmed and nMatchMapped
 * give 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/NameHash.h"
#include "common/text/TextMatch.h"

namespace {

int32_t Len(const char* s) { return int32_t(strlen(s)); }
int32_t Len(const char16_t* s) { return int32_t(std::u16string(s).size()); }

struct MatchCase {
  const char* text;
  const char* pattern;
  int32_t startsWith, contains, endsWith;
};

// Each 8-bit case is also run as wide text, so both forms stay alike.
std::u16string Widen(const char* s) {
  std::u16string w;
  // Going through unsigned char keeps a byte such as 0xC9 at U+00C9; a signed char would be
  // extended to U+FFC9. Copying the number is right for ASCII and for 0xA0-0xFF, but not for those
  // bytes in 0x80-0x9F that code page 1252 assigns to other characters.
  for (; *s; ++s) w += char16_t(static_cast<unsigned char>(*s));
  return w;
}

// The empty pattern matches at the start, inside and at the end, even in an empty text; a pattern
// longer than the text matches nowhere.
TEST(ExactMatching, StartsContainsEnds) {
  const MatchCase cases[] = {
      {"abcdef", "abc", 1, 1, 0}, {"abcdef", "def", 0, 1, 1}, {"abcdef", "cd", 0, 1, 0},
      {"abcdef", "", 1, 1, 1},    {"", "", 1, 1, 1},          {"ab", "abc", 0, 0, 0},
      {"abc", "ABC", 0, 0, 0},    {"abcabc", "abc", 1, 1, 1},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(bTextStartsWith(c.text, Len(c.text), c.pattern, Len(c.pattern)), c.startsWith);
    EXPECT_EQ(bTextContains(c.text, Len(c.text), c.pattern, Len(c.pattern)), c.contains);
    EXPECT_EQ(bTextEndsWith(c.text, Len(c.text), c.pattern, Len(c.pattern)), c.endsWith);
    std::u16string t = Widen(c.text), p = Widen(c.pattern);
    EXPECT_EQ(bTextStartsWith(t.data(), Len(t.c_str()), p.data(), Len(p.c_str())), c.startsWith);
    EXPECT_EQ(bTextContains(t.data(), Len(t.c_str()), p.data(), Len(p.c_str())), c.contains);
    EXPECT_EQ(bTextEndsWith(t.data(), Len(t.c_str()), p.data(), Len(p.c_str())), c.endsWith);
  }
  EXPECT_EQ(bTextStartsWith(static_cast<const char*>(nullptr), 0, "", 0), 1);  // a null handle is ""
}

// The first two results are orderings in which 0 is the match; the last two are 1 for a match and
// 0 otherwise.
struct TrimmedCase {
  const char* text;
  const char* pattern;
  int32_t almostEqual, startsWith;  // nCompareTextTrimmed in modes 0 and 1
  int32_t contains, endsWith;
};

// "Eleves" against "eleve" is 1 in mode 0 because of the extra letter, but 0 in mode 1, which
// looks no further than the pattern. "ele" is too short for the pattern and gives -1 in both. The
// pattern is trimmed too, so " NOIR " matches the end of "Le Chat Noir".
TEST(LooseMatching, SpacesCaseAndAccentsIgnored) {
  const TrimmedCase cases[] = {
      {"  \xC9l\xE8ve  ", "eleve", 0, 0, 1, 1},
      {"Eleves", "eleve", 1, 0, 1, 0},
      {"ele", "eleve", -1, -1, 0, 0},
      {"", "", 0, 0, 1, 1},
      {"", "a", -1, -1, 0, 0},
      {"abc", "", 1, 0, 1, 1},  // every text starts with the empty pattern
      {"   ", "", 0, 0, 1, 1},
      {"Le Chat Noir", "chat", 1, 1, 1, 0},
      {"Le Chat Noir", " NOIR ", -1, -1, 1, 1},
      {"abd", "abc", 1, 1, 0, 0},
  };
  for (const TrimmedCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    // The byte lengths also serve the wide calls below, because Widen makes exactly one unit from
    // each byte.
    int32_t tl = Len(c.text), pl = Len(c.pattern);
    EXPECT_EQ(nCompareTextTrimmed(c.text, tl, c.pattern, pl, kTrimmedAlmostEqual), c.almostEqual);
    EXPECT_EQ(nCompareTextTrimmed(c.text, tl, c.pattern, pl, kTrimmedStartsWith), c.startsWith);
    EXPECT_EQ(bTextContainsTrimmed(c.text, tl, c.pattern, pl), c.contains);
    EXPECT_EQ(bTextEndsWithTrimmed(c.text, tl, c.pattern, pl), c.endsWith);
    std::u16string t = Widen(c.text), p = Widen(c.pattern);
    EXPECT_EQ(nCompareTextTrimmed(t.data(), tl, p.data(), pl, kTrimmedAlmostEqual), c.almostEqual);
    EXPECT_EQ(nCompareTextTrimmed(t.data(), tl, p.data(), pl, kTrimmedStartsWith), c.startsWith);
    EXPECT_EQ(bTextContainsTrimmed(t.data(), tl, p.data(), pl), c.contains);
    EXPECT_EQ(bTextEndsWithTrimmed(t.data(), tl, p.data(), pl), c.endsWith);
  }
}

// "L'élève" is compared as "LELEVE", the apostrophe gone, and "l-ele" as "LELE", hence the match
// at the start. The pattern "eleve" against the text "ve" guards the case where an end match would
// have to begin before the text.
TEST(VeryLooseMatching, PunctuationIgnoredToo) {
  const struct {
    const char* text;
    const char* pattern;
    int32_t mode;
    bool match;
  } cases[] = {
      {"L'\xE9l\xE8ve", "leleve", kMappedEqual, true},
      {"L'\xE9l\xE8ve", "lele", kMappedEqual, false},
      {"L'\xE9l\xE8ve", "l-ele", kMappedStartsWith, true},
      {"L'\xE9l\xE8ve", "eleve", kMappedEndsWith, true},
      {"ve", "eleve", kMappedEndsWith, false},
      {"L'\xE9l\xE8ve", "ELEV", kMappedContains, true},
      {"L'\xE9l\xE8ve", "elfe", kMappedContains, false},
      {"", "", kMappedEqual, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " mode " + std::to_string(c.mode));
    int32_t tl = Len(c.text), pl = Len(c.pattern);
    // Only zero or non-zero is checked; the sign of a mismatch is left open.
    EXPECT_EQ(nMatchMapped(c.text, tl, c.pattern, pl, c.mode) == 0, c.match);
    std::u16string t = Widen(c.text), p = Widen(c.pattern);
    EXPECT_EQ(nMatchMapped(t.data(), tl, p.data(), pl, c.mode) == 0, c.match);
  }
}

TEST(NameHash, Djb2OverFoldedUnits) {
  // 5381 * 33 + 'A' = 177638; 177638 * 33 + 'B' = 5862120
  EXPECT_EQ(nHashDjb2(u"AB", -1), 5862120u);
  EXPECT_EQ(nHashDjb2(u"", -1), 5381u);
  // The length cuts "ABC" to "AB", so the hash equals the one worked out above.
  EXPECT_EQ(nHashDjb2(u"ABC", 2), 5862120u);
  EXPECT_EQ(nHashFoldedName(u"ab", -1), 5862120u);
  // The folded hash is the plain hash of the upper-case form without accents, so spellings that
  // differ only in those land on the same value.
  EXPECT_EQ(nHashFoldedName(u"\u00C9l\u00E8ve", -1), nHashDjb2(u"ELEVE", -1));
  EXPECT_EQ(nHashFoldedName(u"\u0153uvre", -1), nHashFoldedName(u"\u0152UVRE", -1));
  // Letters above U+00FF fold like those below: code page 1252's and others.
  EXPECT_EQ(nHashFoldedName(u"\u0161\u017E\u0178", -1), nHashDjb2(u"SZY", -1));
  EXPECT_EQ(nHashFoldedName(u"\u00FF\u0101\u0151", -1), nHashDjb2(u"YAO", -1));
  EXPECT_EQ(nHashFoldedName(u"\u03C3\u0436", -1), nHashDjb2(u"\u03A3\u0416", -1));
  // The stroke of Ł is not an accent that folding removes, so Ł and L stay distinct.
  EXPECT_NE(nHashFoldedName(u"\u0141", -1), nHashDjb2(u"L", -1));
  EXPECT_NE(nHashFoldedName(u"ab", -1), nHashFoldedName(u"ac", -1));
  // 32-bit wrap-around of a long name.
  std::u16string longName(300, u'z');
  // Recomputed here in uint32_t, whose arithmetic wraps modulo 2^32 by definition.
  uint32_t expected = 5381;
  for (int i = 0; i < 300; ++i) expected = expected * 33 + u'Z';
  EXPECT_EQ(nHashFoldedName(longName.c_str(), -1), expected);
  // A plain sum of the units, 65 + 66 = 131, unlike the hash above, which depends on their order.
  EXPECT_EQ(nHashSumUnits(u"AB"), 131u);
}

}  // namespace
