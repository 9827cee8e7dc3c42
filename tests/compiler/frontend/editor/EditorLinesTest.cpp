/*
 * Sends one line of text through bClassifyEditorLine with a sink that records the runs, and checks
 * where the line is cut, what kind each run has and how it lies to the caret. The keyword tables
 * are built once for the suite, with the ideographic keywords enabled before the build, and the
 * tests share them. The last two tests call the word finder and the run scanner directly, without
 * a sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/editor/EditorLines.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/EditorScan.h"
#include "compiler/frontend/lexer/Tokens.h"

namespace {

struct LineRun {
  int32_t start, length, relation, kind, token;
  bool operator==(const LineRun&) const = default;
};

class RecordingRuns : public ILineRunSink {
 public:
  int32_t bTakeRun(int32_t start, int32_t length, int32_t relation, int32_t kind, int32_t token) noexcept override {
    runs.push_back({start, length, relation, kind, token});
    // Answers 0 at the run that brings the count to stopAfter, so that run is still recorded. The
    // default of -1 never equals a size, and the walk then goes to the end.
    return int32_t(runs.size()) != stopAfter;
  }
  std::vector<LineRun> runs;
  int32_t stopAfter = -1;
};

class EditorLinesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ideographic.EnableIdeographicKeywords();
    ASSERT_TRUE(ideographic.bBuild());
  }
  std::vector<LineRun> Runs(const char16_t* text, int32_t caret, uint32_t options = kLineComments) {
    RecordingRuns sink;
    CLineRecord line{text, caret, options, &sink};
    EXPECT_EQ(bClassifyEditorLine(ideographic, line), 1);
    return sink.runs;
  }
  static CKeywordTables ideographic;
};
CKeywordTables EditorLinesTest::ideographic;

TEST_F(EditorLinesTest, ALineIsCutIntoRuns) {
  std::vector<LineRun> runs = Runs(u"SI x=12 // fin", 0);
  // The runs cover the line without gaps: each start is the previous start plus its length, and
  // the last, 8 + 6, ends at the 14 characters of the text.
  std::vector<LineRun> expected = {
      {0, 2, kRunStartsAtCaret, kRunKeyword, KW_IF}, {2, 1, kRunAfterCaret, kRunBlank, 0},
      {3, 1, kRunAfterCaret, kRunWord, 0},           {4, 1, kRunAfterCaret, kRunCharacter, 0},
      {5, 2, kRunAfterCaret, kRunNumber, 0},         {7, 1, kRunAfterCaret, kRunBlank, 0},
      {8, 6, kRunAfterCaret, kRunComment, 0},
  };
  EXPECT_EQ(runs, expected);
}

TEST_F(EditorLinesTest, CommentsNeedTheirOption) {
  std::vector<LineRun> runs = Runs(u"//", 5, 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].kind, kRunCharacter);
  EXPECT_EQ(runs[1].kind, kRunCharacter);
}

TEST_F(EditorLinesTest, AStringHoldingTheCaretIsWalkedCharacterByCharacter) {
  // Caret 6 is the end of the text, past the closing quote, so the string stays one run of 4 with
  // both quotes counted.
  std::vector<LineRun> outside = Runs(u"\"ab\" x", 6);
  EXPECT_EQ(outside[0].kind, kRunString);
  EXPECT_EQ(outside[0].length, 4);
  std::vector<LineRun> inside = Runs(u"\"ab\" x", 2);
  ASSERT_GE(inside.size(), 4u);
  EXPECT_EQ(inside[0].kind, kRunCharacter);
  EXPECT_EQ(inside[1].kind, kRunWord);  // a b inside the string: a word in string mode
  EXPECT_EQ(inside.back().kind, kRunWord);
}

TEST_F(EditorLinesTest, AKeywordGluedToAChineseNameIsTwoRuns) {
  std::vector<LineRun> runs = Runs(u"甲乙创建", 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (LineRun{0, 2, kRunStartsAtCaret, kRunWord, 0}));
  EXPECT_EQ(runs[1], (LineRun{2, 2, kRunAfterCaret, kRunKeyword, KW_NEW}));
}

TEST_F(EditorLinesTest, TheSinkCanStopTheWalk) {
  RecordingRuns sink;
  sink.stopAfter = 1;
  CLineRecord line{u"a b", 0, 0, &sink};
  EXPECT_EQ(bClassifyEditorLine(ideographic, line), 0);
  EXPECT_EQ(sink.runs.size(), 1u);
  // An empty line answers 1, as a walk that reached its end does; 0 is the answer of a walk the
  // sink stopped.
  CLineRecord empty{u"", 0, 0, &sink};
  EXPECT_EQ(bClassifyEditorLine(ideographic, empty), 1);
}

TEST_F(EditorLinesTest, FindWord) {
  int32_t token = -1;
  // The answer is the length of the word at the start of the text. A plain name gives its length
  // with token 0, while a text starting with an operator gives length 0.
  EXPECT_EQ(nFindEditorWord(ideographic, u"如果x", &token), 2);
  EXPECT_EQ(token, 529);
  EXPECT_EQ(nFindEditorWord(ideographic, u"abc+", &token), 3);
  EXPECT_EQ(token, 0);
  EXPECT_EQ(nFindEditorWord(ideographic, u"+abc", &token), 0);
}

TEST(EditorScanTest, RunsOfNumbersWordsAndStrings) {
  struct Row {
    const char16_t* text;
    int32_t kind;
    int32_t length;
  };
  // Doubled quotes stay inside a string, so six characters are taken before x. An unclosed “ab
  // moves the end by 3 yet has no kind, so length and kind must be checked separately.
  const Row rows[] = {
      {u"0x1Fg", kRunNumber, 4}, {u"0c12", kRunNumber, 4},    {u"0cx1F", kRunNumber, 5}, {u"12.5e-3+", kRunNumber, 7},
      {u"0m1.5", kRunNumber, 5}, {u"d'abord", kRunWord, 2},   {u"\"a\"\"b\"x", kRunString, 6},
      {u"'n'", kRunWord, 3},     {u"“ab", kRunNone, 3},       {u"+", kRunNone, 0},
  };
  for (const Row& row : rows) {
    int32_t kind = -1;
    const char16_t* end = EditorScanRun(row.text, &kind, kScanNormal);
    EXPECT_EQ(kind, row.kind) << int(row.text[0]);
    EXPECT_EQ(end - row.text, row.length) << int(row.text[0]);
  }
}

}  // namespace
