// CREATE TABLE, CREATE INDEX and ALTER TABLE statements parsed into their
// commands: the table, the columns with their options, the indexes, the
// source query and each change of ALTER TABLE with the place it was written;
// the view statements and the text they write back.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDefinitionCommands.h"
#include "sql/tree/commands/SqlViewCommand.h"

namespace {

// Parses definition statements from source text and inspects the command objects that come out:
// names, types, options, source positions, and the text written back. This helper runs the
// statement, checks what is still pending in it and casts the command to the expected class. The
// table and index tests start from it, while the view tests run the statement themselves or fill a
// command by hand. Commands obtained by parsing are read while their statement is still in scope,
// and the tests never release them.
template <class T>
T* Parsed(CSqlStatement& statement) {
  EXPECT_EQ(statement.nRunLocked(), 1);
  for (const auto& piece : statement.PendingObjects()) {
    EXPECT_NE(dynamic_cast<const sql::CSqlLiteralValue*>(piece.get()), nullptr)
        << "only the literals copied into the definitions stay with the statement";
  }
  // The cast gives null when the statement produced another kind of command, so callers assert on
  // the pointer before they use it.
  return dynamic_cast<T*>(statement.pCommand());
}

// A value without text reads as an empty string, so a missing text and an empty one look the same
// to the checks.
std::u16string TextOf(const CTypedValue& value) {
  CRefString text;
  value.nGetRefString(&text);
  return text.pszGet() ? text.pszGet() : u"";
}

TEST(SqlDefinitionBuilders, CreateTableKeepsColumnsAndTheirOptions) {
  const std::u16string text =
      u"CREATE TABLE t (a INTEGER UNSIGNED NOT NULL DEFAULT 0, b VARCHAR(20) COLLATE 'x' COMMENT 'note', "
      u"c NUMERIC(10, 2) UNIQUE KEY AUTO_INCREMENT DEFAULT NULL PRIMARY KEY, PRIMARY KEY (a DESC CI))";
  sql::CSqlStatus status;
  CSqlStatement statement(text, true, &status);
  auto* table = Parsed<sql::CSqlCreateTableCommand>(statement);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->TableName, u"t");
  // Columns count from 0 over the whole statement: CREATE TABLE and its two spaces fill 0 to 12,
  // so the name stands at 13.
  EXPECT_EQ(table->TableLocation.first_column, 13);
  ASSERT_EQ(table->Columns.size(), 3u);
  const auto& a = *table->Columns[0];
  EXPECT_EQ(a.Name, u"a");
  EXPECT_EQ(a.nType, 22);
  EXPECT_TRUE(a.bNotNull);
  EXPECT_TRUE(a.bHasDefault);
  EXPECT_FALSE(a.Default.bIsNull());
  // The PRIMARY KEY clause at the end names a, but it is recorded as an index of the table and
  // does not set the column's own flag.
  EXPECT_FALSE(a.bUnique || a.bPrimaryKey || a.bKey || a.bAutoIncrement);
  EXPECT_EQ(a.Span.first_column, 16);
  const auto& b = *table->Columns[1];
  EXPECT_EQ(b.nType, 2);
  EXPECT_EQ(b.nSize, 20);
  EXPECT_EQ(TextOf(b.Collation), u"x");
  EXPECT_EQ(TextOf(b.Comment), u"note");
  EXPECT_FALSE(b.bHasDefault);
  const auto& c = *table->Columns[2];
  EXPECT_EQ(c.nType, 31);
  EXPECT_EQ(c.nScale, 2);
  EXPECT_TRUE(c.bUnique && c.bKey && c.bAutoIncrement && c.bPrimaryKey && c.bHasDefault);
  // DEFAULT NULL and no default differ only in bHasDefault: c has the flag with a null value,
  // while b above does not have the flag.
  EXPECT_TRUE(c.Default.bIsNull());
  ASSERT_EQ(table->Indexes.size(), 1u);
  EXPECT_EQ(table->Indexes[0]->nKind, 0);
  // One entry for each key column. DESC and CI, both written after a, are combined into the same
  // number.
  EXPECT_EQ(table->Indexes[0]->Options, (std::vector<int32_t>{0x480}));
  // The parenthesis is part of the search because column c has PRIMARY KEY among its own options;
  // without it the earlier place would be found.
  EXPECT_EQ(table->Indexes[0]->Span.first_column, static_cast<int32_t>(text.find(u"PRIMARY KEY (")));
  EXPECT_EQ(table->pSourceQuery(), nullptr);
  std::u16string written;
  EXPECT_TRUE(table->bWriteSQL(written, false));
  EXPECT_EQ(written, text);
}

