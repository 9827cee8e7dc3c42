// DROP, GRANT, REVOKE and EXPLAIN statements parsed into their commands: the
// names with their places, the options, the rights, the explained SELECT, and
// the text written back.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/nodes/SqlCopyMap.h"

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDropCommand.h"
#include "sql/tree/commands/SqlExplainCommand.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlGrantCommand.h"

namespace {

// Parses DROP, GRANT, REVOKE and EXPLAIN statements and checks the commands they produce, then has
// those commands write their SQL again. DROP and EXPLAIN keep their source text, while GRANT
// rebuilds its text from the stored rights and names, so its output may differ from the input. A
// few commands are filled by hand to reach states such as an EXPLAIN with nothing in it. This
// function narrows a statement for the failure messages, which suits the ASCII texts used here.
std::string Label(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Unlike a plain run, this also checks the class: another kind of command gives null, which the
// callers assert against before reading fields.
template <class T>
T* Parsed(CSqlStatement& statement) {
  EXPECT_EQ(statement.nRunLocked(), 1) << Label(statement.pSqlText());
  return dynamic_cast<T*>(statement.pCommand());
}

TEST(SqlDropBuilders, StatementsFillTheDropCommand) {
  struct Case {
    const char16_t* text;
    // The type is 1 for a table, 2 for a view and 3 for a materialized view. The option is 0 when
    // nothing follows the names, 1 for RESTRICT and 2 for CASCADE.
    int type;
    int ifExists;
    int option;
    std::u16string names;  // joined by ','
  } cases[] = {
      {u"DROP TABLE t", 1, 0, 0, u"t"},
      {u"DROP TABLE IF EXISTS t1, [my t2]", 1, 1, 0, u"t1,my t2"},
      {u"DROP VIEW v RESTRICT", 2, 0, 1, u"v"},
      {u"DROP MATERIALIZED VIEW IF EXISTS v, w CASCADE", 3, 1, 2, u"v,w"},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    auto* drop = Parsed<sql::CSqlDropCommand>(statement);
    ASSERT_NE(drop, nullptr) << Label(c.text);
    EXPECT_EQ(drop->nDropType, c.type) << Label(c.text);
    EXPECT_EQ(drop->bIfExists, c.ifExists) << Label(c.text);
    EXPECT_EQ(drop->nDropOption, c.option) << Label(c.text);
    std::u16string names;
    // The null answered past the last name ends the loop. The position argument may be null when a
    // caller wants the name alone.
    for (int i = 0; const char16_t* name = drop->pszGetDropName(i, nullptr); ++i)
      names += (i ? u"," : u"") + std::u16string(name);
    EXPECT_EQ(names, c.names) << Label(c.text);
    // Names and positions are parallel lists, so one index has to fit both.
    EXPECT_EQ(drop->NamePositions.size(), drop->Names.size());
    // The old content must disappear, because false as the second argument replaces the text.
    std::u16string written = u"old";
    EXPECT_TRUE(drop->bWriteSQL(written, false));
    EXPECT_EQ(written, c.text) << "written back as typed";
  }
}

TEST(SqlDropBuilders, EachNameKeepsItsPlace) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"drop table  T1 ,T22", true, &status);
  auto* drop = Parsed<sql::CSqlDropCommand>(statement);
  ASSERT_NE(drop, nullptr);
  sql::SqlNamePosition position{};
  ASSERT_NE(drop->pszGetDropName(1, &position), nullptr);
  // The first and third numbers are the first and last column of the name, counted from 0 and both
  // included: T22 covers 16 to 18. The space before the comma is no part of T1, which ends at 13.
  EXPECT_EQ(position, (sql::SqlNamePosition{16, 0, 18, 0}));
  ASSERT_NE(drop->pszGetDropName(0, &position), nullptr);
  EXPECT_EQ(position, (sql::SqlNamePosition{12, 0, 13, 0}));
  // Indexes past the end or below 0 answer null instead of reaching outside the list.
  EXPECT_EQ(drop->pszGetDropName(2, &position), nullptr);
  EXPECT_EQ(drop->pszGetDropName(-1, &position), nullptr);
  std::u16string written = u"x ";
  // With true the statement is appended to what the text holds, and it keeps its lower case and
  // double space.
  EXPECT_TRUE(drop->bWriteSQL(written, true));
  EXPECT_EQ(written, u"x drop table  T1 ,T22");
}

