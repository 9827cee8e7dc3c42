// What a query gathers across its sub-queries (of FROM, of its conditions
// and of its UNION): its parameter list, the names of the tables it reads,
// the tables behind the aliases the engine knows, and the substitute names
// of its tables, each seen in the command's lists and written SQL.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../tree/SqlCheckedStatements.h"
#include "../parser/SqlTreeShapes.h"
#include "../tree/SqlNodeTesting.h"
#include "EngineDouble.h"
#include "common/errors/CXError.h"
#include "sql/tree/commands/SqlJoinView.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlViewCommand.h"
#include "sql/tree/names/SqlTableNameService.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/views/SqlExprView.h"

namespace {

using sqltest::CheckedStatement;
using sqltest::Narrow;

// Drives parsed commands through the operations that reach into their sub-queries and compares
// what comes back as flat text. CheckedStatement parses the SQL and the test takes the command out
// by its type. Tests that pass false either set something up and call bCheck themselves, or work
// on the command with no such call. Joined and ParameterNames flatten lists and Sql writes the
// tree back, so one string comparison covers content and order. NamingEngine, ViewEngine and
// Renaming supply the answers a real engine or naming service would give.
class SqlQueryNames : public sqltest::MachineBound {};

// The separator goes in only once text holds something, so {T, U, V} gives "T U V" and an empty
// list gives an empty string. Order and repeats are kept, which lets the tests see a name listed
// twice.
std::string Joined(const std::vector<std::u16string>& names) {
  std::string text;
  for (const std::u16string& name : names) text += (text.empty() ? "" : " ") + Narrow(name);
  return text;
}

// The names the command's parameter walk gives, in order.
std::string ParameterNames(sql::CSqlQueryCommand& command) {
  std::string text;
  // The argument true starts the walk from the first parameter and false moves it on; the command
  // keeps the position between calls. A null name ends the walk, also at once for a command
  // without parameters.
  for (const char16_t* name = command.pszNextParameterName(true); name; name = command.pszNextParameterName(false))
    text += (text.empty() ? "" : " ") + Narrow(name);
  return text;
}

std::string Sql(sql::CSqlCommand& command) {
  std::u16string text;
  // A command that refuses to be written yields "unwritten", which equals no SQL expected here, so
  // the refusal shows up as a failed comparison.
  return command.bWriteSQL(text, false) ? Narrow(text) : "unwritten";
}

TEST_F(SqlQueryNames, CheckedQueriesListTheirOwnParametersThenTheirSubqueries) {
  struct Case {
    const char16_t* text;
    int32_t nMode;
    const char* names;
    // Own parameters stand at the front of the list and this is how many there are: for "{p} {q}"
    // with 1, {p} belongs to the query and {q} is borrowed from a sub-query.
    size_t own;
  };
  // The second row puts {q} before {p} in the text and still expects {p} first, because own
  // parameters precede borrowed ones whatever their place in the statement. The FROM row does the
  // same with {r} and {p}. In the last row {s} sits two sub-queries deep and must still reach the
  // outermost command, which has none of its own.
  const Case cases[] = {
      {u"SELECT A FROM T WHERE A = {p} AND B IN (SELECT C FROM U WHERE D = {q})", 2, "{p} {q}", 1},
      {u"SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D = {q}) AND A = {p}", 2, "{p} {q}", 1},
      {u"SELECT A FROM T WHERE A = (SELECT MAX(E) FROM V WHERE E < {q})", 1, "{q}", 0},
      {u"SELECT A FROM T WHERE A = {p} UNION SELECT C FROM U WHERE C = {q}", 2, "{p} {q}", 1},
      {u"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > (SELECT MAX(E) FROM V WHERE E = {h})", 2, "{h}",
       0},
      {u"SELECT X FROM (SELECT A AS X FROM T WHERE B = {r}) S, U WHERE C = {p}", 1, "{p} {r}", 1},
      {u"SELECT A FROM T WHERE EXISTS (SELECT C FROM U WHERE C IN (SELECT E FROM V WHERE E = {s}))", 2, "{s}",
       0},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text, true, c.nMode);
    ASSERT_TRUE(checked.bChecked) << Narrow(c.text);
    auto* query = checked.pCommand<sql::CSqlQueryCommand>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(ParameterNames(*query), c.names) << Narrow(c.text);
    EXPECT_EQ(query->nOwnParameters, c.own) << Narrow(c.text);
  }
}

TEST_F(SqlQueryNames, ASecondCheckGathersTheBorrowedParametersAfresh) {
  CheckedStatement checked(u"SELECT A FROM T WHERE A = {p} AND B IN (SELECT C FROM U WHERE D = {q})");
  ASSERT_TRUE(checked.bChecked);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  // The constructor has already checked the command once. A check that only appended the borrowed
  // names would now list "{p} {q} {q}".
  ASSERT_TRUE(query->bCheck(checked.resolver));
  EXPECT_EQ(ParameterNames(*query), "{p} {q}");
}

