// A SELECT parsed from text builds its result through the engine stand-in:
// the order of the engine calls, the shape given to the result, UNION, the
// index chosen for ORDER BY, and the release of everything on failure.
#include "sql/tree/commands/SqlSelectResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../tree/SqlNodeTesting.h"
#include "EngineDouble.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace {

using sqltest::FakeEngine;
using sqltest::Log;

// Parses a SELECT, builds its result against an engine double and compares the log of calls the
// double received. Parse keeps the statement in the fixture, because the command is used after
// Parse has returned. Build runs the whole life of a result, from pBuildResult through Release to
// Clear, and hands back the log together with the sort flag in sortNeeded. Tests of failure, reuse
// and sub-queries call the build functions directly, since they need the result or the command in
// between.
class SelectResultTest : public sqltest::MachineBound {
 protected:
  sql::CSqlQueryCommand* Parse(const char16_t* text, int32_t mode = 2) {
    sql::SqlStatementOptions options;
    options.nMode = mode;
    m_statement = std::make_unique<CSqlStatement>(text, true, &m_status, options);
    EXPECT_EQ(m_statement->nRunLocked(), 1) << sqltest::LogText(text);
    auto* select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
    EXPECT_NE(select, nullptr);
    return select;
  }
  // Builds, releases the caller's reference and clears the command: every
  // object the engine handed out must be back.
  Log Build(FakeEngine& on, const char16_t* text, uint32_t flags = 0, uint32_t options = 0, int32_t mode = 2) {
    sql::CSqlQueryCommand* select = Parse(text, mode);
    // Starts at -1, a value no test expects, so a build that leaves the flag unwritten is noticed.
    int32_t sort = -1;
    sql::ISqlResult* result = sql::pBuildResult(*select, on, u"R", u"T", flags, options, &sort);
    EXPECT_NE(result, nullptr);
    // EXPECT_NE does not stop the function, so the pointer is tested again before it is used.
    if (result) result->Release();
    sortNeeded = sort;
    // The command keeps a hold on its result beside the caller's, so it must be cleared before the
    // engine can count everything as returned.
    select->Clear(true);
    EXPECT_TRUE(on.bAllReleased());
    return on.log;
  }

  sql::CSqlStatus m_status;
  std::unique_ptr<CSqlStatement> m_statement;
  FakeEngine engine;
  int32_t sortNeeded = -1;
};

TEST_F(SelectResultTest, EngineCallsFollowTheShapeOfTheQuery) {
  struct Case {
    const char16_t* text;
    uint32_t options;
    // The whole log is compared, so an additional, missing or misplaced call fails the case.
    // DISTINCT and TOP go through a projection, where TOP 5 arrives as "window 5 5". GROUP BY or a
    // lone aggregate sets grouped=1 and adds a grouped result, and HAVING is prepared before the
    // grouped rows are filtered.
    Log log;
  } cases[] = {
      {u"SELECT a FROM t", 0, {"join source 0 index '' 1010 sort=0", "run R 'T' 0x0 source grouped=0"}},
      {u"SELECT DISTINCT TOP 5 a FROM t", 0,
       {"join source 0 index '' 1010 sort=0", "run R 'T' 0x0 source grouped=0", "project R command * 0",
        "projection: prepare", "projection: distinct 1", "projection: limit 1", "projection: window 5 5",
        "projection: offset 0", "projection: percent 0"}},
      {u"SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1", 0x4000,
       {"join source 0 index '' 1010 sort=0", "run R 'T' 0x4000 source grouped=1", "grouped R command 1",
        "grouped: prepare", "grouped: distinct 0", "grouped: limit 0", "grouped: window 0 0", "grouped: offset 0",
        "grouped: percent 0", "having over grouped", "having: prepare", "grouped: filter"}},
      {u"SELECT SUM(a) FROM t", 0xC000,
       {"join source 0 index '' 1010 sort=0", "run R 'T' 0xc000 source grouped=1", "grouped R command 2",
        "grouped: prepare", "grouped: distinct 0", "grouped: limit 0", "grouped: window 0 0", "grouped: offset 0",
        "grouped: percent 0"}},
  };
  for (const Case& c : cases) {
    // The log grows with each build, so every case gets an engine of its own.
    FakeEngine fresh;
    EXPECT_EQ(Build(fresh, c.text, 0, c.options), c.log) << sqltest::LogText(c.text);
  }
}

TEST_F(SelectResultTest, ModesZeroAndOneReadTheRowsOfTheCondition) {
  // The same engine call reads "join source" in the mode 2 cases above. Only the first entry
  // matters here, as the row source is opened before anything else.
  EXPECT_EQ(Build(engine, u"SELECT a FROM t WHERE a > 1", 0, 0, 1).front(), "filter source 0 index '' sort=0");
}

