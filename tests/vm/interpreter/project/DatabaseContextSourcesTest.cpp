#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RefusingDatabase.h"
#include "vm/interpreter/project/DatabaseContextSources.h"
#include "vm/interpreter/events/ProjectWindows.h"

namespace {

// A database context that counts the references it hands out and gets back.
class CCountedDatabase final : public sourcetest::CRefusingDatabase {
 public:
  void Release() noexcept override { --nRefs; }
  int nRefs = 1;
};

// A window or report with a database context attached, or none.
class CTestSource final : public IDatabaseContextSource {
 public:
  explicit CTestSource(CCountedDatabase* pDatabase) noexcept : m_pDatabase(pDatabase) {}
  IDatabaseContext* pAttachedDatabaseContext() noexcept override {
    ++nAsked;
    if (m_pDatabase) ++m_pDatabase->nRefs;
    return m_pDatabase;
  }
  int nAsked = 0;

 private:
  CCountedDatabase* m_pDatabase;
};

// The control library's gate: the calls it receives, each answered 55.
class CGateLibrary final : public IWindowLibrary {
 public:
  bool bReady(CXError*) noexcept override { return true; }
  void* pThreadObject(CExecContext*) noexcept override { return nullptr; }
  uintptr_t nGate(uint32_t nOperation, uintptr_t a, uintptr_t b) noexcept override {
    calls.push_back({nOperation, a, b});
    return 55;
  }
  struct SCall {
    uint32_t nOperation;
    uintptr_t a, b;
  };
  std::vector<SCall> calls;
};

TEST(DatabaseContextSourcesTest, ASourceGivesItsAttachedContextWithAReference) {
  CCountedDatabase database;
  CTestSource with(&database), without(nullptr);
  EXPECT_EQ(pDatabaseContextFromSource(nullptr, 0), nullptr);
  EXPECT_EQ(pDatabaseContextFromSource(&without, 1), nullptr) << "no database engine makes a new one";
  EXPECT_EQ(without.nAsked, 1);
  EXPECT_EQ(pDatabaseContextFromSource(&with, 0), &database);
  EXPECT_EQ(database.nRefs, 2);
}

TEST(DatabaseContextSourcesTest, TablePlace121HandsTheSourcesContextToTheGateAndGivesItBack) {
  struct SCase {
    const char* pszName;
    bool bSource, bDatabase, bLibrary;
    uint32_t nFlag;
    uintptr_t nAnswer;
    bool bGateCalled;
  } const cases[] = {
      {"handed over", true, true, true, 0, 55, true},
      {"flag set", true, true, true, 1, 0, false},
      {"any flag bit", true, true, true, 0x80000000u, 0, false},
      {"no source", false, false, true, 0, 0, false},
      {"source without a context", true, false, true, 0, 0, false},
      {"no control library", true, true, false, 0, 0, false},
  };
  CInterpreterHarness h;
  IExecContext& table = h.context;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszName);
    CCountedDatabase database;
    CTestSource source(k.bDatabase ? &database : nullptr);
    CGateLibrary library;
    SetWindowLibrary(k.bLibrary ? &library : nullptr);
    EXPECT_EQ(table.nHandSourceDatabase(k.bSource ? &source : nullptr, 0x1234, k.nFlag), k.nAnswer);
    SetWindowLibrary(nullptr);
    EXPECT_EQ(database.nRefs, 1) << "what was taken is given back";
    EXPECT_EQ(source.nAsked, k.bSource && !k.nFlag ? 1 : 0);
    ASSERT_EQ(library.calls.size(), k.bGateCalled ? 1u : 0u);
    if (k.bGateCalled) {
      EXPECT_EQ(library.calls[0].nOperation, kGateDatabaseContext);
      EXPECT_EQ(library.calls[0].a, reinterpret_cast<uintptr_t>(static_cast<IDatabaseContext*>(&database)));
      EXPECT_EQ(library.calls[0].b, 0x1234u);
    }
  }
  EXPECT_EQ(h.context.m_pDatabaseContext, nullptr) << "the context's own database context is not touched";
}

}  // namespace
