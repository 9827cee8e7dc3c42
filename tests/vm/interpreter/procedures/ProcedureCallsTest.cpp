#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/KnownClassTypes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kFib = 1;
constexpr uint8_t kOpCallProcUnresolved = 231;
constexpr uint8_t kOpCallProc = 230;
const fixture::CodeBytes kInt = {8, 0};

// Fib(n): n below 2 answers n, else Fib(n - 1) + Fib(n - 2).
SProcedureSpec Fibonacci() {
  SProcedureSpec spec;
  spec.name = u"Fib";
  spec.nObjectLow = kFib;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {kInt};
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @recurse\n"
              "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\nrecurse:\n" +
              CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kFib) +
              CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_SUB_INT\n", 1, kFib) +
              "OP_ADD_INT\nOP_RETURN_VALUE\n";
  return spec;
}

// A procedure of one integer argument, numbered kOneArgument, running the
// text.
constexpr uint32_t kOneArgument = 2;
SProcedureSpec OneArgument(const char16_t* pszName, std::string text) {
  SProcedureSpec spec;
  spec.name = pszName;
  spec.nObjectLow = kOneArgument;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {kInt};
  spec.text = std::move(text);
  return spec;
}

// The procedure's module, loaded.
CCodeModule* CModuleOf(CProcedureProject& project, uint32_t nLow) {
  CCodeModule* pModule = nullptr;
  CXError error;
  EXPECT_EQ(project.store.nGetModule(project.pEntry(nLow), &pModule, false, &error), kModuleReady);
  return pModule;
}

// Runs main code of version 600 against the project; the result of the run
// is in h.result.
class ProcedureCallsTest : public CRaisedErrorsTest {
 protected:
  bool bRunMain(const std::string& text) {
    project.Attach(h.context);
    h.Load(text, 600);
    return h.bRun();
  }
  CProcedureProject project;
  CInterpreterHarness h;
};

TEST_F(ProcedureCallsTest, RecursiveFibonacciRuns) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  ASSERT_TRUE(bRunMain(CallText("OP_PUSH_INT32 20\n", 1, kFib) + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(h.result.Get<int32_t>(), 6765);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(h.context.m_pCallSave, nullptr);
}

// A count that does not fit the run's own slots below it (two here: the
// call's result slot and one argument; the run's result slot below them is
// not the code's) is refused with 1001 before any slot is read; the frame
// as pushed reaches the call.
TEST_F(ProcedureCallsTest, ACountBeyondTheFrameIsRefusedBeforeItIsRead) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  const struct SCase {
    const char* why;
    int32_t nCount;
    int32_t nError;  // 0: the call returns Fib(20)
  } cases[] = {
      {"the frame as pushed, the last that fits", 1, 0},
      {"reaching the run's result slot", 2, int32_t(kErrInvalidInstruction)},
      {"the depth", 3, int32_t(kErrInvalidInstruction)},
      {"the depth plus one", 4, int32_t(kErrInvalidInstruction)},
      {"negative", -1, int32_t(kErrInvalidInstruction)},
      {"huge", 0x7fffffff, int32_t(kErrInvalidInstruction)},
  };
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    const std::string text = "OP_PUSH_EMPTY\nOP_PUSH_INT32 20\nOP_PUSH_INT32 " + std::to_string(c.nCount) +
                             "\nOP_CALL_PROC_UNRESOLVED d:" + std::to_string(kFib) +
                             " d:0 d:65537 d:2\nOP_RETURN_VALUE\n";
    EXPECT_EQ(bRunMain(text), c.nError == 0) << c.why;
    if (c.nError == 0) {
      EXPECT_EQ(h.result.Get<int32_t>(), 6765) << c.why;
    } else {
      EXPECT_EQ(gRaised.nCode, c.nError) << c.why;
    }
    EXPECT_EQ(h.context.m_pCallSave, nullptr) << c.why;
  }
}

// The instructions that take a number of slots the code gives, in a called
// procedure: below the two slots its code pushed lie its frame (the result
// slot, the argument, the count) and the caller's slots. A count of the
// code's own slots, or none, runs; one more reaches the frame and is
// refused (1001 raised once) before any slot is read. Either way the run
// gives every slot back.
TEST_F(ProcedureCallsTest, ACountReachingTheFrameOfTheCalledProcedureIsRefused) {
  constexpr uint32_t kCallee = kOneArgument;
  constexpr int32_t kRefused = int32_t(kErrInvalidInstruction);
  const struct SCase {
    const char* pszName;
    std::string instruction;
    int32_t nError;  // 0: the procedure answers 7
  } cases[] = {
      {"in list, its own slots", "OP_IN_LIST 1\n", 0},
      {"in list, none", "OP_IN_LIST 0\n", 0},
      {"in list, reaching the count", "OP_IN_LIST 2\n", kRefused},
      {"in list, the largest", "OP_IN_LIST 4294967295\n", kRefused},
      {"typed value list, its own slots", ".bytes 0704" "02000000\n", 0},
      {"typed value list, none", ".bytes 0704" "00000000\n", 0},
      {"typed value list, reaching the count", ".bytes 0704" "03000000\n", kRefused},
      {"typed value list, the largest", ".bytes 0704" "FFFFFFFF\n", kRefused},
      {"list of slots, its own slots", "OP_MAKE_LIST_139 2\n", 0},
      {"list of slots, none", "OP_MAKE_LIST_146 0\n", 0},
      {"list of slots, reaching the count", "OP_MAKE_LIST_146 3\n", kRefused},
      {"list of slots, the largest", "OP_MAKE_LIST_146 255\n", kRefused},
      {"copy of a slot, its deepest", "OP_DUP_AT 1\n", 0},
      {"copy of a slot, the top", "OP_DUP_AT 0\n", 0},
      {"copy of a slot, the count", "OP_DUP_AT 2\n", kRefused},
      {"copy of a slot, the largest", "OP_DUP_AT 255\n", kRefused},
      // The indexes and the value indexed: an integer has no elements.
      {"indexes, its own slots", "OP_INDEX_READ b:1\n", 1151},
      {"indexes, reaching the count", "OP_INDEX_READ b:2\n", kRefused},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CProcedureProject calls;
    CInterpreterHarness run;
    calls.Add(OneArgument(u"Counted", "OP_PUSH_INT32 2\nOP_PUSH_INT32 2\n" + c.instruction +
                                          "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n"));
    ASSERT_TRUE(calls.bBuild());
    calls.Attach(run.context);
    gRaised = SRaised{};
    run.Load(CallText("OP_PUSH_INT32 5\n", 1, kCallee) + "OP_RETURN_VALUE\n", 600);
    EXPECT_EQ(run.bRun(), c.nError == 0);
    if (c.nError != 0) {
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, c.nError);
    } else {
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(run.result.Get<int32_t>(), 7);
    }
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    EXPECT_EQ(run.context.m_pCallSave, nullptr);
    EXPECT_EQ(run.context.m_pRunFloor, nullptr);
    run.result.Clear(&run.context);
  }
}

