// The language functions of threads and synchronisation called by element
// number from byte code, on the machine that runs the program.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/threads/ThreadFunctions.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LangCriticalSection.h"
#include "vm/startup/threads/LangSignals.h"
#include "vm/startup/threads/LanguageThreads.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/variables/signals/Signal.h"

namespace {

using namespace builtincalls;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;

enum : uint32_t {
  kThreadStart = 49, kThreadWait = 50, kThreadStop = 51, kThreadWaitSignal = 52, kThreadSignal = 53,
  kThreadPriority = 56, kThreadState = 57, kThreadMode = 58,
  kSectionEnter = 59, kSectionLeave = 60,
  kSemaphoreCreate = 68, kSemaphoreDestroy = 69, kSemaphoreTake = 70, kSemaphoreGiveBack = 71,
  kSignalCreate = 72, kSignalDestroy = 73, kSignalWait = 74, kSignalChange = 75, kPause = 142, kSignalReset = 336,
};

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int32_t value) { return "OP_PUSH_INT32 " + std::to_string(value) + "\n"; }

class ThreadFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    CVM::Publish(vm.get());
    project.Add(Procedure(u"Quick", u"", 1, "OP_RETURN"));
    // Waits at most 30 s for its own signal.
    project.Add(Procedure(u"AwaitSignal", u"", 2, Returning(CallCode(Int(30000), 1, kThreadWaitSignal, 1))));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CVM::Publish(nullptr);
    CBuiltinCallTest::TearDown();
  }
  // Calls the element with the arguments (their count, the syntax chosen)
  // and answers whether it ran without raising.
  bool bCall(uint32_t element, int syntax, const std::string& arguments = "", int count = 0) {
    gRaised = SRaised{};
    return bRunReturning(CallCode(arguments, count, element, syntax));
  }
  int32_t nIntResult() const { return h.result.Get<int32_t>(); }
  bool bTruthResult() const { return h.result.Get<int32_t>() != 0; }

  std::unique_ptr<CVM> vm = std::make_unique<CVM>(nullptr);
  CProcedureProject project;
};

TEST(ThreadTimeouts, MillisecondsBecomeHundredthsRoundedUp) {
  const struct {
    int32_t milliseconds, hundredths;
  } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {10, 1}, {11, 2}, {999, 100}, {1000, 100}, {INT32_MAX, 214748365}};
  for (const auto& c : cases) EXPECT_EQ(nTimeoutInHundredths(c.milliseconds), c.hundredths) << c.milliseconds;
}

TEST_F(ThreadFunctionsTest, CriticalSectionsAreEnteredAgainByTheirHolderAndLeftOncePerEntry) {
  ASSERT_TRUE(bCall(kSectionEnter, 1, Text("Compte"), 1));
  ASSERT_TRUE(bCall(kSectionEnter, 1, Text("COMPTE"), 1));
  EXPECT_TRUE(bCall(kSectionLeave, 1, Text("Compte"), 1));
  EXPECT_TRUE(bCall(kSectionLeave, 1, Text("Compte"), 1));
  EXPECT_FALSE(bCall(kSectionLeave, 1, Text("Compte"), 1));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrSectionNotEntered));
  EXPECT_FALSE(bCall(kSectionLeave, 1, Text("Nowhere"), 1));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrSectionUnknown));
  // The automatic section has no name.
  ASSERT_TRUE(bCall(kSectionEnter, 0));
  EXPECT_TRUE(bCall(kSectionLeave, 0));
}

TEST_F(ThreadFunctionsTest, ASemaphoreIsTakenUpToItsMaximumAndGivenBack) {
  ASSERT_TRUE(bCall(kSemaphoreCreate, 1, Text("Pool") + Int(2), 2));
  EXPECT_FALSE(bCall(kSemaphoreCreate, 0, Text("pool"), 1));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrSemaphoreNameUsed));
  for (bool expected : {true, true, false}) {
    ASSERT_TRUE(bCall(kSemaphoreTake, 1, Text("Pool") + Int(0), 2));
    EXPECT_EQ(bTruthResult(), expected);
  }
  ASSERT_TRUE(bCall(kSemaphoreGiveBack, 1, Text("Pool") + Int(2), 2));
  EXPECT_EQ(nIntResult(), 0) << "the count before";
  ASSERT_TRUE(bCall(kSemaphoreTake, 0, Text("Pool"), 1));
  EXPECT_TRUE(bTruthResult());
  EXPECT_TRUE(bCall(kSemaphoreDestroy, 0, Text("Pool"), 1));
}

