#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "platform/Threads.h"
#include "tests/vm/interpreter/support/FireTimer.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/calls/MainThreadCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/startup/threads/ProcedureThreads.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

const fixture::CodeBytes kInt = {8, 0};
constexpr uint32_t kStep = 1, kNothing = 2;

// Step(x by reference, k): x = x * 10 + k.
SProcedureSpec Step() {
  SProcedureSpec spec;
  spec.name = u"Step";
  spec.nObjectLow = kStep;
  spec.nMandatory = spec.nDeclared = 2;
  spec.locals = {kInt, kInt};
  spec.byReference = {0};
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\n"
              "OP_STORE_LOCAL 0\nOP_RETURN\n";
  return spec;
}
SProcedureSpec Nothing() {
  SProcedureSpec spec;
  spec.name = u"Nothing";
  spec.nObjectLow = kNothing;
  spec.text = "OP_RETURN\n";
  return spec;
}

// The window layer's timers: created ones are kept until killed, and a
// test fires them by hand.
class CManualTimers final : public ITimerService {
 public:
  uint32_t nCreateTimerFlagged(uint32_t nPeriodMs, CExecContext*, STimerRecord* pRecord, void*) noexcept override {
    periods.push_back(nPeriodMs);
    running.push_back(pRecord);
    return ++nHandles;
  }
  uint32_t nCreateTimer(uint32_t nPeriodMs, CExecContext* p, STimerRecord* pRecord, void* pAnchor) noexcept override {
    return nCreateTimerFlagged(nPeriodMs, p, pRecord, pAnchor);
  }
  void KillTimer(uint32_t, int32_t) noexcept override { ++nKilled; }
  std::vector<uint32_t> periods;
  std::vector<STimerRecord*> running;
  uint32_t nHandles = 100;
  int nKilled = 0;
};
// The machine's timer table keeps the service it got first: one for all
// tests.
CManualTimers gTimers;

class DeferredCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Step());
    project.Add(Nothing());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    pCounter = h.AddLocal(kTypeInt32);
    gTimers = CManualTimers{};
    SetTimerServiceProvider([]() noexcept -> ITimerService* { return &gTimers; });
  }

  // The frame of Step(counter, k): result slot, arguments, count.
  void PushStepFrame(CExecContext& c, int32_t k) {
    ASSERT_TRUE(c.bPushEmpty(nullptr));
    SetVariableSlot(c.m_pStackTop++, pCounter, kSlotVariableRef);
    ASSERT_TRUE(c.bPushInt32(k, nullptr));
    ASSERT_TRUE(c.bPushInt32(2, nullptr));
  }
  void Defer(int32_t k, uint32_t nQueue = 0) {
    PushStepFrame(h.context, k);
    h.context.DeferCall(nullptr, project.pEntry(kStep), 2, nQueue, true, nullptr);
  }

  CInterpreterHarness h;
  CProcedureProject project;
  CVariable* pCounter = nullptr;
  CManualTimers& timers = gTimers;
};

