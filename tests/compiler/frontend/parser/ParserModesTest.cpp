#include <gtest/gtest.h>

#include "tests/compiler/support/TreeDump.h"

namespace {

class ParserModesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
};
CKeywordTables ParserModesTest::tables;

TEST_F(ParserModesTest, Explore) {
  const char* env = getenv("KP_PARSE");
  if (!env) GTEST_SKIP();
  int mode = atoi(getenv("KP_MODE") ? getenv("KP_MODE") : "259");
  std::string text = env;
  for (size_t i; (i = text.find("\\n")) != std::string::npos;) text.replace(i, 2, "\r\n");
  ParseRun run(tables, mode, Utf8ToUtf16(text));
  printf("result %d errors %zu\n%s\n", run.result, run.sink.events.size(), run.Tree(getenv("KP_SPANS") != nullptr).c_str());
  for (auto& e : run.sink.events) printf("%s\n", e.c_str());
  printf("expected:"); for (int t : run.scanner.expectedTokens) printf(" %d", t); printf("\n");
}

}  // namespace
