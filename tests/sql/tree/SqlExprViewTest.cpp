// Views of expression nodes: answers read from the node, defaults for the
// codes a question does not concern, new views of operands that hold their
// node, and the WHERE view of a command.
#include <gtest/gtest.h>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/predicates/SqlBetweenNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"
#include "sql/tree/views/SqlExprView.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sql::ISqlExprView;
using sqltest::Held;

// Builds expression nodes by hand or by parsing, asks their views questions and compares the
// answers, including the defaults given for nodes that a question does not concern. A view holds a
// reference to its node, and operand views are objects of their own, so the tests release each one
// they take. ParsedView supplies the view of a bare condition and ParsedQueryView that of a whole
// statement's WHERE; both leave the view null when there is no command, which is why the tests
// check it before use.
class SqlExprView : public sqltest::MachineBound {};

TEST_F(SqlExprView, OperatorClasses) {
  // The codes sit on both sides of each border: 0 to 6 and 149 are arithmetic, 27 to 31 and 136 to
  // 142 are aggregates, and their neighbours 7, 26, 32, 135 and 143 are neither.
  struct Case {
    int32_t op;
    bool bAggregate, bArithmetic;
  } cases[] = {{0, false, true},    {6, false, true},     {7, false, false},  {26, false, false},
               {27, true, false},   {31, true, false},    {32, false, false}, {135, false, false},
               {136, true, false},  {142, true, false},   {143, false, false}, {149, false, true}};
  for (const Case& c : cases) {
    Held node(new CSqlQueryNode(c.op, nullptr, nullptr));
    ISqlExprView* view = node->CreateView();
    EXPECT_EQ(view->nGetOperator(), c.op);
    EXPECT_EQ(view->bIsAggregate(), c.bAggregate) << c.op;
    EXPECT_EQ(view->bIsArithmetic(), c.bArithmetic) << c.op;
    // The node was built without operands, and a missing operand gives a null view instead of a
    // view of nothing.
    EXPECT_EQ(view->pLeft(), nullptr);
    EXPECT_EQ(view->Release(), 0);
  }
}

TEST_F(SqlExprView, OperandViewsHoldTheirNodes) {
  CSqlQueryNode* left = sqltest::Int(1);
  CSqlQueryNode* right = sqltest::Int(2);
  // Declared outside the block because this view has to outlive the sum it was taken from.
  ISqlExprView* leftView = nullptr;
  {
    Held sum(new CSqlQueryNode(sql::kOpAdd, left, right));
    ISqlExprView* view = sum->CreateView();
    // One reference belongs to the Held and one to the view.
    EXPECT_EQ(sum->nReferences(), 2);
    leftView = view->pLeft();
    ISqlExprView* again = view->pLeft();
    EXPECT_NE(leftView, again) << "a new view each time";
    // Release returns the count left on the view itself, not on the node, so 0 here does not mean
    // that the operand is gone.
    EXPECT_EQ(again->Release(), 0);
    // The walk starts at 0, and the call advances the iterator through its reference until it
    // returns null. Each step hands out another view, which the loop must release.
    int32_t iterator = 0;
    int32_t operands = 0;
    while (ISqlExprView* operand = view->pNextOperand(iterator)) {
      EXPECT_EQ(operand->nGetOperator(), sql::kOpLiteral);
      operand->Release();
      ++operands;
    }
    EXPECT_EQ(operands, 2);
    // With this view released, the Held lets go of the sum at the end of the block, and leftView
    // is then the only holder of the left operand.
    EXPECT_EQ(view->Release(), 0);
  }
  EXPECT_EQ(left->nReferences(), 1) << "the view keeps the operand";
  CTypedValue value;
  EXPECT_TRUE(leftView->bGetLiteral(value));
  int32_t n = 0;
  // nGetInt32 returns 0 for success; the number itself comes back through the pointer.
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 1);
  // This gives up the last reference to the literal, so left must not be read after it.
  EXPECT_EQ(leftView->Release(), 0);
}