// Rights are stored as bits and written in a fixed order. A repeated SELECT therefore appears
// once, INSERT comes out before SELECT whatever the order typed, and RUN PROCEDURE is written with
// an underscore. Objects and grantees keep their order.
TEST(SqlGrantBuilders, StatementsAreWrittenBack) {
  struct Case {
    const char16_t* text;
    const char16_t* written;
  } cases[] = {
      {u"GRANT ALL ON T TO U", u"GRANT ALL ON T TO U"},
      {u"GRANT ALL PRIVILEGES TO U", u"GRANT ALL PRIVILEGES TO U"},
      {u"REVOKE SELECT, SELECT ON T FROM U", u"REVOKE SELECT ON T FROM U"},
      {u"GRANT SELECT, INSERT ON TABLE T1, T2 TO U1, U2", u"GRANT INSERT, SELECT ON TABLE T1, T2 TO U1, U2"},
      {u"GRANT RUN PROCEDURE ON P TO U", u"GRANT RUN_PROCEDURE ON P TO U"},
      {u"GRANT CONNECT ON DATABASE D TO U", u"GRANT CONNECT ON DATABASE D TO U"},
      {u"REVOKE CREATE DATABASE, SEE USER, DELETE DATABASE FROM a, b, c",
       u"REVOKE DELETE DATABASE, CREATE DATABASE, SEE USER FROM a, b, c"},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    auto* grant = Parsed<sql::CSqlGrantCommand>(statement);
    ASSERT_NE(grant, nullptr) << Label(c.text);
    std::u16string written;
    EXPECT_TRUE(grant->bWriteSQL(written, false)) << Label(c.text);
    EXPECT_EQ(written, c.written) << Label(c.text);
  }
}

TEST(SqlGrantBuilders, StatementFillsTheCommand) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"GRANT SELECT, INSERT ON TABLE t1, t2 TO u1, u2", true, &status);
  auto* grant = Parsed<sql::CSqlGrantCommand>(statement);
  ASSERT_NE(grant, nullptr);
  EXPECT_FALSE(grant->bRevoke());
  // Two bits are set, one for each of the two rights.
  EXPECT_EQ(grant->nRights(), 0x41u);
  // One span covers the whole list of rights, from the S of SELECT at 6 to the last letter of
  // INSERT at 19.
  EXPECT_EQ(grant->RightsLocation(), (sql::SqlNamePosition{6, 0, 19, 0}));
  EXPECT_EQ(grant->nObjectKind(), sql::kGrantObjects);
  EXPECT_TRUE(grant->bTableFlag());
  ASSERT_EQ(grant->Grantees().size(), 2u);
  EXPECT_EQ(grant->Grantees()[0], u"u1");
  sql::SqlNamePosition position{};
  ASSERT_NE(grant->pszGetObjectName(0, &position), nullptr);
  EXPECT_EQ(std::u16string(grant->pszGetObjectName(0, &position)), u"t1");
  EXPECT_EQ(position, (sql::SqlNamePosition{30, 0, 31, 0}));
  EXPECT_EQ(std::u16string(grant->pszGetObjectName(1, &position)), u"t2");
  EXPECT_EQ(position, (sql::SqlNamePosition{34, 0, 35, 0}));
  EXPECT_EQ(grant->pszGetObjectName(2, &position), nullptr);
  EXPECT_EQ(grant->pszGetObjectName(-1, &position), nullptr);
}

