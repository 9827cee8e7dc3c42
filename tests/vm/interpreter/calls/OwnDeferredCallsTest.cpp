// Calls a procedure's code queues in queue 0 wait in its code instance
// until the procedure's call leaves, then join the context's queue 0
// behind what it already holds; queues 1 and 2 stay the context's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"

namespace {

using namespace elementcalls;
using sourcetest::Procedure;

constexpr uint32_t kCode = 0x00010001;
constexpr uint32_t kFirst = 1, kSecond = 2, kLater = 3, kInner = 4, kOuter = 5, kFailing = 6, kStopping = 7,
                   kStopper = 8, kCallingStopper = 9;

class OwnDeferredCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    nMark = e.component.Add({{{0, 8}, 1}}, [this](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      marks.push_back(Int32Argument(ppArguments, 0));
      ResultSlot(pCall).SetInt32(0);
    });
    nStop = e.component.Add({{{0, 8}, 1}}, [this](CElementCallRecord* pCall, CComponentBase*, void**) {
      EXPECT_TRUE(e.h.context.bStopProcedure(u"First", &e.h.context.m_clError));
      ResultSlot(pCall).SetInt32(0);
    });
    project.Add(Procedure(u"First", u"", kFirst, Mark(1) + "OP_RETURN\n"));
    project.Add(Procedure(u"Second", u"", kSecond, Mark(2) + "OP_RETURN\n"));
    project.Add(Procedure(u"Later", u"", kLater, Mark(3) + "OP_RETURN\n"));
    project.Add(Procedure(u"Inner", u"", kInner, Mark(5) + "OP_RETURN\n"));
    // Outer queues First and Second in queue 0 and Later in queue 2, then
    // calls Inner and marks 6.
    project.Add(Procedure(u"Outer", u"", kOuter,
                          Queue(12, kFirst) + Queue(12, kSecond) + Queue(11, kLater) +
                              sourcetest::CallText("", 0, kInner, kCode, 0) + Mark(6) + "OP_RETURN\n"));
    // Failing queues First and stops on a call of a procedure that is not
    // there.
    project.Add(Procedure(u"Failing", u"", kFailing,
                          Queue(12, kFirst) + sourcetest::CallText("", 0, 99, kCode, 0) + Mark(6) + "OP_RETURN\n"));
    // Stopping queues First and Second, then First is stopped.
    project.Add(Procedure(u"Stopping", u"", kStopping,
                          Queue(12, kFirst) + Queue(12, kSecond) + Element(nStop, 0) + "OP_RETURN\n"));
    // CallingStopper queues First and Second, then calls Stopper, which
    // stops First: the caller's list and the context's queue lose it too.
    project.Add(Procedure(u"Stopper", u"", kStopper, Element(nStop, 0) + "OP_RETURN\n"));
    project.Add(Procedure(u"CallingStopper", u"", kCallingStopper,
                          Queue(12, kFirst) + Queue(12, kSecond) + sourcetest::CallText("", 0, kStopper, kCode, 0) +
                              "OP_RETURN\n"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(e.h.context);
  }

  // Calls the test component's element with the integer k.
  static std::string Element(uint32_t nElement, int32_t k) {
    return "OP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(k) + "\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 " +
           std::to_string(nElement) + " 0 1 0\nOP_POP\n";
  }
  std::string Mark(int32_t k) const { return Element(nMark, k); }
  // The service operation that queues the procedure of the numbers: 12 in
  // queue 0, 11 in queue 2.
  static std::string Queue(int nOperation, uint32_t nProcedure) {
    return "OP_SERVICE b:" + std::to_string(nOperation) + " d:" + std::to_string(nProcedure) + " d:0 d:" +
           std::to_string(kCode) + "\n";
  }
  // Calls the procedure from outside any code, without arguments.
  int32_t nCall(uint32_t nProcedure) {
    CExecContext& c = e.h.context;
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    EXPECT_TRUE(c.bPushInt32(0, nullptr));
    return c.CallProcedure(nullptr, project.pEntry(nProcedure), 0, false, 0);
  }
  // Queues the procedure in the context's queue 0 from outside any code.
  void QueueHere(uint32_t nProcedure) {
    CExecContext& c = e.h.context;
    ASSERT_TRUE(c.bPushEmpty(nullptr));
    ASSERT_TRUE(c.bPushInt32(0, nullptr));
    c.DeferCall(nullptr, project.pEntry(nProcedure), 0, 0, true, nullptr);
  }

  SElementCallHarness e;
  sourcetest::CProcedureProject project;
  uint32_t nMark = 0, nStop = 0;
  std::vector<int32_t> marks;
};

// The procedure's own calls run once it has returned, in their order and
// behind the calls the context held before; the calls of a procedure it
// calls meanwhile do not run them.
TEST_F(OwnDeferredCallsTest, ProcedureCallsRunWhenItsCallReturns) {
  struct SCase {
    const char* pszWhat;
    bool bOlderCall;
    std::vector<int32_t> marks;
  } const cases[] = {
      {"queue 0 empty", false, {5, 6, 1, 2}},
      // The older call runs as soon as Inner's call completes.
      {"an older call in queue 0", true, {5, 3, 6, 1, 2}},
  };
  CExecContext& c = e.h.context;
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    marks.clear();
    if (t.bOlderCall) QueueHere(kLater);
    const uint32_t nLive = CCodeInstance::nLiveInstances();
    EXPECT_EQ(nCall(kOuter), kCallDone) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCount, 0) << gRaised.nCode;
    EXPECT_EQ(marks, t.marks);
    EXPECT_TRUE(c.m_aDeferredCalls[0].empty());
    // Queue 2 is the context's: its call waits for a run of all queues.
    ASSERT_EQ(c.m_aDeferredCalls[2].size(), 1u);
    EXPECT_TRUE(c.bRunDeferredCalls(2));
    EXPECT_EQ(marks.back(), 3);
    EXPECT_TRUE(c.m_aDeferredCalls[2].empty());
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLive);
    EXPECT_EQ(c.nStackDepth(), 0u);
  }
}

