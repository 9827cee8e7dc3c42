// Statements parsed, checked and written back as SQL text: the SELECT with
// its clauses, UNION and row limits, FROM with join trees and sub-queries,
// INSERT, UPDATE and DELETE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/tree/commands/SqlQueryCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

class SqlCommandText : public sqltest::MachineBound {};

// The text of the statement's command, after the check when bCheck.
std::string Written(const char16_t* text, bool bCheck, int32_t nMode = 2) {
  sqltest::CheckedStatement checked(text, bCheck, nMode);
  // A failure comes back as text with the number of the last message. The comparison in the test
  // then fails and shows the reason, and the null command of a failed parse is never used.
  if (!checked.bChecked) return "failed " + std::to_string(checked.status.nLastMessage());
  // The old contents must vanish because the text is written with false as the second argument. If
  // they stayed, "kept" would show up in front of the statement.
  std::u16string written = u"kept";
  if (!checked.statement.pCommand()->bWriteSQL(written, false)) return "unwritten " + Narrow(written);
  return Narrow(written);
}

// "\r\n" in the expected texts is written as "|".
std::string Bars(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // At the last character only one character is left to compare, so the pair cannot match and
    // nothing is read past the end. A lone carriage return or line feed is copied as it is.
    if (text.compare(i, 2, "\r\n") == 0) {
      out += '|';
      // Steps over the line feed of the pair, the loop itself having stepped over the carriage
      // return. "A\r\nB" becomes "A|B".
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST_F(SqlCommandText, StatementsAreWrittenBackClauseByClause) {
  struct Case {
    const char16_t* text;
    const char* written;
  };
  // The output is a fixed form and not the input repeated. LIMIT 10 gains its offset as LIMIT
  // 0,10, SOME becomes ANY, NATURAL JOIN becomes NATURAL INNER JOIN, and a join tree moves in
  // front of plain tables, so "V, T CROSS JOIN U" starts with T. The spacing is part of the
  // expectation: number literals bring a blank of their own, hence the two blanks in "A >  1".
  const Case cases[] = {
      {u"SELECT DISTINCT A, B FROM T WHERE A > 1 GROUP BY A, B HAVING SUM(A) > 1 UNION SELECT C, D FROM U "
       u"ORDER BY 1 DESC",
       "SELECT DISTINCT A , B |FROM T |WHERE ( A >  1) |GROUP BY A , B |HAVING ( SUM( A ) >  1) |UNION|"
       "SELECT C , D |FROM U |ORDER BY 1 DESC "},
      {u"SELECT A AS x, B FROM T t2 ORDER BY 2, A DESC", "SELECT A AS x , B |FROM T t2 |ORDER BY 2 , A DESC "},
      {u"SELECT TOP 5 PERCENT A FROM T", "SELECT TOP 5 PERCENT A |FROM T "},
      {u"SELECT BOTTOM 2 A FROM T", "SELECT BOTTOM 2 A |FROM T "},
      {u"SELECT A FROM T LIMIT 10", "SELECT A |FROM T LIMIT 0,10 "},
      {u"SELECT A FROM T LIMIT 4, 10", "SELECT A |FROM T LIMIT 4,10 "},
      {u"SELECT A FROM T LIMIT 10 OFFSET 3", "SELECT A |FROM T LIMIT 10  OFFSET 3"},
      {u"SELECT A FROM T UNION ALL SELECT C FROM U UNION ALL SELECT E FROM V",
       "SELECT A |FROM T |UNION ALL|SELECT C |FROM U |UNION ALL|SELECT E |FROM V "},
      {u"SELECT A FROM T INNER JOIN U ON A = C", "SELECT A |FROM T  INNER JOIN U ON ( A = C ) "},
      {u"SELECT A FROM T LEFT OUTER JOIN U ON A = C, V",
       "SELECT A |FROM T  LEFT OUTER JOIN U ON ( A = C ) , V "},
      {u"SELECT A FROM V, T CROSS JOIN U", "SELECT A |FROM T  CROSS JOIN U , V "},
      {u"SELECT A FROM T NATURAL JOIN U", "SELECT A |FROM T  NATURAL INNER JOIN U "},
      {u"SELECT s.x FROM (SELECT A AS x FROM T) s", "SELECT s.x |FROM (SELECT A AS x |FROM T ) s "},
      {u"SELECT A FROM T WHERE A IN (SELECT C FROM U)", "SELECT A |FROM T |WHERE ( A  IN ( SELECT C |FROM U  )  ) "},
      {u"SELECT A FROM T WHERE A NOT IN (SELECT C FROM U)",
       "SELECT A |FROM T |WHERE ( A  NOT IN ( SELECT C |FROM U  )  ) "},
      {u"SELECT A FROM T WHERE A > SOME (SELECT C FROM U)",
       "SELECT A |FROM T |WHERE ( A > ANY ( SELECT C |FROM U  )  ) "},
      {u"SELECT A FROM T WHERE A < ALL (SELECT C FROM U)",
       "SELECT A |FROM T |WHERE ( A < ALL ( SELECT C |FROM U  )  ) "},
      {u"SELECT A FROM T WHERE NOT EXISTS (SELECT C FROM U)",
       "SELECT A |FROM T |WHERE NOT( ( EXISTS ( SELECT C |FROM U  )  ) ) "},
      {u"SELECT (SELECT MAX(C) FROM U) FROM T", "SELECT ( ( SELECT MAX( C ) |FROM U  )  ) |FROM T "},
      {u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, 3)",
       "INSERT INTO T ( A , B ) VALUES ( 1, DEFAULT) , (  2,  3) "},
      {u"INSERT INTO T (A, B) VALUES (1, 2), (3, 4), (5, 6)",
       "INSERT INTO T ( A , B ) VALUES ( 1,  2) , (  3,  4) , (  5,  6) "},
      {u"INSERT INTO T VALUES (1, 2)", "INSERT INTO T VALUES ( 1,  2) "},
      {u"INSERT INTO T SELECT C, D FROM U", "INSERT INTO T SELECT C , D |FROM U "},
      {u"UPDATE T SET A = 1, B = 2 WHERE A = 3", "UPDATE T SET A =  1, B =  2|WHERE ( A =  3) "},
      {u"UPDATE T SET A = B", "UPDATE T SET A = B "},
      {u"DELETE FROM T WHERE A = 1", "DELETE |FROM T |WHERE ( A =  1) "},
      {u"DELETE FROM T", "DELETE |FROM T "},
      {u"SELECT COUNT(*), COUNT(DISTINCT A), STRING_AGG(B, ';') FROM T GROUP BY B HAVING COUNT(*) > 1",
       "SELECT COUNT(*) , COUNT( DISTINCT A ) , STRING_AGG( B ,  ';') |FROM T |GROUP BY B |HAVING ( COUNT(*) >  1) "},
  };
  for (const Case& c : cases) {
    // Each statement is written once after parsing alone and once after the check, against the
    // same expected text. Resolving names and types must not leave a trace in what is written.
    EXPECT_EQ(Bars(Written(c.text, false)), c.written) << Narrow(c.text) << " (parsed)";
    EXPECT_EQ(Bars(Written(c.text, true)), c.written) << Narrow(c.text) << " (checked)";
  }
}

TEST_F(SqlCommandText, ViewsAndExplainWriteTheirSelect) {
  // These two statements are only parsed, so the text comes from the tree as the parser built it.
  EXPECT_EQ(Bars(Written(u"CREATE VIEW W AS SELECT A FROM T WHERE A = 1", false)),
            "CREATE VIEW W AS SELECT A |FROM T |WHERE ( A =  1) ");
  EXPECT_EQ(Bars(Written(u"EXPLAIN SELECT A FROM T ORDER BY 1", false)), "EXPLAIN SELECT A |FROM T |ORDER BY 1 ");
}

TEST_F(SqlCommandText, WrittenTextParsesAgainIntoTheSameText) {
  const char16_t* texts[] = {
      u"SELECT DISTINCT A, B FROM T WHERE A > 1 GROUP BY A, B HAVING SUM(A) > 1 UNION SELECT C, D FROM U "
      u"ORDER BY 1 DESC",
      u"SELECT TOP 5 A AS x FROM T t2 WHERE x IN (SELECT C FROM U WHERE EXISTS (SELECT E FROM V))",
      u"SELECT A FROM T LEFT OUTER JOIN U ON A = C, V LIMIT 3 OFFSET 2",
      u"SELECT s.x FROM (SELECT A AS x FROM T) s",
      u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, 3)",
      u"INSERT INTO T SELECT C, D FROM U",
      u"UPDATE T SET A = 1, B = 2 WHERE A = 3",
      u"DELETE FROM T WHERE A = 1",
      u"SELECT COUNT(*), AVG(DISTINCT A), STRING_AGG(B, ';') FROM T GROUP BY B HAVING COUNT(*) > 1",
  };
  for (const char16_t* text : texts) {
    // The first output is the yardstick, not the source text, because writing already changes the
    // form. "LIMIT 10" turns into "LIMIT 0,10" once, and from then on the text has to stay the
    // same.
    const std::string first = Written(text, true);
    // Widening character by character is right only for ASCII, which all of these statements are.
    // The line breaks stay real ones here because Bars is not applied to a text that is parsed
    // again.
    const std::u16string again(first.begin(), first.end());
    EXPECT_EQ(Written(again.c_str(), true), first) << Narrow(text);
  }
}

