// DROP TABLE checks the tables it drops; GRANT, REVOKE and the view
// statements are refused when checked for local execution.
#include <gtest/gtest.h>

#include "sql/tree/names/SqlNameResolver.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::CheckedStatement;
using sqltest::Narrow;

class SqlLocalRefusal : public sqltest::MachineBound {};

// An unknown table stops DROP TABLE and is named in the message. IF EXISTS excuses it, DUAL
// passes, and dropping a view reports no unknown name at all.
TEST_F(SqlLocalRefusal, DropTableChecksItsTables) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
    const char16_t* argument;
  };
  const Case cases[] = {
      {u"DROP TABLE T, U", 0, u""},
      {u"DROP TABLE T, Nope, U", sql::kMsgUnknownTable, u"Nope"},
      {u"DROP TABLE IF EXISTS Nope", 0, u""},
      {u"DROP TABLE DUAL", 0, u""},
      {u"DROP VIEW Nope", 0, u""},
      {u"DROP MATERIALIZED VIEW Nope", 0, u""},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    EXPECT_EQ(checked.bChecked, c.message == 0) << Narrow(c.text);
    EXPECT_EQ(checked.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(checked.status.First().text, c.argument) << Narrow(c.text);
  }
  CheckedStatement missing(u"DROP TABLE T, Nope");
  // Columns count from 0 and the last one is inclusive: in "DROP TABLE T, Nope" the N stands at 14
  // and the e at 17.
  EXPECT_EQ(missing.status.First().firstColumn, 14);
  EXPECT_EQ(missing.status.First().lastColumn, 17);
}

TEST_F(SqlLocalRefusal, GrantAndViewsAreRefusedOutsideTheDescriptionCheck) {
  struct Case {
    const char16_t* text;
    int32_t message;
    const char16_t* argument;
  };
  const Case cases[] = {
      {u"GRANT SELECT ON T TO u", sql::kMsgGrantRefused, u""},
      {u"REVOKE ALL FROM u", sql::kMsgGrantRefused, u""},
      {u"CREATE VIEW W AS SELECT A FROM T", sql::kMsgViewRefused, u"CREATE VIEW"},
      {u"ALTER MATERIALIZED VIEW W AS SELECT A FROM T", sql::kMsgViewRefused, u"CREATE MATERIALIZED VIEW"},
      {u"REFRESH MATERIALIZED VIEW W", sql::kMsgViewRefused, u"REFRESH MATERIALIZED VIEW"},
  };
  for (const Case& c : cases) {
    // The same texts pass when checked the default way, so the refusals below come from the
    // checking mode and not from the statement itself.
    CheckedStatement described(c.text);
    EXPECT_TRUE(described.bChecked) << Narrow(c.text);
    for (int32_t mode : {sql::kCheckingFilter, sql::kCheckingEngine}) {
      // Each mode gets a new statement and status, so the message read belongs to that mode's
      // check.
      CheckedStatement local(c.text, false);
      ASSERT_TRUE(local.bChecked) << Narrow(c.text);
      // The mode is set once the statement has been constructed, and bCheck is then called
      // directly to apply it.
      local.resolver.nCheckingMode = mode;
      EXPECT_FALSE(local.statement.pCommand()->bCheck(local.resolver)) << Narrow(c.text);
      EXPECT_EQ(local.status.nLastMessage(), c.message) << Narrow(c.text);
      EXPECT_EQ(local.status.First().text, c.argument) << Narrow(c.text);
    }
  }
}

}  // namespace
