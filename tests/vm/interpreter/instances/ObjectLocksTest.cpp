// Lock holders made for callers that keep them: which instances they hold,
// in which order, and that deleting them gives back the references and the
// critical sections.
#include "vm/interpreter/instances/ObjectLocks.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"

using namespace testclasses;

namespace {

class ObjectLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    pClass = NewClass(u"Pair");
    AddVariable(pClass, u"Left", 0);
    Finish(pClass);
    a = CInstance::pNew(pClass);
    b = CInstance::pNew(pClass);
    ASSERT_TRUE(a && b);
  }
  void TearDown() override {
    CInstance::Release(a, 0, nullptr, nullptr);
    CInstance::Release(b, 0, nullptr, nullptr);
    Free({pClass});
  }
  // Whether another thread can enter the instance's critical section now.
  static bool bFreeForOthers(CInstance* pInstance) {
    bool bEntered = false;
    std::thread other([&] {
      platform::CriticalSection& lock = pInstance->Extensions()->Lock();
      bEntered = lock.TryEnter();
      if (bEntered) lock.Leave();
    });
    other.join();
    return bEntered;
  }

  CClassDescription* pClass = nullptr;
  CInstance* a = nullptr;
  CInstance* b = nullptr;
};

TEST_F(ObjectLocks, HoldsWhatItIsGivenAndGivesItBack) {
  CInstance* pLow = a < b ? a : b;
  CInstance* pHigh = a < b ? b : a;
  struct SCase {
    const char* pszName;
    CInstance* pFirst;
    CInstance* pSecond;
    std::vector<CInstance*> held;  // in the order entered
  };
  const SCase cases[] = {
      {"two, low first", pLow, pHigh, {pLow, pHigh}},
      {"two, high first", pHigh, pLow, {pLow, pHigh}},
      {"first alone", a, nullptr, {a}},
      {"second alone", nullptr, b, {b}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const int32_t nCountA = a->nObjectCount(), nCountB = b->nObjectCount();
    std::unique_ptr<CInstanceLock> pLock = pNewObjectLock(c.pFirst, c.pSecond);
    ASSERT_NE(pLock, nullptr);
    ASSERT_EQ(pLock->nCount(), c.held.size());
    for (uint32_t i = 0; i < pLock->nCount(); ++i) {
      EXPECT_EQ(pLock->pInstance(i), c.held[i]);
      EXPECT_FALSE(bFreeForOthers(c.held[i]));
    }
    EXPECT_EQ(a->nObjectCount(), nCountA + (c.pFirst == a || c.pSecond == a ? 1 : 0));
    EXPECT_EQ(b->nObjectCount(), nCountB + (c.pFirst == b || c.pSecond == b ? 1 : 0));
    pLock.reset();
    EXPECT_EQ(a->nObjectCount(), nCountA);
    EXPECT_EQ(b->nObjectCount(), nCountB);
    EXPECT_TRUE(bFreeForOthers(a));
    EXPECT_TRUE(bFreeForOthers(b));
  }
}

TEST_F(ObjectLocks, NothingToLockGivesNoHolder) {
  EXPECT_EQ(pNewObjectLock(nullptr, nullptr), nullptr);
}

// A component asks the context's table for the holder and deletes it when
// done: the same order whichever instance it names first, everything given
// back at the delete.
TEST_F(ObjectLocks, ComponentsKeepHoldersMadeThroughTheContextsTable) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CInstance* pLow = a < b ? a : b;
  CInstance* pHigh = a < b ? b : a;
  const int32_t nCountA = a->nObjectCount(), nCountB = b->nObjectCount();
  for (CInstance* pFirst : {pHigh, pLow}) {
    SCOPED_TRACE(pFirst == pLow ? "low first" : "high first");
    CInstanceLock* pLock = table.pNewObjectLock(pFirst, pFirst == pLow ? pHigh : pLow);
    ASSERT_NE(pLock, nullptr);
    ASSERT_EQ(pLock->nCount(), 2u);
    EXPECT_EQ(pLock->pInstance(0), pLow);
    EXPECT_EQ(pLock->pInstance(1), pHigh);
    EXPECT_FALSE(bFreeForOthers(a));
    EXPECT_FALSE(bFreeForOthers(b));
    EXPECT_EQ(a->nObjectCount(), nCountA + 1);
    delete pLock;
    EXPECT_EQ(a->nObjectCount(), nCountA);
    EXPECT_EQ(b->nObjectCount(), nCountB);
    EXPECT_TRUE(bFreeForOthers(a));
    EXPECT_TRUE(bFreeForOthers(b));
  }
  EXPECT_EQ(table.pNewObjectLock(nullptr, nullptr), nullptr);
}

}  // namespace
