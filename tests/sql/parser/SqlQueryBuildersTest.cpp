// SELECT statements parsed into their query commands: the select list, the
// FROM tables, GROUP BY with HAVING, ORDER BY, DISTINCT, the row limit and
// UNION members; the columns and rows of INSERT and the assignments of UPDATE.
#include <gtest/gtest.h>

#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

using sqltest::Shape;

// SELECT, INSERT and UPDATE texts are parsed and the resulting command is read field by field:
// lists, source columns, reference counts and contexts. Parsed is the common entry; it runs the
// statement, checks that no node was left pending and returns null when the command is not a query
// command, so callers assert on the pointer before they use it. INSERT and UPDATE are cast further
// from that same pointer. The command is not released by the tests, which read it while its
// statement is in scope. Select items and join trees are flattened to short strings so that a
// whole list compares at once.
sql::CSqlQueryCommand* Parsed(CSqlStatement& statement) {
  EXPECT_EQ(statement.nRunLocked(), 1) << sqltest::Narrow(statement.pSqlText());
  EXPECT_TRUE(statement.PendingNodes().empty()) << "every node went into the command";
  return dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand());
}

// An item holds either a column or an expression node, so the column is tried first and pNode is
// read only without one. The kind leads the text: 0 for a column or *, 1 for an expression, 2 for
// an aggregate. "a + 1 y" gives "1:(0 a 1) AS y", whether or not AS was written.
std::string ItemText(const sql::SqlSelectItem& item) {
  std::string text = item.Column ? sqltest::ColumnText(*item.Column) : Shape(item.pNode);
  if (!item.Alias.empty()) text += " AS " + sqltest::Narrow(item.Alias);
  return std::to_string(item.nKind) + ":" + text;
}

TEST(SqlQueryBuilders, SelectListItems) {
  struct Case {
    const char16_t* text;
    std::vector<std::string> items;
  } cases[] = {
      {u"SELECT * FROM t", {"0:*"}},
      {u"SELECT a, t.b AS x, a + 1 y, COUNT(*) n, SUM(c) FROM t",
       {"0:a", "0:t.b AS x", "1:(0 a 1) AS y", "2:(31) AS n", "2:(28 c)"}},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    sql::CSqlQueryCommand* query = Parsed(statement);
    ASSERT_NE(query, nullptr);
    std::vector<std::string> items;
    for (const auto& item : query->SelectItems) items.push_back(ItemText(item));
    EXPECT_EQ(items, c.items) << sqltest::Narrow(c.text);
  }
}

TEST(SqlQueryBuilders, FromTablesAreFoundByTheirName) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM t, u AS v, t, w x WHERE a = 1", true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  // Four entries in the text leave three sources, so positions in Sources can fall behind
  // positions in the FROM list: w is the fourth entry but has index 2.
  ASSERT_EQ(query->Sources.size(), 3u) << "the second t is the first one";
  EXPECT_EQ(query->Sources[0].Name, u"t");
  EXPECT_EQ(query->Sources[1].Name, u"u");
  EXPECT_EQ(query->Sources[1].Alias, u"v");
  EXPECT_EQ(query->Sources[1].AliasSpan.first_column, 22);
  EXPECT_EQ(query->Sources[2].EffectiveName(), u"x");
  // The result is an index into Sources or a negative code, -1 for no match and -2 for more than
  // one, so it must be tested before it is used as an index.
  EXPECT_EQ(query->nFindSource(u"v"), 1);
  EXPECT_EQ(query->nFindSource(u"u"), -1) << "known by its alias";
  // From here x names two different tables, the new one by its name and w by its alias, and the
  // lookup reports that rather than picking the first.
  query->AddTableSource(u"x", u"", {}, {});
  EXPECT_EQ(query->nFindSource(u"x"), -2) << "two sources known as x";
  EXPECT_EQ(statement.nAddTable(u"x", nullptr, {}, {}), -1) << "no current command";
  EXPECT_NE(query->pWhere(), nullptr);
}

