// The commands a parse builds: one per statement, created by kind with the
// request's options, the last one closed kept as the result; nodes kept by
// the statement until a parent takes them; a bare condition wrapped in a
// command.
#include <gtest/gtest.h>

#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/literals/SqlLiteralNode.h"

namespace {

// The node starts with no reference, so whoever receives it first has to take one. Its value plays
// no part in these tests.
sql::CSqlQueryNode* NewLiteral() { return new sql::CSqlLiteralNode(CTypedValue()); }

// Inner commands close before the one around them, so a sub-query never ends up as the result,
// while of two statements separated by a semicolon the second wins. The DROP and CREATE cases
// expect level 0, the SELECT, UPDATE, INSERT and DELETE cases level 2.
TEST(SqlStatementCommands, TheLastStatementClosedIsTheResult) {
  struct Case {
    const char16_t* text;
    int kind;  // of the result, -1 for none
    int level;
    // Empty where the command keeps no source text. For a UNION it is the first SELECT alone, not
    // the whole chain.
    const char16_t* source;
  } cases[] = {
      {u"", -1, 0, u""},
      {u"a = 1", -1, 0, u""},
      {u"SELECT a FROM t", 1, 2, u""},
      {u"SELECT a FROM (SELECT b FROM u) x", 1, 2, u""},
      {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL (SELECT c FROM v)", 1, 2, u"SELECT a FROM t"},
      {u"SELECT a FROM t WHERE a IN (SELECT b FROM u) AND EXISTS (SELECT c FROM v)", 1, 2, u""},
      {u"SELECT (SELECT b FROM u) FROM t WHERE a > ANY (SELECT b FROM u UNION SELECT c FROM v)", 1, 2, u""},
      {u"CREATE TABLE t AS SELECT a FROM s", 6, 0, u"CREATE TABLE t AS SELECT a FROM s"},
      {u"CREATE MATERIALIZED VIEW v AS (SELECT a FROM s)", 11, 0, u""},
      {u"UPDATE t SET a = 1 WHERE c = 3", 3, 2, u""},
      {u"INSERT INTO t SELECT * FROM s", 4, 2, u""},
      {u"INSERT INTO t (a) SELECT a FROM s WHERE b IN (SELECT c FROM u)", 4, 2, u""},
      {u"DELETE FROM t WHERE a = 1", 5, 2, u""},
      {u"CREATE TABLE t (a INTEGER)", 6, 0, u"CREATE TABLE t (a INTEGER)"},
      {u"SELECT a FROM t;  DROP TABLE t", 7, 0, u"DROP TABLE t"},
      {u"DROP TABLE t; SELECT a FROM t", 1, 2, u""},
      {u"CREATE INDEX ON t (a)", 9, 0, u"CREATE INDEX ON t (a)"},
      {u"DROP VIEW v", 7, 0, u"DROP VIEW v"},
      {u"CREATE VIEW v AS SELECT a FROM t", 11, 0, u""},
      {u"SELECT FROM t", -1, 0, u""},  // a syntax error inside the command
  };
  for (const auto& c : cases) {
    const std::u16string text(c.text);
    // Narrows each character to one byte for the failure message; the texts are plain ASCII, so
    // nothing is lost.
    const std::string label(text.begin(), text.end());
    sql::CSqlStatus status;
    CSqlStatement statement(text, true, &status);
    // No result can mean two things: the empty text and the bare condition parse well but build no
    // command, whereas this text fails with its command still open.
    const bool bSyntaxError = text == u"SELECT FROM t";
    EXPECT_EQ(statement.nRunLocked(), bSyntaxError ? 0 : 1) << label;
    sql::CSqlCommand* command = statement.pCommand();
    ASSERT_EQ(command ? command->nGetKind() : -1, c.kind) << label;
    if (bSyntaxError) {
      // The SELECT was begun but never closed, so it is still the current command and not the
      // result.
      EXPECT_NE(statement.pCurrentCommand(), nullptr) << "released with the statement";
    }
    // The successful cases without a command end here, as there is nothing further to inspect.
    if (!command) continue;
    // After a full parse, every command that was begun has also been closed, nested ones included.
    EXPECT_EQ(statement.pCurrentCommand(), nullptr) << label;
    // The single reference is the statement's own; a caller who wants to keep the command has to
    // add one, as TheResultOutlivesTheStatement does.
    EXPECT_EQ(command->nReferences(), 1) << label;
    EXPECT_EQ(command->nLevel(), c.level) << label;
    EXPECT_EQ(command->SourceText(), c.source) << label;
  }
}

// The first statement and its semicolon fill columns 0 to 15, two blanks follow, and the 12
// characters of "DROP TABLE t" take 18 to 29. Columns count from the start of the whole text, and
// the blanks are not part of the source.
TEST(SqlStatementCommands, SourceTextKeepsItsColumns) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM t;  DROP TABLE t", true, &status);
  ASSERT_EQ(statement.nRunLocked(), 1);
  EXPECT_EQ(statement.pCommand()->nSourceFirst(), 18);
  EXPECT_EQ(statement.pCommand()->nSourceLast(), 29);
}

// Each option is given a value that differs from the default or is easily told apart, so one that
// is dropped on the way shows up.
TEST(SqlStatementCommands, CommandsTakeTheRequestsOptions) {
  sql::SqlStatementOptions options;
  options.context = {7, 9};
  options.nMode = 1;
  options.bFlag2 = true;
  options.bRewritePredicates = true;
  options.bNoServer = true;
  sql::CSqlStatus status;
  CSqlStatement select(u"SELECT a FROM t", false, &status, options);
  ASSERT_EQ(select.nRunLocked(), 1);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(select.pCommand());
  ASSERT_NE(command, nullptr);
  // Compares the whole word, so a stray extra bit fails too. Mode 1 is stored shifted, next to the
  // single-bit flags.
  EXPECT_EQ(command->Flags(), sql::kCommandOption | sql::kCommandNoServer | (1 << sql::kCommandModeShift));
  EXPECT_TRUE(command->bFlag2());
  EXPECT_TRUE(command->bRewritePredicates());
  // The no-server option arrives in two places, as a flag bit and in the connection data, and both
  // have to agree.
  EXPECT_EQ(command->Connection().nNoServer, 1);
  EXPECT_EQ(command->Context().a, 7u);
  EXPECT_EQ(command->Context().b, 9u);

  CSqlStatement drop(u"DROP TABLE t", true, &status, options);
  ASSERT_EQ(drop.nRunLocked(), 1);
  EXPECT_FALSE(drop.pCommand()->bFlag2()) << "a plain command takes only the first three arguments";
  // Masked, because the other bits are of no interest for a DROP.
  EXPECT_EQ(drop.pCommand()->Flags() & sql::kCommandCreationFlag, sql::kCommandCreationFlag);
}

// Values used when the caller passes no options at all: mode 2, context 2 and 16, server allowed.
TEST(SqlStatementCommands, DefaultOptions) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM t", false, &status);
  ASSERT_EQ(statement.nRunLocked(), 1);
  EXPECT_EQ(statement.pCommand()->nMode(), 2);
  EXPECT_EQ(statement.pCommand()->Context().a, 2u);
  EXPECT_EQ(statement.pCommand()->Context().b, 16u);
  EXPECT_EQ(statement.pCommand()->Flags() & sql::kCommandNoServer, 0);
}

