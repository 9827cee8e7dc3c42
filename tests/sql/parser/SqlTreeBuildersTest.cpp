// The trees the grammar's builders make from real statements: literal
// values, names, parameters, operators, IS NULL, BETWEEN and IN lists; the
// rewrites into plain comparisons; the pieces handed on without leaks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/datetime/DateTime.h"
#include "common/values/TypeCodes.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDefinitionCommands.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/functions/SqlAggregateNode.h"
#include "sql/tree/functions/SqlCallNodes.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/predicates/SqlBetweenNode.h"
#include "sql/tree/predicates/SqlInListNode.h"
#include "sql/tree/predicates/SqlIsNullNode.h"
#include "sql/tree/predicates/SqlLikeNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

using sql::CSqlQueryNode;

using sqltest::ConditionShape;
using sqltest::Narrow;
using sqltest::Shape;
using sqltest::ValueText;

// In the expected trees a node is its operator number followed by its operands; "!" marks a
// negated node and ?n the n-th parameter. The numbers can be read off the cases: 24 is AND, 25 OR,
// 9 equal, 10 not equal, 11 to 14 the orderings <, <=, > and >=. Nesting shows precedence: in the
// second case XOR sits below OR, so it binds tighter.
TEST(SqlTreeBuilders, ConditionsBecomeTrees) {
  struct Case {
    const char16_t* text;
    // Asks for plain comparisons. NOT is then pushed down to the leaves, which turns AND into OR,
    // and "a BETWEEN 1 AND 2" becomes a >= 1 AND a <= 2. Without it NOT stays a node of its own
    // and BETWEEN keeps its three operands.
    bool bRewrite;
    const char* tree;
  } cases[] = {
      {u"a = 1 AND b <> 'x'", false, "(24 (9 a 1) (10 b 'x'))"},
      {u"a < 1 OR b >= 2 XOR c > 3", false, "(25 (11 a 1) (133 (14 b 2) (13 c 3)))"},
      {u"-a + 2 * t.b[3] <= 4 / (c - 1)", false, "(12 (0 (3 a) (4 2 t.b[3])) (5 4 (2 c 1)))"},
      {u"NOT a = 1", false, "(26 (9 a 1))"},
      {u"NOT a = 1", true, "(10 a 1)"},                      // negated in place
      {u"NOT (a = 1 AND b IS NULL)", true, "(25 (10 a 1) (33! b))"},
      {u"a IS NULL OR b IS NOT NULL", false, "(25 (33 a) (33! b))"},
      {u"a BETWEEN 1 AND 2", false, "(23 a 1 2)"},
      {u"a NOT BETWEEN 1 AND 2", false, "(23! a 1 2)"},
      {u"a BETWEEN 1 AND 2", true, "(24 (14 a 1) (12 a 2))"},
      {u"a NOT BETWEEN 1 AND 2", true, "(25 (11 a 1) (13 a 2))"},
      {u"a IN (1, {p}, 3)", false, "(22 a 1 ?1 3)"},
      {u"a NOT IN (-5)", false, "(22! a -5)"},
      {u"a IN {p}", false, "(22 a ?1)"},
      {u"a = ANY (1, 2) AND b <> ALL (3)", false, "(24 (22 a 1 2) (22! b 3))"},
      {u"NVL(a, NULL) = IFNULL(b, L'w')", false, "(9 (6 a NULL) (8 b L'w'))"},
      {u"[my col] = 1 AND \"other col\" = 2", false, "(24 (9 my col 1) (9 other col 2))"},
      {u"{p} = 1 AND {q} = ?", false, "(24 (9 ?1 1) (9 ?2 ?3))"},
      // Other quantified comparisons over a list compare with each value.
      {u"a < ANY (1, 2)", false, "(25 (11 a 1) (11 a 2))"},
      {u"a <> SOME (1, -2)", false, "(25 (10 a 1) (10 a -2))"},
      {u"a >= ALL (1, {p}, 3)", false, "(24 (24 (14 a 1) (14 a ?1)) (14 a 3))"},
      {u"a = ALL (3)", false, "(9 a 3)"},
      {u"UPPER(a) = 'X'", false, "(9 (45 a) 'X')"},
      {u"LEFT(a, (SELECT b FROM t)) = 'X'", false, "(9 (42 a (58)) 'X')"},
      {u"LEFT(a, (SELECT b FROM t UNION SELECT c FROM u)) = 'X'", false, "(9 (42 a (58)) 'X')"},
      {u"CAST(a AS INTEGER) = 1", false, "(9 (135 a) 1)"},
      {u"KS.MaProc(a) = 1", false, "(9 (73 a) 1)"},
      {u"a SOUND LIKE b", false, "(9 (95 a) (95 b))"},
      {u"a SOUND2 LIKE 'x'", false, "(9 (96 a) (96 'x'))"},
      {u"a REGEXP 'x+' OR a NOT RLIKE b", false, "(25 (152 a 'x+') (153! a b))"},
      {u"REGEXP_LIKE(a, 'x') AND a ~ 'y' AND a !~ 'z'", false, "(24 (24 (155 a 'x') (154 a 'y')) (154! a 'z'))"},
      {u"EXISTS (SELECT b FROM t)", false, "(58)"},
      {u"NOT EXISTS (SELECT b FROM t)", true, "(58!)"},
      {u"a IN (SELECT b FROM t) OR a NOT IN (SELECT c FROM u)", false, "(25 (58 a) (58 a))"},
  };
  // The text is the label, since a wrong tree alone would not tell which case failed.
  for (const Case& c : cases) EXPECT_EQ(ConditionShape(c.text, c.bRewrite), c.tree) << Narrow(c.text);
}