// The data flag is true unless WITH NO DATA is written, so leaving the clause out equals WITH
// DATA. A column list before AS fills ColumnNames with the brackets removed, and parentheses
// around the query make no difference to its kind.
TEST(SqlDefinitionBuilders, CreateTableAsQueryHoldsTheQuery) {
  struct Case {
    const char16_t* text;
    bool bWithData;
    std::vector<std::u16string> columns;
  } cases[] = {
      {u"CREATE TABLE t AS SELECT a FROM s", true, {}},
      {u"CREATE TABLE t (x, [y z]) AS (SELECT a, b FROM s) WITH NO DATA", false, {u"x", u"y z"}},
      {u"CREATE TABLE t AS SELECT a FROM s WITH DATA", true, {}},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    auto* table = Parsed<sql::CSqlCreateTableCommand>(statement);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->pSourceQuery(), nullptr);
    EXPECT_EQ(table->pSourceQuery()->nGetKind(), sql::kCommandSelect);
    EXPECT_EQ(table->pSourceQuery()->nReferences(), 1) << "held by the table alone";
    EXPECT_EQ(table->bWithData(), c.bWithData);
    EXPECT_EQ(table->ColumnNames, c.columns);
    // Once the query has been handed to the table and the statement has ended, no command is left
    // open in the statement.
    EXPECT_EQ(statement.pCurrentCommand(), nullptr);
  }
}

TEST(SqlDefinitionBuilders, CreateIndexNamesItsTable) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"CREATE INDEX ix ON [my t] (a, b DESC)", true, &status);
  auto* command = Parsed<sql::CSqlIndexCommand>(statement);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->TableName, u"my t");
  EXPECT_EQ(command->TableLocation.first_column, 19);
  // The location covers the brackets, 19 to 24 for the six characters of [my t], while the name is
  // stored without them.
  EXPECT_EQ(command->TableLocation.last_column, 24);
  ASSERT_EQ(command->Indexes.size(), 1u);
  // The key text joins the column names with a plus sign and does not show the DESC of b.
  EXPECT_EQ(command->Indexes[0]->KeyText, u"a+b");
  EXPECT_TRUE(command->Actions.empty());
}

