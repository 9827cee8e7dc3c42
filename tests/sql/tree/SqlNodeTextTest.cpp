// Conditions parsed from real statements and written back as SQL: the text
// parses again to the same tree and writes again to the same text; and the
// spaced text form of the base operators.
#include <gtest/gtest.h>

#include <string>

#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

// Inherits the module load and the binding done once for the suite, so the tests here can build
// and print nodes without any setup of their own.
class SqlNodeText : public sqltest::MachineBound {};

// The condition of text written back as SQL ("" when the text made no tree).
std::u16string WrittenBack(const std::u16string& text) {
  // Declared before the statement, which is handed its address, so it is destroyed after it.
  sql::CSqlStatus status;
  CSqlStatement statement(text.c_str(), false, &status);
  if (statement.nParseChecked() != 1) return u"";
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  if (!command) return u"";
  std::u16string out;
  // An EXPECT and not an ASSERT: the function returns a string, which ASSERT does not allow, and
  // the Release below has to run even when the writing fails.
  EXPECT_TRUE(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->WriteSql(out, 0));
  command->Release();
  return out;
}

// A null written text means that the exact spelling is not compared; such a row still goes through
// the shape and fixed-point checks.
TEST_F(SqlNodeText, ConditionsWrittenBackParseToTheSameTree) {
  struct Case {
    const char16_t* text;
    const char16_t* written;
  } cases[] = {
      {u"a = b", u"( a = b ) "},
      {u"a = 1 AND b <> 'x'", u"( ( a =  1) AND ( b <>  'x') ) "},
      {u"NVL(a, b) = 2", u"( NVL( a , b ) =  2) "},
      {u"-a + 2 * t.b[3] <= 4 / (c - 1)", nullptr},
      {u"a < 1 OR b >= 2 XOR c > 3", nullptr},
      {u"NOT a = 1", u"NOT( ( a =  1) ) "},
      {u"IFNULL(a, NULL) = ISNULL(b, L'w') OR a / 2 > 1.5", nullptr},
      {u"{p} = 1 AND {q} = ?", u"( ( {p} =  1) AND ( {q} = ?) ) "},
      {u"a IS NULL OR b IS NOT NULL", u"( a IS NULL OR b IS NOT NULL ) "},
      {u"a NOT BETWEEN 1 AND {p}", u"( a NOT BETWEEN  1 AND {p}  ) "},
      {u"a IN (1, {p}, 3) AND b NOT IN ('x')", u"( a IN ( 1, {p} ,  3) AND b NOT IN ( 'x') ) "},
  };
  for (const Case& c : cases) {
    const std::u16string first = WrittenBack(c.text);
    // Stops here on an empty text, because two empty texts would pass the fixed-point comparison
    // below.
    ASSERT_FALSE(first.empty()) << Narrow(c.text);
    if (c.written) {
      EXPECT_EQ(Narrow(first), Narrow(c.written));
    }
    // Compares trees, not texts, so the blanks and parentheses that the writer adds, as in "a = b"
    // to "( a = b ) ", make no difference.
    EXPECT_EQ(sqltest::ConditionShape(first.c_str()), sqltest::ConditionShape(c.text)) << Narrow(first);
    EXPECT_EQ(Narrow(WrittenBack(first)), Narrow(first)) << "a fixed point";
  }
}

// An operand that cannot write itself stops the writing.
class Unwritable : public sql::CSqlQueryNode {
 public:
  Unwritable() : CSqlQueryNode(sql::kOpColumn, nullptr, nullptr) {}
  bool WriteSql(std::u16string&, int32_t) override { return false; }
};

// The failing operand stands on the left of the sum and on the right of the minus, so a failure
// has to come back from either side.
TEST_F(SqlNodeText, FailingOperandFailsTheWrite) {
  sqltest::Held sum(new sql::CSqlQueryNode(sql::kOpAdd, new Unwritable, sqltest::Int(1)));
  std::u16string out;
  EXPECT_FALSE(sum->WriteSql(out, 0));
  sqltest::Held minus(new sql::CSqlQueryNode(sql::kOpUnaryMinus, sqltest::Int(1), new Unwritable));
  EXPECT_FALSE(minus->WriteSql(out, 0));
}

TEST_F(SqlNodeText, SpacedTextForm) {
  using sqltest::Int;
  struct Case {
    int32_t op;
    bool bRight;
    const char* text;
  } cases[] = {
      {sql::kOpAdd, true, " ( 1 + 2 )"},
      {sql::kOpEqual, true, " ( 1 = 2 )"},
      {sql::kOpXor, true, " ( 1 XOR 2 )"},
      {sql::kOpNot, false, " NOT 1"},
      {sql::kOpUnaryMinus, false, " - 1"},
      {sql::kOpNvl, true, " NVL( 1, 2 )"},
      {sql::kOpIsNull, false, "  1"},
  };
  // The comparison is exact down to the blanks. The is-null operator adds no word in this form:
  // only its operand appears.
  for (const Case& c : cases) {
    sqltest::Held node(new sql::CSqlQueryNode(c.op, Int(1), c.bRight ? Int(2) : nullptr));
    std::u16string out;
    node->WriteText(out);
    EXPECT_EQ(Narrow(out), c.text) << c.op;
  }
}

}  // namespace
