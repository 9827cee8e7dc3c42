// INSERT and UPDATE checked and bound: rows against the column list,
// assignments to one column, and the columns and assignments that absent
// parameters take away.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::CheckedStatement;
using sqltest::Narrow;

// Parses and checks INSERT and UPDATE statements, then compares the outcome with a message number
// and its argument, or reads the resulting command. Bound goes further: it binds an empty
// parameter set and writes the command back, so one string comparison shows which columns and
// assignments are left. Each statement gets its own CheckedStatement, so no message carries over
// from one case to the next.
class SqlDataCommands : public sqltest::MachineBound {};

TEST_F(SqlDataCommands, ChecksReportTheirMessage) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
    const char16_t* argument;
  };
  // A star select item passes against a one-column list, while the single item C against two
  // columns is refused. Rows of unequal length get their own message, different from the one for
  // equal rows that do not fit the column list.
  const Case cases[] = {
      {u"INSERT INTO T (A, B) VALUES (1, 2), (3, 4)", 0, u""},
      {u"INSERT INTO T VALUES (1, 2)", 0, u""},
      {u"INSERT INTO T (A, B) VALUES (1, 2), (3)", sql::kMsgUnevenRows, u""},
      {u"INSERT INTO T (A, B) VALUES (1, 2, 3)", sql::kMsgColumnCountMismatch, u""},
      {u"INSERT INTO T (A) VALUES (1, 2)", sql::kMsgColumnCountMismatch, u""},
      {u"INSERT INTO T (A) VALUES (nope)", sql::kMsgUnknownColumn, u"nope"},
      {u"INSERT INTO T SELECT C, D FROM U", 0, u""},
      {u"INSERT INTO T (A, B) SELECT C, D + 1 AS X FROM U", 0, u""},
      {u"INSERT INTO T (A, B) SELECT C FROM U", sql::kMsgColumnCountMismatch, u""},
      {u"INSERT INTO T (A) SELECT * FROM U", 0, u""},
      {u"UPDATE T SET A = 1, B = A + 1 WHERE B = 2", 0, u""},
      {u"UPDATE T SET A = 1, B = 2, A = 3", sql::kMsgDuplicateAssignment, u"A"},
      {u"UPDATE T SET A = nope", sql::kMsgUnknownColumn, u"nope"},
      {u"UPDATE T SET nope = 1", sql::kMsgUnknownColumn, u"nope"},
      {u"INSERT INTO T (nope) VALUES (1)", sql::kMsgUnknownColumn, u"nope"},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    EXPECT_EQ(checked.bChecked, c.message == 0) << Narrow(c.text);
    EXPECT_EQ(checked.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(checked.status.First().text, c.argument) << Narrow(c.text);
  }
}

TEST_F(SqlDataCommands, DuplicateAssignmentIsReportedAtTheLaterOne) {
  CheckedStatement checked(u"UPDATE T SET A = 1, A = 2");
  ASSERT_FALSE(checked.bChecked);
  auto* update = checked.pCommand<sql::CSqlUpdateCommand>();
  ASSERT_NE(update, nullptr);
  // Assignments[1] is the second one, A = 2, so the message must point there and not at the first
  // assignment to A.
  EXPECT_EQ(checked.status.First().firstColumn, update->Assignments[1].Span.first_column);
}

TEST_F(SqlDataCommands, ValuesGoToTheirListedColumnInTurn) {
  CheckedStatement checked(u"INSERT INTO T (A, B) VALUES (1, 2), (3, 4)");
  ASSERT_TRUE(checked.bChecked);
  auto* insert = checked.pCommand<sql::CSqlInsertCommand>();
  ASSERT_NE(insert, nullptr);
  std::vector<int32_t> columns;
  for (const sql::SqlInsertValue& value : insert->Values) columns.push_back(value.nColumn);
  // Values holds the rows one after another, and nColumn counts from 0: 1 and 3 go to A as column
  // 0, 2 and 4 to B as column 1.
  EXPECT_EQ(columns, (std::vector<int32_t>{0, 1, 0, 1}));
}

// The empty set leaves {p} without a value. Binding needs a checked command, so a failed check
// returns early, with a word that matches none of the expected texts.
std::string Bound(const char16_t* text) {
  CheckedStatement checked(text);
  if (!checked.bChecked) return "failed";
  sql::CSqlCommand* command = checked.statement.pCommand();
  sql::CSqlStatus status;
  if (!command->bBindParameters(sql::CSqlParameterSet(), &status)) return "unbound";
  std::u16string written;
  command->bWriteSQL(written, false);
  return Narrow(written);
}

TEST_F(SqlDataCommands, ColumnsAndAssignmentsWithoutValuesLeaveTheCommand) {
  struct Case {
    const char16_t* text;
    const char* bound;
  };
  // B leaves when neither row gives it a value, and stays with DEFAULT written out when one row
  // does, as in (1, DEFAULT), (2, 3). A leading column that is DEFAULT in both rows stays as well.
  // An UPDATE that loses its only assignment is written without SET.
  const Case cases[] = {
      {u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, DEFAULT)", "INSERT INTO T ( A ) VALUES ( 1) , (  2) "},
      {u"INSERT INTO T (A, B) VALUES (1, {p}), (2, DEFAULT)", "INSERT INTO T ( A ) VALUES ( 1) , (  2) "},
      {u"INSERT INTO T (A, B) VALUES (DEFAULT, 1), (DEFAULT, 2)",
       "INSERT INTO T ( A , B ) VALUES (DEFAULT,  1) , ( DEFAULT,  2) "},
      {u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, 3)", "INSERT INTO T ( A , B ) VALUES ( 1, DEFAULT) , (  2,  3) "},
      {u"UPDATE T SET A = {p}, B = 2 WHERE A = 1", "UPDATE T SET B =  2\r\nWHERE ( A =  1) "},
      {u"UPDATE T SET A = {p}", "UPDATE T "},
  };
  for (const Case& c : cases) EXPECT_EQ(Bound(c.text), c.bound) << Narrow(c.text);
}

}  // namespace