TEST_F(DeferredCallsTest, QueuedCallsRunOnceInTheirOrder) {
  Defer(1);
  Defer(2, 1);
  Defer(3, 2);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(h.nLocalInt32(0), 0);
  // Queues 0 and 1 only: the call of queue 2 waits.
  EXPECT_TRUE(h.context.bRunDeferredCalls(1));
  EXPECT_EQ(h.nLocalInt32(0), 12);
  EXPECT_TRUE(h.context.bRunDeferredCalls(2));
  EXPECT_EQ(h.nLocalInt32(0), 123);
  EXPECT_TRUE(h.context.bRunDeferredCalls(2));
  EXPECT_EQ(h.nLocalInt32(0), 123);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The end of the initialisation runs every queue, in a frame of its own,
// and leaves the context as it found it.
TEST_F(DeferredCallsTest, TheEndOfInitialisationRunsEveryQueue) {
  Defer(1);
  Defer(2, 1);
  Defer(3, 2);
  IExecContext* pTable = &h.context;
  pTable->EndOfInitialisation();
  EXPECT_EQ(h.nLocalInt32(0), 123);
  EXPECT_EQ(h.context.m_nMessageDepth, 0);
  EXPECT_EQ(h.context.m_nRefCount.load(), 1);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  pTable->EndOfInitialisation();
  EXPECT_EQ(h.nLocalInt32(0), 123) << "each call runs once";
}

TEST_F(DeferredCallsTest, ACompletedCallRunsTheCallsQueuedBeforeIt) {
  Defer(4);
  CExecContext& c = h.context;
  ASSERT_TRUE(c.bPushEmpty(nullptr));
  ASSERT_TRUE(c.bPushInt32(0, nullptr));
  EXPECT_LT(c.CallProcedure(nullptr, project.pEntry(kNothing), 0, false, 0), kCallFailed);
  EXPECT_EQ(h.nLocalInt32(0), 4);
  EXPECT_TRUE(c.m_aDeferredCalls[0].empty());
  EXPECT_EQ(c.nStackDepth(), 0u);
}

// A call queued by a context of another thread record runs here with that
// context's globals when the project is the same, and is refused with
// 1141 (the calls after it stay unrun) when it is another one; the
// records go in both cases and give back their reference on that context.
TEST_F(DeferredCallsTest, CallsQueuedFromAnotherThreadRunOnlyForTheSameProject) {
  CExecContext& c = h.context;
  CExecContext other;
  ASSERT_TRUE(other.bReserveStack());
  SThreadRecord otherThread;
  other.m_pThread = &otherThread;
  CProcedureProject another;
  ASSERT_TRUE(another.bBuild());
  struct SCase {
    const char* pszWhat;
    CCodeStore* pStore;
    bool bDone;
    int32_t nError;
    int32_t nCounter;
  } const cases[] = {
      {"same project", c.m_pCodeStore, true, 0, 12},
      {"another project", &another.store, false, 1141, 0},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    other.m_pCodeStore = t.pStore;
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    c.m_clError.Reset();
    PushStepFrame(c, 1);
    c.DeferCall(nullptr, project.pEntry(kStep), 2, 0, true, &other);
    Defer(2);
    EXPECT_EQ(other.m_nRefCount.load(), 2);
    EXPECT_EQ(c.bRunDeferredCalls(0), t.bDone);
    EXPECT_EQ(c.m_clError.nCode, t.nError);
    EXPECT_EQ(h.nLocalInt32(0), t.nCounter);
    EXPECT_EQ(c.m_pDefaultInstance, &c.m_clDefaultInstance);
    EXPECT_TRUE(c.m_aDeferredCalls[0].empty());
    EXPECT_EQ(other.m_nRefCount.load(), 1);
    EXPECT_EQ(c.nStackDepth(), 0u);
  }
  c.m_clError.Reset();
  other.m_pThread = nullptr;
  other.m_pCodeStore = nullptr;
}

TEST_F(DeferredCallsTest, StoppingAProcedureDropsItsCallsAndTimers) {
  Defer(5);
  Defer(6, 2);
  PushStepFrame(h.context, 7);
  ASSERT_EQ(h.context.nStartTimerProcedure(nullptr, project.pEntry(kStep), 0, 2, 50, nullptr), 1);
  EXPECT_TRUE(h.context.bStopProcedure(u"Step", &h.context.m_clError));
  EXPECT_EQ(timers.nKilled, 1);
  EXPECT_TRUE(h.context.bRunDeferredCalls(2));
  EXPECT_EQ(h.nLocalInt32(0), 0);
  EXPECT_FALSE(bFireTimer(timers.running[0]));
  EXPECT_FALSE(h.context.bStopProcedure(u"Absent", &h.context.m_clError));
  // A later start makes a new timer.
  PushStepFrame(h.context, 7);
  ASSERT_EQ(h.context.nStartTimerProcedure(nullptr, project.pEntry(kStep), 0, 2, 50, nullptr), 1);
  EXPECT_EQ(timers.running.size(), 2u);
}

TEST_F(DeferredCallsTest, ATimerCallsItsProcedureEachTimeAndStopsWithItsContext) {
  auto owner = std::make_unique<CInterpreterHarness>();
  project.Attach(owner->context);
  PushStepFrame(owner->context, 1);
  ASSERT_EQ(owner->context.nStartTimerProcedure(nullptr, project.pEntry(kStep), 0, 2, 25, nullptr), 1);
  EXPECT_EQ(owner->context.nStackDepth(), 0u);
  ASSERT_EQ(timers.running.size(), 1u);
  EXPECT_EQ(timers.periods[0], 250u);
  STimerRecord* pRecord = timers.running[0];
  EXPECT_TRUE(bFireTimer(pRecord));
  EXPECT_TRUE(bFireTimer(pRecord));
  EXPECT_EQ(h.nLocalInt32(0), 11);
  EXPECT_EQ(owner->context.nStackDepth(), 0u);
  owner.reset();
  EXPECT_EQ(timers.nKilled, 1);
  EXPECT_FALSE(bFireTimer(pRecord));
  EXPECT_EQ(h.nLocalInt32(0), 11);
}

TEST_F(DeferredCallsTest, ATimerStartedByNameCallsTheProcedureOfThatName) {
  const auto start = [&](const char16_t* pszName, int32_t nTimer) {
    CRefString text;
    text.nAssignWide(pszName, -1);
    CStackEntry name{};
    name.SetString(text);
    const int32_t nStarted = h.context.nStartTimerByName(name, 25, nTimer, &h.context.m_clError, 3);
    name.Clear(&h.context);
    return nStarted;
  };
  const int32_t nFirst = start(u"Nothing", -1);
  ASSERT_NE(nFirst, 0) << h.context.m_clError.nCode;
  ASSERT_EQ(timers.running.size(), 1u);
  EXPECT_EQ(timers.periods[0], 250u);
  EXPECT_TRUE(bFireTimer(timers.running[0]));
  EXPECT_TRUE(bFireTimer(timers.running[0]));
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  h.context.m_clError.Reset();
  EXPECT_EQ(start(u"Absent", -1), 0);
  EXPECT_TRUE(h.context.m_clError.bIsError());
  EXPECT_EQ(timers.running.size(), 1u);

  // Stopping the procedure by name stops the timer its name started.
  EXPECT_TRUE(h.context.bStopProcedure(u"Nothing", &h.context.m_clError));
  EXPECT_EQ(timers.nKilled, 1);
  EXPECT_FALSE(bFireTimer(timers.running[0]));
}

}  // namespace