// One ALTER TABLE fills three lists. Added columns go to AddedColumns, the added index to Indexes,
// and the other changes to Actions in the order they were written. A list of names in one DROP
// becomes one action for each name.
TEST(SqlDefinitionBuilders, AlterTableRecordsEachChange) {
  const std::u16string text =
      u"ALTER TABLE t ADD COLUMN c NUMERIC(10, 2), ADD (d INTEGER, e TEXT), DROP x, DROP COLUMN IF EXISTS (y, z), "
      u"ALTER f SET DATA TYPE VARCHAR(5) AUTO_INCREMENT COLLATE 'k', ALTER COLUMN g SET DEFAULT 'v', "
      u"ALTER h DROP DEFAULT, ADD UNIQUE INDEX (a), DROP INDEX IF EXISTS (i, j), DROP INDEX k, "
      u"RENAME COLUMN m TO n";
  sql::CSqlStatus status;
  CSqlStatement statement(text, true, &status);
  auto* command = Parsed<sql::CSqlIndexCommand>(statement);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->TableName, u"t");
  ASSERT_EQ(command->AddedColumns.size(), 3u);
  EXPECT_EQ(command->AddedColumns[0]->Name, u"c");
  // The three columns come from two ADD clauses, one plain and one in parentheses, and end up in
  // one list, so e is at place 2.
  EXPECT_EQ(command->AddedColumns[2]->Name, u"e");
  EXPECT_EQ(command->AddedColumns[2]->nType, 15);
  ASSERT_EQ(command->Indexes.size(), 1u);
  EXPECT_EQ(command->Indexes[0]->nKind, 1);

  struct Expected {
    int kind;
    const char16_t* name;
    // IF EXISTS before a list holds for each name in it: y and z both carry the flag, while x from
    // the clause before does not.
    bool bIfExists;
  } expected[] = {
      {sql::kAlterDropColumn, u"x", false},  {sql::kAlterDropColumn, u"y", true},
      {sql::kAlterDropColumn, u"z", true},   {sql::kAlterColumnType, u"f", false},
      {sql::kAlterSetDefault, u"g", false},  {sql::kAlterDropDefault, u"h", false},
      {sql::kAlterDropIndex, u"i", true},    {sql::kAlterDropIndex, u"j", true},
      {sql::kAlterDropIndex, u"k", false},   {sql::kAlterRenameColumn, u"m", false},
  };
  // The size is asserted first because the loop indexes both lists together.
  ASSERT_EQ(command->Actions.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(command->Actions[i].nKind, expected[i].kind) << i;
    EXPECT_EQ(command->Actions[i].Name, expected[i].name) << i;
    EXPECT_EQ(command->Actions[i].bIfExists, expected[i].bIfExists) << i;
  }
  const auto& actions = command->Actions;
  EXPECT_EQ(actions[0].Span.first_column, static_cast<int32_t>(text.find(u"x,")));
  EXPECT_EQ(actions[2].Span.first_column, static_cast<int32_t>(text.find(u"z)"))) << "each dropped name its own place";
  // A type change carries a whole column definition, with size, collation and auto increment, and
  // the column's name is repeated inside it.
  ASSERT_NE(actions[3].Type, nullptr);
  EXPECT_EQ(actions[3].Type->nType, 2);
  EXPECT_EQ(actions[3].Type->nSize, 5);
  EXPECT_TRUE(actions[3].Type->bAutoIncrement);
  EXPECT_EQ(TextOf(actions[3].Type->Collation), u"k");
  EXPECT_EQ(actions[3].Type->ColumnName, u"f");
  EXPECT_EQ(TextOf(actions[4].Value), u"v");
  EXPECT_EQ(actions[9].NewName, u"n");
  // The span of a rename runs over its whole clause, from the word RENAME to the new name, whereas
  // the span of a drop starts at the dropped name. The last column is included, hence the size
  // less 1.
  EXPECT_EQ(actions[9].Span.first_column, static_cast<int32_t>(text.find(u"RENAME")));
  EXPECT_EQ(actions[9].Span.last_column, static_cast<int32_t>(text.size()) - 1);
  std::u16string written;
  EXPECT_TRUE(command->bWriteSQL(written, false));
  EXPECT_EQ(written, text);
}

}  // namespace

