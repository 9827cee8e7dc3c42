// Names of parsed statements checked against table descriptions: columns
// bound to their FROM source, the messages for unknown and ambiguous names,
// DUAL, correlated references, and names written back as SQL text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::SqlColumnDescription;
using sql::SqlTableDescription;

// Two tables, and DUAL only when asked.
class Tables : public sql::ISqlTableDescriptions {
 public:
  explicit Tables(bool bRealDual = false) {
    // The numbers of a column are its item type, display size, precision, scale, collation and
    // element count. NAME thus has type 39, size 30 and collation 7.
    m_tables.push_back({u"Table1", {{u"COL", {4, 11, 10, 0, 0, 1}}, {u"NAME", {39, 30, 0, 0, 7, 1}}}});
    // COL exists in Table1 too, which makes it ambiguous when both tables are joined, while ID and
    // NAME each belong to one of the two. Codes has three elements, so subscript 3 passes and 4
    // does not.
    m_tables.push_back({u"Table2", {{u"ID", {4, 11, 10, 0, 0, 1}}, {u"COL", {6, 8, 0, 0, 0, 1}},
                                    {u"Codes", {4, 11, 0, 0, 0, 3}}}});
    // These names need brackets. Plain offers my_col, the name that "my col" takes on when a
    // sub-query supplies it.
    m_tables.push_back({u"Spaced", {{u"my col", {4, 11, 10, 0, 0, 1}}, {u"a-b", {4, 11, 10, 0, 0, 1}}}});
    m_tables.push_back({u"Plain", {{u"my_col", {4, 11, 10, 0, 0, 1}}}});
    if (bRealDual) m_tables.push_back({u"DUAL", {{u"X", {4, 11, 0, 0, 0, 1}}}});
  }
  // The pointer leads into m_tables, which is not changed after construction, so it stays valid
  // for as long as this object lives.
  const SqlTableDescription* pFindTable(const std::u16string& name) override {
    // Counted before the search, so failed lookups count as well. The resolver test uses this to
    // see whether a table was asked for again.
    ++nLookups;
    for (const SqlTableDescription& table : m_tables)
      if (sql::bSameSqlName(table.Name, name)) return &table;
    return nullptr;
  }
  int nLookups = 0;

 private:
  std::vector<SqlTableDescription> m_tables;
};

class SqlNameResolution : public sqltest::MachineBound {};

struct Checked {
  int32_t nResult = 0;
  int32_t nMessage = 0;
  std::u16string Argument;
  sql::CSqlQueryCommand* pQuery = nullptr;  // one reference
  // Gives back the reference taken in Check. An instance is passed by reference, as a copy would
  // release the same query a second time.
  ~Checked() {
    if (pQuery) pQuery->Release();
  }
};

// Parses and checks one text and copies the outcome out of the local status and statement.
// Resolver and statement share the status, so messages from either end up in one place. The tables
// come from the caller because the checks go through them.
void Check(const char16_t* text, Tables& tables, Checked& out, const sql::SqlStatementOptions& options = {}) {
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(text, false, &status, options);
  out.nResult = statement.nRunChecked(resolver);
  out.nMessage = status.nLastMessage();
  out.Argument = status.First().text;
  // The cast gives null for a command that is not a query, so callers test pQuery or assert the
  // result first.
  out.pQuery = dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand());
  // The statement is local to this function. Without this reference the query could not be used
  // after the return.
  if (out.pQuery) out.pQuery->AddRef();
}