// The service instruction's timer start: the running procedure is called
// again by a timer of the operand's period with the frame on the stack.
TEST_F(DeferredCallsTest, ServiceTimerCallsTheRunningProcedureAgain) {
  constexpr uint32_t kTicker = 7, kBadFrame = 8;
  CProcedureProject tickers;
  // Ticker(k) starts a timer of 25 on Ticker(k).
  tickers.Add(sourcetest::Procedure(u"Ticker", u"", kTicker,
                                    "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n"
                                    "OP_SERVICE b:9 d:25\nOP_RETURN\n",
                                    1));
  tickers.Add(sourcetest::Procedure(u"BadFrame", u"", kBadFrame, "OP_PUSH_INT32 5\nOP_SERVICE b:9 d:25\nOP_RETURN\n"));
  ASSERT_TRUE(tickers.bBuild());
  CInterpreterHarness runner;
  tickers.Attach(runner.context);
  CExecContext& c = runner.context;
  ASSERT_TRUE(c.bPushEmpty(nullptr));
  ASSERT_TRUE(c.bPushInt32(4, nullptr));
  ASSERT_TRUE(c.bPushInt32(1, nullptr));
  EXPECT_LT(c.CallProcedure(nullptr, tickers.pEntry(kTicker), 1, false, 0), kCallFailed);
  EXPECT_EQ(gRaised.nCount, 0) << gRaised.nCode;
  EXPECT_EQ(c.nStackDepth(), 0u);
  ASSERT_EQ(timers.running.size(), 1u);
  EXPECT_EQ(timers.periods[0], 250u);
  // The timer's call runs Ticker again, which starts the next timer.
  EXPECT_TRUE(bFireTimer(timers.running[0]));
  EXPECT_EQ(timers.running.size(), 2u);
  EXPECT_EQ(c.nStackDepth(), 0u);

  // A count beyond the frame, and code that is no procedure, are raised.
  ASSERT_TRUE(c.bPushEmpty(nullptr));
  ASSERT_TRUE(c.bPushInt32(0, nullptr));
  c.CallProcedure(nullptr, tickers.pEntry(kBadFrame), 0, false, 0);
  EXPECT_EQ(gRaised.nCode, 1001);
  EXPECT_EQ(timers.running.size(), 2u);
  gRaised = SRaised{};
  h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_SERVICE b:9 d:25\nOP_RETURN\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, 1052);
  EXPECT_EQ(timers.running.size(), 2u);
}