TEST(SqlTreeBuilders, WhereClauseBecomesTheCommandsCondition) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM t WHERE a = 1 OR b IS NULL", false, &status);
  // Returns 1 for success like the locked run; the command may be asked for only after that.
  ASSERT_EQ(statement.nParseChecked(), 1);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(Shape(command->pWhere()), "(25 (9 a 1) (33 b))");
  // The condition knows the command it belongs to, the same link that a wrapped bare condition
  // gets.
  EXPECT_EQ(command->pWhere()->pContext(), command);
  EXPECT_EQ(command->pWhere()->nReferences(), 1) << "the statement kept no reference";
}

// ALL joins its comparisons with AND, ANY with OR. The list is replaced by this tree before the
// DELETE receives its condition, so the command sees two ordinary comparisons.
TEST(SqlTreeBuilders, QuantifiedListKeepsTheDeletesCondition) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"DELETE FROM t WHERE a > ALL (1, 2)", false, &status);
  ASSERT_EQ(statement.nParseChecked(), 1);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(Shape(command->pWhere()), "(24 (13 a 1) (13 a 2))");
}

// The comparisons are paired by halves instead of being chained. 1024 values are 2 to the power of
// 10, so ten levels of OR suffice; the comparison and its operands add two more, which gives the
// limit of 12. A chain would be over a thousand levels deep, and so would any recursive walk over
// it.
TEST(SqlTreeBuilders, ALongQuantifiedListMakesAShallowTree) {
  std::u16string text = u"a < ANY (0";
  // Adds 1023 values to the 0 already there, 1024 in all.
  for (int i = 1; i < 1024; ++i) text += u", " + std::u16string(1, u'1');
  text += u")";
  sql::CSqlStatus status;
  CSqlStatement statement(text.c_str(), false, &status);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  EXPECT_LE(sql::GetTreeDepth(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()), 12);
  // The wrapping command comes with a reference for the caller, so each test that asks for one has
  // to release it.
  command->Release();
}

// The number of digits picks the integer type, not the value: nine digits give 32 bits, ten give
// 64, even for 1234567890, which would fit into 32. An exponent form with a small whole value
// turns into an integer, so 1.5E1 is 15, while 1E40 stays real.
TEST(SqlTreeBuilders, NumberLiterals) {
  struct Case {
    const char16_t* text;
    bool bNegative;
    // The sign is passed apart from the digits. It doesn't change the type: 2147483648 negated
    // would fit into 32 bits but stays a 64-bit value.
    uint8_t type;
    int64_t integer;  // for the integer types
    double real;      // for the real type
  } cases[] = {
      {u"123456789", false, kTypeInt32, 123456789, 0},
      {u"1234567890", false, kTypeInt64, 1234567890, 0},
      {u"12345678901", false, kTypeInt64, 12345678901, 0},
      {u"123456789012345678", false, kTypeInt64, 123456789012345678, 0},
      {u"2147483648", true, kTypeInt64, -2147483648LL, 0},
      {u"999999999", true, kTypeInt32, -999999999, 0},
      {u"2E3", false, kTypeInt32, 2000, 0},
      {u"1.5E1", false, kTypeInt32, 15, 0},
      {u"1.5", false, kTypeReal64, 0, 1.5},
      {u"1.5", true, kTypeReal64, 0, -1.5},
      {u"1E-2", false, kTypeReal64, 0, 0.01},
      {u"1E40", false, kTypeReal64, 0, 1e40},
      {u"10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", false,
       kTypeReal64, 0, 1e103},  // more than 100 digits keep their magnitude
  };
  // The empty statement is never parsed; it serves as the owner of the objects its builders make.
  CSqlStatement statement(u"", false, nullptr);
  for (const Case& c : cases) {
    // A reference is enough, because the literal stays with the statement until something takes it
    // over.
    const CTypedValue& value = statement.pNewNumberLiteral(c.text, c.bNegative)->Value;
    // Has to stop the test on a mismatch, as the type decides how many bytes are copied out below.
    ASSERT_EQ(value.nLowType(), c.type) << Narrow(c.text);
    if (c.type == kTypeInt32) {
      int32_t n = 0;
      // Copies the bytes instead of casting the pointer, so the value's storage needs no
      // particular alignment.
      std::memcpy(&n, value.pData(), sizeof n);
      EXPECT_EQ(n, c.integer) << Narrow(c.text);
    } else if (c.type == kTypeInt64) {
      int64_t n = 0;
      std::memcpy(&n, value.pData(), sizeof n);
      EXPECT_EQ(n, c.integer) << Narrow(c.text);
    } else {
      double d = 0;
      std::memcpy(&d, value.pData(), sizeof d);
      // Allows for the last few bits of rounding, since the digits are converted from decimal.
      EXPECT_DOUBLE_EQ(d, c.real) << Narrow(c.text);
    }
  }
  EXPECT_EQ(statement.PendingObjects().size(), std::size(cases)) << "each value waits in the statement";
}

// The outer quotes go. A doubled quote, an escaped quote and a doubled backslash each shrink to
// one character, but a backslash before any other letter stays as written: \n remains two
// characters and does not become a line break.
TEST(SqlTreeBuilders, StringLiterals) {
  struct Case {
    const char16_t* text;
    // Set for a literal with a prefix such as L; the expected value then shows the L too.
    int32_t bWide;
    const char* value;
  } cases[] = {
      {u"'it''s'", 0, "'it's'"},     {u"'it\\'s'", 0, "'it's'"},   {u"'a\\\\b'", 0, "'a\\b'"},
      {u"'a\\nb'", 0, "'a\\nb'"},    {u"''", 0, "''"},             {u"'x'", 1, "L'x'"},
      {u"'", 0, "''"},  // one byte short of a literal
  };
  CSqlStatement statement(u"", false, nullptr);
  for (const Case& c : cases)
    EXPECT_EQ(ValueText(statement.pNewStringLiteral(c.text, c.bWide)->Value), c.value) << Narrow(c.text);
  // The flag is 0 here, yet the value comes out wide: the statement's mode is enough by itself.
  CSqlStatement unicode(u"", true, nullptr);
  EXPECT_EQ(ValueText(unicode.pNewStringLiteral(u"'x'", 0)->Value), "L'x'") << "a Unicode statement's texts are wide";
}