TEST_F(SqlExprView, ParameterBetweenAndNegation) {
  Held parameter(new sql::CSqlParamNode(1, u"{p}", sql::kParamInPercents, SqlLocation{0, 0, 0, 0, 2, nullptr}));
  ISqlExprView* view = parameter->CreateView();
  EXPECT_EQ(view->nGetParamMode(), sql::kParamInPercents);
  EXPECT_EQ(view->pszParamName(), u"{p}");
  CTypedValue value;
  EXPECT_FALSE(view->bGetLiteral(value));
  EXPECT_FALSE(view->bIsNotBetween());
  EXPECT_EQ(view->pLowBound(), nullptr);
  // The variable is used again for the next node, so the view has to be released before it is
  // overwritten.
  view->Release();

  Held between(new sql::CSqlBetweenNode(new sqltest::RowValue(1), sqltest::Int(1), sqltest::Int(9), true));
  view = between->CreateView();
  EXPECT_TRUE(view->bIsNotBetween());
  EXPECT_TRUE(view->bIsNegated());
  EXPECT_EQ(view->nGetParamMode(), 0);
  EXPECT_EQ(view->pszParamName(), u"");
  ISqlExprView* low = view->pLowBound();
  ISqlExprView* high = view->pHighBound();
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  // The bounds are 1 and 9, so reading 9 here also shows that low and high are not swapped.
  EXPECT_TRUE(high->bGetLiteral(value));
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 9);
  low->Release();
  high->Release();
  view->Release();

  // The negated flag counts only for IN, BETWEEN, LIKE and the NULL test.
  Held equal(new CSqlQueryNode(sql::kOpEqual, sqltest::Int(1), sqltest::Int(1)));
  equal->SetFlagsB(sql::kNodeNegated, true);
  view = equal->CreateView();
  EXPECT_FALSE(view->bIsNegated());
  EXPECT_EQ(view->nGetPrecision(), -1);
  EXPECT_EQ(view->nGetScale(), -1);
  view->Release();
}

TEST_F(SqlExprView, WhereViewOfACommand) {
  sql::CSqlFilteredCommand command(false, {}, 2, false, false);
  // A command without a condition answers null, so callers have to test the view before using it.
  EXPECT_EQ(command.pGetWhereView(), nullptr);
  command.SetWhere(new CSqlQueryNode(sql::kOpAnd, sqltest::Truth(1), sqltest::Truth(0)));
  ISqlExprView* view = command.pGetWhereView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->nGetOperator(), sql::kOpAnd);
  EXPECT_EQ(view->Release(), 0);
  // The view's reference is gone again and only the command's own is left.
  EXPECT_EQ(command.pWhere()->nReferences(), 1);
}

}  // namespace

namespace {

// The view of a bare condition's tree; the caller releases view and command.
struct ParsedView {
  // The statement is a local and ends with the constructor, while the command and its view live on
  // until the destructor releases them. The cast relies on a bare condition producing a filtered
  // command.
  explicit ParsedView(const char16_t* text) {
    CSqlStatement statement(text, false, &status);
    EXPECT_EQ(statement.nParseChecked(), 1);
    command = statement.pCommandFromExpression();
    if (command) view = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->CreateView();
  }
  ~ParsedView() {
    // The view goes first, while the command that owns the tree is still there.
    if (view) view->Release();
    if (command) command->Release();
  }
  sql::CSqlStatus status;
  sql::CSqlCommand* command = nullptr;
  sql::ISqlExprView* view = nullptr;
};

TEST_F(SqlExprView, ColumnsAndLikePatternsOfParsedConditions) {
  // A '%' inside the pattern does not stop it from being a prefix pattern, as in 'a%b%', but 'a%b'
  // has no form because neither end is open. A parameter takes its form from the '%' signs written
  // around it. Without an ESCAPE clause the expected escape character is 92.
  struct Case {
    const char16_t* text;
    const char* form;  // prefix, suffix, contains or none
    bool bNot;
    int32_t escape;
  } cases[] = {
      {u"T.a[2] LIKE 'abc%'", "prefix", false, 92},
      {u"T.a[2] LIKE 'a%b%'", "prefix", false, 92},
      {u"T.a[2] NOT LIKE '%abc'", "suffix", true, 92},
      {u"T.a[2] LIKE '%abc%' ESCAPE '!'", "contains", false, '!'},
      {u"T.a[2] LIKE 'a%b'", "none", false, 92},
      {u"T.a[2] LIKE {p}%", "prefix", false, 92},
      {u"T.a[2] LIKE %{p}", "suffix", false, 92},
      {u"T.a[2] LIKE %{p}%", "contains", false, 92},
  };
  for (const Case& c : cases) {
    ParsedView parsed(c.text);
    ASSERT_NE(parsed.view, nullptr) << sqltest::Narrow(c.text);
    sql::ISqlExprView& like = *parsed.view;
    // The questions are asked in turn and the first yes wins, so "contains" for '%abc%' also
    // proves that the prefix and suffix questions answered no.
    const std::string form = like.bIsPrefixPattern()     ? "prefix"
                             : like.bIsSuffixPattern()   ? "suffix"
                             : like.bIsContainsPattern() ? "contains"
                                                         : "none";
    EXPECT_EQ(form, c.form) << sqltest::Narrow(c.text);
    EXPECT_EQ(like.bIsNotLike(), c.bNot) << sqltest::Narrow(c.text);
    EXPECT_EQ(like.nGetEscapeChar(), c.escape) << sqltest::Narrow(c.text);
    // The subscript belongs to the column: the LIKE node answers -1, its left operand answers the
    // 2 from a[2].
    EXPECT_EQ(like.nGetSubscript(), -1);
    sql::ISqlExprView* column = like.pLeft();
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->bIsQualified());
    EXPECT_EQ(column->nGetSubscript(), 2);
    column->Release();
  }
}

