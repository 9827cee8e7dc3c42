// Comparisons of parsed conditions solved for their column by Optimize when
// the query was made with its creation flag, and "<>" rewritten.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/datetime/DateTime.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/functions/SqlFunctionNode.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;

class SqlComparisonRewrites : public sqltest::MachineBound {};

// The shape of the condition once optimized in its command.
std::string Optimized(const char16_t* text, bool bRewrite) {
  sql::SqlStatementOptions options;
  // The option reaches the command when the statement creates it, and Optimize later looks for it
  // there.
  options.bRewritePredicates = bRewrite;
  sql::CSqlStatus status;
  CSqlStatement statement(text, false, &status, options);
  EXPECT_EQ(statement.nParseChecked(), 1) << sqltest::Narrow(text);
  // The command made from a bare condition belongs to this function, which therefore releases it
  // at the end.
  auto* command = static_cast<sql::CSqlFilteredCommand*>(statement.pCommandFromExpression());
  if (!command) return "";
  CSqlQueryNode* where = command->pWhere();
  where->AddRef();
  // Optimize uses up the reference taken just above and returns a node that carries one, either
  // the same node or its replacement. Without the extra reference a replaced condition would be
  // released while the command still points to it.
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  command->SetWhere(optimized);
  // SetWhere has taken a reference of its own, so the one that came with the result is given back.
  optimized->Release();
  // The shape has to be read before the command is released, since the condition goes with it.
  const std::string shape = sqltest::Shape(command->pWhere());
  command->Release();
  return shape;
}

TEST_F(SqlComparisonRewrites, ComparisonsSolvedForTheirColumn) {
  // The first number in a group is the operator and the rest are its operands. For x - 10 > 3 the
  // shape (13 x 13) reads x > 13: the first 13 is the operator, the second is 3 + 10. A negative
  // factor turns 13 into 11. In 3 < x + 1 the sides are swapped first, giving x > 2. A factor of 0
  // cannot be divided by, so that comparison stays, as does 10 - x > 3. A "<>" becomes greater OR
  // less.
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
  // The condition is x * -4 > 10. Dividing by -4 gives 10 / -4 = -2.5 and turns the comparison
  // round, so x < -2.5 is expected. An integer division would lose the half.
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
  // The conversion works on a copy because the bound belongs to the node and is const. After it
  // the type is known to be a 64-bit real, which the byte copy below relies on.
  CTypedValue real(*bound);
  ASSERT_EQ(real.nConvert(kTypeReal64, 0, nullptr), 0);
  std::memcpy(&value, real.pData(), sizeof value);
  EXPECT_EQ(value, -2.5);
  // The rewritten comparison must belong to the command like the one it replaces.
  EXPECT_EQ(command.pWhere()->pContext(), &command);
}

TEST_F(SqlComparisonRewrites, LeftAloneWithoutTheCreationFlag) {
  EXPECT_EQ(Optimized(u"x * 2 > 10", false), "(13 (4 x 2) 10)");
  EXPECT_EQ(Optimized(u"a <> b", false), "(10 a b)");
}

