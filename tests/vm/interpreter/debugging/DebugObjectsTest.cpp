// The objects that the debugger link hands to a new context.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/VmServices.h"

using sourcetest::CTestProject;

namespace {

// Records the context it is attached to and counts its releases. It does not delete itself on
// release, because it is a member of the fake debugger.
class CObject final : public IDebugObject {
 public:
  explicit CObject(int32_t nState) : m_nState(nState) {}
  int32_t nState() noexcept override { return m_nState; }
  void AttachContext(CExecContext* pContext) noexcept override { pAttached = pContext; }
  void Release() noexcept override { ++nReleases; }
  CExecContext* pAttached = nullptr;
  int nReleases = 0;

 private:
  int32_t m_nState;
};

class CDebugger final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  // Keeps both words for the test and says yes to 9 alone. In the case with kind 9 the new context
  // is then left without the pair.
  bool bAccepts(uint32_t nFirst, uint32_t nSecond) noexcept override {
    anAsked[0] = nFirst;
    anAsked[1] = nSecond;
    return nFirst == 9;
  }
  // The pair is written even when the fetch is refused, so callers must go by the answer and not
  // by the output.
  bool bFetchPending(SDebugObjectPair* pOut) noexcept override {
    ++nFetches;
    *pOut = {&first, &second};
    return bCanFetch;
  }
  CObject first{1}, second{4};
  bool bCanFetch = true;
  int nFetches = 0;
  uint32_t anAsked[2] = {0, 0};
};

// The service flags are shared by the process, so they are saved before and restored after each
// test.
class DebugObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_nFlags = nGetVmService(kVmServiceFlags); }
  void TearDown() override { SetVmService(kVmServiceFlags, m_nFlags); }
  uintptr_t m_nFlags = 0;
};

TEST_F(DebugObjectsTest, ANewContextTakesThePendingObjectsWhenTheFlagsAllow) {
  struct SCase {
    uintptr_t nFlags;
    int32_t nKind;
    bool bMoved;
  };
  for (const SCase& c : {SCase{0, 5, false}, SCase{0x100, 9, false}, SCase{0x100, 5, true}}) {
    SetVmService(kVmServiceFlags, c.nFlags);
    // A new debugger per case starts the counts at 0. It is declared before the context, so its
    // objects still exist when the context is destroyed.
    CDebugger debugger;
    CTestProject project;
    project.pDebugger = &debugger;
    SProjectLink* pLink = pNewProjectLink(&project);
    pLink->nValue = 3;
    // The constructor itself takes the objects, so the flags, the debugger and the link's number
    // have to be set before this line.
    CExecContext context(nullptr, nullptr, nullptr, nullptr, c.nKind, pLink);
    EXPECT_EQ(context.m_DebugObjects.pFirst == &debugger.first, c.bMoved) << c.nFlags << " " << c.nKind;
    EXPECT_EQ(context.m_DebugObjects.pSecond == &debugger.second, c.bMoved);
    EXPECT_EQ(debugger.first.pAttached, c.bMoved ? &context : nullptr);
    // Holds in all three cases, whether or not the context took the pair.
    EXPECT_TRUE(debugger.m_PendingObjects.bEmpty());
    if (c.nFlags) {
      EXPECT_EQ(debugger.anAsked[0], uint32_t(c.nKind)) << "the set-up names the context's kind";
      EXPECT_EQ(debugger.anAsked[1], 3u) << "and its link's number";
    }
    // A later take fetches again and replaces the pair the context held.
    if (c.bMoved) {
      EXPECT_TRUE(bTakeDebugObjects(&context, 1, 0));
      EXPECT_EQ(debugger.first.nReleases, 1);
      // One fetch was made by the constructor and one by this take. The fake hands out the same
      // two objects again, so the release counted above is that of the pair held before.
      EXPECT_EQ(debugger.nFetches, 2);
    }
  }
}

TEST_F(DebugObjectsTest, AFailedFetchIsReportedAndAContextWithoutDebuggerTakesNothing) {
  SetVmService(kVmServiceFlags, 0x100);
  CDebugger debugger;
  // Must be set before the context is built, since its constructor already fetches.
  debugger.bCanFetch = false;
  CTestProject project;
  project.pDebugger = &debugger;
  CExecContext context(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  EXPECT_TRUE(context.m_DebugObjects.bEmpty()) << "the set-up's failed fetch gave the context nothing";
  debugger.m_PendingObjects = SDebugObjectPair();  // what a failed fetch left is the fake's own
  // A refused fetch is reported as false, and the context stays without objects.
  EXPECT_FALSE(bTakeDebugObjects(&context, 1, 0));
  EXPECT_TRUE(context.m_DebugObjects.bEmpty());
  debugger.m_PendingObjects = SDebugObjectPair();

  project.pDebugger = nullptr;
  CExecContext plain(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  // Having no debugger is not a failure: the take answers true and the pair stays empty.
  EXPECT_TRUE(bTakeDebugObjects(&plain, 1, 0));
  EXPECT_TRUE(plain.m_DebugObjects.bEmpty());
}

}  // namespace
