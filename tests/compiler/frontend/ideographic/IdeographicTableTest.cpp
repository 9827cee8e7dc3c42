/*
 * Checks how keywords are recognised in runs of Chinese text, where no blanks separate the words.
 * The matcher takes a context by pointer, and each keyword found may change it, so the calls of a
 * test form a chain whose order matters. Other tests cover the word table itself: collecting names
 * that hold a keyword, and choosing among several words that fit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"

namespace {

class IdeographicTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables.EnableIdeographicKeywords();
    ASSERT_TRUE(tables.bBuild());
  }
  // Passes no UTF-8 text, so tests that need utf8Length call the matcher themselves. The context
  // is read and written through the caller's pointer.
  IdeographicMatch Match(const std::u16string& run, int32_t* context, uint32_t options = 0) {
    return nMatchIdeographicKeyword(tables.IdeographicKeywords(), options, run.c_str(), int32_t(run.size()), context,
                                    nullptr);
  }
  CKeywordTables tables;
};

TEST_F(IdeographicTableTest, PositionRules) {
  int32_t context = kIdeographicContextStart;
  EXPECT_EQ(Match(u"结束", &context).token, KW_END);
  // With one more character after it the end keyword no longer counts, and all three characters
  // become one name: token 0, length 3.
  IdeographicMatch inside = Match(u"结束了", &context);
  EXPECT_EQ(inside.token, 0);
  EXPECT_EQ(inside.length, 3);
  EXPECT_EQ(Match(u"过程", &context).token, KW_PROCEDURE);
  IdeographicMatch later = Match(u"甲过程", &context);
  EXPECT_EQ(later.token, 0);
  EXPECT_EQ(later.length, 3);  // 过程 only counts at the start of a run
}

TEST_F(IdeographicTableTest, ContextsChainKeywords) {
  int32_t context = kIdeographicContextStart;
  IdeographicMatch first = Match(u"对于", &context);
  EXPECT_EQ(first.token, 539);
  EXPECT_EQ(context, 16);
  EXPECT_EQ(Match(u"中每一", &context).token, 549);
  EXPECT_EQ(context, 32);
  EXPECT_EQ(Match(u"行", &context).token, 552);
  EXPECT_EQ(context, 1);
  // The same word that gave 549 above gives 0 from the start context, because it needs the context
  // 16 left by the first keyword.
  int32_t fresh = kIdeographicContextStart;
  EXPECT_EQ(Match(u"中每一", &fresh).token, 0);
}

// "From the end" closes a walk in the context its last keyword leaves:
// 32 after an element's name, 1 after 子串, 位置, 行 or 每个; elsewhere
// (here after 是, context 4) it is not a keyword.
TEST_F(IdeographicTableTest, FromTheEndEndsEveryWalk) {
  const std::vector<std::vector<const char16_t*>> walks = {
      {u"对于", u"中每个"}, {u"对于", u"中每个", u"子串"}, {u"对于", u"的每个", u"位置"}, {u"对于", u"每个"}};
  for (const auto& walk : walks) {
    int32_t context = kIdeographicContextStart;
    // Each word must match, or the context would not be the one the closing keyword is tested in.
    for (const char16_t* word : walk) ASSERT_NE(Match(word, &context).token, 0);
    EXPECT_EQ(Match(u"从尾部", &context).token, 562) << walk.size();
    EXPECT_EQ(context, 1);
  }
  int32_t declaration = kIdeographicContextStart;
  ASSERT_EQ(Match(u"是", &declaration).token, 542);
  EXPECT_EQ(Match(u"从尾部", &declaration).token, 0);
}

TEST_F(IdeographicTableTest, AKeywordInsideARunCutsTheRunBeforeIt) {
  int32_t context = kIdeographicContextStart;
  std::u16string run = u"甲乙创建";
  // The same four characters in UTF-8, three bytes each. The cut after two characters must
  // therefore give a utf8Length of 6.
  std::string utf8 = "\xE7\x94\xB2\xE4\xB9\x99\xE5\x88\x9B\xE5\xBB\xBA";
  IdeographicMatch match = nMatchIdeographicKeyword(tables.IdeographicKeywords(), 0, run.c_str(), 4, &context,
                                                    utf8.c_str());
  EXPECT_EQ(match.token, 0);
  EXPECT_EQ(match.length, 2);
  EXPECT_EQ(match.utf8Length, 6);
}

TEST_F(IdeographicTableTest, PointsStopTheWalkUnlessAsked) {
  int32_t context = kIdeographicContextStart;
  // Without the option the run ends before the point, at length 1; with it the point and the
  // character after it belong to the run, at length 3.
  EXPECT_EQ(Match(u"甲。乙", &context).length, 1);
  EXPECT_EQ(Match(u"甲。乙", &context, kMatchAcrossPoints).length, 3);
}

TEST_F(IdeographicTableTest, NamesHoldingAKeywordAreCollected) {
  CIdeographicTable names;
  OfferName(tables.IdeographicKeywords(), names, u"甲创建乙");
  // This name holds no keyword, so it is not collected and the count stays at 1.
  OfferName(tables.IdeographicKeywords(), names, u"甲乙");
  EXPECT_EQ(names.nCount(), 1u);
  // The text is one character longer than the stored name: a word is found as the beginning of the
  // text, and its own length of 4 tells where it ends.
  const CIdeographicTable::Entry* name = pFindIdeographicWord(names, u"甲创建乙丙", 5, kIdeographicContextStart);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->length, 4);
}

TEST(IdeographicWordTest, WordsAreFoundUnderBothCasesLongestFirst) {
  CIdeographicTable table;
  ASSERT_TRUE(AddIdeographicWord(table, u"Ab", 1, kAnywhere, 0, 0));
  ASSERT_TRUE(AddIdeographicWord(table, u"Abc", 2, kAnywhere, 0, 0));
  ASSERT_TRUE(AddIdeographicWord(table, u"Abc", 3, kAnywhere, 0, 0));
  const CIdeographicTable::Entry* found = pFindIdeographicWord(table, u"abcd", 4, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->token, 2);  // the longer word, first entered among equals
  // The third letter rules out both longer words, so the search falls back to the two-letter one.
  EXPECT_EQ(pFindIdeographicWord(table, u"aBx", 3, 1)->token, 1);
  EXPECT_EQ(pFindIdeographicWord(table, u"x", 1, 1), nullptr);
}

}  // namespace
