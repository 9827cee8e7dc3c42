/*
 * Lexes each source of the corpus folder and compares all its tokens with a stored dump.
 */
#include <gtest/gtest.h>

#include "tests/compiler/support/LexerDump.h"

namespace {

class LexerCorpusTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
};
CKeywordTables LexerCorpusTest::tables;

// Each source of the corpus against its token dump, written by hand.
TEST_P(LexerCorpusTest, SourceGivesItsTokenDump) {
  // The parameter is a base name: "strings" reads strings.kv and strings.tokens. A new corpus case
  // needs both files and its name in the list below.
  std::string base = std::string(KP_COMPILER_CORPUS_DIR) + "/" + GetParam();
  std::u16string source = Utf8ToUtf16(ReadFile(base + ".kv"));
  LexerRun run(tables);
  run.Start(source);
  EXPECT_EQ(run.first, KW_START_EDITOR);
  EXPECT_EQ(run.Dump(), ReadFile(base + ".tokens"));
}

INSTANTIATE_TEST_SUITE_P(Corpus, LexerCorpusTest,
                         ::testing::Values("strings", "numbers", "continuation", "multiline", "markers", "fullwidth",
                                           "comments", "errors"));

}  // namespace
