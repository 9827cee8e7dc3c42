// Operators of the base node evaluated row by row and folded once, on trees
// built by hand, through the machine's value operations.
#include <gtest/gtest.h>

#include <cstring>

#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/predicates/SqlIsNullNode.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;
using sqltest::Truth;
using sqltest::TruthOf;

class SqlNodeEvaluation : public sqltest::MachineBound {
 protected:
  // The node's value for a row, and its folded value (-3 when it folds to nothing).
  static int Evaluated(CSqlQueryNode& node) {
    CTypedValue out;
    node.Evaluate(out, 0);
    return TruthOf(out);
  }
  static int Folded(CSqlQueryNode& node) {
    const CTypedValue* value = node.GetValue(0, 0);
    return value ? TruthOf(*value) : -3;
  }
};

// A leaf that counts how often it is evaluated.
class CountingLeaf : public sql::CSqlLiteralNode {
 public:
  explicit CountingLeaf(int truth) : CSqlLiteralNode(sqltest::TruthValue(truth)) {}
  void Evaluate(CTypedValue& out, int32_t mode) override {
    ++evaluations;
    CSqlLiteralNode::Evaluate(out, mode);
  }
  int evaluations = 0;
};

TEST_F(SqlNodeEvaluation, ThreeValuedLogicTables) {
  constexpr int T = 1, F = 0, N = -1;
  const int values[] = {T, F, N};
  // Rows: left T, F, N; columns: right T, F, N.
  const int andTable[3][3] = {{T, F, N}, {F, F, F}, {N, F, N}};
  const int orTable[3][3] = {{T, T, T}, {T, F, N}, {T, N, N}};
  const int xorTable[3][3] = {{F, T, N}, {T, F, N}, {N, N, N}};
  struct Table {
    int32_t op;
    const int (*answers)[3];
  } tables[] = {{sql::kOpAnd, andTable}, {sql::kOpOr, orTable}, {sql::kOpXor, xorTable}};
  for (const Table& table : tables) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        Held node(new CSqlQueryNode(table.op, Truth(values[i]), Truth(values[j])));
        EXPECT_EQ(Evaluated(*node), table.answers[i][j]) << table.op << ": " << values[i] << ", " << values[j];
        Held fresh(new CSqlQueryNode(table.op, Truth(values[i]), Truth(values[j])));
        EXPECT_EQ(Folded(*fresh), table.answers[i][j]) << table.op << " folded: " << values[i] << ", " << values[j];
      }
    }
  }
  for (int value : values) {
    Held negation(new CSqlQueryNode(sql::kOpNot, Truth(value), nullptr));
    const int expected = value < 0 ? N : !value;
    EXPECT_EQ(Evaluated(*negation), expected) << value;
    EXPECT_EQ(Folded(*negation), expected) << value;
    for (bool bNot : {false, true}) {
      Held test(new sql::CSqlIsNullNode(Truth(value), bNot));
      EXPECT_EQ(Evaluated(*test), (value < 0) != bNot) << value << (bNot ? " IS NOT NULL" : " IS NULL");
    }
  }
}

TEST_F(SqlNodeEvaluation, AndOrShortCircuitAndSwap) {
  // FALSE AND NULL: false without evaluating the right operand.
  auto* right = new CountingLeaf(-1);
  Held falseAnd(new CSqlQueryNode(sql::kOpAnd, Truth(0), right));
  EXPECT_EQ(Evaluated(*falseAnd), 0);
  EXPECT_EQ(right->evaluations, 0);
  // NULL AND FALSE: false, and the deciding operand goes first.
  auto* decider = new CountingLeaf(0);
  Held nullAnd(new CSqlQueryNode(sql::kOpAnd, Truth(-1), decider));
  EXPECT_EQ(Evaluated(*nullAnd), 0);
  EXPECT_EQ(nullAnd->pLeft(), decider);
  // NULL OR TRUE: true, swapped the same way.
  auto* winner = new CountingLeaf(1);
  Held nullOr(new CSqlQueryNode(sql::kOpOr, Truth(-1), winner));
  EXPECT_EQ(Evaluated(*nullOr), 1);
  EXPECT_EQ(nullOr->pLeft(), winner);
  // A text or a real used as a truth value counts as false.
  CTypedValue text;
  text.SetString(u"yes");
  Held textAnd(new CSqlQueryNode(sql::kOpAnd, new sql::CSqlLiteralNode(text), Truth(1)));
  EXPECT_EQ(Evaluated(*textAnd), 0);
  CTypedValue real;
  const double one = 1.0;
  real.SetType(kTypeReal64);
  real.nSetRaw(&one);
  Held realOr(new CSqlQueryNode(sql::kOpOr, new sql::CSqlLiteralNode(real), Truth(0)));
  EXPECT_EQ(Evaluated(*realOr), 0);
}