TEST_F(SqlExprView, SqlTextTypesOfParsedConditions) {
  ParsedView parsed(u"a + {p} = 1 AND b IS NULL");
  ASSERT_NE(parsed.view, nullptr);
  const char16_t* first = parsed.view->pszSql();
  ASSERT_NE(first, nullptr);
  // A copy of the characters, so that the second call is compared with the text itself and not
  // with a pointer that the call may have reused.
  const std::u16string kept = first;
  EXPECT_EQ(sqltest::Narrow(kept), "( ( ( a + {p} ) =  1) AND b IS NULL ) ");
  EXPECT_EQ(parsed.view->pszSql(), kept) << "the same text again";
  EXPECT_EQ(parsed.view->nGetSqlType(), 37);
  EXPECT_FALSE(parsed.view->bIsUntyped());
  EXPECT_FALSE(parsed.view->bIsQualified());
  // The top node is the AND, its left operand the comparison, and that one's left operand is the
  // sum a + {p}.
  sql::ISqlExprView* comparison = parsed.view->pLeft();
  sql::ISqlExprView* sum = comparison->pLeft();
  EXPECT_TRUE(sum->bIsUntyped()) << "the parameter leaves the sum's type open";
  sum->Release();
  comparison->Release();
}

TEST_F(SqlExprView, MatchAllOfParsedConditions) {
  ParsedView parsed(u"MATCH(t.a, b) AGAINST ALL ('x y') AND MATCH(c) AGAINST ({p})");
  ASSERT_NE(parsed.view, nullptr);
  // The AND on top is no MATCH and answers 0, just as a MATCH without ALL does. Only the left
  // operand, written with ALL, gives a nonzero answer.
  EXPECT_EQ(parsed.view->nGetMatchAll(), 0);
  sql::ISqlExprView* all = parsed.view->pLeft();
  sql::ISqlExprView* plain = parsed.view->pRight();
  EXPECT_NE(all->nGetMatchAll(), 0);
  EXPECT_EQ(plain->nGetMatchAll(), 0);
  all->Release();
  plain->Release();
}

}  // namespace