TEST_F(SqlQueryNames, MergedSubqueriesAndUnionMembersHandTheirParametersOver) {
  // Flattening a FROM sub-query and merging a UNION release the merged
  // commands; their parameters stay listed (the sanitizers watch them).
  const char16_t* const texts[] = {
      u"SELECT X FROM (SELECT A AS X FROM T WHERE B = {r}) S WHERE X < {p}",
      u"SELECT A FROM T WHERE A = {p} UNION SELECT A FROM T WHERE B = {q}",
  };
  const char* const names[] = {"{p} {r}", "{p} {q}"};
  for (size_t i = 0; i < std::size(texts); ++i) {
    CheckedStatement checked(texts[i]);
    ASSERT_TRUE(checked.bChecked) << Narrow(texts[i]);
    auto* query = checked.pCommand<sql::CSqlQueryCommand>();
    // Rewrite may hand back a different command from the one it was called on, so everything below
    // reads merged and leaves query alone.
    sql::CSqlCommand* rewritten = query->bOptimize()->Rewrite();
    auto* merged = dynamic_cast<sql::CSqlQueryCommand*>(rewritten);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->FromSubqueries.empty() && merged->UnionMembers.empty()) << Sql(*merged);
    EXPECT_EQ(ParameterNames(*merged), names[i]) << Narrow(texts[i]);
    // After the merge both conditions belong to one command, so the parameter that was borrowed
    // now counts as its own: 2, where an unmerged UNION with one parameter in each member counts
    // 1.
    EXPECT_EQ(merged->nOwnParameters, 2u);
  }
}

TEST_F(SqlQueryNames, ACommandRunOnOneServerListsTheTablesOfItsConditionsToo) {
  CheckedStatement checked(
      u"SELECT A FROM T, (SELECT C FROM U) S WHERE A IN (SELECT E FROM V WHERE E IN (SELECT D FROM U))", false);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(query, nullptr);
  // The flag must be set before the check, since the table list is read right after it. That is
  // why the statement above is built with false and checked by hand.
  query->Connection().bServerTableB = 1;
  ASSERT_TRUE(query->bCheck(checked.resolver));
  // U is read twice, in the FROM sub-query and in the innermost condition, but is listed once, at
  // the place where it was first met.
  EXPECT_EQ(Joined(query->TableNames), "T U V");
}

TEST_F(SqlQueryNames, AViewRunOnOneServerListsItsSelectsTables) {
  CheckedStatement checked(u"CREATE VIEW W AS SELECT A FROM T, (SELECT C FROM U) S WHERE A IN (SELECT E FROM V)",
                           false);
  auto* view = checked.pCommand<sql::CSqlViewCommand>();
  ASSERT_NE(view, nullptr);
  // The flag goes on the view command's own connection, and again before the check.
  view->Connection().bServerTableB = 1;
  // Checked as the engine's resolver checks it (descriptions alone verify nothing of a view).
  checked.resolver.nCheckingMode = sql::kCheckingEngine;
  ASSERT_TRUE(view->bCheck(checked.resolver));
  // The FROM sub-query's tables are not the view's own.
  EXPECT_EQ(Joined(view->TableNames), "T V");
}

TEST_F(SqlQueryNames, TableNamesAreCollectedThroughEverySubqueryOnce) {
  CheckedStatement checked(
      u"SELECT A FROM T, (SELECT C FROM U WHERE D IN (SELECT E FROM V)) S WHERE A IN (SELECT C FROM U)");
  ASSERT_TRUE(checked.bChecked);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  std::vector<std::u16string> names;
  // The first form fills a list the caller supplies, and the deep form below fills the command's
  // own TableNames. Both must reach V, which is nested in the condition of a FROM sub-query, and
  // both must list U once although two sub-queries read it.
  query->CollectTableNames(names);
  EXPECT_EQ(Joined(names), "T U V");
  query->CollectTableNamesDeep();
  EXPECT_EQ(Joined(query->TableNames), "T U V");
}

// The engine's synonyms and views; "BAD" fails the question, and the
// other names stand for no other table.
class NamingEngine : public sqltest::FakeEngine {
 public:
  // A failure is reported through error while the return value is still false, so a caller that
  // looks only at the result would take "BAD" for a name that is simply no view.
  bool bGetViewText(const std::u16string& name, std::u16string*, CXError& error) override {
    if (name == u"BAD") error.nLevel = kErrorLevelError;
    return name == u"VW";
  }
  // False with error left alone means that the name has no other table, which is an ordinary
  // answer and no failure. The table argument is then not written.
  bool bResolveAlias(const std::u16string& name, std::u16string& table, CXError&) override {
    const auto found = synonyms.find(name);
    if (found == synonyms.end()) return false;  // no table behind the name
    table = found->second;
    return true;
  }
  std::map<std::u16string, std::u16string> synonyms{{u"SYN", u"U"}, {u"SYN2", u"V"}};
};

