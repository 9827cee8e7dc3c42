// The WHERE condition of a command in execution modes 0 and 1, where the
// join conditions have joined it: parameters bound in the condition as
// written keep it one tree with the merged condition.
#include <gtest/gtest.h>

#include <memory>

#include "../tree/SqlNodeTesting.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

using sql::CSqlQueryNode;

// Rebuilds by hand the state in which two pointers of the command lead into one tree: the written
// condition is the right branch of the merged one. Binding that replaced nodes in only one of them
// would split the tree.
class WhereBindingTest : public sqltest::MachineBound {
 protected:
  // The statement parsed in mode 1, its ON condition merged into its WHERE
  // condition as the check does when it keeps the join trees.
  sql::CSqlQueryCommand* Merged(const char16_t* text) {
    sql::SqlStatementOptions options;
    options.nMode = 1;
    m_statement = std::make_unique<CSqlStatement>(text, true, &m_status, options);
    EXPECT_EQ(m_statement->nRunLocked(), 1);
    auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
    EXPECT_TRUE(select && select->JoinTrees.size() == 1);
    // Must come before SetWhere, which replaces the condition that pWhere returns here.
    select->SetWrittenCondition(select->pWhere());
    // A clone, because the join tree keeps its own condition and a node should not hang in two
    // places.
    CSqlQueryNode* on = select->JoinTrees[0]->pCondition()->Clone(0, 0);
    // The order of the operands matters to the tests: the ON condition goes left and the written
    // one right, so pWhere()->pRight() is the written condition itself and not a copy.
    select->SetWhere(new CSqlQueryNode(sql::kOpAnd, on, select->pWhere()));
    return select;
  }
  // The SQL of the condition as written, "" without one.
  static std::string WrittenText(sql::CSqlQueryCommand& select) {
    std::u16string text;
    if (select.pWrittenCondition()) EXPECT_TRUE(select.pWrittenCondition()->WriteSql(text, 0));
    return sqltest::Narrow(text);
  }

  sql::CSqlStatus m_status;
  std::unique_ptr<CSqlStatement> m_statement;
};

// In the shapes 24 is the AND and 9 the equality. Without a value for p the comparison t.y = {p}
// goes, and its AND collapses to (9 t.z 1), in both conditions.
TEST_F(WhereBindingTest, AParameterWithoutValueLeavesTheWrittenAndMergedConditionsAlike) {
  sql::CSqlParameterSet none;
  sql::CSqlQueryCommand* select = Merged(u"SELECT a FROM t JOIN u ON t.x = u.x WHERE t.y = {p} AND t.z = 1");
  ASSERT_TRUE(select->bBindParameters(none, nullptr));
  EXPECT_EQ(sqltest::Shape(select->pWrittenCondition()), "(9 t.z 1)");
  EXPECT_EQ(sqltest::Shape(select->pWhere()), "(24 (9 t.x u.x) (9 t.z 1))");
  // Compares pointers, not shapes: two equal copies would pass the checks above and still fail
  // here.
  EXPECT_EQ(select->pWhere()->pRight(), select->pWrittenCondition()) << "still one tree";
  EXPECT_EQ(WrittenText(*select).find("NULL"), std::string::npos) << WrittenText(*select);

  // With the only comparison gone, nothing is left of the written condition, so it becomes null
  // and the merged AND shrinks to its left side.
  select = Merged(u"SELECT a FROM t JOIN u ON t.x = u.x WHERE t.y = {p}");
  ASSERT_TRUE(select->bBindParameters(none, nullptr));
  EXPECT_EQ(select->pWrittenCondition(), nullptr);
  EXPECT_EQ(sqltest::Shape(select->pWhere()), "(9 t.x u.x)");

  // With p given as 7 nothing is dropped: the value takes the parameter's place and the AND keeps
  // both sides.
  CTypedValue seven = sqltest::IntValue(7);
  sql::CSqlParameterSet given;
  given.AddNamed(u"p", seven);
  select = Merged(u"SELECT a FROM t JOIN u ON t.x = u.x WHERE t.y = {p}");
  ASSERT_TRUE(select->bBindParameters(given, nullptr));
  EXPECT_EQ(sqltest::Shape(select->pWhere()), "(24 (9 t.x u.x) (9 t.y 7))");
  EXPECT_EQ(select->pWhere()->pRight(), select->pWrittenCondition());
}