TEST_F(SqlComparisonRewrites, BooleanComparedWithZeroOrOne) {
  // A comparison yields 0 or 1, so testing it against these bounds is the test itself or its
  // opposite. With the inner x = 1, "<= 0" and "< 1" hold only when it is false, "> 0" and ">= 1"
  // only when it is true. "> 1" fits neither and is kept as it stands.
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
    // The inner operator is an equality, so the operator at the top of the result tells the
    // outcome: still "=" for the same test, "<>" for its negation, anything else for a comparison
    // that was kept.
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

// A column of a given item type, named by a letter.
class TypedColumn : public CSqlQueryNode {
 public:
  // The item type is handed in because the rewrite of prefixes depends on it: dates, texts and
  // numbers take different ways.
  TypedColumn(int32_t itemType, char name) : CSqlQueryNode(sql::kOpColumn, nullptr, nullptr), m_type(itemType), m_name(name) {}
  int32_t GetItemType() override { return m_type; }
  // Keeps Optimize from treating the column as a value that it could compute in advance.
  bool IsConstant() override { return false; }
  // A range names its column twice, once for each bound, so the rewrite needs a second node. The
  // copy must again be a TypedColumn, or RewrittenShape would not recognise it and print its
  // letter.
  CSqlQueryNode* Clone(uintptr_t, uintptr_t) override { return new TypedColumn(m_type, m_name); }
  char Name() const noexcept { return m_name; }

 private:
  int32_t m_type;
  char m_name;
};

// An 8-bit text, as a literal of a statement outside Unicode mode holds it.
CTypedValue TextValue(const char* text) {
  CTypedValue value;
  value.SetAnsiText(text);
  return value;
}

// A literal as the rewrite leaves it: its text ("+max" when it stands for
// the text followed by the highest character) or its date and time.
std::string LiteralText(CSqlQueryNode* literal) {
  const CTypedValue* value = literal->GetValue();
  // Anything but a date and time is shown as its value. The suffix is made visible because it is
  // the only difference between the two bounds of a text range.
  if (value->nLowType() != kTypeDateTime) return sqltest::ValueText(*value) + (literal->HasMaxValueSuffix() ? "+max" : "");
  SDateTime when{};
  std::memcpy(&when, value->pData(), sizeof when);
  char text[40];
  // The time is printed in milliseconds since midnight, so 23 hours appear as 23 * 3600000 =
  // 82800000.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %u", unsigned{when.date.nYear}, unsigned{when.date.nMonth},
                unsigned{when.date.nDay}, when.nTimeMs);
  return text;
}

std::string RewrittenShape(CSqlQueryNode* node) {
  // The column is recognised before the general case, which would print its operator number and
  // lose the letter.
  if (auto* column = dynamic_cast<TypedColumn*>(node)) return std::string(1, column->Name());
  if (node->nOperator() == sql::kOpLiteral) return LiteralText(node);
  std::string out = "(" + std::to_string(node->nOperator());
  // The children are visited in the order of their slots until there is none left, so the shape
  // also fixes which side each operand is on.
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = node->NextChildSlot(iterator)) out += " " + RewrittenShape(*slot);
  return out + ")";
}

TEST_F(SqlComparisonRewrites, PrefixComparisonsBecomeRanges) {
  constexpr int32_t kLeft = 42, kDate = 34, kText = 2, kNumber = 4;
  // A date prefix becomes a half-open range: from its first moment (14) up to but not including
  // the next year, month, day or hour (11). "201502" runs from February 1 to March 1, and hour 23
  // of January 1 ends at 0 on January 2. Prefixes that are no date or have no successor stay. A
  // text prefix of exactly the asked length becomes a range too. A shorter one means the whole
  // text equals it, and a longer one is left alone.
  struct Case {
    int32_t itemType;
    int32_t length;
    const char* prefix;
    bool bLiteralFirst;
    const char* shape;
  } cases[] = {
      {kDate, 4, "2015", false, "(24 (14 x 2015-01-01 0) (11 x 2016-01-01 0))"},
      {kDate, 6, "201502", true, "(24 (14 x 2015-02-01 0) (11 x 2015-03-01 0))"},
      {kDate, 8, "20151231", false, "(24 (14 x 2015-12-31 0) (11 x 2016-01-01 0))"},
      {kDate, 10, "2015010123", false, "(24 (14 x 2015-01-01 82800000) (11 x 2015-01-02 0))"},
      {kDate, 4, "9999", false, "(9 (42 x 4) '9999')"},  // no date after it
      {kDate, 4, "0000", false, "(9 (42 x 4) '0000')"},
      {kDate, 4, "20a5", false, "(9 (42 x 4) '20a5')"},
      {kText, 3, "abc", false, "(24 (14 x 'abc') (11 x 'abc'+max))"},
      {kText, 5, "abc", true, "(9 x 'abc')"},  // shorter than the length: the whole text
      {kText, 2, "abc", false, "(9 (42 x 2) 'abc')"},
      {kText, 0, "", false, "(9 (42 x 0) '')"},
      {kNumber, 3, "abc", false, "(9 (42 x 3) 'abc')"},  // not compared as characters
  };
  for (const Case& c : cases) {
    sql::CSqlFilteredCommand command(false, {}, 2, false, true);
    auto* left = new sql::CSqlFunctionNode(kLeft, {new TypedColumn(c.itemType, 'x'), sqltest::Int(c.length)});
    auto* literal = new sql::CSqlLiteralNode(TextValue(c.prefix));
    // The literal may stand on either side. The expected shapes have the column on the left in
    // both cases.
    command.SetWhere(c.bLiteralFirst ? new CSqlQueryNode(sql::kOpEqual, literal, left)
                                     : new CSqlQueryNode(sql::kOpEqual, left, literal));
    CSqlQueryNode* where = command.pWhere();
    where->AddRef();
    CSqlQueryNode* optimized = where->Optimize(0, 0);
    command.SetWhere(optimized);
    optimized->Release();
    EXPECT_EQ(RewrittenShape(command.pWhere()), c.shape) << c.prefix << " " << c.length;
  }
}