namespace {

// The language threads of the tests: a start is recorded with copies of
// the values it was given; the thread's own procedure is named by the test.
struct SThreadStarts {
  std::vector<int32_t> values;
  uint32_t nFlags = 0;
  int nStarts = 0;
  const CCodeEntry* pOwnProcedure = nullptr;
  bool bRefuse = false;
  int nStops = 0;  // stop requests of the threads of a procedure
};
SThreadStarts gStarts;
const SProcedureThreads kTestThreads = {
    [](const CExecContext&, const CCodeEntry& procedure) noexcept { return &procedure == gStarts.pOwnProcedure; },
    [](CExecContext* p, CCodeEntry*, uint32_t n, uint32_t nFlags, CXError* pError) noexcept {
      if (gStarts.bRefuse) {
        SetVmError(pError, 2901);
        return false;
      }
      ++gStarts.nStarts;
      gStarts.nFlags = nFlags;
      for (uint32_t i = 0; i < n; ++i) {
        const CStackEntry& slot = p->m_pStackTop[int32_t(i) - int32_t(n)];
        gStarts.values.push_back(slot.nKind() == kTypeInt32 ? slot.Get<int32_t>() : -1);
      }
      return true;
    },
    [](const CCodeEntry&) noexcept { ++gStarts.nStops; }};

}  // namespace

// A call of a procedure of each kind, through the ordinary call: what it
// leaves on the stack, what runs at once and what runs later.
TEST_F(DeferredCallsTest, CallsOfEachProcedureKindGoWhereTheKindSays) {
  InstallProcedureThreads(&kTestThreads);
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    int32_t nAfterCall;      // the counter once the call returned
    int32_t nAfterQueues;    // once queues 0 and 1 ran
    size_t nTimers;          // timers started by the call
    int nThreads;            // threads started by the call
  } const cases[] = {
      {"ordinary", 0, 3, 3, 0, 0},
      {"deferred", kProcedureDeferred, 0, 3, 0, 0},
      {"deferred to queue 1", kProcedureDeferredLater, 0, 3, 0, 0},
      {"timer", kProcedureOnTimer, 0, 0, 1, 0},
      {"thread", kProcedureInThread, 0, 0, 0, 1},
      {"deferred thread", kProcedureDeferred | kProcedureInThread, 0, 0, 0, 1},
      {"deferred timer", kProcedureDeferred | kProcedureOnTimer, 0, 0, 1, 0},
  };
  CExecContext& c = h.context;
  CCodeEntry* pStep = project.pEntry(kStep);
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    gTimers = CManualTimers{};
    gStarts = SThreadStarts{};
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    pStep->anSettings[kSettingProcedureKind] = t.nKind;
    pStep->anSettings[kSettingTimerPeriod] = 40;
    pStep->anSettings[kSettingThreadFlags] = 4;
    PushStepFrame(c, 3);
    EXPECT_LT(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallFailed);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(h.nLocalInt32(0), t.nAfterCall);
    EXPECT_TRUE(c.bRunDeferredCalls(1));
    EXPECT_EQ(h.nLocalInt32(0), t.nAfterQueues);
    EXPECT_EQ(c.nStackDepth(), 0u);
    ASSERT_EQ(timers.running.size(), t.nTimers);
    if (t.nTimers) {
      EXPECT_EQ(timers.periods[0], 400u);
      // The timer runs the procedure itself: no second timer.
      EXPECT_TRUE(bFireTimer(timers.running[0]));
      EXPECT_EQ(h.nLocalInt32(0), 3);
      EXPECT_EQ(timers.running.size(), 1u);
      EXPECT_TRUE(c.bStopProcedure(u"Step", &c.m_clError));
    }
    EXPECT_EQ(gStarts.nStarts, t.nThreads);
    if (t.nThreads) {
      EXPECT_EQ(gStarts.values.size(), 2u);
      EXPECT_EQ(gStarts.values[1], 3);
      EXPECT_EQ(gStarts.nFlags, 4u);
    }
  }
  pStep->anSettings[kSettingProcedureKind] = 0;
  InstallMachineProcedureThreads();  // the threads installed at library start
}