// A result stored or returned with no value of the called procedure's own
// on top would take its frame's count slot: it is refused (1001 raised
// once). Taken,
// the caller would then pop the call's result slot with the frame and go
// on with its own slot (3 here) as the call's answer.
TEST_F(ProcedureCallsTest, AResultStoredWithNothingOfTheProceduresOwnIsRefused) {
  constexpr uint32_t kCallee = kOneArgument;
  const struct {
    const char* pszName;
    const char* pszText;
    int32_t nAnswer;  // 0: refused
  } cases[] = {
      {"a value of its own", "OP_PUSH_INT32 7\nOP_SET_RESULT\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 7},
      {"nothing of its own", "OP_SET_RESULT\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 0},
      {"nothing of its own returned", "OP_RETURN_VALUE\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CProcedureProject calls;
    CInterpreterHarness run;
    calls.Add(OneArgument(u"Stored", c.pszText));
    ASSERT_TRUE(calls.bBuild());
    calls.Attach(run.context);
    gRaised = SRaised{};
    run.Load("OP_PUSH_INT32 3\n" + CallText("OP_PUSH_INT32 5\n", 1, kCallee) + "OP_RETURN_VALUE\n", 600);
    EXPECT_EQ(run.bRun(), c.nAnswer != 0);
    if (c.nAnswer != 0) {
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(run.result.Get<int32_t>(), c.nAnswer);
    } else {
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    }
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    EXPECT_EQ(run.context.m_pRunFloor, nullptr);
    run.result.Clear(&run.context);
  }
}

// The same refusal on the road that is given its count (calls on an
// object, through the call table, by name): three slots here, the result
// slot, one argument and the count.
TEST_F(ProcedureCallsTest, ACountGivenToTheCallIsCheckedAgainstTheStack) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  CExecContext& c = h.context;
  const struct SCase {
    uint32_t n;
    bool bCalled;
  } cases[] = {{1, true}, {2, false}, {~0u, false}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.n);
    c.m_clError.Reset();
    ASSERT_TRUE(c.bPushEmpty(nullptr) && c.bPushInt32(20, nullptr) && c.bPushInt32(1, nullptr));
    EXPECT_EQ(c.CallProcedure(nullptr, project.pEntry(kFib), row.n, true, 0) < kCallFailed, row.bCalled);
    if (row.bCalled) {
      EXPECT_EQ(c.nStackDepth(), 1u) << "the result slot is left";
    } else {
      EXPECT_EQ(c.m_clError.nCode, int32_t(kErrInvalidInstruction));
      EXPECT_EQ(c.nStackDepth(), 3u) << "no slot is taken";
    }
    c.PopN(c.nStackDepth());
    EXPECT_EQ(c.m_pCallSave, nullptr);
  }
}

// Down(n): calls Down(n - 1) until n is 0, which calls a procedure that
// does not exist.
constexpr uint32_t kDown = 3;
SProcedureSpec Down() {
  SProcedureSpec spec = Fibonacci();
  spec.name = u"Down";
  spec.nObjectLow = kDown;
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_LT_INT_JUMP_IF_FALSE @deeper\n" +
              CallText("OP_PUSH_INT32 0\n", 1, 77) + "OP_RETURN_VALUE\ndeeper:\n" +
              CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kDown) + "OP_RETURN_VALUE\n";
  return spec;
}

// Endless(n): calls itself with n until the depth limit stops it.
constexpr uint32_t kEndless = 4;
SProcedureSpec Endless() {
  SProcedureSpec spec = Fibonacci();
  spec.name = u"Endless";
  spec.nObjectLow = kEndless;
  spec.text = CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kEndless) + "OP_RETURN_VALUE\n";
  return spec;
}