TEST_F(ThreadFunctionsTest, ASignalIsSetResetAndWaitedFor) {
  // Manual reset, created not set.
  ASSERT_TRUE(bCall(kSignalCreate, 2, Text("Ready") + Int(kEventManualReset) + Int(1), 3));
  const std::string waitAtOnce = Text("Ready") + Int(0);
  struct {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    int32_t waited;
  } steps[] = {
      {0, 0, "", 0, 0},
      {kSignalChange, 0, Text("Ready"), 1, 1},  // set by default
      {0, 0, "", 0, 1},                          // a manual signal stays set
      {kSignalReset, 0, Text("Ready"), 1, 0},
  };
  for (const auto& step : steps) {
    if (step.element) ASSERT_TRUE(bCall(step.element, step.syntax, step.arguments, step.count));
    ASSERT_TRUE(bCall(kSignalWait, 1, waitAtOnce, 2));
    EXPECT_EQ(nIntResult(), step.waited) << step.element;
  }
  EXPECT_TRUE(bCall(kSignalDestroy, 0, Text("Ready"), 1));
}

TEST_F(ThreadFunctionsTest, TimeoutsBelowMinusOneAndNegativePausesAreRefused) {
  EXPECT_FALSE(bCall(kSignalWait, 1, Text("Any") + Int(-2), 2));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidTimeout));
  EXPECT_FALSE(bCall(kPause, 0, Int(-1), 1));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNegativePause));
  EXPECT_TRUE(bCall(kPause, 0, Int(0), 1));
}

TEST_F(ThreadFunctionsTest, WaitingElementsAnswerByTheirObjectsAndRefuseBadTimeouts) {
  constexpr int32_t kNoAnswer = -1;
  const struct {
    const char* why;
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    int32_t answer;  // kNoAnswer: not looked at
    uint32_t error;  // raised instead of an answer
  } steps[] = {
      {"stop of an unknown thread", kThreadStop, 2, Text("Personne") + Int(0), 2, 1, 0},
      {"own signal not given yet", kThreadWaitSignal, 1, Int(0), 1, 0, 0},
      {"the main thread is given its signal", kThreadSignal, 0, Text("."), 1, kNoAnswer, 0},
      {"own signal given", kThreadWaitSignal, 1, Int(0), 1, 1, 0},
      {"an unknown semaphore has one count", kSemaphoreTake, 1, Text("Libre") + Int(0), 2, 1, 0},
      {"its count is taken: the wait times out", kSemaphoreTake, 1, Text("libre") + Int(20), 2, 0, 0},
      {"giving back beyond its maximum", kSemaphoreGiveBack, 1, Text("Libre") + Int(2), 2, kNoAnswer,
       kErrSemaphoreTooManyReleases},
      {"an unknown signal is clear", kSignalWait, 1, Text("Jamais") + Int(0), 2, 0, 0},
      {"stop with a timeout below -1", kThreadStop, 2, Text("Personne") + Int(-2), 2, kNoAnswer, kErrInvalidTimeout},
      {"own signal with a timeout below -1", kThreadWaitSignal, 1, Int(-2), 1, kNoAnswer, kErrInvalidTimeout},
      {"semaphore with a timeout below -1", kSemaphoreTake, 1, Text("Libre") + Int(-2), 2, kNoAnswer,
       kErrInvalidTimeout},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(bCall(step.element, step.syntax, step.arguments, step.count), step.error == 0) << step.why;
    EXPECT_EQ(gRaised.nCode, int32_t(step.error)) << step.why;
    if (step.answer != kNoAnswer) {
      EXPECT_EQ(nIntResult(), step.answer) << step.why;
    }
  }
  EXPECT_FALSE(vm->bEnding);
  EXPECT_TRUE(bCall(kSemaphoreDestroy, 0, Text("Libre"), 1));
  EXPECT_TRUE(bCall(kSignalDestroy, 0, Text("Jamais"), 1));
}

TEST_F(ThreadFunctionsTest, AThreadStartedByNameRunsItsProcedureAndIsWaitedFor) {
  EXPECT_TRUE(bCall(kThreadState, 0, Text("Worker"), 1));
  EXPECT_EQ(nIntResult(), -1) << "no such thread";
  EXPECT_TRUE(bCall(kThreadPriority, 0, Text("Worker"), 1));
  EXPECT_EQ(nIntResult(), -1);
  ASSERT_TRUE(bCall(kThreadStart, 0, Text("Worker") + Int(0) + Text("Quick"), 3)) << gRaised.nCode;
  ASSERT_TRUE(bCall(kThreadWait, 0, Text("worker"), 1));
  EXPECT_TRUE(bTruthResult());
  EXPECT_EQ(vm->Threads().nCount(), 0);
  EXPECT_FALSE(bCall(kThreadStart, 0, Text("Other") + Int(0) + Text("Nowhere"), 3));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrThreadProcedureMissing));
  ASSERT_TRUE(bCall(kThreadMode, 0));
  EXPECT_EQ(nIntResult(), 5) << "procedures run in one thread at a time";
}

