#include "vm/builtins/interception/ExecHooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kInt = 8;

SSyntax IntSyntax() { return {{0, kInt}, 1}; }

// A member of a chosen priority that passes everything on, never times
// (it leaves bit 0 to the members in front of it) and notes, for every
// element call it sees, whether a timing member in front of it has its
// stopwatch running.
class CWatchingHook final : public CExecHook {
 public:
  explicit CWatchingHook(int32_t nPriority) : CExecHook(nPriority, 0, kStopwatchCounter) {}
  uint32_t nCombineFlags(uint32_t nFlags) noexcept override { return pNext()->nCombineFlags(nFlags); }
  uint32_t ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept override {
    running.push_back(pRequest->stopwatch.start != 0 && pRequest->stopwatch.elapsed == 0);
    return CExecHook::ExecuteElementCall(pContext, pRequest);
  }
  std::vector<bool> running;
};

struct STracer final : ICallTracer {
  std::vector<bool> started, ended;
  void CallStarted(CExecContext*, SActionRequest*, bool bOnObject) noexcept override { started.push_back(bOnObject); }
  void CallEnded(CExecContext*, SActionRequest*, bool bOnObject) noexcept override { ended.push_back(bOnObject); }
};

// A context of the test component run for a project whose analysis flags
// the test sets; its element 0 adds one to its argument.
struct SHookedContext {
  SHookedContext() {
    e.component.Add({IntSyntax()}, [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + 1);
    });
    SProjectLink* pLink = pNewProjectLink(&project);
    TakeProjectLink(pLink);
    context().m_pProjectLink = pLink;
  }
  CExecContext& context() { return e.h.context; }
  // Calls element 0 with 41; true when it answered 42.
  bool bCall() {
    context().bPushEmpty(nullptr);
    context().bPushInt32(41, nullptr);
    int32_t nArgs = 1;
    const bool bDone = context().SendElementCall(kTestComponent, 0, 0, &nArgs, 0) == 1;
    context().PopN(nArgs);
    const int32_t nResult = context().m_pStackTop[-1].Get<int32_t>();
    context().PopN(1);
    return bDone && nResult == 42;
  }

  sourcetest::CTestProject project;
  SElementCallHarness e;
};

class ExecHooksTest : public ::testing::Test, public SHookedContext {};

// The member is put in place by the context's own requests, through the
// service installed at library start: once, and only when the project asks.
TEST(ExecHooks, TheTimingMemberIsPutInFrontOnceWhenTheProjectAsksForIt) {
  struct SCase {
    uint32_t nAnalysis;
    bool bTiming;
  } const cases[] = {{0, false}, {0x20000, false}, {0x2, false}, {0x1, true}, {0x30001, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAnalysis);
    SHookedContext fresh;
    fresh.project.nAnalysis = c.nAnalysis;
    ASSERT_TRUE(fresh.bCall());
    auto* pHead = dynamic_cast<CTimingHook*>(fresh.context().m_pActionHandlers);
    EXPECT_EQ(pHead != nullptr, c.bTiming);
    EXPECT_EQ((fresh.context().m_nActionFlags & kActionFilterInPlace) != 0, c.bTiming);
    if (!pHead) continue;
    EXPECT_EQ(pHead->nPriority(), kTimingHookPriority);
    EXPECT_EQ(pHead->pNext(), pContextActionHandler());
    EXPECT_EQ(pHead->nFlags() & 1, 1u) << "the member times";
    ASSERT_TRUE(fresh.bCall());
    EXPECT_EQ(fresh.context().m_pActionHandlers, pHead) << "no second member";
  }
}

// The native-class instruction puts the member in place before its
// sub-operation, even one that fails and sends no request.
class ExecHooksInstructionTest : public CRaisedErrorsTest {};

TEST_F(ExecHooksInstructionTest, TheNativeClassInstructionPutsTheTimingMemberInFront) {
  for (const uint32_t nAnalysis : {0u, 1u}) {
    SCOPED_TRACE(nAnalysis);
    sourcetest::CTestProject project;
    project.nAnalysis = nAnalysis;
    CInterpreterHarness h;
    h.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(h.context.m_pProjectLink);
    h.Load("OP_NATIVE_CLASS b:200\nOP_RETURN\n", 600);
    h.bRun();
    EXPECT_GE(gRaised.nCount, 1) << "the unknown sub-operation is refused";
    EXPECT_EQ(dynamic_cast<CTimingHook*>(h.context.m_pActionHandlers) != nullptr, nAnalysis != 0);
    EXPECT_EQ((h.context.m_nActionFlags & kActionFilterInPlace) != 0, nAnalysis != 0);
  }
}