TEST(SqlStatementCommands, TheResultOutlivesTheStatement) {
  sql::CSqlCommand* command = nullptr;
  {
    sql::CSqlStatus status;
    CSqlStatement statement(u"DELETE FROM t", true, &status);
    ASSERT_EQ(statement.nRunLocked(), 1);
    command = statement.pCommand();
    // Has to happen inside the block: the statement gives up its own reference when it is
    // destroyed, and without this one the command would go with it.
    command->AddRef();
  }
  EXPECT_EQ(command->nGetKind(), sql::kCommandDelete);
  // Release returns the count that is left; 0 shows that the test's reference was the last.
  EXPECT_EQ(command->Release(), 0);
}

// Open commands form a stack. Popping hands over the top entry with its reference, so the caller
// must release it, and an empty stack gives null.
TEST(SqlStatementCommands, PopPassesTheReferenceOn) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"", true, &status);
  EXPECT_EQ(statement.pPopCommand(), nullptr);
  statement.BeginCommand(1);
  statement.BeginCommand(8);  // makes no command
  statement.BeginCommand(11);
  sql::CSqlCommand* view = statement.pPopCommand();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->nGetKind(), sql::kCommandView);
  // Reaching 0 proves that the stack kept no reference of its own to the view.
  EXPECT_EQ(view->Release(), 0);
  // The SELECT lies directly under the view, so kind 8 left neither an entry nor a gap between
  // them.
  ASSERT_NE(statement.pCurrentCommand(), nullptr);
  EXPECT_EQ(statement.pCurrentCommand()->nGetKind(), sql::kCommandSelect);
  // the SELECT left open is released with the statement
}

