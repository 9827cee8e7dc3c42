// Outside values never become SQL: a parameter stays a parameter until it is
// bound, and binds as a value, however it reads; a quoted name stays one name.
#include <gtest/gtest.h>

#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDropCommand.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

// Both tests run a whole statement through nRunLocked, then cast the command it leaves to its
// concrete type and inspect that. The binding test reads the same WHERE tree twice, before and
// after bBindParameters, so only the operand may change: ?1 gives way to one wide text literal
// while operator 9 and column a stay.
TEST(SqlHostileValues, ParameterBindsAsAValue) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"DELETE FROM t WHERE a = {p}", true, &status);
  ASSERT_EQ(statement.nRunLocked(), 1);
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(statement.pCommand());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(sqltest::Shape(command->pWhere()), "(9 a ?1)");
  CTypedValue hostile;
  hostile.SetType(kTypeOwnWideText);
  hostile.nSetTextWZ(u"x' OR 1=1; DROP TABLE t --");
  sql::CSqlParameterSet parameters;
  parameters.AddNamed(u"p", hostile);
  ASSERT_TRUE(command->bBindParameters(parameters, nullptr));
  EXPECT_EQ(sqltest::Shape(command->pWhere()), "(9 a L'x' OR 1=1; DROP TABLE t --')");
  EXPECT_EQ(statement.nEndedCommands(), 1) << "the value adds no statement";
  EXPECT_EQ(command->nGetKind(), sql::kCommandDelete);
}

TEST(SqlHostileValues, QuotedNameStaysOneName) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"DROP TABLE [t; DROP TABLE u]", true, &status);
  ASSERT_EQ(statement.nRunLocked(), 1);
  auto* drop = dynamic_cast<sql::CSqlDropCommand*>(statement.pCommand());
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->Names, (std::vector<std::u16string>{u"t; DROP TABLE u"}));
  // The brackets keep the semicolon inside the name, so one statement ends here, not two, and
  // Names holds a single entry without its brackets.
  EXPECT_EQ(statement.nEndedCommands(), 1);
}

}  // namespace
