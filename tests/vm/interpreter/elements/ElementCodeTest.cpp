/*
 * Runs small assembled procedures through an interpreter context and checks the outcome, the
 * returned value and the state the context is left in. One fixture builds a project of two
 * procedures and attaches it to the harness, and its tests push integers, start code by element
 * and event number and then look at stack, message depth and error object. The other fixture
 * assembles one handler with two entry points, so the value it returns shows where it started.
 * Contexts keep plain pointers to result values, threads and links that are locals of a test, so
 * these are often cleared by hand before the locals die.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/StoppedDebuggerLink.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codestore/CodeEntry.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

// The event number the tests use to find Add1, with 1 in the upper and 1 in the lower 16 bits.
// Isolated has 0x0018 in the upper half, which is its family 24.
constexpr uint32_t kEventCode = 0x00010001;

// The integer a code returned (the integer operators answer 64-bit
// integers); -2 when it is none.
int32_t nIntOf(CTypedValue value) {
  // The start value survives when the conversion fails, so -2 means a value that is no integer,
  // while nRun keeps -1 for no value at all.
  int32_t n = -2;
  if (value.nConvert(kTypeInt32, 0, nullptr) == 0) value.nGetInt32(&n);
  return n;
}

// Fixture with element 1 (Add1) and element 3 (Isolated) in the store. Elements 7 and 8 are not
// added, so the tests use them as numbers without code.
class ElementCodeTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // Add1(x): x + 1; Isolated(x), of event family 24: 5.
    project.Add(
        Procedure(u"Add1", u"Win", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 1));
    auto family24 = Procedure(u"Isolated", u"Win", 3, "OP_PUSH_INT32 5\nOP_RETURN_VALUE", 1);
    // Replaces the number the procedure was made with, so element 3 is found under 0x00180001 and
    // not under kEventCode. It has to be set before the procedure is added and the project built.
    family24.nCodeId = 0x00180001;
    project.Add(family24);
    // A failed build ends SetUp here, and the test framework then skips the test body, so no test
    // runs on a project that was not built.
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }

  // Runs the code of (element, 0, event) with the arguments pushed; the
  // value the code returns goes to *pnResult (-1 when none).
  int32_t nRun(uint32_t nElement, uint32_t nEvent, std::initializer_list<int32_t> arguments, int32_t* pnResult) {
    CExecContext& c = h.context;
    // The arguments are pushed in list order, so the last one ends on top of the stack. run.nCount
    // below must be the same number, since it tells the run how many belong to it.
    for (int32_t n : arguments) EXPECT_TRUE(c.bPushInt32(n, nullptr));
    CTypedValue value;
    c.SetSetupResultValue(&value);
    SElementCodeRun run;
    run.nElement = nElement;
    run.nEvent = nEvent;
    run.nCount = uint32_t(arguments.size());
    const int32_t nOutcome = c.nRunElementCode(run);
    // value dies when this function returns, so the context must not keep its address, whatever
    // the outcome of the run was.
    c.m_pSetupResultValue = nullptr;
    *pnResult = -1;
    // A type of 0 means that nothing was written to the value: no code ran, or it returned
    // nothing.
    if (value.nType() != 0) *pnResult = nIntOf(value);
    return nOutcome;
  }

  // Members are destroyed in reverse order, so the harness goes first and the project it is
  // attached to is still there while its context is torn down.
  CProcedureProject project;
  CInterpreterHarness h;
};

// Each case pushes the single argument 41. Add1 answers 41 + 1 = 42, and Isolated answers 5
// without reading its argument. Whatever the outcome, the stack must be empty afterwards, which
// shows that the argument is popped even when no code ran.
TEST_F(ElementCodeTest, OutcomesOfARunAndTheArgumentsPoppedInEveryCase) {
  struct SCase {
    const char* pszWhy;
    uint32_t nElement;
    uint32_t nEvent;
    bool bHalted;
    int32_t nOutcome;
    int32_t nResult;
  } const cases[] = {
      {"the code runs on its argument", 1, kEventCode, false, kElementCodeRun, 42},
      {"no code of these numbers is not an error", 7, kEventCode, false, kElementCodeNone, -1},
      {"a halted context runs nothing", 1, kEventCode, true, kElementCodeNone, -1},
      {"a code of the isolated families runs", 3, 0x00180001, false, kElementCodeRun, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    h.context.m_bHalted = c.bHalted;
    // Starts at 0, a value no case expects, so that a result of -1 or more must have come from
    // nRun.
    int32_t nResult = 0;
    EXPECT_EQ(nRun(c.nElement, c.nEvent, {41}, &nResult), c.nOutcome);
    EXPECT_EQ(nResult, c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_nMessageDepth, 0);
    // Finding no code, or being halted, is an outcome of its own and must not leave an error in
    // the context.
    EXPECT_EQ(h.context.m_clError.nCode, 0);
    h.context.m_bHalted = false;
  }
}

TEST_F(ElementCodeTest, TheRunLeavesTheContextAsItFoundIt) {
  CExecContext& c = h.context;
  // The flag is cleared first, so a run that sets it and does not take it back shows up in the
  // comparison below.
  const uint32_t nOptions = c.m_nOptions & ~kOptionEventRunning;
  c.m_nOptions = nOptions;
  c.m_nEventFlags = 0;
  // Only a recognisable non-null address. The test compares it after the run to see that the
  // current element was put back.
  void* const pElement = &c;
  c.m_pCurrentElement = pElement;
  int32_t nResult = 0;
  EXPECT_EQ(nRun(3, 0x00180001, {1}, &nResult), kElementCodeRun);
  EXPECT_EQ(c.m_nEventFlags, 0u);
  EXPECT_EQ(c.m_nOptions, nOptions);
  EXPECT_EQ(c.m_pCurrentElement, pElement);
  EXPECT_EQ(c.m_pEventSource, nullptr);
  // The references taken on the context during the run must all be given back, which leaves the
  // one it had.
  EXPECT_EQ(c.m_nRefCount.load(), 1);
}

// Shows that the error reaches both places: the caller's object and the context's own m_clError
// must hold the same non-zero code. The failed entry must also leave stack and message depth
// balanced.
TEST_F(ElementCodeTest, AFailedRecordRunCopiesTheErrorToTheCaller) {
  CExecContext& c = h.context;
  // Add1 run without its argument cannot be entered.
  SProcedureRecord record;
  record.nElement = 1;
  record.nEvent = kEventCode;
  CXError error;
  CExecContext::SCallSetup setup;
  EXPECT_FALSE(c.bRunProcedureRecord(setup, record, 0, 0, &error));
  EXPECT_EQ(error.nCode, c.m_clError.nCode);
  EXPECT_NE(error.nCode, 0);
  EXPECT_EQ(c.nStackDepth(), 0u);
  EXPECT_EQ(c.m_nMessageDepth, 0);

  // A record with no code runs nothing and succeeds.
  record.nElement = 8;
  CXError none;
  // The failed run left its error in the context. State and error are both cleared so that the
  // second run is judged by its own result.
  c.ResetState();
  c.m_clError.Reset();
  EXPECT_TRUE(c.bRunProcedureRecord(setup, record, 0, 0, &none));
  EXPECT_EQ(none.nCode, 0);
}

// A window's code context runs its code through the host of the context
// that made it: a call its code refuses is still the running context's.
TEST_F(ElementCodeTest, ARefusedArgumentCountIsTheErrorOfTheContextThatRunsTheCode) {
  // A second context that borrows the fixture's store and the host of the fixture's context. Two
  // contexts are then in play, and the test can tell whose error object receives the failure.
  CInterpreterHarness window;
  CExecContext& c = window.context;
  c.m_pCodeStore = &project.store;
  c.m_pCodeHost = h.context.m_pCodeHost;
  // Two arguments for a procedure of one parameter. The refusal must still pop both, as the stack
  // depth checked below shows.
  for (int32_t n : {1, 2}) ASSERT_TRUE(c.bPushInt32(n, nullptr));
  SElementCodeRun run;
  run.nElement = 1;
  run.nEvent = kEventCode;
  run.nCount = 2;
  EXPECT_EQ(c.nRunElementCode(run), kElementCodeFailed);
  EXPECT_EQ(c.m_clError.nCode, 1003) << "Add1 takes one parameter";
  EXPECT_FALSE(h.context.m_clError.bIsError()) << "the maker's error object is left alone";
  EXPECT_EQ(c.nStackDepth(), 0u);
  // The store and the host belong to the fixture, so the borrowed pointers are dropped before the
  // window's context is destroyed.
  c.m_pCodeStore = nullptr;
  c.m_pCodeHost = nullptr;
}

// The set-up is made first, then the argument is pushed, then the record is run: 9 + 1 = 10
// arrives in the value named beforehand. The run uses up the set-up, so its flags and the run
// reason are back to empty afterwards.
TEST_F(ElementCodeTest, ASetupProcedureTakesTheCallSetupAndItsArguments) {
  CExecContext& c = h.context;
  SProcedureRecord record;
  record.nElement = 1;
  record.nEvent = kEventCode;
  CTypedValue value;
  c.SetSetupResultValue(&value);
  c.SetCallSetupFromOutside();
  EXPECT_TRUE(c.bPushInt32(9, nullptr));
  CXError error;
  EXPECT_TRUE(c.bRunSetupProcedure(&record, &error, 1, 0));
  EXPECT_EQ(nIntOf(value), 10);
  EXPECT_EQ(c.m_clCallSetup.nFlags, 0u);
  EXPECT_EQ(c.m_nRunReason, kRunReasonNone);
  EXPECT_EQ(c.nStackDepth(), 0u);
}

// While a thread is stopped in a connected debugger, element code does not
// run (no code, arguments popped) unless the run's flags have bit 1.
TEST_F(ElementCodeTest, ElementCodeWaitsWhileTheDebuggerHoldsAThread) {
  struct SCase {
    bool bActive, bStopped;
    uint32_t nFlags;
    int32_t nOutcome;
  } const cases[] = {
      {true, true, 0, kElementCodeNone},  {true, true, 0x2, kElementCodeRun}, {true, false, 0, kElementCodeRun},
      {false, true, 0, kElementCodeRun},  {true, true, 0x1, kElementCodeNone},
  };
  // Only an active link that holds a thread keeps code from running. With both true, flags 0x2
  // (bit 1) let it run, while 0x1 is bit 0 and changes nothing. If either is false, the code runs
  // with flags 0.
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bActive << c.bStopped << c.nFlags);
    CStoppedLink link;
    link.m_bActive = c.bActive;
    link.bHeld = c.bStopped;
    SetRunDebuggerLink(&link);
    ASSERT_TRUE(h.context.bPushInt32(41, nullptr));
    SElementCodeRun run;
    run.nElement = 1;
    run.nEvent = kEventCode;
    run.nCount = 1;
    run.nFlags = c.nFlags;
    EXPECT_EQ(h.context.nRunElementCode(run), c.nOutcome);
    // The link is a local of this loop pass, so it is taken out before it goes out of scope.
    SetRunDebuggerLink(nullptr);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_nMessageDepth, 0);
  }
}

// An element's event through the table: the handled flag tells whether
// code ran, a failure goes to the caller's error object, and the
// arguments are popped in every case.
TEST_F(ElementCodeTest, AnEventOfTheTableTellsWhetherCodeRan) {
  CExecContext& c = h.context;
  // The calls go through the interface, as a component would make them, and not through the
  // methods of CExecContext.
  IExecContext* pTable = &c;
  struct SCase {
    const char* pszWhy;
    uintptr_t nElement;
    uint32_t nCount;
    bool bHalted;
    bool bAnswer, bHandled;
    int32_t nResult;
  } const cases[] = {
      {"the code runs", 1, 1, false, true, true, 42},
      {"no code for the event", 7, 1, false, true, false, -1},
      {"a halted context runs nothing", 1, 1, true, true, false, -1},
      {"the code cannot be entered without its argument", 1, 0, false, false, false, -1},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.pszWhy);
    c.m_bHalted = row.bHalted;
    // The last case pushes nothing and passes a count of 0, so Add1 lacks its parameter. That is
    // the one case where the call answers false and fills the error object.
    if (row.nCount) ASSERT_TRUE(c.bPushInt32(41, nullptr));
    CTypedValue value;
    c.SetSetupResultValue(&value);
    CXError error;
    // Starts as the opposite of what is expected, so the check fails if the call does not write
    // the flag.
    bool bHandled = !row.bHandled;
    // The element parameter is a pointer type, but here it carries the element number itself, such
    // as 1 or 7, and not the address of an object.
    EXPECT_EQ(pTable->bRunEventSimple(reinterpret_cast<void*>(row.nElement), 0, kEventCode, &error, row.nCount,
                                      &bHandled),
              row.bAnswer);
    EXPECT_EQ(bHandled, row.bHandled);
    EXPECT_EQ(value.nType() != 0 ? nIntOf(value) : -1, row.nResult);
    EXPECT_EQ(error.nCode != 0, !row.bAnswer);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(c.m_nMessageDepth, 0);
    EXPECT_EQ(c.m_nRunReason, kRunReasonNone);
    // The call drops the result pointer by itself, also when no code ran, so nothing has to be
    // cleared by hand before value dies.
    EXPECT_EQ(c.m_pSetupResultValue, nullptr);
    c.m_bHalted = false;
    // The same context serves all the rows. State and error are cleared so that the failure of one
    // row cannot reach the next.
    c.ResetState();
    c.m_clError.Reset();
  }
}

// The window-open modes the context received become the event's set-up
// flags and are cleared; a component's own handler list is refused.
TEST_F(ElementCodeTest, AnEventTakesTheOpenModesAndRefusesAHandlerList) {
  CExecContext& c = h.context;
  IExecContext* pTable = &c;
  // Both bits lie within the mask 0xf0 that is checked after the run, so the test sees whether the
  // modes were cleared.
  c.m_nOptions |= 0x20 | 0x80;
  c.SetCallSetupFromOutside();
  ASSERT_TRUE(c.bPushInt32(1, nullptr));
  bool bHandled = false;
  EXPECT_TRUE(pTable->bRunEventSimple(reinterpret_cast<void*>(uintptr_t(1)), 0, kEventCode, nullptr, 1, &bHandled));
  EXPECT_TRUE(bHandled);
  EXPECT_EQ(c.m_nOptions & 0xf0u, 0u);
  EXPECT_EQ(c.m_clCallSetup.nFlags, 0u);

  // Only its address matters: a non-null list is what the call refuses. The refusal must still pop
  // the argument and turn bHandled, true from the call before, back to false.
  int nList = 0;
  ASSERT_TRUE(c.bPushInt32(1, nullptr));
  CXError error;
  EXPECT_FALSE(pTable->bRunEventFromList(reinterpret_cast<void*>(uintptr_t(1)), 0, kEventCode, &nList, &error, 1,
                                         &bHandled));
  EXPECT_FALSE(bHandled);
  EXPECT_EQ(uint32_t(error.nCode), uint32_t(kErrCodeCannotRun));
  EXPECT_EQ(c.nStackDepth(), 0u);
}

// All three numbers have to match. Element 1 exists with 0 and kEventCode, but not with 1 as the
// second number, nor with the next event number. Both forms of the question must agree.
TEST_F(ElementCodeTest, CodeExistsWhenTheStoreHasIt) {
  IExecContext* pTable = &h.context;
  struct SCase {
    uint32_t n1, n2, n3;
    bool bExists;
  } const cases[] = {
      {1, 0, kEventCode, true}, {3, 0, 0x00180001, true}, {7, 0, kEventCode, false},
      {1, 1, kEventCode, false}, {1, 0, kEventCode + 1, false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.n1 << " " << row.n2 << " " << row.n3);
    EXPECT_EQ(pTable->bCodeExists(row.n1, row.n2, row.n3, 0), row.bExists);
    EXPECT_EQ(pTable->bCodeExistsSimple(row.n1, row.n2, row.n3), row.bExists);
  }
}

// Code whose module cannot be loaded does not exist, and asking leaves no
// error behind in the context.
TEST_F(ElementCodeTest, CodeWhoseModuleCannotLoadDoesNotExistAndAskingLeavesNoError) {
  // The entry found here is the store's own, so changing it affects the later lookups. Each test
  // builds its own project, so the damage stays within this test.
  CCodeEntry* pEntry = nullptr;
  ASSERT_TRUE(h.context.nCodeByNumber(1, 0, kEventCode, &pEntry));
  ASSERT_NE(pEntry, nullptr);
  pEntry->nCodeDelta = 0x10000000;  // outside its directory's code
  IExecContext* pTable = &h.context;
  EXPECT_FALSE(pTable->bCodeExists(1, 0, kEventCode, 0));
  EXPECT_FALSE(pTable->bCodeExistsSimple(1, 0, kEventCode));
  EXPECT_FALSE(h.context.m_clError.bIsError()) << h.context.m_clError.nCode;
  EXPECT_TRUE(pTable->bCodeExists(3, 0, 0x00180001, 0)) << "the other code still loads";
}

// Handler code: the start returns 1, the label returns 7.
class PendingHandlerTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    const std::string start = "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n";
    // The first part is assembled alone only to learn its size. In the joined code the second part
    // begins at that offset, so head.nCodeSize serves as the label for both kinds of handler.
    SAssembledCode head;
    std::string error;
    ASSERT_TRUE(bAssemble(start, 600, &head, &error)) << error;
    ASSERT_TRUE(bAssemble(start + "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 600, &code, &error)) << error;
    // The block points into the bytes of code and does not own them, so code must stay unchanged
    // and alive as long as the block is used.
    block.pCode = code.bytes.data();
    block.nSize = code.nCodeSize;
    block.nCodeVersion = 600;
    block.nExceptionLabel = block.nErrorLabel = head.nCodeSize;
  }

  // A new handler code whose record in force has the action.
  CRunningCode* pHandler(bool bException, uint32_t nAction) {
    // The caller owns the reference it gets back. It either hands it to a pending pointer, where
    // taking the handler uses it up, or calls Release itself.
    auto* pCode = new CRunningCode(&block);
    auto* pRecord = new CHandlingRecord;
    pRecord->m_nAction = nAction;
    // Exceptions and errors have separate record lists, and the record must go to the one that
    // matches the pointer the test will set.
    SCodeHandling::Push(bException ? &pCode->m_handling.pExceptionRecords : &pCode->m_handling.pErrorRecords,
                        pRecord);
    return pCode;
  }

  // Declared before the block and the harness, so it is destroyed last and outlives both.
  SAssembledCode code;
  SCodeBlock block;
  CInterpreterHarness h;
};

// The returned number tells where the code started: 7 from the label, 1 from the start. The two
// kinds differ for an action other than going to the label: a pending exception handler still
// runs, from where it stands, but an error handler is refused and stays pending.
TEST_F(PendingHandlerTest, APendingHandlerRunsFromItsLabelOnce) {
  struct SCase {
    const char* pszWhy;
    bool bException;
    uint32_t nAction;
    bool bRan;
    int32_t nResult;
    bool bLabelAtTheEnd = false;  // a damaged label, at the code's end
  } const cases[] = {
      {"an exception handler going to its label", true, kActionGotoLabel, true, 7},
      {"an exception handler of another action runs from where it stands", true, kActionLeave, true, 1},
      {"an error handler going to its label", false, kActionGotoLabel, true, 7},
      {"an error handler of another action does not run", false, kActionLeave, false, -1},
      {"an exception handler whose label lies outside the code runs from where it stands", true,
       kActionGotoLabel, true, 1, true},
      {"an error handler whose label lies outside the code runs from where it stands", false, kActionGotoLabel,
       true, 1, true},
  };
  // The loop overwrites both labels, so the good offset is kept here to restore them for the next
  // case.
  const uint32_t nLabel = block.nErrorLabel;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // Offset nSize is one past the last byte and so already outside the code. The label is set
    // before the handler is made from the block.
    block.nExceptionLabel = block.nErrorLabel = c.bLabelAtTheEnd ? block.nSize : nLabel;
    CExecContext& context = h.context;
    CRunningCode* pCode = pHandler(c.bException, c.nAction);
    (c.bException ? context.m_pPendingException : context.m_pPendingErrorHandler) = pCode;
    CTypedValue value;
    context.m_pResultValue = &value;
    const bool bRan = c.bException ? context.bRunPendingException() : context.bRunPendingErrorHandler();
    EXPECT_EQ(bRan, c.bRan);
    int32_t nResult = -1;
    // No conversion is needed here: the handler returns a pushed 32-bit constant, not the 64-bit
    // result of an operator.
    if (value.nType() != 0) value.nGetInt32(&nResult);
    EXPECT_EQ(nResult, c.nResult);
    EXPECT_FALSE(context.m_bInException);
    EXPECT_FALSE(context.m_bInErrorHandler);
    EXPECT_EQ(context.m_nState.load(), kStateRunning);
    EXPECT_EQ(context.m_nMessageDepth, 0);
    EXPECT_EQ(context.m_pCodeInstance, nullptr);
    context.m_pResultValue = nullptr;
    if (c.bRan) {
      EXPECT_EQ(c.bException ? context.m_pPendingException : context.m_pPendingErrorHandler, nullptr);
      // Nothing is left to run a second time.
      EXPECT_FALSE(c.bException ? context.bRunPendingException() : context.bRunPendingErrorHandler());
    } else {
      // A refused handler was not taken, so its reference is still the test's to release. The
      // pointer is cleared first so that the context does not keep it.
      context.m_pPendingErrorHandler = nullptr;
      pCode->Release();
    }
  }
}

// A stop or an end asked before a waiting handler runs stays: the
// handler is taken, its code does not run.
TEST_F(PendingHandlerTest, AHandlerWaitingWhileAStopIsAskedDoesNotRun) {
  const struct SCase {
    const char* pszWhy;
    bool bException;
    int32_t nState;
  } cases[] = {
      {"an exception handler, a stop", true, kStateStopped},
      {"an exception handler, a restart", true, kStateRestart},
      {"an error handler, a stop", false, kStateStopped},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CExecContext& context = h.context;
    // The case before left its stop in the context, so the state is cleared before the next one is
    // raised.
    context.ResetState();
    context.RaiseState(c.nState);
    CRunningCode* pCode = pHandler(c.bException, kActionGotoLabel);
    (c.bException ? context.m_pPendingException : context.m_pPendingErrorHandler) = pCode;
    CTypedValue value;
    context.m_pResultValue = &value;
    // True means here that the handler was taken, not that its code ran. The untouched result
    // value shows the difference.
    EXPECT_TRUE(c.bException ? context.bRunPendingException() : context.bRunPendingErrorHandler());
    EXPECT_EQ(value.nType(), 0) << "the handler's code did not run";
    EXPECT_EQ(context.m_nState.load(), c.nState);
    EXPECT_FALSE(context.m_bRun.load());
    EXPECT_EQ(c.bException ? context.m_pPendingException : context.m_pPendingErrorHandler, nullptr);
    EXPECT_EQ(context.m_nMessageDepth, 0);
    context.m_pResultValue = nullptr;
  }
  // Takes back the stop of the last case before the fixture is torn down.
  h.context.ResetState();
}

}  // namespace

namespace {

// Element 4 makes a call that raises an exception, and the held handler of the context takes it.
// The run still counts as kElementCodeRun, and the handler has already run when nRunElementCode
// returns: the value is 7 and nothing is pending or held any more.
TEST_F(PendingHandlerTest, AnExceptionTakenByTheContextWideHandlerRunsItOnceTheEventEnds) {
  CProcedureProject project;
  project.Add(Procedure(u"Raises", u"Win", 4, sourcetest::CallText("", 0, 99) + "OP_RETURN"));
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  SThreadRecord thread;
  CExecContext& c = h.context;
  c.m_pThread = &thread;
  CRunningCode* pHeld = pHandler(true, kActionGotoLabel);
  c.SetHeldCodeInstance(pHeld);
  // The context took its own reference when the handler was set, so the one from pHandler is given
  // back at once. The handler stays alive through the context.
  pHeld->Release();
  CTypedValue value;
  c.m_pResultValue = &value;
  SElementCodeRun run;
  run.nElement = 4;
  run.nEvent = kEventCode;
  EXPECT_EQ(c.nRunElementCode(run), kElementCodeRun);
  EXPECT_EQ(nIntOf(value), 7) << "the handler ran from its label";
  EXPECT_EQ(c.m_pPendingException, nullptr);
  EXPECT_EQ(c.m_pHeldInstance, nullptr);
  EXPECT_EQ(c.m_nState.load(), kStateRunning);
  EXPECT_EQ(c.nStackDepth(), 0u);
  EXPECT_EQ(c.m_nMessageDepth, 0);
  c.m_pResultValue = nullptr;
  // thread is a local of this test while the context belongs to the fixture, so the pointer must
  // not stay behind.
  c.m_pThread = nullptr;
}

// The parent's context-wide handler takes the exception: this context
// stops for it (16) on the way, then waits for it to run there (21).
TEST_F(PendingHandlerTest, AnExceptionTakenByTheParentWaitsHereForItsHandler) {
  CExecContext parent;
  // This parent is a bare context without the harness, so its stack has to be reserved before it
  // is used.
  ASSERT_TRUE(parent.bReserveStack());
  CRunningCode* pHeld = pHandler(true, kActionGotoLabel);
  parent.SetHeldCodeInstance(pHeld);
  pHeld->Release();
  SThreadRecord thread;
  CExecContext& c = h.context;
  c.m_pThread = &thread;
  c.m_pParent = &parent;
  CXError error;
  CExecContext* pFound = nullptr;
  EXPECT_TRUE(c.bHandleException(&error, false, &pFound));
  EXPECT_EQ(pFound, &parent);
  EXPECT_EQ(c.m_nState.load(), kStatePendingException);
  EXPECT_FALSE(c.m_bRun.load());
  // The waiting context points at the one where the handler will run. Both are in the same state,
  // and the handler has moved from being held to being pending in the parent.
  EXPECT_EQ(c.m_pChild, &parent);
  EXPECT_EQ(parent.m_nState.load(), kStatePendingException);
  EXPECT_EQ(parent.m_pPendingException, pHeld);
  // Nothing runs the parent's handler in this test, so its pending reference is released by hand.
  parent.m_pPendingException->Release();
  parent.m_pPendingException = nullptr;
  // The parent is a local and dies before the fixture's context, so both links to it are cut
  // first.
  c.m_pParent = c.m_pChild = nullptr;
  c.m_pThread = nullptr;
  c.ResetState();
}

}  // namespace

// The object the component names before a run (operation 97) is the
// run's current element; when the run ends, the current element is the
// one before it again and the set-up is empty.
TEST_F(ElementCodeTest, TheObjectOfARunIsCurrentOnlyWhileItRuns) {
  CExecContext& c = h.context;
  IExecContext* pTable = &c;
  // Two distinct addresses and nothing more. The tests compare the pointers and do not use the
  // values.
  int previous = 0, object = 0;
  c.m_pCurrentElement = &previous;
  // Element 1 has code and element 7 has none. The previous element must come back and the set-up
  // be emptied in both cases, so the object named for one run cannot leak into the next.
  for (const uintptr_t nElement : {uintptr_t(1), uintptr_t(7)}) {
    SCOPED_TRACE(nElement);
    pTable->SetCallSetupObject(&object, 0);
    EXPECT_EQ(c.m_clCallSetup.pElement, &object);
    ASSERT_TRUE(c.bPushInt32(41, nullptr));
    bool bHandled = false;
    EXPECT_TRUE(pTable->bRunEventSimple(reinterpret_cast<void*>(nElement), 0, kEventCode, nullptr, 1, &bHandled));
    EXPECT_EQ(bHandled, nElement == 1) << "element 7 has no code for the event";
    EXPECT_EQ(c.m_pCurrentElement, &previous);
    EXPECT_EQ(c.m_clCallSetup.pElement, nullptr);
    EXPECT_EQ(c.nStackDepth(), 0u);
  }
  // Both pointers are cleared because previous and object are locals, while the context lives on
  // in the fixture.
  c.m_pCurrentElement = c.m_pOwnerElement = nullptr;
}