// A full timestamp becomes a binary structure, whereas a date or a time alone becomes a row of
// digits without separators: 8 for a date, 9 for a time with its milliseconds.
TEST(SqlTreeBuilders, OdbcEscapes) {
  CSqlStatement statement(u"", false, nullptr);
  // Taken as a copy, so it does not depend on the literal that stays in the statement.
  CTypedValue dateTime = statement.pNewOdbcDateTime(u"{ts '2024-02-03 04:05:06.007'}")->Value;
  ASSERT_EQ(dateTime.nLowType(), kTypeDateTime);
  SDateTime fields{};
  std::memcpy(&fields, dateTime.pData(), sizeof fields);
  EXPECT_EQ(fields.date.nYear, 2024);
  EXPECT_EQ(fields.date.nMonth, 2);
  EXPECT_EQ(fields.date.nDay, 3);
  // The time of day is one count of milliseconds: 04:05:06.007 is 14706 seconds and 7
  // milliseconds, 14706007.
  EXPECT_EQ(fields.nTimeMs, ((4u * 60 + 5) * 60 + 6) * 1000 + 7);
  struct Case {
    const char16_t* text;
    bool bDate;
    // A field that is missing or out of range becomes zeros and leaves its neighbours alone:
    // 10:61:00 keeps the hour and gives 10, 00, 00 and 000.
    const char* digits;
  } cases[] = {
      {u"{d '2024-02-03'}", true, "20240203"},
      {u"{ d  '1999-12-31'}", true, "19991231"},
      {u"{d '2024-02'}", true, "20240200"},  // one field short
      {u"{t '10:61:00'}", false, "100000000"},  // minutes out of range stay 0
      {u"{t '23:59:59.999'}", false, "235959999"},
      {u"{t '24:00:00'}", false, "000000000"},
  };
  for (const Case& c : cases) {
    CTypedValue value = c.bDate ? statement.pNewOdbcDate(c.text)->Value : statement.pNewOdbcTime(c.text)->Value;
    EXPECT_EQ(value.nLowType(), c.bDate ? kTypeAnsiDateText : kTypeAnsiTimeText);
    // A bad field does not make the value null.
    EXPECT_FALSE(value.bIsNull());
    // Takes exactly as many bytes as there are expected digits, so the stored text needs no
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(value.pData()), std::strlen(c.digits)), c.digits)
        << Narrow(c.text);
  }
}

// A name passes through two steps: pQualifiedName collects base, table, name and subscript in a
// token, and pColumnRef uses the token up and makes the column name. The token is gone after a
// refusal as well.
TEST(SqlTreeBuilders, ColumnReferences) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"", false, &status);
  // In this order the third number is the first column and the fifth the last: the name stands at
  // 5 to 6.
  const SqlLocation base{0, 0, 0, 0, 1, nullptr}, table{0, 0, 3, 0, 3, nullptr}, name{0, 0, 5, 0, 6, nullptr};
  // The last argument is the subscript; the names without one pass -1.
  sql::CSqlNameToken* plain = statement.pQualifiedName(nullptr, {}, nullptr, {}, u"c", name, 2);
  sql::CSqlColumnName* column = statement.pColumnRef(plain);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->Qualifier(), u"");
  EXPECT_EQ(column->nSubscript(), 2);
  EXPECT_EQ(column->NameLocation().first_column, 5);
  sql::CSqlNameToken* qualified = statement.pQualifiedName(nullptr, {}, u"t", table, u"c", name, -1);
  column = statement.pColumnRef(qualified);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->Qualifier(), u"t");
  EXPECT_EQ(column->QualifierLocation().first_column, 3);
  EXPECT_EQ(statement.PendingObjects().size(), 2u) << "the tokens went, the names wait";
  sql::CSqlNameToken* tooDeep = statement.pQualifiedName(u"db", base, u"t", table, u"c", name, -1);
  // A column takes a table at most; a base in front of it is refused with message 47, placed at
  // the name and not at the base.
  EXPECT_EQ(statement.pColumnRef(tooDeep), nullptr);
  EXPECT_EQ(status.First().number, 47);
  EXPECT_EQ(status.First().firstColumn, 5);
  EXPECT_EQ(status.First().lastColumn, 6);
  // Still the two column names from before: the refused token was freed and nothing took its
  // place.
  EXPECT_EQ(statement.PendingObjects().size(), 2u);
  // The delimiters are removed but the inside is left as it is, so a quote doubled within the name
  // is still doubled.
  EXPECT_EQ(std::u16string(statement.pIdentifier(u"[my col]")), u"my col");
  EXPECT_EQ(std::u16string(statement.pIdentifier(u"\"a\"\"b\"")), u"a\"\"b") << "doubled quotes stay";
}

