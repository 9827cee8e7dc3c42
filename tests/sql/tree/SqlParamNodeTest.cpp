// Parameters bound to the values of a run: replaced by literals, matched by
// name or by position, dropped with their predicate when they have no value,
// and reported by message 42 when they must be given.
#include <gtest/gtest.h>

#include <cstring>

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;
using sqltest::RowValue;

// The name keeps its braces, while the values are added under the bare name. The location runs
// from column 10 to 14, the two figures that the missing-parameter message is checked against.
CSqlQueryNode* Param(const char16_t* name, int32_t position = 1) {
  return new sql::CSqlParamNode(position, name, sql::kParamPlain, SqlLocation{0, 0, 10, 0, 14, nullptr});
}

CSqlQueryNode* Node(int32_t op, CSqlQueryNode* left, CSqlQueryNode* right) { return new CSqlQueryNode(op, left, right); }

// Binds the condition held in holder; false when the binding failed.
bool Bind(CSqlQueryNode*& holder, const sql::CSqlParameterSet& parameters, sql::CSqlStatus* status, bool bRequired) {
  // The holder is passed by reference because binding can put a literal in the parameter's place
  // or leave null. After the call only the holder may be used, and the caller releases whatever it
  // still holds.
  return CSqlQueryNode::BindParametersOfOperand(holder, parameters, status, bRequired);
}

class SqlParamNode : public sqltest::MachineBound {
 protected:
  // a = {p} AND b = 2
  static CSqlQueryNode* Condition() {
    // The two columns are RowValue nodes, which are never constant, so neither comparison can be
    // taken for a constant one.
    CSqlQueryNode* condition = Node(sql::kOpAnd, Node(sql::kOpEqual, new RowValue(1), Param(u"{p}")),
                                    Node(sql::kOpEqual, new RowValue(1), Int(2)));
    // This reference belongs to the caller, who passes the pointer to Bind and releases what comes
    // back.
    condition->AddRef();
    return condition;
  }
};