TEST_F(SqlQueryNames, AliasesTheEngineKnowsBecomeTheirTablesInEverySubquery) {
  CheckedStatement checked(
      u"SELECT A FROM T, SYN WHERE A IN (SELECT E FROM SYN2 X) AND B IN (SELECT C FROM VW)", false);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(query, nullptr);
  NamingEngine engine;
  query->ResolveTableAliases(engine, true);
  // SYN had no alias, so its old name becomes one, "U SYN", and columns qualified with SYN still
  // find their table. SYN2 already had the alias X and becomes "V X". VW is a view and T has no
  // synonym, so both stay as they were.
  EXPECT_EQ(Sql(*query),
            "SELECT A \r\nFROM T , U SYN \r\nWHERE ( ( A  IN ( SELECT E \r\nFROM V X  )  ) AND ( B  IN ( SELECT C "
            "\r\nFROM VW  )  ) ) ");
}

TEST_F(SqlQueryNames, AnEngineFailureWhileResolvingAliasesIsThrown) {
  CheckedStatement checked(u"SELECT A FROM T WHERE A IN (SELECT C FROM BAD)", false);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(query, nullptr);
  NamingEngine engine;
  // The failing name occurs only in the sub-query, so this also shows that the error gets out of
  // the nested command. The engine merely sets an error level; ResolveTableAliases turns it into
  // the exception.
  EXPECT_THROW(query->ResolveTableAliases(engine, true), CXError);
}

// Every table of the test's three gets a name with the suffix "2" but V.
class Renaming : public sql::ISqlTableNameService {
 public:
  // T gives T2 and U gives U2. V is singled out so that the tests can show a table without a
  // substitute keeping its name.
  std::u16string GetSubstituteName(const std::u16string& table) override {
    return table == u"V" ? u"" : table + u"2";
  }
};

TEST_F(SqlQueryNames, TablesTakeTheirSubstituteNamesInEverySubquery) {
  CheckedStatement checked(u"SELECT A FROM T, (SELECT C FROM U) S, V WHERE A IN (SELECT E FROM V, U)", false);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  ASSERT_NE(query, nullptr);
  Renaming names;
  query->ReplaceTableNames(names);
  // The writer puts FROM sub-queries behind the plain tables, so S comes after V although the
  // statement names it first. V keeps its name in the outer query and in the condition, while U
  // changes in both sub-queries.
  EXPECT_EQ(Sql(*query),
            "SELECT A \r\nFROM T2 , V , (SELECT C \r\nFROM U2 ) S \r\nWHERE ( A  IN ( SELECT E \r\nFROM V , U2  )  ) ");
}

TEST_F(SqlQueryNames, RenamedTablesAreReplacedInTheStatementText) {
  const std::u16string text = u"SELECT A FROM T, U X, V WHERE A IN (SELECT C FROM U)";
  CheckedStatement checked(text.c_str());
  ASSERT_TRUE(checked.bChecked);
  // The call edits this string in place, so it starts as a copy of the text the command was parsed
  // from.
  std::u16string renamed = text;
  Renaming names;
  // T has no alias and becomes "T2 T", which keeps columns qualified with T valid. U already has
  // one, so only the table name changes and "U X" becomes "U2 X".
  checked.pCommand<sql::CSqlQueryCommand>()->RenameTablesInText(renamed, names);
  // The sub-query's own tables are its own command's to rename.
  EXPECT_EQ(Narrow(renamed), "SELECT A FROM T2 T, U2 X, V WHERE A IN (SELECT C FROM U)");
}