TEST_F(SelectResultTest, AUnionIsDistinctUnlessAllAndItsMembersRunAtOnce) {
  struct Case {
    const char16_t* text;
    uint32_t flags, options;
    // Only the end of the log is compared, because the calls for the members come before it. With
    // options 0x2002 a grouped member is executed before the union is made; with flags 2 another
    // run follows on top of the union.
    Log tail;
  } cases[] = {
      {u"SELECT a FROM t UNION SELECT a FROM u", 0, 0, {"union ''", "union: distinct 1"}},
      {u"SELECT a FROM t UNION ALL SELECT a FROM u", 0, 0, {"union ''", "union: distinct 0"}},
      {u"SELECT COUNT(*) FROM t UNION SELECT COUNT(*) FROM u", 0, 0x2002,
       {"grouped: execute 0 0x402042", "union ''", "union: distinct 1"}},
      {u"SELECT a FROM t UNION SELECT a FROM u", 2, 0,
       {"union ''", "union: distinct 1", "run  'T' 0x0 union grouped=0"}},
  };
  for (const Case& c : cases) {
    FakeEngine fresh;
    const Log log = Build(fresh, c.text, c.flags, c.options);
    // A shorter log would move the iterator below in front of begin(), so the test has to stop
    // here.
    ASSERT_GE(log.size(), c.tail.size());
    EXPECT_EQ(Log(log.end() - static_cast<std::ptrdiff_t>(c.tail.size()), log.end()), c.tail)
        << sqltest::LogText(c.text);
  }
}

TEST_F(SelectResultTest, AnIndexThatGivesTheOrderSavesTheSort) {
  sqltest::FakeTable table;
  table.Items = {{u"K", 0x1000}, {u"P", 0}};
  // KBA stands first but orders by B and then A, so it cannot serve ORDER BY A, B. KAB has to be
  // picked by the order of its columns and not by its place in the list.
  table.Keys = {{u"KBA", 1, true, {{u"B", 0}, {u"A", 0}}}, {u"KAB", 2, true, {{u"A", 0}, {u"B", 0}}}};
  engine.pTable = &table;
  struct Case {
    // Turning both directions, "1 DESC, 2 DESC", still lets KAB save the sort, since the whole
    // order is reversed. "A, B DESC" mixes directions and needs a sort, and so does a query over
    // two tables, even when K has an index.
    const char16_t* text;
    int32_t sort;
    const char* source;
  } cases[] = {
      {u"SELECT K FROM t ORDER BY K", 0, "join source 0 index 'K' 1010 sort=0"},
      {u"SELECT P FROM t ORDER BY P", 1, "join source 0 index '' 1010 sort=1"},
      {u"SELECT A, B FROM t ORDER BY A, B", 0, "join source 0 index 'KAB' 1010 sort=0"},
      {u"SELECT A, B FROM t ORDER BY 1 DESC, 2 DESC", 0, "join source 0 index 'KAB' 1010 sort=0"},
      {u"SELECT A, B FROM t ORDER BY A, B DESC", 1, "join source 0 index '' 1010 sort=1"},
      {u"SELECT K FROM t, u ORDER BY K", 1, "join source 0 index '' 1010 sort=1"},
  };
  for (const Case& c : cases) {
    // One engine serves all the cases because the table is attached to it. Without clearing the
    // log, the search below could find a line left by an earlier case.
    engine.log.clear();
    const Log log = Build(engine, c.text);
    EXPECT_EQ(sortNeeded, c.sort) << sqltest::LogText(c.text);
    EXPECT_NE(std::find(log.begin(), log.end(), c.source), log.end()) << sqltest::LogText(c.text);
  }
  // The table lives on the stack with one reference of its own; a count of 1 shows that each
  // reference taken during the builds was given back.
  EXPECT_EQ(table.nRefs, 1);
}

TEST_F(SelectResultTest, AFailingEngineLeavesNothingHeld) {
  engine.bFailRun = true;
  sql::CSqlQueryCommand* select = Parse(u"SELECT a FROM t");
  int32_t sort = 0;
  EXPECT_THROW(sql::pBuildResult(*select, engine, u"R", u"T", 0, 0, &sort), std::runtime_error);
  // A build that throws must not leave a half-made result in the command, where a later build
  // could take it for a finished one.
  EXPECT_EQ(select->pResult(), nullptr);
  EXPECT_TRUE(engine.bAllReleased());

  FakeEngine having;
  // This failure comes later than the first: the grouped result already exists when HAVING is
  // built, so there is more to release.
  having.bFailHaving = true;
  select = Parse(u"SELECT a FROM t GROUP BY a HAVING a > 1");
  EXPECT_THROW(sql::pBuildResult(*select, having, u"R", u"T", 0, 0, &sort), std::runtime_error);
  EXPECT_TRUE(having.bAllReleased());
}

