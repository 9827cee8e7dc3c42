/*
 * Checks how a text is cut at separators and how occurrences are found in it, by number and by
 * walks that move one step per call. Between calls a walk lives in an entry of the call context: a
 * first or last request opens it, next or previous requests move it, and reaching the end frees
 * it. The fixture tests go through whole calls and read the result with the error code of the last
 * one. The step tests hand their own entry to the step functions, so only the movement and the
 * reuse of the result string are at work there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextDelimited.h"
#include "vm/builtins/text/TextWalkStep.h"

namespace {

using namespace textcalls;

// Requests travel in the same signed argument as part numbers, hence the casts. The values 0 and
// -1 are ordinary numbers out of range, not requests.
constexpr int32_t kFirst = int32_t(kRequestFirst), kNext = int32_t(kRequestNext),
                  kPrevious = int32_t(kRequestPrevious), kLast = int32_t(kRequestLast);

class TextDelimitedTest : public CTextCallTest {
 protected:
  SResult Part(const STextArg& text, int32_t n, const STextArg& separator, uint32_t options = 0) {
    return Direct([&](STextCall& call) { TextExtract(call, text, n, separator, options); });
  }
  // The separators are taken by value: the call gets a pointer and a count into this copy, which
  // lives until Direct has returned.
  SResult ListPart(const STextArg& text, int32_t n, std::vector<STextArg> separators, uint32_t options = 0) {
    return Direct([&](STextCall& call) {
      TextExtractList(call, text, n, {separators.data(), int32_t(separators.size())}, options);
    });
  }
  // Counts the walks still open. A slot of the fixed table is in use when its key is not zero; the
  // overflow holds the entries beyond that table.
  size_t nEntries() {
    size_t n = Call().stringIterationOverflow.size();
    for (const SIterationEntry& entry : Call().stringIterations) n += entry.key != 0;
    return n;
  }
};

TEST_F(TextDelimitedTest, NumberedPartsFromTheStartAndFromTheEnd) {
  struct SCase {
    int32_t n;
    uint32_t options;
    std::u16string expected;
  };
  // Option 1 counts from the end, so part 2 of "a;b;;c" is "b" from the start and the empty part
  // between the two separators from the end. A number outside 1 to 4 gives the end text without an
  // error.
  const SCase cases[] = {
      {1, 0, u"a"}, {2, 0, u"b"},  {3, 0, u""},  {4, 0, u"c"}, {5, 0, kEot}, {0, 0, kEot}, {-1, 0, kEot},
      {1, 1, u"c"}, {2, 1, u""},   {3, 1, u"b"}, {4, 1, u"a"}, {5, 1, kEot}, {0, 1, kEot},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Part(Wide(u"a;b;;c"), c.n, Wide(u";"), c.options), WideResult(c.expected)) << c.n << "/" << c.options;
    EXPECT_EQ(nError(), 0);
  }
  // A separator at the very end is followed by one more part, which is empty.
  EXPECT_EQ(Part(Wide(u"a;"), 2, Wide(u";")), WideResult(u""));
  EXPECT_EQ(Part(Ansi("x::y"), 2, Ansi("::")), AnsiResult("y"));
  EXPECT_EQ(Part(Ansi("x::y"), 1, Ansi("::"), 1), AnsiResult("y"));
  EXPECT_EQ(Part(Buffer("x;y"), 2, Ansi(";")), AnsiResult("y")) << "a buffer goes as 8-bit text";
  EXPECT_EQ(Part(Wide(u"aaa"), 1, Wide(u"aa"), 1), WideResult(u"")) << "overlapping separators";
  EXPECT_EQ(Part(Wide(std::u16string(u"a\0b;c", 5)), 1, Wide(u";")), WideResult(std::u16string(u"a\0b", 3)));
  // Without a separator argument the text is cut at tabs.
  EXPECT_EQ(Direct([](STextCall& call) { TextExtractDefault(call, Wide(u"x\ty"), 2); }), WideResult(u"y"));
  EXPECT_EQ(Direct([](STextCall& call) { TextLine(call, Wide(u"a\r\nb\nc"), 2); }), WideResult(u"b\nc"));
}

TEST_F(TextDelimitedTest, AForwardWalkEndsWithTheEndOfTextThenAnError) {
  const STextArg text = Wide(u"a;");
  EXPECT_EQ(Part(text, kFirst, Wide(u";")), WideResult(u"a"));
  EXPECT_EQ(Part(text, kNext, Wide(u";")), WideResult(u""));
  EXPECT_EQ(Part(text, kNext, Wide(u";")), WideResult(kEot));
  EXPECT_EQ(nError(), 0);
  EXPECT_EQ(nEntries(), 0u) << "the walk's end frees its entry";
  // No entry is left to go on with, so the same end text now comes with error 1113.
  EXPECT_EQ(Part(text, kNext, Wide(u";")), WideResult(kEot));
  EXPECT_EQ(nError(), 1113);
}

// Parts of every length from 0 to 19, so that the separator falls at every
// place of a block of eight units, among characters that share a byte with
// it; the walk and the numbered parts both give each part in turn.
TEST_F(TextDelimitedTest, AWalkFindsTheSeparatorAtEveryPlace) {
  // The separator is 0x3B. The first decoy has that value in its high byte, the second in its low
  // byte and the third in both, so a search that compares bytes instead of whole units would stop
  // too early.
  const char16_t decoys[] = {u'\u3b00', u'\u013b', u'\u3b3b', u'a'};
  std::vector<std::u16string> parts;
  std::u16string text;
  for (int length = 0; length < 20; ++length) {
    std::u16string part;
    // The start in the decoy list shifts with the length, so the unit just before a separator
    // varies: length 1 is U+013B alone, length 2 is U+3B3B and then 'a'.
    for (int i = 0; i < length; ++i) part += decoys[(length + i) % 4];
    parts.push_back(part);
    text += part + u";";
  }
  parts.push_back(u"end");
  text += u"end";
  const STextArg wide = Wide(text);
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Part(wide, i == 0 ? kFirst : kNext, Wide(u";")), WideResult(parts[i]));
    // A numbered request between two steps must leave the walk where it is; otherwise the next
    // step would give the wrong part.
    EXPECT_EQ(Part(wide, int32_t(i + 1), Wide(u";")), WideResult(parts[i]));
  }
  EXPECT_EQ(Part(wide, kNext, Wide(u";")), WideResult(kEot));
  EXPECT_EQ(nError(), 0);

  std::string ansi;
  for (int length = 0; length < 20; ++length) ansi += std::string(size_t(length), 'x') + ";";
  EXPECT_EQ(Part(Ansi(ansi), 20, Ansi(";")), AnsiResult(std::string(19, 'x')));
  EXPECT_EQ(Part(Ansi(ansi), 21, Ansi(";")), AnsiResult(""));
  // In little-endian order "b;" is stored as 62 00 3B 00, which holds the bytes 00 3B of U+3B00
  // across two units. Such a match at an odd offset must not count.
  EXPECT_EQ(Part(Wide(u"ab;"), 2, Wide(u"\u3b00")), WideResult(kEot)) << "no byte-wise match";
}

CRefString WideText(std::u16string_view text) {
  CRefString out;
  out.nAssignWide(text.data(), int32_t(text.size()));
  return out;
}

// Steps with one string taken again for every part, as a loop does: parts of
// 0 to 40 units, so that the text's end falls at every place of a short
// move; a part still held elsewhere keeps its text.
TEST(TextWalkStepTest, AReusedPartTakesEveryPartAndLeavesHeldOnesAlone) {
  std::vector<std::u16string> expected;
  std::u16string units;
  for (int length = 0; length <= 40; ++length) {
    expected.emplace_back(size_t(length), char16_t(u'a' + length % 26));
    units += expected.back() + u";";
  }
  // Each round starts one part later, which shortens the text and moves every remaining part to
  // another offset from its beginning.
  for (size_t from = 0; from < expected.size(); ++from) {
    SCOPED_TRACE(from);
    std::u16string tail;
    for (size_t i = from; i < expected.size(); ++i) tail += expected[i] + u";";
    const CRefString text = WideText(tail), separator = WideText(u";");
    // The entry is local, so the steps run without a call context or a lookup.
    SIterationEntry entry{1, 0, 0};
    CRefString part;
    std::vector<CRefString> held;
    int32_t nStart = 0;
    for (size_t i = from; i < expected.size(); ++i) {
      // Set to -1 so that a step that fails to store the start cannot pass with the value of the
      // step before.
      int32_t start = -1;
      ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, &start), 0);
      EXPECT_EQ(std::u16string(part.pszGet() ? part.pszGet() : u"", part.nWideLength()), expected[i]);
      EXPECT_EQ(start, nStart);
      // Starts count from zero, and each lies one separator past the end of the part before: with
      // from at 0 they run 0, 1, 3, 6.
      nStart += int32_t(expected[i].size()) + 1;
      // Holding a second reference to every third part means that the next step may not write into
      // that string's buffer.
      if (i % 3 == 0) held.push_back(part);
    }
    // The start is optional; null is accepted when the caller has no use for it.
    ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, nullptr), 0);
    EXPECT_TRUE(part.bIsNull()) << "the empty part after the last separator";
    EXPECT_EQ(entry.position, kIterationEndForward);
    // Held parts are those whose index is a multiple of three, from the first such index at or
    // after from. For from = 4 the remainder is 1, so the offset is 2 and held[0] is part 6.
    for (size_t k = 0; k < held.size(); ++k)
      EXPECT_EQ(std::u16string(held[k].pszGet() ? held[k].pszGet() : u"", held[k].nWideLength()),
                expected[from + 3 * k + (from % 3 ? 3 - from % 3 : 0)]);
  }
}

// The same in 8-bit text, where a short move spans twice as many units.
TEST(TextWalkStepTest, AReusedPartTakesEveryPartOfAnAnsiText) {
  std::string units;
  for (int length = 0; length <= 40; ++length) units += std::string(size_t(length), char('a' + length % 26)) + ";";
  CRefString text, part;
  ASSERT_EQ(text.nAssignBytes(units.data(), int32_t(units.size())), 0);
  const CRefString separator = [] {
    CRefString out;
    out.nAssignBytes(";", 1);
    return out;
  }();
  SIterationEntry entry{1, 0, 0};
  for (int length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    ASSERT_EQ(ExtractStepNextAnsi(entry, text, separator, &part, nullptr), 0);
    EXPECT_EQ(std::string(part.pszGetA() ? part.pszGetA() : "", part.nByteLength()),
              std::string(size_t(length), char('a' + length % 26)));
  }
  ASSERT_EQ(ExtractStepNextAnsi(entry, text, separator, &part, nullptr), 0);
  EXPECT_TRUE(part.bIsNull());
  EXPECT_EQ(entry.position, kIterationEndForward);
}

// A text changed in its own block between steps: the walk goes on in the new
// text from the kept position, cut to it.
TEST(TextWalkStepTest, ATextChangedDuringTheWalkIsReadAsItNowIs) {
  CRefString text = WideText(u"first part;second part;third part of the text;end");
  const CRefString separator = WideText(u";");
  SIterationEntry entry{1, 0, 0};
  CRefString part;
  ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, nullptr), 0);
  ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, nullptr), 0);
  EXPECT_EQ(std::u16string(part.pszGet(), part.nWideLength()), u"second part");
  // The address is kept to make sure that the next assignment reuses the block. Only then does the
  // step meet new text behind an unchanged pointer.
  const char16_t* block = text.pszGet();
  ASSERT_EQ(text.nAssignWide(u"0123456789012345678901234;x;y", 29), 0);
  ASSERT_EQ(text.pszGet(), block) << "changed in place";
  // Two steps took 11 and 12 units with their separators, so the walk stands at 23. In the new
  // text units 23 and 24 are "34" and the separator is at 25.
  ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, nullptr), 0);
  EXPECT_EQ(std::u16string(part.pszGet(), part.nWideLength()), u"34");
  // The walk now stands at 26, far beyond the two units of this text.
  ASSERT_EQ(text.nAssignWide(u"ab", 2), 0);
  ASSERT_EQ(ExtractStepNextWide(entry, text, separator, &part, nullptr), 0);
  EXPECT_TRUE(part.bIsNull()) << "a position past the shorter text gives the empty part";
  EXPECT_EQ(entry.position, kIterationEndForward);
}

TEST_F(TextDelimitedTest, ABackwardWalkAndMisusedRequests) {
  const STextArg text = Ansi("a;b");
  EXPECT_EQ(Part(text, kLast, Ansi(";")), AnsiResult("b"));
  EXPECT_EQ(Part(text, kNext, Ansi(";")), AnsiResult("\x04"));
  EXPECT_EQ(nError(), 1113) << "a next step after a last one";
  // The refused next request did not harm the backward walk, which goes on from "b" to "a".
  EXPECT_EQ(Part(text, kPrevious, Ansi(";")), AnsiResult("a"));
  EXPECT_EQ(Part(text, kPrevious, Ansi(";")), AnsiResult("\x04"));
  // The error code is that of the latest call alone: the 1113 from above is gone, and reaching the
  // end is no error.
  EXPECT_EQ(nError(), 0);
  EXPECT_EQ(Part(text, kPrevious, Ansi(";")), AnsiResult("\x04"));
  EXPECT_EQ(nError(), 1115);
  EXPECT_EQ(Part(Wide(u"q"), kFirst, Wide(u";")), WideResult(u"q"));
  EXPECT_EQ(Part(Wide(u"q"), kPrevious, Wide(u";")), WideResult(kEot));
  EXPECT_EQ(nError(), 1115) << "a previous step after a first one";
}

TEST_F(TextDelimitedTest, AnEmptyTextHasOneEmptyPartButNoneWithAList) {
  EXPECT_EQ(Part(Wide(u""), kFirst, Wide(u";")), WideResult(u""));
  EXPECT_EQ(Part(Wide(u""), kNext, Wide(u";")), WideResult(kEot));
  EXPECT_EQ(Part(Wide(u""), kLast, Wide(u";")), WideResult(u""));
  EXPECT_EQ(Part(Wide(u""), kPrevious, Wide(u";")), WideResult(kEot));
  // With a list of separators an empty text ends at once, and so does any text when the list
  // itself is empty.
  EXPECT_EQ(ListPart(Wide(u""), kFirst, {Wide(u";")}), WideResult(kEot));
  EXPECT_EQ(ListPart(Wide(u"a"), kFirst, {}), WideResult(kEot));
}

TEST_F(TextDelimitedTest, ListPartsTakeTheLongerSeparator) {
  const std::vector<STextArg> separators = {Wide(u";"), Wide(u";;")};
  EXPECT_EQ(ListPart(Wide(u"a;;b"), 1, separators), WideResult(u"a"));
  // Taking ";" first would leave an empty second part between the two separators; the longer ";;"
  // wins, so part 2 is "b".
  EXPECT_EQ(ListPart(Wide(u"a;;b"), 2, separators), WideResult(u"b"));
  EXPECT_EQ(ListPart(Wide(u"a;;b"), 3, separators), WideResult(kEot));
  EXPECT_EQ(ListPart(Wide(u"a;"), 2, separators), WideResult(u"")) << "a separator at the end";
  EXPECT_EQ(ListPart(Wide(u"a;"), 3, separators), WideResult(kEot));
  EXPECT_EQ(ListPart(Wide(u"x;y"), 2, separators, 1), WideResult(u"x"));
  EXPECT_EQ(ListPart(Wide(u";y"), 2, separators, 1), WideResult(u"")) << "a separator at the start";
  // One past the last part is the plain end of the text. Two past it, or 0, is a wrong number and
  // gives error 1101, unlike the calls with a single separator.
  EXPECT_EQ(ListPart(Wide(u"x;y"), 3, separators), WideResult(kEot));
  EXPECT_EQ(nError(), 0);
  EXPECT_EQ(ListPart(Wide(u"x;y"), 4, separators), WideResult(kEot));
  EXPECT_EQ(nError(), 1101);
  EXPECT_EQ(ListPart(Wide(u"x;y"), 0, separators, 1), WideResult(kEot));
  EXPECT_EQ(nError(), 1101);

  const STextArg text = Ansi("a;;b,c");
  const std::vector<STextArg> marks = {Ansi(";"), Ansi(";;"), Ansi(",")};
  std::vector<SResult> forward, backward;
  // Both loops run until the end text appears, so each walk frees its own entry, as the count
  // after them confirms.
  for (SResult r = ListPart(text, kFirst, marks); r.text != u"\x04"; r = ListPart(text, kNext, marks))
    forward.push_back(r);
  for (SResult r = ListPart(text, kLast, marks); r.text != u"\x04"; r = ListPart(text, kPrevious, marks))
    backward.push_back(r);
  EXPECT_EQ(forward, (std::vector<SResult>{AnsiResult("a"), AnsiResult("b"), AnsiResult("c")}));
  EXPECT_EQ(backward, (std::vector<SResult>{AnsiResult("c"), AnsiResult("b"), AnsiResult("a")}));
  EXPECT_EQ(nEntries(), 0u);
}

TEST_F(TextDelimitedTest, OccurrencesByCountAndByWalk) {
  auto occurrence = [&](const STextArg& text, int32_t n, uint32_t options = 0) {
    return Direct([&](STextCall& call) { ReturnInteger(call, TextOccurrence(call, text, Wide(u"a"), n, options)); })
        .nValue;
  };
  // Positions count from 1. A single word may overlap itself, so "aa" is found in "aaaa" at 1, 2
  // and 3, whereas the matches of a list do not overlap and the second one is at 3.
  EXPECT_EQ(TextOccurrence(Call(), Wide(u"aaaa"), Wide(u"aa"), 2, 0), 2);
  EXPECT_EQ(TextOccurrence(Call(), Wide(u"aaaa"), Wide(u"aa"), 1, kSearchBackward), 3);
  EXPECT_EQ(TextOccurrence(Call(), Wide(u"aaaa"), Wide(u"aa"), 4, 0), 0);
  EXPECT_EQ(TextOccurrence(Call(), Wide(u"aaaa"), Wide(u"aa"), 0, 0), 0);
  const STextArg wordList[] = {Wide(u"aa")};
  EXPECT_EQ(TextOccurrenceAny(Call(), Wide(u"aaaa"), {wordList, 1}, 2, 0), 3);
  EXPECT_EQ(TextOccurrenceAny(Call(), Wide(u"aaaa"), {wordList, 1}, 1, kSearchBackward), 3);

  const STextArg text = Wide(u"aba");
  EXPECT_EQ(occurrence(text, kFirst), 1);
  EXPECT_EQ(occurrence(text, kNext), 3);
  EXPECT_EQ(occurrence(text, kNext), 0);
  // An occurrence walk may answer 0 a second time without an error; only the request after that
  // gives 1113.
  EXPECT_EQ(occurrence(text, kNext), 0);
  EXPECT_EQ(nError(), 0);
  EXPECT_EQ(occurrence(text, kNext), 0);
  EXPECT_EQ(nError(), 1113);
  EXPECT_EQ(occurrence(text, kLast), 3);
  EXPECT_EQ(occurrence(text, kPrevious), 1);
  EXPECT_EQ(occurrence(text, kPrevious), 0);
  // A backward walk that has ended leaves nothing for a next request to continue.
  EXPECT_EQ(occurrence(text, kNext), 0);
  EXPECT_EQ(nError(), 1113);
}

TEST_F(TextDelimitedTest, AnOccurrenceWalkKeepsTheOptionsOfItsFirstStep) {
  const STextArg text = Wide(u"on one ON");
  auto step = [&](int32_t request, uint32_t options) {
    return Direct([&](STextCall& call) {
             ReturnInteger(call, TextOccurrence(call, text, Wide(u"on"), request, options));
           }).nValue;
  };
  // The steps after this one pass 0 as options, yet they must still skip "one" at 4 and accept
  // "ON" at 8.
  EXPECT_EQ(step(kFirst, kSearchWholeWord | kSearchIgnoreCase), 1);
  EXPECT_EQ(step(kNext, 0), 8) << "the word inside 'one' is skipped, the case ignored";
  EXPECT_EQ(step(kNext, 0), 0);
  EXPECT_EQ(step(kLast, kSearchWholeWord), 1) << "exact case from the end";
}

TEST_F(TextDelimitedTest, OccurrencesOfAListWalkWithoutOverlapAndCheckTheCount) {
  const STextArg list[] = {Wide(u"ab"), Wide(u"b")};
  auto any = [&](int32_t n) {
    return Direct([&](STextCall& call) {
             ReturnInteger(call, TextOccurrenceAny(call, Wide(u"abbab"), {list, 2}, n, 0));
           }).nValue;
  };
  EXPECT_EQ(any(kFirst), 1);
  EXPECT_EQ(any(kNext), 3);
  EXPECT_EQ(any(kNext), 4);
  EXPECT_EQ(any(kNext), 0);
  // Backwards the longer candidate ending at a unit wins.
  EXPECT_EQ(any(kLast), 4);
  EXPECT_EQ(any(kPrevious), 3);
  EXPECT_EQ(any(kPrevious), 1);
  EXPECT_EQ(any(kPrevious), 0);
  // The text has five units, so a count of 6 can never be met and is refused with 1101. A count of
  // 5 is allowed and simply not found.
  EXPECT_EQ(any(6), 0);
  EXPECT_EQ(nError(), 1101);
  EXPECT_EQ(any(5), 0);
  EXPECT_EQ(nError(), 0);
}

}  // namespace
