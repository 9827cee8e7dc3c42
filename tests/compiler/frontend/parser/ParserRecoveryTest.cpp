#include <gtest/gtest.h>

#include "compiler/messages/CompileMessageTexts.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class ParserRecoveryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
};
CKeywordTables ParserRecoveryTest::tables;

struct Case {
  const char16_t* source;
  int32_t result;
  const char* errors;  // "number line:column" of each report
  const char* why;
};

std::string Errors(const ParseRun& run) {
  std::string out;
  for (const std::string& event : run.sink.events) out += (out.empty() ? "" : " ") + event.substr(2);
  return out;
}

TEST_F(ParserRecoveryTest, EachErrorIsReportedOnceAndParsingGoesOnAtTheNextLine) {
  const Case cases[] = {
      {u"x = = 2\r\ny = 3\r\n", 0, "29 0:4", "an operand is missing"},
      {u"x = ) ) )\r\ny = 3\r\n", 0, "29 0:4", "errors on consecutive tokens: one report"},
      {u"x = ) ) )\r\ny = 3\r\nz = ( (\r\nw = 4\r\n", 0, "29 0:4 22 3:0", "reported again after a line"},
      {u"FIN\r\n", 0, "6 1:0", "FIN without its colon"},
      {u"x y z\r\n", 0, "50 0:2", "no statement reads so"},
      {u"ALORS\r\n", 0, "40 0:0", "a keyword out of place"},
      {u"SI x ALORS\r\n", 1, "9 0:0", "the end of input inside IF: the IF has no end"},
      {u"x = t[1\r\n", 0, "25 1:0", "a bracket is missing"},
      {u"x = 1 *\r\n", 1, "29 1:0", "the text ends after an operator"},
  };
  for (const Case& c : cases) {
    ParseRun run(tables, KW_START_DYNAMIC, c.source);
    EXPECT_EQ(run.result, c.result) << c.why;
    EXPECT_EQ(Errors(run), c.errors) << c.why;
    EXPECT_EQ(run.scanner.errorFlag, 1) << c.why;
  }
}

TEST_F(ParserRecoveryTest, TheLinesAfterAnErrorAreKept) {
  ParseRun run(tables, KW_START_DYNAMIC, u"x = = 2\r\ny = 3\r\n");
  // The line in error is an empty statement; the next one is parsed.
  EXPECT_EQ(run.Tree(), "N(0; L, N(L; N(N(K305; N(K400; N(K264; K264'y', L), L), N(K402; N(K401; K267=3))); L, L), L))");
}

TEST_F(ParserRecoveryTest, AMemberLineInErrorIsSkippedAndTheOthersKept) {
  ParseRun run(tables, KW_START_DYNAMIC,
               u"c est une Classe\r\np est un entier\r\nq = = 1\r\nr est un entier\r\nFIN\r\n");
  EXPECT_EQ(Errors(run), "50 2:2");
  EXPECT_EQ(run.Tree(),
            "N(0; L, N(N(K351; N(K264; K264'c', L), N(N(K308; N(N(K398; N(K264; K264'p', L), N(N(K336; L); L, 0, "
            "L)); N(L; N(N(K398; N(K264; K264'r', L), N(N(K336; L); L, 0, L)); L, L), L), L), K317, N(0; L)); L, 0, "
            "L)); L, L))");
}

TEST_F(ParserRecoveryTest, WithoutASinkErrorsAreOnlyFlagged) {
  CCompileMessageList messages;
  CScanner scanner(&tables, &messages);
  std::u16string source = u"x = = 2\r\n";
  SetSourceInput(scanner, source.data(), int32_t(source.size()), pszStartWord(KW_START_DYNAMIC));
  EXPECT_EQ(ParseSource(scanner), kParseAccepted);
  EXPECT_EQ(scanner.errorFlag, 1);
}

// Parentheses nested n deep around 1, watched: each level holds one stack
// entry, beside four of the start (state 0, start word, line end, start
// action), the innermost operand and its closing parenthesis; the last entry
// of the stacks is kept free, as bison grows them when the top reaches it.
std::u16string Nested(int32_t depth) {
  return std::u16string(size_t(depth), u'(') + u"1" + std::u16string(size_t(depth), u')');
}

TEST_F(ParserRecoveryTest, TheStacksGrowToTheirLimitAndThenOverflow) {
  struct Row {
    int32_t depth;
    int32_t result;
  };
  constexpr int32_t kDeepest = kParserStackLimit - 4 - 2 - 1;
  const Row rows[] = {
      {kParserInitialStack, kParseAccepted},  // needs the first growth
      {kDeepest, kParseAccepted},             // the last entry of the limit
      {kDeepest + 1, kParseStackOverflow},    // one more
  };
  for (const Row& row : rows) {
    ParseRun run(tables, KW_START_WATCH, Nested(row.depth));
    EXPECT_EQ(run.result, row.result) << row.depth;
    if (row.result == kParseStackOverflow)
      EXPECT_EQ(run.sink.numbers, (std::vector<int32_t>{kErrParserStackOverflow}));
    else
      EXPECT_TRUE(run.sink.events.empty()) << row.depth;
  }
}

}  // namespace