// Every call gives its run record back, whether it returns, raises an
// error deep down or goes beyond the depth limit; later calls reuse them.
TEST_F(ProcedureCallsTest, RunRecordsAreGivenBackOnEveryPathAndReused) {
  struct SCase {
    const char* pszName;
    uint32_t nProcedure;
    int32_t nArgument;
    int32_t nError;  // 0: the call returns Fib(12)
  };
  const SCase cases[] = {
      {"returns", kFib, 12, 0},
      {"raises five calls deep", kDown, 5, 1134},
      {"beyond the depth limit", kEndless, 0, int32_t(kErrStackExhausted)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CProcedureProject calls;
    calls.Add(Fibonacci());
    calls.Add(Down());
    calls.Add(Endless());
    ASSERT_TRUE(calls.bBuild());
    CInterpreterHarness run;
    run.context.m_bFlatRoadShut = true;  // a flat run takes no record
    calls.Attach(run.context);
    run.Load(CallText("OP_PUSH_INT32 " + std::to_string(c.nArgument) + "\n", 1, c.nProcedure) + "OP_RETURN_VALUE\n",
             600);
    const CRunRecords& records = run.context.m_runRecords;
    EXPECT_EQ(run.bRun(), c.nError == 0);
    if (c.nError) EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(records.nInUse(), 0u);
    const uint32_t nKept = records.nKept();
    EXPECT_GT(nKept, 0u);
    if (c.nError) continue;
    EXPECT_EQ(run.result.Get<int32_t>(), 144);
    ASSERT_TRUE(run.bRun());
    EXPECT_EQ(run.result.Get<int32_t>(), 144);
    EXPECT_EQ(records.nKept(), nKept);
  }
}

// Arguments given as values, as a list among values or as a list alone reach
// the parameters alike, in calls one after the other at the same depth.
TEST_F(ProcedureCallsTest, ArgumentsAsValuesOrAsListsReachTheParametersAlike) {
  // Weigh(a, b, c) = 100a + 10b + c.
  project.Add(sourcetest::Procedure(u"Weigh", u"", 15,
                                    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 100\nOP_MUL\nOP_PUSH_LOCAL_INT32 1\n"
                                    "OP_PUSH_INT32 10\nOP_MUL\nOP_ADD\nOP_PUSH_LOCAL_INT32 2\nOP_ADD\n"
                                    "OP_RETURN_VALUE\n",
                                    3));
  ASSERT_TRUE(project.bBuild());
  const struct {
    const char* pszCase;
    std::string arguments;
    uint32_t n;
  } cases[] = {
      {"values", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\n", 3},
      {"a list among values", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_MAKE_LIST_139 2\nOP_PUSH_INT32 3\n", 2},
      {"a list alone", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\nOP_MAKE_LIST_139 3\n", 1},
  };
  std::string text = "OP_PUSH_INT32 0\n";
  for (const auto& c : cases) text += CallText(c.arguments, c.n, 15) + "OP_ADD\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    ASSERT_TRUE(bRunMain(CallText(c.arguments, c.n, 15) + "OP_RETURN_VALUE\n"));
    EXPECT_EQ(h.result.Get<int32_t>(), 123);
  }
  ASSERT_TRUE(bRunMain(text + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(h.result.Get<int32_t>(), 369);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// A stop asked once from another thread ends a run of recursive calls,
// wherever in a call it lands (entering, running or leaving it): the run
// does not answer, and the records, instances, stack and depth are all
// given back. The run calls Fib(15) again and again, so that only the stop
// ends it; each round asks once and waits a bounded time.
TEST_F(ProcedureCallsTest, AStopAskedOnceEndsARecursionAtEveryLevel) {
  // The calls run flat, take the light road (the flat road shut), or
  // (their module's plan set to "not plain") the general one.
  for (const char* pszRoad : {"flat", "light", "general"}) {
    SCOPED_TRACE(pszRoad + std::string(" road"));
    const bool bFlat = pszRoad[0] == 'f', bGeneral = pszRoad[0] == 'g';
    CProcedureProject calls;
    calls.Add(Fibonacci());
    ASSERT_TRUE(calls.bBuild());
    if (bGeneral) {
      CCodeModule* pModule = CModuleOf(calls, kFib);
      pModule->SetCallPlan(pModule->pByteCode(), false);
    }
    CInterpreterHarness run;
    run.context.m_bFlatRoadShut = !bFlat && !bGeneral;
    calls.Attach(run.context);
    const std::string endless = "again:\n" + CallText("OP_PUSH_INT32 15\n", 1, kFib) + "OP_POP\nOP_JUMP @again\n";
    const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
    const int32_t nDepthBefore = run.context.m_nCallDepth;
    constexpr int kRounds = 30;
    constexpr auto kBound = std::chrono::seconds(10);
    for (int nRound = 0; nRound < kRounds; ++nRound) {
      SCOPED_TRACE("round " + std::to_string(nRound));
      run.Load(endless, 600);
      bool bAnswered = true;
      std::atomic<bool> bEnded{false};
      std::thread runner([&] {
        bAnswered = run.bRun();
        bEnded = true;
      });
      // On the light row the stop waits until a call has asked for the plan
      // too: a stop landing in the first descent, before any call returned
      // and left its record, would otherwise end every round on the general
      // road. On the flat row it waits for the flat plan and for the run to
      // be inside a call of Fib (main code's call of each round is made on
      // the general road, the calls inside it run flat), and then lands in a
      // flat run or between two (flat frames leave the call depth as it is).
      const std::atomic_ref<int32_t> depth(run.context.m_nCallDepth);
      const CCodeModule* pFib = CModuleOf(calls, kFib);
      const auto bReady = [&] {
        if (bFlat) return depth.load(std::memory_order_relaxed) >= nDepthBefore + 1 && pFib->nFlatPlan() == 1;
        return depth.load(std::memory_order_relaxed) >= nDepthBefore + 10 && (bGeneral || pFib->nCallPlan() == 1);
      };
      auto deadline = std::chrono::steady_clock::now() + kBound;
      while (!bReady() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (bFlat) std::this_thread::sleep_for(std::chrono::milliseconds(nRound % 3));
      run.context.RaiseState(kStateStopped);
      deadline = std::chrono::steady_clock::now() + kBound;
      while (!bEnded && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(bEnded) << "the stop was lost: state " << run.context.m_nState.load() << ", run flag "
                          << run.context.m_bRun.load();
      // Ends a run that lost its stop, so that the test itself ends.
      while (!bEnded) {
        run.context.RaiseState(kStateStopped);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      runner.join();
      EXPECT_FALSE(bAnswered);
      EXPECT_EQ(run.context.m_runRecords.nInUse(), 0u);
      EXPECT_EQ(run.context.nStackDepth(), 0u);
      EXPECT_EQ(run.context.m_pCallSave, nullptr);
      EXPECT_EQ(run.context.m_nCallDepth, nDepthBefore);
      EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
      if (HasFailure()) break;
    }
    EXPECT_EQ(CModuleOf(calls, kFib)->nCallPlan(), bGeneral ? 0 : 1) << "the light road was asked";
    if (bFlat) EXPECT_EQ(CModuleOf(calls, kFib)->nFlatPlan(), 1) << "a stop leaves the flat road open";
  }
}

// Procedures taking turns at one depth each start with their own locals,
// after a recursion that failed deep down too: Keep(n) answers n through a
// local of its own, Fresh() the sum of its two locals, which no call sets.
TEST_F(ProcedureCallsTest, ProceduresTakingTurnsAtOneDepthSeeNoLocalOfTheOther) {
  SProcedureSpec keep = sourcetest::Procedure(u"Keep", u"", 11,
                                              "OP_PUSH_LOCAL_INT32 0\nOP_STORE_LOCAL 1\nOP_PUSH_LOCAL_INT32 1\n"
                                              "OP_RETURN_VALUE\n",
                                              1);
  keep.locals.push_back(kInt);
  SProcedureSpec fresh = sourcetest::Procedure(
      u"Fresh", u"", 12, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n");
  fresh.locals = {kInt, kInt};
  project.Add(keep);
  project.Add(fresh);
  project.Add(Fibonacci());
  project.Add(Down());
  ASSERT_TRUE(project.bBuild());
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  EXPECT_FALSE(bRunMain(CallText("OP_PUSH_INT32 5\n", 1, kDown) + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(gRaised.nCode, 1134);
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore) << "every depth gave its instance back";
  // Keep(40) + Fresh() + Fib(3) + Fresh() + Keep(0) = 42.
  const std::string text = CallText("OP_PUSH_INT32 40\n", 1, 11) + CallText("", 0, 12) + "OP_ADD_INT\n" +
                           CallText("OP_PUSH_INT32 3\n", 1, kFib) + "OP_ADD_INT\n" + CallText("", 0, 12) +
                           "OP_ADD_INT\n" + CallText("OP_PUSH_INT32 0\n", 1, 11) + "OP_ADD_INT\nOP_RETURN_VALUE\n";
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(text)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 42);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
    EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  for (uint32_t nProcedure : {11u, 12u, kFib, kDown}) {
    const CCodeModule* pModule = project.pEntry(nProcedure)->pModule;
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(pModule->pRunningInstance(), nullptr) << nProcedure;
    for (const SCodeVariable& local : pModule->Locals()) EXPECT_EQ(local.name.nRefCount(), 1) << "name given back";
  }
}

// Tally(a, b) adds a to a local of its own, which each call starts at zero,
// and answers it plus b. Calls at one depth in a row: a text argument for a
// number is converted, and the calls before and after it take their own
// values; a local never carries a value over from the call before. What
// the calls kept between them is given back with the run.
TEST_F(ProcedureCallsTest, CallsInARowAtOneDepthStartFromTheirOwnArguments) {
  SProcedureSpec tally = sourcetest::Procedure(u"Tally", u"", 13,
                                               "OP_PUSH_LOCAL_INT32 2\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\n"
                                               "OP_STORE_LOCAL 2\nOP_PUSH_LOCAL_INT32 2\nOP_PUSH_LOCAL_INT32 1\n"
                                               "OP_ADD_INT\nOP_RETURN_VALUE\n",
                                               2);
  tally.locals.push_back(kInt);
  project.Add(tally);
  ASSERT_TRUE(project.bBuild());
  // Tally(1, 2) + Tally("40", 5) + Tally(100, 0) + Tally(1000, 0) = 1148.
  const std::string text = CallText("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\n", 2, 13) +
                           CallText("OP_PUSH_TEXT t:\"40\" d:0\nOP_PUSH_INT32 5\n", 2, 13) + "OP_ADD_INT\n" +
                           CallText("OP_PUSH_INT32 100\nOP_PUSH_INT32 0\n", 2, 13) + "OP_ADD_INT\n" +
                           CallText("OP_PUSH_INT32 1000\nOP_PUSH_INT32 0\n", 2, 13) + "OP_ADD_INT\nOP_RETURN_VALUE\n";
  ASSERT_TRUE(bRunMain(CallText("OP_PUSH_INT32 0\nOP_PUSH_INT32 0\n", 2, 13) + "OP_RETURN_VALUE\n"));
  const CCodeModule* pModule = project.pEntry(13)->pModule;
  ASSERT_NE(pModule, nullptr);
  const int32_t nModuleRefs = pModule->nRefCount();
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(text)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 1148);
    EXPECT_EQ(pModule->nRefCount(), nModuleRefs) << "no instance holds the module after the run";
    EXPECT_EQ(pModule->pRunningInstance(), nullptr);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    for (const SCodeVariable& local : pModule->Locals()) EXPECT_EQ(local.name.nRefCount(), 1) << "name given back";
  }
}

// A call made from outside any run (as the project runner calls) stays
// parked after it; when the debugger replaces its module's code in place
// meanwhile, the next call runs the new code.
TEST_F(ProcedureCallsTest, AParkedCallRunsTheCodeItsModuleWasGivenSince) {
  const auto scale = [](const char* pszFactor) {
    return sourcetest::Procedure(u"Scale", u"", 13,
                                 std::string("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 ") + pszFactor +
                                     "\nOP_MUL_INT\nOP_RETURN_VALUE\n",
                                 1);
  };
  project.Add(scale("2"));
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  // Scale(8): its result, or 0.
  const auto call = [&] {
    CXError error;
    EXPECT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(8, &error) && h.context.bPushInt32(1, &error));
    const bool bDone = h.context.CallProcedure(nullptr, project.pEntry(13), 1, true, 0) < kCallFailed;
    const int32_t nResult = bDone && h.context.nStackDepth() ? h.context.m_pStackTop[-1].Get<int32_t>() : 0;
    if (h.context.nStackDepth()) h.context.PopN(h.context.nStackDepth());
    return nResult;
  };
  EXPECT_EQ(call(), 16);
  EXPECT_EQ(call(), 16) << "the parked call resumed";
  fixture::CodeBytes bytes;
  ASSERT_TRUE(sourcetest::bModuleBytes(scale("3"), &bytes));
  CCodeModule& module = *project.pEntry(13)->pModule;
  auto* pCopy = static_cast<uint8_t*>(std::malloc(bytes.size()));
  ASSERT_NE(pCopy, nullptr);
  std::memcpy(pCopy, bytes.data(), bytes.size());
  CXError error;
  ASSERT_TRUE(module.bLoad(pCopy, uint32_t(bytes.size()), kLoadSameProcedure, module.StringMode(), &error));
  EXPECT_EQ(call(), 24);
  EXPECT_EQ(call(), 24);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// Counts the destructors run, with the number of instances of the class
// alive at the first one.
class CCountedDestructors final : public IInstanceProcedures {
 public:
  explicit CCountedDestructors(const CClassDescription& c) : m_class(c) {}
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  int32_t nDestruct(CInstance*, CExecContext*) noexcept override {
    if (nCalls++ == 0) nLiveAtFirst = m_class.m_nLiveInstances.load();
    return 1;
  }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return true; }
  int nCalls = 0;
  int32_t nLiveAtFirst = -1;

 private:
  const CClassDescription& m_class;
};

// Make() answers 1 and holds a local of class Order by value: the call
// makes its instance and, when it returns, destroys it before the caller
// goes on, though the frame's room is kept for the next call.
TEST_F(ProcedureCallsTest, AnObjectLocalIsDestroyedWhenItsCallReturns) {
  CClassDescription* pClass = testclasses::NewClass(u"Order");
  testclasses::AddVariable(pClass, u"X", 0);
  testclasses::Finish(pClass);
  struct SClassWorld {
    explicit SClassWorld(CClassDescription* pClass) : types(pClass), runner(*pClass), pClass(pClass) {
      SetDefaultTypeContext(&types);
      SetInstanceProcedures(&runner);
    }
    ~SClassWorld() {
      SetInstanceProcedures(pSavedRunner);
      SetDefaultTypeContext(pSaved);
      testclasses::Free({pClass});
    }
    IValueTypeContext* pSaved = pDefaultTypeContext();
    IInstanceProcedures* pSavedRunner = pInstanceProcedures();
    testclasses::CKnownClass types;
    CCountedDestructors runner;
    CClassDescription* pClass;
  } world(pClass);
  CBinaryStream order(64);
  ASSERT_TRUE(order.WriteInt16(int16_t(37)) && order.WriteStringRecord(u"Order"));
  SProcedureSpec make = sourcetest::Procedure(u"Make", u"", 13, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n");
  make.locals = {fixture::CodeBytes(order.pData(), order.pData() + order.nSize())};
  project.Add(make);
  ASSERT_TRUE(project.bBuild());
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  const std::string text = CallText("", 0, 13) + CallText("", 0, 13) + "OP_ADD_INT\nOP_RETURN_VALUE\n";
  for (int nRun = 1; nRun <= 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(text)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 2);
    EXPECT_EQ(world.runner.nCalls, 2 * nRun) << "one destructor per call";
    EXPECT_EQ(world.runner.nLiveAtFirst, 1) << "the first call's instance goes before the second call makes its own";
    EXPECT_EQ(pClass->m_nLiveInstances.load(), 0);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
  }
}

// A fixed-array local returned by its procedure reaches the caller as an
// array of its own: its frame (and the local's storage) goes at the return,
// and the next call of the same procedure fills a new local.
TEST_F(ProcedureCallsTest, AReturnedFixedArrayOutlivesItsCall) {
  // Types whose arrays describe themselves in the stream.
  struct SArrayTypes final : testtypes::CEmptyTypeContext {
    SArrayTypes() { SetDefaultTypeContext(this); }
    ~SArrayTypes() {
      SetDefaultTypeContext(pSaved);
      for (CArrayDescription* p : made) p->Release();
    }
    IValueTypeDescription* pCreateStructureDescription(bool) noexcept override {
      made.push_back(new CArrayDescription);
      return made.back();
    }
    IValueTypeContext* pSaved = pDefaultTypeContext();
    std::vector<CArrayDescription*> made;
  } types;
  CValueType type = composite::ArrayType(kVtFixedArray, {3});
  CBinaryStream bytes(64);
  ASSERT_TRUE(type.Write(bytes, 0, nullptr));
  // Table(n): its local holds n, n + 1 and n + 2 and is returned.
  SProcedureSpec table = sourcetest::Procedure(
      u"Table", u"", 14,
      "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\n"
      "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_ADD_INT\nOP_MAKE_LIST_139 3\nOP_STORE_LOCAL 1\n"
      "OP_PUSH_LOCAL 1\nOP_RETURN_VALUE\n",
      1);
  table.locals.push_back(fixture::CodeBytes(bytes.pData(), bytes.pData() + bytes.nSize()));
  project.Add(table);
  ASSERT_TRUE(project.bBuild());
  const struct {
    const char* pszCase;
    std::string text;
    int32_t anExpected[3];
  } cases[] = {
      {"returned to the caller", CallText("OP_PUSH_INT32 7\n", 1, 14) + "OP_RETURN_VALUE\n", {7, 8, 9}},
      {"a second call in between",
       CallText("OP_PUSH_INT32 7\n", 1, 14) + CallText("OP_PUSH_INT32 20\n", 1, 14) + "OP_POP\nOP_RETURN_VALUE\n",
       {7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    ASSERT_TRUE(bRunMain(c.text)) << gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(h.result.nKind(), kVtDynamicArray);
    auto* pArray = static_cast<CArray*>(h.result.pPointer());
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->nCount(), 3u);
    EXPECT_EQ(pArray->nRefCount(), 1) << "the caller's alone";
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(LoadStorage<int32_t>(pArray->pElementAtLinear(i)), c.anExpected[i]);
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
  type.Release();
}

// Wide(n): sets a context-wide handling label, then answers n.
constexpr uint32_t kWide = 5;
SProcedureSpec Wide() {
  SProcedureSpec spec = Fibonacci();
  spec.name = u"Wide";
  spec.nObjectLow = kWide;
  spec.text = "0x1e b:2 j:@body\nOP_PUSH_INT32 0\nOP_RETURN_VALUE\nbody:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n";
  return spec;
}

// A call's running code lives in a record the next call at its depth
// takes over: nothing the context keeps may still name it once the call
// has returned.
TEST_F(ProcedureCallsTest, NothingKeptNamesTheRunningCodeOfAReturnedCall) {
  project.Add(Wide());
  ASSERT_TRUE(project.bBuild());
  ASSERT_TRUE(bRunMain(CallText("OP_PUSH_INT32 9\n", 1, kWide) + "OP_RETURN_VALUE\n")) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 9);
  EXPECT_EQ(h.context.m_pHeldInstance, nullptr);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
  ASSERT_TRUE(h.bRun()) << "a second call reuses the record";
  EXPECT_EQ(h.result.Get<int32_t>(), 9);
  EXPECT_EQ(h.context.m_pHeldInstance, nullptr);
}

}  // namespace

namespace {

// The 17 bytes of an unresolved call of (low, 0, code) and of its resolved form.
std::vector<uint8_t> UnresolvedBytes(uint32_t nLow, uint32_t nCode, uint32_t nFlags) {
  std::vector<uint8_t> bytes(17);
  const uint32_t words[4] = {nLow, 0, nCode, nFlags};
  bytes[0] = kOpCallProcUnresolved;
  std::memcpy(bytes.data() + 1, words, sizeof words);
  return bytes;
}
std::vector<uint8_t> ResolvedBytes(const CCodeEntry* pEntry, uint32_t nCode, uint32_t nFlags) {
  std::vector<uint8_t> bytes = UnresolvedBytes(0, nCode, nFlags);
  bytes[0] = kOpCallProc;
  const uint32_t nAddress = uint32_t(reinterpret_cast<uintptr_t>(pEntry));
  std::memcpy(bytes.data() + 1, &nAddress, 4);
  return bytes;
}
std::vector<uint8_t> BytesAt(const uint8_t* p, size_t n = 17) { return {p, p + n}; }

TEST_F(ProcedureCallsTest, CallInstructionRewritesItselfAtItsFirstResolution) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  // The call follows the result slot and the two pushes (1 + 5 + 5 bytes).
  constexpr size_t kCallAt = 11;
  const std::string text = CallText("OP_PUSH_INT32 10\n", 1, kFib) + "OP_RETURN_VALUE\n";
  project.Attach(h.context);
  h.Load(text, 600);
  const uint8_t* pCall = h.block.pCode + kCallAt;
  EXPECT_EQ(BytesAt(pCall), UnresolvedBytes(kFib, 0x00010001, 2));
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 55);
  CCodeEntry* pFib = project.pEntry(kFib);
  EXPECT_EQ(BytesAt(pCall), ResolvedBytes(pFib, 0x00010001, 2));
  // The callee's own calls were rewritten too; the bytes behind stay.
  const uint8_t* pFibCode = pFib->pModule->pByteCode();
  const std::vector<uint8_t> resolved = ResolvedBytes(pFib, 0x00010001, 2);
  size_t nResolved = 0;
  for (size_t i = 0; i + 17 <= pFib->pModule->nCodeLength(); ++i)
    if (BytesAt(pFibCode + i) == resolved) ++nResolved;
  EXPECT_EQ(nResolved, 2u);
  // The resolved form runs without a lookup: the entry's numbers may change.
  pFib->nObjectLow = 99;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 55);
  pFib->nObjectLow = kFib;
}

TEST_F(ProcedureCallsTest, UnknownProcedureIsRaisedAndLeavesTheInstruction) {
  ASSERT_TRUE(project.bBuild());
  const std::string text = CallText("OP_PUSH_INT32 10\n", 1, 77) + "OP_RETURN_VALUE\n";
  EXPECT_FALSE(bRunMain(text));
  EXPECT_EQ(gRaised.nCode, 1134);
  EXPECT_EQ(h.block.pCode[11], kOpCallProcUnresolved);
}

// Add(a, b = 5): a + b, with a incremented in place.
SProcedureSpec AddWithOptional(std::vector<uint8_t> byReference = {}) {
  SProcedureSpec spec;
  spec.name = u"Add";
  spec.nObjectLow = 2;
  spec.nMandatory = 1;
  spec.nDeclared = 2;
  spec.locals = {kInt, kInt};
  spec.byReference = std::move(byReference);
  spec.text = "OP_INC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n";
  return spec;
}

TEST_F(ProcedureCallsTest, ArgumentsByValueByReferenceAndOptional) {
  struct SCase {
    const char* pszWhat;
    bool bByReference;
    std::string arguments;
    uint32_t n;
    int32_t nResult;
    int32_t nLocalAfter;  // the caller's local 0 (10 before the call)
  } const cases[] = {
      {"by value", false, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\n", 2, 12, 10},
      {"by reference", true, "OP_REF_LOCAL 0\nOP_PUSH_INT32 1\n", 2, 12, 11},
      {"a variable given by value", false, "OP_REF_LOCAL 0\nOP_PUSH_INT32 1\n", 2, 12, 10},
      {"optional left out by count", false, "OP_PUSH_LOCAL_INT32 0\n", 1, 11, 10},
      {"optional left out in place", false, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_EMPTY\n", 2, 11, 10},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CProcedureProject local;
    local.Add(AddWithOptional(c.bByReference ? std::vector<uint8_t>{0} : std::vector<uint8_t>{}));
    ASSERT_TRUE(local.bBuild());
    CInterpreterHarness run;
    run.AddLocal(kTypeInt32);
    local.Attach(run.context);
    run.Load("OP_PUSH_INT32 10\nOP_STORE_LOCAL 0\n" + CallText(c.arguments, c.n, 2) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(run.bRun());
    EXPECT_EQ(run.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(run.nLocalInt32(0), c.nLocalAfter);
    EXPECT_EQ(run.context.nStackDepth(), 0u);
  }
}

// A call whose binding fails leaves nothing behind: the calls after it at
// the same depth bind their arguments afresh, by value and by reference,
// and every instance and shared name is given back.
TEST_F(ProcedureCallsTest, ACallAfterAFailedBindingRunsAndNothingIsLeft) {
  project.Add(AddWithOptional({0}));
  ASSERT_TRUE(project.bBuild());
  h.AddLocal(kTypeInt32);
  struct SStep {
    const char* pszWhat;
    std::string arguments;
    int32_t nError;  // 0: the call answers nResult
    int32_t nResult;
    int32_t nLocalAfter;  // the caller's local 0 (10 before the call)
  } const steps[] = {
      {"mandatory argument left out", "OP_PUSH_EMPTY\nOP_PUSH_INT32 1\n", int32_t(kErrMissingArgument), 0, 10},
      {"by reference after the failure", "OP_REF_LOCAL 0\nOP_PUSH_INT32 1\n", 0, 12, 11},
      {"by value after it", "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\n", 0, 13, 10},
  };
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.pszWhat);
    gRaised = {};
    EXPECT_EQ(bRunMain("OP_PUSH_INT32 10\nOP_STORE_LOCAL 0\n" + CallText(step.arguments, 2, 2) + "OP_RETURN_VALUE\n"),
              step.nError == 0);
    if (step.nError) {
      EXPECT_EQ(gRaised.nCode, step.nError);
    } else {
      EXPECT_EQ(h.result.Get<int32_t>(), step.nResult);
    }
    EXPECT_EQ(h.nLocalInt32(0), step.nLocalAfter);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
    EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  const CCodeModule* pModule = project.pEntry(2)->pModule;
  ASSERT_NE(pModule, nullptr);
  for (const SCodeVariable& local : pModule->Locals()) EXPECT_EQ(local.name.nRefCount(), 1) << "name given back";
}

TEST_F(ProcedureCallsTest, ResultsAreConvertedOrRequired) {
  struct SCase {
    const char* pszWhat;
    std::string body;
    fixture::CodeBytes returnType;
    uint32_t nFlags;
    int32_t nError;   // 0: the call succeeds
    uint16_t nKind;   // of the value the caller returns
  } const cases[] = {
      {"integer as it comes", "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n", {}, 2, 0, kTypeInt32},
      {"converted to the declared real", "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n", {12, 0}, 2, 0, kTypeReal64},
      {"no value and none wanted", "OP_RETURN\n", {}, 0, 0, kTypeInt32},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CProcedureProject local;
    SProcedureSpec spec;
    spec.name = u"Answer";
    spec.nObjectLow = 3;
    spec.text = c.body;
    spec.returnType = c.returnType;
    local.Add(spec);
    ASSERT_TRUE(local.bBuild());
    CInterpreterHarness run;
    local.Attach(run.context);
    // Without a wanted result the caller answers 1 itself.
    const std::string after = c.nFlags ? "OP_RETURN_VALUE\n" : "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n";
    run.Load(CallText("", 0, 3, 0x00010001, c.nFlags) + after, 600);
      const bool bRan = run.bRun();
    if (c.nError) {
      EXPECT_FALSE(bRan);
      EXPECT_EQ(gRaised.nCode, c.nError);
      continue;
    }
    ASSERT_TRUE(bRan);
    EXPECT_EQ(run.result.nKind(), c.nKind);
    if (c.nKind == kTypeReal64) {
      EXPECT_EQ(run.result.Get<double>(), 7.0);
    }
    EXPECT_EQ(run.context.nStackDepth(), 0u);
  }
}

// Several values returned into a declared list take its element types in
// order.
TEST_F(ProcedureCallsTest, ValuesReturnedIntoADeclaredListTakeItsElementTypes) {
  // List form of the return type: a list of two types, as given.
  auto ListOf = [](uint8_t nFirst, uint8_t nSecond) {
    return fixture::CodeBytes{18, 0, 0, 0, 0, 0, 0, 0, 139, 0, 2, 0, 0, 0, nFirst, 0, nSecond, 0};
  };
  struct SCase {
    const char* pszWhat;
    std::string values;
    fixture::CodeBytes returnType;
    int32_t nError;  // 0: the call succeeds
    uint16_t nFirst, nSecond;
  } const cases[] = {
      {"an integer and a text", "OP_PUSH_TYPED_CONST w:12 w:2 f64:3.0\nOP_PUSH_INT32 4\n", ListOf(8, 16), 0,
       kTypeInt32, kTypeString},
      {"a real and an integer", "OP_PUSH_INT32 3\nOP_PUSH_TYPED_CONST w:12 w:2 f64:4.0\n", ListOf(12, 8), 0,
       kTypeReal64, kTypeInt32},
      // Refused, and nothing is left behind.
      {"an integer for a structure", "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\n", ListOf(36, 8), 1004, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CProcedureProject local;
    SProcedureSpec spec;
    spec.name = u"Pair";
    spec.nObjectLow = 3;
    spec.text = c.values + "OP_MAKE_LIST_139 2\nOP_RETURN_VALUE\n";
    spec.returnType = c.returnType;
    spec.nReturnTypeFormat = 2;
    local.Add(spec);
    ASSERT_TRUE(local.bBuild());
    CInterpreterHarness run;
    local.Attach(run.context);
    run.Load(CallText("", 0, 3) + "OP_RETURN_VALUE\n", 600);
    const bool bRan = run.bRun();
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    if (c.nError) {
      EXPECT_FALSE(bRan);
      EXPECT_EQ(gRaised.nCode, c.nError);
      continue;
    }
    ASSERT_TRUE(bRan) << gRaised.nCode;
    ASSERT_EQ(run.result.nKind(), kSlotList);
    ASSERT_EQ(run.result.Get<uint32_t>(4), 2u);
    const auto* pValues = run.result.Get<CStackEntry*>(0);
    EXPECT_EQ(pValues[0].nKind(), c.nFirst);
    EXPECT_EQ(pValues[1].nKind(), c.nSecond);
    run.result.Clear(&run.context);
  }
}

// Outside an embedded run a wanted result must be given (1005); an empty
// procedure gives none either unless the flags excuse it.
TEST_F(ProcedureCallsTest, AWantedResultThatIsNotGivenFails) {
  struct SCase {
    const char* pszWhat;
    uint32_t nProcedure;
    bool bWithResult;
    uint32_t nFlags;
    int32_t nStatus;
    int32_t nError;
    uint32_t nDepthAfter;  // of the two slots pushed
  } const cases[] = {
      {"code that returns nothing", 3, true, 0, kCallFailed, 1005, 1},
      {"the same, no result wanted", 3, false, 0, kCallDone, 0, 0},
      {"empty code", 4, true, 0, kCallFailed, 1005, 2},
      {"empty code, excused by the flags", 4, true, kCallEmptyNeedsNoResult, kCallNothingRun, 0, 0},
      {"empty code, no result wanted", 4, false, 0, kCallNothingRun, 0, 0},
  };
  SProcedureSpec spec;
  spec.name = u"Nothing";
  spec.nObjectLow = 3;
  spec.text = "OP_PUSH_INT32 1\nOP_POP\nOP_RETURN\n";
  project.Add(spec);
  spec.name = u"Empty";
  spec.nObjectLow = 4;
  spec.text = "OP_RETURN\n";
  project.Add(spec);
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  CExecContext& c = h.context;
  c.m_nRunFlags = 0;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszWhat);
    c.m_clError.Reset();
    ASSERT_TRUE(c.bPushEmpty(&c.m_clError));
    ASSERT_TRUE(c.bPushInt32(0, &c.m_clError));
    EXPECT_EQ(c.CallProcedure(nullptr, project.pEntry(k.nProcedure), 0, k.bWithResult, k.nFlags), k.nStatus);
    EXPECT_EQ(c.m_clError.nCode, k.nError);
    EXPECT_EQ(c.nStackDepth(), k.nDepthAfter);
    c.PopN(c.nStackDepth());
  }
}

TEST_F(ProcedureCallsTest, ProcedureOfAnotherModuleAndOfACollection) {
  // Outer (module 4) calls Inner of a collection of procedures.
  constexpr uint32_t kCollectionCode = 0x000B0002;
  SProcedureSpec inner;
  inner.name = u"Inner";
  inner.owner = u"COL_Util";
  inner.nObjectLow = 5;
  inner.nCodeId = kCollectionCode;
  inner.nMandatory = inner.nDeclared = 1;
  inner.locals = {kInt};
  inner.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_MUL_INT\nOP_RETURN_VALUE\n";
  SProcedureSpec outer;
  outer.name = u"Outer";
  outer.nObjectLow = 4;
  outer.text = CallText("OP_PUSH_INT32 14\n", 1, 5, kCollectionCode) + "OP_RETURN_VALUE\n";
  project.Add(inner);
  project.Add(outer);
  ASSERT_TRUE(project.bBuild(7));
  ASSERT_TRUE(bRunMain(CallText("", 0, 4) + "OP_RETURN_VALUE\n"));
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  // By name too: the collection's procedure without its owner.
  CCodeEntry* pFound = nullptr;
  EXPECT_TRUE(h.context.bFindProcedure(u"Inner", u"", &pFound));
  EXPECT_EQ(pFound, project.pEntry(5, kCollectionCode));
  EXPECT_FALSE(h.context.bFindProcedure(u"Nowhere", u"", &pFound));
  EXPECT_EQ(h.context.m_clError.nCode, 1027);
}

TEST_F(ProcedureCallsTest, ThreadsRunningTheSameCodeRewriteItOnce) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  constexpr int kThreads = 4;
  std::vector<int32_t> results(kThreads, 0);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CInterpreterHarness run;
      project.Attach(run.context);
      run.Load(CallText("OP_PUSH_INT32 15\n", 1, kFib) + "OP_RETURN_VALUE\n", 600);
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      if (run.bRun()) results[t] = run.result.Get<int32_t>();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int32_t n : results) EXPECT_EQ(n, 610);
  CCodeEntry* pFib = project.pEntry(kFib);
  const uint8_t* pCode = pFib->pModule->pByteCode();
  const std::vector<uint8_t> resolved = ResolvedBytes(pFib, 0x00010001, 2);
  size_t nResolved = 0;
  for (size_t i = 0; i + 17 <= pFib->pModule->nCodeLength(); ++i)
    if (BytesAt(pCode + i) == resolved) ++nResolved;
  EXPECT_EQ(nResolved, 2u);
}

TEST_F(ProcedureCallsTest, CallSavesRestoreTheCallersState) {
  CExecContext& c = h.context;
  CRunningCode* pOuter = reinterpret_cast<CRunningCode*>(0x1000);
  c.m_pCodeInstance = pOuter;
  c.m_pArgBase = c.m_pStackBase;
  c.m_nCodeVersion = 600;
  c.m_CallCompare[0] = 3;
  SCallSave save{nullptr, nullptr, nullptr};
  c.SaveCallState(save);
  EXPECT_EQ(c.m_pCallSave, &save);
  c.m_pCodeInstance = nullptr;
  c.m_pArgBase = nullptr;
  c.m_nCodeVersion = 100;
  c.m_CallCompare[0] = 0;
  c.RestoreCallState();
  EXPECT_EQ(c.m_pCodeInstance, pOuter);
  EXPECT_EQ(c.m_pArgBase, c.m_pStackBase);
  EXPECT_EQ(c.m_nCodeVersion, 600u);
  EXPECT_EQ(c.m_CallCompare[0], 3u);
  EXPECT_EQ(c.m_pCallSave, nullptr);
  c.m_pCodeInstance = nullptr;
  c.m_pArgBase = nullptr;
}

TEST_F(ProcedureCallsTest, InsertSlotsOpensEmptySlotsBelowTheTop) {
  CExecContext& c = h.context;
  ASSERT_TRUE(c.InsertSlots(0, 1));  // count 0: one empty slot pushed
  EXPECT_EQ(c.nStackDepth(), 1u);
  EXPECT_EQ(c.m_pStackTop[-1].nKind(), 0);
  ASSERT_TRUE(c.bPushInt32(4, &c.m_clError));
  ASSERT_TRUE(c.InsertSlots(1, 2));
  ASSERT_EQ(c.nStackDepth(), 4u);
  EXPECT_EQ(c.m_pStackTop[-1].Get<int32_t>(), 4);
  EXPECT_EQ(c.m_pStackTop[-2].nKind(), 0);
  EXPECT_FALSE(c.InsertSlots(5, 1));  // fewer slots than asked
  c.PopN(4);
}

}  // namespace

namespace {

// An event that calls procedures runs in a message frame while a call is in
// progress: the call's state is the same after it.
TEST_F(ProcedureCallsTest, AnEventReenteringTheContextLeavesTheCallStateAsItWas) {
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  h.Load(CallText("OP_PUSH_INT32 12\n", 1, kFib) + "OP_RETURN_VALUE\n", 600);
  CExecContext& c = h.context;
  // The state of a call in progress.
  SCodeBlock outerBlock;
  CRunningCode outer(&outerBlock);
  ASSERT_TRUE(c.bPushInt32(1, &c.m_clError));
  SCallSave save{nullptr, nullptr, nullptr};
  c.SaveCallState(save);
  c.m_pCodeInstance = &outer;
  c.m_pArgBase = c.m_pStackTop - 1;
  CStackEntry* pTop = c.m_pStackTop;
  // The event.
  CStackEntry result{};
  result.SetEmpty();
  ASSERT_TRUE(c.bRunInstance(h.code.get(), nullptr, &result, false));
  EXPECT_EQ(result.Get<int32_t>(), 144);
  EXPECT_EQ(c.m_pCodeInstance, &outer);
  EXPECT_EQ(c.m_pArgBase, pTop - 1);
  EXPECT_EQ(c.m_pCallSave, &save);
  EXPECT_EQ(c.m_pStackTop, pTop);
  EXPECT_EQ(c.m_nMessageDepth, 0);
  c.RestoreCallState();
  c.Pop();
}

}  // namespace

namespace {

// A run without a result slot (an event) gives its return value to the
// context's result value, converted to the declared return type; the
// value is then taken, so a later return writes nothing.
TEST(ResultWithoutSlot, GoesToTheResultValueOnce) {
  struct SCase {
    const char* pszWhat;
    uint16_t nDeclared;  // 0: no return type
    uint16_t nKind;
  } const cases[] = {
      {"as it comes", 0, kTypeInt32},
      {"converted to the declared real", kTypeReal64, kTypeReal64},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    h.Load("OP_PUSH_INT32 7\nOP_SET_RESULT\nOP_PUSH_INT32 8\nOP_RETURN_VALUE\n", 600);
    if (c.nDeclared) h.block.returnType = CValueType(c.nDeclared, 0);
    CTypedValue value;
    h.context.m_pResultValue = &value;
    h.Execute();
    EXPECT_EQ(h.context.m_pResultValue, nullptr);
    EXPECT_EQ(value.nType(), c.nKind);
    CStackEntry slot{};
    ASSERT_TRUE(slot.bFromTypedValue(value));
    EXPECT_EQ(c.nKind == kTypeInt32 ? double(slot.Get<int32_t>()) : slot.Get<double>(), 7.0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

namespace {

// Kind(x), three codes of one element: 1 for an integer, 2 for a text,
// 3 for an integer and a text; the codes' names as given.
void AddKinds(CProcedureProject& project, const std::array<const char16_t*, 3>& names) {
  const fixture::CodeBytes kText = {16, 0};
  const std::vector<fixture::CodeBytes> parameters[] = {{kInt}, {kText}, {kInt, kText}};
  for (uint32_t i = 0; i < 3; ++i) {
    SProcedureSpec spec;
    spec.name = names[i];
    spec.nObjectLow = 9;
    spec.nCodeId = 0x00010001 + i;
    spec.locals = parameters[i];
    spec.nMandatory = spec.nDeclared = uint8_t(spec.locals.size());
    spec.text = "OP_PUSH_INT32 " + std::to_string(i + 1) + "\nOP_RETURN_VALUE\n";
    project.Add(spec);
  }
}

TEST_F(ProcedureCallsTest, ACallWithoutCodeNumberChoosesTheOverloadByItsArguments) {
  constexpr uint32_t kNoCode = 0xffffffffu;
  constexpr uint32_t kPrepareAndResult = 0x42;
  struct SCase {
    const char* pszWhat;
    std::string arguments;
    uint32_t n;
    int32_t nResult;  // 0: no overload fits
  } const cases[] = {
      {"an integer", "OP_PUSH_INT32 5\n", 1, 1},
      {"a text", "OP_PUSH_TEXT t:\"five\" d:0\n", 1, 2},
      {"an integer and a text", "OP_PUSH_INT32 5\nOP_PUSH_TEXT t:\"five\" d:0\n", 2, 3},
      {"three arguments", "OP_PUSH_INT32 5\nOP_PUSH_INT32 5\nOP_PUSH_INT32 5\n", 3, 0},
  };
  // The codes' names differ in case and accents: all are overloads still.
  const std::array<const char16_t*, 3> namings[] = {{u"Kind", u"Kind", u"Kind"}, {u"Kind", u"KIND", u"k\u00efnd"}};
  for (const auto& names : namings) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.pszWhat);
      SCOPED_TRACE(std::u16string(names[1]) == names[0] ? "one spelling" : "spellings differ");
      CProcedureProject kinds;
      AddKinds(kinds, names);
      ASSERT_TRUE(kinds.bBuild());
      CInterpreterHarness run;
      kinds.Attach(run.context);
      const std::string call = CallText(c.arguments, c.n, 9, kNoCode, kPrepareAndResult) + "OP_RETURN_VALUE\n";
      run.Load(call, 600);
      // Twice: unresolved, then through the rewritten form.
      for (int nRun = 0; nRun < 2; ++nRun) {
        const bool bRan = run.bRun();
        EXPECT_EQ(bRan, c.nResult != 0);
        if (bRan) {
          EXPECT_EQ(run.result.Get<int32_t>(), c.nResult);
        } else {
          EXPECT_EQ(gRaised.nCode, 1037);
        }
        EXPECT_EQ(run.context.nStackDepth(), 0u);
      }
    }
  }
}

// A list among the arguments gives its values as arguments, and the
// overload is then chosen for them, even by a call that names its code.
TEST_F(ProcedureCallsTest, AListArgumentGivesItsValuesAndTheOverloadIsChosenForThem) {
  struct SCase {
    const char* pszWhat;
    std::string arguments;
    uint32_t n;
    int32_t nResult;  // the code that ran
  } const cases[] = {
      {"a list of an integer and a text", "OP_PUSH_INT32 5\nOP_PUSH_TEXT t:\"five\" d:0\n0x65 b:2\n", 1, 3},
      {"an empty list between an integer and a text", "OP_PUSH_INT32 5\n0x65 b:0\nOP_PUSH_TEXT t:\"five\" d:0\n",
       3, 3},
      {"no list: the code named", "OP_PUSH_INT32 5\n", 1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CProcedureProject kinds;
    AddKinds(kinds, {u"Kind", u"Kind", u"Kind"});
    ASSERT_TRUE(kinds.bBuild());
    CInterpreterHarness run;
    kinds.Attach(run.context);
    // The call names the first code (one integer).
    run.Load(CallText(c.arguments, c.n, 9) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(run.bRun()) << gRaised.nCode;
    EXPECT_EQ(run.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(run.context.nStackDepth(), 0u);
  }
}

}  // namespace
