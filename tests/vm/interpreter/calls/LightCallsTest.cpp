#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/LightCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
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

constexpr uint32_t kFib = 1, kStep = 2, kTally = 3, kHalf = 4, kDown = 5, kEndless = 6, kWide = 7, kThrough = 8,
                   kNarrow = 9, kHuge = 10, kDeep = 11, kLastProcedure = kDeep;

SProcedureSpec Narrowing() {
  SProcedureSpec spec = ProcedureOf(u"Narrow", kNarrow, {kInt, kInt}, 2,
                                    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n");
  spec.returnType = kInt;
  return spec;
}

// The procedures of the tables, all plain but for the rows that say not.
std::vector<SProcedureSpec> Procedures() {
  return {
      // Fib(n): n below 2 answers n, else Fib(n - 1) + Fib(n - 2); the
      // arguments are the 64-bit results of the typed subtraction.
      ProcedureOf(u"Fib", kFib, {kInt}, 1,
                  "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @recurse\n"
                  "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\nrecurse:\n" +
                      CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kFib) +
                      CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_SUB_INT\n", 1, kFib) +
                      "OP_ADD_INT\nOP_RETURN_VALUE\n"),
      // Step(i, s) = i - s + 1.
      ProcedureOf(u"Step", kStep, {kInt, kInt}, 2,
                  "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_PUSH_INT32 1\nOP_ADD_INT\n"
                  "OP_RETURN_VALUE\n"),
      // Tally(a) adds a to a local of its own, which every call starts at 0.
      ProcedureOf(u"Tally", kTally, {kInt, kInt}, 1,
                  "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_STORE_LOCAL 1\n"
                  "OP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE\n"),
      // Half(x, n) = x * 0.5 for a real x and a 64-bit n that it ignores.
      ProcedureOf(u"Half", kHalf, {kReal, kInt64}, 2,
                  "OP_PUSH_LOCAL_REAL8 0\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_MUL_REAL\nOP_RETURN_VALUE\n"),
      // Down(n) calls Down(n - 1) until n is 0, which calls a procedure
      // that does not exist.
      ProcedureOf(u"Down", kDown, {kInt}, 1,
                  "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_LT_INT_JUMP_IF_FALSE @deeper\n" + CallText("", 0, 77) +
                      "OP_RETURN_VALUE\ndeeper:\n" +
                      CallText("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_SUB_INT\n", 1, kDown) + "OP_RETURN_VALUE\n"),
      // Endless(n) calls itself until the depth limit stops it.
      ProcedureOf(u"Endless", kEndless, {kInt}, 1,
                  CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kEndless) + "OP_RETURN_VALUE\n"),
      // Wide(n) = n, through a text local (not plain).
      ProcedureOf(u"Wide", kWide, {kInt, kText}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"),
      // Through(n) = Wide(n) + 1: plain, calling a procedure that is not.
      ProcedureOf(u"Through", kThrough, {kInt}, 1,
                  CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kWide) + "OP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n"),
      // Narrow(a, b) = a + b, declared a 32-bit integer (the sum is 64-bit).
      Narrowing(),
      // Huge(n) adds n to the largest 64-bit integer.
      ProcedureOf(
          u"Huge", kHuge, {kInt}, 1,
          "OP_PUSH_TYPED_CONST w:9 w:2 i64:9223372036854775807\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_RETURN_VALUE\n"),
      // Deep(n) = Huge(n).
      ProcedureOf(u"Deep", kDeep, {kInt}, 1, CallText("OP_PUSH_LOCAL_INT32 0\n", 1, kHuge) + "OP_RETURN_VALUE\n"),
  };
}

CExecContext* g_pRaising = nullptr;
std::u16string g_stackAtRaise;

void RecordWithStack(CXError* pError, bool bFatal) noexcept {
  RecordRaised(pError, bFatal);
  char16_t* pszText = nullptr;
  BuildCallStackText(g_pRaising, &pszText);
  g_stackAtRaise = pszText ? pszText : u"";
  HStrFree(&pszText);
}

// What a run of main code leaves: its answer, the error raised and the
// call stack then, and what the context kept.
struct SOutcome {
  bool bAnswered = false;
  int64_t nResult = 0;
  double dResult = 0;
  int32_t nError = 0;
  std::u16string stack;
  uint32_t nRecordsInUse = 0;
  uint32_t nStackDepth = 0;
  bool bCallSaveLeft = false;
  int32_t nCallDepth = 0;
  uint32_t nLiveAdded = 0;
  bool operator==(const SOutcome&) const = default;
};

