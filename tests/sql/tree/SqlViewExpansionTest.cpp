// Views named in FROM become sub-queries of their text when a statement is
// checked: known by the view's alias, followed by the join trees, written
// back as derived tables, and refused when they cannot be expanded.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

// The three tables, and views over them.
class TablesAndViews : public sqltest::ThreeTables {
 public:
  // The lookup is an exact match of the name. Null means the name is no view, which holds for T as
  // much as for NOSUCH. A found text is returned as a pointer into the map, which nothing here
  // changes, so it stays valid as long as this object.
  const std::u16string* pFindViewText(const std::u16string& name) override {
    const auto found = m_views.find(name);
    return found == m_views.end() ? nullptr : &found->second;
  }

 private:
  // Each text after NOTSELECT has one trait that decides whether a change can go through it:
  // grouping, two tables, DISTINCT, a computed column beside a plain one, UNION, or no described
  // table. LOOP1 and LOOP2 name each other, and VVT reads a view that ends at a table.
  std::map<std::u16string, std::u16string> m_views{
      {u"VT", u"SELECT A, B FROM T WHERE A > 1"},
      {u"VVT", u"SELECT A FROM VT"},
      {u"LOOP1", u"SELECT A FROM LOOP2"},
      {u"LOOP2", u"SELECT A FROM LOOP1"},
      {u"BROKEN", u"SELECT FROM WHERE"},
      {u"NOTSELECT", u"DELETE FROM T"},
      {u"VG", u"SELECT A, COUNT(*) AS N FROM T GROUP BY A"},
      {u"VJ", u"SELECT A, C FROM T, U"},
      {u"VD", u"SELECT DISTINCT A FROM T"},
      {u"VC", u"SELECT A, B + 1 AS X FROM T"},
      {u"VU", u"SELECT A FROM T UNION SELECT C FROM U"},
      {u"VDUAL", u"SELECT 1 AS X FROM DUAL"},
  };
};

class SqlViewExpansion : public sqltest::MachineBound {};

// Runs one statement through parse and check and keeps all that the tests look at afterwards. The
// member order matters: resolver and statement are given the address of status, and resolver also
// takes tables, so both must be built before them and outlive them.
struct Expanded {
  explicit Expanded(const char16_t* text) : resolver(&status, tables), statement(text, false, &status, {}) {
    bChecked = statement.nRunChecked(resolver) == 1;
  }
  // Null when there is no command or it is of another class, so tests assert bChecked before they
  // follow the pointer.
  sql::CSqlQueryCommand* pQuery() const { return dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand()); }
  // Gives a fixed word when there is no command or the writing fails, so a comparison then fails
  // with readable output instead of following a null pointer.
  std::string Written() const {
    std::u16string text;
    return statement.pCommand() && statement.pCommand()->bWriteSQL(text, false) ? Narrow(text) : "unwritten";
  }
  sql::CSqlStatus status;
  TablesAndViews tables;
  sql::CSqlDescNameResolver resolver;
  CSqlStatement statement;
  bool bChecked = false;
};

TEST_F(SqlViewExpansion, AViewBecomesASubqueryKnownByItsAlias) {
  Expanded expanded(u"SELECT V.A, B FROM VT V WHERE V.B = 2");
  ASSERT_TRUE(expanded.bChecked) << expanded.status.nLastMessage();
  sql::CSqlQueryCommand* query = expanded.pQuery();
  ASSERT_EQ(query->FromSubqueries.size(), 1u);
  sql::CSqlQueryCommand* view = query->FromSubqueries[0];
  EXPECT_EQ(Narrow(view->SubqueryAlias), "V");
  EXPECT_TRUE(view->bFromView);
  EXPECT_EQ(Narrow(view->SourceText()), "SELECT A, B FROM T WHERE A > 1");
  // The name VT is kept on the source inside the view, while the sub-query itself is known by the
  // alias V.
  ASSERT_EQ(view->Sources.size(), 1u);
  EXPECT_EQ(Narrow(view->Sources[0].ViewName), "VT");
  ASSERT_EQ(query->Sources.size(), 1u);
  // The outer source must point to the very object listed in FromSubqueries, not to a second copy.
  EXPECT_EQ(query->Sources[0].pSubquery, view);
  // The two conditions stay apart: A > 1 inside the parentheses, V.B = 2 outside them.
  EXPECT_EQ(expanded.Written(), "SELECT V.A , B \r\nFROM (SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) V \r\nWHERE ( V.B =  2) ");
}

