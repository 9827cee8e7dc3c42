// Sub-queries of FROM merged into the checked SELECT that reads them, in
// the execution mode that rewrites: the written text of the rewritten
// query, and the sub-queries that stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/commands/SqlSelectCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

class SqlSubqueryFlattening : public sqltest::MachineBound {};

// The text the rewritten query writes ("\r\n" as "|"), "same" when the
// query stayed the one checked and unchanged.
std::string Rewritten(const char16_t* text) {
  sqltest::CheckedStatement checked(text);
  if (!checked.bChecked) return "failed " + std::to_string(checked.status.nLastMessage());
  sql::CSqlCommand* command = checked.statement.pCommand();
  std::u16string before;
  command->bWriteSQL(before, false);
  sql::CSqlCommand* chosen = command->Rewrite();
  std::u16string after;
  if (!chosen->bWriteSQL(after, false)) return "unwritten";
  if (chosen == command && after == before) return "same";
  // What the rewritten query writes is a statement of its own.
  sqltest::CheckedStatement again(after.c_str());
  if (!again.bChecked) return "unchecked " + Narrow(after);
  std::string out;
  for (char c : Narrow(after))
    if (c != '\n') out += c == '\r' ? '|' : c;
  return out;
}

TEST_F(SqlSubqueryFlattening, FilteringSubqueriesJoinTheQuery) {
  struct Case {
    const char16_t* text;
    const char* written;
  };
  const Case cases[] = {
      {u"SELECT X FROM (SELECT A AS X FROM T WHERE B > 0) S WHERE X < 5",
       "SELECT A AS X |FROM T |WHERE ( ( A <  5) AND ( B >  0) ) "},
      {u"SELECT S.X, C FROM (SELECT A AS X FROM T) S, U WHERE X = C",
       "SELECT A AS X , C |FROM U , T |WHERE ( A = C ) "},
      {u"SELECT Y FROM (SELECT A + B AS Y FROM T) S WHERE Y > 1",
       "SELECT ( A + B ) AS Y |FROM T |WHERE ( ( A + B ) >  1) "},
      {u"SELECT X FROM (SELECT A AS X FROM (SELECT A FROM T WHERE B = 1) R) S",
       "SELECT A AS X |FROM T |WHERE ( B =  1) "},
      {u"SELECT X FROM (SELECT A AS X FROM T WHERE X > 1) S ORDER BY X", 
       "SELECT A AS X |FROM T |WHERE ( X >  1) |ORDER BY A "},
      {u"SELECT X, COUNT(*) FROM (SELECT A AS X, B FROM T) S GROUP BY X HAVING MAX(B) > 1", 
       "SELECT A AS X , COUNT(*) |FROM T |GROUP BY A |HAVING ( MAX( B ) >  1) "},
      {u"SELECT X + 1 AS Z FROM (SELECT A AS X FROM T) S ORDER BY 1", "SELECT ( A +  1) AS Z |FROM T |ORDER BY 1 "},
      {u"SELECT X, C FROM (SELECT A AS X FROM T WHERE B > 0) S INNER JOIN U ON X = C", 
       "SELECT A AS X , C |FROM T  INNER JOIN U ON ( ( A = C ) AND ( B >  0) ) "},
      {u"SELECT X, C FROM U LEFT OUTER JOIN (SELECT A AS X FROM T WHERE B > 0) S ON X = C", 
       "SELECT A AS X , C |FROM U  LEFT OUTER JOIN T ON ( ( A = C ) AND ( B >  0) ) "},
      {u"SELECT X, E FROM (SELECT A AS X, C FROM T INNER JOIN U ON A = C) S, V WHERE X = E", 
       "SELECT A AS X , E |FROM T  INNER JOIN U ON ( A = C ) , V |WHERE ( A = E ) "},
      {u"SELECT X, C FROM (SELECT A AS X FROM T WHERE B > 0) S LEFT OUTER JOIN U ON X = C", "same"},
      {u"SELECT X, C FROM (SELECT A AS X FROM T) S LEFT OUTER JOIN U ON X = C", "SELECT A AS X , C |FROM T  LEFT OUTER JOIN U ON ( A = C ) "},
      {u"SELECT X, E FROM (SELECT A AS X, C FROM T, U WHERE A = C) S INNER JOIN V ON X = E", 
       "SELECT A AS X , E |FROM (T  CROSS JOIN U ) INNER JOIN V ON ( ( A = E ) AND ( A = C ) ) "},
      {u"SELECT X, E FROM V INNER JOIN (SELECT A AS X FROM T INNER JOIN U ON A = C) S ON X = E", 
       "SELECT A AS X , E |FROM V  INNER JOIN (T  INNER JOIN U ON ( A = C ) )ON ( A = E ) "},
      // rows the sub-query groups, sorts, limits or combines stay its own
      // (the WHERE keeps the query from giving way to its sub-query)
      {u"SELECT X FROM (SELECT DISTINCT A AS X FROM T) S WHERE X > 0", "same"},
      {u"SELECT X FROM (SELECT A AS X FROM T GROUP BY A) S WHERE X > 0", "same"},
      {u"SELECT X FROM (SELECT TOP 1 A AS X FROM T) S WHERE X > 0", "same"},
      {u"SELECT X FROM (SELECT A AS X FROM T UNION SELECT C FROM U) S WHERE X > 0", "same"},
      {u"SELECT * FROM (SELECT A FROM T WHERE B > 0) S", "same"},
      {u"SELECT X FROM (SELECT A AS X FROM T WHERE A IN (SELECT C FROM U)) S WHERE X > 0", "same"},
      {u"SELECT X, T.A FROM (SELECT A AS X FROM T) S, T", "same"},
      {u"SELECT X FROM (SELECT A AS X FROM T) S WHERE EXISTS (SELECT C FROM U WHERE C = S.X)", "same"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rewritten(c.text), c.written) << Narrow(c.text);
}

// The columns a full-text MATCH names follow the sub-query's columns into the query.
TEST_F(SqlSubqueryFlattening, MatchColumnsFollowTheSubquery) {
  EXPECT_EQ(Rewritten(u"SELECT X FROM (SELECT A AS X, B FROM T) S WHERE MATCH (X, S.B) AGAINST ('w')"),
            "SELECT A AS X |FROM T |WHERE MATCH (A , B ) AGAINST ( 'w' )");
}

}  // namespace