// A new piece is held by the statement first and changes owner when a list accepts it. Counting
// what is still pending after each step shows that no piece has two owners and none is lost.
TEST(SqlTreeBuilders, ListsTakeTheirPiecesOver) {
  CSqlStatement statement(u"", false, nullptr);
  const SqlLocation span{0, 0, 2, 0, 4, nullptr};
  CSqlQueryNode* parameter = statement.pNewParameter(u"{p}", 0, span);
  sql::CSqlLiteralList* list = statement.pNewParamList(parameter);
  statement.AddLiteral(list, statement.pNewNumberLiteral(u"7", 0), span);
  ASSERT_EQ(list->Entries.size(), 2u);
  EXPECT_EQ(list->Entries[0].parameter, parameter);
  // The pending entry was dropped when the list took its own reference; otherwise the count would
  // be 2.
  EXPECT_EQ(parameter->nReferences(), 1) << "the list holds the parameter alone";
  EXPECT_EQ(list->Entries[1].span.first_column, 2);
  EXPECT_TRUE(statement.PendingNodes().empty());
  EXPECT_EQ(statement.PendingObjects().size(), 1u) << "the literal value went into the list";
  CSqlQueryNode* node = statement.pNullNode();
  sql::CSqlExprList* expressions = statement.pNewExprList(node);
  // A null name stands for the "?" form. The call returns the list it was given, so additions can
  // be chained.
  EXPECT_EQ(statement.AddExpr(expressions, statement.pNewParameter(nullptr, 4, span)), expressions);
  ASSERT_EQ(expressions->Nodes().size(), 2u);
  // Position 2, although it is the first parameter in this list: {p} above took position 1, and
  // the numbering runs through the whole statement.
  EXPECT_EQ(static_cast<sql::CSqlParamNode*>(expressions->Nodes()[1])->nPosition(), 2);
  EXPECT_TRUE(statement.PendingNodes().empty());
  sql::CSqlColumnList* columns = statement.pNewColumnList(statement.pNamedColumn(u"a", span));
  statement.AddColumn(columns, statement.pNamedColumn(u"b", span));
  ASSERT_EQ(columns->Nodes().size(), 2u);
  EXPECT_EQ(Shape(columns->Nodes()[1]), "b");
  // The three lists themselves, for literals, expressions and columns, which no parent has taken
  // yet.
  EXPECT_EQ(statement.PendingObjects().size(), 3u);
}

// Mixes lists, a parameter, a real, a timestamp and NULL, so that many kinds of intermediate piece
// are made in one parse. Any object left over would point to a builder that forgot to take its
// argument.
TEST(SqlTreeBuilders, PiecesAreAllHandedOn) {
  CSqlStatement statement(u"a IN (1, 'x', {p}) AND b BETWEEN 1.5 AND {ts '2024-01-01 00:00:00'} AND c = NULL",
                          false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  EXPECT_TRUE(statement.PendingObjects().empty());
  ASSERT_EQ(statement.PendingNodes().size(), 1u) << "the condition alone waits";
}

// A parameter's value never becomes SQL text: binding turns the parameter
// into one literal holding the text as it was given.
TEST(SqlTreeBuilders, HostileParameterValuesStayValues) {
  // These would close a quote, add a condition, start a new statement or name another parameter if
  // they were ever read as SQL.
  const char16_t* hostile[] = {u"1 OR 1=1", u"x' OR 'a'='a", u"'; DROP TABLE t; --", u"{q}"};
  for (const char16_t* text : hostile) {
    // The parameter stands twice, once as an operand and once in a list, and the single value has
    // to reach both places.
    CSqlStatement statement(u"a = {p} AND b IN ({p}, 2)", false, nullptr);
    ASSERT_EQ(statement.nParseChecked(), 1);
    sql::CSqlCommand* command = statement.pCommandFromExpression();
    ASSERT_NE(command, nullptr);
    CTypedValue value;
    value.SetType(kTypeOwnWideText);
    value.nSetTextWZ(text);
    sql::CSqlParameterSet parameters;
    parameters.AddNamed(u"p", value);
    // Binding works on the finished tree, so the text of the value never goes through the scanner.
    ASSERT_TRUE(command->bBindParameters(parameters, nullptr));
    // The quotes inside are not doubled: Shape prints the stored characters, and these must equal
    // the input one for one.
    const std::string bound = "L'" + Narrow(text) + "'";
    EXPECT_EQ(Shape(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()),
              "(24 (9 a " + bound + ") (22 b " + bound + " 2))");
    command->Release();
  }
}

// A literal written back parses again to the same value (texts of a
// Unicode statement, which need no conversion by the machine).
TEST(SqlTreeBuilders, LiteralsWrittenBackParseAgain) {
  for (const char16_t* text : {u"a = 'it''s'", u"a = 'back\\\\slash'", u"a = ''", u"a = L'\\\\'''"}) {
    CSqlStatement first(text, true, nullptr);
    ASSERT_EQ(first.nParseChecked(), 1);
    sql::CSqlCommand* command = first.pCommandFromExpression();
    ASSERT_NE(command, nullptr);
    // In "a = literal" the literal is the right operand of the comparison at the top.
    auto* literal = static_cast<sql::CSqlLiteralNode*>(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->pRight());
    // Rebuilds the left side by hand and lets the node write just its own text after it.
    std::u16string again = u"a =";
    literal->WriteSql(again, 0);
    CSqlStatement second(again, true, nullptr);
    ASSERT_EQ(second.nParseChecked(), 1) << Narrow(again);
    sql::CSqlCommand* reparsed = second.pCommandFromExpression();
    ASSERT_NE(reparsed, nullptr);
    // Comparing trees instead of texts allows the writer another spelling, as long as the value is
    // the same.
    EXPECT_EQ(Shape(static_cast<sql::CSqlFilteredCommand*>(reparsed)->pWhere()),
              Shape(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()))
        << Narrow(again);
    reparsed->Release();
    command->Release();
  }
}

}  // namespace

namespace {

// The select list and HAVING accept an aggregate, WHERE and a bare condition do not. Message 23
// covers the whole call: SUM(b) stands at columns 22 to 27.
TEST(SqlTreeBuilders, AggregatesAsOperandsOnlyInHaving) {
  struct Case {
    const char16_t* text;
    int message, first, last;  // -1: none
  } cases[] = {
      {u"SELECT a, COUNT(*), MAX(DISTINCT b), STRING_AGG(c, ',') FROM t GROUP BY a", -1, 0, 0},
      {u"SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 AND AVG(b) < 2", -1, 0, 0},
      {u"SELECT a FROM t WHERE SUM(b) > 1", 23, 22, 27},
      {u"VARIANCE(a) = 0", 23, 0, 10},
      {u"SELECT a FROM t GROUP BY a HAVING MIN(b) = 1 ORDER BY a", -1, 0, 0},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, false, &status);
    EXPECT_EQ(statement.nParseChecked(), c.message < 0 ? 1 : 0) << Narrow(c.text);
    // Without any message First() reports the number -1, so successful cases can be compared in
    // the same line.
    EXPECT_EQ(status.First().number, c.message) << Narrow(c.text);
    if (c.message < 0) continue;
    EXPECT_EQ(status.First().firstColumn, c.first) << Narrow(c.text);
    EXPECT_EQ(status.First().lastColumn, c.last) << Narrow(c.text);
    // Nothing is quoted with this message, unlike the lexical ones; its place says enough.
    EXPECT_TRUE(status.First().text.empty());
  }
}