TEST_F(SelectResultTest, NoRowsGiveNoResultAndAnEarlierResultIsReused) {
  engine.pSource = nullptr;
  sql::CSqlQueryCommand* select = Parse(u"SELECT a FROM t");
  int32_t sort = 0;
  // A missing row source is an ordinary outcome: the result is null and nothing is thrown.
  EXPECT_EQ(sql::pBuildResult(*select, engine, u"R", u"T", 0, 0, &sort), nullptr);

  FakeEngine second;
  sql::ISqlResult* first = sql::pBuildResultFromFilter(*select, second, u"R", u"T", false, 0);
  ASSERT_NE(first, nullptr);
  // The second call returns the object kept by the command and adds a reference for the caller,
  // which is why both pointers are released below.
  sql::ISqlResult* again = sql::pBuildResultFromFilter(*select, second, u"R", u"T", false, 0);
  EXPECT_EQ(again, first);
  // The two entries are those of a single build; building again would have doubled them.
  EXPECT_EQ(second.log.size(), 2u) << "built once";
  first->Release();
  again->Release();
  select->Clear(true);
  EXPECT_TRUE(second.bAllReleased());
}

// A correlated sub-query reads the outer row from its owner's result, built
// from the row source or from the filter, and also when it is reused.
TEST_F(SelectResultTest, SubQueriesReadTheRowsOfTheirOwnersResult) {
  const char16_t* text = u"SELECT a FROM t WHERE EXISTS (SELECT b FROM u WHERE u.b = t.a)";
  for (const bool bFromFilter : {false, true}) {
    FakeEngine on;
    sql::CSqlQueryCommand* select = Parse(text);
    ASSERT_EQ(select->SubqueryNodes.size(), 1u);
    int32_t sort = 0;
    sql::ISqlResult* result = bFromFilter ? sql::pBuildResultFromFilter(*select, on, u"R", u"T", false, 0)
                                          : sql::pBuildResult(*select, on, u"R", u"T", 0, 0, &sort);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(select->SubqueryNodes[0]->pOwnerSource(), result) << bFromFilter;
    // Clearing the link forces the next call to set it again. Otherwise the value left by the
    // first build would satisfy the check even if reuse did nothing.
    select->SubqueryNodes[0]->SetOwnerSource(nullptr);
    sql::ISqlResult* again = sql::pBuildResultFromFilter(*select, on, u"R", u"T", false, 0);
    EXPECT_EQ(select->SubqueryNodes[0]->pOwnerSource(), result) << "reused, " << bFromFilter;
    again->Release();
    result->Release();
    select->Clear(true);
    EXPECT_TRUE(on.bAllReleased());
  }
}

TEST_F(SelectResultTest, PlainCountAndSortKeys) {
  struct Case {
    const char16_t* text;
    // True only for COUNT(*) alone over one table without a condition. Each false row breaks one
    // part of that: a counted column, a WHERE, a second table, a second item, another aggregate.
    bool bPlainCount;
  } cases[] = {
      {u"SELECT COUNT(*) FROM t", true},
      {u"SELECT COUNT(a) FROM t", false},
      {u"SELECT COUNT(*) FROM t WHERE a = 1", false},
      {u"SELECT COUNT(*) FROM t, u", false},
      {u"SELECT COUNT(*), 1 FROM t", false},
      {u"SELECT SUM(a) FROM t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::bIsPlainCount(*Parse(c.text)), c.bPlainCount) << sqltest::LogText(c.text);

  std::vector<sql::SqlSortKey> keys;
  sql::BuildSortKeys(*Parse(u"SELECT a, b AS x FROM t ORDER BY a DESC, 2"), keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Name, u"a");
  EXPECT_EQ(keys[0].nDirection, sql::kSortDescending);
  // ORDER BY 2 names the second item by position, and its key takes the output name x and not the
  // column name b.
  EXPECT_EQ(keys[1].Name, u"x");
  EXPECT_EQ(keys[1].nDirection, sql::kSortAscending);
  // The vector still holds the two keys from before; the size of 1 shows that BuildSortKeys
  // replaces its content and does not append.
  sql::BuildSortKeys(*Parse(u"SELECT [my col] FROM t ORDER BY 1"), keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Name, u"my_col") << "the result names the column with name characters only";
}

}  // namespace
