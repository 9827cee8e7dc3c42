// The BETWEEN predicate node: its three operands, pruning of its bounds, and
// copies that keep them.
#include <gtest/gtest.h>

#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlBetweenNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlBetweenNode;
using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;
using sqltest::RowValue;

// Returns a node that nobody owns yet. The name is written with its braces here, while the
// parameter set in the binding test registers the same parameter as a bare p.
CSqlQueryNode* Param(const char16_t* name) {
  return new sql::CSqlParamNode(1, name, sql::kParamPlain, SqlLocation{});
}

class SqlBetweenNode : public sqltest::MachineBound {};

TEST_F(SqlBetweenNode, WalksTestedLowAndHigh) {
  CSqlQueryNode* tested = new RowValue(1);
  CSqlQueryNode* low = Int(1);
  CSqlQueryNode* high = Int(5);
  // The node holds the only reference on each operand, as the count of 1 on the low bound shows
  // below. The raw pointers are therefore good only while this holder lives.
  Held between(new CSqlBetweenNode(tested, low, high, true));
  // NextChild keeps its position in this variable, so a new walk has to start again from 0.
  int32_t iterator = 0;
  EXPECT_EQ(between->NextChild(iterator), tested);
  EXPECT_EQ(between->NextChild(iterator), low);
  EXPECT_EQ(between->NextChild(iterator), high);
  EXPECT_EQ(between->NextChild(iterator), nullptr);
  EXPECT_FALSE(between->IsConstant());
  EXPECT_EQ(sql::GetTreeDepth(between.get()), 2);
  EXPECT_EQ(low->nReferences(), 1);

  // A missing bound is skipped, not returned as null. The walk gives tested then high, so the
  // second call already answers the high bound and a null still means the end.
  Held noLow(new CSqlBetweenNode(new RowValue(1), nullptr, Int(5), false));
  iterator = 0;
  noLow->NextChild(iterator);
  EXPECT_EQ(noLow->NextChild(iterator), static_cast<CSqlBetweenNode&>(*noLow).pHighBound());
}

TEST_F(SqlBetweenNode, AnAbsentBoundDropsThePredicate) {
  // a BETWEEN 1 AND {p} AND b = 2, run without p: only b = 2 stays.
  CSqlQueryNode* condition = new CSqlQueryNode(sql::kOpAnd, new CSqlBetweenNode(new RowValue(1), Int(1), Param(u"{p}"), false),
                                               new CSqlQueryNode(sql::kOpEqual, new RowValue(1), Int(2)));
  // Binding may put another node into the variable passed to it. The reference taken here goes
  // along with the variable, which is why the Release below is made on whatever node the variable
  // then holds.
  condition->AddRef();
  ASSERT_TRUE(CSqlQueryNode::BindParametersOfOperand(condition, sql::CSqlParameterSet(), nullptr, false));
  ASSERT_NE(condition, nullptr);
  // Losing its high bound removes the whole BETWEEN, not just the upper half. The AND is left with
  // one operand and gives way to it.
  EXPECT_EQ(condition->nOperator(), sql::kOpEqual);
  condition->Release();

  sql::CSqlParameterSet given;
  given.AddNamed(u"p", sqltest::IntValue(9));
  CSqlQueryNode* between = new CSqlBetweenNode(new RowValue(1), Int(1), Param(u"{p}"), false);
  between->AddRef();
  ASSERT_TRUE(CSqlQueryNode::BindParametersOfOperand(between, given, nullptr, true));
  Held nine(Int(9));
  // The bound parameter now compares as the literal 9, so a supplied value keeps the predicate and
  // replaces only the bound.
  EXPECT_TRUE(static_cast<CSqlBetweenNode*>(between)->pHighBound()->IsSame(*nine));
  between->Release();
}

TEST_F(SqlBetweenNode, CopiesKeepTheBoundsAndTheNot) {
  Held between(new CSqlBetweenNode(new RowValue(1), Int(1), Param(u"{p}"), true));
  Held clone(between->Clone(0, 0));
  sql::CSqlCopyMap map;
  Held duplicate(between->Duplicate(map));
  // Both ways of copying must give the same result, so the two copies go through one set of
  // checks.
  for (CSqlQueryNode* copy : {clone.get(), duplicate.get()}) {
    auto* typed = static_cast<CSqlBetweenNode*>(copy);
    EXPECT_EQ(copy->nOperator(), sql::kOpBetween);
    EXPECT_TRUE(typed->bIsNot());
    ASSERT_NE(typed->pLowBound(), nullptr);
    ASSERT_NE(typed->pHighBound(), nullptr);
    // The bounds must be copied, not shared. A shared node would let binding a parameter in one
    // tree change the other.
    EXPECT_NE(typed->pHighBound(), static_cast<CSqlBetweenNode&>(*between).pHighBound());
    EXPECT_EQ(static_cast<sql::CSqlParamNode*>(typed->pHighBound())->Name(), u"{p}");
    EXPECT_TRUE(copy->IsSame(*between));
  }
}

// The WHERE condition of a checked SELECT on T.
CSqlQueryNode* WhereOf(const sqltest::CheckedStatement& checked) {
  // Null covers both a failed check and a command of a type without a condition. The returned node
  // still belongs to the statement, so it may be used only while that statement lives.
  auto* command = checked.pCommand<sql::CSqlFilteredCommand>();
  return checked.bChecked && command ? command->pWhere() : nullptr;
}

// A predicate is not the same expression as its negation.
TEST_F(SqlBetweenNode, APredicateAndItsNegationAreNotTheSame) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool bSame;
  } cases[] = {
      {u"A BETWEEN 1 AND 2", u"A BETWEEN 1 AND 2", true},
      {u"A BETWEEN 1 AND 2", u"A NOT BETWEEN 1 AND 2", false},
      {u"A IN (1, 2)", u"A IN (1, 2)", true},
      {u"A IN (1, 2)", u"A NOT IN (1, 2)", false},
      {u"A IN (1, 2)", u"A IN (1, 3)", false},
  };
  for (const Case& c : cases) {
    // Each side is parsed into its own tree. Even the pairs with equal text therefore consist of
    // different nodes, and IsSame has to compare their contents, including the negation and each
    // value of the list.
    sqltest::CheckedStatement a((u"SELECT * FROM T WHERE " + std::u16string(c.a)).c_str());
    sqltest::CheckedStatement b((u"SELECT * FROM T WHERE " + std::u16string(c.b)).c_str());
    ASSERT_NE(WhereOf(a), nullptr) << sqltest::Narrow(c.a);
    ASSERT_NE(WhereOf(b), nullptr) << sqltest::Narrow(c.b);
    EXPECT_EQ(WhereOf(a)->IsSame(*WhereOf(b)), c.bSame) << sqltest::Narrow(c.a) << " / " << sqltest::Narrow(c.b);
  }
}

}  // namespace