// Some pairs show the limits of a rule. Table2.COL still reaches Table2 under the alias o, but
// with two sources of Table2 the qualifier is unknown. An unqualified COL in WHERE passes when a
// select item has that name and is ambiguous otherwise. An alias may be used in WHERE but not
// within the select list that defines it.
TEST_F(SqlNameResolution, StatementsPassOrFailWithTheirMessage) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
    const char16_t* argument;
  };
  const Case cases[] = {
      {u"SELECT t.COL FROM Table1 T", 0, u""},
      {u"SELECT COL, NAME FROM Table1", 0, u""},
      {u"SELECT ID FROM Table1, Table2", 0, u""},
      {u"SELECT * FROM Table1", 0, u""},
      {u"SELECT dummy FROM DUAL", 0, u""},
      {u"SELECT DUMMY FROM dual", 0, u""},
      {u"SELECT COL AS c2 FROM Table1 WHERE c2 = 1", 0, u""},
      {u"SELECT a.COL FROM Table1 a, Table2 b WHERE COL = 1", 0, u""},
      {u"SELECT Codes[3] FROM Table2", 0, u""},
      {u"SELECT s.a FROM (SELECT COL AS a FROM Table1) s", 0, u""},
      {u"SELECT ID FROM Table2 WHERE EXISTS (SELECT NAME FROM Table1 WHERE Table1.COL = Table2.COL)", 0, u""},
      {u"SELECT ID FROM Table2 WHERE EXISTS (SELECT NAME FROM Table1 WHERE ID = 1)", 0, u""},
      {u"SELECT ID FROM Table2 o WHERE EXISTS (SELECT NAME FROM Table1 WHERE Table1.COL = Table2.COL)", 0, u""},
      {u"SELECT a.ID FROM Table2 a, Table2 b WHERE EXISTS (SELECT NAME FROM Table1 WHERE Table2.COL = 1)",
       sql::kMsgUnknownQualifier, u"Table2"},
      {u"SELECT nope FROM Table1", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT Table1.nope FROM Table1", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT COL FROM Table1 WHERE nope = 1", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT COL FROM Missing", sql::kMsgUnknownTable, u"Missing"},
      {u"SELECT a FROM (SELECT COL AS a FROM Missing) s", sql::kMsgUnknownTable, u"Missing"},
      {u"SELECT x.COL FROM Table1", sql::kMsgUnknownQualifier, u"x"},
      {u"SELECT COL FROM Table1, Table2", sql::kMsgAmbiguousColumn, u"COL"},
      {u"SELECT ID FROM Table1, Table2 WHERE COL = 1", sql::kMsgAmbiguousColumn, u"COL"},
      {u"SELECT COL AS c2, c2 + 1 FROM Table1", sql::kMsgAliasInSelectList, u"c2"},
      {u"SELECT Codes[4] FROM Table2", sql::kMsgInvalidSubscript, u"Table2.Codes"},
      {u"SELECT COL[2] FROM Table1", sql::kMsgInvalidSubscript, u"Table1.COL"},
      {u"SELECT ID FROM Table2 WHERE EXISTS (SELECT NAME FROM Table1 WHERE nope = 1)", sql::kMsgUnknownColumn,
       u"nope"},
  };
  for (const Case& c : cases) {
    // New tables and a new result per text keep a message or lookup of one case out of the next.
    Tables tables;
    Checked checked;
    Check(c.text, tables, checked);
    EXPECT_EQ(checked.nResult, c.message == 0 ? 1 : 0) << sqltest::Narrow(c.text);
    EXPECT_EQ(checked.nMessage, c.message) << sqltest::Narrow(c.text);
    if (c.message) EXPECT_EQ(sqltest::Narrow(checked.Argument), sqltest::Narrow(c.argument)) << sqltest::Narrow(c.text);
  }
}

TEST_F(SqlNameResolution, QualifiedColumnIsBoundToItsSourceWithItsDescription) {
  Tables tables;
  Checked checked;
  Check(u"SELECT t.NAME FROM Table1 T WHERE t.COL > 1", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  const sql::CSqlColumnName& item = *checked.pQuery->SelectItems.at(0).Column;
  // Resolution replaces the qualifier with the table's name and keeps the user's "t" as the source
  // name, which is what the SQL text is written from.
  EXPECT_EQ(sqltest::Narrow(item.Qualifier()), "Table1");
  EXPECT_EQ(sqltest::Narrow(item.SourceName()), "t");
  std::u16string text;
  item.WriteSql(text);
  EXPECT_EQ(sqltest::Narrow(text), "t.NAME ");
  // The query collects the columns it uses in order of resolution: NAME from the select list gets
  // index 0, COL from WHERE gets index 1.
  ASSERT_EQ(checked.pQuery->Columns.size(), 2u);
  EXPECT_EQ(item.nColumnIndex(), 0);
  EXPECT_EQ(item.nGetItemType(checked.pQuery), 39);
  EXPECT_EQ(item.nGetDisplaySize(checked.pQuery), 30);
  EXPECT_EQ(item.nGetCollation(checked.pQuery), 7);
  EXPECT_EQ(checked.pQuery->Columns[0].nSource, 0);
  auto* column = dynamic_cast<sql::CSqlColumnRefNode*>(checked.pQuery->pWhere()->pLeft());
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->Name().nColumnIndex(), 1);
  EXPECT_EQ(column->GetItemType(), 4);
  // Both start at -1, so a call that left them untouched would not pass for the scale of 0.
  int32_t precision = -1, scale = -1;
  column->Name().GetPrecision(checked.pQuery, precision, scale);
  EXPECT_EQ(precision, 10);
  EXPECT_EQ(scale, 0);
}