// No options are passed here and no condition is merged, so there is one tree to bind. Its only
// comparison has no value, which leaves a null condition rather than an empty node.
TEST_F(WhereBindingTest, ModeTwoBindsItsOneCondition) {
  sql::CSqlParameterSet none;
  m_statement = std::make_unique<CSqlStatement>(u"SELECT a FROM t WHERE t.y = {p}", true, &m_status);
  ASSERT_EQ(m_statement->nRunLocked(), 1);
  auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
  ASSERT_TRUE(select->bBindParameters(none, nullptr));
  EXPECT_EQ(select->pWhere(), nullptr);
}

TEST_F(WhereBindingTest, ModeTwoBindsTheConditionsOfItsJoins) {
  CTypedValue seven = sqltest::IntValue(7);
  sql::CSqlParameterSet given;
  given.AddNamed(u"p", seven);
  // The parentheses make t JOIN u the left side of the outer join. p is given and q is not, so the
  // inner condition is bound to 7 while the outer one disappears, which shows that binding reaches
  // nested joins.
  m_statement = std::make_unique<CSqlStatement>(
      u"SELECT a FROM (t JOIN u ON t.x = {p} AND t.z = u.z) JOIN v ON v.y = {q} WHERE t.y = {p}", true, &m_status);
  ASSERT_EQ(m_statement->nRunLocked(), 1);
  auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
  ASSERT_TRUE(select && select->JoinTrees.size() == 1);
  ASSERT_TRUE(select->bBindParameters(given, nullptr));
  const sql::CSqlJoin& outer = *select->JoinTrees[0];
  EXPECT_EQ(outer.pCondition(), nullptr) << "a comparison with a parameter without value goes";
  // A join that lost its condition must still be written as valid SQL, so its text is parsed again
  // in a new statement.
  std::u16string joined;
  ASSERT_TRUE(outer.bWriteSql(*select, joined));
  sql::CSqlStatus again;
  CSqlStatement reread(u"SELECT a FROM " + joined, true, &again);
  EXPECT_EQ(reread.nRunLocked(), 1) << "the join written without its condition reads again";
  ASSERT_NE(outer.Left().pJoin, nullptr);
  EXPECT_EQ(sqltest::Shape(outer.Left().pJoin->pCondition()), "(24 (9 t.x 7) (9 t.z u.z))");
  EXPECT_EQ(sqltest::Shape(select->pWhere()), "(9 t.y 7)");
}

TEST_F(WhereBindingTest, SubqueriesOfFromBindTheirParameters) {
  CTypedValue seven = sqltest::IntValue(7);
  sql::CSqlParameterSet given;
  given.AddNamed(u"p", seven);
  // The same parameter is used inside and outside the sub-query, and both places must receive 7.
  // Inside, t.z = {q} has no value and is dropped, leaving (9 t.y 7).
  m_statement = std::make_unique<CSqlStatement>(
      u"SELECT a FROM (SELECT b FROM t WHERE t.y = {p} AND t.z = {q}) s WHERE s.b = {p}", true, &m_status);
  ASSERT_EQ(m_statement->nRunLocked(), 1);
  auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
  ASSERT_TRUE(select && select->FromSubqueries.size() == 1);
  ASSERT_TRUE(select->bBindParameters(given, nullptr));
  EXPECT_EQ(sqltest::Shape(select->FromSubqueries[0]->pWhere()), "(9 t.y 7)");
  EXPECT_EQ(sqltest::Shape(select->pWhere()), "(9 s.b 7)");
}

}  // namespace