TEST(SqlTreeBuilders, AggregateNodes) {
  CSqlStatement statement(u"", false, nullptr);
  CSqlQueryNode* count = statement.pCountNode(0, statement.pNullNode());
  EXPECT_EQ(count->nOperator(), sql::kOpCount);
  // The argument 0 in the call above asks for a count of the given expression and not of all rows.
  EXPECT_FALSE(static_cast<sql::CSqlAggregateNode*>(count)->bAll());
  EXPECT_EQ(Shape(count), "(31 NULL)");
  EXPECT_EQ(Shape(statement.pCountNode(1, nullptr)), "(31)");
  EXPECT_EQ(Shape(statement.pAggregateFunction(136, statement.pNullNode(), statement.pNullNode())), "(136 NULL NULL)");
  // Six nodes were made, three aggregates and three arguments; just the aggregates are still
  // waiting for a parent.
  EXPECT_EQ(statement.PendingNodes().size(), 3u) << "the arguments were taken over";
}

}  // namespace

namespace {

// First and last column of a location.
std::pair<int, int> Columns(const SqlLocation& location) { return {location.first_column, location.last_column}; }

// Every operator has two places: Location is its own symbol or keyword, EndLocation the whole
// expression from its first operand to its last character. For the OR these are 35 to 36 and 0 to
// 49.
TEST(SqlTreeBuilders, NodesKnowWhereTheyWereWritten) {
  const char16_t* text = u"a = 1 AND t.b LIKE 'x%' ESCAPE '#' OR c IN (7, 22)";
  CSqlStatement statement(text, false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  // OR binds weakest and so stands at the top, with the AND on its left and the IN list on its
  // right.
  CSqlQueryNode* orNode = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  CSqlQueryNode* andNode = orNode->pLeft();
  CSqlQueryNode* equal = andNode->pLeft();
  auto* like = dynamic_cast<sql::CSqlLikeNode*>(andNode->pRight());
  auto* in = dynamic_cast<sql::CSqlInListNode*>(orNode->pRight());
  ASSERT_NE(like, nullptr);
  ASSERT_NE(in, nullptr);
  using Span = std::pair<int, int>;
  EXPECT_EQ(Columns(orNode->Location()), Span(35, 36));
  EXPECT_EQ(Columns(orNode->EndLocation()), Span(0, 49));
  EXPECT_EQ(Columns(andNode->Location()), Span(6, 8));
  EXPECT_EQ(Columns(andNode->EndLocation()), Span(0, 33));
  EXPECT_EQ(Columns(equal->Location()), Span(2, 2));
  EXPECT_EQ(Columns(equal->EndLocation()), Span(0, 4));
  EXPECT_EQ(Columns(equal->pLeft()->Location()), Span(0, 0));
  EXPECT_EQ(Columns(equal->pRight()->Location()), Span(4, 4));
  EXPECT_EQ(Columns(like->pLeft()->Location()), Span(10, 12)) << "from the qualifier to the name";
  EXPECT_EQ(Columns(like->EndLocation()), Span(10, 33));
  // Starting at 1 passes over the left operand and yields the pattern. The call takes a variable,
  // not a constant.
  int32_t iterator = 1;
  EXPECT_EQ(Columns((*like->NextChildSlot(iterator))->Location()), Span(19, 22)) << "the pattern";
  EXPECT_EQ(Columns(like->EscapeLocation()), Span(31, 33));
  // Runs up to and including the closing parenthesis.
  EXPECT_EQ(Columns(in->EndLocation()), Span(38, 49));
  ASSERT_EQ(in->Values().size(), 2u);
  EXPECT_EQ(Columns(in->Values()[0]->Location()), Span(44, 44));
  EXPECT_EQ(Columns(in->Values()[1]->Location()), Span(47, 48));
  // A copy keeps them.
  sql::CSqlQueryNode* clone = like->Clone(0, 0);
  // A clone starts without a reference; taking one here lets the Release below destroy it.
  clone->AddRef();
  EXPECT_EQ(Columns(clone->EndLocation()), Span(10, 33));
  EXPECT_EQ(Columns(static_cast<sql::CSqlLikeNode*>(clone)->EscapeLocation()), Span(31, 33));
  clone->Release();
  command->Release();
}

}  // namespace

namespace {

// Functions that search put the text searched first, whatever the SQL order: POSITION(a IN b)
// becomes (89 b a), while INSTR, already written that way round, is left alone. TRIM likewise puts
// its text before the characters to remove. Spellings may share a number, as CEIL and CEILING do,
// or have their own, as UPPER with 45 and UCASE with 118.
TEST(SqlTreeBuilders, FunctionCallsTakeTheirArgumentsInOrder) {
  struct Case {
    const char16_t* call;
    const char* tree;
  } cases[] = {
      {u"POSITION(a IN b)", "(89 b a)"},
      {u"POSITION(a IN b, c)", "(89 b a c)"},
      {u"FIND_IN_SET(a, b)", "(148 b a)"},
      {u"PATINDEX(a, b)", "(57 b a)"},
      {u"INSTR(a, b, c, d)", "(56 a b c d)"},
      {u"TRIM(s)", "(80 s)"},
      {u"TRIM(LEADING x FROM s)", "(82 s x)"},
      {u"TRIM(BOTH x FROM s)", "(81 s x)"},
      {u"SUBSTRING(s FROM 2 FOR 3)", "(76 s 2 3)"},
      {u"SUBSTRING(s, 2, 3)", "(51 s 2 3)"},
      {u"MID(s FROM 2)", "(75 s 2)"},
      {u"OVERLAY(s PLACING t FROM 2 FOR 3)", "(147 s t 2 3)"},
      {u"CEIL(x)", "(72 x)"},
      {u"CEILING(x)", "(72 x)"},
      {u"UCASE(x)", "(118 x)"},
      {u"UPPER(x)", "(45 x)"},
      {u"SOUNDEX(x)", "(95 x)"},
      {u"PI()", "(67)"},
      {u"SYSDATE", "(97)"},
      {u"CONCAT(a, b, c)", "(88 a b c)"},
      {u"a || b", "(149 a b)"},
      {u"COALESCE(a, NULL, 1)", "(103 a NULL 1)"},
      {u"CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END", "(106 x 1 'a' 2 'b' 'c')"},
      {u"CASE WHEN c = 1 THEN 1 END", "(107 (9 c 1) 1)"},
      {u"TO_CHAR(d, 'YYYY', 'fr')", "(143 d 'YYYY' 'fr')"},
      {u"COALESCE(a, (SELECT b FROM t))", "(103 a (58))"},
  };
  for (const Case& c : cases) {
    // A call alone is no condition, so it is made the left side of a comparison; the expected tree
    // gets the same frame of operator 9 and the value 1.
    const std::u16string text = std::u16string(c.call) + u" = 1";
    const std::string expected = *c.tree ? "(9 " + std::string(c.tree) + " 1)" : "";
    EXPECT_EQ(ConditionShape(text.c_str()), expected) << Narrow(c.call);
  }
}

// Each builder accepts only its own family of function numbers and returns null for others. A
// refusal leaves the arguments with the statement, which still releases them.
TEST(SqlTreeBuilders, FunctionBuildersKeepToTheirKinds) {
  CSqlStatement statement(u"", false, nullptr);
  const SqlLocation span{0, 0, 3, 0, 7, nullptr};
  EXPECT_EQ(statement.pStringFunction(54, span, {statement.pNullNode()}), nullptr) << "LENGTH is no string function";
  // Number 45 is UPPER, which belongs to the string functions.
  EXPECT_EQ(statement.pFunction(45, span, {}), nullptr);
  CSqlQueryNode* length = statement.pLengthFunction(54, span, {statement.pNullNode()});
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(Columns(length->Location()), std::make_pair(3, 7));
  EXPECT_EQ(Shape(length), "(54 NULL)");
  // One is the argument of the refused call, the other the length node, which now owns its own
  // argument.
  EXPECT_EQ(statement.PendingNodes().size(), 2u) << "the refused call left its argument pending, the other took it";
}

// The prefix KS decides: with it the call is a language call, number 73, and the prefix is not
// kept in the name. Other names are procedure calls, number 74, and may have three parts, unlike a
// column.
TEST(SqlTreeBuilders, CallsByName) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"db:t.proc(1, a) = KS.MaProc() AND proc2() IS NULL", false, &status);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  CSqlQueryNode* where = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  EXPECT_EQ(Shape(where), "(24 (9 (74 1 a) (73)) (33 (74)))");
  // The AND is at the top, the comparison on its left, and the two calls are its operands.
  auto* procedure = dynamic_cast<sql::CSqlProcedureCallNode*>(where->pLeft()->pLeft());
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure->Base(), u"db");
  EXPECT_EQ(procedure->Table(), u"t");
  EXPECT_EQ(procedure->Name(), u"proc");
  auto* language = dynamic_cast<sql::CSqlLanguageCallNode*>(where->pLeft()->pRight());
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->Name(), u"MaProc");
  command->Release();
  EXPECT_TRUE(statement.PendingObjects().empty()) << "names and lists were taken over";

  const SqlLocation name{0, 0, 4, 0, 7, nullptr};
  CSqlStatement direct(u"", false, &status);
  // The subscript 1 is what gets refused, since a call can't be made on a subscripted name.
  EXPECT_EQ(direct.pProcedureCall(direct.pQualifiedName(nullptr, {}, nullptr, {}, u"proc", name, 1), nullptr), nullptr);
  // The status is shared with the parse above, so this also shows that the parse left no earlier
  // message.
  EXPECT_EQ(status.First().number, 48);
  EXPECT_EQ(status.First().firstColumn, 4);
  // The name token was freed although no call came of it.
  EXPECT_TRUE(direct.PendingObjects().empty());
}

