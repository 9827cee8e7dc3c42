// Views named in FROM become sub-queries of their text when a statement is
// checked: known by the view's alias, followed by the join trees, written
// back as derived tables, and refused when they cannot be expanded.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/parser/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

// The three tables, and views over them.
class TablesAndViews : public sqltest::ThreeTables {
 public:
  const std::u16string* pFindViewText(const std::u16string& name) override {
    const auto found = m_views.find(name);
    return found == m_views.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::u16string, std::u16string> m_views{
      {u"VT", u"SELECT A, B FROM T WHERE A > 1"},
      {u"VVT", u"SELECT A FROM VT"},
      {u"LOOP1", u"SELECT A FROM LOOP2"},
      {u"LOOP2", u"SELECT A FROM LOOP1"},
      {u"BROKEN", u"SELECT FROM WHERE"},
      {u"NOTSELECT", u"DELETE FROM T"},
  };
};

class SqlViewExpansion : public sqltest::MachineBound {};

struct Expanded {
  explicit Expanded(const char16_t* text) : resolver(&status, tables), statement(text, false, &status, {}) {
    bChecked = statement.nRunChecked(resolver) == 1;
  }
  sql::CSqlQueryCommand* pQuery() const { return dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand()); }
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
  ASSERT_EQ(view->Sources.size(), 1u);
  EXPECT_EQ(Narrow(view->Sources[0].ViewName), "VT");
  ASSERT_EQ(query->Sources.size(), 1u);
  EXPECT_EQ(query->Sources[0].pSubquery, view);
  EXPECT_EQ(expanded.Written(), "SELECT V.A , B \r\nFROM (SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) V \r\nWHERE ( V.B =  2) ");
}

TEST_F(SqlViewExpansion, ViewsInsideViewsAndJoinsFollowTheNewSources) {
  Expanded nested(u"SELECT A FROM VVT");
  ASSERT_TRUE(nested.bChecked) << nested.status.nLastMessage();
  ASSERT_EQ(nested.pQuery()->FromSubqueries.size(), 1u);
  sql::CSqlQueryCommand* outer = nested.pQuery()->FromSubqueries[0];
  ASSERT_EQ(outer->FromSubqueries.size(), 1u);
  EXPECT_EQ(Narrow(outer->FromSubqueries[0]->SubqueryAlias), "VT");

  for (const char16_t* text : {u"SELECT A FROM T WHERE A IN (SELECT A FROM VT)", u"SELECT A FROM T UNION SELECT A FROM VT"}) {
    Expanded inner(text);
    EXPECT_TRUE(inner.bChecked) << Narrow(text) << " " << inner.status.nLastMessage();
    EXPECT_NE(inner.Written().find("(SELECT A , B \r\nFROM T "), std::string::npos) << inner.Written();
  }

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
  Expanded loop(u"SELECT A FROM LOOP1");
  EXPECT_EQ(Narrow(loop.status.First().text), "LOOP1");
}


TEST_F(SqlViewExpansion, TheTableAChangeWritesStaysATable) {
  struct Case {
    const char16_t* text;
    bool bChecked;
    const char* written;
  };
  const Case cases[] = {
      {u"UPDATE VT SET A = 1", false, ""},
      {u"DELETE FROM VT WHERE A = 1", false, ""},
      {u"INSERT INTO VT (A, B) VALUES (1, 2)", false, ""},
      {u"DELETE FROM T WHERE A IN (SELECT A FROM VT)", true, "(SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) VT"},
      {u"INSERT INTO T (A, B) SELECT A, B FROM VT", true, "(SELECT A , B \r\nFROM T \r\nWHERE ( A >  1) ) VT"},
  };
  for (const Case& c : cases) {
    Expanded expanded(c.text);
    EXPECT_EQ(expanded.bChecked, c.bChecked) << Narrow(c.text);
    if (c.bChecked)
      EXPECT_NE(expanded.Written().find(c.written), std::string::npos) << expanded.Written();
    else
      EXPECT_EQ(expanded.status.nLastMessage(), 9) << Narrow(c.text);
  }
}

}  // namespace
