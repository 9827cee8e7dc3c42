/*
 * Checks the text service from its byte tables upwards. The first tests pin the built-in tables
 * for case, accents, character classes and sort weights; the later ones exercise the comparisons,
 * mappings and sort keys of a service object, then language codes, locale names and the binding of
 * the service in use. In the low flag bits, 1 folds case, 2 removes accents and 4 skips ignorable
 * characters, so 7 does all three. Most tests create their own service, so a charset set in one
 * does not carry over to another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/text/TextService.h"

namespace {

const CTextTableSet& Tables() { return CTextService::BuiltInTables(); }

// Accent removal keeps the case: ÿ gives 'y' and Ÿ gives 'Y'. Case pairs cannot be computed from a
// fixed distance: 0xFF less 0x20 is 0xDF, which is ß, while the upper case of ÿ is 0x9F. ß and µ
// have no single upper-case byte in this code page and stay as they are.
TEST(TextServiceTables, CasePairsAndAccentRemoval) {
  struct Row {
    uint8_t byte, upper, lower, unaccent;
  };
  const Row rows[] = {
      {'a', 'A', 'a', 'a'},    {'Z', 'Z', 'z', 'Z'},    {0x9A, 0x8A, 0x9A, 's'},  // š
      {0x8C, 0x8C, 0x9C, 0x8C},                                                 // Œ keeps its accent-free form
      {0xFF, 0x9F, 0xFF, 'y'}, {0x9F, 0x9F, 0xFF, 'Y'},                         // ÿ Ÿ
      {0xE9, 0xC9, 0xE9, 'e'}, {0xC5, 0xC5, 0xE5, 'A'},                         // é Å
      {0xF7, 0xF7, 0xF7, 0xF7}, {0xD7, 0xD7, 0xD7, 0xD7},                       // ÷ ×
      {0xDF, 0xDF, 0xDF, 0xDF}, {0xB5, 0xB5, 0xB5, 0xB5},                       // ß µ
      {0xD8, 0xD8, 0xF8, 'O'}, {0xFD, 0xDD, 0xFD, 'y'},                         // Ø ý
      {0xC6, 0xC6, 0xE6, 0xC6}, {0xD0, 0xD0, 0xF0, 0xD0},                       // Æ Ð
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.byte));
    EXPECT_EQ(Tables().upper[row.byte], row.upper);
    EXPECT_EQ(Tables().lower[row.byte], row.lower);
    EXPECT_EQ(Tables().unaccent[row.byte], row.unaccent);
  }
}

// The whole class value is compared, so a row also pins the bits that must be absent. Upper case
// has no bit of its own, which leaves 'M' at 0. The vertical tab 0x0B is ignorable but, unlike the
// tab, not white space.
TEST(TextServiceTables, CharacterClasses) {
  const struct {
    uint8_t byte, classes;
  } rows[] = {
      {'0', kClassDigit},   {'m', kClassLower},  {'M', 0},       {0, 0},
      {0xE9, kClassLower | kClassAccented},      {0xC9, kClassAccented},
      {0x9C, kClassLower},  {0xFE, kClassLower}, {0xDF, 0},      {0xAA, 0},
      {'-', kClassIgnorable}, {0x7F, kClassIgnorable}, {0xD7, kClassIgnorable},
      {' ', kClassIgnorable | kClassWhiteSpace}, {0xA0, kClassIgnorable | kClassWhiteSpace},
      {'\t', kClassIgnorable | kClassWhiteSpace}, {0x0B, kClassIgnorable}, {0x80, kClassIgnorable},
      {0x99, 0},            {0xB2, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(Tables().classes[row.byte], row.classes) << int(row.byte);
}

TEST(TextServiceTables, SortWeightsAreAPermutationInTheDocumentedOrder) {
  bool seen[256] = {};
  for (int b = 0; b < 256; ++b) {
    // Must stop the test, because the weight is used as an index into seen.
    ASSERT_LT(Tables().weight[b], 256);
    // 256 different weights below 256 use each value once, so no two bytes tie in the order.
    EXPECT_FALSE(seen[Tables().weight[b]]);
    seen[Tables().weight[b]] = true;
  }
  // Each listed byte orders before the next.
  const uint8_t chain[] = {0x00, 0x08, 0x0E, 0x7F, 0x81, 0x27, 0x2D, 0x20, 0x09, 0x21, 0x2B, 0x80,
                           '0',  0xBC, '1',  0xB9, '9',  'a',  'A',  0xAA, 0xE1, 0xE6, 0xC6, 'b',
                           'o',  0x9C, 0x8C, 'p',  's',  0xDF, 't',  0x99, 'z',  0x8E, 0xFF};
  // The elements are single bytes, so sizeof is also their number.
  for (size_t i = 0; i + 1 < sizeof chain; ++i)
    EXPECT_LT(Tables().weight[chain[i]], Tables().weight[chain[i + 1]]) << int(chain[i]) << " " << int(chain[i + 1]);
  EXPECT_EQ(Tables().weight[0xFF], 255);
}

TEST(TextService, InitialStateAndCharset) {
  CTextService service;
  EXPECT_EQ(service.nVersion(), 2);
  EXPECT_EQ(service.nCharset(), 127);
  EXPECT_EQ(service.nCodePage(), 0);
  EXPECT_EQ(service.nLocale(), 1036u);
  // The caller passes no code page; the service derives 1251 from charset 204.
  service.SetCharset(204, 1049);
  EXPECT_EQ(service.nCharset(), 204);
  EXPECT_EQ(service.nCodePage(), 1251);
  EXPECT_EQ(service.nLocale(), 1049u);
}

struct AnsiCompareCase {
  uint32_t flags;
  const char* a;
  const char* b;
  int expected;
};

// In mode 0 bytes compare as signed values: 0xC9 is 201 - 256 = -55, below 'e' at 101, so "Élève"
// comes first. Flag 1 folds case but keeps the accent, so É still differs from E; flag 2 removes
// the accent but keeps the case.
TEST(TextService, AnsiComparisonModes) {
  CTextService service;
  const AnsiCompareCase cases[] = {
      {0, "abc", "abc", 0},
      {0, "abc", "abd", -1},
      {0, "ab", "abc", -1},
      {0, "abc", "ab", 1},
      {0, "", "a", -1},
      {0, "", "", 0},
      {0, "\xC9l\xE8ve", "eleve", -1},   // 0xC9 is a negative byte
      {3, "\xC9l\xE8ve", "eleve", 0},    // Élève = eleve without case and accents
      {1, "\xC9l\xE8ve", "\xE9L\xC8VE", 0},
      {1, "\xC9l\xE8ve", "eleve", -1},
      {2, "\xC9l\xE8ve", "Eleve", 0},
      {0, "\xE9", "a", -1},              // 0x80-0xFF order before 0x01-0x7F
      {4, "a-b", "ab", 0},               // the hyphen is ignorable
      {4, "ab", " a.b ", 0},
      {7, "\xC9-L\xE8ve!", "eleve", 0},
      {0, "a-b", "ab", -1},
      {0x10000000, "abc", "abd", -1},    // bits 28, 30 and 31 are not part of the mode
      {0x40, "x", "y", 1},               // unknown mode: first text not empty
      {0x40, "", "y", -1},
      {0x40, "", "", 0},
  };
  for (const AnsiCompareCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b + " flags " + std::to_string(c.flags));
    EXPECT_EQ(service.nCompareAnsi(1036, c.flags, c.a, -1, c.b, -1), c.expected);
  }
  EXPECT_EQ(service.nCompareAnsi(1036, 0, "abcX", 3, "abcY", 3), 0);  // lengths bound the texts
}

// As the comparison ends with the shorter text, "ab" and "abc" are equal here, and a caller that
// needs a total order must compare the lengths itself. The -1 for a locale without tables appears
// even for equal texts and cannot be told from "smaller".
TEST(TextService, AnsiSortWeightComparison) {
  CTextService service;
  // By weight: lower case before upper case, then the accented forms.
  EXPECT_EQ(service.nCompareAnsi(1036, kTextSortWeights, "a", 1, "A", 1), -1);
  EXPECT_EQ(service.nCompareAnsi(1036, kTextSortWeights, "\xE1", 1, "b", 1), -1);
  EXPECT_EQ(service.nCompareAnsi(1036, kTextSortWeights, "9", 1, "a", 1), -1);
  // Only the shorter length is compared.
  EXPECT_EQ(service.nCompareAnsi(1036, kTextSortWeights, "ab", 2, "abc", 3), 0);
  // A locale without a table set answers -1.
  EXPECT_EQ(service.nCompareAnsi(0x7FFF, kTextSortWeights, "a", 1, "a", 1), -1);
}

// Flag 0x800 drops white space only, so " é a-b " under 0x803 keeps its hyphen and gives "EA-B";
// flag 4 drops punctuation as well. Flag 1 turns é into É, still accented.
TEST(TextService, AnsiMapping) {
  CTextService service;
  const struct {
    uint32_t flags;
    const char* source;
    const char* expected;
  } cases[] = {
      {0, "\xC9t\xE9 !", "\xC9t\xE9 !"},
      {1, "\xC9t\xE9 !", "\xC9T\xC9 !"},
      {2, "\xC9t\xE9 !", "Ete !"},
      {3, "\xC9t\xE9 !", "ETE !"},
      {7, "\xC9t\xE9 !", "ETE"},
      {0x100, "\xC9T\xC9", "\xE9t\xE9"},
      {0x102, "\xC9T\xC9", "ete"},
      {0x800, " a\tb\xA0" "c ", "abc"},
      {0x803, " \xE9 a-b ", "EA-B"},
  };
  for (const auto& c : cases) {
    char out[32];
    int32_t n = service.nMapAnsi(1036, c.flags, out, sizeof out, c.source, -1);
    EXPECT_STREQ(out, c.expected) << c.flags;
    EXPECT_EQ(n, int32_t(strlen(c.expected)));
    // With a null destination of size 0 the call only measures, and returns the same length
    // without the terminator. A caller has to allocate one more byte than that.
    EXPECT_EQ(service.nMapAnsi(1036, c.flags, nullptr, 0, c.source, -1), n);
  }
  char small[3];
  // Three bytes of room give two characters and the terminator, and the return value is what was
  // written, not what the whole text would need.
  EXPECT_EQ(service.nMapAnsi(1036, 1, small, sizeof small, "abcdef", -1), 2);
  EXPECT_STREQ(small, "AB");  // always terminated within the destination
}

// Wide mapping departs from the byte tables in places: ø keeps its stroke here, whereas the table
// takes the byte for Ø to 'O'.
TEST(TextService, WideMapping) {
  CTextService service;
  const struct {
    uint32_t flags;
    const char16_t* source;
    const char16_t* expected;
  } cases[] = {
      {3, u"\u00C9l\u00E8ve", u"ELEVE"},
      {1, u"stra\u00DFe", u"STRA\u00DFE"},            // ß has no single upper-case form
      {2, u"\u0160\u0151\u00F8", u"S\u006F\u00F8"},   // Ø and ø keep their stroke
      {3, u"\u0152uvre \u03AC", u"\u0152UVRE \u0391"},
      {0x100, u"\u00C9COLE", u"\u00E9cole"},
      {0x101, u"Ab", u"AB"},                         // upper case wins when both are asked
      {4, u"a-b, c!", u"abc"},
      {7, u"\u00C9-l\u00E8ve!", u"ELEVE"},
  };
  for (const auto& c : cases) {
    char16_t out[32];
    int32_t n = service.nMapWide(1036, c.flags, out, 32, c.source, -1);
    EXPECT_EQ(std::u16string(out, size_t(n)), c.expected) << c.flags;
    EXPECT_EQ(out[n], 0);
  }
  char16_t out[8] = {u'x'};
  EXPECT_EQ(service.nMapWide(1036, 0x800, out, 8, u"abc", -1), 0);  // no mapping flag
  // The result needs four units with its terminator and only two are offered. Wide mapping then
  // answers 0, where the 8-bit form cuts the text and returns the shortened length.
  EXPECT_EQ(service.nMapWide(1036, 1, out, 2, u"abc", -1), 0);      // does not fit
  char16_t inPlace[] = u"caf\u00E9";
  // Source and destination may be the same buffer: its five units hold the four mapped characters
  // and the terminator.
  EXPECT_EQ(service.nMapWide(1036, 3, inPlace, 5, inPlace, 4), 4);
  EXPECT_EQ(std::u16string(inPlace), u"CAFE");
}

// Results follow collation, not unit values: "abc" comes before "ABC" and "apple" before "Banana",
// although upper-case letters have the lower numbers. With flag 1 the case difference is gone, but
// "abc" still orders before "ábc".
TEST(TextService, WideComparison) {
  CTextService service;
  const struct {
    uint32_t locale, flags;
    const char16_t* a;
    const char16_t* b;
    int expected;
  } cases[] = {
      {1024, 3, u"\u00C9l\u00E8ve", u"eleve", 0},
      {1024, 3, u"abc", u"abd", -1},
      {1024, 3, u"abc", u"ab", 1},
      {1024, 3, u"\u0152\u0394", u"\u0153\u03B4", 0},   // runs above 255 by collation
      {1024, 0, u"abc", u"ABC", -1},
      {1024, 1, u"abc", u"ABC", 0},
      {1024, 1, u"abc", u"\u00E1bc", -1},
      {1036, 2, u"cote", u"c\u00F4te", 0},
      {1036, 0, u"cote", u"c\u00F4te", -1},
      {1036, 4, u"co-op", u"coop", 0},
      {1033, 0, u"apple", u"Banana", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(service.nCompareWide(c.locale, c.flags, c.a, -1, c.b, -1), c.expected);
  }
  // The service's own order: by sort weights while both texts are in the
  // code page, the shorter text smaller when one ends.
  const uint32_t order = kTextServiceOrder | kTextSortWeights;
  EXPECT_EQ(service.nCompareWide(1036, order, u"a", -1, u"A", -1), -1);
  EXPECT_EQ(service.nCompareWide(1036, order, u"B", -1, u"a", -1), 1);
  EXPECT_EQ(service.nCompareWide(1036, order, u"abc", -1, u"abcd", -1), -1);
  // The lengths bound both texts to "abc", so the rule for the shorter text does not come into
  // play.
  EXPECT_EQ(service.nCompareWide(1036, order, u"abc", 3, u"abcd", 3), 0);
}

TEST(TextService, SortKey) {
  CTextService service;
  uint8_t key[6];
  // The fill value makes the later zeros meaningful: they can only come from SortKeyAnsi clearing
  // the rest of the key.
  memset(key, 0xEE, sizeof key);
  service.SortKeyAnsi(key, sizeof key, "aA", -1);
  const CTextTableSet& t = Tables();
  // Weights lie below 256, so the cast to a byte loses nothing.
  EXPECT_EQ(key[0], uint8_t(t.weight['a']));
  EXPECT_EQ(key[1], uint8_t(t.weight['A']));
  for (int i = 2; i < 6; ++i) EXPECT_EQ(key[i], 0);
}

// The answer tells which forms of the code were found: 0 none, 1 one form, 2 both the full and the
// short form, 3 only the short form of a full code. With both, the nation of the full code leads:
// "fr-CA" lists 6 before 1, while "FR" lists 1 before 6. Letter case does not matter.
TEST(TextService, LanguageCodes) {
  CTextService service;
  const struct {
    const char16_t* code;
    int32_t answer;
    std::vector<uint32_t> nations;
  } cases[] = {
      {u"fr-CA", 2, {6, 1}},
      {u"FR", 1, {1, 6}},
      {u"en", 1, {2, 4, 5}},
      {u"zh-TW", 2, {34, 35}},
      {u"si-pk", 1, {61}},      // no short code "si"
      {u"fr-XX", 3, {1, 6}},    // only the short form
      {u"xx", 0, {}},
      {u"f1", 0, {}},
      {u"", 0, {}},
  };
  for (const auto& c : cases) {
    uint32_t numbers[16];
    // Starts at -1 so that a count left unset cannot pass for an empty list.
    int32_t count = -1;
    EXPECT_EQ(service.nParseLanguageCode(c.code, numbers, &count), c.answer);
    EXPECT_EQ(std::vector<uint32_t>(numbers, numbers + count), c.nations);
  }
}

TEST(TextService, LocaleNames) {
  CTextService service;
  ASSERT_NE(service.pszLocaleName(1), nullptr);
  EXPECT_EQ(std::u16string(service.pszLocaleName(1)), u"fr-FR");
  // An empty name and a missing one are different answers: number 19 gives a valid pointer to an
  // empty string, number 66 gives null, so callers need a null check.
  ASSERT_NE(service.pszLocaleName(19), nullptr);
  EXPECT_EQ(std::u16string(service.pszLocaleName(19)), u"");
  EXPECT_EQ(service.pszLocaleName(66), nullptr);
}

TEST(TextService, OtherLocalesBuildTheirTableSet) {
  CTextService service;
  service.SetCharset(204, 1049);  // Russian, code page 1251
  // 0xC0 is А (Cyrillic) in 1251: its lower-case form is 0xE0.
  char out[4];
  service.nMapAnsi(1049, 0x100, out, sizeof out, "\xC0\xC1", -1);
  EXPECT_STREQ(out, "\xE0\xE1");
  EXPECT_EQ(service.nCompareAnsi(1049, kTextSortWeights, "\xE0", 1, "\xE1", 1), -1);  // а before б
  const uint32_t order = kTextServiceOrder | kTextSortWeights;
  // Both letters exist in Windows-1251, as 0xE1 and 0xE0, so the weights of that locale's table
  // set decide.
  EXPECT_EQ(service.nCompareWide(1049, order, u"\u0431", -1, u"\u0430", -1), 1);  // б after а by weight
  // The texts agree up to the end of the shorter one, which then orders first.
  EXPECT_EQ(service.nCompareWide(1049, order, u"\u0430\u0431", -1, u"\u0430", -1), 1);
}

TEST(TextServiceBinding, BoundServiceIsUsed) {
  CTextService* local = pTextService();
  ASSERT_NE(local, nullptr);
  CTextService other;
  BindTextService(&other);
  EXPECT_EQ(pTextService(), &other);
  // The binding outlasts this test while the object does not, so it must be undone before other
  // goes out of scope. Binding null brings back the service that was in use before.
  BindTextService(nullptr);
  EXPECT_EQ(pTextService(), local);
}

}  // namespace