TEST(SqlStatementCommands, PendingNodesAreReleasedOnce) {
  sql::CSqlQueryNode* node = NewLiteral();
  // Keeps the node alive past the statement, so that its count can still be read afterwards.
  node->AddRef();  // the test's own
  sql::CSqlQueryNode* other = NewLiteral();
  {
    CSqlStatement statement(u"", true, nullptr);
    statement.KeepPending(node);
    statement.KeepPending(other);
    statement.KeepPending(node);
    // One reference of the test's and one for each of the two entries: a node kept twice is
    // counted twice.
    EXPECT_EQ(node->nReferences(), 3);
    statement.ReleasePending(node);
    EXPECT_EQ(node->nReferences(), 2);
    ASSERT_EQ(statement.PendingNodes().size(), 2u);
    EXPECT_EQ(statement.PendingNodes()[0], node) << "the entry nearest the end goes";
    EXPECT_EQ(statement.PendingNodes()[1], other);
    statement.ReleasePending(other);  // other is destroyed here
    // The pointer dangles by now, so the call may compare the address but must not touch the node.
    statement.ReleasePending(other);  // no longer kept: nothing happens
    EXPECT_EQ(statement.PendingNodes().size(), 1u);
  }
  // The destructor released the one entry still pending, taking the count from 2 to 1.
  EXPECT_EQ(node->nReferences(), 1);
  EXPECT_EQ(node->Release(), 0);
}

// Nothing is parsed here; the filter is set by hand to show the wrapping on its own. The new
// command takes its mode from the options but not the second flag, and it belongs to the caller.
TEST(SqlStatementCommands, BareConditionBecomesAFilteredCommand) {
  sql::SqlStatementOptions options;
  options.nMode = 0;
  options.bFlag2 = true;
  CSqlStatement statement(u"a = 1", true, nullptr, options);
  EXPECT_EQ(statement.pCommandFromExpression(), nullptr) << "no filter yet";
  sql::CSqlQueryNode* condition = NewLiteral();
  statement.SetFilter(condition);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommandFromExpression());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->nReferences(), 1);
  EXPECT_EQ(command->pWhere(), condition);
  EXPECT_EQ(condition->pContext(), command) << "the condition is told its command";
  // One reference is the statement's, the other the command's.
  EXPECT_EQ(condition->nReferences(), 2);
  EXPECT_EQ(command->nMode(), 0);
  EXPECT_FALSE(command->bFlag2());
  EXPECT_EQ(command->nGetKind(), sql::kCommandNone);
  EXPECT_EQ(command->Release(), 0);
  EXPECT_EQ(condition->nReferences(), 1);
  // The dying command clears the link back to itself, since the condition lives on in the
  // statement and would otherwise point at freed memory.
  EXPECT_EQ(condition->pContext(), nullptr);
}

}  // namespace
