// Rewrites of conditions on trees built by hand: negation, folding and the
// trivial AND/OR branches of Optimize, the disjunctive normal form with its
// limit of ORs, and deep copies that keep shared operands shared.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlIsNullNode.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;
using sqltest::RowValue;
using sqltest::Truth;

// The tests build small trees, rewrite them and compare the outcome by shape, by node address or
// by truth value. A new node has no reference: a parent takes one on its operands and Held takes
// one on a root. Tests without Held call AddRef themselves, because Optimize and
// NormalizeCondition use up the caller's reference and hand back one on the result.
CSqlQueryNode* Node(int32_t op, CSqlQueryNode* left, CSqlQueryNode* right = nullptr) {
  return new CSqlQueryNode(op, left, right);
}

class SqlNodeRewriting : public sqltest::MachineBound {};

TEST_F(SqlNodeRewriting, NegateFollowsDeMorgan) {
  Held equal(Node(sql::kOpEqual, Int(1), Int(1)));
  equal->Negate(0, 0);
  EXPECT_EQ(equal->nOperator(), sql::kOpNotEqual);
  EXPECT_FALSE(equal->pLeft()->FlagsB() & sql::kNodeNegated) << "the compared values stay as they are";

  // NOT (a < 1 AND b > 2) is a >= 1 OR b <= 2.
  Held both(Node(sql::kOpAnd, Node(sql::kOpLess, Int(0), Int(1)), Node(sql::kOpGreater, Int(3), Int(2))));
  both->Negate(0, 0);
  Held expected(Node(sql::kOpOr, Node(sql::kOpGreaterOrEqual, Int(0), Int(1)),
                     Node(sql::kOpLessOrEqual, Int(3), Int(2))));
  // IsSame compares the shape, here 0 >= 1 OR 3 <= 2, so separately built trees can match.
  EXPECT_TRUE(both->IsSame(*expected));

  // Codes without an opposite carry the negated flag: IS NOT NULL, NOT LIKE.
  Held isNull(new sql::CSqlIsNullNode(Int(1), false));
  isNull->Negate(0, 0);
  EXPECT_TRUE(static_cast<sql::CSqlIsNullNode&>(*isNull).bIsNot());
  // A second negation clears the flag again instead of piling up.
  isNull->Negate(0, 0);
  EXPECT_FALSE(static_cast<sql::CSqlIsNullNode&>(*isNull).bIsNot());
  // NOT keeps its code and negates its operand.
  Held notNode(Node(sql::kOpNot, Node(sql::kOpEqual, Int(1), Int(2))));
  notNode->Negate(0, 0);
  EXPECT_EQ(notNode->nOperator(), sql::kOpNot);
  // NOT (1 = 2) turns into NOT (1 <> 2), which flips the answer from true to false.
  EXPECT_EQ(notNode->pLeft()->nOperator(), sql::kOpNotEqual);
}

TEST_F(SqlNodeRewriting, OptimizeDropsTrivialBranches) {
  struct Case {
    int32_t op;
    // 1 is true, 0 false and -1 unknown. The unknown rows keep which rows a condition accepts, not
    // its exact value: x AND NULL is never true, so the literal can stand for it, and x OR NULL is
    // true just when x is, so x can.
    int literal;
    bool bLiteralLeft;
    bool bAnswersLiteral;  // else the other operand
  } cases[] = {
      {sql::kOpAnd, 0, false, true},  {sql::kOpAnd, 1, false, false}, {sql::kOpAnd, -1, true, true},
      {sql::kOpOr, 0, false, false},  {sql::kOpOr, 1, true, true},    {sql::kOpOr, -1, false, false},
  };
  for (const Case& c : cases) {
    // RowValue is not folded; a literal in its place would make the whole node constant.
    CSqlQueryNode* x = new RowValue(1);
    CSqlQueryNode* literal = Truth(c.literal);
    CSqlQueryNode* node = c.bLiteralLeft ? Node(c.op, literal, x) : Node(c.op, x, literal);
    node->AddRef();
    CSqlQueryNode* result = node->Optimize(0, 0);  // node released
    EXPECT_EQ(result, c.bAnswersLiteral ? literal : x) << c.op << " " << c.literal;
    // The parent's reference is gone with the parent, and the one left belongs to the caller.
    EXPECT_EQ(result->nReferences(), 1);
    result->Release();
  }
}