TEST(SqlQueryBuilders, GroupHavingOrderAndDistinct) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT DISTINCT a, COUNT(*) FROM t GROUP BY a, b HAVING COUNT(*) > 1 ORDER BY 2 DESC, a",
                          true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(query->bDistinct);
  ASSERT_EQ(query->GroupBy.size(), 2u);
  EXPECT_EQ(Shape(query->GroupBy[1].pNode), "b");
  // Clause locations point at the first letter of the keyword, counted from 0: GROUP at 35, HAVING
  // at 49, ORDER at 69.
  EXPECT_EQ(query->GroupByLocation.first_column, 35);
  ASSERT_NE(query->pHaving(), nullptr);
  EXPECT_EQ(query->pHaving()->pContext(), query);
  EXPECT_EQ(query->HavingLocation.first_column, 49);
  ASSERT_EQ(query->OrderBy.size(), 2u);
  // ORDER BY 2 names a select item by position: no node is kept and nColumn holds the index from
  // 0, here 1. Code that walks OrderBy has to allow for a null pNode.
  EXPECT_EQ(query->OrderBy[0].pNode, nullptr);
  EXPECT_EQ(query->OrderBy[0].nColumn, 1);
  EXPECT_TRUE(query->OrderBy[0].bDescending);
  EXPECT_EQ(Shape(query->OrderBy[1].pNode), "a");
  EXPECT_FALSE(query->OrderBy[1].bDescending);
  EXPECT_EQ(query->OrderByLocation.first_column, 69);

  CSqlStatement plain(u"SELECT ALL a FROM t", true, &status);
  ASSERT_NE(Parsed(plain), nullptr);
  // This runs the same statement a second time, so nRunLocked must give 1 again and leave a query
  // command as before.
  EXPECT_FALSE(Parsed(plain)->bDistinct);
}