// A full-text match whose relevance for the row is given.
class Relevance : public CSqlQueryNode {
 public:
  explicit Relevance(double relevance) : CSqlQueryNode(sql::kOpMatch, nullptr, nullptr), m_relevance(relevance) {}
  bool IsConstant() override { return false; }
  void Evaluate(CTypedValue& out, int32_t) override {
    out.SetType(kTypeReal64);
    out.nSetRaw(&m_relevance);
  }

 private:
  double m_relevance;
};

TEST_F(SqlNodeEvaluation, MatchRelevanceIsReadAsATruthValue) {
  struct Case {
    int32_t op;
    double relevance;
    int other, expected;
  } cases[] = {
      {sql::kOpAnd, 2.5, 1, 1}, {sql::kOpAnd, 0.0, 1, 0}, {sql::kOpOr, 2.5, 0, 1},
      {sql::kOpOr, 0.0, 0, 0},  {sql::kOpXor, 2.5, 1, 0}, {sql::kOpXor, 2.5, 0, 1},
  };
  for (const Case& c : cases) {
    Held first(new CSqlQueryNode(c.op, new Relevance(c.relevance), Truth(c.other)));
    EXPECT_EQ(Evaluated(*first), c.expected) << c.op << ": " << c.relevance << ", " << c.other;
    Held second(new CSqlQueryNode(c.op, Truth(c.other), new Relevance(c.relevance)));
    EXPECT_EQ(Evaluated(*second), c.expected) << c.op << ": " << c.other << ", " << c.relevance;
  }
}

