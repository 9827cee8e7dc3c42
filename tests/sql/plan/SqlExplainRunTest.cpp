// EXPLAIN runs its query through the engine stand-in and the XML
// component's own manager, and answers one row holding the document.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../tree/SqlNodeTesting.h"
#include "common/errors/CXError.h"
#include "EngineDouble.h"
#include "sql/library/SqlXmlGate.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlExplainCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace {

class ExplainRunTest : public sqltest::MachineBound {
 protected:
  void SetUp() override {
    m_statement = std::make_unique<CSqlStatement>(u"EXPLAIN SELECT a FROM t", true, &m_status);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use explain
    // without checking it.
    ASSERT_EQ(m_statement->nRunLocked(), 1);
    explain = dynamic_cast<sql::CSqlExplainCommand*>(m_statement->pCommand());
    ASSERT_NE(explain, nullptr);
    explain->SetEngine(&engine);
  }
  // The manager is shared by the whole process; clearing it lets the next test start without one,
  // in whatever order they run.
  void TearDown() override { sql::SetXmlManager(nullptr); }
  // The XML component's manager (class 10), loaded as the runtime does.
  static void KeepXmlManager() {
    // The handle is static and never closed: the library is loaded on the first call, and its code
    // stays mapped for as long as the manager is used.
    static void* module = dlopen(KP_FRAMEWORK_DIR "/kp200xml.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto query = reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy"));
    ASSERT_NE(query, nullptr);
    auto* manager = static_cast<IXmlManager*>(query(10));
    ASSERT_NE(manager, nullptr);
    // Hand the manager over before giving back the reference from query, so that it cannot go away
    // in between.
    sql::SetXmlManager(manager);
    manager->Release();
  }
  std::string TableText() {
    const char* text = nullptr;
    // A copy is read, so the table's value keeps the type the run gave it. The string is built
    // while the copy still lives, since text may point into it.
    CTypedValue value(engine.table.Value);
    if (value.nGetTextA(&text) >= kResultFirstFailure || !text) return {};
    return text;
  }

  sql::CSqlStatus m_status;
  std::unique_ptr<CSqlStatement> m_statement;
  sql::CSqlExplainCommand* explain = nullptr;
  sqltest::FakeEngine engine;
};

TEST_F(ExplainRunTest, OneRowHoldsTheDocumentOfThePlan) {
  KeepXmlManager();
  sql::ISqlResult* result = explain->pExecute(nullptr, u"OUT", 0x2002);
  ASSERT_NE(result, nullptr);
  result->Release();
  // The order is exact: the query is opened and its plan written before the table is made, and the
  // projection reads that table last. The name OUT goes to the projection, and the flags 0x2002
  // reach it as 0x2042, with 0x40 added.
  const sqltest::Log expected{"statement __EXPLAIN__ '' 0x1000000 0x27",
                              "T: write plan",
                              "table EXPLAIN EXPLAIN 15 8 55",
                              "project OUT table * 0",
                              "projection: prepare",
                              "projection: execute 0 0x2042",
                              "projection: position 0"};
  EXPECT_EQ(engine.log, expected);
  EXPECT_EQ(engine.table.Item, u"EXPLAIN");
  EXPECT_EQ(engine.table.nRecords, 1);
  EXPECT_EQ(engine.table.Value.nLowType(), kTypeAnsiString);
  const std::string text = TableText();
  EXPECT_NE(text.find("<explain>"), std::string::npos) << text;
  EXPECT_NE(text.find("<plan type=\"table\" name=\"T\""), std::string::npos) << text;
  EXPECT_TRUE(engine.bAllReleased());

  auto* select = dynamic_cast<sql::CSqlQueryCommand*>(explain->pExplained());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->QueryName, u"__EXPLAIN__");
  EXPECT_TRUE(select->Flags() & sql::kCommandExplained);

  // Each run makes its own document and row.
  result = explain->pExecute(nullptr, u"OUT", 0);
  ASSERT_NE(result, nullptr);
  result->Release();
  EXPECT_EQ(engine.table.nRecords, 2);
  EXPECT_EQ(TableText(), text);
}

TEST_F(ExplainRunTest, WithoutTheXmlComponentTheRunFailsAndReleasesTheQuery) {
  // No manager has been set at this point, so the run fails before a row is stored. With the
  // manager in place and bFailTable set, the second run fails later, at the table.
  EXPECT_THROW(explain->pExecute(nullptr, u"OUT", 0), CXError);
  EXPECT_TRUE(engine.bAllReleased());
  EXPECT_EQ(engine.table.nRecords, 0);

  KeepXmlManager();
  engine.bFailTable = true;
  EXPECT_THROW(explain->pExecute(nullptr, u"OUT", 0), std::runtime_error);
  EXPECT_TRUE(engine.bAllReleased());
}

TEST_F(ExplainRunTest, TheConnectionIsLookedForOnce) {
  EXPECT_TRUE(explain->bFindConnection());
  EXPECT_EQ(explain->Connection().bDone, 1);
  // Set back by hand, so that a second search would show as 1 again. After SetNoServer the call
  // still answers true, but bDone stays 0.
  explain->Connection().bDone = 0;
  explain->SetNoServer(true);
  EXPECT_TRUE(explain->bFindConnection());
  EXPECT_EQ(explain->Connection().bDone, 0) << "a statement kept off servers looks for none";
}

}  // namespace