TEST(SqlQueryBuilders, UnionMembersKeepTheirOwnText) {
  const std::u16string text = u"SELECT a FROM t UNION ALL SELECT b FROM u UNION (SELECT c FROM v) ORDER BY 1";
  sql::CSqlStatus status;
  CSqlStatement statement(text, true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->nGetUnionCount(), 3) << "the SELECT and its two members";
  // Member 0 is the query itself and member n is UnionMembers[n - 1], so the two numberings are
  // one apart. With two members, index 3 is past the end and gives null.
  EXPECT_EQ(query->pGetUnionMember(0), query);
  // One flag serves the whole query: UNION ALL comes first here, the plain UNION after it, and the
  // flag ends up false.
  EXPECT_FALSE(query->bUnionAll) << "the last UNION's flag";
  EXPECT_EQ(query->SourceText(), u"SELECT a FROM t");
  auto* first = dynamic_cast<sql::CSqlQueryCommand*>(query->UnionMembers[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SourceText(), u"SELECT b FROM u");
  EXPECT_EQ(first->nReferences(), 1);
  // A member written in parentheses keeps them in its text. The leading SELECT likewise keeps only
  // its own part, without the UNION or the ORDER BY.
  EXPECT_EQ(dynamic_cast<sql::CSqlQueryCommand*>(query->UnionMembers[1])->SourceText(), u"(SELECT c FROM v)");
  EXPECT_EQ(query->pGetUnionMember(1), query->UnionMembers[0]);
  EXPECT_EQ(query->pGetUnionMember(3), nullptr);
  EXPECT_EQ(query->OrderBy.size(), 1u) << "ORDER BY orders the whole union";
  EXPECT_TRUE(first->OrderBy.empty());
}

TEST(SqlQueryBuilders, TopAndLimit) {
  struct Case {
    const char16_t* text;
    // 0 means no limit, 1 TOP, 2 BOTTOM, 3 LIMIT alone or with a comma, and 4 LIMIT with OFFSET.
    int form;
    int count;
    int offset;
    bool bPercent;
    // A count given as a parameter leaves nCount at 0, so a 0 there does not by itself mean zero
    // rows; pCount has to be looked at too, and the same holds for the offset. The comma form puts
    // the offset first: LIMIT 5, 10 skips 5 and takes 10. Parameters are numbered in text order,
    // so in LIMIT {o}, {c} the count is ?2 and the offset ?1.
    const char* countParameter;  // the shape of a parameter count, "-" for none
    const char* offsetParameter;
  } cases[] = {
      {u"SELECT a FROM t", 0, 0, 0, false, "-", "-"},
      {u"SELECT TOP 10 PERCENT a FROM t", 1, 10, 0, true, "-", "-"},
      {u"SELECT BOTTOM 3 a FROM t", 2, 3, 0, false, "-", "-"},
      {u"SELECT TOP {n} a FROM t", 1, 0, 0, false, "?1", "-"},
      {u"SELECT a FROM t LIMIT 10", 3, 10, 0, false, "-", "-"},
      {u"SELECT a FROM t LIMIT 5, 10", 3, 10, 5, false, "-", "-"},
      {u"SELECT a FROM t LIMIT 10 OFFSET 5", 4, 10, 5, false, "-", "-"},
      {u"SELECT a FROM t LIMIT {o}, {c}", 3, 0, 0, false, "?2", "?1"},
      {u"SELECT a FROM t LIMIT {c} OFFSET 2", 4, 0, 2, false, "?1", "-"},
      {u"SELECT a FROM t LIMIT 7 OFFSET {o}", 4, 7, 0, false, "-", "?1"},
      {u"SELECT a FROM t LIMIT {o}, 4", 3, 4, 0, false, "-", "?1"},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    sql::CSqlQueryCommand* query = Parsed(statement);
    ASSERT_NE(query, nullptr);
    const sql::SqlRowLimit& limit = query->RowLimit();
    const std::string label = sqltest::Narrow(c.text);
    EXPECT_EQ(limit.nForm, c.form) << label;
    EXPECT_EQ(limit.nCount, c.count) << label;
    EXPECT_EQ(limit.nOffset, c.offset) << label;
    EXPECT_EQ(limit.bPercent, c.bPercent) << label;
    EXPECT_EQ(Shape(limit.pCount), c.countParameter) << label;
    EXPECT_EQ(Shape(limit.pOffset), c.offsetParameter) << label;
    // The limit holds the one reference to its parameter node, so nothing else keeps that node
    // alive.
    if (limit.pCount) EXPECT_EQ(limit.pCount->nReferences(), 1) << label;
  }
}

TEST(SqlQueryBuilders, ClearReleasesEverything) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a + 1 FROM t UNION SELECT b FROM u GROUP BY b HAVING SUM(b) > 1", true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  // Clear empties the command in place and returns the same object, so pointers to the query stay
  // usable while those to its former items and members do not.
  EXPECT_EQ(query->Clear(true), query);
  EXPECT_TRUE(query->SelectItems.empty());
  EXPECT_EQ(query->nGetUnionCount(), 1) << "the SELECT alone";
  EXPECT_TRUE(query->UnionMembers.empty());
  EXPECT_EQ(query->pWhere(), nullptr);
}

}  // namespace

