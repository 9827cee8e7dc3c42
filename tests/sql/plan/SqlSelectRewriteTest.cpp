// SELECT statements parsed from text rewrite themselves: the UNION merge,
// the collapse of a renaming query and the MIN/MAX rewriting.
#include "sql/tree/commands/SqlSelectRewrite.h"

#include <gtest/gtest.h>

#include <memory>

#include "EngineDouble.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

// Parses statements and calls the rewriting steps on the resulting commands: bOptimize for merging
// a UNION, Rewrite for giving way to a sub-query, and RewriteMinMax for a lone MIN or MAX. Each
// test runs a table of statements that includes near misses, so the conditions for a rewrite are
// pinned from both sides. A rewrite may change the command in place or return another one, and the
// tests compare the pointers to tell which happened. The statement is held by the fixture, so the
// command stays usable after Parse.
class SelectRewriteTest : public ::testing::Test {
 protected:
  sql::CSqlQueryCommand* Parse(const char16_t* text) {
    m_statement = std::make_unique<CSqlStatement>(text, true, &m_status);
    EXPECT_EQ(m_statement->nRunLocked(), 1) << sqltest::Narrow(text);
    auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
    EXPECT_NE(select, nullptr);
    return select;
  }
  sql::CSqlStatus m_status;
  std::unique_ptr<CSqlStatement> m_statement;
};

TEST_F(SelectRewriteTest, AUnionOverOneTableBecomesOneDistinctQuery) {
  struct Case {
    const char16_t* text;
    bool bMerged;
    // Shape writes the condition as nested text: two members hang under one joining node, and
    // three nest to the left, the first two together and then the third. When either member has no
    // condition it takes all the rows, so the merged query has none either and "-" is expected.
    const char* where;
  } cases[] = {
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT A FROM T WHERE X = 2", true, "(25 (9 X 1) (9 X 2))"},
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT A FROM t WHERE X = 2 UNION SELECT A FROM T WHERE X = 3", true,
       "(25 (25 (9 X 1) (9 X 2)) (9 X 3))"},
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT A FROM T", true, "-"},
      {u"SELECT A FROM T UNION SELECT A FROM T WHERE X = 1", true, "-"},
      {u"SELECT A FROM T WHERE X = 1 UNION ALL SELECT A FROM T WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT A FROM U WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT B FROM T WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT A FROM T WHERE X = 1 GROUP BY A UNION SELECT A FROM T WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT A FROM T WHERE X = 1 UNION SELECT A FROM T WHERE X = 2 GROUP BY A", false, "(9 X 1)"},
      {u"SELECT COUNT(*) FROM T WHERE X = 1 UNION SELECT COUNT(*) FROM T WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT TOP 1 A FROM T WHERE X = 1 UNION SELECT A FROM T WHERE X = 2", false, "(9 X 1)"},
      {u"SELECT A FROM T, U WHERE X = 1 UNION SELECT A FROM T WHERE X = 2", false, "(9 X 1)"},
  };
  for (const Case& c : cases) {
    sql::CSqlQueryCommand* select = Parse(c.text);
    // The merge works in place: the same command comes back whether or not anything was merged.
    EXPECT_EQ(select->bOptimize(), select);
    EXPECT_EQ(select->UnionMembers.empty(), c.bMerged) << sqltest::Narrow(c.text);
    // UNION drops duplicate rows, so the one query that replaces it has to be distinct to give the
    // same rows. A union that stays unmerged leaves the flag off.
    EXPECT_EQ(select->bDistinct, c.bMerged) << sqltest::Narrow(c.text);
    EXPECT_EQ(sqltest::Shape(select->pWhere()), c.where) << sqltest::Narrow(c.text);
    if (select->pWhere()) {
      // Conditions taken over from other members must point to the surviving command.
      EXPECT_EQ(select->pWhere()->pContext(), select);
    }
  }
}

