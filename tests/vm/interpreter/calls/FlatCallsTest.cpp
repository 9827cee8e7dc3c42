#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/calls/FlatCalls.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/calls/LightCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::ProcedureOf;
using sourcetest::SProcedureSpec;

const fixture::CodeBytes& kInt = sourcetest::kInt32Local;
const fixture::CodeBytes& kInt64 = sourcetest::kInt64Local;
const fixture::CodeBytes& kReal = sourcetest::kReal64Local;
const fixture::CodeBytes& kText = sourcetest::kTextLocal;

CCodeModule* pModuleOf(CProcedureProject& project, uint32_t nLow) {
  CCodeModule* pModule = nullptr;
  CXError error;
  EXPECT_EQ(project.store.nGetModule(project.pEntry(nLow), &pModule, false, &error), kModuleReady);
  return pModule;
}

std::string Pushes(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "OP_PUSH_INT32 1\n";
  return text;
}

std::string Pops(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "OP_POP\n";
  return text;
}

// Fib(n): n below 2 answers n, else Fib(n - 1) + Fib(n - 2).
constexpr uint32_t kFib = 1;
SProcedureSpec Fibonacci() {
  return ProcedureOf(u"Fib", kFib, {kInt}, 1,
                     "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @recurse\n"
                     "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\nrecurse:\n" +
                         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kFib) +
                         CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_SUB_INT\n", 1, kFib) +
                         "OP_ADD_INT\nOP_RETURN_VALUE\n");
}

// Main code that makes the call n times from one instruction (whose first
// run resolves it) and answers the last call's result.
// Its two locals (the count and the result) are the harness's first two.
std::string Repeated(const std::string& call, int n) {
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nagain:\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 " + std::to_string(n) +
         "\nOP_LT_INT_JUMP_IF_FALSE @done\n" + call +
         "OP_STORE_LOCAL 1\nOP_INC_LOCAL_INT32 0\nOP_JUMP @again\ndone:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n";
}

void LoadRepeated(CInterpreterHarness& h, const std::string& call, int n) {
  h.AddLocal(8);
  h.AddLocal(8);
  h.Load(Repeated(call, n), 600);
}

int64_t nAnswer(const CStackEntry& result) {
  return result.nCode() == 9 ? result.Get<int64_t>() : result.Get<int32_t>();
}