namespace {

TEST(SqlDataBuilders, InsertColumnsAndValueRows) {
  struct Case {
    const char16_t* text;
    // Rows are uneven as soon as one length differs, and a later row does not undo that: (1), (2,
    // 3), (4) stays uneven although its last row is as long as its first. An INSERT fed by a
    // SELECT has no rows and reports kRowsNone.
    int rowState;
    // The values of all rows lie in one flat list: (1, 2), (3, {p}) gives 4 entries, and (1, 2),
    // (3) gives 3.
    int values;
    int defaults;
  } cases[] = {
      {u"INSERT INTO t (a, b) VALUES (1, DEFAULT)", sql::kRowsEven, 2, 1},
      {u"INSERT INTO t VALUES (1, 2), (3, {p})", sql::kRowsEven, 4, 0},
      {u"INSERT INTO t VALUES (1, 2), (3)", sql::kRowsUneven, 3, 0},
      {u"INSERT INTO t VALUES (1), (2, 3), (4)", sql::kRowsUneven, 4, 0},
      {u"INSERT INTO o.t (a) SELECT b FROM u", sql::kRowsNone, 0, 0},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    const std::string label = sqltest::Narrow(c.text);
    auto* insert = dynamic_cast<sql::CSqlInsertCommand*>(Parsed(statement));
    ASSERT_NE(insert, nullptr) << label;
    EXPECT_EQ(insert->nRowState, c.rowState) << label;
    ASSERT_EQ(static_cast<int>(insert->Values.size()), c.values) << label;
    int defaults = 0;
    // DEFAULT still takes its place in Values, as an entry with a null node, so the values after
    // it keep their positions. Code that walks the list must expect the null.
    for (const auto& value : insert->Values) defaults += value.pNode == nullptr;
    EXPECT_EQ(defaults, c.defaults) << label;
    ASSERT_EQ(insert->Sources.size(), 1u) << label;
    // The name is kept without its qualifier: o.t is stored as t.
    EXPECT_EQ(insert->Sources[0].Name, u"t") << label;
  }
  sql::CSqlStatus status;
  CSqlStatement statement(u"INSERT INTO t (a, b) VALUES (1, 2)", true, &status);
  auto* insert = dynamic_cast<sql::CSqlInsertCommand*>(Parsed(statement));
  ASSERT_NE(insert, nullptr);
  // The column list of an INSERT goes into SelectItems, in the order of the values of a row, so
  // entry 1 pairs column b with the value 2.
  ASSERT_EQ(insert->SelectItems.size(), 2u);
  EXPECT_EQ(insert->SelectItems[1].Column->Name(), u"b");
  EXPECT_EQ(Shape(insert->Values[1].pNode), "2");
  EXPECT_EQ(insert->Values[1].pNode->nReferences(), 1);
  EXPECT_EQ(insert->nRowLength, 2);
  EXPECT_EQ(insert->nLastCount, 2);
}

TEST(SqlDataBuilders, UpdateAssignmentsInTextOrder) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"UPDATE t SET a = a || 'x', b = {v} WHERE c = 3", true, &status);
  auto* update = dynamic_cast<sql::CSqlUpdateCommand*>(Parsed(statement));
  ASSERT_NE(update, nullptr);
  ASSERT_EQ(update->Assignments.size(), 2u);
  EXPECT_EQ(update->Assignments[0].Column->Name(), u"a");
  EXPECT_EQ(update->Assignments[1].Column->Name(), u"b");
  EXPECT_EQ(Shape(update->Assignments[1].pValue), "?1") << "a parameter stays a parameter";
  // The value node is told which command it belongs to, as the HAVING condition of a query is.
  EXPECT_EQ(update->Assignments[1].pValue->pContext(), update);
  EXPECT_EQ(update->Assignments[0].Span.first_column, 13);
  // Each assigned column stands in both Assignments and SelectItems, so code that changes one list
  // has to keep the other in step.
  ASSERT_EQ(update->SelectItems.size(), 2u) << "the columns enter the column list too";
  ASSERT_EQ(update->Sources.size(), 1u);
  EXPECT_NE(update->pWhere(), nullptr);
}

}  // namespace

namespace {

TEST(SqlQueryBuilders, SubQueriesOfFromAreNamedAndKept) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT * FROM (SELECT a FROM u) AS d, (SELECT b FROM v)", true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  ASSERT_EQ(query->FromSubqueries.size(), 2u);
  sql::CSqlQueryCommand* named = query->FromSubqueries[0];
  EXPECT_EQ(named->SubqueryAlias, u"d");
  EXPECT_EQ(named->QueryName, u"d");
  // The text of a subquery includes its parentheses but not the alias that follows them.
  EXPECT_EQ(named->SourceText(), u"(SELECT a FROM u)");
  EXPECT_EQ(named->nReferences(), 1);
  sql::CSqlQueryCommand* unnamed = query->FromSubqueries[1];
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // alone. The next check requires something after it, which means the generated name is never the
  // bare prefix.
  EXPECT_EQ(unnamed->SubqueryAlias.rfind(u"SOUSREQUETE_FROM_", 0), 0u);
  EXPECT_NE(unnamed->SubqueryAlias, u"SOUSREQUETE_FROM_");
  EXPECT_EQ(unnamed->QueryName, unnamed->SubqueryAlias);
}

