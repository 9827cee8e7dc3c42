// The code-page runs of a line: a run per stretch of one code page, spaces
// keeping the code page before them, the last character joining the run it
// ends.
#include <gtest/gtest.h>

#include <vector>

#include "pcl/text/FontLink.h"
#include "pcl/text/TextLine.h"

namespace {

std::vector<TextRun> Runs(const std::u16string& text) {
  CTextLine line(text, 0, 0, {});
  line.SplitRuns();
  return line.Runs();
}

// Through the platform's font-link service and, on a device without it,
// through the preferred code pages: both give the same runs.
TEST(TextLine, RunsFollowTheCodePagesOfTheCharacters) {
  struct Row {
    std::u16string text;
    std::vector<TextRun> runs;
  } rows[] = {
      {u"", {}},
      {u"a", {{0, 1, 1252}}},
      {u"Latin text", {{0, 10, 1252}}},
      {u"abc\u3042\u3044\u3046", {{0, 3, 1252}, {3, 3, 932}}},
      {u"\u3042\u3044 \u3046\u3048", {{0, 5, 932}}},
      {u" \u3042\u3044\u3046", {{0, 1, 1252}, {1, 3, 932}}},
      {u"abc\u03b1", {{0, 4, 1252}}},  // the last character joins the run before it
      {u"ab\u0416cd", {{0, 2, 1252}, {2, 1, 932}, {3, 2, 1252}}},  // 932 comes before 1251
      {u"ab\u0490cd", {{0, 2, 1252}, {2, 1, 1251}, {3, 2, 1252}}},
      {u"\u0e01\u0e02x", {{0, 3, 874}}},
  };
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "font link" : "no font link");
    if (linked) ObtainFontLink();
    ASSERT_EQ(pFontLink() != nullptr, linked);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.text.size());
      EXPECT_EQ(Runs(row.text), row.runs);
    }
    EXPECT_EQ(nCharacterCodePage(u'\uffff'), 1252u) << "no preferred code page holds it";
    ReleaseFontLink();
  }
}

TEST(TextLine, TheRunEndIsThatOfTheRunHoldingThePosition) {
  CTextLine line(u"ab\u0416cd", 0, 0, {});
  line.SplitRuns();
  int32_t index = -1;
  EXPECT_EQ(line.nRunEnd(0, &index), 2);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(line.nRunEnd(1, &index), 2);
  EXPECT_EQ(line.nRunEnd(2, &index), 3);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(line.nRunEnd(3, &index), -1) << "the last run";
  EXPECT_EQ(index, 2);
  EXPECT_EQ(line.nRunEnd(5, nullptr), -1) << "beyond every run";
  CTextLine empty(u"", 0, 0, {});
  empty.SplitRuns();
  EXPECT_EQ(empty.nRunEnd(0, nullptr), -1);
}

}  // namespace
