/*
 * Checks the string primitives of the virtual machine on short literal texts: extracting and
 * assigning parts, comparing at several grades of looseness, and matching prefixes, suffixes and
 * inner texts. Small helpers build reference-counted strings in either width and read them back
 * from stack entries, and most tests walk a table of inputs and expected results. The
 * start-below-one setting is shared by the whole process, so a guard object sets it for one case
 * and puts it back. One test drives counted loops instead, pushing their limit and step on the
 * interpreter's stack before each pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/loops/ForLoops.h"
#include "vm/interpreter/operators/StringMatchTests.h"
#include "vm/types/values/StringPrimitives.h"

namespace {

CRefString Wide(const char16_t* psz) {
  CRefString s;
  s.nAssignWideZ(psz);
  return s;
}

// The slot must hold a string, since the cast does not check its kind. A null text pointer counts
// as the empty string, so an empty part compares equal to u"" however it is stored.
std::u16string Text(const CStackEntry& slot) {
  const auto& s = *static_cast<const CRefString*>(slot.pValue());
  return s.pszGet() ? std::u16string(s.pszGet()) : std::u16string();
}

// Holds the process-wide setting for one scope and restores it on every way out, so no case
// changes the result of a later one.
struct SPositionOption {
  // The initialiser reads the old setting before the body overwrites it; the other way round, the
  // destructor would restore the new value.
  explicit SPositionOption(bool b) : m_bSaved(bPartStartBelowOneIsOne()) {
    SetPartStartBelowOneIsOne(b);
  }
  ~SPositionOption() { SetPartStartBelowOneIsOne(m_bSaved); }
  bool m_bSaved;
};

// Positions count from 1. With the setting on, a start below one still uses up its share of the
// count: start -1 with count 4 covers positions -1, 0, 1 and 2, of which only 1 and 2 exist, hence
// "ab" and not "abcd". With it off the same request is empty. A single character at position 0 is
// empty even with the setting on.
TEST(StringPrimitivesTest, PartsAreExtractedByKind) {
  struct SCase {
    uint8_t nKind;
    int32_t x, y;
    bool bClamp;
    const char16_t* pszExpected;
  };
  const SCase cases[] = {
      {kPartChar, 2, 0, false, u"b"},     {kPartChar, 0, 0, true, u""},       {kPartFrom, 0, 0, false, u""},
      {kPartFrom, 0, 0, true, u"abcd"},   {kPartFrom, 3, 0, false, u"cd"},    {kPartFirst, 9, 0, false, u"abcd"},
      {kPartFirst, 0, 0, false, u""},     {kPartCount, -1, 4, true, u"ab"},   {kPartCount, -1, 4, false, u""},
      {kPartCount, 2, 2, false, u"bc"},   {kPartRange, 2, 3, false, u"bc"},   {kPartRange, 3, 2, false, u""},
      {kPartRange, 5, 9, false, u""},
  };
  const CRefString source = Wide(u"abcd");
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.nKind) << " " << c.x << " " << c.y << " " << c.bClamp);
    // Has to be in place before ExtractPart runs, and lasts until the end of this pass.
    SPositionOption option(c.bClamp);
    CStackEntry part{};
    ExtractPart(&part, 16, source, c.nKind, c.x, c.y);
    EXPECT_EQ(part.nKind(), 16);
    EXPECT_EQ(Text(part), c.pszExpected);
    part.Clear(nullptr);
  }
}

// Positions outside the text insert instead of failing: character 0 puts the value in front
// ("Xabc"), and a start of 10 in a text of three appends it without padding ("abcX"). Inside the
// text the part is replaced whatever its length, so the first two characters give way to one X and
// "abc" becomes "Xc".
TEST(StringPrimitivesTest, ValuesAreAssignedIntoParts) {
  struct SCase {
    uint8_t nKind;
    int32_t x, y;
    const char16_t* pszExpected;
  };
  const SCase cases[] = {
      {kPartChar, 2, 0, u"aXc"}, {kPartChar, 0, 0, u"Xabc"}, {kPartFrom, 10, 0, u"abcX"},
      {kPartFirst, 2, 0, u"Xc"}, {kPartCount, 2, 1, u"aXc"}, {kPartRange, 1, 2, u"Xc"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.nKind) << " " << c.x << " " << c.y);
    CRefString target = Wide(u"abc");
    CStackEntry value{};
    value.SetString(Wide(u"X"), 16);
    CXError error;
    // The assignment changes the target in place; on failure the test stops here, before an
    // unchanged target is compared.
    ASSERT_TRUE(bAssignPart(&target, 16, value, c.nKind, c.x, c.y, &error));
    EXPECT_EQ(std::u16string(target.pszGet()), c.pszExpected);
    value.Clear(nullptr);
  }
}

TEST(StringPrimitivesTest, AnAssignedPartEndsAsItsLastPieceEnds) {
  // The value ends with the end marker; the target's own text has none.
  struct SCase {
    uint8_t nKind;
    int32_t x;
    const char16_t* pszExpected;
    bool bMarked;
  };
  // From position 3 the result is "ab" then "X", so the value comes last and brings its marker. At
  // character 1 it is "X" then "bc", so the target's unmarked tail comes last and the marker is
  // dropped.
  const SCase cases[] = {{kPartFrom, 3, u"abX", true}, {kPartChar, 1, u"Xbc", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.nKind) << " " << c.x);
    CRefString target = Wide(u"abc"), marked = Wide(u"X");
    marked.SetFlags(kRefStringEndsWithMarker);
    CStackEntry value{};
    value.SetString(marked, 16);
    CXError error;
    ASSERT_TRUE(bAssignPart(&target, 16, value, c.nKind, c.x, 0, &error));
    EXPECT_EQ(std::u16string(target.pszGet()), c.pszExpected);
    EXPECT_EQ((target.nFlags() & kRefStringEndsWithMarker) != 0, c.bMarked);
    EXPECT_TRUE(marked.nFlags() & kRefStringEndsWithMarker) << "the value keeps its own";
    value.Clear(nullptr);
  }
}

TEST(StringPrimitivesTest, ComparisonsExactLooseAndVeryLoose) {
  // With -1 the whole texts count and the shorter one sorts first; with 2 only the first two
  // characters are compared, so the same pair is equal.
  EXPECT_LT(nCompareWideExact(Wide(u"ab"), Wide(u"abc"), -1), 0);
  EXPECT_EQ(nCompareWideExact(Wide(u"ab"), Wide(u"abc"), 2), 0);
  const std::u16string hello = u"  Hello ";
  EXPECT_EQ(nCompareWideLoose(hello.data(), int32_t(hello.size()), u"hello", 5, 0), 0);
  const std::u16string world = u"Hello world";
  // The last argument 1 accepts a match at the start: "Hello world" equals "hello" although text
  // follows. The call above passes 0 and compares to the end, apart from the outer spaces.
  EXPECT_EQ(nCompareWideLoose(world.data(), int32_t(world.size()), u"hello", 5, 1), 0);
  const std::u16string accented = u"\u00e9l\u00e8ve!";
  // At this grade case, accents and the exclamation mark all drop out, leaving the same five
  // letters on both sides.
  EXPECT_EQ(nCompareWideVeryLoose(u"Eleve", 5, accented.data(), int32_t(accented.size()), 0), 0);
  EXPECT_LT(nCompareWideOrdered(true, Wide(u"\u0100"), Wide(u"\u00ff")), 1) << "raw order compares code units";
}

// Each pass takes its operands off the stack, so they are pushed again every time, as a loop that
// evaluates its limit anew would do. From 1 with limit 2 the counter reads 1, 2, 3, and the third
// pass answers 0 with the counter left at 3.
TEST(StringPrimitivesTest, CountedPassesReevaluateTheLimit) {
  CInterpreterHarness h;
  CExecContext& c = h.context;
  c.m_clLoopState = SLoopState{};
  c.m_clLoopState.nCounter = 1;
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(bLoopPassWithLimit(&c), 1) << "the first pass keeps the start value";
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(bLoopPassWithLimit(&c), 1);
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(bLoopPassWithLimit(&c), 0);
  EXPECT_EQ(c.m_clLoopState.nCounter, 3);

  // A fresh state makes the next pass a first one again, which keeps the start value 5 instead of
  // stepping at once.
  c.m_clLoopState = SLoopState{};
  c.m_clLoopState.nCounter = 5;
  c.bPushInt32(3, nullptr);   // limit
  // The step goes on top of the limit. A negative step turns the test round: 5 and 3 are not below
  // the limit 3 and run, then 1 is below it and ends the loop.
  c.bPushInt32(-2, nullptr);  // step
  EXPECT_EQ(bLoopPassWithStepAndLimit(&c), 1);
  c.bPushInt32(3, nullptr);
  c.bPushInt32(-2, nullptr);
  EXPECT_EQ(bLoopPassWithStepAndLimit(&c), 1);
  c.bPushInt32(3, nullptr);
  c.bPushInt32(-2, nullptr);
  EXPECT_EQ(bLoopPassWithStepAndLimit(&c), 0);
  // Both forms must have removed all they were given, the ending passes included; a leftover
  // operand would show here.
  EXPECT_EQ(c.nStackDepth(), 0u);
}

}  // namespace

namespace {

CRefString Ansi(const char* psz) {
  CRefString s;
  s.nAssignAnsi(psz, -1);
  return s;
}

// Each matching test on the same texts in both widths (ASCII texts), so a
// fault in one width or in the grade shows as a disagreement with the row.
TEST(StringMatchTestsTest, EveryOperatorMatchesInBothWidths) {
  using Test = bool (*)(const CRefString&, const CRefString&) noexcept;
  struct SCase {
    const char* pszName;
    Test pfnAnsi;
    Test pfnWide;
    const char* pszLeft;
    const char* pszRight;
    bool bMatch;
  };
  const SCase cases[] = {
      {"[= empty pattern", bAnsiStartsWith, bWideStartsWith, "abc", "", true},
      {"[= longer pattern", bAnsiStartsWith, bWideStartsWith, "ab", "abc", false},
      {"[~ case and spaces", bAnsiStartsWithLoose, bWideStartsWithLoose, "  Hello world", "hello", true},
      {"[~~ symbols", bAnsiStartsWithVeryLoose, bWideStartsWithVeryLoose, "H-e-llo", "hel", true},
      {"[=] inside", bAnsiContains, bWideContains, "abc", "b", true},
      {"[=] case counts", bAnsiContains, bWideContains, "abc", "B", false},
      {"[=] empty pattern", bAnsiContains, bWideContains, "abc", "", true},
      {"[~] case", bAnsiContainsLoose, bWideContainsLoose, "xAby", "ab", true},
      {"[~] spaces only", bAnsiContainsLoose, bWideContainsLoose, "   ", "  ", true},
      {"[~] absent", bAnsiContainsLoose, bWideContainsLoose, "abc", "ca", false},
      {"=] longer pattern", bAnsiEndsWith, bWideEndsWith, "abc", "abcd", false},
      {"=] suffix", bAnsiEndsWith, bWideEndsWith, "abc", "bc", true},
      {"~] trailing spaces", bAnsiEndsWithLoose, bWideEndsWithLoose, "abC  ", " bc", true},
      {"~] leading spaces of the text count", bAnsiEndsWithLoose, bWideEndsWithLoose, " ab", "  ab", true},
      {"~~] symbols", bAnsiEndsWithVeryLoose, bEndsWithWideVeryLoose, "Hello!", "LLO", true},
      {"~~] not a suffix", bAnsiEndsWithVeryLoose, bEndsWithWideVeryLoose, "Hello", "hel", false},
      {"[~~] inside", bAnsiContainsVeryLoose, bContainsWideVeryLoose, "a-B-c", "bc", true},
      {"~= spaces", bAnsiLooseEqual, bWideLooseEqual, " ABC ", "abc", true},
      {"~~ symbols", bAnsiVeryLooseEqual, bWideVeryLooseEqual, "A.B", "ab", true},
      {"~~ different", bAnsiVeryLooseEqual, bWideVeryLooseEqual, "ab", "abc", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.pfnAnsi(Ansi(c.pszLeft), Ansi(c.pszRight)), c.bMatch);
    // Widening char by char is right for ASCII only, which is why the accented text is tested
    // apart from the table.
    const std::string left = c.pszLeft, right = c.pszRight;
    EXPECT_EQ(c.pfnWide(Wide(std::u16string(left.begin(), left.end()).c_str()),
                        Wide(std::u16string(right.begin(), right.end()).c_str())),
              c.bMatch);
  }
  EXPECT_TRUE(bAnsiContainsVeryLoose(Ansi("\xe9l\xe8ve"), Ansi("ELE"))) << "8-bit accents folded in code page 1252";
}

TEST(StringPrimitivesTest, KindFormsKeepTheirKindAndSharedStringsCountReferences) {
  CStackEntry part{};
  ExtractPartAnsi(&part, Ansi("abcdef"), kPartCount, 2, 3);
  EXPECT_EQ(part.nKind(), 19);
  // The length 3 is given explicitly, so the check does not rely on a terminator after the part.
  EXPECT_EQ(std::string(static_cast<const CRefString*>(part.pValue())->pszGetA(), 3), "bcd");
  part.Clear(nullptr);
  CRefString buffer;
  buffer.nAssignBytes(reinterpret_cast<const uint8_t*>("\x01\x02\x03"), 3);
  ExtractPartBuffer(&part, buffer, kPartFrom, 3, 0);
  EXPECT_EQ(part.nKind(), 28);
  EXPECT_EQ(static_cast<const CRefString*>(part.pValue())->nByteLength(), 1u);
  part.Clear(nullptr);

  CRefString target = Ansi("abc");
  CStackEntry value{};
  value.SetString(Ansi("X"), 19);
  CXError error;
  ASSERT_TRUE(AssignPartAnsi(&target, value, kPartChar, 2, 0, &error));
  EXPECT_EQ(std::string(target.pszGetA(), target.nByteLength()), "aXc");
  value.Clear(nullptr);

  // The shared word holds a reference of its own: the text outlives the source.
  alignas(4) unsigned char word[sizeof(CRefString)];
  {
    CRefString source = Wide(u"kept");
    // The word is raw storage without constructor or destructor, so the reference placed in it has
    // to be released by hand at the end of the test.
    ShareRefString(word, source);
  }
  auto* pShared = reinterpret_cast<CRefString*>(word);
  EXPECT_EQ(std::u16string(pShared->pszGet()), u"kept");
  pShared->Release();
}

}  // namespace