// The thread waits before any signal was sent: its wait makes the signal
// that the send by name then sets, so it neither passes at once nor misses
// the send.
TEST_F(ThreadFunctionsTest, AThreadWaitingForItsSignalGoesOnWhenItIsSentByName) {
  ASSERT_TRUE(bCall(kThreadStart, 0, Text("Waiter") + Int(0) + Text("AwaitSignal"), 3)) << gRaised.nCode;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(bCall(kThreadState, 0, Text("Waiter"), 1));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10))
      << "answered while the other thread waits: a wait holds no lock";
  EXPECT_EQ(nIntResult(), 0) << "still waiting: no signal was sent";
  ASSERT_TRUE(bCall(kThreadSignal, 0, Text("WAITER"), 1));
  ASSERT_TRUE(bCall(kThreadWait, 1, Text("Waiter") + Int(10000), 2));
  EXPECT_TRUE(bTruthResult()) << "the send ends the wait long before its time-out";
}

// Two threads wait inside calls of one library at once and end their waits
// in the order they began them: each call steps out of the library on its
// own, so none leaves the library holding another's (gone) call record.
TEST_F(ThreadFunctionsTest, OverlappingWaitsInOneLibraryLeaveItWithNoCurrentCall) {
  ASSERT_TRUE(bCall(kThreadMode, 1, Int(2), 1)) << "one procedure in several threads at once";
  for (const char* name : {"First", "Second"}) {
    ASSERT_TRUE(bCall(kThreadStart, 0, Text(name) + Int(0) + Text("AwaitSignal"), 3)) << gRaised.nCode;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (const char* name : {"First", "Second"}) {
    ASSERT_TRUE(bCall(kThreadSignal, 0, Text(name), 1));
    ASSERT_TRUE(bCall(kThreadWait, 1, Text(name) + Int(10000), 2));
    EXPECT_TRUE(bTruthResult()) << name;
  }
  EXPECT_EQ(elements.library->context(), nullptr);
}

// The wait on a signal object holds the object: here the argument's only
// holder lets it go while the wait runs (a request another thread posts to
// this, the main, thread, which its wait serves), which must neither free
// the event waited on nor end the wait as if it were set.
TEST_F(ThreadFunctionsTest, ASignalObjectWaitHoldsItsObjectWhileItsHolderLetsItGo) {
  const SBuiltinSyntaxRow* wait = nullptr;
  for (const SBuiltinSyntaxRow& row : ThreadFamily().syntaxes)
    if (row.element == kSignalWait && std::string(row.signature) == "b:[111]i") wait = &row;
  ASSERT_NE(wait, nullptr);
  CSignalInstance* signal = CSignalInstance::pCreateManual(true);
  ASSERT_NE(signal, nullptr);
  CExecContext& context = h.context;
  struct SLetGo {
    CExecContext* context;
    CStackEntry* holder;
    int32_t countsLeft = -1;
    CSignalInstance* signal;
  };
  CStackEntry* slots = context.m_pStackTop;  // result, signal, time-out
  slots[0].SetEmpty();
  signal->PutInSlot(&slots[1]);
  signal->Release();  // the argument is its only holder
  SLetGo letGo{&context, &slots[1], -1, signal};
  int32_t milliseconds = 500;
  context.m_pStackTop += 3;
  void* arguments[] = {&slots[1], &milliseconds};
  CElementCallRecord call{&context, 0, kSignalWait, 3, 2, 0, 0};
  OpenMainThreadRequests();
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bPostMainThreadRequest(
        [](void* request, bool run) noexcept {
          auto& go = *static_cast<SLetGo*>(request);
          if (!run) return;
          go.countsLeft = go.signal->nRefCount() - 1;
          go.holder->Clear(go.context);
        },
        &letGo);
  });
  wait->handler(&call, elements.library, arguments);
  poster.join();
  CloseMainThreadRequests();
  EXPECT_EQ(letGo.countsLeft, 1) << "the wait's own count is left once the holder lets go";
  EXPECT_EQ(slots[0].Get<int32_t>(), 0) << "the wait timed out: its event was not closed under it";
  context.m_pStackTop -= 3;
  slots[0].Clear(&context);
}

}  // namespace