TEST_F(SqlNodeEvaluation, ComparisonsThroughTheMachine) {
  struct Case {
    int32_t op;
    int less, equal, greater;  // 2 op 3, 3 op 3, 4 op 3
  } cases[] = {
      {sql::kOpEqual, 0, 1, 0},        {sql::kOpNotEqual, 1, 0, 1}, {sql::kOpLess, 1, 0, 0},
      {sql::kOpLessOrEqual, 1, 1, 0},  {sql::kOpGreater, 0, 0, 1},  {sql::kOpGreaterOrEqual, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const int expected[] = {c.less, c.equal, c.greater};
    for (int left = 2; left <= 4; ++left) {
      Held node(new CSqlQueryNode(c.op, Int(left), Int(3)));
      EXPECT_EQ(Evaluated(*node), expected[left - 2]) << left << " op " << c.op;
      EXPECT_EQ(Folded(*node), expected[left - 2]) << left << " op " << c.op << " folded";
    }
    // Against NULL the answer is unknown, never true.
    Held withNull(new CSqlQueryNode(c.op, Int(3), Truth(-1)));
    EXPECT_EQ(Evaluated(*withNull), -1) << c.op;
    EXPECT_EQ(Folded(*withNull), -1) << c.op;
  }
}

// A quantified comparison over a list holds for some value (ANY) or for every
// value (ALL), checked as a WHERE condition and folded.
TEST_F(SqlNodeEvaluation, QuantifiedComparisonsOverAList) {
  struct Case {
    const char16_t* condition;
    int truth;
  } cases[] = {
      {u"2 < ANY (1, 3)", 1}, {u"2 < ALL (1, 3)", 0},   {u"2 <= ALL (2, 3)", 1},
      {u"2 <> ANY (2, 2)", 0}, {u"2 <> SOME (2, 3)", 1}, {u"2 = ALL (2, 2)", 1},
      {u"2 = ALL (2, 3)", 0},  {u"2 > ANY (-1, 5)", 1},
  };
  for (const Case& c : cases) {
    const std::u16string text = std::u16string(u"SELECT A FROM T WHERE ") + c.condition;
    sqltest::CheckedStatement checked(text.c_str());
    ASSERT_TRUE(checked.bChecked) << sqltest::Narrow(c.condition);
    CSqlQueryNode* where = checked.pCommand<sql::CSqlFilteredCommand>()->pWhere();
    ASSERT_NE(where, nullptr) << sqltest::Narrow(c.condition);
    EXPECT_EQ(Folded(*where), c.truth) << sqltest::Narrow(c.condition);
  }
}

TEST_F(SqlNodeEvaluation, ArithmeticAndNvl) {
  // The integer of a 32-bit or a 64-bit integer value.
  auto intOf = [](const CTypedValue& value) -> int64_t {
    if (value.nLowType() == kTypeInt32) {
      int32_t n = 0;
      std::memcpy(&n, value.pData(), sizeof n);
      return n;
    }
    EXPECT_EQ(value.nLowType(), kTypeInt64);
    int64_t n = 0;
    std::memcpy(&n, value.pData(), sizeof n);
    return n;
  };
  CTypedValue out;
  Held sum(new CSqlQueryNode(sql::kOpAdd, Int(2), new CSqlQueryNode(sql::kOpMultiply, Int(3), Int(4))));
  sum->Evaluate(out, 0);
  EXPECT_EQ(intOf(out), 14);
  ASSERT_NE(sum->GetValue(0, 0), nullptr);
  EXPECT_EQ(intOf(*sum->GetValue()), 14);

  CTypedValue nullInt = sqltest::IntValue(1);
  nullInt.SetMarkerBits(kTypeNullBit);
  Held nullSum(new CSqlQueryNode(sql::kOpSubtract, new sql::CSqlLiteralNode(nullInt), Int(1)));
  nullSum->Evaluate(out, 0);
  EXPECT_TRUE(out.bIsNull());

  Held byZero(new CSqlQueryNode(sql::kOpDivide, Int(1), Int(0)));
  byZero->Evaluate(out, 0);
  EXPECT_EQ(out.nType(), kTypeReal64);
  double real = -1;
  std::memcpy(&real, out.pData(), sizeof real);
  EXPECT_EQ(real, 0.0);
  EXPECT_FALSE(byZero->FoldConstant(0, 0)) << "a failed division folds to nothing";
  // A null operand gives a null quotient, even when its data would divide by zero.
  CTypedValue nullZero = sqltest::IntValue(0);
  nullZero.SetMarkerBits(kTypeNullBit);
  Held byNull(new CSqlQueryNode(sql::kOpDivide, Int(5), new sql::CSqlLiteralNode(nullZero)));
  byNull->Evaluate(out, 0);
  EXPECT_TRUE(out.bIsNull()) << "5 / NULL";
  Held nullByZero(new CSqlQueryNode(sql::kOpDivide, new sql::CSqlLiteralNode(nullInt), Int(0)));
  nullByZero->Evaluate(out, 0);
  EXPECT_TRUE(out.bIsNull()) << "NULL / 0";

  Held minus(new CSqlQueryNode(sql::kOpUnaryMinus, Int(7), nullptr));
  minus->Evaluate(out, 0);
  EXPECT_EQ(intOf(out), -7);

  Held nvl(new CSqlQueryNode(sql::kOpNvl, new sql::CSqlLiteralNode(nullInt), Int(9)));
  nvl->Evaluate(out, 0);
  EXPECT_EQ(intOf(out), 9);
  EXPECT_EQ(intOf(*nvl->GetValue(0, 0)), 9);

  // A code without a rule leaves the value alone and folds to nothing.
  Held unknown(new CSqlQueryNode(sql::kOpLike, Int(1), Int(2)));
  out.SetInt32(5);
  unknown->Evaluate(out, 0);
  EXPECT_EQ(intOf(out), 5);
  EXPECT_EQ(unknown->GetValue(0, 0), nullptr);
}

TEST_F(SqlNodeEvaluation, ArithmeticOnNullFoldsToNull) {
  const char16_t* expressions[] = {u"5 / NULL", u"NULL / 0", u"5 * NULL", u"5 + NULL", u"NULL - 1", u"-NULL"};
  for (const char16_t* expression : expressions) {
    sqltest::CheckedStatement statement((u"SELECT A FROM T WHERE A = " + std::u16string(expression)).c_str());
    ASSERT_TRUE(statement.bChecked);
    CSqlQueryNode* where = statement.pCommand<sql::CSqlFilteredCommand>()->pWhere();
    ASSERT_NE(where, nullptr);
    where->AddRef();
    Held optimized(where->Optimize(0, 0));
    optimized->Release();  // Held took a second reference
    std::u16string written;
    optimized->WriteSql(written, 0);
    EXPECT_EQ(written, u"( A =  NULL ) ") << std::string(expression, expression + std::char_traits<char16_t>::length(expression));
  }
}

}  // namespace