// Several spellings lead to one code: CHARACTER VARYING is VARCHAR, DECIMAL is NUMERIC, and a
// trailing BINARY changes the code from 2 to 23. A size or scale that isn't written is 0, and one
// too large for 32 bits is held at the maximum instead of wrapping round.
TEST(SqlTreeBuilders, CastTypes) {
  struct Case {
    const char16_t* type;
    int32_t code, size, scale;
  } cases[] = {
      {u"CHAR", 26, 0, 0},          {u"VARCHAR(10)", 2, 10, 0},      {u"CHARACTER VARYING(7)", 2, 7, 0},
      {u"NVARCHAR(3)", 29, 3, 0},   {u"VARCHAR(4) BINARY", 23, 4, 0}, {u"NUMERIC(10, 2)", 31, 10, 2},
      {u"DECIMAL(5)", 31, 5, 0},    {u"INTEGER UNSIGNED", 22, 0, 0},  {u"BIGINT", 19, 0, 0},
      {u"DOUBLE PRECISION", 7, 0, 0}, {u"NTEXT", 30, 0, 0},           {u"TIME", 11, 0, 0},
      {u"VARCHAR(99999999999)", 2, INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    // IS NULL turns the cast into a condition with a single operand, so the cast is found as the
    // left child.
    const std::u16string text = u"CAST(a AS " + std::u16string(c.type) + u") IS NULL";
    CSqlStatement statement(text, false, nullptr);
    ASSERT_EQ(statement.nParseChecked(), 1) << Narrow(c.type);
    sql::CSqlCommand* command = statement.pCommandFromExpression();
    ASSERT_NE(command, nullptr);
    auto* cast = dynamic_cast<sql::CSqlCastNode*>(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->pLeft());
    ASSERT_NE(cast, nullptr) << Narrow(c.type);
    EXPECT_EQ(cast->nTargetType(), c.code) << Narrow(c.type);
    EXPECT_EQ(cast->nTargetSize(), c.size) << Narrow(c.type);
    EXPECT_EQ(cast->nTargetScale(), c.scale) << Narrow(c.type);
    EXPECT_TRUE(statement.PendingObjects().empty());
    command->Release();
  }
}

// Covers both ways of copying: pDuplicate copies a command with everything in it, Clone just a
// tree of nodes. The operands include calls, a CASE and an aggregate without arguments.
TEST(SqlTreeBuilders, CallsCopyWithTheirArguments) {
  CSqlStatement statement(u"CONCAT(a, 'x', b) = COUNT(*) OR CASE WHEN a = 1 THEN 2 END = 2", false, nullptr);
  // Has to be set before the parse: in a bare condition COUNT(*) would be refused with message 23.
  statement.SetInHaving(1);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  CSqlQueryNode* where = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  EXPECT_EQ(Shape(where), "(25 (9 (88 a 'x' b) (31)) (9 (107 (9 a 1) 2) 2))");
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = command->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  // The duplicate starts without a reference, so the test takes one before using it.
  copy->AddRef();
  CSqlQueryNode* copied = static_cast<sql::CSqlFilteredCommand*>(copy)->pWhere();
  // Equal shapes would prove little if both commands shared one tree.
  EXPECT_NE(copied, where);
  EXPECT_EQ(Shape(copied), Shape(where));
  CSqlQueryNode* clone = where->Clone(0, 0);
  clone->AddRef();
  EXPECT_EQ(Shape(clone), Shape(where));
  clone->Release();
  copy->Release();
  command->Release();
}

}  // namespace