TEST_F(SqlViewExpansion, ViewsInsideViewsAndJoinsFollowTheNewSources) {
  Expanded nested(u"SELECT A FROM VVT");
  ASSERT_TRUE(nested.bChecked) << nested.status.nLastMessage();
  ASSERT_EQ(nested.pQuery()->FromSubqueries.size(), 1u);
  sql::CSqlQueryCommand* outer = nested.pQuery()->FromSubqueries[0];
  // VVT reads VT, so the expansion has two levels. The inner one has no alias in VVT's text and
  // takes the view's own name.
  ASSERT_EQ(outer->FromSubqueries.size(), 1u);
  EXPECT_EQ(Narrow(outer->FromSubqueries[0]->SubqueryAlias), "VT");

  // Here the view stands in a nested query and in the second arm of a UNION. Neither statement
  // mentions column B, so finding it in the written text proves that the view was expanded there.
  for (const char16_t* text : {u"SELECT A FROM T WHERE A IN (SELECT A FROM VT)", u"SELECT A FROM T UNION SELECT A FROM VT"}) {
    Expanded inner(text);
    EXPECT_TRUE(inner.bChecked) << Narrow(text) << " " << inner.status.nLastMessage();
    EXPECT_NE(inner.Written().find("(SELECT A , B \r\nFROM T "), std::string::npos) << inner.Written();
  }

  // Only VT is a view here; V is not in the map and stays a plain name. The sub-query has to take
  // VT's place inside the inner join, with both ON conditions still attached to their own joins.
  Expanded joined(u"SELECT U.C, X.B FROM U JOIN VT X ON U.C = X.A JOIN V ON V.E = U.D");
  ASSERT_TRUE(joined.bChecked) << joined.status.nLastMessage();
  EXPECT_EQ(joined.Written(),
            "SELECT U.C , X.B \r\nFROM (U  INNER JOIN (SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) X ON ( U.C = X.A ) "
            ") INNER JOIN V ON ( V.E = U.D ) ");
}

TEST_F(SqlViewExpansion, ViewsThatCannotBeExpandedAreRefused) {
  struct Case {
    const char16_t* text;
    int32_t message;
  };
  const Case cases[] = {
      {u"SELECT A FROM LOOP1", 9},
      {u"SELECT A FROM BROKEN", 9},
      {u"SELECT A FROM NOTSELECT", 17},
      {u"SELECT A FROM NOSUCH", 9},
  };
  for (const Case& c : cases) {
    Expanded expanded(c.text);
    EXPECT_FALSE(expanded.bChecked) << Narrow(c.text);
    EXPECT_EQ(expanded.status.nLastMessage(), c.message) << Narrow(c.text);
  }
  // The names run LOOP1, LOOP2, LOOP1, and the first entry must name LOOP1.
  Expanded loop(u"SELECT A FROM LOOP1");
  EXPECT_EQ(Narrow(loop.status.First().text), "LOOP1");
}