TEST_F(SqlNodeRewriting, OptimizeFoldsConstantsIntoLiterals) {
  CSqlQueryNode* x = new RowValue(1);
  // x AND (2 + 3 = 5): the constant part becomes TRUE, then the AND goes.
  CSqlQueryNode* node = Node(sql::kOpAnd, x, Node(sql::kOpEqual, Node(sql::kOpAdd, Int(2), Int(3)), Int(5)));
  node->AddRef();
  CSqlQueryNode* result = node->Optimize(0, 0);
  EXPECT_EQ(result, x);
  result->Release();

  CSqlQueryNode* plus = Node(sql::kOpUnaryPlus, new RowValue(0));
  CSqlQueryNode* inner = plus->pLeft();
  plus->AddRef();
  result = plus->Optimize(0, 0);
  EXPECT_EQ(result, inner);
  result->Release();

  CSqlQueryNode* constant = Node(sql::kOpOr, Truth(0), Truth(-1));
  constant->AddRef();
  result = constant->Optimize(0, 0);
  EXPECT_EQ(result->nOperator(), sql::kOpLiteral);
  // FALSE OR NULL is unknown, read back as -1.
  EXPECT_EQ(sqltest::TruthOf(*result->GetValue()), -1);
  result->Release();
}

CSqlQueryNode* WideText(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return new sql::CSqlLiteralNode(value);
}

// A folded literal belongs to the command of the node it replaces: under
// the creation flag its wide text is written without the L prefix.
TEST_F(SqlNodeRewriting, FoldedLiteralBelongsToTheCommand) {
  sql::CSqlFilteredCommand command(true, {}, 2, false, false);
  // NVL answers its first operand, 'ab', as that is not null. The RowValue on the left keeps the
  // comparison itself from being folded.
  command.SetWhere(Node(sql::kOpEqual, new RowValue(1), Node(sql::kOpNvl, WideText(u"ab"), WideText(u"cd"))));
  command.pWhere()->OptimizeOperands(0, 0);
  // Read only after OptimizeOperands, which puts a new literal in the place of the NVL node.
  CSqlQueryNode* folded = command.pWhere()->pRight();
  ASSERT_EQ(folded->nOperator(), sql::kOpLiteral);
  EXPECT_EQ(folded->pContext(), &command);
  std::u16string out;
  folded->WriteSql(out, 0);
  EXPECT_EQ(sqltest::Narrow(out), " 'ab'");
}

// x AND (y OR (x AND (y OR ...))): every OR stands under an AND, and the
// normal form stays small.
CSqlQueryNode* Chain(int ors) {
  // Built from the innermost term outwards. Each OR adds just one branch to the normal form, so n
  // ORs give n + 1: x AND (y OR z) becomes two, (x AND y) OR (x AND z).
  CSqlQueryNode* tail = new RowValue(1);
  for (int i = 0; i < ors; ++i) tail = Node(sql::kOpAnd, new RowValue(i % 2), Node(sql::kOpOr, new RowValue(0), tail));
  return tail;
}

// False as soon as an OR has an AND anywhere above it, since the flag set by an AND is passed down
// through other operators too. 1 AND (2 OR 3) fails, (1 AND 2) OR (1 AND 3) passes, and a missing
// operand passes.
bool bIsNormalForm(CSqlQueryNode* node, bool bUnderAnd) {
  if (!node) return true;
  const bool bOr = node->nOperator() == sql::kOpOr;
  if (bOr && bUnderAnd) return false;
  const bool bAnd = node->nOperator() == sql::kOpAnd;
  return bIsNormalForm(node->pLeft(), bAnd || (bUnderAnd && !bOr)) &&
         bIsNormalForm(node->pRight(), bAnd || (bUnderAnd && !bOr));
}

