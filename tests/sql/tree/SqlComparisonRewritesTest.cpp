// Comparisons of parsed conditions solved for their column by Optimize when
// the query was made with its creation flag, and "<>" rewritten.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sql/tree/commands/SqlFilteredCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;

class SqlComparisonRewrites : public sqltest::MachineBound {};

// The shape of the condition once optimized in its command.
std::string Optimized(const char16_t* text, bool bRewrite) {
  sql::SqlStatementOptions options;
  options.bRewritePredicates = bRewrite;
  sql::CSqlStatus status;
  CSqlStatement statement(text, false, &status, options);
  EXPECT_EQ(statement.nParseChecked(), 1) << sqltest::Narrow(text);
  auto* command = static_cast<sql::CSqlFilteredCommand*>(statement.pCommandFromExpression());
  if (!command) return "";
  CSqlQueryNode* where = command->pWhere();
  where->AddRef();
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  command->SetWhere(optimized);
  optimized->Release();
  const std::string shape = sqltest::Shape(command->pWhere());
  command->Release();
  return shape;
}

TEST_F(SqlComparisonRewrites, ComparisonsSolvedForTheirColumn) {
  struct Case {
    const char16_t* text;
    const char* shape;
  } cases[] = {
      {u"x * 2 > 10", "(13 x type12)"},  // the real quotient, 5
      {u"2 * x > 10", "(13 x type12)"},
      {u"x * -2 > 10", "(11 x type12)"},
      {u"x * 0 > 10", "(13 (4 x 0) 10)"},
      {u"10 - x > 3", "(13 (2 10 x) 3)"},
      {u"x - 10 > 3", "(13 x 13)"},
      {u"x + 1 <= 4", "(12 x 3)"},
      {u"3 < x + 1", "(13 x 2)"},
      {u"-x < 5", "(13 x -5)"},
      {u"x = y", "(9 x y)"},
      {u"a <> b", "(25 (13 a b) (11 a b))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Optimized(c.text, true), c.shape) << sqltest::Narrow(c.text);
}

TEST_F(SqlComparisonRewrites, BoundOfAProductIsTheQuotient) {
  sql::CSqlFilteredCommand command(false, {}, 2, false, true);
  command.SetWhere(new CSqlQueryNode(sql::kOpGreater,
                                     new CSqlQueryNode(sql::kOpMultiply, new sqltest::RowValue(1), sqltest::Int(-4)),
                                     sqltest::Int(10)));
  CSqlQueryNode* where = command.pWhere();
  where->AddRef();
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  command.SetWhere(optimized);
  optimized->Release();
  ASSERT_EQ(command.pWhere()->nOperator(), sql::kOpLess) << "a negative factor mirrors the comparison";
  const CTypedValue* bound = command.pWhere()->pRight()->GetValue();
  ASSERT_NE(bound, nullptr);
  double value = 0;
  CTypedValue real(*bound);
  ASSERT_EQ(real.nConvert(kTypeReal64, 0, nullptr), 0);
  std::memcpy(&value, real.pData(), sizeof value);
  EXPECT_EQ(value, -2.5);
  EXPECT_EQ(command.pWhere()->pContext(), &command);
}

TEST_F(SqlComparisonRewrites, LeftAloneWithoutTheCreationFlag) {
  EXPECT_EQ(Optimized(u"x * 2 > 10", false), "(13 (4 x 2) 10)");
  EXPECT_EQ(Optimized(u"a <> b", false), "(10 a b)");
}

TEST_F(SqlComparisonRewrites, BooleanComparedWithZeroOrOne) {
  struct Case {
    int32_t op;
    int32_t bound;
    const char* result;  // "same", "negated" or "kept"
  } cases[] = {
      {sql::kOpEqual, 0, "negated"},       {sql::kOpLessOrEqual, 0, "negated"}, {sql::kOpLess, 1, "negated"},
      {sql::kOpEqual, 1, "same"},          {sql::kOpGreater, 0, "same"},        {sql::kOpGreaterOrEqual, 1, "same"},
      {sql::kOpNotEqual, 0, "same"},       {sql::kOpNotEqual, 1, "negated"},    {sql::kOpGreater, 1, "kept"},
  };
  for (const Case& c : cases) {
    sql::CSqlFilteredCommand command(false, {}, 2, false, true);
    auto* test = new CSqlQueryNode(sql::kOpEqual, new sqltest::RowValue(1), sqltest::Int(1));
    command.SetWhere(new CSqlQueryNode(c.op, test, sqltest::Int(c.bound)));
    CSqlQueryNode* where = command.pWhere();
    where->AddRef();
    CSqlQueryNode* optimized = where->Optimize(0, 0);
    command.SetWhere(optimized);
    optimized->Release();
    const CSqlQueryNode* result = command.pWhere();
    const std::string found = result->nOperator() == sql::kOpEqual      ? "same"
                              : result->nOperator() == sql::kOpNotEqual ? "negated"
                                                                        : "kept";
    EXPECT_EQ(found, c.result) << c.op << " " << c.bound;
  }
}

}  // namespace
