/*
 * Checks when the word "a" is parsed as an identifier and when as a keyword or article. Each row
 * is parsed as dynamic text and must be accepted without an event in the sink; the dumped tree is
 * then searched for an identifier leaf with that spelling. A last run in watch mode puts the word
 * at the very end of the input.
 */
#include <gtest/gtest.h>

#include "tests/compiler/support/TreeDump.h"

namespace {

class ArticleNamesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
};
CKeywordTables ArticleNamesTest::tables;

// The word "a" is a name where the keyword A/TO could not stand, and the
// keyword (or the article) elsewhere.
TEST_F(ArticleNamesTest, TheWordAIsANameWhereNoKeywordCouldStand) {
  struct Row {
    const char16_t* source;
    bool name;
  };
  const Row rows[] = {
      {u"a est un entier\r\n", true},
      {u"A, b sont des entiers\r\n", true},
      {u"POUR a = 1 A 3 x()\r\n", true},
      {u"POUR i = a A 3 x()\r\n", true},
      {u"a++\r\n", true},
      {u"a += 2\r\n", true},
      {u"a[1] = a.x - 1\r\n", true},
      {u"f(x, a)\r\n", true},
      {u"SI a ET b ALORS f()\r\n", true},
      {u"x = a\r\n", true},
      {u"x = a /2 // a comment\r\n", true},
      {u"x is a string\r\n", false},
      {u"POUR i = 1 A 9 x()\r\n", false},
      {u"SELON k\r\nCAS A 5\r\nCAS 7 A\r\nFIN\r\n", false},
      {u"x = t[A 3]\r\n", false},
      {u"x = t[n A -1]\r\n", false},
  };
  for (const Row& row : rows) {
    ParseRun run(tables, KW_START_DYNAMIC, row.source);
    EXPECT_EQ(run.result, kParseAccepted) << Utf16ToUtf8(row.source);
    EXPECT_TRUE(run.sink.events.empty()) << Utf16ToUtf8(row.source);
    const std::string tree = run.Tree();
    // Kind 264 is TK_IDENTIFIER, and the dump adds the quoted text as written, so both cases are
    // looked up: the second row spells the name with a capital.
    const bool named = tree.find("K264'a'") != std::string::npos || tree.find("K264'A'") != std::string::npos;
    EXPECT_EQ(named, row.name) << Utf16ToUtf8(row.source) << "\n" << tree;
  }
  // The word ends the input.
  ParseRun watch(tables, KW_START_WATCH, u"x + a");
  EXPECT_EQ(watch.result, kParseAccepted);
  EXPECT_NE(watch.Tree().find("K264'a'"), std::string::npos) << watch.Tree();
}

}  // namespace