// Overloads the imported Truth, which builds a literal from a number; this one evaluates a node
// and reads the answer as such a number.
int Truth(CSqlQueryNode& node) {
  CTypedValue out;
  node.Evaluate(out, 0);
  return sqltest::TruthOf(out);
}

TEST_F(SqlNodeRewriting, NormalFormUpToNineteenOrs) {
  // The last two counts stand on either side of the limit: the largest that is still rewritten and
  // the first that is refused.
  for (int ors : {1, 2, sql::kMaxNormalizedOrs, sql::kMaxNormalizedOrs + 1}) {
    CSqlQueryNode* condition = Chain(ors);
    condition->AddRef();
    // Evaluating can swap the operands of an AND or OR, so the truth value is read from a deep
    // copy and condition reaches NormalizeCondition as it was built.
    CSqlQueryNode* original = condition->Clone(0, 0);
    original->AddRef();
    const int before = Truth(*original);
    CSqlQueryNode* normal = sql::NormalizeCondition(condition);
    if (ors > sql::kMaxNormalizedOrs) {
      // Past the limit the same node comes back with its shape kept and is flagged kNodeKeepOrder.
      EXPECT_EQ(normal, condition);
      EXPECT_TRUE(normal->FlagsB() & sql::kNodeKeepOrder);
      EXPECT_FALSE(bIsNormalForm(normal, false));
    } else {
      EXPECT_EQ(normal->nOperator(), sql::kOpOr) << ors;
      EXPECT_FALSE(normal->FlagsB() & sql::kNodeKeepOrder);
      EXPECT_TRUE(bIsNormalForm(normal, false)) << ors;
    }
    EXPECT_EQ(Truth(*normal), before) << ors;
    normal->Release();
    original->Release();
  }
}

TEST_F(SqlNodeRewriting, AndDistributesOverOr) {
  CSqlQueryNode* condition = Node(sql::kOpAnd, Int(1), Node(sql::kOpOr, Int(2), Int(3)));
  condition->AddRef();
  CSqlQueryNode* normal = sql::NormalizeCondition(condition);
  // The operand 1 appears in both branches, and the branches follow the order of the OR.
  Held expected(Node(sql::kOpOr, Node(sql::kOpAnd, Int(1), Int(2)), Node(sql::kOpAnd, Int(1), Int(3))));
  EXPECT_TRUE(normal->IsSame(*expected));
  normal->Release();
}

TEST_F(SqlNodeRewriting, DuplicateKeepsSharedOperandsShared) {
  CSqlQueryNode* shared = new sql::CSqlIsNullNode(Int(7), true);
  Held tree(Node(sql::kOpOr, Node(sql::kOpAnd, shared, Int(1)), Node(sql::kOpAnd, shared, Int(2))));
  // Maps each original node to its copy, so an operand met a second time gets the copy already
  // made.
  sql::CSqlCopyMap map;
  CSqlQueryNode* copy = tree->Duplicate(map);
  ASSERT_NE(copy, nullptr);
  copy->AddRef();
  EXPECT_TRUE(copy->IsSame(*tree));
  CSqlQueryNode* copiedShared = copy->pLeft()->pLeft();
  EXPECT_NE(copiedShared, shared);
  EXPECT_EQ(copy->pRight()->pLeft(), copiedShared);
  // One reference from each copied AND. The map is still alive here, so the count also shows that
  // it holds none of its own.
  EXPECT_EQ(copiedShared->nReferences(), 2);
  EXPECT_TRUE(static_cast<sql::CSqlIsNullNode*>(copiedShared)->bIsNot());
  EXPECT_EQ(map.pFind(shared), copiedShared);
  copy->Release();
}

}  // namespace