// The source order is the reverse of the alphabetical one: Table2 is source 0 and Table1 source 1.
// NAME exists just in Table1, so the expected index is 1 and not the first source.
TEST_F(SqlNameResolution, UnqualifiedColumnTakesTheSourceThatHasIt) {
  Tables tables;
  Checked checked;
  Check(u"SELECT NAME FROM Table2 B, Table1 A WHERE ID = 2", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  const sql::CSqlColumnName& item = *checked.pQuery->SelectItems.at(0).Column;
  EXPECT_EQ(sqltest::Narrow(item.Qualifier()), "Table1");
  // The source name is filled in although the user wrote no qualifier, yet the SQL text below must
  // not show it.
  EXPECT_EQ(sqltest::Narrow(item.SourceName()), "A");
  EXPECT_EQ(checked.pQuery->Columns.at(0).nSource, 1);
  std::u16string text;
  item.WriteSql(text);
  EXPECT_EQ(sqltest::Narrow(text), "NAME ") << "written as the user wrote it";
}

TEST_F(SqlNameResolution, SelfJoinColumnsAreNotTheSameColumn) {
  Tables tables;
  Checked checked;
  Check(u"SELECT A.NAME FROM Table1 A, Table1 B WHERE A.COL = B.COL AND A.COL = a.COL", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  // The root is the AND, with one comparison on either side of it.
  sql::CSqlQueryNode* where = checked.pQuery->pWhere();
  sql::CSqlQueryNode* selfJoin = where->pLeft();
  sql::CSqlQueryNode* same = where->pRight();
  EXPECT_FALSE(selfJoin->pLeft()->IsSame(*selfJoin->pRight())) << "Table1 through A and through B";
  // A and a name the same source, so letter case must not matter to IsSame.
  EXPECT_TRUE(same->pLeft()->IsSame(*same->pRight()));
}

TEST_F(SqlNameResolution, RealTableDualHidesThePseudoTable) {
  // The flag adds a real table DUAL whose one column is X. The name dummy is then unknown, and X
  // resolves in its place.
  Tables tables(true);
  Checked dummy, real;
  Check(u"SELECT dummy FROM DUAL", tables, dummy);
  Check(u"SELECT X FROM DUAL", tables, real);
  EXPECT_EQ(dummy.nMessage, sql::kMsgUnknownColumn);
  EXPECT_EQ(real.nResult, 1);
}

TEST_F(SqlNameResolution, MissingNamesAreKeptWithTheMessage) {
  Tables tables;
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(u"SELECT Table1.nope FROM Table1", false, &status);
  EXPECT_EQ(statement.nRunChecked(resolver), 0);
  EXPECT_EQ(sqltest::Narrow(status.MissingTable()), "Table1");
  EXPECT_EQ(sqltest::Narrow(status.MissingColumn()), "nope");
  // Counted from 0: "SELECT " takes 7 characters and "Table1." another 7, so nope starts at 14.
  EXPECT_EQ(status.First().firstColumn, 14) << "placed at the column name";
  EXPECT_EQ(status.First().number, 10);
  EXPECT_EQ(sqltest::Narrow(status.First().text), "nope");
  ASSERT_EQ(status.First().moreTexts.size(), 1u) << "the table follows the column";
  EXPECT_EQ(sqltest::Narrow(status.First().moreTexts[0]), "Table1");
}

TEST_F(SqlNameResolution, ResolverOpensTablesDualAndDerivedTables) {
  Tables tables;
  Checked checked;
  Check(u"SELECT s.a FROM (SELECT COL AS a, NAME FROM Table1) s", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  ASSERT_TRUE(resolver.bOpenTable(u"table2", nullptr));
  EXPECT_EQ(resolver.nGetColumnCount(), 3);
  EXPECT_EQ(sqltest::Narrow(resolver.GetColumnName(1)), "COL");
  // Table2 has indexes 0 to 2; an index past the end answers an empty name.
  EXPECT_EQ(sqltest::Narrow(resolver.GetColumnName(3)), "");
  // The count is saved so that opening the same table under another spelling can be shown to cost
  // no further lookup.
  const int lookups = tables.nLookups;
  EXPECT_TRUE(resolver.bOpenTable(u"TABLE2", nullptr));
  EXPECT_EQ(tables.nLookups, lookups) << "the current table is kept";
  ASSERT_TRUE(resolver.bOpenTable(u"dual", nullptr));
  EXPECT_EQ(resolver.nGetColumnCount(), 1);
  EXPECT_EQ(sqltest::Narrow(resolver.GetColumnName(0)), "dummy");
  // The second argument supplies the query whose derived tables may be opened. The alias s is
  // found as S, and the columns are those of its select list.
  ASSERT_TRUE(resolver.bOpenTable(u"S", checked.pQuery));
  EXPECT_EQ(resolver.nGetColumnCount(), 2);
  EXPECT_EQ(sqltest::Narrow(resolver.GetColumnName(0)), "COL") << "a column item answers its column's name";
  EXPECT_EQ(sqltest::Narrow(resolver.GetColumnName(1)), "NAME");
  // A failed open also drops the table that was current, so the column count falls to 0 and does
  // not keep describing S.
  EXPECT_FALSE(resolver.bOpenTable(u"Missing", checked.pQuery));
  EXPECT_EQ(resolver.nGetColumnCount(), 0);
}

// A query built as the builders do: its sources, then one select column.
struct BuiltQuery {
  // Takes pairs of table and alias, where an empty alias means none was given, and adds the
  // sources in that order before the select column. This allows shapes such as t.* to be checked
  // without going through the parser.
  BuiltQuery(std::vector<std::pair<const char16_t*, const char16_t*>> sources, const char16_t* qualifier,
             const char16_t* name)
      : query(new sql::CSqlQueryCommand(false, sql::kDefaultCommandContext, 2, false, false)) {
    query->AddRef();
    for (const auto& [table, alias] : sources) query->AddTableSource(table, alias, SqlLocation{}, SqlLocation{});
    // The -1 means that the column has no subscript.
    query->AddSelectColumn(std::make_unique<sql::CSqlColumnName>(qualifier, name, -1, SqlLocation{}, SqlLocation{}),
                           u"", SqlLocation{});
  }
  ~BuiltQuery() { query->Release(); }
  // The message the check recorded, 0 for none.
  int32_t nMessage(Tables& tables) {
    // The status is local to the call, so the answer reflects this check alone.
    sql::CSqlStatus status;
    sql::CSqlDescNameResolver resolver(&status, tables);
    query->bCheck(resolver);  // a warning lets the check go on
    return status.nLastMessage();
  }
  sql::CSqlQueryCommand* query;
};

TEST_F(SqlNameResolution, AllColumnsOfOneSourceAndDuplicateSourceNames) {
  Tables tables;
  BuiltQuery star({{u"Table1", u"T"}}, u"t", u"*");
  // The star is accepted under t for the alias T, and its qualifier then becomes the table's name,
  // as for an ordinary column.
  EXPECT_EQ(star.nMessage(tables), 0);
  EXPECT_EQ(sqltest::Narrow(star.query->SelectItems[0].Column->Qualifier()), "Table1");
  BuiltQuery unknown({{u"Table1", u"T"}}, u"x", u"*");
  EXPECT_EQ(unknown.nMessage(tables), sql::kMsgUnknownQualifier);
  // A and a clash, since source names are compared without regard to case.
  BuiltQuery twice({{u"Table1", u"A"}, {u"Table2", u"a"}}, u"", u"ID");
  EXPECT_EQ(twice.nMessage(tables), sql::kMsgDuplicateAlias);
  BuiltQuery named({{u"Table1", u""}, {u"Table2", u"Table1"}}, u"", u"ID");
  EXPECT_EQ(named.nMessage(tables), sql::kMsgDuplicateAlias) << "a source without alias is known by its table";
  // The check fills the missing alias with the table's name, which is how the clash with the
  // second source's alias is noticed.
  EXPECT_EQ(sqltest::Narrow(named.query->Sources[0].Alias), "Table1");
}

// NATURAL and USING merge the shared column, so an unqualified COL is no longer ambiguous; after
// ON it still is. A USING column must exist on both sides, and a sub-query counts by its output
// names: ID AS COL offers COL, while COL AS c2 does not.
TEST_F(SqlNameResolution, JoinConditionsAreCheckedAndNaturalJoinsExpanded) {
  struct Case {
    const char16_t* text;
    int32_t message;
  };
  const Case cases[] = {
      {u"SELECT NAME FROM Table1 A INNER JOIN Table2 B ON A.COL = B.COL", 0},
      {u"SELECT NAME FROM Table1 A INNER JOIN Table2 B ON A.COL = B.nope", sql::kMsgUnknownColumn},
      {u"SELECT NAME FROM Table1 A LEFT OUTER JOIN Table2 B ON x.COL = 1", sql::kMsgUnknownQualifier},
      {u"SELECT NAME FROM Table1 NATURAL INNER JOIN Table2", 0},
      {u"SELECT COL FROM Table1 NATURAL LEFT OUTER JOIN Table2", 0},
      {u"SELECT COL FROM Table1 INNER JOIN Table2 ON Table1.COL = Table2.ID", sql::kMsgAmbiguousColumn},
      {u"SELECT COL FROM Table1 INNER JOIN Table2 USING (COL)", 0},
      {u"SELECT ID FROM Table1 A LEFT OUTER JOIN Table2 B USING (COL) WHERE ID > 1", 0},
      {u"SELECT ID FROM Table1 INNER JOIN Table2 USING (COL, NAME)", sql::kMsgUsingColumnMissing},
      {u"SELECT ID FROM Table1 INNER JOIN Table2 USING (nope)", sql::kMsgUsingColumnMissing},
      {u"SELECT NAME FROM Table1 NATURAL INNER JOIN (SELECT COL FROM Missing) s", sql::kMsgUnknownTable},
      {u"SELECT NAME FROM Table1 A INNER JOIN (SELECT ID AS COL FROM Table2) s USING (COL)", 0},
      {u"SELECT NAME FROM Table1 A INNER JOIN (SELECT COL AS c2 FROM Table2) s USING (COL)",
       sql::kMsgUsingColumnMissing},
  };
  for (const Case& c : cases) {
    Tables tables;
    Checked checked;
    Check(c.text, tables, checked);
    EXPECT_EQ(checked.nMessage, c.message) << sqltest::Narrow(c.text);
  }
  Tables tables;
  Checked natural;
  // The sub-query swaps its two names, so what it offers as COL is really Table2.ID. Matching has
  // to go by the output name, leaving COL as the one name shared with Table1.
  Check(u"SELECT NAME FROM Table1 A NATURAL INNER JOIN (SELECT COL AS ID, ID AS COL FROM Table2) s", tables, natural);
  ASSERT_EQ(natural.nResult, 1);
  ASSERT_EQ(natural.pQuery->JoinTrees.size(), 1u);
  sql::CSqlJoin& join = *natural.pQuery->JoinTrees[0];
  EXPECT_EQ(join.Right().nSource, 1) << "the sub-query operand takes its source's index";
  ASSERT_EQ(join.NaturalNames().size(), 1u);
  EXPECT_EQ(sqltest::Narrow(join.NaturalNames()[0]), "COL");
  std::u16string text;
  // The generated condition is written with A and s, the names of the sources, not with the table
  // names.
  ASSERT_TRUE(join.pCondition()->WriteSql(text, 0));
  EXPECT_EQ(sqltest::Narrow(text), "( A.COL = s.COL ) ");
  auto* left = dynamic_cast<sql::CSqlColumnRefNode*>(join.pCondition()->pLeft());
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(sqltest::Narrow(left->Name().Qualifier()), "Table1") << "the generated columns are resolved";
  // A column index of 0 or more shows that the generated column was bound, not merely named.
  EXPECT_GE(left->Name().nColumnIndex(), 0);

  Checked usingJoin;
  Check(u"SELECT ID FROM Table1 A INNER JOIN Table2 B USING (COL)", tables, usingJoin);
  ASSERT_EQ(usingJoin.nResult, 1);
  const sql::CSqlJoin& byUsing = *usingJoin.pQuery->JoinTrees.at(0);
  ASSERT_EQ(byUsing.UsingColumns().size(), 1u);
  ASSERT_NE(byUsing.pCondition(), nullptr);
  // Shape prints the operator number, here 9 for equality, followed by the operands under their
  // table names. The alias is still there as the source name, checked below.
  EXPECT_EQ(sqltest::Shape(byUsing.pCondition()), "(9 Table1.COL Table2.COL)");
  auto* right = dynamic_cast<sql::CSqlColumnRefNode*>(byUsing.pCondition()->pRight());
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(sqltest::Narrow(right->Name().SourceName()), "B");
}

// Either side of a full join can be missing in a row, so the merged COL is the COALESCE (103) of
// both. After a left join the left column suffices and is compared directly. In the NATURAL case C
// also shares NAME with Table1, which adds a second equality under the AND (24).
TEST_F(SqlNameResolution, ColumnsBothSidesOfAFullJoinSupplyAreJoinedThroughCoalesce) {
  struct Case {
    const char16_t* text;
    const char* condition;  // the outer join's condition
  };
  const Case cases[] = {
      {u"SELECT C.NAME FROM (Table1 A FULL OUTER JOIN Table2 B USING (COL)) INNER JOIN Table1 C USING (COL)",
       "(9 (103 Table1.COL Table2.COL) Table1.COL)"},
      {u"SELECT C.NAME FROM (Table1 A FULL OUTER JOIN Table2 B USING (COL)) NATURAL INNER JOIN Table1 C",
       "(24 (9 (103 Table1.COL Table2.COL) Table1.COL) (9 Table1.NAME Table1.NAME))"},
      {u"SELECT C.NAME FROM (Table1 A LEFT OUTER JOIN Table2 B USING (COL)) INNER JOIN Table1 C USING (COL)",
       "(9 Table1.COL Table1.COL)"},
  };
  for (const Case& c : cases) {
    Tables tables;
    Checked checked;
    Check(c.text, tables, checked);
    ASSERT_EQ(checked.nResult, 1) << sqltest::Narrow(c.text);
    // The nested joins form one tree, so index 0 is the outer join, whose condition is the one
    // compared.
    ASSERT_EQ(checked.pQuery->JoinTrees.size(), 1u);
    EXPECT_EQ(sqltest::Shape(checked.pQuery->JoinTrees[0]->pCondition()), c.condition) << sqltest::Narrow(c.text);
  }
}

// The WHERE condition of a checked query once optimized with a (0: select
// expressions may replace their alias).
std::string OptimizedWhere(const char16_t* text, uintptr_t a) {
  Tables tables;
  Checked checked;
  Check(text, tables, checked);
  // An ASSERT cannot be used in a function that returns a value. The failure is recorded and the
  // code goes on, which is why the pointers are tested next.
  EXPECT_EQ(checked.nResult, 1) << sqltest::Narrow(text);
  if (!checked.pQuery || !checked.pQuery->pWhere()) return "";
  sql::CSqlQueryNode* where = checked.pQuery->pWhere();
  where->AddRef();
  // Optimize may hand back a different node than the one it was called on. The result is given to
  // the query first and released after, which balances the AddRef above.
  sql::CSqlQueryNode* optimized = where->Optimize(a, 0);
  checked.pQuery->SetWhere(optimized);
  optimized->Release();
  return sqltest::Shape(checked.pQuery->pWhere());
}

// A blank or a hyphen in an unaliased column name becomes an underscore in the item's output name.
// Outside a sub-query just that name is known, so s.[my col] fails where s.my_col passes. ORDER BY
// on the query itself takes either form, and an explicit alias keeps its characters.
TEST_F(SqlNameResolution, AnUnaliasedColumnItemIsNamedWithNameCharactersOnly) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
  };
  const Case cases[] = {
      {u"SELECT [my col], [a-b] FROM Spaced", 0},
      {u"SELECT s.my_col FROM (SELECT [my col] FROM Spaced) s", 0},
      {u"SELECT s.[my col] FROM (SELECT [my col] FROM Spaced) s", sql::kMsgUnknownColumn},
      {u"SELECT a_b FROM (SELECT [a-b] FROM Spaced) s WHERE a_b > 1", 0},
      {u"SELECT [my col] FROM Spaced ORDER BY my_col", 0},
      {u"SELECT [my col] FROM Spaced ORDER BY [my col]", 0},
      {u"SELECT [my col] FROM Spaced GROUP BY my_col", 0},
      {u"SELECT Plain.my_col FROM Plain INNER JOIN (SELECT [my col] FROM Spaced) s USING (my_col)", 0},
      {u"SELECT Plain.my_col FROM Plain NATURAL INNER JOIN (SELECT [my col] FROM Spaced) s", 0},
      {u"SELECT [my col] AS [x y] FROM Spaced ORDER BY [x y]", 0},
  };
  for (const Case& c : cases) {
    Tables tables;
    Checked checked;
    Check(c.text, tables, checked);
    EXPECT_EQ(checked.nMessage, c.message) << sqltest::Narrow(c.text);
  }
  Tables tables;
  Checked checked;
  // The three items cover a name that is changed, an alias that keeps its hyphen, and a plain name
  // that needs no change.
  Check(u"SELECT [my col], [a-b] AS [a-b], NAME FROM Spaced, Table1 ORDER BY my_col", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  const auto& items = checked.pQuery->SelectItems;
  EXPECT_EQ(sqltest::Narrow(items[0].OutputName()), "my_col");
  EXPECT_EQ(sqltest::Narrow(items[0].Column->Name()), "my col") << "the column keeps its written name";
  EXPECT_GE(items[0].Column->nColumnIndex(), 0);
  EXPECT_EQ(sqltest::Narrow(items[1].OutputName()), "a-b") << "an alias is the name as written";
  EXPECT_EQ(sqltest::Narrow(items[2].OutputName()), "NAME");
  ASSERT_EQ(checked.pQuery->OrderBy.size(), 1u);
  auto* order = dynamic_cast<sql::CSqlColumnRefNode*>(checked.pQuery->OrderBy[0].pNode);
  ASSERT_NE(order, nullptr);
  // ORDER BY my_col is bound to the select item and not to a table column, as neither table has a
  // my_col.
  EXPECT_TRUE(order->Name().bAliasBound());
  EXPECT_EQ(checked.pQuery->nFindSelectItemForColumn(order->Name()), 0) << "ORDER BY the item's name designates it";
  std::u16string text;
  // The derived name must stay out of the text: [my col] is written without an AS, and just the
  // alias the user gave appears.
  ASSERT_TRUE(checked.pQuery->bWriteSQL(text, 1));
  EXPECT_NE(sqltest::Narrow(text).find("SELECT [my col] , [a-b] AS [a-b] , NAME"), std::string::npos)
      << sqltest::Narrow(text);
}

// The second argument decides about expressions. With 0 the alias c2 is replaced by COL + 1; with
// 1 it stays as c2. A plain column takes the alias's place with 0, and a constant does so even
// with 1, so 2 + 3 arrives as 5.
TEST_F(SqlNameResolution, SelectAliasesInConditionsTakeTheirItemsPlace) {
  EXPECT_EQ(OptimizedWhere(u"SELECT COL AS c2 FROM Table1 WHERE c2 > NAME", 0), "(13 Table1.COL Table1.NAME)");
  EXPECT_EQ(OptimizedWhere(u"SELECT COL + 1 AS c2 FROM Table1 WHERE c2 > NAME", 0),
            "(13 (0 Table1.COL 1) Table1.NAME)");
  EXPECT_EQ(OptimizedWhere(u"SELECT COL + 1 AS c2 FROM Table1 WHERE c2 > NAME", 1), "(13 c2 Table1.NAME)")
      << "expressions stay out when asked";
  EXPECT_EQ(OptimizedWhere(u"SELECT NAME FROM Table1 WHERE COL > NAME", 0), "(13 Table1.COL Table1.NAME)");
  EXPECT_EQ(OptimizedWhere(u"SELECT 2 + 3 AS five FROM Table1 WHERE COL > five", 1), "(13 Table1.COL 5)")
      << "an alias of a constant becomes its value";
}

TEST_F(SqlNameResolution, SelectAliasesTakeTheTypeOfTheirItem) {
  Tables tables;
  Checked checked;
  Check(u"SELECT NAME AS n FROM Table1 WHERE n > 'a'", tables, checked);
  ASSERT_EQ(checked.nResult, 1);
  auto* alias = dynamic_cast<sql::CSqlColumnRefNode*>(checked.pQuery->pWhere()->pLeft());
  ASSERT_NE(alias, nullptr);
  // Bound to the alias, the node still answers item type 39, which comes from NAME behind it.
  EXPECT_TRUE(alias->Name().bAliasBound());
  EXPECT_EQ(alias->GetItemType(), 39);
}

// A column of the outer query takes its type from the sub-query's select item. A plain column
// passes on both type and size, with or without an AS or a qualifier; for expressions just the
// type is compared.
TEST_F(SqlNameResolution, DerivedTableColumnsTakeTheTypeOfTheirItem) {
  struct Case {
    const char16_t* text;
    int32_t nItemType;
    int32_t nSize;
  };
  const Case cases[] = {
      {u"SELECT d.x FROM (SELECT NAME AS x FROM Table1) d WHERE d.x > 'a'", 39, 30},
      {u"SELECT x FROM (SELECT NAME x FROM Table1) d WHERE x > 'a'", 39, 30},
      {u"SELECT d.NAME FROM (SELECT NAME FROM Table1) d WHERE d.NAME > 'a'", 39, 30},
      {u"SELECT d.y FROM (SELECT COL + 1 AS y FROM Table1) d WHERE d.y > 2", -1, 0},
      {u"SELECT d.y FROM (SELECT COUNT(*) AS y FROM Table1) d WHERE d.y > 2", -1, 0},
      {u"SELECT d.y FROM (SELECT {p} AS y FROM Table1) d WHERE d.y > 2", -1, 0},
      {u"SELECT d.y FROM (SELECT UPPER(NAME) AS y FROM Table1 GROUP BY NAME) d WHERE d.y > 'a'", -1, 0},
  };
  for (const Case& c : cases) {
    Tables tables;
    Checked checked;
    Check(c.text, tables, checked);
    ASSERT_EQ(checked.nResult, 1) << sqltest::Narrow(c.text);
    auto* column = dynamic_cast<sql::CSqlColumnRefNode*>(checked.pQuery->pWhere()->pLeft());
    ASSERT_NE(column, nullptr) << sqltest::Narrow(c.text);
    // -1: the type of the derived table's expression
    sql::CSqlQueryNode* inner = checked.pQuery->FromSubqueries.at(0)->SelectItems.at(0).pNode;
    // For an expression the expected type is read from the inner node itself, so the test does not
    // fix which type COUNT or a parameter has. It requires the two to agree.
    const int32_t expected = c.nItemType >= 0 ? c.nItemType : inner->GetItemType();
    EXPECT_EQ(column->GetItemType(), expected) << sqltest::Narrow(c.text);
    if (c.nSize) EXPECT_EQ(column->Name().nGetDisplaySize(checked.pQuery), c.nSize) << sqltest::Narrow(c.text);
  }
}

// The SQL text of the checked query's WHERE condition, and of the one written.
std::pair<std::string, std::string> MergedWhere(const char16_t* text, int32_t mode) {
  Tables tables;
  Checked checked;
  sql::SqlStatementOptions options;
  // The mode reaches the statement through its options and so has to be set before Check
  // constructs it.
  options.nMode = mode;
  Check(text, tables, checked, options);
  EXPECT_EQ(checked.nResult, 1) << sqltest::Narrow(text);
  std::u16string where, written;
  if (!checked.pQuery) return {};
  if (checked.pQuery->pWhere()) checked.pQuery->pWhere()->WriteSql(where, 0);
  if (checked.pQuery->pWrittenCondition()) checked.pQuery->pWrittenCondition()->WriteSql(written, 0);
  EXPECT_EQ(checked.pQuery->JoinTrees.size(), 1u) << "the trees stay for the text";
  return {sqltest::Narrow(where), sqltest::Narrow(written)};
}

// The (+) goes on the side that may be missing: B.COL for a left join, A.COL for a right join, and
// neither for an inner join. In mode 0 the user's own WHERE is kept apart as the written
// condition. In mode 2 nothing is merged, so WHERE stays as it was and the written condition is
// empty.
TEST_F(SqlNameResolution, JoinConditionsJoinTheWhereConditionInModesZeroAndOne) {
  const char16_t* left = u"SELECT NAME FROM Table1 A LEFT OUTER JOIN Table2 B ON A.COL = B.COL WHERE A.COL > 1";
  EXPECT_EQ(MergedWhere(left, 0),
            std::make_pair(std::string("( ( A.COL = B.COL (+) ) AND ( A.COL >  1) ) "), std::string("( A.COL >  1) ")));
  EXPECT_EQ(MergedWhere(u"SELECT NAME FROM Table1 A RIGHT OUTER JOIN Table2 B ON A.COL = B.COL", 1).first,
            "( A.COL (+) = B.COL ) ");
  EXPECT_EQ(MergedWhere(u"SELECT NAME FROM Table1 A INNER JOIN Table2 B ON A.COL = B.COL", 1).first,
            "( A.COL = B.COL ) ");
  EXPECT_EQ(MergedWhere(left, 2), std::make_pair(std::string("( A.COL >  1) "), std::string()));
}

// Being valid and being written bare are separate questions. U+00E9 is valid and stays bare,
// U+0151 is valid but still gets brackets, and a blank or a leading digit makes the name invalid
// as well as bracketed.
TEST(SqlNameText, IdentifiersAreBareOrBracketed) {
  struct Case {
    const char16_t* name;
    const char16_t* written;
    bool bValid;
  };
  const Case cases[] = {
      {u"Prix_2", u"Prix_2", true},
      {u"Donn\u00E9es", u"Donn\u00E9es", true},
      {u"_x", u"_x", true},
      {u"Order Date", u"[Order Date]", false},
      {u"2Col", u"[2Col]", false},
      {u"a\u0151", u"[a\u0151]", true},
      {u"\u0151a", u"[\u0151a]", true},
      {u"a\u2001", u"[a\u2001]", false},
      {u"a]b", u"[a]b]", false},
      {u"", u"[]", false},
  };
  for (const Case& c : cases) {
    std::u16string out;
    sql::WriteIdentifier(c.name, out);
    EXPECT_EQ(out, c.written) << sqltest::Narrow(c.name);
    EXPECT_EQ(sql::bIsValidIdentifier(c.name), c.bValid) << sqltest::Narrow(c.name);
  }
  EXPECT_FALSE(sql::bIsValidIdentifier(nullptr));
}

TEST(SqlNameText, ColumnNamesWriteTheirSourceSubscriptAndMarker) {
  sql::CSqlColumnName column(u"Table1", u"Order Date", 2, SqlLocation{}, SqlLocation{});
  // The source name takes the place of the table in the SQL text, while the dotted name below
  // keeps Table1.
  column.SetSourceName(u"t");
  std::u16string text;
  column.WriteQualifiedName(text);
  // The qualified name ends without a blank and has no outer mark; WriteSql adds both the mark and
  // the closing blank.
  EXPECT_EQ(sqltest::Narrow(text), "t.[Order Date][2]");
  column.SetOuterMark(true);
  text.clear();
  column.WriteSql(text);
  EXPECT_EQ(sqltest::Narrow(text), "t.[Order Date][2] (+) ");
  // The dotted name is plain: no brackets, no subscript and no mark.
  EXPECT_EQ(sqltest::Narrow(column.GetDottedName()), "Table1.Order Date");

  sql::CSqlColumnName bare(u"", u"NAME", -1, SqlLocation{}, SqlLocation{});
  bare.SetQualifier(u"Table1");  // given by resolution: still written bare
  text.clear();
  bare.WriteSql(text);
  EXPECT_EQ(sqltest::Narrow(text), "NAME ");
  EXPECT_EQ(sqltest::Narrow(bare.GetDottedName()), "Table1.NAME");
}

// The swapped operator is the one that keeps a comparison's meaning when its operands change
// places, so 13, greater than, pairs with 11. Operators such as equality (9) map to themselves,
// and -1 means that there is no swapped form.
TEST(SqlNameText, SwappedOperators) {
  const int32_t cases[][2] = {{11, 13}, {13, 11}, {12, 14}, {14, 12}, {9, 9}, {10, 10}, {0, 0},
                              {4, 4},   {19, 19}, {21, 21}, {22, -1}, {1, -1}, {47, -1}};
  for (const auto& c : cases) EXPECT_EQ(sql::nSwappedOperator(c[0]), c[1]) << c[0];
}

}  // namespace