namespace {

// The WHERE view of a whole statement's query command.
struct ParsedQueryView {
  // Members are initialised in the order of their declaration, so status must stay declared before
  // statement, which receives its address.
  explicit ParsedQueryView(const char16_t* text) : statement(text, true, &status) {
    EXPECT_EQ(statement.nRunLocked(), 1) << sqltest::Narrow(text);
    if (sql::CSqlCommand* command = statement.pCommand()) view = command->pGetWhereView();
  }
  ~ParsedQueryView() {
    // The destructor body runs before the members are destroyed, so the view is released while the
    // statement still exists. The command is not released here, unlike in ParsedView.
    if (view) view->Release();
  }
  sql::CSqlStatus status;
  CSqlStatement statement;
  sql::ISqlExprView* view = nullptr;
};

TEST_F(SqlExprView, ColumnNamesSourcesPositionsAndOuterMarks) {
  ParsedQueryView parsed(u"SELECT * FROM t, u WHERE t.a = u.b(+)");
  ASSERT_NE(parsed.view, nullptr);
  sql::ISqlExprView* left = parsed.view->pLeft();
  sql::ISqlExprView* right = parsed.view->pRight();
  EXPECT_EQ(left->pszQualifier(), u"t");
  EXPECT_EQ(left->pszColumnName(), u"a");
  EXPECT_EQ(left->pszSourceName(), u"t") << "the qualifier until resolution binds it";
  EXPECT_FALSE(left->bHasOuterMark());
  EXPECT_TRUE(right->bHasOuterMark());
  EXPECT_FALSE(right->bIsSelectAlias());
  EXPECT_EQ(sqltest::Narrow(right->pszSql()), "u.b (+) ");
  // Elements 0 and 2 are the first and last column, counted from 0. In this text t stands at 25,
  // the dot at 26 and a at 27, so the end is the name's last character and not the place after it.
  sql::SqlNamePosition at{}, end{};
  left->GetPosition(at);
  EXPECT_EQ(at[0], 25u) << "from the qualifier";
  EXPECT_EQ(at[2], 27u) << "to the end of the name";
  // The comparison starts with its left operand at 25, and u.b(+) runs from 31 to 36, so its end
  // must lie beyond the column name b at 33.
  parsed.view->GetEndPosition(end);
  EXPECT_EQ(end[0], 25u) << "the whole comparison";
  EXPECT_GE(end[2], 35u);
  // Questions about columns answer their defaults for other nodes.
  EXPECT_EQ(parsed.view->pszColumnName(), u"");
  EXPECT_EQ(parsed.view->pszSourceName(), u"");
  EXPECT_FALSE(parsed.view->bHasOuterMark());
  EXPECT_FALSE(left->bHasNoReference());
  left->Release();
  right->Release();
}

TEST_F(SqlExprView, LikeOperatorPatternAndEscape) {
  ParsedView escaped(u"a LIKE 'x!%%' ESCAPE '!'");
  ASSERT_NE(escaped.view, nullptr);
  EXPECT_EQ(escaped.view->nGetLikeOperator(), sql::kOpLike);
  // The pattern comes back as written: the escape character is still in front of the first '%',
  // which it makes a literal one, and the last '%' is the wildcard.
  EXPECT_EQ(escaped.view->pszPattern(), u"x!%%");
  EXPECT_EQ(escaped.view->pPatternExpr(), nullptr);
  EXPECT_FALSE(escaped.view->bHasNoReference());
  sql::SqlNamePosition escape{};
  escaped.view->GetEscapePosition(escape);
  EXPECT_GT(escape[2], 0u) << "the ESCAPE clause's place";

  ParsedView parameter(u"a LIKE {p}%");
  ASSERT_NE(parameter.view, nullptr);
  // A pattern is either text or an expression: with a parameter the text is empty and pPatternExpr
  // gives a view, with a literal it is the other way round.
  EXPECT_EQ(parameter.view->pszPattern(), u"");
  EXPECT_TRUE(parameter.view->bHasNoReference()) << "no pattern text";
  sql::ISqlExprView* expression = parameter.view->pPatternExpr();
  ASSERT_NE(expression, nullptr);
  EXPECT_EQ(expression->nGetOperator(), sql::kOpParameter);
  EXPECT_FALSE(expression->bHasNoReference()) << "a parameter with '%' after it";
  expression->Release();

  ParsedView other(u"a = 1");
  ASSERT_NE(other.view, nullptr);
  // For a node that is no LIKE the default is this operator code, not -1 as for other questions.
  EXPECT_EQ(other.view->nGetLikeOperator(), sql::kOpIsNull);
  // Filled with ones so that the zeros expected below prove that the call writes the position and
  // does not just leave it alone.
  sql::SqlNamePosition none{1, 1, 1, 1};
  other.view->GetEscapePosition(none);
  EXPECT_EQ(none, (sql::SqlNamePosition{0, 0, 0, 0}));
  EXPECT_EQ(other.view->pszPattern(), u"");
  EXPECT_EQ(other.view->pPatternExpr(), nullptr);
}

TEST_F(SqlExprView, SubQueryFormsAndComparisons) {
  // EXISTS compares nothing, so its comparison is -1, although it has a form and a sub-query like
  // the other two.
  struct Case {
    const char16_t* text;
    int32_t form, comparison;
  } cases[] = {
      {u"SELECT * FROM t WHERE a > ALL (SELECT b FROM u)", sql::kSubQueryAll, sql::kOpGreater},
      {u"SELECT * FROM t WHERE a = ANY (SELECT b FROM u)", sql::kSubQueryAny, sql::kOpEqual},
      {u"SELECT * FROM t WHERE EXISTS (SELECT b FROM u)", sql::kSubQueryExists, -1},
  };
  for (const Case& c : cases) {
    ParsedQueryView parsed(c.text);
    ASSERT_NE(parsed.view, nullptr) << sqltest::Narrow(c.text);
    EXPECT_EQ(parsed.view->nGetSubQueryForm(), c.form) << sqltest::Narrow(c.text);
    EXPECT_EQ(parsed.view->nGetSubQueryComparison(), c.comparison) << sqltest::Narrow(c.text);
    sql::ISqlCommand* sub = parsed.view->pSubQuery();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->nGetKind(), sql::kCommandSelect);
    EXPECT_FALSE(parsed.view->bHasNoReference());
    // These questions do not concern a sub-query node, which answers them with -1.
    EXPECT_EQ(parsed.view->nGetStringArgA(), -1);
    EXPECT_EQ(parsed.view->nGetCallInfoB(), -1);
  }
  ParsedView plain(u"a = 1");
  EXPECT_EQ(plain.view->pSubQuery(), nullptr);
  EXPECT_EQ(plain.view->nGetSubQueryForm(), -1);
  EXPECT_EQ(plain.view->nGetSubQueryComparison(), -1);
}

}  // namespace
