/*
 * Checks text comparison from the natural order of digit runs up to the flag-driven entry points,
 * together with the search, normalising and mapping helpers that share the same ideas of case,
 * accent and white space. Wide and 8-bit forms are tested side by side. A length of -1 means that
 * the text runs to its terminator, and results are mostly checked as exactly -1, 0 or 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"

namespace {

struct NaturalCase {
  const char16_t* a;
  const char16_t* b;
  int expected;
};

// Digit runs compare by value, so "file9" comes before "file10" although '9' is above '1'. For
// equal values the run with more leading zeros orders first, which puts "a007" before "a7" and
// keeps the two from being equal.
TEST(NaturalOrder, DigitRunsCompareAsNumbers) {
  const NaturalCase cases[] = {
      {u"a10", u"a9", 1},    {u"file9", u"file10", -1}, {u"a007", u"a7", -1},
      {u"a7", u"a007", 1},   {u"a007b", u"a7c", -1},    {u"abc", u"abcd", -1},
      {u"x1y", u"x1", 1},    {u"a7", u"a7", 0},         {u"", u"", 0},
      {u"", u"a", -1},       {u"a1", u"ab", -1},        {u"a", u"1", 1},
      {u"15.00Aa", u"15.00Ab", -1}, {u"15.00Aa", u"9.00Aa", 1},
      {u"a0010", u"a9", 1},  // a non-zero digit among the excess leading ones decides
  };
  for (const NaturalCase& c : cases) {
    SCOPED_TRACE(std::u16string(c.a).size());
    EXPECT_EQ(nCompareNatural(c.a, -1, c.b, -1, 0), c.expected);
  }
}

TEST(NaturalOrder, AnsiFormAndServiceOrder) {
  EXPECT_EQ(nCompareNaturalAnsi("file9", -1, "file10", -1, 0), -1);
  EXPECT_EQ(nCompareNaturalAnsi("a007", -1, "a7", -1, 0), -1);
  EXPECT_EQ(nCompareNaturalAnsi("x1y", 3, "x1", 2, 0), 1);
  // Binary order puts 'B' before 'a'; the service's order does not.
  EXPECT_EQ(nCompareNatural(u"B1", -1, u"a1", -1, 0), -1);
  // 0x20000000 replaces the binary order of the text between the digit runs with the service's
  // order, so the same pair changes sign.
  EXPECT_EQ(nCompareNatural(u"B1", -1, u"a1", -1, 0x20000000), 1);
  EXPECT_EQ(nCompareNaturalAnsi("B1", -1, "a1", -1, 0x20000000), 1);
  // A run that is a prefix of the other orders first.
  EXPECT_EQ(nCompareNatural(u"abc1", -1, u"abcd1", -1, 0x20000000), -1);
}

struct FlagCase {
  uint32_t flags;
  const char16_t* a;
  const char16_t* b;
  int expected;
};

// With no flags the units compare as stored bytes: U+0100 is 00 01 and U+00FF is FF 00, so the
// first byte already makes U+0100 the smaller. Ignoring accents alone keeps case: "Été" becomes
// "Ete", and 'E' (0x45) is below 'e' (0x65), hence -1.
TEST(CompareUnderFlags, EveryFlag) {
  const FlagCase cases[] = {
      {0, u"abc", u"abc", 0},
      {0, u"abc", u"abd", -1},
      {0, u"ab", u"abc", -1},
      {0, u"\u0100", u"\u00FF", -1},               // little-endian storage order
      {kCmpTrimSpaces, u"  abc\t", u"abc", 0},
      {0, u"  abc\t", u"abc", -1},
      {kCmpTrimSpaces, u"\u00A0abc", u"abc", 1},  // the no-break space is not among 9-13 and 32
      {kCmpTrimSpaces, u"abc\u00A0", u"abc", 1},
      {kCmpTrimSpaces, u"\r\nabc\v\f", u"abc", 0},
      {kCmpIgnoreCase, u"ABC", u"abc", 0},
      {kCmpIgnoreCase2, u"ABC", u"abc", 0},
      {kCmpIgnoreCase | kCmpLowerCase, u"ABC", u"abc", 0},
      {kCmpIgnoreAccents, u"\u00E9t\u00E9", u"ete", 0},
      {kCmpIgnoreAccents, u"\u00C9t\u00E9", u"ete", -1},
      {kCmpIgnoreAccents | kCmpIgnoreCase, u"\u00C9t\u00E9", u"ETE", 0},
      {kCmpIgnorePunctuation, u"a-b.c", u"abc", 0},
      {kCmpNatural, u"file9", u"file10", -1},
      {kCmpLocaleOrder, u"B", u"a", 1},
      {kCmpLocaleOrder | kCmpIgnoreCase, u"abc", u"ABC", 0},
      {kCmpLocaleOrder | kCmpNatural, u"B9", u"a10", 1},
      {kCmpLocaleOrder | kCmpServiceOrder, u"a", u"A", -1},
      {kCmpDropSpacesAnsi, u"a b c", u"abc", 0},
      {kCmpDropSpacesAnsi | kCmpIgnoreCase, u"A b", u"ab", 0},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(nCompareWideFlags(c.a, -1, c.b, -1, c.flags), c.expected);
  }
}

// The two white space flags differ on the byte 0xA0: dropping spaces removes it, trimming leaves
// it in place. Left in place it orders after 'a', so bytes compare here as unsigned values, 160
// against 97.
TEST(CompareUnderFlags, AnsiForm) {
  const struct {
    uint32_t flags;
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {0, "abc", "abd", -1},
      {kCmpTrimSpaces, " abc ", "abc", 0},
      {kCmpIgnoreCase | kCmpIgnoreAccents, "\xC9t\xE9", "ete", 0},
      {kCmpDropSpacesAnsi, "a b\tc", "abc", 0},
      {kCmpDropSpacesAnsi, "a\xA0" "b", "ab", 0},  // the service counts the no-break space as white space
      {kCmpTrimSpaces, "\xA0" "abc", "abc", 1},
      {kCmpIgnorePunctuation, "a-b", "ab", 0},
      {kCmpLocaleOrder, "B", "a", 1},
      {kCmpLocaleOrder, "ab", "abc", -1},
      {kCmpNatural, "a9", "a10", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(nCompareAnsiText(c.a, -1, c.b, -1, c.flags), c.expected);
  }
}

TEST(TextComparison, EntryPoints) {
  EXPECT_EQ(nCompareText(u"\u00C9L\u00C8VE", u"eleve", 3), 0);
  EXPECT_LT(nCompareText(u"abc", u"abd", 0), 0);
  EXPECT_EQ(nCompareText(u"ABC", u"abc", 0x10000001), 0);  // the current locale
  // The count bounds both texts: three units stop before the X and Y that differ, four include
  // them.
  EXPECT_EQ(nCompareTextN(u"abcX", u"abcY", 3, 0), 0);
  EXPECT_EQ(nCompareTextN(u"abcX", u"abcY", 4, 0), -1);
  // A null text compares as an empty one.
  EXPECT_EQ(nCompareTextN(nullptr, u"", 5, 0), 0);
  // Plain unit order would give 1 here, as 'a' is 0x61 and 'A' is 0x41; this flag puts lower case
  // first.
  EXPECT_EQ(nCompareTextLocale(u"a", -1, u"A", -1, 0x80000000), -1);
  // The comparison without case also disregards accents.
  EXPECT_EQ(nCompareCharNoCase(u'\u00E9', u'E'), 0);
  EXPECT_NE(nCompareCharNoCase(u'a', u'b'), 0);
  EXPECT_EQ(nCompareAnsiCharNoCase('\xE9', 'E'), 0);
}

TEST(TextComparison, FindNoCase) {
  const char16_t* text = u"Hello World";
  EXPECT_EQ(pszFindNoCase(text, u"WORLD"), text + 6);
  EXPECT_EQ(pszFindNoCase(text, u"lo w"), text + 3);
  EXPECT_EQ(pszFindNoCase(text, u"planet"), nullptr);
  // An empty pattern counts as not found, so a caller cannot take a non-null result for granted.
  EXPECT_EQ(pszFindNoCase(text, u""), nullptr);
  const char16_t* accented = u"\u00E9t\u00E9";
  EXPECT_EQ(pszFindNoCase(accented, u"\u00C9T"), accented);
}

TEST(Normalisation, TrimAndFold) {
  char16_t out[16];
  // Only the ends are trimmed: the space inside "ab c" stays and is one of the four units counted.
  // The count leaves out the terminator.
  EXPECT_EQ(nNormaliseForCompare(kCmpTrimSpaces, u" \t ab c\r\n", -1, out, 16), 4);
  EXPECT_EQ(std::u16string(out), u"ab c");
  EXPECT_EQ(nNormaliseForCompare(kCmpTrimSpaces | kCmpIgnoreCase | kCmpIgnoreAccents, u" \u00E9t\u00E9 ", -1, out, 16), 3);
  EXPECT_EQ(std::u16string(out), u"ETE");
  // Four units of room hold three characters and the terminator; the rest is cut without an error
  // value.
  EXPECT_EQ(nNormaliseForCompare(0, u"abcdef", -1, out, 4), 3);  // cut to the destination
  EXPECT_EQ(std::u16string(out), u"abc");
  char narrow[16];
  EXPECT_EQ(nNormaliseForCompareAnsi(kCmpDropSpacesAnsi | kCmpIgnoreCase, " a b ", -1, narrow, 16), 2);
  EXPECT_STREQ(narrow, "AB");
}

TEST(Mapping, MapTextUsesTheService) {
  char16_t out[16];
  // Flag 3 joins bit 1, upper case, with bit 2, accent removal.
  EXPECT_EQ(nMapText(3, out, 16, u"\u00C9l\u00E8ve", -1), 5);
  EXPECT_EQ(std::u16string(out), u"ELEVE");
  char narrow[16];
  EXPECT_EQ(nMapTextAnsi(3, narrow, 16, "\xC9l\xE8ve", -1), 5);
  EXPECT_STREQ(narrow, "ELEVE");
}

}  // namespace
