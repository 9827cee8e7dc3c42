// Statements parsed, checked and written back: the text parses again into a
// statement that writes the same text, and a duplicate of the command
// writes what the command itself writes.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

class SqlTextRoundTrip : public sqltest::MachineBound {};

// The text the checked statement writes, or why there is none.
std::u16string Written(const std::u16string& text, bool bUnicode) {
  // The command belongs to this local statement, so the function returns the text and never the
  // command.
  sqltest::CheckedStatement checked(text.c_str(), true, 2, bUnicode);
  if (!checked.bChecked) {
    // A failure is returned as text with its message number, so tests can compare it like any
    // result. The characters are plain ASCII, so widening them one by one is correct.
    const std::string failed = "failed " + std::to_string(checked.status.nLastMessage());
    return std::u16string(failed.begin(), failed.end());
  }
  std::u16string written;
  return checked.statement.pCommand()->bWriteSQL(written, false) ? written : u"unwritten";
}

// The text a duplicate of the checked command writes (a duplicate of
// INSERT ... VALUES has no rows).
std::u16string DuplicateWritten(const std::u16string& text, bool bUnicode) {
  sqltest::CheckedStatement checked(text.c_str(), true, 2, bUnicode);
  // Carries no number, unlike the answer of Written, so two failed checks can never compare as
  // equal texts.
  if (!checked.bChecked) return u"failed";
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = checked.statement.pCommand()->pDuplicate(map);
  if (!copy) return u"not copied";
  // Duplicates arrive without an owner; this reference is held while writing and released before
  // returning.
  copy->AddRef();
  std::u16string written;
  const bool bWritten = copy->bWriteSQL(written, false);
  copy->Release();
  return bWritten ? written : u"unwritten";
}

// The C++ escapes hide the SQL: 'a\\\\b' reaches the parser with two backslashes, and ESCAPE ''''
// names a single quote as the escape character. The parameter {p} stays unbound and has to survive
// as written.
const char16_t* const kStatements[] = {
    u"SELECT T.*, U.C FROM T, U",
    u"SELECT T.*, U.* FROM T INNER JOIN U ON A = C",
    u"SELECT *, A FROM T",
    u"SELECT t2.*, s.x FROM T t2, (SELECT C AS x FROM U) s",
    u"SELECT 'it''s', L'wide', 'a\\\\b' FROM T",
    u"SELECT A FROM T WHERE A = 1 OR B BETWEEN 2 AND 3",
    u"SELECT A FROM T WHERE A IN (1, 2, 3) AND B IS NOT NULL",
    u"SELECT A + B * 2 AS s FROM T ORDER BY 1",
    u"SELECT A FROM T WHERE NOT (A = 1)",
    u"SELECT A FROM T WHERE B LIKE 'a%' AND A NOT LIKE 'it''s!_%' ESCAPE '!'",
    u"SELECT A FROM T WHERE B LIKE {p} OR B LIKE 'x''%' ESCAPE ''''",
    u"SELECT A FROM T WHERE MATCH (A, B) AGAINST ('x') OR MATCH (B) AGAINST ALL ('y')",
    u"INSERT INTO T (A, B) VALUES (1, 2)",
    u"UPDATE T SET A = A + 1 WHERE B = 2",
};

TEST_F(SqlTextRoundTrip, WrittenTextParsesAgainIntoTheSameText) {
  for (const bool bUnicode : {false, true}) {
    for (const char16_t* text : kStatements) {
      const std::u16string first = Written(text, bUnicode);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // It must stop the test, since an error text would otherwise be parsed as a statement below.
      ASSERT_EQ(first.rfind(u"failed", 0), std::u16string::npos) << Narrow(text) << " unicode " << bUnicode;
      // The first written text is the reference, not the source: writing changes spacing and
      // brackets, so only the second round can be expected to repeat exactly.
      EXPECT_EQ(Narrow(Written(first, bUnicode)), Narrow(first)) << Narrow(text) << " unicode " << bUnicode;
    }
  }
}

TEST_F(SqlTextRoundTrip, DuplicateWritesTheSameTextAsTheCommand) {
  for (const bool bUnicode : {false, true}) {
    for (const char16_t* text : kStatements) {
      // The duplicate would lack the rows, so its text could not match. The test looks at the
      // first word only and would skip an INSERT ... SELECT as well.
      if (std::u16string(text).rfind(u"INSERT", 0) == 0) continue;
      EXPECT_EQ(Narrow(DuplicateWritten(text, bUnicode)), Narrow(Written(text, bUnicode)))
          << Narrow(text) << " unicode " << bUnicode;
    }
  }
}

TEST_F(SqlTextRoundTrip, QualifiedStarIsWrittenWithItsTable) {
  EXPECT_EQ(Narrow(Written(u"SELECT T.*, U.C FROM T, U", false)), "SELECT T.* , U.C \r\nFROM T , U ");
  // With an alias the star is written as t2.*, not T.*, because the alias is the name the FROM
  // clause gives the table.
  EXPECT_EQ(Narrow(Written(u"SELECT t2.* FROM T t2", false)), "SELECT t2.* \r\nFROM T t2 ");
}

TEST_F(SqlTextRoundTrip, PatternAndFullTextPredicatesAreWrittenWhole) {
  // Both the NOT and the ESCAPE part must survive: without ESCAPE, the "!" in the pattern would
  // become an ordinary character and the "%" a wildcard.
  EXPECT_EQ(Narrow(Written(u"SELECT A FROM T WHERE B NOT LIKE 'a!%' ESCAPE '!'", false)),
            "SELECT A \r\nFROM T \r\nWHERE B NOT LIKE 'a!%' ESCAPE '!' ");
  EXPECT_EQ(Narrow(Written(u"SELECT A FROM T WHERE MATCH (A, B) AGAINST ALL ('x')", false)),
            "SELECT A \r\nFROM T \r\nWHERE MATCH (A , B ) AGAINST ALL ( 'x' )");
}

TEST_F(SqlTextRoundTrip, QualifiedStarOfNoTableOfTheQueryIsRefused) {
  struct Case {
    const char16_t* text;
    // The answer of Written, with the last message number of the status behind the word.
    const char* answer;
  };
  // U is a table other statements here can read, but it gets the same message as the unknown X,
  // because only the tables in FROM count. The prefixed form is refused with a different message
  // even though T is in FROM.
  const Case cases[] = {
      {u"SELECT X.* FROM T", "failed 11"},
      {u"SELECT U.* FROM T", "failed 11"},
      {u"SELECT db:T.* FROM T", "failed 47"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(Written(c.text, false)), c.answer) << Narrow(c.text);
}

}  // namespace
