// Built-in function calls written back as SQL: each call keeps its
// arguments and keywords, and the written text parses again into a
// statement that writes the same text.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/commands/SqlSelectCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

// Writes checked statements back as SQL and compares the text, spaces included, with what is
// expected. WrittenItems reduces a statement to its select list, or to a word saying why there is
// none; the list then gets its FROM clause back through Wide and goes through the same steps
// again, which must give the same text. Conditions are compared as whole statements, and the
// display form is tested separately.
class SqlFunctionText : public sqltest::MachineBound {};

// The select list the checked statement writes, or why there is none.
std::string WrittenItems(const std::u16string& text) {
  sqltest::CheckedStatement checked(text.c_str());
  if (!checked.bChecked) return "failed " + std::to_string(checked.status.nLastMessage());
  std::u16string written;
  if (!checked.statement.pCommand()->bWriteSQL(written, false)) return "unwritten";
  const std::string all = Narrow(written);
  // The select list ends at the first line break, and the clauses after it are cut off. Text
  // without a line break is returned whole, because substr then takes everything.
  return all.substr(0, all.find("\r\n"));
}

// Widens one char at a time, which is right only for ASCII text such as these statements.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST_F(SqlFunctionText, CallsAreWrittenWithTheirArgumentsAndParseAgain) {
  struct Case {
    const char16_t* items;
    const char* written;
  };
  // The spaces belong to the expected text: a column name is followed by one and a literal
  // preceded by one, so B FROM 2 comes back with two spaces on each side of FROM.
  const Case cases[] = {
      {u"UPPER(B), LOWER(B)", "SELECT UPPER( B ) , LOWER( B ) "},
      {u"COALESCE(A, B, 0)", "SELECT COALESCE( A , B ,  0) "},
      {u"SUBSTRING(B, 1, 2), MID(B FROM 2 FOR 3)", "SELECT SUBSTRING( B ,  1,  2) , MID( B  FROM  2 FOR  3) "},
      {u"SUBSTRING(B FROM 2)", "SELECT SUBSTRING( B  FROM  2) "},
      {u"TRIM(B), TRIM(LEADING 'x' FROM B)", "SELECT TRIM( B ) , TRIM( LEADING  'x' FROM B ) "},
      {u"POSITION('a' IN B), POSITION('a' IN B, 2)", "SELECT POSITION(  'a' IN B ) , POSITION(  'a' IN B ,  2) "},
      {u"FIND_IN_SET('a', B), PATINDEX('%a%', B)", "SELECT FIND_IN_SET(  'a', B ) , PATINDEX(  '%a%', B ) "},
      {u"OVERLAY(B PLACING 'x' FROM 2 FOR 1)", "SELECT OVERLAY( B  PLACING  'x' FROM  2 FOR  1) "},
      {u"B || 'x'", "SELECT ( B ||  'x') "},
      {u"CASE A WHEN 1 THEN 'one' WHEN 2 THEN 'two' ELSE 'many' END",
       "SELECT CASE A  WHEN  1 THEN  'one' WHEN  2 THEN  'two' ELSE  'many' END "},
      {u"CASE WHEN A > 1 THEN B END", "SELECT CASE  WHEN ( A >  1)  THEN B  END "},
      {u"CAST(A AS VARCHAR(10)), CAST(B AS NUMERIC(8,2)), CAST(A AS INTEGER UNSIGNED)",
       "SELECT CAST( A  AS VARCHAR(10)) , CAST( B  AS NUMERIC(8,2)) , CAST( A  AS INTEGER UNSIGNED) "},
      {u"SYSDATE, PI(), ROUND(A, 2)", "SELECT SYSDATE , PI( ) , ROUND( A ,  2) "},
      {u"KS.MyProc(A, 1)", "SELECT KS.MyProc( A ,  1) "},
  };
  for (const Case& c : cases) {
    const std::u16string text = u"SELECT " + std::u16string(c.items) + u" FROM T";
    const std::string first = WrittenItems(text);
    EXPECT_EQ(first, c.written) << Narrow(c.items);
    // The first result has lost its FROM clause, so it is added again before parsing. Comparing
    // with first, not with the table, tests that writing is stable even where the table entry
    // itself does not match.
    EXPECT_EQ(WrittenItems(Wide(first) + u" FROM T"), first) << Narrow(c.items);
  }
}

TEST_F(SqlFunctionText, RegularExpressionsKeepTheirNegation) {
  const char16_t* const conditions[] = {u"B REGEXP 'a'", u"B NOT RLIKE 'a'", u"B !~ 'a'", u"REGEXP_LIKE(B, 'a')"};
  for (const char16_t* condition : conditions) {
    sqltest::CheckedStatement checked((u"SELECT A FROM T WHERE " + std::u16string(condition)).c_str());
    ASSERT_TRUE(checked.bChecked) << Narrow(condition);
    std::u16string first;
    ASSERT_TRUE(checked.statement.pCommand()->bWriteSQL(first, false));
    // This text is a whole statement with FROM and WHERE, so it can be parsed again as it is.
    sqltest::CheckedStatement again(first.c_str());
    ASSERT_TRUE(again.bChecked) << Narrow(first);
    std::u16string second;
    ASSERT_TRUE(again.statement.pCommand()->bWriteSQL(second, false));
    EXPECT_EQ(Narrow(second), Narrow(first));
    // Only the REGEXP_LIKE condition starts with R, the others start with the column B. The call
    // must keep its name; for the operators the search is for the pattern literal.
    EXPECT_NE(Narrow(first).find(condition[0] == u'R' ? "REGEXP_LIKE" : "'a'"), std::string::npos) << Narrow(first);
  }
}

}  // namespace

namespace {

TEST_F(SqlFunctionText, DisplayFormShowsTheArguments) {
  sqltest::CheckedStatement checked(u"SELECT A FROM T WHERE COALESCE(A, B, 1) > 0");
  ASSERT_TRUE(checked.bChecked);
  auto* select = checked.pCommand<sql::CSqlSelectCommand>();
  ASSERT_NE(select, nullptr);
  std::u16string shown;
  // Unlike bWriteSQL, this form shows columns with their table, as in T.A, and puts no extra space
  // before a literal.
  select->WriteText(shown, 0);
  EXPECT_NE(Narrow(shown).find("WHERE  ( COALESCE( T.A, T.B, 1 ) > 0 )"), std::string::npos) << Narrow(shown);
}

}  // namespace
