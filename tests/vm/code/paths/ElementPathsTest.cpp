/*
 * Checks the helpers that normalize, rebase, cut and shorten element paths. A cut path is held as
 * two parallel lists, the segment names and the kind of separator before each, and both end with
 * an extra entry of an empty name and kind 0. The tests compare the lists whole, so a missing end
 * entry or lists of unequal length fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/code/paths/ElementPaths.h"

namespace {

// Narrows unit by unit, which is exact only for ASCII text such as the paths used here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::vector<std::string> Names(const SPathSegments& segments) {
  std::vector<std::string> names;
  for (const CRefString& name : segments.names) names.push_back(Narrow(name.pszGet()));
  return names;
}

TEST(ElementPaths, TheNormalFormWritesEachSeparatorAsOneDot) {
  const struct {
    const char16_t* path;
    const char* normal;
    int32_t levels;
  } cases[] = {
      {u":FEN..CHAMP::X[2]", "FEN.CHAMP.X[2]", 3},
      {u"A:B.C", "A.B.C", 2},
      {u"Name", "Name", 0},
      {u"", "", -1},
      {nullptr, "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normal);
    // Stale values show that both outputs are overwritten even for an empty or null path.
    std::u16string out = u"stale";
    int32_t levels = 99;
    EXPECT_EQ(nNormalizePath(c.path, &out, &levels), int32_t(std::string(c.normal).size()));
    EXPECT_EQ(Narrow(out), c.normal);
    // The level count is the number of separators, a leading one included and a double one counted
    // once: ":FEN..CHAMP::X[2]" has three, and the index adds none. A lone name gives 0, an empty
    // or null path -1.
    EXPECT_EQ(levels, c.levels);
  }
}

// The prefix is matched without regard to case or to how a separator is written, so ":win1" fits
// "Win1..Ctrl". "Win" does not fit "Win1.Ctrl.Val" because it ends inside a name. A path that does
// not match is copied as it stands, without being normalized.
TEST(ElementPaths, RebasingReplacesAPrefixThatEndsAtASeparator) {
  const struct {
    const char16_t* path;
    const char16_t* prefix;
    const char* result;
  } cases[] = {
      {u"Win1.Ctrl.Val", u"WIN1", "Other.Ctrl.Val"},
      {u"Win1..Ctrl", u":win1", "Other.Ctrl"},
      {u"Win1", u"Win1", "Other"},
      {u"Win1.Ctrl.Val", u"Win", "Win1.Ctrl.Val"},
      {u"Win1.Ctrl.Val", u"", "Win1.Ctrl.Val"},
      {u"Win1::Ctrl", u"Win2", "Win1::Ctrl"},
      {u"W", u"Win1", "W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path) + " / " + Narrow(c.prefix));
    std::u16string out;
    RebasePath(&out, c.path, c.prefix, u"Other");
    EXPECT_EQ(Narrow(out), c.result);
  }
}

// The kinds are 1 for a dot, 2 for two dots, 3 for a colon and 4 for an index; "::" and the start
// of the path also give 1. Quotes protect a dot and are removed only when the closing quote ends
// the segment, so "A.B" followed by x keeps them. A doubled quote does not keep the quoting open:
// the dot in "A""B.C" separates.
TEST(ElementPaths, CuttingKeepsTheKindOfTheSeparatorBeforeEachSegment) {
  const struct {
    const char16_t* path;
    std::vector<std::string> names;
    std::vector<int32_t> kinds;
  } cases[] = {
      {u"A..B:C[1]", {"A", "B", "C", "[1]", ""}, {1, 2, 3, 4, 0}},
      {u":A::B.C", {"A", "B", "C", ""}, {1, 1, 1, 0}},
      {u"T[1][2].V", {"T", "[1]", "[2]", "V", ""}, {1, 4, 4, 1, 0}},
      {u"\"A.B\".C", {"A.B", "C", ""}, {1, 1, 0}},
      {u"\"A.B\"x.C", {"\"A.B\"x", "C", ""}, {1, 1, 0}},
      {u"\"A\"\"B.C\"", {"\"A\"\"B", "C\"", ""}, {1, 1, 0}},
      {u"Single", {"Single", ""}, {1, 0}},
      {u"", {""}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    SPathSegments segments;
    ASSERT_TRUE(bSplitPath(c.path, &segments));
    EXPECT_EQ(Names(segments), c.names);
    EXPECT_EQ(segments.kinds, c.kinds);
  }
}

// Three separators in a row are read as a double one and a single one with nothing between them.
// The wholly empty path is no such failure; it cuts to the end entry alone.
TEST(ElementPaths, AnEmptySegmentFailsTheCut) {
  for (const char16_t* path : {u"A.[1]", u".A", u"A.", u"A:::B", u"A...B", u"[1]", u":"}) {
    SCOPED_TRACE(Narrow(path));
    SPathSegments segments;
    EXPECT_FALSE(bSplitPath(path, &segments));
  }
}

TEST(ElementPaths, TheHeadLeavesTheListsOnlyWhenMoreSegmentsFollow) {
  const struct {
    const char16_t* path;
    const char* head;
    std::vector<std::string> names;
  } cases[] = {
      {u"Win.Ctrl.Val", "Win", {"Ctrl", "Val", ""}},
      {u"Win", "Win", {"Win", ""}},
      {u"", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    CRefString head;
    // The old text must be gone even when the path is empty and there is no head to give.
    head.nAssignWideZ(u"stale");
    SPathSegments segments;
    ASSERT_TRUE(bSplitPathHead(c.path, &head, &segments));
    EXPECT_EQ(Narrow(head.pszGet()), c.head);
    // A path of one segment gives it as the head and also keeps it in the lists, so "Win" appears
    // twice.
    EXPECT_EQ(Names(segments), c.names);
    EXPECT_EQ(segments.names.size(), segments.kinds.size());
  }
}

TEST(ElementPaths, DroppingSegmentsKeepsTheListsInStepAndTheEndEntry) {
  SPathSegments segments;
  ASSERT_TRUE(bSplitPath(u"A..B:C", &segments));
  DropSegments(&segments, 2);
  EXPECT_EQ(Names(segments), (std::vector<std::string>{"C", ""}));
  EXPECT_EQ(segments.kinds, (std::vector<int32_t>{3, 0}));
  // Only "C" is left, so asking for five drops that one and stops before the end entry.
  DropSegments(&segments, 5);
  EXPECT_EQ(Names(segments), (std::vector<std::string>{""}));
  EXPECT_EQ(segments.kinds, (std::vector<int32_t>{0}));
}

}  // namespace