// Brackets and double quotes are both removed, for objects as well as for grantees, so the stored
// names can be compared directly.
TEST(SqlGrantBuilders, DelimitedNamesLoseTheirDelimiters) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"GRANT SELECT ON [my table], \"other\" TO [user one], \"two\"", true, &status);
  auto* grant = Parsed<sql::CSqlGrantCommand>(statement);
  ASSERT_NE(grant, nullptr);
  ASSERT_EQ(grant->Grantees().size(), 2u);
  EXPECT_EQ(grant->Grantees()[0], u"user one");
  EXPECT_EQ(grant->Grantees()[1], u"two");
  sql::SqlNamePosition position{};
  ASSERT_NE(grant->pszGetObjectName(1, &position), nullptr);
  EXPECT_EQ(std::u16string(grant->pszGetObjectName(0, &position)), u"my table");
  EXPECT_EQ(std::u16string(grant->pszGetObjectName(1, &position)), u"other");
}

// The object kind decides whether names are answered. A database after ON is a kind of its own,
// and its name is not given out as object 0.
TEST(SqlGrantBuilders, ObjectNamesOnlyAfterOn) {
  struct Case {
    const char16_t* text;
    int kind;
    bool bObject;  // object 0 is answered
  } cases[] = {
      {u"GRANT ALL PRIVILEGES TO u", sql::kGrantNoObject, false},
      {u"REVOKE CREATE DATABASE ON DATABASE d FROM u", sql::kGrantDatabase, false},
      {u"GRANT SELECT ON t TO u", sql::kGrantObjects, true},
  };
  for (const auto& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    auto* grant = Parsed<sql::CSqlGrantCommand>(statement);
    ASSERT_NE(grant, nullptr) << Label(c.text);
    EXPECT_EQ(grant->nObjectKind(), c.kind) << Label(c.text);
    EXPECT_EQ(grant->pszGetObjectName(0, nullptr) != nullptr, c.bObject) << Label(c.text);
  }
}

TEST(SqlGrantBuilders, RightsWithNoKnownRightAreNotWritten) {
  sql::CSqlGrantCommand grant(true, sql::kDefaultCommandContext, 2, false);
  grant.AddGrantee(u"u");
  std::u16string written;
  EXPECT_FALSE(grant.bWriteSQL(written, false)) << "no rights";
  grant.AddRights(uint64_t{1} << 13, {});
  EXPECT_FALSE(grant.bWriteSQL(written, false)) << "bit 13 carries no right";
  // A refused write still leaves the beginning of the statement in the text, so the text is usable
  // only when the answer is true.
  EXPECT_EQ(written, u"GRANT ");
  // Rights are added to those already there. Bit 13 is still set, but it no longer prevents
  // writing once bit 51, written as SEE USER, is present too.
  grant.AddRights(uint64_t{1} << 51, {});
  grant.SetGrantObjectKind(sql::kGrantNoObject, false);
  EXPECT_TRUE(grant.bWriteSQL(written, false));
  EXPECT_EQ(written, u"GRANT SEE USER TO u");
}

TEST(SqlGrantBuilders, WithGrantOptionIsRefused) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"GRANT SELECT ON t TO u WITH GRANT OPTION", true, &status);
  // The answer of the run is not looked at; the refusal is recognised by the message left in the
  // status.
  statement.nRunLocked();
  EXPECT_EQ(status.nLastMessage(), 68);
}

