// Aggregate and calculated result columns, their generated names, the
// sharing of one column by equal aggregates, and expression evaluators.
#include "sql/plan/SqlResultColumns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "../tree/SqlNodeTesting.h"
#include "sql/plan/SqlExprEvaluator.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"

namespace {

using sql::CSqlAggregateColumn;
using sql::CSqlQueryNode;
using sqltest::Held;

// Builds small expression nodes by hand, wraps them in aggregate columns or evaluators, and checks
// names, sharing, copies and errors without parsing any SQL. Held keeps the nodes for the length
// of a test. Columns and evaluators made with new take a reference through AddRef at once and give
// it back at the end, while those returned by pFindOrAddAggregate or pCreateCopy are only
// released. Generated names end in the object's address, which Address formats so that the
// expected name can be put together at run time.
CSqlQueryNode* Column(const char16_t* name, int32_t subscript = -1) {
  return new sql::CSqlColumnRefNode(
      std::make_unique<sql::CSqlColumnName>(u"T", name, subscript, SqlLocation{}, SqlLocation{}));
}

// How %p looks depends on the C library, so the address is formatted here and not written out by
// hand in the tests. Its characters are then widened one by one, which is enough for plain digits
// and letters.
std::u16string Address(const void* object) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

class ResultColumnsTest : public sqltest::MachineBound {};

TEST_F(ResultColumnsTest, EqualAggregatesShareOneColumn) {
  Held x(Column(u"X")), xAgain(Column(u"X")), y(Column(u"Y"));
  std::vector<CSqlAggregateColumn*> list;
  CSqlAggregateColumn* sumX = sql::pFindOrAddAggregate(list, sql::kOpSum, x.get(), nullptr, u"");
  // xAgain is a different node with the same content, so the match has to compare expressions and
  // not pointers.
  EXPECT_EQ(sql::pFindOrAddAggregate(list, sql::kOpSum, xAgain.get(), nullptr, u""), sumX);
  EXPECT_NE(sql::pFindOrAddAggregate(list, sql::kOpSum, y.get(), nullptr, u""), sumX);
  EXPECT_NE(sql::pFindOrAddAggregate(list, sql::kOpMax, x.get(), nullptr, u""), sumX);
  CSqlAggregateColumn* count = sql::pFindOrAddAggregate(list, sql::kOpCount, nullptr, nullptr, u"N");
  // The first COUNT was added under the name N and is found again without a name, so the name
  // takes no part in the match. Null arguments on both sides count as equal.
  EXPECT_EQ(sql::pFindOrAddAggregate(list, sql::kOpCount, nullptr, nullptr, u""), count);
  // Six calls leave four columns: SUM(X), SUM(Y), MAX(X) and COUNT. The list is then released once
  // per column, however many calls returned it.
  EXPECT_EQ(list.size(), 4u);
  for (CSqlAggregateColumn* column : list) column->Release();
}

TEST_F(ResultColumnsTest, UnnamedColumnsGetNamesNoSqlTextCanHold) {
  Held price(Column(u"Price", 2)), plain(Column(u"Qty"));
  Held sum(new CSqlQueryNode(sql::kOpAdd, Column(u"A"), sqltest::Int(1)));
  struct Case {
    // The argument decides the prefix: column Price with subscript 2 gives "Price_2_", Qty without
    // a subscript gives "Qty_", and A + 1, which has no column name to borrow, gets the
    // calculation prefix.
    CSqlQueryNode* argument;
    std::u16string prefix;
    int32_t subscript;
  } cases[] = {
      {price.get(), u"Price_2_", 2},
      {plain.get(), u"Qty_", -1},
      {sum.get(), sql::kCalculationPrefix, -1},
  };
  for (const Case& c : cases) {
    auto* column = new CSqlAggregateColumn(sql::kOpSum, c.argument, nullptr, u"");
    column->AddRef();
    EXPECT_EQ(column->nKind(), CSqlAggregateColumn::kAggregateColumn);
    EXPECT_EQ(column->ColumnName(), sql::kAggregatePrefix + Address(column));
    // The generated name opens with a line break, which keeps it apart from names written in a
    // statement.
    EXPECT_EQ(column->ColumnName().substr(0, 2), u"\r\n");
    const sql::CSqlCalcColumn* argument = column->pArgument();
    ASSERT_NE(argument, nullptr);
    EXPECT_EQ(argument->nKind(), CSqlAggregateColumn::kCalculatedColumn);
    EXPECT_EQ(argument->ColumnName(), c.prefix + Address(argument));
    // Only the calculated sum counts as generated; an argument that is a plain column does not,
    // although its name ends in an address as well.
    EXPECT_EQ(argument->bIsGenerated(), c.argument == sum.get());
    EXPECT_EQ(column->nSubscript(), c.subscript);
    column->Release();
  }
  auto* named = new CSqlAggregateColumn(sql::kOpCount, nullptr, nullptr, std::u16string(300, u'n'));
  named->AddRef();
  // A given name of 300 characters is cut to the limit and not refused.
  EXPECT_EQ(named->ColumnName().size(), sql::kMaxColumnName);
  EXPECT_EQ(named->pArgument(), nullptr);
  EXPECT_EQ(named->nItemType(), 5);
  named->Release();
}

TEST_F(ResultColumnsTest, ACopyHasItsOwnArgumentColumnWithTheSameNames) {
  Held x(Column(u"X"));
  auto* column = new CSqlAggregateColumn(sql::kOpMin, x.get(), nullptr, u"LOW");
  column->AddRef();
  sql::CSqlCopyMap map;
  CSqlAggregateColumn* copy = column->pCreateCopy(map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->nOperator(), sql::kOpMin);
  EXPECT_EQ(copy->ColumnName(), u"LOW");
  ASSERT_NE(copy->pArgument(), nullptr);
  EXPECT_NE(copy->pArgument(), column->pArgument());
  // The argument's name contains the address of the original, and the copy keeps that text instead
  // of forming a name from its own address. This is what makes bIsSame true for two different
  // objects.
  EXPECT_EQ(copy->pArgument()->ColumnName(), column->pArgument()->ColumnName());
  EXPECT_TRUE(copy->pArgument()->bIsSame(*column->pArgument()));
  EXPECT_TRUE(copy->bAggregates(sql::kOpMin, x.get(), nullptr));
  copy->Release();
  column->Release();
}

// Every calculated column's name holds its own address: only a copy, which
// keeps the name, is the same calculation.
TEST_F(ResultColumnsTest, CalculationsAreTheSameOnlyUnderOneName) {
  Held x(Column(u"X")), xAgain(Column(u"X"));
  Held sum(new CSqlQueryNode(sql::kOpAdd, Column(u"X"), Column(u"Y")));
  Held sumAgain(new CSqlQueryNode(sql::kOpAdd, Column(u"X"), Column(u"Y")));
  // The arguments come in equal pairs, X with X and X + Y with X + Y, so nothing but their names
  // can tell the two of a pair apart.
  auto* overX = new CSqlAggregateColumn(sql::kOpSum, x.get(), nullptr, u"");
  auto* overXAgain = new CSqlAggregateColumn(sql::kOpMax, xAgain.get(), nullptr, u"");
  auto* overSum = new CSqlAggregateColumn(sql::kOpSum, sum.get(), nullptr, u"");
  auto* overSumAgain = new CSqlAggregateColumn(sql::kOpMax, sumAgain.get(), nullptr, u"");
  for (CSqlAggregateColumn* column : {overX, overXAgain, overSum, overSumAgain}) column->AddRef();
  EXPECT_FALSE(overX->pArgument()->bIsSame(*overXAgain->pArgument())) << "named after one column";
  EXPECT_FALSE(overSum->pArgument()->bIsSame(*overSumAgain->pArgument())) << "two generated names";
  EXPECT_FALSE(overX->pArgument()->bIsSame(*overSum->pArgument()));
  EXPECT_TRUE(overSum->pArgument()->bIsSame(*overSum->pArgument()));
  for (CSqlAggregateColumn* column : {overX, overXAgain, overSum, overSumAgain}) column->Release();
}

TEST_F(ResultColumnsTest, AFailedEvaluationKeepsItsErrorInsteadOfThrowing) {
  class Failing : public CSqlQueryNode {
   public:
    Failing() : CSqlQueryNode(sql::kOpAdd, nullptr, nullptr) {}
    // The evaluator works on a copy of the expression, so the copy has to be a Failing too for the
    // exception to be raised.
    CSqlQueryNode* Clone(uintptr_t, uintptr_t) override { return new Failing(); }
    void Evaluate(CTypedValue&, int32_t) override {
      CXError failure;
      failure.nLevel = 1;
      failure.nCode = 4321;
      throw failure;
    }
  };
  Held failing(new Failing());
  auto* evaluator = new sql::CSqlExprEvaluator(nullptr, failing.get(), false, 0, 0);
  evaluator->AddRef();
  CTypedValue out;
  // The exception thrown by Evaluate ends inside bEvaluate: the caller sees false and finds the
  // code 4321 in Error().
  EXPECT_FALSE(evaluator->bEvaluate(out, 0));
  EXPECT_EQ(evaluator->Error().nCode, 4321);
  EXPECT_NE(evaluator->pExpression(), failing.get()) << "a copy is evaluated";
  evaluator->Release();

  Held three(sqltest::Int(3));
  auto* good = new sql::CSqlExprEvaluator(nullptr, three.get(), true, 7, 0);
  good->AddRef();
  EXPECT_TRUE(good->bEvaluate(out, 0));
  EXPECT_TRUE(good->bIsConstant());
  EXPECT_FALSE(good->Error().bIsError());
  std::u16string text;
  EXPECT_TRUE(good->bWriteSql(text));
  EXPECT_FALSE(text.empty());
  sql::CSqlCopyMap map;
  // The copy takes over the value 7 but gets an expression of its own, so the two evaluators can
  // be released independently.
  sql::CSqlExprEvaluator* copy = sql::CSqlExprEvaluator::pCreateCopy(*good, map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->nValue(), 7);
  EXPECT_NE(copy->pExpression(), good->pExpression());
  copy->Release();
  good->Release();
}

}  // namespace