TEST_F(SqlCommandText, EachSourceOfAWideFromIsWrittenOnce) {
  // Sixty-four sources before the join put its own at index 64 and up.
  std::u16string text = u"SELECT A FROM ";
  std::string unjoined;
  // Every source is the same table V under its own alias, v0 to v63. V has the single column E, so
  // A and C in the statement still belong to one table each.
  for (int i = 0; i < 64; ++i) {
    const std::string alias = "v" + std::to_string(i);
    text += u"V " + std::u16string(alias.begin(), alias.end()) + u", ";
    // Builds the expected tail in the order of the FROM clause. A source that is written twice,
    // left out or moved makes the comparison fail.
    unjoined += ", V " + alias + " ";
  }
  text += u"T INNER JOIN U ON A = C";
  // The join is written first although it stands last in the statement, and the sixty-four plain
  // sources follow it.
  EXPECT_EQ(Bars(Written(text.c_str(), true)), "SELECT A |FROM T  INNER JOIN U ON ( A = C ) " + unjoined);
}

TEST_F(SqlCommandText, JoinConditionsMergedIntoTheWhereAreWrittenOnceInTheirJoin) {
  // In mode 0 the checked WHERE condition also holds the join's condition;
  // the text keeps the join tree with it and the condition as written.
  sqltest::CheckedStatement checked(u"SELECT A FROM T INNER JOIN U ON A = C WHERE B = 2", true, 0);
  ASSERT_TRUE(checked.bChecked);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(query, nullptr);
  // Without this the test could pass with no merge at all. The two pointers differ only when the
  // condition that is run is not the one that was written.
  ASSERT_NE(query->pWhere(), query->pWrittenCondition()) << "the join's condition joined the WHERE condition";
  std::u16string text;
  ASSERT_TRUE(query->bWriteSQL(text, false));
  // A = C appears in the ON clause alone and B = 2 in the WHERE clause alone, so the text is built
  // from the written condition and not from the merged one.
  EXPECT_EQ(Bars(Narrow(text)), "SELECT A |FROM T  INNER JOIN U ON ( A = C ) |WHERE ( B =  2) ");
}

}  // namespace
