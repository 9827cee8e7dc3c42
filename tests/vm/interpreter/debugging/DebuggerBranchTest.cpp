/*
 * Runs short interpreter programs with a recording debugger attached and checks which stops, error
 * notices, events and analysis calls come back. The fixture joins a project, its debugger and a
 * thread record to the harness context through a project link, and swaps the process-wide hooks
 * for functions that append to globals. Programs come either from assembly text loaded straight
 * into the harness, or from a module store whose bytes can be patched with breakpoints. A test
 * sets the debugger's request fields before it executes, then compares the recorded stops as whole
 * lists, so order and number count as well as content. Code that is executed a second time needs
 * its position put back first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "platform/Clock.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/StoredHarnessCode.h"
#include "vm/interpreter/events/ActionRequest.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Set only by the recording debugger when it refuses a stop. Finding this number in gObserved or
// gEvents shows that the debugger's own error travelled through the interpreter, not one the
// interpreter raised itself.
constexpr uint32_t kRefusalCode = 1084;

struct SStop {
  int32_t nReason;
  int32_t nLine;
  int32_t nFlag;
  bool operator==(const SStop&) const = default;
};

class CDebugger final : public CDebuggerLink {
 public:
  // Records the stop before deciding on it, so a refused stop still appears in the list. A refusal
  // returns false and leaves its error in the link's m_clError, from where the tests expect it to
  // reach the error hooks.
  bool bStop(SThreadRecord*, int32_t nReason, int32_t nLine, int32_t nFlag) noexcept override {
    stops.push_back({nReason, nLine, nFlag});
    // Reads local 0 at the moment of the stop, before the statement changes it. The storage is
    // read as a 32-bit integer, so set pWatched only for programs whose first local has that type.
    if (pWatched && pWatched->m_pCodeInstance)
      if (const CVariable* pLocal = pWatched->m_pCodeInstance->pLocalOrNull(0))
        firstLocals.push_back(*static_cast<const int32_t*>(pLocal->m_pStorage));
    const bool bAtBreakpoint = nReason == 1;
    // Only reason 1 moves the code. The programs with lines also stop with reason 0 at each
    // statement, and moving there would carry the code away before the breakpoint was reached.
    if (pMoved && bAtBreakpoint) pMoved->SetPosition(nMoveTo);
    // bRefuse turns down every stop, bRefuseBreakpoints only those with reason 1, so that the line
    // stops ahead of a patched statement still let the run go on to it.
    const bool bRefused = bRefuse || (bRefuseBreakpoints && bAtBreakpoint);
    if (bRefused) SetVmError(&m_clError, kRefusalCode);
    return !bRefused;
  }
  bool bFindBreakpoint(const CRunningCode& code, int32_t* pnLine) noexcept override {
    if (code.nPosition() != nBreakpointAt) return false;
    *pnLine = 42;
    return true;
  }
  void NotifyError(bool bHandled, CXError*, CExecContext*) noexcept override { notices.push_back(bHandled); }
  std::vector<SStop> stops;
  std::vector<bool> notices;
  // The largest offset, which none of these short programs reaches: without a test's own value
  // there is no breakpoint.
  uint32_t nBreakpointAt = ~0u;
  bool bRefuse = false;
  // A stop at a breakpoint moves this code to the offset, or is refused.
  CRunningCode* pMoved = nullptr;
  // Read only while pMoved is set, so a test may fill it in for cases that do not move the code.
  uint32_t nMoveTo = 0;
  bool bRefuseBreakpoints = false;
  // At each stop, the first local of the code running in this context.
  CExecContext* pWatched = nullptr;
  std::vector<int32_t> firstLocals;
};

class CProject final : public IProjectObject {
 public:
  // The debugger is a member, so it lives exactly as long as the project that hands it out.
  CDebuggerLink* pDebuggerLink() noexcept override { return &debugger; }
  const char16_t* pszDescription() noexcept override { return u"Order entry"; }
  uint32_t nLanguageNumber() noexcept override { return 1; }
  CExecContext* pMainContext() noexcept override { return nullptr; }
  uint32_t nAnalysisFlags() noexcept override { return nAnalysis; }
  // The request must not be linked yet when the start is announced. The depth is stored next to
  // the text, so entry i of both vectors describes the same call.
  void AnalysisStartRun(CExecContext* pContext, SActionRequest* pRequest, void* pData) noexcept override {
    EXPECT_FALSE(bActionRequestLinked(*pRequest));
    analysis.push_back(pData ? "start+data" : "start");
    depths.push_back(pContext->m_nCallDepth);
  }
  void AnalysisEndRun(CExecContext* pContext, SActionRequest*) noexcept override {
    analysis.push_back("end");
    depths.push_back(pContext->m_nCallDepth);
  }
  uint32_t nListenerBits() noexcept override { return 0; }
  void ReportToListener(const SCodePosition&, const CXError&) noexcept override {}
  CDebugger debugger;
  uint32_t nAnalysis = 0;
  std::vector<std::string> analysis;
  // The context's call depth at each record.
  std::vector<int32_t> depths;
};

struct SEvent {
  uint32_t nCode;
  bool bUnhandled;
  std::u16string project;  // "-" when a code position was named
};
// Globals because the hooks are plain functions that receive no fixture pointer. SetUp empties
// both, so a test sees only its own records.
std::vector<SEvent> gEvents;
std::vector<uint32_t> gObserved;

// A null project name is replaced by "-", since a string cannot be built from a null pointer and
// the tests compare this field directly.
void RecordEvent(CExecContext*, CXError* pError, bool bUnhandled, const char16_t* pszProject) noexcept {
  gEvents.push_back({static_cast<uint32_t>(pError->nCode), bUnhandled, pszProject ? pszProject : u"-"});
}
void RecordObserved(CXError* pError, bool) noexcept { gObserved.push_back(pError->nCode); }
// What the error display answers: 1 by default, 2 when a test wants the user to ask for the
// debugger.
int gnShowAnswer = 1;
int nShow(CExecContext*, CXError*, bool, bool) noexcept { return gnShowAnswer; }

class DebuggerBranchTest : public ::testing::Test {
 protected:
  // The hook table is shared by the whole process, so it is copied before the first entry is
  // overwritten and TearDown puts the copy back. Without that, later tests would go on writing
  // into these recorders.
  void SetUp() override {
    m_saved = InterpreterHooks();
    gEvents.clear();
    gObserved.clear();
    gnShowAnswer = 1;
    InterpreterHooks().ReportFatalErrorEvent = RecordEvent;
    InterpreterHooks().NotifyFatalError = RecordObserved;
    InterpreterHooks().nShowFatalError = nShow;
    SProjectLink* pLink = pNewProjectLink(&project);
    TakeProjectLink(pLink);
    // Starts without a name; the test on refused stops assigns one and looks for it in the event.
    pLink->pszName = nullptr;
    h.context.m_pProjectLink = pLink;
    h.context.m_pThread = &thread;
    project.debugger.m_bActive = true;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

  // The context in h points to both the project and the thread, which are declared before it and
  // therefore destroyed after it.
  CProject project;
  SThreadRecord thread;
  CInterpreterHarness h;

 private:
  SInterpreterHooks m_saved{};
};

// Three lines; the third starts with a breakpoint opcode that no patch of
// a code module put there, so the run ends there with an error.
constexpr const char* kThreeLines = R"(
  .line 1
    OP_PUSH_INT32 1
    OP_POP
  .line 2
    OP_PUSH_INT32 2
    OP_POP
  .line 3
    0x4c
)";

TEST_F(DebuggerBranchTest, EveryNewLineIsReportedExceptBeforeABreakpointOpcode) {
  h.Load(kThreeLines, 600);
  h.Execute();
  EXPECT_EQ(project.debugger.stops, (std::vector<SStop>{{0, 1, 0}, {0, 2, 0}}));
  // The test never sets this flag; the run turned it on by itself because the project's debugger
  // is active.
  EXPECT_TRUE(h.code->m_bDebugging);
  EXPECT_EQ(gObserved, std::vector<uint32_t>{1050}) << "the unknown breakpoint opcode";
}

TEST_F(DebuggerBranchTest, InactiveDebuggerLeavesTheFastLoop) {
  project.debugger.m_bActive = false;
  h.Load(kThreeLines, 600);
  // Set by hand so that the check below proves the run cleared it, rather than finding it never
  // set.
  h.code->m_bDebugging = true;
  h.Execute();
  EXPECT_TRUE(project.debugger.stops.empty());
  EXPECT_FALSE(h.code->m_bDebugging);
}

TEST_F(DebuggerBranchTest, BreakpointStopsAndARefusalRaisesTheDebuggersError) {
  h.Load("OP_PUSH_INT32 1\nOP_POP\nOP_PUSH_INT32 2\nOP_POP\nOP_RETURN", 600);
  project.debugger.m_bBreakpointsInForce = true;
  // The first push takes five bytes, offsets 0 to 4, and the pop sits at 5, which puts the second
  // push at 6.
  project.debugger.nBreakpointAt = 6;  // the second push
  h.Execute();
  // Reason 1 with the line from bFindBreakpoint. There are no stops with reason 0 because the text
  // has no .line entries.
  EXPECT_EQ(project.debugger.stops, (std::vector<SStop>{{1, 42, 1}}));
  EXPECT_TRUE(gObserved.empty());

  project.debugger.stops.clear();
  project.debugger.bRefuse = true;
  // The same code object runs again: its position stands where the first run ended and must return
  // to the start, and the context's state is cleared with it.
  h.code->SetPosition(0);
  h.context.ResetState();
  h.Execute();
  // The refusal ends the run at the breakpoint, so there is one stop and its error is the only one
  // observed.
  EXPECT_EQ(project.debugger.stops.size(), 1u);
  EXPECT_EQ(gObserved, std::vector<uint32_t>{kRefusalCode});
  EXPECT_EQ(h.context.m_nState, kStateStopped);
}

TEST_F(DebuggerBranchTest, CodeWithoutLinesStopsOnTheRequestsOfTheDebugger) {
  SThreadRecord other;
  // The two thread fields work in opposite ways. A next-line request passes over the thread it
  // names, so naming the running thread gives 0 stops and naming another gives 4. A stop-in-thread
  // request concerns just the thread it names, so the running thread gives 1 and another gives 0.
  struct SCase {
    const char* pszWhat;
    bool bNextLine;
    SThreadRecord* pNextLineThread;
    bool bInThread;
    SThreadRecord* pInThread;
    size_t nStops;
  } const cases[] = {
      {"next line, another thread: at entry and before each of 3 instructions", true, &other, false, nullptr, 4},
      {"next line, this thread", true, &thread, false, nullptr, 0},
      {"this thread: the entry check only", false, nullptr, true, &thread, 1},
      {"another thread's stop", false, nullptr, true, &other, 0},
  };
  for (const SCase& c : cases) {
    // A new harness for each case keeps code position, stack and state of one run out of the next;
    // the debugger is shared between them.
    CInterpreterHarness run;
    run.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(run.context.m_pProjectLink);
    run.context.m_pThread = &thread;
    run.Load("OP_PUSH_INT32 1\nOP_POP\nOP_RETURN", 600);
    project.debugger.stops.clear();
    // All four request fields are written for every case, because the debugger keeps what the case
    // before left in them.
    project.debugger.m_bStopAtNextLine = c.bNextLine;
    project.debugger.m_pStopAtNextLineThread = c.pNextLineThread;
    project.debugger.m_bStopInThread = c.bInThread;
    project.debugger.m_pStopInThread = c.pInThread;
    run.Execute();
    EXPECT_EQ(project.debugger.stops.size(), c.nStops) << c.pszWhat;
  }
}

TEST_F(DebuggerBranchTest, StopAtNextLineRequestOfTheCodeGoesToEveryThread) {
  h.Load("OP_RETURN", 600);
  h.code->m_bStopAtNextLine = true;
  // Names the running thread first, so that the null found after the run shows the field was
  // overwritten. With null no thread is passed over, which is how the request reaches all of them.
  project.debugger.m_pStopAtNextLineThread = &thread;
  h.Execute();
  EXPECT_TRUE(project.debugger.m_bStopAtNextLine);
  EXPECT_EQ(project.debugger.m_pStopAtNextLineThread, nullptr);
}

TEST_F(DebuggerBranchTest, AnalysisRecordsRunsWhenTheProjectAsks) {
  project.debugger.m_bActive = false;
  h.Load("OP_RETURN", 600);
  h.Execute();
  // No analysis flag is set yet, so the run leaves no record. The same code is then rewound and
  // run with flag 1, which gives one start and one end.
  EXPECT_TRUE(project.analysis.empty());
  project.nAnalysis = 1;
  h.code->SetPosition(0);
  h.Execute();
  EXPECT_EQ(project.analysis, (std::vector<std::string>{"start", "end"}));
  // The start comes before the run's depth is taken, the end before it is
  // given back.
  ASSERT_EQ(project.depths.size(), 2u);
  EXPECT_EQ(project.depths[1], project.depths[0] + 1);
  // The records are not emptied before this third run: a size that stays at 2 means that neither a
  // start nor an end was added, although the project still asks for analysis.
  h.context.m_nOptions &= ~1u;
  h.code->SetPosition(0);
  h.Execute();
  EXPECT_EQ(project.analysis.size(), 2u) << "option bit 0 clear: no analysis";
}

TEST_F(DebuggerBranchTest, FatalErrorsReachDebuggerEventAndObserver) {
  h.Load("OP_RETURN", 600);
  // RaiseError is called directly, with no run in progress, so the test itself supplies the code
  // the error is placed in. That position is why the event carries no project name.
  h.context.m_pCodeInstance = h.code.get();
  SetVmError(&h.context.m_clError, 1017, u"x");
  h.context.m_clError.nLevel = 3;
  gnShowAnswer = 2;  // the user asks for the debugger
  EXPECT_EQ(h.context.RaiseError(&h.context.m_clError), 0);
  EXPECT_EQ(project.debugger.notices, std::vector<bool>{false});
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_TRUE(gEvents[0].bUnhandled);
  EXPECT_EQ(gEvents[0].project, u"-");
  // The answer 2 from the display turned into a stop with reason 1. The line is -1 because the
  // code has no line information.
  EXPECT_EQ(project.debugger.stops, (std::vector<SStop>{{1, -1, 1}}));
  EXPECT_EQ(h.context.m_nState, kStateStopped);

  // Handled by the application: told as handled, nothing shown.
  h.context.ResetState();
  // The exception state is kept in the thread record, not in the context, so it is put back
  // separately before the second error.
  thread.m_nExceptionState = kExceptionNone;
  gEvents.clear();
  project.debugger.notices.clear();
  // A lambda without captures converts to the plain function pointer the context holds. Returning
  // true marks the error as handled, which turns the notice to true and the event's unhandled flag
  // to false.
  h.context.m_pfnHandleException = [](CExecContext*, CXError*) noexcept { return true; };
  SetVmError(&h.context.m_clError, 1017, u"x");
  h.context.m_clError.nLevel = 3;
  EXPECT_EQ(h.context.RaiseError(&h.context.m_clError), 0);
  EXPECT_EQ(project.debugger.notices, std::vector<bool>{true});
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_FALSE(gEvents[0].bUnhandled);
  // The pointer was set by hand and is taken back by hand, before the harness destroys the code it
  // refers to.
  h.context.m_pCodeInstance = nullptr;
}

TEST_F(DebuggerBranchTest, RefusedStopIsReportedOutsideExecutionNamingTheProject) {
  // No code is loaded in this test, so the event has no code position to name and falls back on
  // the project's name.
  HStrAssign(&h.context.m_pProjectLink->pszName, u"Orders");
  h.context.m_nRunFlags = 1;  // an embedding caller receives the error
  project.debugger.bRefuse = true;
  h.context.BreakToDebugger(5);
  // The reason given to BreakToDebugger arrives unchanged. Outside a run there is no line, hence
  // -1.
  EXPECT_EQ(project.debugger.stops, (std::vector<SStop>{{5, -1, 1}}));
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].nCode, kRefusalCode);
  EXPECT_EQ(gEvents[0].project, u"Orders");
  EXPECT_EQ(h.context.m_nState, kStateStopped);
}

TEST_F(DebuggerBranchTest, PositionInfoHoldsCallStackDescriptionAndLocalTime) {
  const char* pszSavedZone = std::getenv("TZ");
  // Copied at once, because a later setenv may change or invalidate the text getenv returned.
  // Afterwards the pointer serves only to tell whether the variable existed.
  const std::string savedZone = pszSavedZone ? pszSavedZone : "";
  // With a zone of zero offset, local time equals the clock's time and the expected text does not
  // depend on the machine.
  setenv("TZ", "UTC0", 1);
  // The third field is the day of the week and the fourth the day of the month. The last three
  // values before the milliseconds are 9, 3 and 7, which the text pads to 09:03:07.
  platform::SystemTime when{2026, 1, 1, 5, 9, 3, 7, 0};
  uint64_t nFileTime = 0;
  ASSERT_TRUE(platform::SystemTimeToFileTime(when, &nFileTime));
  platform::TestClock clock(nFileTime);
  // Declared after the clock it installs, so it is destroyed first and the clock is never in place
  // after its own end.
  platform::ScopedClock scoped(clock);

  CXError error;
  h.context.AddPositionInfo(&error);
  char16_t* pszText = nullptr;
  ASSERT_TRUE(error.bGetInfoItem(EIT_DATEHEURE, &pszText));
  EXPECT_EQ(std::u16string(pszText), u"05/01/2026 09:03:07");
  ASSERT_TRUE(error.bGetInfoItem(EIT_COMPOSANT, &pszText));
  EXPECT_EQ(std::u16string(pszText), u"Order entry");
  // A variable that was absent is removed again instead of being set to empty text, which is a
  // different setting.
  if (pszSavedZone)
    setenv("TZ", savedZone.c_str(), 1);
  else
    unsetenv("TZ");
}

}  // namespace

// Total counts statements 1 and 2; statement 2 gets the breakpoint.
constexpr const char* kCountingLines = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
  .line 2
    OP_INC_LOCAL_INT32 0
  .line 3
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";

// A block filled from a module knows the module's statements: the debugger
// sees the line of every instruction, once however often the block is
// filled; code without statements has none.
TEST(CodeBlockFromModuleTest, TheBlockTakesTheStatementsOfItsModule) {
  for (const bool bWithLines : {true, false}) {
    SCOPED_TRACE(bWithLines ? "with statements" : "without statements");
    sourcetest::CProcedureProject code;
    sourcetest::SProcedureSpec spec = sourcetest::Procedure(u"Go", u"Main", 5, kCountingLines);
    spec.bWithLines = bWithLines;
    code.Add(spec);
    CCodeModule* pModule = nullptr;
    CXError error;
    ASSERT_TRUE(code.bBuild());
    ASSERT_EQ(code.store.nGetModule(code.pEntry(5), &pModule, false, &error), kModuleReady);
    SCodeBlock block;
    FillBlockFromModule(block, *pModule);
    // The second fill is the point of the test: if it appended instead of replacing, the block
    // would hold 6 lines and not 3.
    FillBlockFromModule(block, *pModule);
    EXPECT_EQ(block.lines.size(), bWithLines ? 3u : 0u);
    // Works on the block through a pointer, so the block has to outlive it.
    const CRunningCode running(&block);
    EXPECT_EQ(running.bHasLines(), bWithLines);
    if (!bWithLines) continue;
    for (const uint16_t nLine : {1, 2, 3}) {
      SCOPED_TRACE(nLine);
      const int32_t nOffset = pModule->nLineToOffset(nLine);
      ASSERT_GE(nOffset, 0);
      EXPECT_EQ(running.nLineAt(uint32_t(nOffset)), nLine);
    }
    EXPECT_EQ(running.nLineAt(pModule->nCodeLength() - 1), 3) << "the last instruction is in the last statement";
  }
}

// Calls made one after the other from outside any run keep their frame
// between them; the debugger sees every statement of each call and the
// call's own argument in its local.
TEST_F(DebuggerBranchTest, EveryCallInARowReportsItsStatements) {
  sourcetest::CProcedureProject code;
  sourcetest::SProcedureSpec spec = sourcetest::Procedure(u"Go", u"Main", 5, kCountingLines, 1);
  spec.bWithLines = true;
  code.Add(spec);
  ASSERT_TRUE(code.bBuild());
  code.Attach(h.context);
  // From here each stop also copies the first local, which is the parameter of the procedure.
  project.debugger.pWatched = &h.context;
  // Several calls are needed because the frame stays between them. If the debugger read a leftover
  // value, the second call would begin with 12 from the first and not with 20.
  for (const int32_t nArgument : {10, 20, 30}) {
    SCOPED_TRACE(nArgument);
    project.debugger.stops.clear();
    project.debugger.firstLocals.clear();
    CXError error;
    // The stack order of a call: an empty slot for the result, the argument, then the argument
    // count of 1.
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushInt32(nArgument, &error) &&
                h.context.bPushInt32(1, &error));
    ASSERT_LT(h.context.CallProcedure(nullptr, code.pEntry(5), 1, true, 0), kCallFailed);
    ASSERT_GT(h.context.nStackDepth(), 0u);
    // The stack top points one past the last entry. For argument 10 the two increments give 11 and
    // 12, and 12 is returned.
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), nArgument + 2);
    // Takes the result away too, so the next call starts from an empty stack.
    h.context.PopN(h.context.nStackDepth());
    EXPECT_EQ(project.debugger.stops, (std::vector<SStop>{{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}));
    EXPECT_EQ(project.debugger.firstLocals, (std::vector<int32_t>{nArgument, nArgument + 1, nArgument + 2}))
        << "the parameter as each statement begins";
  }
}

// The breakpoint opcode written into a module's code stops the thread when
// its bits are among those that stop now and its value does not forbid
// it; the instruction it replaced runs after the stop unless the stop moved
// the code or ended the run. A one-shot stop leaves the code once reached.
TEST_F(DebuggerBranchTest, ABreakpointInTheCodeStopsThenRunsTheInstructionItReplaced) {
  struct SCase {
    const char* pszWhat;
    bool bOneShot;
    uint32_t nValue;
    bool bActive;
    uint32_t nMask;
    bool bMove, bRefuse;
    size_t nStops;      // stops at the breakpoint in the first run
    int32_t nTotal;     // after the first run
    bool bStaysPatched; // after the first run
  } const cases[] = {
      {"breakpoint of this link", false, 0, true, 1, false, false, 1, 2, true},
      {"a value that forbids the stop", false, 1, true, 1, false, false, 0, 2, true},
      {"another link's bits", false, 0, true, 2, false, false, 0, 2, true},
      {"no active debugger", false, 0, false, 1, false, false, 0, 2, true},
      {"one-shot stop", true, 0, true, 1, false, false, 1, 2, false},
      {"one-shot stop of another link", true, 0, true, 2, false, false, 0, 2, true},
      {"the stop moves the code on", false, 0, true, 1, true, false, 1, 1, true},
      {"the stop is refused", false, 0, true, 1, false, true, 1, 1, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness run;
    sourcetest::CProcedureProject code;
    // 8 is the type code of a 32-bit integer, the local that the program increments and returns.
    run.AddLocal(8);
    run.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(run.context.m_pProjectLink);
    run.context.m_pThread = &thread;
    CCodeModule* pModule = sourcetest::pRunFromStore(run, code, kCountingLines, 5);
    ASSERT_NE(pModule, nullptr);
    const SCodeLocation where{5, 0, 0x00010001, 2};
    const int32_t nOffset = pModule->nLineToOffset(2);
    // Must be read before the patch is written, since afterwards this offset holds 76.
    const uint8_t nOriginal = pModule->pByteCode()[nOffset];
    // The two calls answer differently: a stop point returns the offset it patched, a breakpoint
    // the line it was set on.
    if (c.bOneShot)
      EXPECT_EQ(code.store.nSetStopPoint(1, where), nOffset);
    else
      EXPECT_EQ(code.store.nSetBreakpoint(1, where, c.nValue), 2);
    EXPECT_EQ(pModule->pByteCode()[nOffset], 76);
    project.debugger.stops.clear();
    project.debugger.m_bActive = c.bActive;
    project.debugger.m_nBreakMask = c.nMask;
    project.debugger.bRefuseBreakpoints = c.bRefuse;
    project.debugger.pMoved = c.bMove ? run.code.get() : nullptr;
    project.debugger.nMoveTo = uint32_t(pModule->nLineToOffset(3));
    gObserved.clear();
    run.Execute();
    // The program has lines, so the active debugger also receives stops with reason 0. Counting
    // only {1, 2, 1} leaves those out.
    const auto atBreakpoint = [&] {
      size_t n = 0;
      for (const SStop& stop : project.debugger.stops) n += stop == SStop{1, 2, 1};
      return n;
    };
    EXPECT_EQ(atBreakpoint(), c.nStops);
    EXPECT_EQ(run.nLocalInt32(0), c.nTotal);
    EXPECT_EQ(pModule->pByteCode()[nOffset], c.bStaysPatched ? 76 : nOriginal);
    EXPECT_EQ(gObserved, c.bRefuse ? std::vector<uint32_t>{kRefusalCode} : std::vector<uint32_t>{});

    // Cleared, the code is its own again and runs without a stop.
    code.store.pClearBreakpoint(1, where);
    EXPECT_EQ(pModule->pByteCode()[nOffset], nOriginal);
    project.debugger.stops.clear();
    project.debugger.bRefuseBreakpoints = false;
    // Points into this round's harness, which is gone in the next round.
    project.debugger.pMoved = nullptr;
    run.context.ResetState();
    run.code->SetPosition(0);
    run.Execute();
    EXPECT_EQ(atBreakpoint(), 0u);
    // The local is not reset between the runs, so both increments add to the first total: 2
    // becomes 4, and 1 becomes 3 after a moved or refused stop.
    EXPECT_EQ(run.nLocalInt32(0), c.nTotal + 2);
  }
  project.debugger.m_bActive = true;
}

// Replaced code gives its old bytes back as they were compiled and forgets
// their patches; a thread that read the breakpoint opcode there before the
// replacement took the code lock runs the byte's own instruction then.
TEST_F(DebuggerBranchTest, ABreakpointGoneBeforeTheCodeLockRunsTheInstructionsOwnByte) {
  CInterpreterHarness run;
  sourcetest::CProcedureProject code;
  run.AddLocal(8);
  run.context.m_pProjectLink = pNewProjectLink(&project);
  TakeProjectLink(run.context.m_pProjectLink);
  run.context.m_pThread = &thread;
  CCodeModule* pModule = sourcetest::pRunFromStore(run, code, kCountingLines, 5);
  ASSERT_NE(pModule, nullptr);
  const uint32_t nOffset = uint32_t(pModule->nLineToOffset(2));
  const uint8_t nOriginal = pModule->pByteCode()[nOffset];
  EXPECT_EQ(code.store.nSetBreakpoint(1, SCodeLocation{5, 0, 0x00010001, 2}, 0), 2);
  // The block runs on the module's own bytes, so a patch made through the store shows up here
  // without a new fill.
  ASSERT_EQ(run.block.pCode[nOffset], 76);

  sourcetest::CProcedureProject newer;
  sourcetest::SProcedureSpec spec = sourcetest::Procedure(u"Go", u"Main", 5, kCountingLines);
  spec.bWithLines = true;
  newer.Add(spec);
  CBinaryStream directory;
  ASSERT_TRUE(newer.bWriteDirectory(&directory));
  // The stream stands at its end after writing; reading the directory has to begin at its start.
  directory.nRewind();
  ASSERT_TRUE(code.store.bReplaceCode(directory, *pModule, false));
  // The module now has other bytes while the block still refers to the old ones, which is the
  // situation of a thread caught in the middle of the replacement.
  ASSERT_NE(pModule->pByteCode(), run.block.pCode);
  EXPECT_EQ(run.block.pCode[nOffset], nOriginal);
  EXPECT_EQ(pModule->pFindPatch(nOffset), nullptr);

  run.context.m_pCodeInstance = run.code.get();
  run.code->m_pContext = &run.context;
  // A handler starts with the position just past its opcode byte. Setting this by hand imitates a
  // thread that has fetched 76 and not yet acted on it.
  run.code->SetPosition(nOffset + 1);
  project.debugger.stops.clear();
  OpBreakpoint(&run.context);
  EXPECT_EQ(run.nLocalInt32(0), 1);
  EXPECT_EQ(run.code->nPosition(), uint32_t(pModule->nLineToOffset(3)));
  EXPECT_TRUE(project.debugger.stops.empty());
  EXPECT_FALSE(run.context.m_clError.bIsError());
}

namespace {

// Kind 0 stops and kind 2 stops on a true condition, when the debugger
// watches the running project (kind 2: whatever it watches); kind 1 skips
// debug-only code unless it does; other kinds do nothing. The instruction
// means the same in every table.
TEST_F(DebuggerBranchTest, TheDebugInstructionStopsOrSkipsDebugOnlyCode) {
  // Run as debug-only code it returns 1. When skipped, the jump lands on the label at the end and
  // falls through to the push of 7 that each case has appended.
  constexpr const char* kDebugOnly = "OP_DEBUG b:1 j:@skip\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\nskip:\n";
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    bool bActive, bWatched;
    std::string code;
    size_t nStops;
    int32_t nResult;
  } const cases[] = {
      {"stop, watched", 600, true, true, "OP_DEBUG b:0\n", 1, 7},
      {"stop, not watched", 600, true, false, "OP_DEBUG b:0\n", 0, 7},
      {"stop, inactive", 600, false, true, "OP_DEBUG b:0\n", 0, 7},
      {"debug-only code, watched, base", 100, true, true, kDebugOnly, 0, 1},
      {"debug-only code, watched, version 7", 300, true, true, kDebugOnly, 0, 1},
      {"debug-only code, watched, version 8", 600, true, true, kDebugOnly, 0, 1},
      {"debug-only code, not watched", 600, true, false, kDebugOnly, 0, 7},
      {"debug-only code, inactive", 100, false, true, kDebugOnly, 0, 7},
      {"true condition", 600, true, false, "OP_PUSH_INT32 3\nOP_DEBUG b:2\n", 1, 7},
      {"false condition", 600, true, true, "OP_PUSH_INT32 0\nOP_DEBUG b:2\n", 0, 7},
      {"true text condition", 100, true, true, "OP_PUSH_TEXT_ADDR t:\"1\"\nOP_DEBUG b:2\n", 1, 7},
      {"another kind", 600, true, true, "OP_DEBUG b:3\n", 0, 7},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    project.debugger.stops.clear();
    project.debugger.m_bActive = c.bActive;
    project.debugger.WatchProject(&project, c.bWatched);
    gObserved.clear();
    CInterpreterHarness run;
    run.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(run.context.m_pProjectLink);
    run.context.m_pThread = &thread;
    run.Load(c.code + "OP_PUSH_INT32 7\nOP_RETURN_VALUE", c.nVersion);
    ASSERT_TRUE(run.bRun());
    EXPECT_EQ(project.debugger.stops, std::vector<SStop>(c.nStops, SStop{1, -1, 1}));
    EXPECT_EQ(run.result.Get<int32_t>(), c.nResult);
    // For kind 2 this also shows that the condition was taken off the stack, whether or not it led
    // to a stop.
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    EXPECT_TRUE(gObserved.empty());
  }
  project.debugger.m_bActive = true;
}

TEST_F(DebuggerBranchTest, TheWatchedProjectsAreNamedOnceAndForgotten) {
  CProject other;
  CDebugger& debugger = project.debugger;
  EXPECT_FALSE(debugger.bWatchesProject(&project));
  debugger.WatchProject(&project, true);
  debugger.WatchProject(&project, true);
  debugger.WatchProject(&other, true);
  EXPECT_TRUE(debugger.bWatchesProject(&project));
  // One call undoes two earlier ones, so the list holds a project once and does not count how
  // often it was named.
  debugger.WatchProject(&project, false);
  EXPECT_FALSE(debugger.bWatchesProject(&project)) << "named twice, forgotten at once";
  EXPECT_TRUE(debugger.bWatchesProject(&other));
  EXPECT_FALSE(debugger.bWatchesProject(nullptr));
}

// A condition that is no boolean raises and stops the run; the debugger is
// not asked.
TEST_F(DebuggerBranchTest, ADebugConditionThatIsNoBooleanRaises) {
  project.debugger.WatchProject(&project, true);
  CInterpreterHarness run;
  run.context.m_pProjectLink = pNewProjectLink(&project);
  TakeProjectLink(run.context.m_pProjectLink);
  run.context.m_pThread = &thread;
  // The two integers become a list, which cannot serve as a condition. The run fails at the debug
  // instruction and never comes to the push of 7.
  run.Load("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_MAKE_LIST_139 2\nOP_DEBUG b:2\nOP_PUSH_INT32 7\nOP_RETURN_VALUE", 600);
  EXPECT_FALSE(run.bRun());
  EXPECT_EQ(gObserved.size(), 1u);
  EXPECT_TRUE(project.debugger.stops.empty());
}

// A breakpoint over a debug instruction runs the debug instruction at
// once: it stops only as that instruction does, without the breakpoint's
// own stop.
TEST_F(DebuggerBranchTest, ABreakpointOverADebugInstructionRunsItAtOnce) {
  constexpr const char* kDebugLine = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
  .line 2
    OP_DEBUG b:0
  .line 3
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";
  for (const bool bWatched : {true, false}) {
    SCOPED_TRACE(bWatched ? "watched" : "not watched");
    project.debugger.WatchProject(&project, bWatched);
    CInterpreterHarness run;
    sourcetest::CProcedureProject code;
    run.AddLocal(8);
    run.context.m_pProjectLink = pNewProjectLink(&project);
    TakeProjectLink(run.context.m_pProjectLink);
    run.context.m_pThread = &thread;
    CCodeModule* pModule = sourcetest::pRunFromStore(run, code, kDebugLine, 5);
    ASSERT_NE(pModule, nullptr);
    const SCodeLocation where{5, 0, 0x00010001, 2};
    EXPECT_EQ(code.store.nSetBreakpoint(1, where, 0), 2);
    // The breakpoint's bits are let through on purpose, so a missing breakpoint stop is due to the
    // debug instruction underneath and not to the mask.
    project.debugger.m_nBreakMask = 1;
    project.debugger.stops.clear();
    run.Execute();
    std::vector<SStop> asked;
    for (const SStop& stop : project.debugger.stops)
      if (stop.nReason != 0) asked.push_back(stop);
    // The line tells the two kinds of stop apart: the breakpoint's own would be {1, 2, 1}, that of
    // the debug instruction carries -1.
    EXPECT_EQ(asked, std::vector<SStop>(bWatched ? 1 : 0, SStop{1, -1, 1}));
    EXPECT_EQ(run.nLocalInt32(0), 1);
    code.store.pClearBreakpoint(1, where);
  }
}

}  // namespace