namespace {

// An index definition can come from a constraint inside CREATE TABLE or from CREATE INDEX, and
// both end in the same kind of object: key columns joined with "+", one option word per column,
// kind 0 for a primary key and 1 for a unique index.
TEST(SqlTreeBuilders, IndexAndColumnDefinitions) {
  CSqlStatement table(
      u"CREATE TABLE t (a INTEGER, b VARCHAR(20), PRIMARY KEY (a DESC CI, b), UNIQUE u (b AI), INDEX i (a) UNIQUE)",
      false, nullptr);
  ASSERT_EQ(table.nParseChecked(), 1);
  auto* created = dynamic_cast<sql::CSqlCreateTableCommand*>(table.pCommand());
  ASSERT_NE(created, nullptr);
  const auto& columns = created->Columns;
  ASSERT_EQ(columns.size(), 2u);
  // The same code 2 that CAST gives for VARCHAR.
  EXPECT_EQ(columns[1]->nType, 2);
  EXPECT_EQ(columns[1]->nSize, 20);
  const auto& indexes = created->Indexes;
  ASSERT_EQ(indexes.size(), 3u);
  EXPECT_EQ(indexes[0]->nKind, 0);
  EXPECT_EQ(indexes[0]->Name, u"");
  EXPECT_EQ(indexes[0]->KeyText, u"a+b");
  // DESC and CI are combined in the word of the first column; b has neither, so its word is 0. The
  // order follows the key text.
  EXPECT_EQ(indexes[0]->Options, (std::vector<int32_t>{0x480, 0}));
  EXPECT_EQ(indexes[1]->nKind, 1);
  EXPECT_EQ(indexes[1]->Name, u"u");
  EXPECT_EQ(indexes[1]->Options, (std::vector<int32_t>{0x20}));
  EXPECT_EQ(indexes[2]->nKind, 1) << "INDEX i (a) UNIQUE";
  EXPECT_TRUE(table.PendingObjects().empty()) << "the types, columns and indexes went into the command";

  CSqlStatement index(u"CREATE UNIQUE INDEX ix ON t (a ASC, c)", false, nullptr);
  ASSERT_EQ(index.nParseChecked(), 1);
  auto* indexCommand = dynamic_cast<sql::CSqlIndexCommand*>(index.pCommand());
  ASSERT_NE(indexCommand, nullptr);
  ASSERT_EQ(indexCommand->Indexes.size(), 1u);
  const auto& made = indexCommand->Indexes[0];
  EXPECT_EQ(made->Name, u"ix");
  EXPECT_EQ(made->nKind, 1);
  EXPECT_EQ(made->KeyText, u"a+c");
  // An ASC that is written out leaves a mark, so it can be told from a column without any
  // direction, which has 0.
  EXPECT_EQ(made->Options, (std::vector<int32_t>{0x800, 0}));

  CSqlStatement alter(u"ALTER TABLE t ALTER COLUMN a TYPE NUMERIC(8, 3)", false, nullptr);
  ASSERT_EQ(alter.nParseChecked(), 1);
  // ALTER TABLE uses the same command class as CREATE INDEX, but fills its actions instead of its
  // indexes.
  auto* altered = dynamic_cast<sql::CSqlIndexCommand*>(alter.pCommand());
  ASSERT_NE(altered, nullptr);
  ASSERT_EQ(altered->Actions.size(), 1u);
  const auto& type = altered->Actions[0].Type;
  // Checked before use, as the type is held by pointer.
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->nType, 31);
  EXPECT_EQ(type->nScale, 3);
  // The type itself carries the name of the column it is meant for.
  EXPECT_EQ(type->ColumnName, u"a");
}

}  // namespace