// A null value counts as no value: the null rows expect the same as the absent ones, dropped when
// optional and refused when required.
TEST_F(SqlParamNode, PresentAbsentNullAndRequired) {
  Held bOnly(Node(sql::kOpEqual, new RowValue(1), Int(2)));
  CTypedValue nullValue = sqltest::IntValue(5);
  // Only the null mark is added; the value was built from 5, so the binding has to look at the
  // mark and not at the number.
  nullValue.SetMarkerBits(kTypeNullBit);
  struct Case {
    const char* name;
    bool bGiven, bNull, bRequired;
    // When bBinds is true and bKeepsBoth false, the comparison with the parameter is gone and the
    // AND has given way to its other side.
    bool bBinds, bKeepsBoth;
  } cases[] = {
      {"given", true, false, false, true, true},       {"given, required", true, false, true, true, true},
      {"absent", false, false, false, true, false},    {"null", true, true, false, true, false},
      {"absent, required", false, false, true, false, false},
      {"null, required", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    sql::CSqlParameterSet parameters;
    // A row without a value leaves the set empty, which is how a parameter is absent.
    if (c.bGiven) parameters.AddNamed(u"p", c.bNull ? nullValue : sqltest::IntValue(5));
    sql::CSqlStatus status;
    CSqlQueryNode* condition = Condition();
    EXPECT_EQ(Bind(condition, parameters, &status, c.bRequired), c.bBinds) << c.name;
    if (!c.bBinds) {
      EXPECT_EQ(status.nLastMessage(), sql::kMsgMissingParameter) << c.name;
      // The message carries the name without its braces.
      EXPECT_EQ(status.First().text, u"p");
      EXPECT_EQ(status.First().firstColumn, 10);
      EXPECT_EQ(status.First().lastColumn, 14);
    } else if (c.bKeepsBoth) {
      EXPECT_FALSE(status.bHasMessage());
      // The literal stands exactly where the parameter stood, on the right of the first
      // comparison.
      CSqlQueryNode* literal = condition->pLeft()->pRight();
      ASSERT_EQ(literal->nOperator(), sql::kOpLiteral) << c.name;
      Held five(Int(5));
      EXPECT_TRUE(literal->IsSame(*five));
    } else {
      EXPECT_TRUE(condition->IsSame(*bOnly)) << c.name << ": the AND keeps b = 2 only";
    }
    // Binding may leave the holder null, so the release depends on it.
    if (condition) condition->Release();
  }
}

// Off the server "LIKE {p}%" is the range from the value up to the value
// followed by the highest character.
TEST_F(SqlParamNode, APrefixOffTheServerKeepsTheTextsItStarts) {
  // With "ab" the range starts at 'ab': 'abzzz' lies inside, 'ac' above it, 'aa' and 'a' below. A
  // percent sign inside the value is an ordinary character, so "5%" matches '5%x' but not '50'.
  struct Case {
    const char16_t* text;
    const char* value;  // 8-bit: a wide text needs a column's collation
    int truth;
  } cases[] = {
      {u"'abc' LIKE {p}%", "ab", 1}, {u"'ab' LIKE {p}%", "ab", 1},   {u"'abzzz' LIKE {p}%", "ab", 1},
      {u"'ac' LIKE {p}%", "ab", 0},  {u"'aa' LIKE {p}%", "ab", 0},   {u"'a' LIKE {p}%", "ab", 0},
      {u"'5%x' LIKE {p}%", "5%", 1}, {u"'50' LIKE {p}%", "5%", 0},
  };
  for (const Case& c : cases) {
    sql::SqlStatementOptions options;
    // Set before the parse, because the statement receives its options in the constructor.
    options.bNoServer = true;
    CSqlStatement statement(c.text, false, nullptr, options);
    ASSERT_EQ(statement.nParseChecked(), 1) << sqltest::Narrow(c.text);
    sql::CSqlCommand* command = statement.pCommandFromExpression();
    ASSERT_NE(command, nullptr);
    CTypedValue value;
    value.SetType(kTypeAnsiString);
    value.nSetTextA(c.value, static_cast<uint32_t>(std::strlen(c.value)));
    // A null mark left on the value would make the parameter count as missing, and the LIKE would
    // be dropped instead of evaluated.
    value.ClearMarkerBits();
    sql::CSqlParameterSet parameters;
    parameters.AddNamed(u"p", value);
    EXPECT_TRUE(command->bBindParameters(parameters, nullptr));
    CTypedValue out;
    // Evaluated after the binding, when the parameter has already become the literal text.
    static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->Evaluate(out, 0);
    EXPECT_EQ(sqltest::TruthOf(out), c.truth) << sqltest::Narrow(c.text) << " with " << c.value;
    command->Release();
  }
}

// There is no AND with another side to keep, so the holder itself becomes null and nothing is left
// to release.
TEST_F(SqlParamNode, APredicateAloneVanishes) {
  CSqlQueryNode* condition = Node(sql::kOpEqual, new RowValue(1), Param(u"{p}"));
  condition->AddRef();
  EXPECT_TRUE(Bind(condition, sql::CSqlParameterSet(), nullptr, false));
  EXPECT_EQ(condition, nullptr);
}

TEST_F(SqlParamNode, AConditionOptimisedBeforeTheRunKeepsItsParameter) {
  // Both operands look constant, yet the sum must not be folded while the parameter has no value.
  // The reference is taken on the node that Optimize returns, which need not be the one passed in.
  CSqlQueryNode* condition = Node(sql::kOpAdd, Int(1), Param(u"{p}"))->Optimize(0, 0);
  condition->AddRef();
  ASSERT_EQ(condition->nOperator(), sql::kOpAdd);
  EXPECT_EQ(condition->pRight()->nOperator(), sql::kOpParameter);
  sql::CSqlParameterSet parameters;
  parameters.AddNamed(u"p", sqltest::IntValue(5));
  ASSERT_TRUE(Bind(condition, parameters, nullptr, true));
  EXPECT_EQ(condition->pRight()->nOperator(), sql::kOpLiteral);
  condition->Release();
}

// Names match whatever their case, also beyond ASCII: the capital accented letter finds the value
// added in small letters.
TEST_F(SqlParamNode, MatchedByNameOrByPosition) {
  sql::CSqlParameterSet byName;
  byName.AddNamed(u"nom", sqltest::IntValue(1));
  byName.AddNamed(u"elan", sqltest::IntValue(2));
  for (const char16_t* name : {u"{Nom}", u"{NOM}", u"{\u00c9lan}"}) {
    CSqlQueryNode* holder = Param(name);
    holder->AddRef();
    ASSERT_TRUE(Bind(holder, byName, nullptr, true));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->nOperator(), sql::kOpLiteral);
    holder->Release();
  }

  sql::CSqlParameterSet byPosition;
  // The list has no names, so a named parameter is matched by its position too. Positions count
  // from 1: position 3 gets 30, while 0 and 4 fall outside the three values and count as absent.
  byPosition.SetList({sqltest::IntValue(10), sqltest::IntValue(20), sqltest::IntValue(30)});
  for (int32_t position : {1, 3, 4, 0}) {
    CSqlQueryNode* holder = position == 3 ? new sql::CSqlParamNode(3, u"?", sql::kParamPositional, {})
                                          : Param(u"{nom}", position);
    holder->AddRef();
    ASSERT_TRUE(Bind(holder, byPosition, nullptr, false));
    if (position == 0 || position == 4) {
      EXPECT_EQ(holder, nullptr) << position;
      // The holder is null here, so the comparison and the release below are skipped.
      continue;
    }
    ASSERT_NE(holder, nullptr);
    Held expected(Int(position * 10));
    EXPECT_TRUE(holder->IsSame(*expected)) << position;
    holder->Release();
  }
}