// The options given to the statement, its mode and context, reach the command that it builds. With
// two statements in the text, the command answered is the last one.
TEST(SqlExplainBuilders, ExplainHoldsTheSelect) {
  sql::SqlStatementOptions options;
  options.context = {5, 6};
  options.nMode = 1;
  sql::CSqlStatus status;
  CSqlStatement statement(u"DROP TABLE t; EXPLAIN SELECT a FROM t WHERE a = 1", true, &status, options);
  auto* explain = Parsed<sql::CSqlExplainCommand>(statement);
  ASSERT_NE(explain, nullptr);
  EXPECT_EQ(explain->nGetKind(), sql::kCommandExplain);
  EXPECT_EQ(explain->nReferences(), 1);
  EXPECT_EQ(explain->SourceText(), u"EXPLAIN SELECT a FROM t WHERE a = 1");
  // DROP TABLE t with its semicolon takes columns 0 to 12 and a space follows, so the source of
  // the EXPLAIN begins at 14.
  EXPECT_EQ(explain->nSourceFirst(), 14);
  EXPECT_EQ(explain->nMode(), 1);
  EXPECT_EQ(explain->Context().a, 5u);
  // The DROP and the EXPLAIN are counted; the SELECT inside the EXPLAIN does not count as a
  // command of its own.
  EXPECT_EQ(statement.nEndedCommands(), 2);
  EXPECT_EQ(statement.pCurrentCommand(), nullptr);
  auto* select = dynamic_cast<sql::CSqlFilteredCommand*>(explain->pExplained());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->nGetKind(), sql::kCommandSelect);
  EXPECT_EQ(select->nReferences(), 1) << "held by the EXPLAIN alone";
  EXPECT_NE(select->pWhere(), nullptr);
  // The cast brings both sides to the same interface pointer, which is what the method answers.
  EXPECT_EQ(explain->pGetExplainedCommand(), static_cast<sql::ISqlCommand*>(select));
}

TEST(SqlExplainBuilders, CopyExplainCopiesTheSelectOnce) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"EXPLAIN SELECT a FROM t", true, &status);
  auto* explain = Parsed<sql::CSqlExplainCommand>(statement);
  ASSERT_NE(explain, nullptr);
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = explain->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  // The duplicate comes with no reference counted for the caller: this call makes it one, and the
  // Release at the end answers 0.
  copy->AddRef();
  auto* copied = dynamic_cast<sql::CSqlExplainCommand*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->SourceText(), explain->SourceText());
  ASSERT_NE(copied->pExplained(), nullptr);
  EXPECT_NE(copied->pExplained(), explain->pExplained());
  EXPECT_EQ(copied->pExplained()->nGetKind(), sql::kCommandSelect);
  EXPECT_EQ(copied->pExplained()->nReferences(), 1);
  // The map links each original to its copy. A later copy made with the same map finds the SELECT
  // there and shares it instead of duplicating it again.
  EXPECT_EQ(map.pFind(explain->pExplained()), copied->pExplained());

  sql::CSqlExplainCommand second;  // shares the copy the map holds already
  second.CopyExplain(*explain, map);
  EXPECT_EQ(second.pExplained(), copied->pExplained());
  // The two holders are the first copy and the second command. This has to be read before the
  // Release below, after which the first copy may not be touched.
  EXPECT_EQ(copied->pExplained()->nReferences(), 2);
  EXPECT_EQ(copy->Release(), 0);
  EXPECT_EQ(second.Clear(true), &second);
}

TEST(SqlExplainBuilders, WritesExplainBeforeTheSelect) {
  sql::CSqlExplainCommand explain;
  std::u16string text = u"old";
  EXPECT_FALSE(explain.bWriteSQL(text, false)) << "nothing explained";
  // The keyword is written before the missing command is noticed, so the failed call has already
  // replaced the old text.
  EXPECT_EQ(text, u"EXPLAIN ");
  auto* drop = new sql::CSqlDropCommand();
  drop->SetSourceText(u"DROP TABLE t");
  explain.SetExplained(drop);
  EXPECT_TRUE(explain.bWriteSQL(text, true));
  // The second call appends, which is why the word from the failed call still stands in front. The
  // command inside need not be a SELECT when it is set by hand.
  EXPECT_EQ(text, u"EXPLAIN EXPLAIN DROP TABLE t");
}

}  // namespace
