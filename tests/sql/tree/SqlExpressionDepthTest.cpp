// Statements whose expression trees reach the depth bound: up to it they
// go through every walk over the tree, one level past it they are refused
// with the syntax-error message instead of overflowing the stack.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "tests/sql/tree/SqlCheckedStatements.h"

namespace {

// A chain of count links: the prefix, the link repeated, the middle, the
// closing repeated.
struct Chain {
  const char* name;
  const char16_t* prefix;
  const char16_t* link;
  const char16_t* middle;
  const char16_t* closing;
  int32_t linkDepth;  // the tree's depth is count * linkDepth + fixedDepth
  int32_t fixedDepth;
};

std::u16string Text(const Chain& chain, int32_t count) {
  std::u16string text = chain.prefix;
  for (int32_t i = 0; i < count; ++i) text += chain.link;
  text += chain.middle;
  for (int32_t i = 0; i < count; ++i) text += chain.closing;
  return text;
}

constexpr int32_t kCommand = CSqlStatement::kCommandDepth;
const Chain kChains[] = {
    {"OR", u"SELECT A FROM T WHERE ", u"A = 1 OR ", u"A = 1", u"", 1, 2},
    {"AND", u"SELECT A FROM T WHERE ", u"A = 1 AND ", u"A = 1", u"", 1, 2},
    {"arithmetic", u"SELECT A FROM T WHERE ", u"1 + ", u"A = 1", u"", 1, 2},
    {"parentheses", u"SELECT A FROM T WHERE ", u"(", u"A = 1", u" OR B = 2)", 1, 2},
    {"sub-queries", u"SELECT A FROM T WHERE ", u"A IN (SELECT A FROM T WHERE ", u"A = 1", u")", kCommand, 2},
    {"joins", u"SELECT A FROM T ", u"JOIN U ON C = 1 ", u"WHERE A = 1", u"", kCommand, 2},
    // The members' conditions are merged into one chain of ORs.
    {"union", u"SELECT A FROM T WHERE ", u"A = 1 UNION SELECT A FROM T WHERE ", u"A = 1", u"", 1, kCommand + 2},
};

// Parse, check, optimise, write back, duplicate and destroy.
void ExpectEveryWalk(const char* name, const std::u16string& text) {
  sqltest::CheckedStatement checked(text.c_str());
  ASSERT_TRUE(checked.bChecked) << name;
  sql::CSqlCommand* command = checked.statement.pCommand();
  command->AddRef();
  sql::CSqlCommand* optimised = command->bOptimize();
  ASSERT_NE(optimised, nullptr) << name;
  std::u16string sql;
  EXPECT_TRUE(optimised->bWriteSQL(sql, false)) << name;
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = optimised->pDuplicate(map);
  ASSERT_NE(copy, nullptr) << name;
  copy->AddRef();
  copy->Release();
  command->Release();
}

TEST(SqlExpressionDepth, ChainsUpToTheBoundPassEveryWalkAndDeeperAreRefused) {
  const int32_t bound = CSqlStatement::kMaxExpressionDepth;
  for (const Chain& chain : kChains) {
    const int32_t longest = (bound - chain.fixedDepth) / chain.linkDepth;
    ExpectEveryWalk(chain.name, Text(chain, longest - 1));
    ExpectEveryWalk(chain.name, Text(chain, longest));
    sqltest::CheckedStatement refused(Text(chain, longest + 1).c_str(), false);
    EXPECT_FALSE(refused.bChecked) << chain.name;
    EXPECT_EQ(refused.status.nLastMessage(), sql::kMsgSyntaxError) << chain.name;
  }
}

// Rewrites may build trees the parser never measured: freeing one takes no
// stack however deep it is.
TEST(SqlExpressionDepth, AChainOfAnyDepthIsFreedWithoutRecursion) {
  sql::CSqlQueryNode* chain = new sql::CSqlQueryNode(sql::kOpOr, nullptr, nullptr);
  for (int32_t i = 0; i < 300000; ++i) chain = new sql::CSqlQueryNode(sql::kOpOr, chain, nullptr);
  chain->AddRef();
  EXPECT_EQ(chain->Release(), 0);
}

}  // namespace