// What the kinds refuse or run directly: a result asked of a call that
// does not run at once, a refused thread, a thread procedure in its own
// thread, a second call of a procedure that keeps one timer.
TEST_F(DeferredCallsTest, SpecialCallsRefuseResultsAndRunDirectlyWhereTheyMust) {
  InstallProcedureThreads(&kTestThreads);
  CExecContext& c = h.context;
  CCodeEntry* pStep = project.pEntry(kStep);
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    bool bWithResult;
    bool bRefuseThread;
    bool bOwnThread;
    int32_t nStatus;     // kCallDone or kCallFailed
    uint32_t nError;
    int32_t nCounter;
  } const cases[] = {
      {"deferred with result", kProcedureDeferred, true, false, false, kCallFailed, kErrNoResultOfSpecialCall, 0},
      {"timer with result", kProcedureOnTimer, true, false, false, kCallFailed, kErrNoResultOfSpecialCall, 0},
      {"thread with result", kProcedureInThread, true, false, false, kCallFailed, kErrNoResultOfSpecialCall, 0},
      {"deferred main thread with result", kProcedureDeferred | kProcedureOnMainThread, true, false, false,
       kCallFailed, kErrNoResultOfSpecialCall, 0},
      {"thread refused", kProcedureInThread, false, true, false, kCallFailed, 2901, 0},
      {"in its own thread", kProcedureInThread, false, false, true, kCallDone, 0, 5},
      {"main thread, none takes calls", kProcedureOnMainThread, false, false, false, kCallDone, 0, 5},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    gStarts = SThreadStarts{};
    gStarts.bRefuse = t.bRefuseThread;
    gStarts.pOwnProcedure = t.bOwnThread ? pStep : nullptr;
    c.m_clError.Reset();
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    pStep->anSettings[kSettingProcedureKind] = t.nKind;
    // The library's start installs the main thread's queue: this test's
    // main thread takes no calls.
    SetMainThreadPost(nullptr);
    PushStepFrame(c, 5);
    EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, t.bWithResult, 0), t.nStatus);
    InstallMainThreadRequests();
    EXPECT_EQ(c.m_clError.nCode, int32_t(t.nError));
    EXPECT_EQ(h.nLocalInt32(0), t.nCounter);
    EXPECT_EQ(gStarts.nStarts, 0);
    c.PopN(c.nStackDepth());
    c.m_clError.Reset();
  }

  // One timer at a time: while it runs, a call runs the procedure.
  gTimers = CManualTimers{};
  std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
  pStep->anSettings[kSettingProcedureKind] = kProcedureOnTimer | kProcedureSingleTimer;
  PushStepFrame(c, 1);
  EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallDone);
  PushStepFrame(c, 2);
  EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallDone);
  EXPECT_EQ(timers.running.size(), 1u);
  EXPECT_EQ(h.nLocalInt32(0), 2);
  EXPECT_EQ(c.nStackDepth(), 0u);
  // Stopped (its threads asked to stop too), the next call starts a new
  // timer.
  EXPECT_TRUE(c.bStopProcedure(u"Step", &c.m_clError));
  EXPECT_EQ(gStarts.nStops, 1);
  PushStepFrame(c, 3);
  EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallDone);
  EXPECT_EQ(timers.running.size(), 2u);
  EXPECT_EQ(h.nLocalInt32(0), 2);
  // Its number stopped from elsewhere (another context's stop, or a start
  // that takes the number over), the next call starts a new timer again.
  for (bool bTakenOver : {false, true}) {
    SCOPED_TRACE(bTakenOver ? "number taken over" : "number stopped");
    const int32_t nNumber = timers.running.back()->nNumber;
    if (bTakenOver) {
      CTimerOwnerList other;
      STimerStart start;
      start.nRequested = nNumber;
      ASSERT_EQ(pMachineTimerTable()->nStartTimer(&other, 10, start), nNumber);
      pMachineTimerTable()->StopOwnerTimers(other);
    } else {
      pMachineTimerTable()->bStopTimerEx(nNumber, true);
    }
    const size_t nStarted = timers.running.size();
    PushStepFrame(c, 4);
    EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallDone);
    EXPECT_EQ(timers.running.size(), nStarted + 1);
    EXPECT_EQ(h.nLocalInt32(0), 2) << "the procedure waits for its new timer";
  }
  EXPECT_TRUE(c.bStopProcedure(u"Step", &c.m_clError));
  pStep->anSettings[kSettingProcedureKind] = 0;
  InstallMachineProcedureThreads();  // the threads installed at library start
}