TEST_F(ExecHooksTest, AProjectThatAsksLaterIsAskedAgainAtEachRequest) {
  ASSERT_TRUE(bCall());
  EXPECT_EQ(context().m_pActionHandlers, nullptr);
  project.nAnalysis = 1;
  ASSERT_TRUE(bCall());
  EXPECT_NE(dynamic_cast<CTimingHook*>(context().m_pActionHandlers), nullptr);
  project.nAnalysis = 0;
  ASSERT_TRUE(bCall());
  EXPECT_NE(context().m_pActionHandlers, nullptr) << "the member stays for the context's life";
}

TEST_F(ExecHooksTest, ARequestIsTimedByTheMemberNearestTheEnd) {
  auto* pWatching = new CWatchingHook(1);
  context().m_pActionHandlers = InsertExecHook(pWatching, pContextActionHandler());
  project.nAnalysis = 1;
  ASSERT_TRUE(bCall());
  auto* pTiming = dynamic_cast<CTimingHook*>(context().m_pActionHandlers);
  ASSERT_NE(pTiming, nullptr);
  EXPECT_EQ(pTiming->pNext(), pWatching);
  EXPECT_EQ(pWatching->running, std::vector<bool>({true})) << "started before the call, stopped after it";

  // A second member of the same priority in front: the inner one keeps timing.
  auto* pOuter = new CTimingHook(kStopwatchCounter, nullptr);
  context().m_pActionHandlers = InsertExecHook(pOuter, context().m_pActionHandlers);
  EXPECT_EQ(context().m_pActionHandlers, pOuter);
  EXPECT_EQ(pOuter->nFlags() & 1, 0u);
  EXPECT_EQ(pTiming->nFlags() & 1, 1u);
  EXPECT_EQ(pWatching->nFlags() & 1, 0u);
  ASSERT_TRUE(bCall());
  EXPECT_EQ(pWatching->running, std::vector<bool>({true, true}));
}

TEST(ExecHooks, MembersAreOrderedByDecreasingPriority) {
  IActionHandler* pEnd = pContextActionHandler();
  IActionHandler* pHead = InsertExecHook(new CTimingHook(kStopwatchCounter, nullptr), pEnd);
  auto* pTiming = static_cast<CExecHook*>(pHead);
  // Higher priority goes first; lower goes in before the end; a member
  // that finds no place is destroyed (the leak check sees it).
  struct SCase {
    int32_t nPriority;
    bool bHead;
  } const cases[] = {{5, true}, {1, false}, {2, false}, {-1, false}};
  std::vector<int32_t> order;
  for (const SCase& c : cases) {
    IActionHandler* pBefore = pHead;
    pHead = InsertExecHook(new CWatchingHook(c.nPriority), pHead);
    EXPECT_EQ(pHead != pBefore, c.bHead) << c.nPriority;
  }
  for (IActionHandler* p = pHead; p; p = p->ppNextLink() ? *p->ppNextLink() : nullptr) order.push_back(p->nPriority());
  EXPECT_EQ(order, std::vector<int32_t>({5, 2, 2, 1, 0}));
  EXPECT_EQ(pTiming->nFlags() & 1, 1u) << "the members behind it do not time";
  pHead->ContextEnds(nullptr);
}

TEST(ExecHooks, CallsAreTracedWhenTheRequestCarriesBothTraceBits) {
  struct SCase {
    uint32_t nAnalysis;
    bool bOptions;  // bit 0 of the context's options: requests carry the flags
    size_t nTraced;
  } const cases[] = {{0x20001, true, 1}, {0x30001, true, 1}, {0x20000, true, 0},
                     {0x1, true, 0},     {0x20001, false, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAnalysis);
    SHookedContext fresh;
    STracer tracer;
    fresh.project.nAnalysis = c.nAnalysis;
    fresh.context().m_nOptions = c.bOptions ? 1 : 0;
    fresh.context().m_pActionHandlers = InsertExecHook(new CTimingHook(kStopwatchCounter, &tracer), pContextActionHandler());
    fresh.context().m_nActionFlags |= kActionFilterInPlace;
    ASSERT_TRUE(fresh.bCall());
    EXPECT_EQ(tracer.started.size(), c.nTraced);
    EXPECT_EQ(tracer.ended.size(), c.nTraced);
    if (c.nTraced) EXPECT_FALSE(tracer.started[0]) << "an element call, not a method on an object";
  }
}

}  // namespace