// The roads a call of a plain procedure may take: the flat run, the light
// call (the flat road shut) and the general road (every plan "not plain").
enum class ERoad { kFlat, kLight, kGeneral };

class LightCallsTest : public CRaisedErrorsTest {
 protected:
  // Runs the text twice against a fresh project, its calls on the road.
  SOutcome Run(const std::string& text, ERoad road) {
    CProcedureProject project;
    for (const SProcedureSpec& spec : Procedures()) project.Add(spec);
    EXPECT_TRUE(project.bBuild());
    if (road == ERoad::kGeneral)
      for (uint32_t nLow = kFib; nLow <= kLastProcedure; ++nLow) {
        CCodeModule* pModule = nullptr;
        CXError error;
        EXPECT_EQ(project.store.nGetModule(project.pEntry(nLow), &pModule, false, &error), kModuleReady);
        pModule->SetCallPlan(pModule->pByteCode(), false);
      }
    CInterpreterHarness h;
    h.context.m_bFlatRoadShut = road == ERoad::kLight;
    project.Attach(h.context);
    g_pRaising = &h.context;
    h.Load(text, 600);
    const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
    SOutcome outcome;
    for (int nRun = 0; nRun < 2; ++nRun) {
      gRaised = SRaised{};
      g_stackAtRaise.clear();
      outcome.bAnswered = h.bRun();
      outcome.nResult = h.result.nCode() == 9 ? h.result.Get<int64_t>() : h.result.Get<int32_t>();
      if (h.result.nCode() == 12) outcome.dResult = h.result.Get<double>();
      outcome.nError = gRaised.nCode;
      outcome.stack = g_stackAtRaise;
    }
    outcome.nRecordsInUse = h.context.m_runRecords.nInUse();
    outcome.nStackDepth = h.context.nStackDepth();
    outcome.bCallSaveLeft = h.context.m_pCallSave != nullptr;
    outcome.nCallDepth = h.context.m_nCallDepth;
    outcome.nLiveAdded = CCodeInstance::nLiveInstances() - nLiveBefore;
    return outcome;
  }
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InterpreterHooks().NotifyFatalError = RecordWithStack;
  }
};

