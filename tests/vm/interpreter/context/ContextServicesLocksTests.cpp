// The component lock of built-in functions and of the lock holder record:
// taken and left in pairs, and not at all while a single thread runs.
#include <gtest/gtest.h>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {

int gnTaken = 0;
int gnLeft = 0;

bool bCountTake(CExecContext*) noexcept {
  ++gnTaken;
  return true;
}
void CountLeave(CExecContext*) noexcept { ++gnLeft; }

class ContextLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    gnTaken = gnLeft = 0;
    context.m_pfnLockComponentVariables = bCountTake;
    context.m_pfnUnlockComponentVariables = CountLeave;
  }
  void TearDown() override { gbSingleThread.store(true); }
  void Threads(bool bSeveral) { gbSingleThread.store(!bSeveral); }

  CExecContext context;
};

TEST_F(ContextLocks, NothingIsTakenWhileOneThreadRuns) {
  Threads(false);
  context.EnterLock();
  EXPECT_EQ(context.bEnterLock(), 1);
  context.LeaveLock();
  CExecContext::SLockHolder holder{true, false};
  context.m_pLockHolder = &holder;
  context.EnterObjectLock(&holder);
  EXPECT_FALSE(holder.bTaken);
  EXPECT_EQ(gnTaken + gnLeft, 0);
}

TEST_F(ContextLocks, ComponentLockInPairs) {
  Threads(true);
  context.EnterLock();
  EXPECT_EQ(context.bEnterLock(), 1);
  context.LeaveLock();
  context.LeaveLock();
  EXPECT_EQ(gnTaken, 2);
  EXPECT_EQ(gnLeft, 2);
}

TEST_F(ContextLocks, ObjectLockOnlyForTheHolderThatAsks) {
  Threads(true);
  CExecContext::SLockHolder holder{true, false};
  CExecContext::SLockHolder stranger{true, false};
  CExecContext::SLockHolder quiet{false, false};
  context.m_pLockHolder = &holder;
  struct {
    CExecContext::SLockHolder* pObject;
    int nTaken;
  } rows[] = {{&stranger, 0}, {nullptr, 0}, {&holder, 1}, {&holder, 1} /* taken once */};
  for (const auto& row : rows) {
    context.EnterObjectLock(row.pObject);
    EXPECT_EQ(gnTaken, row.nTaken);
  }
  EXPECT_TRUE(holder.bTaken);
  context.LeaveObjectLock(&stranger);
  EXPECT_EQ(gnLeft, 0);
  context.LeaveObjectLock(&holder);
  context.LeaveObjectLock(&holder);  // left once
  EXPECT_EQ(gnLeft, 1);
  EXPECT_FALSE(holder.bTaken);

  context.m_pLockHolder = &quiet;
  context.EnterObjectLock(&quiet);
  EXPECT_EQ(gnTaken, 1);
}

TEST_F(ContextLocks, TheMachinesLockIsReallyTakenAndLeft) {
  Threads(true);
  CExecContext plain;
  plain.EnterLock();
  plain.EnterLock();  // the lock is recursive for its thread
  plain.LeaveLock();
  plain.LeaveLock();
  EXPECT_TRUE(bLockComponentVariables(&plain));  // free again
  UnlockComponentVariables(&plain);
}

}  // namespace
