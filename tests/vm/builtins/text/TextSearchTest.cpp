/*
 * Calls the search, counting, comparison and line operations directly with text arguments, without
 * running any instructions. Positions are counted from 1 in units of the text, and 0 stands for
 * not found. Candidate lists are held by SList and, for the width-specific search, brought to a
 * common width by CUnifiedList. Where an error is expected, Direct runs the call and nError then
 * gives the code it left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/builtins/text/TextCounting.h"
#include "vm/builtins/text/TextSearch.h"

namespace {

using namespace textcalls;

class TextSearchTest : public CTextCallTest {};

// A list argument of 16-bit or 8-bit texts.
struct SList {
  explicit SList(std::vector<STextArg> texts) : items(std::move(texts)) {}
  // The list only points into items, so it is valid while this SList lives and items stays
  // unchanged. A temporary such as WideList({u"b"}).List() works as an argument because it lasts
  // until the whole call expression ends.
  STextList List() const { return {items.data(), int32_t(items.size())}; }
  std::vector<STextArg> items;
};
SList WideList(std::initializer_list<std::u16string_view> texts) {
  std::vector<STextArg> items;
  for (auto t : texts) items.push_back(Wide(t));
  return SList(std::move(items));
}
SList AnsiList(std::initializer_list<std::string_view> texts) {
  std::vector<STextArg> items;
  for (auto t : texts) items.push_back(Ansi(t));
  return SList(std::move(items));
}

TEST_F(TextSearchTest, SinglePatternSearchInBothWidthsAndDirections) {
  struct SCase {
    const char* name;
    STextArg text, pattern;
    int32_t start;
    uint32_t options;
    int32_t expected;
  };
  // Start 0 means the natural beginning: the first unit forwards, the last one backwards. Past the
  // end, a forward search finds nothing while a backward one is clamped to the length. Whole-word
  // search passes over the "on" in "one" and finds the one at 5. A surrogate pair is two units but
  // is found at the position of its first.
  const SCase cases[] = {
      {"forwards", Wide(u"abcb"), Wide(u"b"), 0, 0, 2},
      {"forwards from 3", Wide(u"abcb"), Wide(u"b"), 3, 0, 4},
      {"start at the length", Wide(u"abcb"), Wide(u"b"), 4, 0, 4},
      {"start beyond", Wide(u"abcb"), Wide(u"b"), 5, 0, 0},
      {"backwards from the end", Wide(u"abcb"), Wide(u"b"), 0, kSearchBackward, 4},
      {"backwards from 3", Wide(u"abcb"), Wide(u"b"), 3, kSearchBackward, 2},
      {"backwards beyond is clamped", Wide(u"abcb"), Wide(u"cb"), 9, kSearchBackward, 3},
      {"whole word", Wide(u"one on"), Wide(u"on"), 0, kSearchWholeWord, 5},
      {"whole word backwards", Wide(u"on one"), Wide(u"on"), 0, kSearchWholeWord | kSearchBackward, 1},
      {"ignoring case", Wide(u"one on"), Wide(u"ON"), 0, kSearchIgnoreCase, 1},
      {"ignoring case, whole word", Wide(u"one on"), Wide(u"ON"), 0, kSearchIgnoreCase | kSearchWholeWord, 5},
      {"ignoring accents", Wide(u"un été"), Wide(u"ETE"), 0, kSearchIgnoreCase, 4},
      {"ignoring case backwards", Wide(u"abAB"), Wide(u"ab"), 0, kSearchIgnoreCase | kSearchBackward, 3},
      {"empty pattern", Wide(u"abc"), Wide(u""), 0, 0, 0},
      {"empty text", Wide(u""), Wide(u"a"), 0, 0, 0},
      {"zero character", Wide(std::u16string(u"a\0b", 3)), Wide(u"b"), 0, 0, 3},
      {"surrogate pair", Wide(u"x\U0001F600"), Wide(u"\U0001F600"), 0, 0, 2},
      {"8-bit", Ansi("abcb"), Ansi("cb"), 0, 0, 3},
      {"8-bit ignoring case", Ansi("xABC"), Ansi("bc"), 0, kSearchIgnoreCase, 3},
      {"8-bit whole word", Ansi("ab, ab"), Ansi("ab"), 2, kSearchWholeWord, 5},
      {"8-bit against 16-bit", Ansi("xyz"), Wide(u"z"), 0, 0, 3},
      {"a number", Number(), Wide(u"z"), 0, 0, 0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(TextPosition(Call(), c.text, c.pattern, c.start, c.options), c.expected) << c.name;
}

TEST_F(TextSearchTest, ANegativeStartIsAnError) {
  // The refused call leaves a result of type 0, so no position can be mistaken for an answer.
  EXPECT_EQ(Direct([](STextCall& call) { TextPosition(call, Wide(u"abc"), Wide(u"b"), -1, 0); }).nType, 0);
  EXPECT_EQ(nError(), 1101);
  Direct([](STextCall& call) { TextPositionAny(call, Wide(u"abc"), WideList({u"b"}).List(), -2, 0); });
  EXPECT_EQ(nError(), 1101);
  // The empty text is answered before the start is checked, so -2 goes unreported. The code of 0
  // also shows that the error of the previous call is not carried over.
  Direct([](STextCall& call) { TextPositionAny(call, Wide(u""), WideList({u"b"}).List(), -2, 0); });
  EXPECT_EQ(nError(), 0) << "an empty text gives 0 first";
}

TEST_F(TextSearchTest, ListSearchTakesTheLongestThenTheLaterCandidate) {
  struct SCase {
    const char* name;
    STextArg text;
    SList list;
    int32_t start;
    uint32_t options;
    // The index is the candidate's place in the list, counted from 0, with -1 when nothing is
    // found.
    int32_t position, index;
  };
  // Backwards, a hit must end at or before the start: in "abab" from 4 the hit is at 3, but from 3
  // that one would reach too far and the hit at 1 is taken. Unlike the single-pattern search, a
  // backward start past the end is not clamped and finds nothing. An empty candidate is passed
  // over but keeps its place, so "c" has index 1.
  const SCase cases[] = {
      {"longest wins", Wide(u"xab"), WideList({u"a", u"ab"}), 0, 0, 2, 1},
      {"later of equal length", Wide(u"xab"), WideList({u"ab", u"ab"}), 0, 0, 2, 1},
      {"backwards", Wide(u"abab"), WideList({u"ab"}), 4, kSearchBackward, 3, 0},
      {"backwards from 3", Wide(u"abab"), WideList({u"ab"}), 3, kSearchBackward, 1, 0},
      {"backwards beyond the length", Wide(u"abab"), WideList({u"ab"}), 5, kSearchBackward, 0, -1},
      {"start beyond", Wide(u"abab"), WideList({u"ab"}), 5, 0, 0, -1},
      {"whole word", Wide(u"ab abc ab"), WideList({u"abc", u"ab"}), 2, kSearchWholeWord, 4, 0},
      {"ignoring case", Wide(u"xAb"), WideList({u"ab"}), 1, kSearchIgnoreCase, 2, 0},
      {"empty list", Wide(u"abc"), WideList({}), 1, 0, 0, -1},
      {"empty candidate", Wide(u"abc"), WideList({u"", u"c"}), 1, 0, 3, 1},
      {"8-bit", Ansi("a;;b"), AnsiList({";", ";;"}), 1, 0, 2, 1},
  };
  for (const SCase& c : cases) {
    // Kept in a variable because the text and candidates handed on below are taken from it. It
    // also decides which of the two width-specific functions applies.
    const CUnifiedList unified(c.text, c.list.List());
    // -2 is not an expected value in the table, so a search that leaves the index unwritten fails
    // the comparison.
    int32_t index = -2;
    const int32_t found = unified.bWide() ? TextFindAnyWide(Call(), unified.Text(), c.start, c.options,
                                                            unified.Candidates(), &index)
                                          : TextFindAnyAnsi(Call(), unified.Text(), c.start, c.options,
                                                            unified.Candidates(), &index);
    EXPECT_EQ(found, c.position) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  EXPECT_EQ(TextPositionAny(Call(), Ansi("xab"), WideList({u"b"}).List(), 1, 0), 3) << "widths are unified";
  // The matching candidate stands last of ten, so the search has to take in the whole list to find
  // it.
  const SList ten = WideList({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"b"});
  EXPECT_EQ(TextPositionAny(Call(), Ansi("xab"), ten.List(), 1, 0), 3) << "a long list";
  EXPECT_TRUE(TextContainsAny(Call(), Wide(u"xab"), WideList({u"q", u"a"}).List(), 0));
  EXPECT_FALSE(TextContainsAny(Call(), Wide(u"xab"), WideList({u"q"}).List(), 0));
}

TEST_F(TextSearchTest, CountingOverlapsForAPatternButNotForAList) {
  // After a hit the pattern count moves on by one unit, so "aaaa" gives hits at 1, 2 and 3.
  EXPECT_EQ(TextCount(Wide(u"aaaa"), Wide(u"aa"), 0), 3);
  EXPECT_EQ(TextCount(Wide(u"aaaa"), Wide(u"aa"), kSearchBackward), 3) << "the backward option is ignored";
  EXPECT_EQ(TextCount(Ansi("aAa"), Ansi("a"), kSearchIgnoreCase), 3);
  EXPECT_EQ(TextCount(Wide(u""), Wide(u"a"), 0), 0);
  // The list count continues behind the whole hit instead, so the same text gives only the hits at
  // 1 and 3.
  EXPECT_EQ(TextCountAny(Wide(u"aaaa"), WideList({u"aa"}).List(), 0), 2);
  EXPECT_EQ(TextCountAny(Wide(u"a;b;"), WideList({u";"}).List(), 0), 2) << "a hit at the last unit counts";
  EXPECT_EQ(TextCountAny(Wide(u"abc"), WideList({}).List(), 0), 0);
}

TEST_F(TextSearchTest, CommonLengthFromEitherEndAndBackToAWord) {
  struct SCase {
    const char* name;
    STextArg a, b;
    uint32_t options;
    int32_t expected;
  };
  // The plain common start is "hello ", six units with the blank. The whole-word option goes back
  // to the end of the last complete word, 5, and to 0 where "abcd" and "abce" part inside their
  // first word. The end of a text also closes a word. A buffer is compared exactly, so A and a
  // differ at the first byte despite the ignore-case option.
  const SCase cases[] = {
      {"start", Wide(u"hello world"), Wide(u"hello there"), 0, 6},
      {"whole word", Wide(u"hello world"), Wide(u"hello there"), kSearchWholeWord, 5},
      {"whole word at the end of a", Wide(u"hello"), Wide(u"hello there"), kSearchWholeWord, 5},
      {"no word boundary", Wide(u"abcd"), Wide(u"abce"), kSearchWholeWord, 0},
      {"end", Wide(u"xyz.txt"), Wide(u"abc.txt"), kSearchBackward, 4},
      {"ignoring case", Wide(u"HELlo"), Wide(u"help"), kSearchIgnoreCase, 3},
      {"8-bit", Ansi("abcx"), Ansi("abcy"), 0, 3},
      {"buffer drops the loose options", Buffer("ABx"), Ansi("aby"), kSearchIgnoreCase, 0},
      {"empty", Wide(u""), Wide(u"a"), 0, 0},
  };
  for (const SCase& c : cases) EXPECT_EQ(TextCommonLength(c.a, c.b, c.options), c.expected) << c.name;
}

TEST_F(TextSearchTest, ComparisonAndStartsWithUnderComparisonOptions) {
  EXPECT_EQ(TextCompare(Wide(u"abc"), Wide(u"abd"), 0), -1);
  EXPECT_EQ(TextCompare(Wide(u"b"), Ansi("a"), 0), 1);
  EXPECT_EQ(TextCompare(Wide(u"ABC"), Wide(u"abc"), 0x10), 0);
  EXPECT_EQ(TextCompare(Number(), Number(), 0), 0);
  struct SCase {
    const char* name;
    STextArg text, other;
    uint32_t options;
    // Lengths matched in the text, with ignored blanks included: "  ab  " gives 4 from either end.
    // An empty prefix therefore gives 0, the same as no match.
    int32_t starts, ends;
  };
  const SCase cases[] = {
      {"plain", Wide(u"abcab"), Wide(u"ab"), 0, 2, 2},
      {"not there", Wide(u"abc"), Wide(u"x"), 0, 0, 0},
      {"blanks ignored", Wide(u"  ab  "), Wide(u"ab"), 1, 4, 4},
      {"ignoring case", Wide(u"ABc"), Wide(u"ab"), 0x10, 2, 0},
      {"empty prefix", Wide(u"abc"), Wide(u""), 0, 0, 0},
      {"longer prefix", Wide(u"ab"), Wide(u"abc"), 0, 0, 0},
      {"8-bit", Ansi("abc"), Ansi("bc"), 0, 0, 2},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TextStartsWith(c.text, c.other, c.options), c.starts) << c.name;
    EXPECT_EQ(TextEndsWith(c.text, c.other, c.options), c.ends) << c.name;
  }
  // Neither the first match, of length 1, nor the last, of length 2, is the answer: the longest
  // counts, wherever it stands in the list.
  EXPECT_EQ(TextStartsWithAny(Wide(u"abc"), WideList({u"a", u"abc", u"ab"}).List(), 0), 3);
  EXPECT_EQ(TextEndsWithAny(Wide(u"abc"), WideList({u"x", u"bc"}).List(), 0), 2);
}

TEST_F(TextSearchTest, LinesEndWithALineFeedOrCarriageReturnAndLineFeed) {
  const STextArg text = Wide(u"a\r\nb\nc");
  struct SCase {
    int32_t line, start;
  };
  const SCase starts[] = {{0, 0}, {1, 1}, {2, 4}, {3, 6}, {4, 0}};
  for (const SCase& c : starts) EXPECT_EQ(TextLineStart(Call(), text, c.line), c.start) << c.line;
  EXPECT_EQ(TextLineStart(Call(), Wide(u"a\n"), 2), 0) << "a start beyond the text";
  const SCase lines[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 0}};
  for (const SCase& c : lines) EXPECT_EQ(TextLineOfPosition(Call(), text, c.line), c.start) << c.line;
  EXPECT_EQ(TextLineStart(Call(), Ansi("a\r\nb"), 2), 4);
  EXPECT_EQ(TextLineOfPosition(Call(), Ansi("a\r\nb"), 2), 1);
}

TEST(WordSeparators, LettersAndDigitsAreWordCharacters) {
  // The accented letter is there to show that letters outside ASCII count as word characters too.
  for (char16_t c : std::u16string(u"aZé9")) EXPECT_FALSE(bIsWordSeparatorWide(c)) << int(c);
  for (char16_t c : std::u16string(u" ,.-", 4)) EXPECT_TRUE(bIsWordSeparatorWide(c)) << int(c);
  // A zero unit separates words like a blank does.
  EXPECT_TRUE(bIsWordSeparatorWide(0));
  EXPECT_FALSE(bIsWordSeparatorAnsi('q'));
  EXPECT_TRUE(bIsWordSeparatorAnsi(';'));
}

}  // namespace
