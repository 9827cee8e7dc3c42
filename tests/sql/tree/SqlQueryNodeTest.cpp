// Expression nodes as shared trees: the operator table, references, operand
// walks and replacement, structural equality and clones.
#include <gtest/gtest.h>

#include "tests/sql/tree/SqlNodeTesting.h"
#include "sql/tree/nodes/SqlOperators.h"
#include "sql/tree/predicates/SqlIsNullNode.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;

// The expected values pin the numeric codes themselves, so moving an entry of the operator table
// breaks these cases. Codes without a printable name give an empty text and never null, and that
// holds even for -1, which lies outside the table.
TEST(SqlOperators, NamesAndNegations) {
  // The assertion has to come first: the cases below build a string from the returned pointer,
  // which is undefined for null.
  for (int32_t op = 0; op < sql::kOperatorCount; ++op) ASSERT_NE(sql::pszOperatorName(op), nullptr) << op;
  struct Case {
    int32_t op;
    const char16_t* name;
    // The code of the opposite operator, or -1 where there is none. Negating twice need not lead
    // back: 11 gives 14 and 14 gives 11, but 19 gives 10 and 10 gives 9.
    int32_t negation;
  } cases[] = {
      {0, u"+", -1},   {3, u"-", -1},         {9, u"=", 10},      {10, u"<>", 9},     {11, u"<", 14},
      {12, u"<=", 13}, {13, u">", 12},        {14, u">=", 11},    {15, u"]=", 16},    {16, u"!]=", 15},
      {17, u"]", 18},  {18, u"!]", 17},       {19, u"~=", 10},    {20, u"~]", 18},    {21, u"~~", 10},
      {22, u"IN", -1}, {23, u"BETWEEN", -1},  {24, u"AND", 25},   {25, u"OR", 24},    {26, u"NOT", 26},
      {27, u"AVG", -1}, {33, u"NULL", -1},    {47, u"OPCOL", -1}, {49, u"", -1},      {58, u"", -1},
      {73, u"", -1},   {80, u"TRIM", -1},     {105, u"", -1},     {133, u"XOR", -1},  {147, u"OVERLEY", -1},
      {149, u"||", -1}, {155, u"REGEXP_LIKE", -1}, {156, u"", -1}, {-1, u"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(sql::pszOperatorName(c.op)), c.name) << c.op;
    EXPECT_EQ(sql::nNegatedOperator(c.op), c.negation) << c.op;
  }
}

TEST(SqlQueryNode, OperandsAreHeldByReference) {
  // A new node starts with no references, so this plain pointer owns nothing; the parent built
  // below takes the references that keep it alive.
  CSqlQueryNode* a = Int(1);
  EXPECT_EQ(a->nReferences(), 0);
  {
    Held sum(new CSqlQueryNode(sql::kOpAdd, a, a));  // one operand twice: two references
    EXPECT_EQ(sum->nReferences(), 1);
    EXPECT_EQ(a->nReferences(), 2);
    CSqlQueryNode* b = Int(2);
    // Only the first matching slot is replaced per call. The left operand becomes b while the
    // right one stays a, so a drops from two references to one and can still be inspected.
    EXPECT_TRUE(sql::ReplaceOperandInTree(sum.get(), a, b));
    EXPECT_EQ(sum->pLeft(), b);
    EXPECT_EQ(sum->pRight(), a);
    EXPECT_EQ(a->nReferences(), 1);
    EXPECT_TRUE(sql::ReplaceOperandInTree(sum.get(), b, b));  // the same node: nothing happens
    EXPECT_EQ(b->nReferences(), 1);
    // A node that is not in the tree is refused. It gets its own holder because no tree ever takes
    // it over.
    Held stranger(Int(3));
    EXPECT_FALSE(sql::ReplaceOperandInTree(sum.get(), stranger.get(), b));
  }  // the tree goes with its last holder, under the leak checker
}

TEST(SqlQueryNode, WalksItsOperands) {
  Held onlyRight(new CSqlQueryNode(sql::kOpAdd, nullptr, Int(2)));
  int32_t iterator = 0;
  // The iterator carries the position between calls and must start at 0. The walk skips the empty
  // left operand and returns the address of the slot, not the node, so a caller can exchange the
  // operand in place.
  CSqlQueryNode** slot = onlyRight->NextChildSlot(iterator);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(*slot, onlyRight->pRight());
  EXPECT_EQ(onlyRight->NextChildSlot(iterator), nullptr);

  Held leaf(Int(1));
  iterator = 0;
  EXPECT_EQ(leaf->NextChild(iterator), nullptr);
  EXPECT_TRUE(leaf->IsConstant());
  EXPECT_EQ(sql::GetTreeDepth(leaf.get()), 1);

  Held deep(new CSqlQueryNode(sql::kOpAdd, Int(1), new CSqlQueryNode(sql::kOpUnaryMinus, Int(2), nullptr)));
  // Depth counts the nodes on the longest path: the addition, the unary minus and the constant 2
  // make 3, while the left branch reaches only 2.
  EXPECT_EQ(sql::GetTreeDepth(deep.get()), 3);
  EXPECT_TRUE(deep->IsConstant());
}

class SqlQueryNodeEquality : public sqltest::MachineBound {};

TEST_F(SqlQueryNodeEquality, SameAndEquivalent) {
  auto pair = [](int32_t op, int32_t x, int32_t y) { return new CSqlQueryNode(op, Int(x), Int(y)); };
  struct Case {
    int32_t op;
    // IsSame respects the order of operands, IsEquivalent may swap them. As 1 - 2 counts as
    // equivalent to 2 - 1, equivalence is no proof that two expressions have equal values.
    bool same, equivalent;  // of "1 op 2" against "2 op 1"
  } cases[] = {
      {sql::kOpAdd, false, true},      {sql::kOpSubtract, false, true},  // every code outside 9-23 counts as symmetric
      {sql::kOpAnd, false, true},      {sql::kOpLess, false, false},
      {sql::kOpEqual, false, false},   {sql::kOpBetween, false, false},
  };
  for (const Case& c : cases) {
    // The second tree is built from separate nodes, so IsSame has to compare structure and
    // constants, not addresses.
    Held forward(pair(c.op, 1, 2)), again(pair(c.op, 1, 2)), backward(pair(c.op, 2, 1));
    EXPECT_TRUE(forward->IsSame(*again)) << c.op;
    EXPECT_EQ(forward->IsSame(*backward), c.same) << c.op;
    EXPECT_EQ(forward->IsEquivalent(*backward), c.equivalent) << c.op;
  }
  Held leafA(new CSqlQueryNode(sql::kOpAdd, nullptr, nullptr)), leafB(new CSqlQueryNode(sql::kOpAdd, nullptr, nullptr));
  EXPECT_TRUE(leafA->IsSame(*leafB));
  // These two differ only in the negation given to the constructor, so comparing operators and
  // operands alone would wrongly find them the same.
  Held isNull(new sql::CSqlIsNullNode(Int(1), false)), isNotNull(new sql::CSqlIsNullNode(Int(1), true));
  EXPECT_FALSE(isNull->IsSame(*isNotNull));
  Held one(Int(1)), otherOne(Int(1)), two(Int(2));
  EXPECT_TRUE(one->IsSame(*otherOne));
  EXPECT_FALSE(one->IsSame(*two));
}

TEST_F(SqlQueryNodeEquality, ClonesAreNewTreesWithTheirState) {
  CSqlQueryNode* shared = Int(4);
  Held tree(new CSqlQueryNode(sql::kOpOr, new sql::CSqlIsNullNode(shared, true), shared));
  CSqlQueryNode* copy = tree->Clone(0, 0);
  // A clone comes back without any reference. The caller takes one before using it and gives it
  // back at the end, which frees the copy.
  EXPECT_EQ(copy->nReferences(), 0);
  copy->AddRef();
  EXPECT_TRUE(copy->IsSame(*tree));
  EXPECT_NE(copy->pLeft(), tree->pLeft());
  // The copy is deep: the operand two levels down is a new node as well, so changing the clone
  // cannot reach the source tree.
  EXPECT_NE(copy->pLeft()->pLeft(), shared);
  EXPECT_TRUE(copy->pLeft()->FlagsB() & sql::kNodeNegated);
  EXPECT_TRUE(copy->FlagsA() & sql::kNodeRoot);
  copy->Release();
}

}  // namespace