TEST_F(SqlParamNode, ConvertedToTheCheckedType) {
  auto* param = static_cast<sql::CSqlParamNode*>(Param(u"{n}"));
  // The type must be set before binding, which converts the value to it: the text "12" becomes the
  // 32-bit integer 12.
  param->SetCheckedType(5);  // a 32-bit integer column
  CSqlQueryNode* holder = param;
  holder->AddRef();
  sql::CSqlParameterSet parameters;
  CTypedValue text;
  text.SetString(u"12");
  parameters.AddNamed(u"n", text);
  ASSERT_TRUE(Bind(holder, parameters, nullptr, true));
  ASSERT_NE(holder, nullptr);
  // The type is checked on its own, so that a failure tells a missing conversion from a wrong
  // number.
  EXPECT_EQ(holder->GetValue()->nLowType(), kTypeInt32);
  Held twelve(Int(12));
  EXPECT_TRUE(holder->IsSame(*twelve));
  holder->Release();
}

// One table T: a 32-bit integer column N and a text column S.
class NumberTable : public sql::ISqlTableDescriptions {
 public:
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    return sql::bSameSqlName(name, m_table.Name) ? &m_table : nullptr;
  }

 private:
  // N has item type 5, the type set by hand in the test above; here the check of the statement has
  // to find it through the column.
  sql::SqlTableDescription m_table{u"T", {{u"N", {5, 4, 0, 0, 0, 1}}, {u"S", {2, 20, 0, 0, 0, 1}}}};
};