TEST_F(SelectRewriteTest, AQueryThatOnlyRenamesItsSubqueryGivesWayToIt) {
  struct Case {
    const char16_t* text;
    // A collapse needs each column of the sub-query taken exactly once and nothing added. Leaving
    // out Y, taking X twice, a WHERE or DISTINCT outside, or a calculation such as Y + 1 keeps the
    // outer query.
    bool bCollapsed;
  } cases[] = {
      {u"SELECT X, Y FROM (SELECT A AS X, B Y FROM T WHERE C > 0) S", true},
      {u"SELECT Y, X FROM (SELECT A AS X, B Y FROM T) S", true},
      {u"SELECT X FROM (SELECT A AS X, B Y FROM T) S", false},  // Y is dropped
      {u"SELECT X, X FROM (SELECT A AS X, B Y FROM T) S", false},
      {u"SELECT X, Y FROM (SELECT A AS X, B Y FROM T) S WHERE X > 1", false},
      {u"SELECT DISTINCT X, Y FROM (SELECT A AS X, B Y FROM T) S", false},
      {u"SELECT X, Y + 1 FROM (SELECT A AS X, B Y FROM T) S", false},
      {u"SELECT A, B FROM T", false},
  };
  for (const Case& c : cases) {
    sql::CSqlQueryCommand* select = Parse(c.text);
    // The outer query's name is set so that the test can see it pass to the sub-query that takes
    // its place.
    select->QueryName = u"OUT";
    // The check makes each sub-query of FROM a source of its own.
    for (sql::CSqlQueryCommand* sub : select->FromSubqueries)
      select->Sources.push_back({sub->SubqueryAlias, sub->SubqueryAlias, {}, {}, sub});
    sql::CSqlCommand* chosen = select->Rewrite();
    EXPECT_EQ(chosen != select, c.bCollapsed) << sqltest::Narrow(c.text);
    if (chosen == select) continue;
    // The outer command was ruled out just above, so chosen is the sub-query and the cast holds.
    auto* sub = static_cast<sql::CSqlQueryCommand*>(chosen);
    EXPECT_EQ(sub->QueryName, u"OUT");
    EXPECT_EQ(sub->SelectItems[0].OutputName(), u"X");
    EXPECT_EQ(sub->SelectItems[1].OutputName(), u"Y");
  }
  // Modes 0 and 1 never rewrite.
  sql::SqlStatementOptions mode1;
  // Parse has no way to set the mode, so this statement is built separately. The query only
  // renames its sub-query, as in the collapsing cases, yet Rewrite returns the command itself.
  mode1.nMode = 1;
  CSqlStatement statement(u"SELECT X, Y FROM (SELECT A AS X, B Y FROM T) S", true, &m_status, mode1);
  ASSERT_EQ(statement.nRunLocked(), 1);
  EXPECT_EQ(statement.pCommand()->Rewrite(), statement.pCommand());
}

TEST_F(SelectRewriteTest, MinAndMaxOfAKeyedColumnBecomeTheFirstRowInKeyOrder) {
  sqltest::FakeTable table;
  // ID is keyed in ascending order, DOWN is keyed in descending order, and P has no key, so MAX(P)
  // must stay an aggregate.
  table.Items = {{u"ID", 0x1000}, {u"DOWN", 0x1000 | sql::kItemDescending}, {u"P", 0}};
  sqltest::FakeEngine engine;
  engine.pTable = &table;
  struct Case {
    const char16_t* text;
    bool bRewritten;
    // The direction is relative to the key. MAX(ID) needs the ascending key read in reverse, so it
    // is true; the key of DOWN already starts with the largest value, so MAX(DOWN) is false and
    // MIN(DOWN) is true.
    bool bDescending;
  } cases[] = {
      {u"SELECT MAX(ID) FROM T", true, true},
      {u"SELECT MIN(ID) FROM T WHERE P > 1", true, false},
      {u"SELECT MAX(DOWN) FROM T", true, false},
      {u"SELECT MIN(DOWN) FROM T", true, true},
      {u"SELECT MAX(P) FROM T", false, false},
      {u"SELECT MAX(ID + 1) FROM T", false, false},
      {u"SELECT SUM(ID) FROM T", false, false},
      {u"SELECT MAX(ID) FROM T GROUP BY P", false, false},
      {u"SELECT MAX(ID) FROM T, U", false, false},
      {u"SELECT MAX(ID), MIN(ID) FROM T", false, false},
  };
  for (const Case& c : cases) {
    sql::CSqlQueryCommand* select = Parse(c.text);
    sql::RewriteMinMax(*select, engine);
    EXPECT_EQ(select->OrderBy.size(), c.bRewritten ? 1u : 0u) << sqltest::Narrow(c.text);
    if (!c.bRewritten) {
      // A refused query must be left as it was: no ORDER BY added and its first item still an
      // aggregate.
      EXPECT_EQ(select->SelectItems[0].nKind, sql::kSelectAggregate) << sqltest::Narrow(c.text);
      continue;
    }
    const sql::SqlSelectItem& item = select->SelectItems[0];
    EXPECT_EQ(item.nKind, sql::kSelectColumn);
    ASSERT_TRUE(item.Column);
    // The item has changed from an aggregate expression to a plain column, so it must no longer
    // hold the node.
    EXPECT_EQ(item.pNode, nullptr);
    // The order refers to the select item by its index from 0, and TOP 1 then keeps just the first
    // row, which carries the minimum or maximum.
    EXPECT_EQ(select->OrderBy[0].nColumn, 0);
    EXPECT_EQ(select->OrderBy[0].bDescending, c.bDescending) << sqltest::Narrow(c.text);
    EXPECT_EQ(select->RowLimit().nForm, sql::kLimitTop);
    EXPECT_EQ(select->RowLimit().nCount, 1);
  }
  // The statement below is the first one rewritten above, so the kind of table is the only thing
  // that can stop it.
  table.nKind = 57;
  sql::CSqlQueryCommand* select = Parse(u"SELECT MAX(ID) FROM T");
  sql::RewriteMinMax(*select, engine);
  EXPECT_TRUE(select->OrderBy.empty()) << "that kind of table is never rewritten";
  // Looking up the table takes references; back at 1, they were given up in the rewritten and the
  // refused cases alike.
  EXPECT_EQ(table.nRefs, 1);
}

}  // namespace