// A procedure left at an error still hands its calls to the context: the
// error is raised (and taken by the raise hook), the rest of the
// procedure does not run, and the call it queued runs once it is left.
TEST_F(OwnDeferredCallsTest, ProcedureLeftAtAnErrorStillHandsOverItsCalls) {
  CExecContext& c = e.h.context;
  const uint32_t nLive = CCodeInstance::nLiveInstances();
  nCall(kFailing);
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(gRaised.nCode, int32_t(kErrCallProcedureNotFound));
  EXPECT_EQ(marks, (std::vector<int32_t>{1}));
  EXPECT_TRUE(c.m_aDeferredCalls[0].empty());
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nLive);
  c.m_clError.Reset();
  c.PopN(c.nStackDepth());
}

// Stopping a procedure while code runs drops its calls from the running
// code's own list too.
TEST_F(OwnDeferredCallsTest, StoppingAProcedureDropsItFromTheRunningCodesList) {
  EXPECT_EQ(nCall(kStopping), kCallDone) << gRaised.nCode;
  EXPECT_EQ(marks, (std::vector<int32_t>{2}));
  EXPECT_TRUE(e.h.context.m_aDeferredCalls[0].empty());
}

TEST_F(OwnDeferredCallsTest, StoppingAProcedureDropsItFromTheCallersListAndTheContextsQueue) {
  QueueHere(kFirst);
  EXPECT_EQ(nCall(kCallingStopper), kCallDone) << gRaised.nCode;
  EXPECT_TRUE(e.h.context.bRunDeferredCalls(0));
  EXPECT_EQ(marks, (std::vector<int32_t>{2}));
  EXPECT_TRUE(e.h.context.m_aDeferredCalls[0].empty());
}

// A use of a code instance that ends with calls still listed discards
// them (the context that queued them gets its reference back), and the
// instance kept for the next call starts with an empty list.
TEST_F(OwnDeferredCallsTest, EndedInstanceDiscardsItsCallsAndStartsEmpty) {
  CExecContext& c = e.h.context;
  CExecContext other;
  CCodeInstance* pInstance = nullptr;
  ASSERT_EQ(c.m_pCodeStore->nGetInstance(project.pEntry(kFirst), &pInstance, c.m_pCodeHost, &c.m_clError),
            kModuleReady);
  auto* pRecord = new CDeferredCall(project.pEntry(kSecond), &c, &other);
  pInstance->deferredCalls.push_back(pRecord);
  EXPECT_EQ(other.m_nRefCount.load(), 2);
  pInstance->Delete();
  EXPECT_EQ(other.m_nRefCount.load(), 1);
  CCodeInstance* pNext = nullptr;
  ASSERT_EQ(c.m_pCodeStore->nGetInstance(project.pEntry(kFirst), &pNext, c.m_pCodeHost, &c.m_clError),
            kModuleReady);
  EXPECT_EQ(pNext, pInstance) << "the spare is used again";
  EXPECT_TRUE(pNext->deferredCalls.empty());
  pNext->Delete();
  EXPECT_TRUE(marks.empty());
}

}  // namespace
