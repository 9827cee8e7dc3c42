/*
 * Checks the regular expression engine first and then the masks built on it. CRegex compiles an
 * expression, matches it at a position and rewrites matches through a format. CRegexMask uses such
 * expressions from a numbered table, or one given by the caller, to judge texts while they are
 * typed and again on exit, and to produce edit, display and stored forms. Ids without a row give
 * an empty mask that accepts everything, while a custom expression that does not compile gives no
 * mask at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/masks/regex/PredefinedMasks.h"
#include "controls/masks/regex/RegexEngine.h"
#include "controls/masks/regex/RegexMask.h"

namespace {

TEST(RegexEngine, MatchesAreTheLongestAtTheirPositionAndClassesHoldTheCodePageLetters) {
  struct Row {
    const char16_t* expression;
    const char16_t* text;
    // The match must begin exactly at the position; the engine does not search ahead. "[0-9]+" on
    // "ab12" therefore gives 2 at position 2 but -1, no match, at position 0.
    int32_t position, length;
  } rows[] = {
      {u"a|ab", u"ab", 0, 2},                 // the longest alternative, not the first
      {u"(a|ab)(c|bcd)", u"abcd", 0, 4},
      {u"x*", u"xxxy", 0, 3},
      {u"[0-9]+", u"ab12", 2, 2},
      {u"[0-9]+", u"ab12", 0, -1},
      {u"[[:alpha:]]+", u"\u00C9l\u00E9onore", 0, 8},  // accented letters of code page 1252
      {u"[[:alpha:]]+", u"a1", 0, 1},
      {u"[^[:alnum:]]", u"\u00E7", 0, -1},
      {u"[[:digit:]]", u"\u00B2", 0, -1},
      {u"a{2,3}", u"aaaa", 0, 3},
      {u"(ab)?c", u"c", 0, 1},
      {u"\\.", u".", 0, 1},
  };
  for (const Row& row : rows) {
    CRegex expression;
    // The message reads three characters from the expression. The shortest ones here have two plus
    // their terminator, so a row with a single character would read past its end.
    ASSERT_TRUE(expression.RegexCompile(row.expression)) << std::string(row.expression, row.expression + 3);
    EXPECT_EQ(expression.RegexMatchAt(row.text, row.position), row.length);
  }
  CRegex none;
  // -2 keeps "nothing compiled" apart from -1, "compiled but no match".
  EXPECT_EQ(none.RegexMatchAt(u"a", 0), -2) << "nothing compiled";
  EXPECT_FALSE(none.RegexFullMatch("a"));
  EXPECT_FALSE(none.RegexCompile(u"(ab")) << "an open group does not compile";
  EXPECT_FALSE(none.bCompiled());
  // The same object compiles again after a failure, so a failed attempt leaves it empty but
  // usable.
  EXPECT_TRUE(none.RegexCompile(u"a)")) << "an unmatched right parenthesis is a character";
  EXPECT_EQ(none.RegexMatchAt(u"a)", 0), 2);
}

TEST(RegexEngine, FormatsTakeTheGroupsOfTheLastMatch) {
  CRegex expression;
  ASSERT_TRUE(expression.RegexCompile(u"^(.)(.*)"));
  // In a format, %1 writes group 1, %A1 writes it in capitals, %a1 in small letters and %% a
  // percent sign. Here group 1 is the first letter and group 2 the rest, so only the first letter
  // is raised, accent included.
  EXPECT_EQ(expression.RegexReplaceAll(u"\u00E9lise", u"%A1%2"), u"\u00C9lise");
  ASSERT_TRUE(expression.RegexCompile(u"([0-9]+)-([a-z]+)?"));
  // The whole match is replaced, not just the groups named: in "x12-ab y" the match is "12-ab", so
  // "<%1>" leaves "x<12> y" and "-ab" is gone. A single % at the end of a format writes nothing.
  struct Row {
    const char16_t* text;
    const char16_t* format;
    const char16_t* expected;
  } rows[] = {
      {u"12-ab", u"%2%%%1", u"ab%12"},
      {u"12-", u"[%2]", u"[]"},            // a group that took no part writes nothing
      {u"12-ab", u"%a2%A2%9%x", u"abAB"},  // an unknown group or letter writes nothing
      {u"x12-ab y", u"<%1>", u"x<12> y"},  // characters between matches are copied
      {u"12-ab", u"%", u""},
  };
  for (const Row& row : rows) EXPECT_EQ(expression.RegexReplaceAll(row.text, row.format), row.expected);
}

TEST(RegexEngine, ClassesInsideBracketsAreWidenedOnly) {
  const std::string widened = WidenCharacterClasses("[[:alpha:] ][:alpha:]\\[[:digit:]]");
  // "[[:alpha:]" is ten characters long, so the eleventh is the first letter added behind the
  // class name.
  EXPECT_EQ(widened.substr(0, 11), "[[:alpha:]\x83") << "the first letter above 127 is 0x83";
  EXPECT_NE(widened.find("\xC0"), std::string::npos);
  EXPECT_NE(widened.find("][:alpha:]\\["), std::string::npos) << "outside a bracket the text stays";
  // The digit class gains no characters.
  EXPECT_NE(widened.find("[:digit:]]"), std::string::npos);
  // A right bracket directly after the opening one is an ordinary member, so this set ends at the
  // second one.
  EXPECT_EQ(WidenCharacterClasses("[]a]"), "[]a]");
  EXPECT_EQ(WidenCharacterClasses("[[:alpha"), "[[:alpha") << "a class cut short is kept as it is";
}

// Every expression of every row compiles: a row whose expression did not
// would accept everything.
TEST(PredefinedMasks, EveryRowOfTheTableCompilesAndIdsWithoutRowGiveTheEmptyMask) {
  int32_t rows = 0;
  // The range runs past both ends of the table, so that 0 and 78 to 80 are checked as ids without
  // a row.
  for (int32_t id = 0; id <= 80; ++id) {
    const PredefinedMaskRow* row = pFindPredefinedRow(id);
    // Ids 66 to 74 have no row, which leaves 77 - 9 = 68, the count expected at the end. An id
    // added to or removed from the table needs both numbers changed.
    const bool expected = id >= 1 && id <= 77 && !(id >= 66 && id <= 74);
    EXPECT_EQ(row != nullptr, expected) << id;
    if (!row) {
      EXPECT_TRUE(CRegexMask::CreatePredefinedMask(id)->IsInactive()) << id;
      continue;
    }
    ++rows;
    // An empty expression is allowed and means that the row has none for that purpose.
    for (const std::u16string* text : {&row->input, &row->edit, &row->final, &row->display}) {
      CRegex expression;
      EXPECT_TRUE(text->empty() || expression.RegexCompile(*text)) << "row " << id;
    }
    EXPECT_EQ(CRegexMask::CreatePredefinedMask(id)->GetPredefinedId(), id);
  }
  EXPECT_EQ(rows, 68) << "with the hexadecimal and relative-date ids, 70 of the 77";
}

// The first two lists are judged by IsValidText and the last two by IsAcceptable. The two answers
// are independent: for id 24 "12345678" stands while typing, because a ninth digit may follow, but
// is refused on exit. An empty list means that nothing is tried.
struct Samples {
  int32_t id;
  std::vector<std::u16string> valid, invalid, acceptable, unacceptable;
};

// Texts each row lets stand while typing (input) and keeps at exit (final).
const std::vector<Samples>& SampleTable() {
  // Ids 2, 3 and 18 have a row among the masks but no samples here. The typing expressions have to
  // let unfinished texts stand, such as "192.168.1" for id 22, yet refuse what no further key
  // could mend, such as "256.1". Capitals may also matter on exit alone: for id 33 "ab" stands
  // while typing, but "ab123456c" is not acceptable.
  static const std::vector<Samples> table = {
      {1, {u"anything 1"}, {}, {u"x"}, {}},
      {4, {u"Jean Marie", u"\u00C9lodie", u""}, {u"abc1", u"a-b"}, {}, {}},
      {5, {u"12 34"}, {u"12a"}, {}, {}},
      {6, {u"Rue 12", u"\u00C7a"}, {u"a-b", u"\u00B2", u"a\u00A7"}, {}, {}},
      {7, {u"ab c"}, {u"a1"}, {}, {}},
      {8, {u"ab1"}, {u"a\u00B0", u"\u00A3"}, {}, {}},
      {9, {u"+33 (1) 23-45.6"}, {u"12a"}, {}, {}},
      {10, {u"C:\\dir\\file.txt"}, {u"a*b", u"a?", u"a|b", u"<", u">", u"\""}, {}, {}},
      {11, {u"", u"1", u"185072A123456", u"1A"}, {u"3", u"1C"}, {}, {}},
      {12, {u"2"}, {u"0"}, {}, {}},
      {13, {u"", u" abc", u"a1"}, {u"1a"}, {}, {}},
      {14, {u"a1"}, {u" a", u"1"}, {}, {}},
      {15, {u"1,5 & 2"}, {u"a"}, {}, {}},
      {16, {u"file.txt"}, {u"a:b", u"a/b", u"a\\b"}, {}, {}},
      {17, {u"jean@x.fr", u"jean"}, {u"a@b@c", u"a b", u"a;b"}, {}, {}},
      {19, {u"O'Neil-Smith"}, {u"a.b"}, {}, {}},
      {20, {u"ab 1"}, {u"a_b"}, {}, {}},
      {21, {u"01.23 4-5"}, {u"a"}, {}, {}},
      {22, {u"", u"192.168.1", u"255.255.255.255", u"1."}, {u"300", u"1.2.3.4.5", u"256.1"},
       {u"192.168.1.10", u"0.0.0.0"}, {u"300.1.1.1", u"1.2.3", u"1.2.3.4."}},
      {23, {u"fe80::1", u"1:2", u""}, {u"g", u"12345"}, {u"fe80::1", u"1:2:3:4:5:6:7:8", u"::"}, {u"1:2", u"1:::2"}},
      {24, {u"12345678"}, {u"1234567890", u"12a"}, {u"123456789"}, {u"12345678"}},
      {25, {u"12345678901234"}, {u"123456789012345"}, {u"12345678901234"}, {u"1234567890123"}},
      {26, {u"00:11:22", u"0011"}, {u"0g", u"00:11:22:33:44:55:66"}, {u"00-11-22-33-44-55", u"001122334455"},
       {u"00:11"}},
      {27, {u"jean.dupont@exa", u""}, {u"jean@@x", u"a b"}, {u"jean.dupont@example.com", u"a@b.fr"},
       {u"jean@example.zzz", u"jean@"}},
      {28, {u"MCMXCIV", u"mcm"}, {u"MCMZ"}, {u"MCMXCIV"}, {u"IIII", u"VV"}},
      {29, {u"1234"}, {u"123456"}, {u"12345"}, {u"1234"}},
      {30, {u"FR76 3000 6000", u"FR"}, {u"F7", u"FR7A"}, {u"FR7630006000011234567890189", u"FR76 3000 6000"},
       {u"F1"}},
      {31, {u"1234 5678", u"12345678"}, {u"1234  5678"}, {u"1234 5678 9012 3456"}, {u"1234"}},
      {32, {u"1234 56"}, {u"12345 6"}, {u"1234 567890 12345"}, {u"1234 567890"}},
      {33, {u"AB 12 34 56 C", u"ab"}, {u"A1"}, {u"AB123456C"}, {u"ab123456c"}},
      {34, {u"123-45"}, {u"12-345"}, {u"123-45-6789", u"123456789"}, {u"123-45-678"}},
      {35, {u"123-456"}, {u"1234-56"}, {u"123-456-789"}, {u"123-456-78"}},
      {36, {u"1234567890"}, {u"12345678901"}, {u"123456789", u"1234567890"}, {u"12345678"}},
      {37, {u"123456 78"}, {u"12345 678"}, {u"123456 789 01"}, {u"123456 789 0"}},
      {38, {u"12345678-a", u"x1234"}, {u"y1"}, {u"12345678Z", u"X1234567-L"}, {u"1234567Z"}},
      {39, {u"a-123"}, {u"1"}, {u"A12345", u"A-12345"}, {u"A1234"}},
      {40, {u"RSS", u"rss mrt 85t"}, {u"RSA"}, {u"RSSMRA85T10A562S"}, {u"RSSMRA85T10A562"}},
      {41, {u"123456789"}, {u"1234567890"}, {u"123456789"}, {u"12345678"}},
      {42, {u"s 1234567 d"}, {u"A1"}, {u"S1234567D", u"S 1234567 D"}, {u"S123456D"}},
      {43, {u"12345678901"}, {u"123456789012"}, {u"12345678901"}, {u"1234567890"}},
      {44, {u"2-266-1115"}, {u"2a"}, {u"2-266-11156-6", u"226611156X"}, {u"2-266-1115"}},
      {45, {u"12345", u"W-", u"o-12"}, {u"A"}, {u"1234", u"O-1234"}, {u"O-123"}},
      {46, {u"1234"}, {u"12345"}, {u"1234"}, {u"123"}},
      {47, {u"12"}, {u"a"}, {u"0000"}, {u"12"}},
      {48, {u"1"}, {u"1a"}, {u"9999"}, {u"1"}},
      {49, {u"k1a 0b1", u"K"}, {u"D1"}, {u"K1A 0B1", u"K1A0B1"}, {u"K1A 0B"}},
      {50, {u"1234 ab"}, {u"0"}, {u"1234 AB", u"1234AB"}, {u"1234 A"}},
      {51, {u"12345"}, {u"123456"}, {u"12345"}, {u"1234"}},
      {52, {u"1"}, {u"x"}, {u"00000"}, {u"0"}},
      {53, {u"SW1A 1AA", u"m1 1"}, {u"1"}, {u"SW1A 1AA", u"M11AA"}, {u"SW1A"}},
      {54, {u"12345-678"}, {u"1234-5"}, {u"12345", u"12345-6789"}, {u"1234"}},
      {55, {u"12345-67"}, {u"123456789"}, {u"12345-678", u"12345678"}, {u"12345-67"}},
      {56, {u"123"}, {u"12a"}, {u"54321"}, {u"5432"}},
      {57, {u"1234-56", u""}, {u"12345678"}, {u"1234-567"}, {u"1234-56"}},
      {58, {u"123456"}, {u"1234567"}, {u"123456"}, {u"12345"}},
      {59, {u"123"}, {u"12345"}, {u"1234"}, {u"123"}},
      {60, {u"978-2-266"}, {u"978a"}, {u"978-2-266-11156-0"}, {u"978-2-266-11156"}},
      {61, {u"12345 12345 ABCDE123456 1"}, {u"1234a"}, {u"12345 12345 ABCDE123456 12"}, {u"12345 12345"}},
      {62, {u"a@b;c@d;", u"a"}, {u"a@b@c", u"a,b"}, {}, {}},
      {63, {u"ab@cd.fr;c@d", u"ab@cd.fr;"}, {u"a@@b", u"a@b.fr"}, {u"ab@cd.fr;ef@gh.com"}, {u"ab@cd.fr;c@d"}},
      {64, {u"http://x.fr/a?b=c"}, {u"a b"}, {u"http://x.fr"}, {u"a b c"}},
      {65, {u"a.txt"}, {u"a*"}, {}, {}},
      {75, {u"01 23"}, {u"a"}, {}, {}},
      {76, {u"0475.12-34"}, {u"+32"}, {}, {}},
      {77, {u"555 123-4567"}, {u"x"}, {}, {}},
  };
  return table;
}

TEST(PredefinedMasks, EachRowLetsItsSamplesStandAndRefusesTheOthers) {
  for (const Samples& row : SampleTable()) {
    auto mask = CRegexMask::CreatePredefinedMask(row.id);
    // The mask is attached before it judges any text. The last argument is a code page, which a
    // mask may override, as id 16 does in LimitsMessagesAndCodePages.
    mask->Attach(nullptr, 4, 0);
    for (const auto& text : row.valid) EXPECT_TRUE(mask->IsValidText(text)) << "row " << row.id;
    for (const auto& text : row.invalid) EXPECT_FALSE(mask->IsValidText(text)) << "row " << row.id;
    for (const auto& text : row.acceptable) EXPECT_TRUE(mask->IsAcceptable(text)) << "row " << row.id;
    for (const auto& text : row.unacceptable) EXPECT_FALSE(mask->IsAcceptable(text)) << "row " << row.id;
  }
}

TEST(PredefinedMasks, EditAndDisplayFormsAndStoredValues) {
  struct Row {
    // The edit form mostly keeps the value as stored, and the display form adds the separators.
    // For id 21 digits are paired from the right, so "123" gives "1.23", and a value that already
    // has its points is not grouped again. For id 76 the first digits choose the grouping: nine
    // digits starting with 02 or 04 give "02 123 45 67", while 011 gives "011 23 45 67". For id 75
    // a missing leading 0 is put back first, so "123456789" becomes "012 345 67 89".
    int32_t id;
    const char16_t* value;
    const char16_t* edit;
    const char16_t* display;
  } rows[] = {
      {1, u"marie", u"Marie", u"Marie"},
      {2, u"marie", u"MARIE", u"MARIE"},
      {3, u"MaRie", u"marie", u"marie"},
      {15, u"1&2", u"112", u"1&2"},
      {21, u"0123456789", u"0123456789", u"01.23.45.67.89"},
      {21, u"123", u"123", u"1.23"},
      {21, u"01.23", u"01.23", u"01.23"},
      {24, u"123456789", u"123456789", u"123 456 789"},
      {26, u"001122334455", u"001122334455", u"00:11:22:33:44:55"},
      {27, u"Jean@X.FR", u"jean@x.fr", u"Jean@X.FR"},
      {30, u"FR76  3000 ", u"FR76  3000 ", u"FR76 3000"},
      {31, u"1234567890123456", u"1234567890123456", u"1234 5678 9012 3456"},
      {38, u"12345678Z", u"12345678Z", u"12345678-Z"},
      {40, u"RSSMRA85T10A562S", u"RSSMRA85T10A562S", u"RSS MRA 85T10 A562 S"},
      {53, u"SW1A1AA", u"SW1A1AA", u"SW1A 1AA"},
      {76, u"0475123456", u"0475123456", u"0475 12 34 56"},
      {76, u"021234567", u"021234567", u"02 123 45 67"},
      {76, u"041234567", u"041234567", u"04 123 45 67"},
      {76, u"011234567", u"011234567", u"011 23 45 67"},
      {76, u"21234567", u"21234567", u"021 23 45 67"},  // one digit short: the leading 0 is put back
      {76, u"475123456", u"475123456", u"475123456"},   // its template is chosen before
      {76, u"12345", u"12345", u"12345"},                   // digits that do not fit stay as they are
      {77, u"5551234567", u"5551234567", u"555 123-4567"},
      {77, u"555123456", u"555123456", u"555123456"},
      {75, u"123456789", u"123456789", u"012 345 67 89"},
  };
  for (const Row& row : rows) {
    // Formatting is asked of a mask that was never attached, so it has to work without that step.
    auto mask = CRegexMask::CreatePredefinedMask(row.id);
    std::u16string edit, display;
    mask->FormatForEdit(row.value, &edit);
    mask->FormatForDisplay(row.value, &display);
    EXPECT_EQ(edit, row.edit) << row.id;
    EXPECT_EQ(display, row.display) << row.id;
  }
  // What is stored can differ from what was typed. Id 5 drops blanks, and ids 10 and 16 take off a
  // pair of quotes around the text. A pair with nothing between it is kept, and id 4 leaves quotes
  // alone.
  struct Stored {
    int32_t id;
    const char16_t* text;
    const char16_t* value;
  } stored[] = {{5, u"12 34", u"1234"},       {10, u"\"C:\\a b\"", u"C:\\a b"}, {16, u"\"ab\"", u"ab"},
                {16, u"\"abc\"", u"abc"},      {10, u"\"\"", u"\"\""},          {4, u"\"ab c\"", u"\"ab c\""}};
  for (const Stored& row : stored) {
    std::u16string value;
    CRegexMask::CreatePredefinedMask(row.id)->ValueFromText(row.text, &value);
    EXPECT_EQ(value, row.value) << row.id;
  }
}

TEST(PredefinedMasks, LimitsMessagesAndCodePages) {
  auto path = CRegexMask::CreatePredefinedMask(16);
  // Code page 1252 is passed on purpose, to show that this mask keeps its own.
  path->Attach(nullptr, 4, 1252);
  EXPECT_EQ(path->nCodePage, 65001u) << "file names match as UTF-8";
  EXPECT_EQ(path->GetMaxLength(), 260);
  // Message numbers do not follow the ids at a fixed distance: ids 22 and 59 are 37 apart, their
  // messages 26.
  EXPECT_EQ(CRegexMask::CreatePredefinedMask(22)->GetMessageNumber(), 5951u);
  EXPECT_EQ(CRegexMask::CreatePredefinedMask(59)->GetMessageNumber(), 5977u);
  EXPECT_EQ(CRegexMask::CreatePredefinedMask(4)->GetMaxLength(), CInputMask::kNoLimit);
  EXPECT_TRUE(CRegexMask::CreatePredefinedMask(21)->UsesTemplateFormat());
  EXPECT_FALSE(CRegexMask::CreatePredefinedMask(22)->UsesTemplateFormat());
  EXPECT_TRUE(CRegexMask::CreatePredefinedMask(44)->HasKeyHelper());
  EXPECT_FALSE(CRegexMask::CreatePredefinedMask(18)->HasKeyHelper());
}

TEST(CustomRegexMask, AnEmptyOrBrokenExpressionIsRefusedWithItsError) {
  for (const char16_t* text : {u"", u"(ab", u"[a"}) {
    // Starting from 0 proves that the failure writes its code. The success case below starts from
    // 1 to prove that the code is cleared.
    uint32_t error = 0;
    EXPECT_EQ(CRegexMask::CreateCustomRegexMask(text, &error), nullptr);
    EXPECT_EQ(error, CRegexMask::kErrorBadExpression);
  }
  uint32_t error = 1;
  auto mask = CRegexMask::CreateCustomRegexMask(u"[A-Z]{2}[0-9]*", &error);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(mask->GetPredefinedId(), -1);
  EXPECT_TRUE(mask->IsValidText(u"AB12"));
  // Typing is judged on the text as a whole: "A1" has a digit where the second letter must stand.
  // On exit the same text passes, since a custom mask has just the one expression.
  EXPECT_FALSE(mask->IsValidText(u"A1"));
  EXPECT_TRUE(mask->IsAcceptable(u"A1")) << "no final expression";
}

TEST(EmptyMask, AcceptsEverythingAndChangesNothing) {
  auto mask = CRegexMask::CreatePredefinedMask(0);
  std::u16string out;
  mask->FormatForDisplay(u"a b", &out);
  EXPECT_EQ(out, u"a b");
  // The string still holds the first result, so an output that was appended instead of replaced
  // would show up as "a ba b".
  mask->FormatForEdit(u"a b", &out);
  EXPECT_EQ(out, u"a b");
  EXPECT_TRUE(mask->IsValidText(u"*?"));
  EXPECT_TRUE(mask->IsAcceptable(u"*?"));
  EXPECT_TRUE(mask->IsInactive());
}

}  // namespace