TEST_F(SqlQueryNames, TheRootJoinsAreReadThroughViews) {
  CheckedStatement checked(u"SELECT A, C FROM T INNER JOIN U ON A = C LEFT OUTER JOIN V ON E = A", true, 2);
  ASSERT_TRUE(checked.bChecked);
  auto* query = checked.pCommand<sql::CSqlQueryCommand>();
  sql::ISqlJoinViewList* list = query->pGetJoinViews();
  ASSERT_NE(list, nullptr);
  // Two joins are written but there is one root: the LEFT JOIN, whose left side is the INNER JOIN.
  // Index 0 is therefore the only valid one, and index 1 gives null.
  ASSERT_EQ(list->nGetCount(), 1);
  EXPECT_EQ(list->pGetItem(1), nullptr);
  sql::ISqlJoinView* root = list->pGetItem(0);
  EXPECT_EQ(root->nKind(), sql::kJoinLeft);
  EXPECT_FALSE(root->bLeftIsSource());
  ASSERT_TRUE(root->bRightIsSource());
  EXPECT_EQ(Narrow(root->pRightSource(query)->Name), "V");
  // Each side of a join is either a table or another join. Here the left side is a join, so asking
  // for its source gives null and pLeftJoin gives the nested view; for the inner join below it is
  // the other way round.
  EXPECT_EQ(root->pLeftSource(query), nullptr);
  sql::ISqlJoinView* inner = root->pLeftJoin();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->nKind(), sql::kJoinInner);
  EXPECT_EQ(Narrow(inner->pLeftSource(query)->Name), "T");
  EXPECT_EQ(Narrow(inner->pRightSource(query)->Name), "U");
  EXPECT_EQ(inner->pLeftJoin(), nullptr);
  sql::ISqlExprView* condition = inner->pCondition();
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->nGetOperator(), sql::kOpEqual);
  // The condition, the nested join and the list each came with a reference that the caller has to
  // give back. They are released from the inside out.
  condition->Release();
  inner->Release();
  list->Release();

  CheckedStatement plain(u"SELECT A FROM T", true, 2);
  // A query without a written join answers with null and not with an empty list, so callers must
  // test the pointer before counting.
  EXPECT_EQ(plain.pCommand<sql::CSqlQueryCommand>()->pGetJoinViews(), nullptr);
}

// Records the views it is asked to create and refresh; bFail refuses them.
class ViewEngine : public NamingEngine {
 public:
  bool bCreateView(const std::u16string& name, const std::u16string&, bool bAlter, bool bMaterialized, bool,
                   bool, const std::u16string& text, const std::vector<std::u16string>& tables,
                   CXError& error) override {
    // The request is recorded before bFail is looked at, so a refused call leaves its trace too. A
    // plain creation reads "W: <text> | U V", with the table list after the bar.
    created = Narrow(name) + (bAlter ? " altered" : "") + (bMaterialized ? " materialized" : "") + ": " +
              Narrow(text) + " | " + Joined(tables);
    if (bFail) error.nLevel = kErrorLevelError;
    return !bFail;
  }
  bool bRefreshView(const std::u16string& name, bool bWithData, CXError&) override {
    created = "refresh " + Narrow(name) + (bWithData ? "" : " without data");
    return true;
  }
  // Holds the last request only, as each call overwrites it. An empty string means that the engine
  // has not been asked for anything.
  std::string created;
  bool bFail = false;
};

TEST_F(SqlQueryNames, AViewIsCreatedFromItsWorkingCopyWithTheTablesBehindItsAliases) {
  CheckedStatement checked(u"CREATE VIEW W AS SELECT A FROM SYN, (SELECT C FROM U) S WHERE A IN (SELECT E FROM SYN2)",
                           false);
  auto* view = checked.pCommand<sql::CSqlViewCommand>();
  ASSERT_NE(view, nullptr);
  // Execute needs an engine and a working copy of the select. The two are supplied one at a time,
  // so each missing one is seen to throw by itself.
  EXPECT_THROW(view->Execute(), CXError) << "no engine";
  ViewEngine engine;
  view->SetEngine(&engine);
  EXPECT_THROW(view->Execute(), CXError) << "no working copy";
  // The missing working copy was noticed before the engine was called.
  EXPECT_EQ(engine.created, "");
  sql::CSqlCopyMap map;
  // The working copy is a duplicate of the view's select, made through a map of its own. The SQL
  // sent to the engine below carries the resolved names.
  view->SetDefinition(view->pSelect()->pDuplicate(map));
  view->Execute();
  // The table list holds the tables behind the synonyms, U for SYN and V for SYN2, and not the
  // names written in the statement.
  EXPECT_EQ(engine.created,
            "W: SELECT A \r\nFROM U SYN , (SELECT C \r\nFROM U ) S \r\nWHERE ( A  IN ( SELECT E \r\nFROM V SYN2  )  ) "
            " | U V");

  // Engine and working copy are still in place, so this Execute gets as far as the engine, and its
  // refusal has to come out as an exception.
  engine.bFail = true;
  EXPECT_THROW(view->Execute(), CXError);
}

TEST_F(SqlQueryNames, AMaterializedViewIsRefreshedThroughTheEngine) {
  CheckedStatement checked(u"REFRESH MATERIALIZED VIEW W WITH NO DATA", false);
  auto* view = checked.pCommand<sql::CSqlViewCommand>();
  ASSERT_NE(view, nullptr);
  ViewEngine engine;
  view->SetEngine(&engine);
  // A refresh needs no working copy, unlike a creation. "WITH NO DATA" reaches the engine as
  // bWithData false, and the "refresh" prefix shows that bRefreshView was called and not
  // bCreateView.
  view->Execute();
  EXPECT_EQ(engine.created, "refresh W without data");
}

}  // namespace
