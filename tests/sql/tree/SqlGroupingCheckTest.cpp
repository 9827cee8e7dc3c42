// The grouping check of a SELECT with GROUP BY or aggregates: every select
// item and every HAVING term is grouped, aggregated or built of grouped
// columns; the first that is not is named by message 36.
#include <gtest/gtest.h>

#include <string>

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::CheckedStatement;
using sqltest::Narrow;

class SqlGroupingCheck : public sqltest::MachineBound {};

TEST_F(SqlGroupingCheck, ItemsOutsideTheGroupsAreRefused) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
    const char16_t* argument;
  };
  const Case cases[] = {
      // grouped, aggregated, constant, or made of grouped columns
      {u"SELECT A, COUNT(*) FROM T GROUP BY A", 0, u""},
      {u"SELECT a, SUM(B) FROM T GROUP BY A", 0, u""},
      {u"SELECT T.A, MAX(B) FROM T GROUP BY A", 0, u""},
      {u"SELECT A + 1, 'x', COUNT(*) FROM T GROUP BY A", 0, u""},
      {u"SELECT A + B FROM T GROUP BY A + B", 0, u""},
      {u"SELECT UPPER(A) FROM T GROUP BY A", 0, u""},
      {u"SELECT A AS x, COUNT(*) FROM T GROUP BY x", 0, u""},
      {u"SELECT COUNT(*), SUM(A) FROM T", 0, u""},
      {u"SELECT COUNT(*) FROM T GROUP BY A", 0, u""},
      {u"SELECT {p}, COUNT(*) FROM T", 0, u""},
      {u"SELECT A + B AS s FROM T GROUP BY s", 0, u""},
      {u"SELECT A, B FROM T", 0, u""},
      {u"SELECT * FROM T GROUP BY A", 0, u""},
      {u"SELECT A FROM T HAVING A > 0", 0, u""},
      {u"SELECT A FROM T GROUP BY A HAVING A > 0 AND COUNT(*) > 1", 0, u""},
      {u"SELECT A FROM T GROUP BY A HAVING A IN (SELECT C FROM U)", 0, u""},
      // neither grouped nor aggregated
      {u"SELECT A, B FROM T GROUP BY A", sql::kMsgNotGrouped, u"B"},
      {u"SELECT A, COUNT(*) FROM T", sql::kMsgNotGrouped, u"A"},
      {u"SELECT B AS y, SUM(A) FROM T", sql::kMsgNotGrouped, u"y"},
      {u"SELECT A + B FROM T GROUP BY A", sql::kMsgNotGrouped, u"( A + B ) "},
      {u"SELECT UPPER(B) FROM T GROUP BY A", sql::kMsgNotGrouped, u"UPPER( B ) "},
      {u"SELECT A FROM T GROUP BY A + B", sql::kMsgNotGrouped, u"A"},
      {u"SELECT T1.A FROM T T1, T T2 GROUP BY T2.A", sql::kMsgNotGrouped, u"A"},
      {u"SELECT A FROM T GROUP BY A HAVING B > 1", sql::kMsgNotGrouped, u"( B >  1) "},
      {u"SELECT COUNT(*) FROM T HAVING A > 1", sql::kMsgNotGrouped, u"( A >  1) "},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    EXPECT_EQ(checked.bChecked, c.message == 0) << Narrow(c.text);
    EXPECT_EQ(checked.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(Narrow(checked.status.First().text), Narrow(c.argument)) << Narrow(c.text);
  }
}

TEST_F(SqlGroupingCheck, AMemberOfAUnionIsCheckedOnItsOwn) {
  CheckedStatement passes(u"SELECT A FROM T UNION SELECT C FROM U GROUP BY C");
  EXPECT_TRUE(passes.bChecked);
  CheckedStatement fails(u"SELECT A, B FROM T UNION SELECT C, D FROM U GROUP BY C");
  EXPECT_FALSE(fails.bChecked);
  EXPECT_EQ(fails.status.nLastMessage(), sql::kMsgNotGrouped);
}

// Outside a grouping mode the HAVING condition reads the select items: a
// term that is the same expression as a named item becomes that item's
// column; in a grouping mode it stays as written.
TEST_F(SqlGroupingCheck, HavingOutsideAGroupingModeReadsTheItems) {
  const char16_t* text =
      u"SELECT A + B AS s, COUNT(*) AS n, B FROM T GROUP BY A + B, B HAVING COUNT(*) > 1 AND (A + B) * 2 < B";
  struct Case {
    bool bGroupingMode;
    const char* having;
  } cases[] = {
      {false, "( ( n >  1) AND ( ( s *  2) < B ) ) "},
      {true, "( ( COUNT(*) >  1) AND ( ( ( A + B ) *  2) < B ) ) "},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    sqltest::ThreeTables tables;
    sql::CSqlDescNameResolver resolver(&status, tables);
    if (!c.bGroupingMode) resolver.nResolverFlags &= ~sql::kResolverGroupingModes;
    CSqlStatement statement(text, false, &status, sql::SqlStatementOptions{});
    ASSERT_EQ(statement.nRunChecked(resolver), 1) << c.bGroupingMode;
    auto* select = dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand());
    ASSERT_NE(select, nullptr);
    std::u16string having;
    ASSERT_TRUE(select->pHaving()->WriteSql(having, 0));
    EXPECT_EQ(Narrow(having), c.having) << c.bGroupingMode;
  }
}

// The check leaves the HAVING condition optimized: constant parts folded.
TEST_F(SqlGroupingCheck, HavingIsOptimizedByTheCheck) {
  CheckedStatement checked(u"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 2 + 3 AND A < 4 * 2");
  ASSERT_TRUE(checked.bChecked) << checked.status.nLastMessage();
  auto* select = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(sqltest::Shape(select->pHaving()), "(24 (13 (31) 5) (11 T.A 8))");
}

}  // namespace