TEST_F(SqlViewExpansion, TheViewAChangeWritesBecomesASubqueryLikeASelects) {
  // The trailing space is part of the expected text, because the alias or view name follows it
  // directly.
  constexpr const char* kView = "(SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) ";
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: checked
    std::string written;
  };
  // VT offers just A and B, so E in a column list and C in a WHERE end with message 10. In the
  // last two rows the view is only read and the table T is changed.
  const Case cases[] = {
      {u"UPDATE VT SET A = 1", 0, std::string("UPDATE ") + kView + "VT SET A =  1"},
      {u"DELETE FROM VT WHERE A = 1", 0, std::string("DELETE \r\nFROM ") + kView + "VT \r\nWHERE ( A =  1) "},
      {u"DELETE FROM VT v WHERE v.B = 1", 0, std::string(kView) + "v \r\nWHERE ( v.B =  1) "},
      {u"DELETE FROM VVT WHERE A = 1", 0, "FROM (SELECT A \r\nFROM " + std::string(kView) + "VT ) VVT"},
      {u"INSERT INTO VT (A, B) VALUES (1, 2)", 0, std::string("INSERT INTO ") + kView + "VT ( A , B ) VALUES"},
      {u"INSERT INTO VT (A) SELECT C FROM U", 0, std::string("INSERT INTO ") + kView + "VT ( A ) SELECT C"},
      {u"INSERT INTO VT (A, E) VALUES (1, 2)", 10, ""},
      {u"DELETE FROM VT WHERE C = 1", 10, ""},
      {u"DELETE FROM LOOP1", 9, ""},
      {u"UPDATE NOTSELECT SET A = 1", 17, ""},
      {u"DELETE FROM T WHERE A IN (SELECT A FROM VT)", 0, std::string(kView) + "VT"},
      {u"INSERT INTO T (A, B) SELECT A, B FROM VT", 0, std::string(kView) + "VT"},
  };
  for (const Case& c : cases) {
    Expanded expanded(c.text);
    EXPECT_EQ(expanded.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(expanded.bChecked, c.message == 0) << Narrow(c.text);
    // The expected text may be a fragment, so it is searched for rather than compared whole.
    // Refused rows leave it empty and skip this step.
    if (!c.message) EXPECT_NE(expanded.Written().find(c.written), std::string::npos) << expanded.Written();
  }
  // This statement holds two queries, the expanded view it writes to and the SELECT that supplies
  // rows, and the command must not mix them up.
  Expanded insert(u"INSERT INTO VT (A) SELECT C FROM U");
  ASSERT_TRUE(insert.bChecked);
  auto* command = dynamic_cast<sql::CSqlInsertCommand*>(insert.pQuery());
  ASSERT_NE(command, nullptr);
  ASSERT_NE(command->pSourceQuery(), nullptr);
  EXPECT_FALSE(command->pSourceQuery()->bFromView) << "the SELECT, not the view, gives the rows";
  EXPECT_EQ(command->Values.size(), 1u);
}

TEST_F(SqlViewExpansion, AViewThatCannotTakeTheChangeIsRefused) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: checked
  };
  // VC shows that the columns named decide: A alone passes, while X, which is B + 1, is refused
  // even beside A. VG refuses UPDATE but accepts DELETE, and may be read in a sub-query while T is
  // changed.
  const Case cases[] = {
      {u"UPDATE VG SET A = 1", 74},          {u"INSERT INTO VJ (A) VALUES (1)", 74},
      {u"UPDATE VD SET A = 1", 74},          {u"INSERT INTO VU (A) VALUES (1)", 74},
      {u"UPDATE VDUAL SET X = 1", 74},       {u"UPDATE VC SET A = 1, X = 2", 74},
      {u"INSERT INTO VC (X) VALUES (1)", 74}, {u"UPDATE VC SET A = 1", 0},
      {u"INSERT INTO VC (A) VALUES (1)", 0},  {u"INSERT INTO VC (A) SELECT C FROM U", 0},
      {u"DELETE FROM VG WHERE A = 1", 0},     {u"UPDATE T SET A = 1 WHERE A IN (SELECT A FROM VG)", 0},
  };
  for (const Case& c : cases) {
    Expanded expanded(c.text);
    EXPECT_EQ(expanded.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(expanded.bChecked, c.message == 0) << Narrow(c.text);
  }
  Expanded joined(u"INSERT INTO VJ (A) VALUES (1)");
  EXPECT_EQ(Narrow(joined.status.First().text), "VJ");
  // Counted from 0 in "SELECT A, C FROM T, U", T is at 17 and U at 20.
  EXPECT_EQ(joined.status.First().firstColumn, 20) << "at the second table of the view's text";
  Expanded computed(u"UPDATE VC SET A = 1, X = 2");
  // This position is in the statement, not in the view's text: A is at 14 and X at 21.
  EXPECT_EQ(computed.status.First().firstColumn, 21) << "at the computed column assigned";
}

}  // namespace