// The WHERE condition of a SELECT on T, checked, then bound with p as the text 12.
std::string BoundWhere(const char16_t* text, SqlLocation* valueAt = nullptr) {
  sql::CSqlStatus status;
  NumberTable tables;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(text, false, &status, sql::SqlStatementOptions{});
  // The check comes before the binding, because it is what gives the parameter the type of its
  // column.
  EXPECT_EQ(statement.nRunChecked(resolver), 1) << sqltest::Narrow(text);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  // An empty shape matches no expected one, so the caller's comparison fails instead of a null
  // command being used.
  if (!command) return "";
  sql::CSqlParameterSet parameters;
  CTypedValue twelve;
  twelve.SetString(u"12");
  parameters.AddNamed(u"p", twelve);
  EXPECT_TRUE(command->bBindParameters(parameters, &status));
  // The place is copied only when the condition has a right operand; otherwise the caller's
  // location stays as it was.
  if (valueAt && command->pWhere() && command->pWhere()->pRight())
    *valueAt = command->pWhere()->pRight()->EndLocation();
  return sqltest::Shape(command->pWhere());
}

// In the shapes a bare 12 is a number and L'12' is still the text that was bound. The parameter is
// converted in each comparison, whatever its place in the list. In the last row it is an operand
// of the sum and not compared with N, so it stays a text.
TEST_F(SqlParamNode, TakesTheTypeOfTheColumnItIsComparedWith) {
  struct Case {
    const char16_t* text;
    const char* shape;
  } cases[] = {
      {u"SELECT * FROM T WHERE N = {p}", "(9 T.N 12)"},
      {u"SELECT * FROM T WHERE N IN ({p}, 3)", "(22 T.N 12 3)"},
      {u"SELECT * FROM T WHERE N IN (3, {p})", "(22 T.N 3 12)"},
      {u"SELECT * FROM T WHERE N < ANY ({p}, 3)", "(25 (11 T.N 12) (11 T.N 3))"},
      {u"SELECT * FROM T WHERE N >= ALL (3, {p})", "(24 (14 T.N 3) (14 T.N 12))"},
      {u"SELECT * FROM T WHERE N BETWEEN {p} AND 20", "(23 T.N 12 20)"},
      {u"SELECT * FROM T WHERE N + {p} = 3", "(9 (0 T.N L'12') 3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundWhere(c.text), c.shape) << sqltest::Narrow(c.text);
}

// Columns count from 0 and the last one is included: the brace opens at 26, the name is at 27 and
// the closing brace at 28. The literal has to take these over from the parameter it replaces.
TEST_F(SqlParamNode, TheBoundValueKeepsTheParametersPlace) {
  SqlLocation at{};
  ASSERT_EQ(BoundWhere(u"SELECT * FROM T WHERE N = {p}", &at), "(9 T.N 12)");
  EXPECT_EQ(at.first_line, 0);
  EXPECT_EQ(at.first_column, 26) << "where {p} begins";
  EXPECT_EQ(at.last_column, 28);
}

// A value assigned whole is compared with nothing: the column checked before
// it does not lend it its type.
TEST_F(SqlParamNode, AnAssignedParameterKeepsItsValuesType) {
  sql::CSqlStatus status;
  NumberTable tables;
  sql::CSqlDescNameResolver resolver(&status, tables);
  // N = N comes first on purpose: it makes the integer column the last one checked before {p}. If
  // its type were carried over, the binding would try to turn "abc" into an integer.
  CSqlStatement statement(u"UPDATE T SET N = N, S = {p}", false, &status, sql::SqlStatementOptions{});
  ASSERT_EQ(statement.nRunChecked(resolver), 1);
  auto* update = dynamic_cast<sql::CSqlUpdateCommand*>(statement.pCommand());
  ASSERT_NE(update, nullptr);
  sql::CSqlParameterSet parameters;
  CTypedValue text;
  text.SetString(u"abc");
  parameters.AddNamed(u"p", text);
  ASSERT_TRUE(update->bBindParameters(parameters, &status));
  // The size is asserted first because the next line reads the second assignment.
  ASSERT_EQ(update->Assignments.size(), 2u);
  EXPECT_EQ(sqltest::Shape(update->Assignments[1].pValue), "L'abc'");
}

}  // namespace