namespace {

// The same command class serves plain views, materialized views and refreshes, told apart by mode
// 0, 1 and 2. A refresh has neither a column list nor a SELECT, so the checks on the query are
// skipped for it.
TEST(SqlViewBuilders, ViewStatementsFillTheViewCommand) {
  struct Case {
    const char16_t* text;
    int mode;
    int bAlter;
    int bCheckOption;
    int bWithData;
    std::vector<std::u16string> columns;
    const char16_t* uuid;
    bool bSelect;
  } cases[] = {
      {u"CREATE VIEW v AS SELECT a FROM t", 0, 0, 0, 1, {}, u"", true},
      {u"ALTER VIEW v (x, y) WITH UUID = 'abc' AS SELECT a, b FROM t WITH CHECK OPTION", 0, 1, 1, 1, {u"x", u"y"},
       u"abc", true},
      {u"CREATE MATERIALIZED VIEW v AS (SELECT a FROM t) WITH NO DATA", 1, 0, 0, 0, {}, u"", true},
      {u"ALTER MATERIALIZED VIEW v (x) AS SELECT a FROM t UNION SELECT b FROM u", 1, 1, 0, 1, {u"x"}, u"", true},
      {u"REFRESH MATERIALIZED VIEW v WITH NO DATA", 2, 0, 0, 0, {}, u"", false},
  };
  for (const auto& c : cases) {
    const std::u16string text(c.text);
    // The narrow copy makes failure messages readable; the statements are plain ASCII.
    const std::string label(text.begin(), text.end());
    sql::CSqlStatus status;
    CSqlStatement statement(text, true, &status);
    ASSERT_EQ(statement.nRunLocked(), 1) << label;
    auto* view = dynamic_cast<sql::CSqlViewCommand*>(statement.pCommand());
    ASSERT_NE(view, nullptr) << label;
    EXPECT_EQ(statement.pCurrentCommand(), nullptr) << label;
    EXPECT_EQ(view->Name, u"v") << label;
    // The search is case-sensitive, so the lower-case v finds the name and not the word VIEW.
    EXPECT_EQ(view->nNamePos.first_column, static_cast<int32_t>(text.find(u" v") + 1)) << label;
    EXPECT_EQ(view->nMode, c.mode) << label;
    EXPECT_EQ(view->bAlter, c.bAlter) << label;
    EXPECT_EQ(view->bCheckOption, c.bCheckOption) << label;
    EXPECT_EQ(view->bWithData, c.bWithData) << label;
    EXPECT_EQ(view->ColumnNames, c.columns) << label;
    EXPECT_EQ(view->Uuid, c.uuid) << label;
    ASSERT_EQ(view->pSelect() != nullptr, c.bSelect) << label;
    if (!c.bSelect) continue;
    // A UNION of two SELECTs is held as one command of the same kind.
    EXPECT_EQ(view->pSelect()->nGetKind(), sql::kCommandSelect) << label;
    EXPECT_EQ(view->pSelect()->nReferences(), 1) << label;
    // The position starts right after AS, so a parenthesis around the query belongs to it.
    EXPECT_EQ(view->nSelectPos.first_column, static_cast<int32_t>(text.find(u" AS ") + 4)) << label;
  }
}

TEST(SqlViewBuilders, ViewIsWrittenBack) {
  sql::CSqlViewCommand view(true, sql::kDefaultCommandContext, 2, false);
  view.Name = u"v";
  std::u16string text;
  EXPECT_FALSE(view.bWriteSQL(text, false)) << "no SELECT to write";
  auto* select = new sql::CSqlCreateTableCommand();  // any command that writes its source text
  select->SetSourceText(u"SELECT a FROM t");
  // The view takes over the new command here; the test never releases it itself.
  view.SetSelect(select);
  view.ColumnNames = {u"x", u"y"};
  view.bCheckOption = 1;
  // With false as the second argument each call starts the text anew, so the strings compared
  // below hold one statement and not a growing sequence.
  EXPECT_TRUE(view.bWriteSQL(text, false));
  EXPECT_EQ(text, u"CREATE VIEW v (x, y) AS SELECT a FROM t WITH CHECK OPTION");
  view.nMode = sql::kViewMaterialized;
  view.bAlter = 1;
  view.bCheckOption = 0;
  view.bWithData = 0;
  view.ColumnNames.clear();
  EXPECT_TRUE(view.bWriteSQL(text, false));
  EXPECT_EQ(text, u"ALTER MATERIALIZED VIEW v AS SELECT a FROM t WITH NO DATA");
  view.nMode = sql::kViewRefresh;
  // A refresh writes just its name and data clause: the SELECT and the ALTER flag are still set
  // from before and have no effect on the text.
  EXPECT_TRUE(view.bWriteSQL(text, false));
  EXPECT_EQ(text, u"REFRESH MATERIALIZED VIEW v WITH NO DATA");
  EXPECT_EQ(view.Clear(true), &view);
}

// Quotes are taken off both ends for as long as they stand there, so ''x'' becomes x, while a
// quote inside the text, as in 'a'b', stays.
TEST(SqlViewBuilders, UuidLosesItsQuotes) {
  struct Case {
    const char16_t* quoted;
    const char16_t* uuid;
  } cases[] = {{u"'abc'", u"abc"}, {u"''x''", u"x"}, {u"''", u""}, {u"", u""}, {u"'a'b'", u"a'b"}};
  for (const auto& c : cases) {
    sql::CSqlViewCommand view;
    view.SetUuid(c.quoted);
    EXPECT_EQ(view.Uuid, c.uuid);
  }
}

}  // namespace