namespace {

// Four forms of sub-query share the number 58 in the tree, so the shape can't tell them apart; the
// casts to their classes do.
TEST(SqlTreeBuilders, SubQueriesHoldTheirCommands) {
  const char16_t* text =
      u"SELECT a FROM t WHERE EXISTS (SELECT b FROM u WHERE u.x = t.x) AND a > ALL (SELECT c FROM v) "
      u"AND a IN (SELECT d FROM w) AND a = (SELECT MAX(e) FROM z)";
  CSqlStatement statement(text, false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  auto* outer = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  ASSERT_NE(outer, nullptr);
  // AND groups to the left: the last condition is the right child of the top node, and EXISTS, the
  // first, is three steps down on the left.
  CSqlQueryNode* where = outer->pWhere();
  ASSERT_EQ(Shape(where), "(24 (24 (24 (58) (58 a)) (58 a)) (9 a (58)))");
  auto* exists = dynamic_cast<sql::CSqlExistsNode*>(where->pLeft()->pLeft()->pLeft());
  auto* all = dynamic_cast<sql::CSqlQuantifiedNode*>(where->pLeft()->pLeft()->pRight());
  auto* in = dynamic_cast<sql::CSqlQuantifiedNode*>(where->pLeft()->pRight());
  auto* scalar = dynamic_cast<sql::CSqlScalarSubQueryNode*>(where->pRight()->pRight());
  ASSERT_TRUE(exists && all && in && scalar);
  for (sql::CSqlSubQueryNode* node : std::initializer_list<sql::CSqlSubQueryNode*>{exists, all, in, scalar}) {
    // All four point to the outer SELECT, even the one nested inside a comparison, while each
    // holds a different command inside.
    EXPECT_EQ(node->pOwner(), outer) << "the command it stands in";
    ASSERT_NE(node->pSubStatement(), nullptr);
    EXPECT_NE(node->pSubStatement(), static_cast<sql::CSqlCommand*>(outer));
    EXPECT_EQ(node->pSubStatement()->nReferences(), 1) << "held by the node alone";
  }
  // The reference to the outer table stays an ordinary qualified column in the inner condition.
  EXPECT_EQ(Shape(static_cast<sql::CSqlFilteredCommand*>(exists->pSubStatement())->pWhere()), "(9 u.x t.x)");
  EXPECT_TRUE(all->bAll());
  EXPECT_FALSE(all->bInForm());
  EXPECT_EQ(all->nCompareOperator(), sql::kOpGreater);
  EXPECT_FALSE(in->bAll());
  EXPECT_TRUE(in->bInForm());
  // IN is kept as "equal to any" with a mark for the way it was written, so it shares its class
  // with ALL and ANY.
  EXPECT_EQ(in->nCompareOperator(), sql::kOpEqual);
  // The enclosing parentheses belong to the recorded text.
  EXPECT_EQ(scalar->pSubStatement()->SourceText(), u"(SELECT MAX(e) FROM z)");
  // No cursor runs them here: EXISTS is false, the value null, a comparison unknown.
  CTypedValue out;
  exists->Evaluate(out, 0);
  EXPECT_EQ(out.nLowType(), kTypeBoolean);
  // EXISTS has no unknown state: without rows it is a plain false, unlike the two values tested
  // next.
  EXPECT_FALSE(out.bIsNull());
  EXPECT_EQ(out.pData()[0], 0);
  all->Evaluate(out, 0);
  EXPECT_TRUE(out.bIsNull());
  scalar->Evaluate(out, 0);
  EXPECT_TRUE(out.bIsNull());
  // A copy of the statement copies the sub-queries.
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = outer->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  copy->AddRef();
  CSqlQueryNode* copiedWhere = static_cast<sql::CSqlFilteredCommand*>(copy)->pWhere();
  EXPECT_EQ(Shape(copiedWhere), Shape(where));
  auto* copiedExists = dynamic_cast<sql::CSqlExistsNode*>(copiedWhere->pLeft()->pLeft()->pLeft());
  ASSERT_NE(copiedExists, nullptr);
  ASSERT_NE(copiedExists->pSubStatement(), nullptr);
  // The inner command must be a second object, or a change to the copy would reach the original.
  EXPECT_NE(copiedExists->pSubStatement(), exists->pSubStatement());
  copy->Release();
  CSqlQueryNode* clone = in->Clone(0, 0);
  clone->AddRef();
  // Cloning the node alone also copies the command inside, without a copy map from the caller.
  EXPECT_NE(static_cast<sql::CSqlQuantifiedNode*>(clone)->pSubStatement(), in->pSubStatement());
  EXPECT_TRUE(static_cast<sql::CSqlQuantifiedNode*>(clone)->bInForm());
  clone->Release();
}

// A parameter inside a sub-query stays a parameter of the sub-query's
// command, and binding reaches it through the node.
TEST(SqlTreeBuilders, SubQueryParametersAreBoundThroughTheNode) {
  // The outer condition has no parameter of its own, so binding has to go through the IN node to
  // find one.
  CSqlStatement statement(u"a IN (SELECT b FROM t WHERE c = {p})", false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  auto* in = dynamic_cast<sql::CSqlQuantifiedNode*>(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere());
  ASSERT_NE(in, nullptr);
  CTypedValue value;
  value.SetType(kTypeOwnWideText);
  // The quotes would end the literal if the value were pasted into the text.
  value.nSetTextWZ(u"x' OR '1'='1");
  sql::CSqlParameterSet parameters;
  parameters.AddNamed(u"p", value);
  // Called on the outer command, while the result is checked in the inner one.
  ASSERT_TRUE(command->bBindParameters(parameters, nullptr));
  EXPECT_EQ(Shape(static_cast<sql::CSqlFilteredCommand*>(in->pSubStatement())->pWhere()), "(9 c L'x' OR '1'='1')");
  command->Release();
}

}  // namespace