TEST(SqlDataBuilders, InsertKeepsItsQuery) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"INSERT INTO t (a) SELECT b FROM u ORDER BY b", true, &status);
  auto* insert = dynamic_cast<sql::CSqlInsertCommand*>(Parsed(statement));
  ASSERT_NE(insert, nullptr);
  // The SELECT that feeds an INSERT is kept in FromSubqueries, although it stands in no FROM
  // clause, and so it is reached there and not through Values.
  ASSERT_EQ(insert->FromSubqueries.size(), 1u);
  sql::CSqlQueryCommand* select = insert->FromSubqueries[0];
  EXPECT_EQ(select->SourceText(), u"SELECT b FROM u ORDER BY b");
  EXPECT_EQ(select->OrderBy.size(), 1u) << "the ORDER BY item goes to the SELECT";
  EXPECT_TRUE(insert->OrderBy.empty());
}

}  // namespace

namespace {

// A join tree as text: sources by index, joins as (kind[n] left right), "+c" with a condition.
std::string JoinText(const sql::CSqlJoin* join) {
  auto operand = [](const sql::CSqlJoin::Operand& side) {
    // A nested join is printed by recursion, a plain operand by its source number with the top bit
    // cleared. Two different operands can therefore print alike: a subquery joined to the first
    // table gives (4 0 0).
    return side.pJoin ? JoinText(side.pJoin) : std::to_string(side.nSource & 0x7FFFFFFF);
  };
  return "(" + std::to_string(join->nKind()) + (join->bNatural() ? "n " : " ") + operand(join->Left()) + " " +
         operand(join->Right()) + (join->pCondition() ? " +c" : "") + ")";
}

TEST(SqlQueryBuilders, JoinTrees) {
  struct Case {
    const char16_t* text;
    // There is one string for each comma-separated FROM entry that holds a join; a lone table,
    // like d in the third case, adds none. The kinds are 0 inner, 1 full, 2 right, 3 left and 4
    // cross. Joins in a row nest to the left, so a JOIN b RIGHT JOIN c gives (2 (0 0 1 +c) 2 +c).
    // Parentheses can nest them to the right, and USING leaves no condition node.
    std::vector<std::string> roots;
  } cases[] = {
      {u"SELECT * FROM t1 LEFT OUTER JOIN t2 ON t1.x = t2.y", {"(3 0 1 +c)"}},
      {u"SELECT * FROM a JOIN b ON a.x = b.x RIGHT JOIN c ON b.y = c.y", {"(2 (0 0 1 +c) 2 +c)"}},
      {u"SELECT * FROM a NATURAL JOIN (b CROSS JOIN c), d", {"(0n 0 (4 1 2))"}},
      {u"SELECT * FROM a FULL JOIN b USING (x), c CROSS JOIN d", {"(1 0 1)", "(4 2 3)"}},
      {u"SELECT * FROM (SELECT a FROM u) s CROSS JOIN t", {"(4 0 0)"}},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    sql::CSqlQueryCommand* query = Parsed(statement);
    ASSERT_NE(query, nullptr);
    std::vector<std::string> roots;
    for (const sql::CSqlJoin* join : query->JoinTrees) {
      roots.push_back(JoinText(join));
      EXPECT_EQ(join->nReferences(), 1) << "held by the roots alone";
    }
    EXPECT_EQ(roots, c.roots) << sqltest::Narrow(c.text);
  }
}

TEST(SqlQueryBuilders, JoinConditionIsToldItsCommand) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT * FROM a INNER JOIN b ON a.x = b.x", true, &status);
  sql::CSqlQueryCommand* query = Parsed(statement);
  ASSERT_NE(query, nullptr);
  ASSERT_EQ(query->JoinTrees.size(), 1u);
  sql::CSqlQueryNode* condition = query->JoinTrees[0]->pCondition();
  ASSERT_NE(condition, nullptr);
  // A join condition hangs on the join and not on the WHERE tree, yet it must carry the query as
  // its context in the same way.
  EXPECT_EQ(condition->pContext(), query);
  EXPECT_EQ(condition->nReferences(), 1);
  EXPECT_EQ(statement.nJoinJT(nullptr, 0, 0, 0), nullptr) << "no operand";
}

}  // namespace