namespace {

// The main thread of the test: a thread started for each request posted.
std::thread gMain;
uint32_t gMainId = 0;
bool PostToMain(MainThreadRun pfnRun, void* pRequest) noexcept {
  gMain = std::thread([pfnRun, pRequest] {
    gMainId = platform::CurrentThreadId();
    pfnRun(pRequest, true);
  });
  return true;
}

// Step as a main-thread procedure, with the machine's main thread and the
// post given; the end gives the machine back its own post and no threads.
class CMainThreadStep {
 public:
  CMainThreadStep(CExecContext& c, CCodeEntry* pStep, MainThreadPost pfnPost) : c_(c), pStep_(pStep) {
    pStep_->anSettings[kSettingProcedureKind] = kProcedureOnMainThread;
    MachineObjects().pMainThread = &mainThread;
    SetMainThreadPost(pfnPost);
  }
  ~CMainThreadStep() {
    InstallMainThreadRequests();
    c_.m_pThread = nullptr;
    MachineObjects().pMainThread = nullptr;
    pStep_->anSettings[kSettingProcedureKind] = 0;
  }
  SThreadRecord mainThread;
  SThreadRecord otherThread;

 private:
  CExecContext& c_;
  CCodeEntry* pStep_;
};

}  // namespace

// Through the machine's queue: a main-thread procedure called from another
// thread waits until the main thread serves its queue and runs there; the
// end of the main thread refuses it, and a later call, with error 1185;
// nothing stays queued and the caller's frame is popped in every case.
TEST_F(DeferredCallsTest, MainThreadCallsWaitForTheMainThreadQueue) {
  CExecContext& c = h.context;
  CCodeEntry* pStep = project.pEntry(kStep);
  CMainThreadStep threads(c, pStep, bPostMainThreadRequest);
  c.m_pThread = &threads.otherThread;
  struct SCase {
    const char* pszWhat;
    bool bServed;  // else the main thread ends
    int32_t nStatus;
    int32_t nCounter;
  } const cases[] = {
      {"served", true, kCallDone, 7},
      {"main thread ends", false, kCallFailed, 0},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    OpenMainThreadRequests();
    c.m_clError.Reset();
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    PushStepFrame(c, 7);
    int32_t nStatus = -1;
    std::thread caller([&] { nStatus = c.CallProcedure(nullptr, pStep, 2, false, 0); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (nQueuedMainThreadRequests() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(nQueuedMainThreadRequests(), 1u);
    EXPECT_EQ(h.nLocalInt32(0), 0);  // not run in the caller's thread
    if (t.bServed)
      RunMainThreadRequests();
    else
      CloseMainThreadRequests();
    caller.join();
    EXPECT_EQ(nStatus, t.nStatus);
    EXPECT_EQ(h.nLocalInt32(0), t.nCounter);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
    if (!t.bServed) EXPECT_EQ(c.m_clError.nCode, int32_t(kErrCodeCannotRun));
  }
  c.m_clError.Reset();
  PushStepFrame(c, 7);
  std::thread([&] { EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallFailed); }).join();
  EXPECT_EQ(c.m_clError.nCode, int32_t(kErrCodeCannotRun));
  EXPECT_EQ(c.nStackDepth(), 0u);
  EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  c.m_clError.Reset();
}

// A main-thread procedure called from another thread runs on the main
// thread while the caller waits; called on the main thread it runs at once.
TEST_F(DeferredCallsTest, MainThreadProceduresRunOnTheMainThread) {
  CExecContext& c = h.context;
  CCodeEntry* pStep = project.pEntry(kStep);
  CMainThreadStep threads(c, pStep, PostToMain);
  struct SCase {
    const char* pszWhat;
    SThreadRecord* pThread;
    bool bPosted;
  } const cases[] = {
      {"from another thread", &threads.otherThread, true},
      {"on the main thread", &threads.mainThread, false},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    c.m_pThread = t.pThread;
    gMainId = 0;
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    PushStepFrame(c, 7);
    EXPECT_EQ(c.CallProcedure(nullptr, pStep, 2, false, 0), kCallDone);
    if (gMain.joinable()) gMain.join();
    EXPECT_EQ(h.nLocalInt32(0), 7);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(gMainId != 0, t.bPosted);
    if (t.bPosted) {
      EXPECT_NE(gMainId, platform::CurrentThreadId());
    }
  }
}

// Deferred calls made by running code run when the procedure that made
// them returns, after its own work, in the order of the calls: Outer(x)
// queues Step(x, 1) and Step(x, 2), then sets x to x * 10 + 9. When Outer
// is itself deferred (run by a completed call of Nothing), its calls wait
// for the next completed call.
TEST_F(DeferredCallsTest, CallsDeferredByCodeRunWhenTheirCallerReturns) {
  constexpr uint32_t kOuter = 3;
  CProcedureProject local;
  local.Add(Step());
  local.Add(Nothing());
  SProcedureSpec outer = sourcetest::Procedure(
      u"Outer", u"", kOuter,
      sourcetest::CallText("OP_REF_LOCAL 0\nOP_PUSH_INT32 1\n", 2, kStep, 0x00010001, 0) +
          sourcetest::CallText("OP_REF_LOCAL 0\nOP_PUSH_INT32 2\n", 2, kStep, 0x00010001, 0) +
          "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_PUSH_INT32 9\nOP_ADD_INT\n"
          "OP_STORE_LOCAL 0\nOP_RETURN\n",
      1);
  outer.byReference = {0};
  local.Add(outer);
  ASSERT_TRUE(local.bBuild());
  struct SCase {
    const char* pszWhat;
    uint32_t nStepKind;
    uint32_t nOuterKind;
    int32_t nAfter;     // x when the code returns
    size_t nLeft;       // calls still queued then
    int32_t nAtLast;    // x once they ran
  } const cases[] = {
      {"ordinary", 0, 0, 129, 0, 129},
      {"deferred", kProcedureDeferred, 0, 912, 0, 912},
      {"deferred by a deferred call", kProcedureDeferred, kProcedureDeferred, 9, 2, 912},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    CInterpreterHarness run;
    run.AddLocal(kTypeInt32);
    local.Attach(run.context);
    local.pEntry(kStep)->anSettings[kSettingProcedureKind] = t.nStepKind;
    local.pEntry(kOuter)->anSettings[kSettingProcedureKind] = t.nOuterKind;
    run.Load(sourcetest::CallText("OP_REF_LOCAL 0\n", 1, kOuter, 0x00010001, 0) +
                 sourcetest::CallText("", 0, kNothing, 0x00010001, 0) + "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n",
             600);
    ASSERT_TRUE(run.bRun()) << gRaised.nCode;
    EXPECT_EQ(run.result.Get<int32_t>(), t.nAfter);
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    EXPECT_EQ(run.context.m_aDeferredCalls[0].size(), t.nLeft);
    EXPECT_TRUE(run.context.bRunDeferredCalls(0));
    EXPECT_EQ(run.nLocalInt32(0), t.nAtLast);
  }
}

// A call by name goes the way of the procedure's kind too: the copied
// arguments are queued or handed to the timer, the caller's slots stay.
TEST_F(DeferredCallsTest, CallsByNameGoTheWayOfTheProcedureKind) {
  CExecContext& c = h.context;
  CCodeEntry* pStep = project.pEntry(kStep);
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    int32_t nAfterCall;
    size_t nQueued;
    size_t nTimers;
  } const cases[] = {
      {"ordinary", 0, 4, 0, 0},
      {"deferred", kProcedureDeferred, 0, 1, 0},
      {"timer", kProcedureOnTimer, 0, 0, 1},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    gTimers = CManualTimers{};
    std::memset(const_cast<uint8_t*>(h.pLocalStorage(0)), 0, 4);
    pStep->anSettings[kSettingProcedureKind] = t.nKind;
    PushStepFrame(c, 4);
    CStackEntry* pResult = c.m_pStackTop - 4;
    EXPECT_LT(c.nCallByName(u"Step", kLookupProcedure, pResult + 1, 2, pResult, 0), kNameCallFailed);
    EXPECT_EQ(c.nStackDepth(), 4u) << "the caller's frame stays";
    EXPECT_EQ(h.nLocalInt32(0), t.nAfterCall);
    EXPECT_EQ(c.m_aDeferredCalls[0].size(), t.nQueued);
    EXPECT_EQ(timers.running.size(), t.nTimers);
    c.PopN(4);
    EXPECT_TRUE(c.bRunDeferredCalls(0));
    EXPECT_EQ(h.nLocalInt32(0), 4 * int32_t(t.nQueued) + t.nAfterCall);
    if (t.nTimers) EXPECT_TRUE(c.bStopProcedure(u"Step", &c.m_clError));
  }
  pStep->anSettings[kSettingProcedureKind] = 0;
}
