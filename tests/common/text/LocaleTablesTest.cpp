/*
 * Checks how characters change under a locale, first one at a time and then as whole byte tables.
 * A single character may map to none, one or several units, so its results are compared as counted
 * strings. A table has one slot per byte of its code page, so a mapping whose result lies outside
 * that page leaves the byte as it was. The Latin-1 test fills caller-owned arrays, while the
 * Windows-1251 test receives an allocated set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/text/CodePages.h"
#include "common/text/LocaleTables.h"
#include "common/text/TextService.h"

namespace {

constexpr uint32_t kEnglish = 0x0409, kTurkish = 0x041F, kRussian = 0x0419;

TEST(LocaleCharMapping, OneCharacterByFlags) {
  struct Row {
    uint32_t locale, flags;
    char16_t source;
    // A string, because the length is part of the result: ß gives the two units "SS", '!' without
    // symbols gives none, and the character 0 gives one unit that a plain literal would lose.
    std::u16string expected;
  };
  const Row rows[] = {
      {kEnglish, kLocaleMapCase, u'a', u"A"},
      {kEnglish, kLocaleMapCase | kLocaleMapLower, u'A', u"a"},
      {kEnglish, kLocaleMapCase, u'1', u"1"},
      {kEnglish, kLocaleMapCase, u'\u00DF', u"SS"},  // ß grows in upper case
      {kTurkish, kLocaleMapCase, u'i', u"\u0130"},   // dotted capital I
      {kEnglish, kLocaleMapNoAccents, u'\u00E9', u"e"},
      {kEnglish, kLocaleMapNoAccents | kLocaleMapCase, u'\u00E9', u"E"},
      {kEnglish, kLocaleMapNoSymbols, u'!', u""},
      {kEnglish, kLocaleMapNoSymbols, u'x', u"x"},
      {kEnglish, kLocaleMapCase, 0, std::u16string(1, 0)},  // the character 0 maps to itself
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.source));
    const char16_t source[2] = {row.source, 0};
    char16_t out[kLocaleCharRoom];
    int32_t n = nMapLocaleChar(row.locale, row.flags, out, source);
    // Stops the test on a wrong count, since n is the length and the index used below.
    ASSERT_EQ(n, int32_t(row.expected.size()));
    EXPECT_EQ(std::u16string(out, n), row.expected);
    // The terminator comes after the counted units: for the source 0, n is 1 and both out[0] and
    // out[1] are 0.
    EXPECT_EQ(out[n], 0);
  }
}

TEST(LocaleCharTables, ClassesRanksAndMapsOfLatin1) {
  uint8_t upper[256], lower[256], base[256], classes[256];
  uint16_t ranks[256];
  BuildLocaleCharTables(kEnglish, upper, lower, base, classes, ranks, kCodePageLatin1);
  for (int d = '0'; d <= '9'; ++d) EXPECT_EQ(classes[d], kClassDigit) << d;
  EXPECT_EQ(classes['a'], kClassLower);
  EXPECT_EQ(classes['A'], 0);
  EXPECT_EQ(classes[0xE9], kClassLower | kClassAccented);  // é
  EXPECT_EQ(classes['!'] & kClassIgnorable, kClassIgnorable);
  EXPECT_EQ(upper['a'], 'A');
  EXPECT_EQ(lower[0xC9], 0xE9);
  EXPECT_EQ(base[0xC9], 'E');
  EXPECT_EQ(upper[0xFF], 0xFF);  // Ÿ lies outside Latin-1: unchanged, not its low byte
  EXPECT_EQ(ranks[0], 0);
  EXPECT_EQ(ranks[255], 255);
  EXPECT_LT(ranks['a'], ranks['b']);
  EXPECT_LT(ranks['1'], ranks['a']);
}

TEST(LocaleCharTables, CodePageBytesIndexTheSet) {
  // The caller owns the returned set; the unique_ptr deletes it.
  std::unique_ptr<CTextTableSet> set(pBuildLocaleTables(kRussian, 1251));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->upper[0xE0], 0xC0);  // а → А in Windows-1251
  EXPECT_EQ(set->lower[0xC0], 0xE0);
  EXPECT_EQ(set->classes[0xE0] & kClassLower, kClassLower);
  EXPECT_EQ(set->classes[' '] & kClassWhiteSpace, kClassWhiteSpace);
  EXPECT_LT(set->weight[0xE0], set->weight[0xE1]);  // а before б
}

}  // namespace