TEST_F(SqlComparisonRewrites, PrefixComparisonLeftAloneWithoutTheCreationFlag) {
  sql::CSqlFilteredCommand command(false, {}, 2, false, false);
  command.SetWhere(new CSqlQueryNode(sql::kOpEqual,
                                     new sql::CSqlFunctionNode(42, {new TypedColumn(34, 'x'), sqltest::Int(4)}),
                                     new sql::CSqlLiteralNode(TextValue("2015"))));
  CSqlQueryNode* where = command.pWhere();
  where->AddRef();
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  command.SetWhere(optimized);
  optimized->Release();
  // Without the flag the function call stays around the column and no range is made.
  EXPECT_EQ(RewrittenShape(command.pWhere()), "(9 (42 x 4) '2015')");
}

// One table W: a date column D and a text column S.
class DatedTable : public sql::ISqlTableDescriptions {
 public:
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    // The answer points into this object, so the table must live as long as the resolver and the
    // statement that use it.
    return sql::bSameSqlName(name, m_table.Name) ? &m_table : nullptr;
  }

 private:
  // The first number of each column is its item type, the same 34 and 2 that the cases above use
  // for a date and a text.
  sql::SqlTableDescription m_table{u"W", {{u"D", {34, 8, 0, 0, 0, 1}}, {u"S", {2, 20, 0, 0, 0, 1}}}};
};

// The WHERE condition of a checked SELECT on W, once optimized.
std::string OptimizedWhere(const char16_t* text) {
  sql::SqlStatementOptions options;
  options.bRewritePredicates = true;
  sql::CSqlStatus status;
  // The tables and the resolver are declared before the statement, so they are destroyed after it.
  DatedTable tables;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(text, false, &status, options);
  EXPECT_EQ(statement.nRunChecked(resolver), 1) << sqltest::Narrow(text);
  // Here the statement keeps the command, so unlike in Optimized there is no Release of it at the
  // end.
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  // An empty result makes the comparison in the test fail with a readable difference, where going
  // on would use a null pointer.
  if (!command || !command->pWhere()) return "";
  CSqlQueryNode* where = command->pWhere();
  where->AddRef();
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  command->SetWhere(optimized);
  optimized->Release();
  return sqltest::Shape(command->pWhere());
}

TEST_F(SqlComparisonRewrites, PrefixOfACheckedColumnBecomesARange) {
  // This shape shows a date only by its type, so both bounds read type26. The six digits stand for
  // December 2015, a range that ends at the start of 2016.
  EXPECT_EQ(OptimizedWhere(u"SELECT * FROM W WHERE LEFT(D, 6) = '201512'"), "(24 (14 W.D type26) (11 W.D type26))");
  // Both bounds print as 'ab' because this shape leaves out the suffix for the highest character,
  // which RewrittenShape shows as "+max".
  EXPECT_EQ(OptimizedWhere(u"SELECT * FROM W WHERE LEFT(S, 2) = 'ab'"), "(24 (14 W.S 'ab') (11 W.S 'ab'))");
  EXPECT_EQ(OptimizedWhere(u"SELECT * FROM W WHERE LEFT(S, 4) = 'ab'"), "(9 W.S 'ab')");
}

}  // namespace