// The code check of the flat road: plain code runs flat only when the loop
// may run it without checking it again.
TEST(FlatCalls, TheCodeCheckAdmitsOnlyCodeTheLoopRunsUnchecked) {
  struct SCase {
    const char* pszName;
    std::vector<fixture::CodeBytes> locals;
    std::string text;
    bool bFlat;
    fixture::CodeBytes returnType = {};
  };
  const std::string call = "OP_CALL_PROC_UNRESOLVED d:1 d:0 d:65537 d:2\n";
  const std::vector<SCase> cases = {
      {"a recursion", {kInt}, Fibonacci().text, true},
      {"reals and 64-bit integers", {kReal, kInt64},
       "OP_PUSH_LOCAL_REAL8 0\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_MUL_REAL\nOP_RETURN_VALUE\n", true},
      {"a declared 32-bit result", {kInt}, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", true, kInt},
      {"a declared text result", {kInt}, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", false, kText},
      {"a text local", {kInt, kText}, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", false},
      {"an integer product", {kInt}, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_MUL_INT\nOP_RETURN_VALUE\n", false},
      {"a slot taken below the code's own", {}, "OP_POP\nOP_RETURN\n", false},
      {"a return with nothing to return", {}, "OP_RETURN_VALUE\n", false},
      {"an operand short for an addition", {}, "OP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n", false},
      {"two roads meeting with other slots", {},
       "OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @end\nOP_POP\nend:\nOP_RETURN\n",
       false},
      {"two roads meeting alike", {},
       "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @end\nOP_NOP\nend:\nOP_RETURN\n", true},
      {"a road past the code's end", {}, "OP_PUSH_INT32 1\nOP_POP\n", false},
      {"an endless loop", {}, "again:\nOP_JUMP @again\n", true},
      {"a local the code does not have", {kInt}, "OP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n", false},
      {"a real read as a 32-bit integer", {kReal}, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", false},
      {"a 64-bit integer stepped", {kInt64}, "OP_INC_LOCAL_INT32 0\nOP_RETURN\n", false},
      {"a store into a local it does not have", {kInt}, "OP_PUSH_INT32 1\nOP_STORE_LOCAL 1\nOP_RETURN\n", false},
      {"32 slots at once", {}, Pushes(32) + Pops(31) + "OP_RETURN_VALUE\n", true},
      {"33 slots at once", {}, Pushes(33) + Pops(32) + "OP_RETURN_VALUE\n", false},
      {"a call of a counted frame", {}, "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\n" + call + "OP_RETURN_VALUE\n", true},
      {"a call whose count is no constant", {kInt},
       "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\n" + call + "OP_RETURN_VALUE\n", false},
      {"a call a jump lands on", {},
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_JUMP @call\nOP_PUSH_INT32 0\ncall:\n" + call + "OP_RETURN_VALUE\n", false},
      {"a call short of its frame", {}, "OP_PUSH_INT32 0\n" + call + "OP_RETURN_VALUE\n", false},
      {"a call with one argument", {}, "OP_PUSH_EMPTY\nOP_PUSH_INT32 7\nOP_PUSH_INT32 1\n" + call + "OP_RETURN_VALUE\n",
       true},
      {"a call counting more than it has", {},
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 7\nOP_PUSH_INT32 2\n" + call + "OP_RETURN_VALUE\n", false},
      {"a call asking more than its result", {},
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_PROC_UNRESOLVED d:1 d:0 d:65537 d:3\nOP_RETURN_VALUE\n", false},
      {"a call wanting no result", {},
       "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_PROC_UNRESOLVED d:1 d:0 d:65537 d:0\nOP_RETURN\n", true},
  };
  uint32_t nLow = 100;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    SProcedureSpec spec = ProcedureOf(u"Checked", ++nLow, c.locals, 0, c.text);
    spec.returnType = c.returnType;
    CProcedureProject project;
    project.Add(spec);
    ASSERT_TRUE(project.bBuild());
    CCodeModule* pModule = pModuleOf(project, nLow);
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(pModule->nFlatPlan(), -1);
    EXPECT_EQ(bFlatProcedure(*pModule), c.bFlat);
    EXPECT_EQ(pModule->nFlatPlan(), c.bFlat ? 1 : 0) << "kept";
    if (c.bFlat) EXPECT_TRUE(bPlainProcedure(*pModule)) << "flat code is plain";
  }
}

// Each run's entries, counted by the safe point every run enters.
std::atomic<int> g_nEntries{0};
bool bCountEntry(CExecContext*) noexcept {
  ++g_nEntries;
  return false;
}

// Runs the harness's code with its runs' entries counted in g_nEntries;
// whether it answered.
bool bRunCountingEntries(CInterpreterHarness& h) {
  g_nEntries = 0;
  InterpreterHooks().bThreadSafePoint = bCountEntry;
  const bool bAnswered = h.bRun();
  InterpreterHooks().bThreadSafePoint = nullptr;
  return bAnswered;
}

// The flat road runs a whole recursion inside the call that began it: the
// calls enter no run of their own. Of three calls of Fib(10) in a row the
// first enters none: it makes Fib's module, resolves Fib's call
// instructions as it goes and holds the module itself, no record being
// parked. A call of the same module again goes the other roads once, to
// park a record: the second call runs Fib(10) on the general road, whose
// first call runs Fib(9) flat and second Fib(8) on the general road, and so
// on down: six runs, of Fib(10), Fib(8), ..., Fib(0). The third call runs
// flat on the records they parked.
// On the light road each of the 3 x 177 calls enters one run.
TEST(FlatCalls, ARecursionRunsInsideTheCallThatBeganIt) {
  for (const bool bShut : {false, true}) {
    SCOPED_TRACE(bShut ? "flat road shut" : "flat road");
    CProcedureProject project;
    project.Add(Fibonacci());
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    h.context.m_bFlatRoadShut = bShut;
    project.Attach(h.context);
    LoadRepeated(h, CallText("OP_PUSH_INT32 10\n", 1, kFib), 3);
    const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
    ASSERT_TRUE(bRunCountingEntries(h));
    EXPECT_EQ(nAnswer(h.result), 55);
    EXPECT_EQ(g_nEntries.load(), bShut ? 3 * 177 : 6);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
    EXPECT_EQ(h.context.m_bFlatRoadShut, bShut) << "the road is as it was";
  }
}

// A call the flat run gave up runs again on the light road, with the flat
// road shut for it and the calls it makes: Outer(n) = Inner(n) + 1 runs
// Inner's recursion flat until Inner calls Text(), which is not plain.
TEST(FlatCalls, ACallGivenUpRunsAgainWithTheFlatRoadShut) {
  constexpr uint32_t kOuter = 2, kInner = 3, kText = 4;
  CProcedureProject project;
  project.Add(
      ProcedureOf(u"Outer", kOuter, {kInt}, 1,
                  CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kInner) + "OP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"));
  // Inner(n) = n < 1 ? Text(0) : Inner(n - 1) + 1
  project.Add(ProcedureOf(u"Inner", kInner, {kInt}, 1,
                          "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_LT_INT_JUMP_IF_FALSE @deeper\n" +
                              CallText("OP_PUSH_INT32 0\n", 1, kText) + "OP_RETURN_VALUE\ndeeper:\n" +
                              CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kInner) +
                              "OP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"));
  project.Add(ProcedureOf(u"Text", kText, {kInt, {16, 0}}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  CCodeModule* pInner = pModuleOf(project, kInner);
  const int32_t nInnerRefs = pInner->nRefCount();
  LoadRepeated(h, CallText("OP_PUSH_INT32 5\n", 1, kOuter), 4);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(nAnswer(h.result), 6);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_FALSE(h.context.m_bFlatRoadShut);
  // Inner declined where it called Text, then Outer where it called Inner.
  EXPECT_EQ(pInner->nFlatPlan(), 0);
  EXPECT_EQ(pModuleOf(project, kOuter)->nFlatPlan(), 0);
  // The flat frames held Inner while they ran, and gave it back.
  EXPECT_EQ(pInner->nRefCount(), nInnerRefs);
}

// A procedure called once from main code, its first call at its depth,
// runs flat though no record is parked for it: the run holds its module
// and gives it back, whether it returns or gives up. Loop(n) sums Step(i)
// = i + 1 for i below n, or for n = 99 calls Wide(0), which is not plain;
// the flat run makes the callee's module at its first call.
TEST(FlatCalls, AProcedureCalledOnceRunsFlatAndGivesItsModuleBack) {
  constexpr uint32_t kLoop = 2, kStep = 3, kWide = 4;
  struct SCase {
    int n;
    int64_t nResult;
    int nEntries;
    int nPlan;
  };
  for (const SCase& row : {SCase{10, 55, 0, 1}, SCase{99, 0, 2, 0}}) {
    SCOPED_TRACE(row.n);
    CProcedureProject project;
    project.Add(
        ProcedureOf(u"Loop", kLoop, {kInt, kInt, kInt}, 1,
                    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 99\nOP_NE_INT_JUMP_IF_FALSE @wide\n"
                    "again:\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 0\nOP_LT_INT_JUMP_IF_FALSE @done\n" +
                        CallText("OP_PUSH_LOCAL_INT32 1\n", 1, kStep) +
                        "OP_PUSH_LOCAL_INT32 2\nOP_ADD_INT\nOP_STORE_LOCAL 2\nOP_INC_LOCAL_INT32 1\nOP_JUMP @again\n"
                        "done:\nOP_PUSH_LOCAL_INT32 2\nOP_RETURN_VALUE\nwide:\n" +
                        CallText("OP_PUSH_INT32 0\n", 1, kWide) + "OP_RETURN_VALUE\n"));
    project.Add(ProcedureOf(u"Step", kStep, {kInt}, 1,
                            "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"));
    project.Add(ProcedureOf(u"Wide", kWide, {kInt, kText}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    CCodeModule* pLoop = pModuleOf(project, kLoop);
    const int32_t nLoopRefs = pLoop->nRefCount();
    h.Load(CallText("OP_PUSH_INT32 " + std::to_string(row.n) + "\n", 1, kLoop) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(bRunCountingEntries(h));
    EXPECT_EQ(nAnswer(h.result), row.nResult);
    EXPECT_EQ(g_nEntries.load(), row.nEntries) << "the runs of Loop and Wide on the general road, after a give-up";
    EXPECT_EQ(pLoop->nFlatPlan(), row.nPlan);
    EXPECT_EQ(pLoop->nRefCount(), nLoopRefs);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
    EXPECT_FALSE(h.context.m_bFlatRoadShut);
  }
}

// A procedure called again from main code, no record being parked for it,
// goes the general road once, which parks one: of five calls of Step(n) =
// n + 1 only the second enters a run; the first ran flat, holding Step's
// module itself, and the three after run flat on the record.
TEST(FlatCalls, ACallMadeAgainParksARecordForTheCallsAfter) {
  constexpr uint32_t kStep = 2;
  CProcedureProject project;
  project.Add(
      ProcedureOf(u"Step", kStep, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  LoadRepeated(h, CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kStep), 5);
  ASSERT_TRUE(bRunCountingEntries(h));
  EXPECT_EQ(nAnswer(h.result), 5);
  EXPECT_EQ(g_nEntries.load(), 1);
  EXPECT_EQ(pModuleOf(project, kStep)->nFlatPlan(), 1);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
}

// A callee of another module is held while its flat frame runs and given
// back after, whether the run returns or gives up: Twice(n) = Once(n) +
// Once(n), Once(n) = n + 1, or for n = 99 the largest 64-bit integer plus
// one, which the flat loop declines.
TEST(FlatCalls, ACalleeOfAnotherModuleIsGivenBack) {
  constexpr uint32_t kTwice = 2, kOnce = 3;
  CProcedureProject project;
  project.Add(ProcedureOf(u"Twice", kTwice, {kInt}, 1,
                          CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kOnce) +
                              CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kOnce) + "OP_ADD_INT\nOP_RETURN_VALUE\n"));
  project.Add(ProcedureOf(u"Once", kOnce, {kInt}, 1,
                          "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 99\nOP_NE_INT_JUMP_IF_FALSE @huge\n"
                          "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\nhuge:\n"
                          "OP_PUSH_TYPED_CONST w:9 w:2 i64:9223372036854775807\nOP_PUSH_INT32 1\nOP_ADD_INT\n"
                          "OP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  CCodeModule* pOnce = pModuleOf(project, kOnce);
  const int32_t nOnceRefs = pOnce->nRefCount();
  // The count local decides the argument: 4 but on the last of 4 calls, 99.
  const std::string argument =
      "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_LT_INT_JUMP_IF_FALSE @last\nOP_PUSH_INT32 4\nOP_JUMP @call\n"
      "last:\nOP_PUSH_INT32 99\ncall:\n";
  LoadRepeated(h, "OP_PUSH_EMPTY\n" + argument + "OP_PUSH_INT32 1\nOP_CALL_PROC_UNRESOLVED d:2 d:0 d:65537 d:2\n", 3);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(nAnswer(h.result), 10);
  EXPECT_EQ(pModuleOf(project, kTwice)->nFlatPlan(), 1);
  EXPECT_EQ(pOnce->nRefCount(), nOnceRefs) << "after runs that returned";
  CInterpreterHarness again;
  project.Attach(again.context);
  LoadRepeated(again, "OP_PUSH_EMPTY\n" + argument + "OP_PUSH_INT32 1\nOP_CALL_PROC_UNRESOLVED d:2 d:0 d:65537 d:2\n", 4);
  again.bRun();
  EXPECT_EQ(pOnce->nFlatPlan(), 0) << "declined";
  EXPECT_EQ(pOnce->nRefCount(), nOnceRefs) << "after a run that gave up";
  EXPECT_EQ(again.context.nStackDepth(), 0u);
}

// Callees met in turn inside one flat run each get a frame of their own
// locals, whether the run met the callee just before or another: Loop(n)
// sums One(i) + Three(i) + Three(i) for i below n, where One(x) = x + 1
// has one local and Three(x) = x + 5 three, the two after its parameter
// starting at zero (Loop itself is a third module, and Fib recurses on its
// own). A frame laid with another callee's locals would answer other sums.
TEST(FlatCalls, CalleesMetInTurnEachGetTheirOwnFrame) {
  constexpr uint32_t kLoop = 2, kOne = 3, kThree = 4;
  CProcedureProject project;
  project.Add(ProcedureOf(u"Loop", kLoop, {kInt, kInt, kInt}, 1,
                          "again:\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 0\nOP_LT_INT_JUMP_IF_FALSE @done\n"
                          "OP_PUSH_LOCAL_INT32 2\n" +
                              CallText("OP_PUSH_LOCAL_INT32 1\n", 1, kOne) + "OP_ADD_INT\n" +
                              CallText("OP_PUSH_LOCAL_INT32 1\n", 1, kThree) + "OP_ADD_INT\n" +
                              CallText("OP_PUSH_LOCAL_INT32 1\n", 1, kThree) + "OP_ADD_INT\n" +
                              CallText("OP_PUSH_INT32 3\n", 1, kFib) + "OP_ADD_INT\n"
                              "OP_STORE_LOCAL 2\nOP_INC_LOCAL_INT32 1\nOP_JUMP @again\n"
                              "done:\nOP_PUSH_LOCAL_INT32 2\nOP_RETURN_VALUE\n"));
  project.Add(
      ProcedureOf(u"One", kOne, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"));
  project.Add(ProcedureOf(u"Three", kThree, {kInt, kInt, kInt}, 1,
                          "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 2\nOP_ADD_INT\n"
                          "OP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_PUSH_INT32 5\nOP_ADD_INT\n"
                          "OP_STORE_LOCAL 1\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n"));
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  h.Load(CallText("OP_PUSH_INT32 10\n", 1, kLoop) + "OP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(bRunCountingEntries(h));
  EXPECT_EQ(g_nEntries.load(), 0) << "the calls ran flat";
  // Each pass adds (i + 1) + 2 (i + 5) + Fib(3) = 3i + 13.
  EXPECT_EQ(nAnswer(h.result), 3 * 45 + 13 * 10);
  EXPECT_EQ(pModuleOf(project, kThree)->nFlatPlan(), 1);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// A stop asked by another thread while a flat run loops ends the run as it
// ends a run of the other roads: the flat loop gives the call up at its next
// jump, and the light road that runs it again meets the stop at once.
// Spin(n) counts n down to 0: main code calls Spin(0), which resolves the
// call, then Spin(-1), which would count for ever.
TEST(FlatCalls, AStopFromAnotherThreadEndsALoopingFlatRun) {
  constexpr uint32_t kSpin = 2;
  CProcedureProject project;
  project.Add(ProcedureOf(u"Spin", kSpin, {kInt}, 1,
                          "again:\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 0\nOP_NE_INT_JUMP_IF_FALSE @done\n"
                          "OP_DEC_LOCAL_INT32 0\nOP_JUMP @again\ndone:\nOP_PUSH_INT32 0\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  h.AddLocal(8);
  h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\nagain:\n" + CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kSpin) +
             "OP_POP\nOP_PUSH_INT32 -1\nOP_STORE_LOCAL 0\nOP_JUMP @again\n",
         600);
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  std::atomic<bool> bEnded{false};
  bool bAnswered = true;
  g_nEntries = 0;
  InterpreterHooks().bThreadSafePoint = bCountEntry;
  std::thread runner([&] {
    bAnswered = h.bRun();
    bEnded = true;
  });
  // A loaded machine may take a while to resolve the call and plan it.
  const auto planned = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pModuleOf(project, kSpin)->nFlatPlan() != 1 && std::chrono::steady_clock::now() < planned)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int nEntries = g_nEntries.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(bEnded) << "the loop ended by itself";
  EXPECT_EQ(pModuleOf(project, kSpin)->nFlatPlan(), 1);
  EXPECT_EQ(g_nEntries.load(), nEntries) << "the loop runs flat";
  h.context.RaiseState(kStateStopped);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!bEnded && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(bEnded) << "the stop was lost";
  while (!bEnded) {
    h.context.RaiseState(kStateStopped);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  runner.join();
  InterpreterHooks().bThreadSafePoint = nullptr;
  EXPECT_FALSE(bAnswered);
  EXPECT_EQ(pModuleOf(project, kSpin)->nFlatPlan(), 1) << "a stop declines nothing";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
  EXPECT_EQ(h.context.m_pCallSave, nullptr);
  EXPECT_FALSE(h.context.m_bFlatRoadShut);
  EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
}

// A debugger that counts the returns it was told of.
class CReturnsLink final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ProcedureReturned(const CRunningCode&, const CStackEntry*) noexcept override { ++nReturns; }
  int nReturns = 0;
};

// With a debugger the calls do not run flat: it is told of each return.
TEST(FlatCalls, ADebuggerSendsTheCallsAnotherRoad) {
  CProcedureProject project;
  project.Add(Fibonacci());
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  h.Load(CallText("OP_PUSH_INT32 5\n", 1, kFib) + "OP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun());
  CReturnsLink link;
  link.m_bActive = true;
  SetRunDebuggerLink(&link);
  const bool bAnswered = h.bRun();
  SetRunDebuggerLink(nullptr);
  ASSERT_TRUE(bAnswered);
  EXPECT_EQ(nAnswer(h.result), 5);
  EXPECT_EQ(link.nReturns, 15) << "Fib(5) makes 15 calls";
}

// A call's count slot that is no 32-bit integer counts no arguments on
// every road (nCountOnTop): the flat run must not find the result slot
// from the slot's raw low word. Seven() = 7, called with a count of 1 held
// as a 64-bit integer, above a slot of main code's own (100).
TEST(FlatCalls, ACountSlotOfAnotherTypeCountsNoArguments) {
  constexpr uint32_t kSeven = 2;
  for (const bool bShut : {true, false}) {
    SCOPED_TRACE(bShut ? "flat road shut" : "flat road");
    CProcedureProject project;
    project.Add(ProcedureOf(u"Seven", kSeven, {kInt}, 0, "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n"));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    h.context.m_bFlatRoadShut = bShut;
    project.Attach(h.context);
    LoadRepeated(h,
                 "OP_PUSH_INT32 100\nOP_PUSH_EMPTY\nOP_PUSH_TYPED_CONST w:9 w:2 i64:1\n"
                 "OP_CALL_PROC_UNRESOLVED d:2 d:0 d:65537 d:2\nOP_ADD_INT\n",
                 3);
    const bool bAnswered = h.bRun();
    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(nAnswer(h.result), 107);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(pModuleOf(project, kSeven)->nFlatPlan(), bShut ? -1 : 1);
  }
}

// An argument that no local takes (a declared parameter without a local)
// is dropped with the call's frame, and released as on the other roads.
// Ignore(x) = 7, called with a text made at run time.
TEST(FlatCalls, AnArgumentNoLocalTakesIsReleased) {
  constexpr uint32_t kIgnore = 2;
  CProcedureProject project;
  project.Add(ProcedureOf(u"Ignore", kIgnore, {}, 1, "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  LoadRepeated(h, CallText("OP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_TEXT t:\"cd\" d:0\nOP_ADD\n", 1, kIgnore), 3);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(nAnswer(h.result), 7);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// Each number a flat run carries keeps its code and every bit of its value
// from argument to local, to the stack, to another local and to the
// result: Pick(a, b, c) answers one of its three parameters through a
// local of the same type.
TEST(FlatCalls, NumbersKeepTheirCodeAndBitsThroughAFlatRun) {
  constexpr uint32_t kPick = 2;
  constexpr int64_t kWide = -81985529216486896;  // 0xFEDCBA9876543210
  constexpr double kTiny = -2.5e-300;
  const std::string arguments = "OP_PUSH_TYPED_CONST w:9 w:2 i64:" + std::to_string(kWide) +
                                "\nOP_PUSH_TYPED_CONST w:12 w:2 f64:-2.5e-300\nOP_PUSH_INT32 -123456789\n";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CProcedureProject project;
    project.Add(ProcedureOf(u"Pick", kPick, {kInt64, kReal, kInt, kInt64, kReal, kInt}, 3,
                            "OP_PUSH_LOCAL " + std::to_string(i) + "\nOP_STORE_LOCAL " + std::to_string(i + 3) +
                                "\nOP_PUSH_LOCAL " + std::to_string(i + 3) + "\nOP_RETURN_VALUE\n"));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(CallText(arguments, 3, kPick) + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(bRunCountingEntries(h));
    EXPECT_EQ(g_nEntries.load(), 0) << "the call ran flat";
    EXPECT_EQ(pModuleOf(project, kPick)->nFlatPlan(), 1);
    const uint16_t kCodes[] = {9, 12, 8};
    ASSERT_EQ(h.result.nCode(), kCodes[i]);
    if (i == 0) EXPECT_EQ(h.result.Get<int64_t>(), kWide);
    if (i == 1) EXPECT_EQ(h.result.Get<double>(), kTiny);
    if (i == 2) EXPECT_EQ(h.result.Get<int32_t>(), -123456789);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