// The plan of each procedure: plain numbers and the listed instructions
// only.
TEST_F(LightCallsTest, ThePlanAdmitsOnlyPlainNumbersAndTheListedInstructions) {
  struct SCase {
    const char* pszName;
    SProcedureSpec spec;
    bool bPlain;
  };
  std::vector<SCase> cases;
  for (const SProcedureSpec& spec : Procedures())
    cases.push_back({"procedure of the tables", spec, spec.nObjectLow != kWide});
  cases.push_back({"a by-reference parameter",
                   ProcedureOf(u"Ref", 20, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"), false});
  cases.back().spec.byReference = {0};
  cases.push_back(
      {"an untyped addition",
       ProcedureOf(u"Add", 21, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN_VALUE\n"), false});
  cases.push_back(
      {"a text constant", ProcedureOf(u"Txt", 22, {}, 0, "OP_PUSH_TEXT t:\"a\" d:0\nOP_RETURN_VALUE\n"), false});
  cases.push_back({"a 10-byte constant",
                   ProcedureOf(u"Ten", 23, {}, 0, "OP_PUSH_TYPED_CONST w:10 w:1 i64:0 w:0\nOP_RETURN\n"), true});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName + std::string(" ") + std::to_string(c.spec.nObjectLow));
    CProcedureProject project;
    project.Add(c.spec);
    ASSERT_TRUE(project.bBuild());
    CCodeModule* pModule = nullptr;
    CXError error;
    ASSERT_EQ(project.store.nGetModule(project.pEntry(c.spec.nObjectLow), &pModule, false, &error), kModuleReady);
    EXPECT_EQ(pModule->nCallPlan(), -1);
    EXPECT_EQ(bPlainProcedure(*pModule), c.bPlain);
    EXPECT_EQ(pModule->nCallPlan(), c.bPlain ? 1 : 0) << "kept";
  }
}

// Each listed instruction ends exactly where its operands do: alone in the
// code with operand bytes of no listed opcode, it is plain; one byte short,
// it runs past the code's end and is not.
TEST_F(LightCallsTest, ThePlanWalksEachInstructionByItsLength) {
  struct SForm {
    std::vector<int> opcodes;
    std::string operands;  // before the free bytes
    uint32_t nOperandBytes;
    int nFreeBytes;
    int nFirstFree = 255;  // the jumps': offset -5 lands on the jump itself
  };
  const std::vector<SForm> forms = {
      {{5, 6, 8, 11, 70, 134, 140, 153}, "", 0, 0},
      {{20, 190, 195, 196, 201}, "", 0, 4, 251},
      {{157, 158, 162, 213, 216, 219}, "", 0, 2},
      {{163}, "", 0, 4},
      {{230, 231}, "", 0, 16},
      {{75}, " w:12 w:2", 4, 8},
      {{75}, " w:10 w:1", 4, 10},
  };
  const auto code = [](int nOpcode, const std::string& operands, int nFree, int nFirstFree) {
    std::string text = std::to_string(nOpcode) + operands;
    for (int i = 0; i < nFree; ++i) text += " b:" + std::to_string(i ? 255 : nFirstFree);
    return text + "\n";
  };
  uint32_t nLow = 40;
  const auto bPlain = [&](const std::string& text, uint32_t nLength) {
    CProcedureProject project;
    project.Add(ProcedureOf(u"Form", ++nLow, {}, 0, text));
    EXPECT_TRUE(project.bBuild());
    CCodeModule* pModule = nullptr;
    CXError error;
    EXPECT_EQ(project.store.nGetModule(project.pEntry(nLow), &pModule, false, &error), kModuleReady);
    if (pModule) EXPECT_EQ(pModule->nCodeLength(), nLength) << "the code is the instruction alone";
    return pModule && bPlainProcedure(*pModule);
  };
  for (const SForm& form : forms)
    for (int nOpcode : form.opcodes) {
      SCOPED_TRACE(std::to_string(nOpcode) + form.operands);
      const uint32_t nLength = 1 + form.nOperandBytes + uint32_t(form.nFreeBytes);
      EXPECT_TRUE(bPlain(code(nOpcode, form.operands, form.nFreeBytes, form.nFirstFree), nLength));
      if (form.nFreeBytes) {
        EXPECT_FALSE(bPlain(code(nOpcode, form.operands, form.nFreeBytes - 1, form.nFirstFree), nLength - 1))
            << "one byte short";
      }
    }
  // Code that starts with a return has none to run: the return follows a no-op.
  EXPECT_TRUE(bPlain("8\n0\n", 2));
  // A typed constant whose form word is cut short, or of a form with no
  // fixed length.
  EXPECT_FALSE(bPlain("75 w:12 b:2\n", 4));
  EXPECT_FALSE(bPlain("75 w:13 w:0 b:255 b:255 b:255 b:255 b:255 b:255 b:255 b:255\n", 13));
}

// A jump is plain only when it lands on the start of an instruction inside
// the code: into an operand (whose bytes could be any opcode), at the code's
// end or past it, or before its start, the code is not plain.
TEST_F(LightCallsTest, ThePlanAdmitsOnlyJumpsToAnInstructionStart) {
  struct SCase {
    const char* pszName;
    std::string text;  // 163 (5 bytes), then the jump at 5 (its offset counts from 10), then a return at 10
    bool bPlain;
  };
  std::vector<SCase> cases = {
      {"backward, to the first instruction", "163 d:0\n20 d:-10\n0\n", true},
      {"backward, to itself", "163 d:0\n20 d:-5\n0\n", true},
      {"forward, to the return", "163 d:0\n20 d:0\n0\n", true},
      {"a compare-jump to the first instruction", "163 d:0\n190 d:-10\n0\n", true},
      {"into the constant's operand", "163 d:0\n20 d:-8\n0\n", false},
      {"a compare-jump into an operand", "163 d:0\n201 d:-9\n0\n", false},
      {"to the code's end", "163 d:0\n20 d:1\n0\n", false},
      {"past the code's end", "163 d:0\n20 d:2\n0\n", false},
      {"one byte before the code", "163 d:0\n20 d:-11\n0\n", false},
      {"far before the code", "163 d:0\n20 d:-2147483648\n0\n", false},
      {"far past the code, its low half onto the return", "163 d:0\n20 d:65536\n0\n", false},
  };
  // Every jump form: onto itself, and into its own operand.
  for (const int nOpcode : {20, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201}) {
    const std::string jump = "163 d:0\n" + std::to_string(nOpcode);
    cases.push_back({"onto itself", jump + " d:-5\n0\n", true});
    cases.push_back({"into its own operand", jump + " d:-4\n0\n", false});
  }
  uint32_t nLow = 60;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName + (" " + c.text));
    CProcedureProject project;
    project.Add(ProcedureOf(u"Jumps", ++nLow, {}, 0, c.text));
    ASSERT_TRUE(project.bBuild());
    CCodeModule* pModule = nullptr;
    CXError error;
    ASSERT_EQ(project.store.nGetModule(project.pEntry(nLow), &pModule, false, &error), kModuleReady);
    ASSERT_EQ(pModule->nCodeLength(), 11u);
    EXPECT_EQ(bPlainProcedure(*pModule), c.bPlain);
  }
}

// The plan goes with the code it was made for: code given to the module
// since is planned again.
// Gives the module the procedure's code assembled from the text, its
// variables kept (as a reload by the debugger does).
void ReplaceCode(CCodeModule& module, SProcedureSpec procedure, const std::string& text) {
  procedure.text = text;
  fixture::CodeBytes bytes;
  ASSERT_TRUE(sourcetest::bModuleBytes(procedure, &bytes));
  auto* pCopy = static_cast<uint8_t*>(std::malloc(bytes.size()));
  ASSERT_NE(pCopy, nullptr);
  std::memcpy(pCopy, bytes.data(), bytes.size());
  CXError error;
  ASSERT_TRUE(module.bLoad(pCopy, uint32_t(bytes.size()), kLoadSameProcedure, module.StringMode(), &error));
}

TEST_F(LightCallsTest, CodeReplacedSinceIsPlannedAgain) {
  SProcedureSpec spec = ProcedureOf(u"Scale", 30, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n");
  CProcedureProject project;
  project.Add(spec);
  ASSERT_TRUE(project.bBuild());
  CCodeModule* pModule = nullptr;
  CXError error;
  ASSERT_EQ(project.store.nGetModule(project.pEntry(30), &pModule, false, &error), kModuleReady);
  ASSERT_TRUE(bPlainProcedure(*pModule));
  ReplaceCode(*pModule, spec, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN_VALUE\n");
  EXPECT_EQ(pModule->nCallPlan(), -1);
  EXPECT_FALSE(bPlainProcedure(*pModule));
}

// A call's entry into its run, counted; at the second (Scale's first call,
// from Twice's first) Scale's code is replaced.
int g_nEntries = 0;
CCodeModule* g_pReplaced = nullptr;
SProcedureSpec g_replacedSpec;

bool bReplaceAtSecondEntry(CExecContext*) noexcept {
  if (++g_nEntries == 2)
    ReplaceCode(*g_pReplaced, g_replacedSpec, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 100\nOP_ADD_INT\nOP_RETURN_VALUE\n");
  return false;
}

// A record parked before the procedure's code was replaced (a reload while
// the first call ran) runs the new code at the next call from the same
// instruction, plain as the new code is: Twice(5) answers Scale(5), 5 from
// the first call and 105 from the second.
TEST_F(LightCallsTest, ARecordParkedBeforeItsCodeWasReplacedRunsTheNewCode) {
  g_replacedSpec = ProcedureOf(u"Scale", 30, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n");
  CProcedureProject project;
  project.Add(g_replacedSpec);
  project.Add(ProcedureOf(u"Twice", 31, {kInt}, 1, CallText("OP_PUSH_LOCAL_INT32 0\n", 1, 30) + "OP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CXError error;
  ASSERT_EQ(project.store.nGetModule(project.pEntry(30), &g_pReplaced, false, &error), kModuleReady);
  CInterpreterHarness h;
  h.context.m_bFlatRoadShut = true;  // the light road's own test
  project.Attach(h.context);
  const std::string call = CallText("OP_PUSH_INT32 5\n", 1, 31);
  h.Load(call + call + "OP_ADD_INT\nOP_RETURN_VALUE\n", 600);
  g_nEntries = 0;
  InterpreterHooks().bThreadSafePoint = bReplaceAtSecondEntry;
  ASSERT_TRUE(h.bRun());
  InterpreterHooks().bThreadSafePoint = nullptr;
  EXPECT_EQ(g_nEntries, 4);
  EXPECT_TRUE(bPlainProcedure(*g_pReplaced));
  EXPECT_EQ(h.result.nCode() == 9 ? h.result.Get<int64_t>() : h.result.Get<int32_t>(), 110);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
}

// A debugger that counts the instructions it was asked about and the
// returns it was told of.
class CCountingLink final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override {
    ++nAsked;
    return false;
  }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ProcedureReturned(const CRunningCode&, const CStackEntry*) noexcept override { ++nReturns; }
  int nAsked = 0;
  int nReturns = 0;
};

CCountingLink* g_pAttached = nullptr;

// At the second call's entry (a light one: its record was parked by the
// first, and its call form is resolved) the debugger attaches.
bool bAttachAtSecondEntry(CExecContext*) noexcept {
  if (++g_nEntries == 2) {
    g_pAttached->m_bBreakpointsInForce = true;
    g_pAttached->m_bActive = true;
  }
  return false;
}

// The light call looks for a debugger before its callee runs; one that
// attaches while the thread is at the entry's safe point is still seen
// there, as on the general road: each of the callee's two instructions is
// looked up for a breakpoint, and its return is told.
TEST_F(LightCallsTest, ADebuggerAttachedAtTheEntrySafePointRunsTheCallee) {
  CProcedureProject project;
  project.Add(ProcedureOf(u"Same", 32, {kInt}, 1, "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n"));
  ASSERT_TRUE(project.bBuild());
  CCodeModule* pModule = nullptr;
  CXError error;
  ASSERT_EQ(project.store.nGetModule(project.pEntry(32), &pModule, false, &error), kModuleReady);
  CInterpreterHarness h;
  h.context.m_bFlatRoadShut = true;  // the light road's own test
  project.Attach(h.context);
  const std::string call = CallText("OP_PUSH_INT32 5\n", 1, 32);
  h.Load(call + call + "OP_ADD_INT\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun());  // the calls are resolved at their first run
  CCountingLink link;
  g_pAttached = &link;
  SetRunDebuggerLink(&link);
  g_nEntries = 0;
  InterpreterHooks().bThreadSafePoint = bAttachAtSecondEntry;
  const bool bAnswered = h.bRun();
  InterpreterHooks().bThreadSafePoint = nullptr;
  SetRunDebuggerLink(nullptr);
  ASSERT_TRUE(bAnswered);
  EXPECT_EQ(g_nEntries, 2);
  EXPECT_EQ(pModule->nCallPlan(), 1);  // asked by the light call
  EXPECT_EQ(link.nAsked, 2);
  EXPECT_EQ(link.nReturns, 1);
  EXPECT_EQ(h.result.nCode() == 9 ? h.result.Get<int64_t>() : h.result.Get<int32_t>(), 10);
  EXPECT_EQ(h.context.m_runRecords.nInUse(), 0u);
}

// Main code run on the flat road, on the light road and on the general road
// alone gives the same answers, errors and call-stack texts, and leaves the
// context alike.
TEST_F(LightCallsTest, ProceduresAnswerAlikeOnEveryRoad) {
  struct SCase {
    const char* pszName;
    std::string text;
    int64_t nResult;  // with no error
    int32_t nError;  // -1: an error, which the table does not name
    double dResult = 0;
  };
  const auto push = [](int n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; };
  const std::vector<SCase> cases = {
      {"a recursion", CallText(push(15), 1, kFib) + "OP_RETURN_VALUE\n", 610, 0},
      {"calls in a row", CallText(push(10) + push(3), 2, kStep) + CallText(push(7) + push(2), 2, kStep) +
                             "OP_ADD_INT\n" + CallText(push(1) + push(5), 2, kStep) + "OP_ADD_INT\nOP_RETURN_VALUE\n",
       8 + 6 - 3, 0},
      {"a local starts at zero", CallText(push(4), 1, kTally) + CallText(push(5), 1, kTally) +
                                     "OP_ADD_INT\nOP_RETURN_VALUE\n", 9, 0},
      {"an argument of another integer size",
       CallText(push(6) + push(7) + "OP_ADD_INT\n", 1, kTally) + CallText(push(6) + push(1) + "OP_ADD_INT\n", 1, kTally) +
           "OP_ADD_INT\nOP_RETURN_VALUE\n", 20, 0},
      {"a 64-bit value beyond a 32-bit parameter",
       CallText(push(1), 1, kTally) + "OP_POP\n" +
           CallText("OP_PUSH_TYPED_CONST w:9 w:2 i64:8589934592\n", 1, kTally) + "OP_RETURN_VALUE\n", 0, -1},
      {"a second argument beyond its parameter",
       CallText(push(1) + push(2), 2, kStep) + "OP_POP\n" +
           CallText(push(5) + "OP_PUSH_TYPED_CONST w:9 w:2 i64:-8589934592\n", 2, kStep) + "OP_RETURN_VALUE\n", 0, -1},
      {"too few arguments", CallText(push(1), 1, kTally) + "OP_POP\n" + CallText("", 0, kTally) + "OP_RETURN_VALUE\n",
       0, -1},
      {"a real and a 32-bit integer for a 64-bit one",
       CallText("OP_PUSH_TYPED_CONST w:12 w:2 f64:3.0\n" + push(1), 2, kHalf) + "OP_POP\n" +
           CallText("OP_PUSH_TYPED_CONST w:12 w:2 f64:5.0\n" + push(2), 2, kHalf) + "OP_RETURN_VALUE\n", 0, 0, 2.5},
      {"an error deep down", CallText(push(6), 1, kDown) + "OP_RETURN_VALUE\n", 0, 1134},
      {"the depth limit", CallText(push(0), 1, kEndless) + "OP_RETURN_VALUE\n", 0, int32_t(kErrStackExhausted)},
      {"a procedure that is not plain", CallText(push(3), 1, kWide) + CallText(push(4), 1, kWide) +
                                            "OP_ADD_INT\nOP_RETURN_VALUE\n", 7, 0},
      {"a plain procedure calling one that is not", CallText(push(3), 1, kThrough) + "OP_RETURN_VALUE\n", 4, 0},
      {"a sum narrowed to its declared type", CallText(push(2000000000) + push(-3), 2, kNarrow) + "OP_RETURN_VALUE\n",
       1999999997, 0},
      {"a sum beyond its declared type", CallText(push(2000000000) + push(2000000000), 2, kNarrow) +
                                             "OP_RETURN_VALUE\n", 0, -1},
      {"a sum beyond 64 bits", CallText(push(1), 1, kHuge) + "OP_RETURN_VALUE\n", 0, -1},
      {"a sum beyond 64 bits deep down", CallText(push(1), 1, kDeep) + "OP_RETURN_VALUE\n", 0, -1},
  };
  for (const SCase& c : cases)
    for (const ERoad road : {ERoad::kFlat, ERoad::kLight}) {
      SCOPED_TRACE(c.pszName + std::string(road == ERoad::kFlat ? " (flat)" : " (light)"));
      const SOutcome taken = Run(c.text, road);
      const SOutcome general = Run(c.text, ERoad::kGeneral);
      EXPECT_TRUE(taken == general);
      EXPECT_EQ(taken.nResult, general.nResult);
      EXPECT_EQ(taken.dResult, general.dResult);
      EXPECT_EQ(taken.nError, general.nError);
      EXPECT_TRUE(taken.stack == general.stack);
      EXPECT_EQ(taken.nCallDepth, general.nCallDepth);
      EXPECT_EQ(taken.nLiveAdded, 0u);
      EXPECT_EQ(taken.nRecordsInUse, 0u);
      EXPECT_EQ(taken.nStackDepth, 0u);
      EXPECT_FALSE(taken.bCallSaveLeft);
      if (c.nError > 0) {
        EXPECT_EQ(taken.nError, c.nError);
        EXPECT_FALSE(taken.stack.empty());
      } else if (c.nError == 0) {
        EXPECT_TRUE(taken.bAnswered);
        EXPECT_EQ(taken.nError, 0);
        if (c.nResult) EXPECT_EQ(taken.nResult, c.nResult);
        EXPECT_EQ(taken.dResult, c.dResult);
      }
    }
}

}  // namespace
