/*
 * Makes short assembled programs fail, and links contexts by hand, to see who takes an error: a
 * block in the code, a handling record of the code, of its caller, or of an owner or parent
 * context, or in the end a window. The outcome is read from the result, the code positions, the
 * context's state, the thread record and the number of windows shown. Records hang on the loaded
 * code, so they are pushed after Load and before the run or search. The interpreter hooks and the
 * program-end flag are global, which is why tests save, restore or reset them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/MessageBox.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

int gnShown = 0;
// Counts the fatal-error windows in place of showing them, so a test can tell a handled error from
// one that reached the user.
int nCountShown(CExecContext*, CXError*, bool, bool) noexcept {
  ++gnShown;
  return 1;
}

// Runs assembled code with the thread record and the application's
// handling offered for the harness's embedded runs.
class ErrorHandlingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole set is saved, so TearDown also undoes what a single test changes, such as the run
    // mode.
    m_saved = InterpreterHooks();
    InterpreterHooks().bHandleEmbeddedErrors = true;
    InterpreterHooks().nShowFatalError = nCountShown;
    gnShown = 0;
    h.context.m_pThread = &thread;
  }
  void TearDown() override {
    // Tests set these two pointers by hand, without the call and return that would otherwise
    // maintain them, so they are cleared before the context is destroyed.
    h.context.m_pCodeInstance = nullptr;
    h.context.m_pCallSave = nullptr;
    InterpreterHooks() = m_saved;
  }
  // A run whose unhandled errors are shown.
  void RunShowingErrors() { h.context.bRunInstance(h.code.get(), nullptr, &h.result, true); }
  // The record is handed over with Push and belongs to the code's list from then on; the tests do
  // not delete it.
  static CHandlingRecord* NewRecord(uint32_t nAction) {
    auto* pRecord = new CHandlingRecord;
    pRecord->m_nAction = nAction;
    return pRecord;
  }

  CInterpreterHarness h;
  SThreadRecord thread;

 private:
  SInterpreterHooks m_saved{};
};

// A fatal error (modulo by zero) between a set-up part and the rest.
const char* const kFailure =
    "OP_PUSH_INT32 1\n"
    "OP_PUSH_INT32 0\n"
    "OP_MOD_INT\n"
    "OP_PUSH_INT32 5\n"
    "OP_RETURN_VALUE\n";

// The first instruction jumps to body and leaves the position right after it as the label for
// exceptions. The modulo by zero sends the code back there, so the result is 77 and the push of 5
// is not reached.
TEST_F(ErrorHandlingTest, ExceptionRecordSendsTheCodeToItsLabel) {
  h.Load(std::string("0x1e b:1 j:@body\n"  // the handling code follows
                     "OP_PUSH_INT32 77\n"
                     "OP_RETURN_VALUE\n"
                     "body:\n") +
             kFailure,
         600);
  SCodeHandling::Push(&h.code->m_handling.pExceptionRecords, NewRecord(kActionGotoLabel));
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 77);
  // The exception stays marked as taken because this handler returns without ending it. The block
  // handlers further down run 0x1e b:5 and leave kExceptionNone.
  EXPECT_EQ(thread.m_nExceptionState, kExceptionTaken);
  EXPECT_EQ(thread.m_pExceptionContext, &h.context);
  EXPECT_EQ(gnShown, 0);
  // The handler reads the thread's copy; the context's error is done with.
  EXPECT_TRUE(thread.m_clException.bIsError());
  EXPECT_FALSE(h.context.m_clError.bIsError());
}

TEST_F(ErrorHandlingTest, WithoutRecordsTheErrorIsShown) {
  h.Load(kFailure, 600);
  RunShowingErrors();
  EXPECT_EQ(gnShown, 1);
  EXPECT_EQ(thread.m_nExceptionState, kExceptionNone);
}

// The record asks for a jump, but this code has no 0x1e b:1 that would set a label, so the error
// goes on to the window as if there were no record.
TEST_F(ErrorHandlingTest, LabelMissingCountsAsNotHandled) {
  h.Load(kFailure, 600);
  SCodeHandling::Push(&h.code->m_handling.pExceptionRecords, NewRecord(kActionGotoLabel));
  RunShowingErrors();
  EXPECT_EQ(gnShown, 1);
}

// Offsets in the code below: enter block 6 bytes, each push 5.
TEST_F(ErrorHandlingTest, LocalBlockTakesTheExceptionAndUnwindsItsStack) {
  // kFailure takes 17 bytes, three pushes of 5 and two operations of 1. Starting at 11 it ends at
  // 27, which makes 28 the handler's position. Adding or removing code before a handler means the
  // d: operand must be worked out again.
  h.Load(std::string("0x1e b:0 d:28\n"   // 0: enter a block whose handler is at 28
                     "OP_PUSH_INT32 7\n") +  // 6: left on the stack by the failure
             kFailure +                    // 11..27
             "0x1e b:4\n"                  // 28: handler begins
             "OP_PUSH_INT32 88\n"
             "0x1e b:5\n"                  // handler ends
             "OP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 88);
  EXPECT_EQ(thread.m_nExceptionState, kExceptionNone);
  EXPECT_FALSE(h.code->m_bInHandler);
  // The return takes the 88, and the 7 was dropped when the handler was entered. A depth of 1
  // would mean the stack was not cut back to where the block began.
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gnShown, 0);
}

// A failure after an inner block's handler ran goes to the outer handler,
// not back to the inner one; after the outer handler no block is open.
TEST_F(ErrorHandlingTest, ABlockWhoseHandlerTookAnErrorHasEnded) {
  // The first modulo, at 22, goes to the inner handler at 29. That ends at 31 and execution runs
  // on into the second failure, whose modulo at 43 must go to 50. If the inner block were still
  // open, the run would circle between 29 and 43 without end.
  h.Load(std::string("0x1e b:0 d:50\n"   // 0: outer block, handler at 50
                     "0x1e b:9 d:29\n") +  // 6: inner block, handler at 29
             kFailure +                    // 12..28
             "0x1e b:4\n"                  // 29: inner handler begins
             "0x1e b:5\n" +                // 31: and ends
             kFailure +                    // 33..49
             "0x1e b:4\n"                  // 50: outer handler
             "OP_PUSH_INT32 66\n"
             "0x1e b:5\n"
             "OP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 66);
  // A handler position of 0 means that no block is open, and the empty list that no outer one is
  // waiting to be put back.
  EXPECT_EQ(h.code->m_handling.block.nHandler, 0u);
  EXPECT_TRUE(h.code->m_handling.savedBlocks.empty());
  EXPECT_EQ(gnShown, 0);
}

TEST_F(ErrorHandlingTest, LeavingAnInnerBlockPutsTheOuterHandlerBack) {
  // The inner block is left at 12, before the modulo at 24 fails. A result of 22 would mean its
  // handler was still in force; 11 shows that the outer one at 37 came back.
  h.Load(std::string("0x1e b:0 d:37\n"  // 0: outer block, handler at 37
                     "0x1e b:9 d:31\n"  // 6: inner block, handler at 31
                     "0x1e b:3\n") +    // 12: the inner block ends
             kFailure +                 // 14..30
             "OP_PUSH_INT32 22\n"       // 31: inner handler
             "OP_RETURN_VALUE\n"
             "0x1e b:4\n"               // 37: outer handler
             "OP_PUSH_INT32 11\n"
             "0x1e b:5\n"
             "OP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 11);
  EXPECT_EQ(gnShown, 0);
}

TEST_F(ErrorHandlingTest, BlocksNestAndLeaveAsTheyWere) {
  h.Load("OP_RETURN\n", 600);
  CRunningCode& code = *h.code;
  // A copy is needed, since entering and leaving change the code's block in place.
  const SExceptionBlock before = code.m_handling.block;
  LeaveExceptionBlock(&code);  // without an open block nothing changes
  EXPECT_EQ(code.m_handling.block.nHandler, 0u);
  // Entering saves the current block and replaces it; leaving puts back the one saved last. The
  // handler therefore goes 10, 20, 10 and then to its value from before, with flag and stack depth
  // restored along with it.
  EnterExceptionBlock(&h.context, &code, 10, 0);
  EnterExceptionBlock(&h.context, &code, 20, 1);
  EXPECT_EQ(code.m_handling.block.nHandler, 20u);
  LeaveExceptionBlock(&code);
  EXPECT_EQ(code.m_handling.block.nHandler, 10u);
  EXPECT_EQ(code.m_handling.block.nFlag, 0u);
  LeaveExceptionBlock(&code);
  EXPECT_EQ(code.m_handling.block.nHandler, before.nHandler);
  EXPECT_EQ(code.m_handling.block.nStackDepth, before.nStackDepth);
  EXPECT_TRUE(code.m_handling.savedBlocks.empty());
}

TEST_F(ErrorHandlingTest, PropagatedExceptionWithoutOuterHandlerIsShown) {
  // The failure at 6 to 22 enters the handler at 23, which raises the exception again. By then
  // neither an outer block nor a record is left to take it, so one window is shown and the program
  // ends.
  h.Load(std::string("0x1e b:0 d:23\n") + kFailure +  // 0, 6..22
             "0x1e b:4\n"                           // 23
             "0x1e b:6\n"                           // raised again
             "OP_RETURN\n",
         600);
  h.bRun();
  EXPECT_EQ(gnShown, 1);
  uint32_t nExit = 0;
  EXPECT_TRUE(bProgramEnded(&nExit));
}

// The running code and one caller, linked as a call saves them.
struct SCallerChain {
  // The members point to one another: save to code, code to block and block to bytes. The object
  // must therefore stay where it was built and outlive the context's use of it. Block stands
  // before code so that it exists when code takes its address.
  explicit SCallerChain(CExecContext& context) : code(&block), save{nullptr, &code, nullptr} {
    bytes.assign(8, 8);  // OP_NOP, the last byte is the closing sequence
    block.pCode = bytes.data();
    block.nSize = uint32_t(bytes.size());
    // The label at 3, the last byte at 7 and the start at 0 all differ, so the position alone
    // tells whether the code was sent to its label, made to leave, or left untouched.
    block.nErrorLabel = 3;
    code.SetPosition(0);
    context.m_pCallSave = &save;
  }
  std::vector<uint8_t> bytes;
  SCodeBlock block;
  CRunningCode code;
  SCallSave save;
};

TEST_F(ErrorHandlingTest, CallerRecordDecidesWhenTheInnerCodeAsksItsCaller) {
  struct SCase {
    uint32_t nInner;
    uint32_t nCaller;
    bool bFound;
    uint32_t nCallerPosition;
    int32_t nInnerResume;
  };
  // kActionCaller passes the decision to the caller's record. There kActionLeave moves the caller
  // to its last byte, 7, and kActionGotoLabel to its label, 3. With kActionNone the search ends
  // inside: the caller keeps position 0 and the inner code resumes normally.
  const SCase cases[] = {
      {kActionCaller, kActionLeave, true, 7, kResumeErrorUnwind},
      {kActionCaller, kActionGotoLabel, true, 3, kResumeErrorUnwind},
      {kActionGotoLabel, kActionLeave, true, 7, kResumeErrorUnwind},  // no label inside: goes on
      {kActionNone, kActionLeave, false, 0, kResumeNormal},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nInner);
    h.Load("OP_NOP\nOP_NOP\nOP_RETURN\n", 600);
    SCallerChain caller(h.context);
    h.context.m_pCodeInstance = h.code.get();
    SCodeHandling::Push(&h.code->m_handling.pErrorRecords, NewRecord(c.nInner));
    SCodeHandling::Push(&caller.code.m_handling.pErrorRecords, NewRecord(c.nCaller));
    CHandlerSearch search;
    // The search begins with the failing context here and replaces it when the record of another
    // context decides.
    search.pFound = &h.context;
    h.context.FindErrorHandler(search);
    EXPECT_EQ(nActionCode(search.nAction), c.bFound ? c.nCaller : kActionNone);
    EXPECT_EQ(caller.code.nPosition(), c.nCallerPosition);
    EXPECT_EQ(h.code->m_handling.nResumeKind, c.nInnerResume);
    if (c.bFound) {
      // The inner code is three bytes long, so position 2 is its closing OP_RETURN: it unwinds and
      // lets the caller go on.
      EXPECT_EQ(h.code->nPosition(), 2u);
    }
    // The caller is destroyed at the end of this pass, and the context must not keep a pointer to
    // its save.
    h.context.m_pCallSave = nullptr;
  }
}

TEST_F(ErrorHandlingTest, ErrorHandlerOfTheOwnerContextIsFound) {
  CExecContext owner;
  ASSERT_TRUE(owner.bReserveStack());
  SCallerChain ownerCode(owner);
  owner.m_pCodeInstance = &ownerCode.code;
  // The constructor linked the code as a caller. Here it is the owner's running code instead, so
  // the link is taken away and the search finds it only once.
  owner.m_pCallSave = nullptr;
  SCodeHandling::Push(&ownerCode.code.m_handling.pErrorRecords, NewRecord(kActionGotoLabel));
  h.Load("OP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  SCodeHandling::Push(&h.code->m_handling.pErrorRecords, NewRecord(kActionCaller));
  h.context.m_pOwnerContext = &owner;
  CHandlerSearch search;
  search.pFound = &h.context;
  h.context.FindErrorHandler(search);
  EXPECT_EQ(search.pFound, &owner);
  EXPECT_EQ(ownerCode.code.nPosition(), 3u);
  // When another context's record decides, this one stops running, keeps the error pending and
  // remembers the deciding context.
  EXPECT_EQ(h.context.m_nState, kStatePendingError);
  EXPECT_FALSE(h.context.m_bRun);
  EXPECT_EQ(h.context.m_pErrorContext, &owner);
  EXPECT_FALSE(h.context.m_bSearchGuard);
  // The owner and its code are locals of this test, so the pointers to them are cut before they go
  // out of scope.
  h.context.m_pOwnerContext = nullptr;
  owner.m_pCodeInstance = nullptr;
}

TEST_F(ErrorHandlingTest, ExceptionTakenInTheOwnerContextStopsThisOne) {
  CExecContext owner;
  ASSERT_TRUE(owner.bReserveStack());
  SCallerChain ownerCode(owner);
  owner.m_pCodeInstance = &ownerCode.code;
  owner.m_pCallSave = nullptr;
  SCodeHandling::Push(&ownerCode.code.m_handling.pExceptionRecords, NewRecord(kActionLeave));
  h.Load("OP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  h.context.m_pOwnerContext = &owner;
  CXError error;
  CExecContext* pFound = nullptr;
  // The running code has no exception record at all, yet the search still moves on to the owner.
  // The owner is sent to its last byte, 7, and the thread names it as the context that took the
  // exception.
  EXPECT_TRUE(h.context.bHandleException(&error, false, &pFound));
  EXPECT_EQ(pFound, &owner);
  EXPECT_EQ(ownerCode.code.nPosition(), 7u);
  EXPECT_EQ(h.context.m_nState, kStatePendingException);
  // For an exception the deciding context is linked as the child, whereas the error search above
  // stores it in m_pErrorContext.
  EXPECT_EQ(h.context.m_pChild, &owner);
  EXPECT_EQ(thread.m_nExceptionState, kExceptionTaken);
  EXPECT_EQ(thread.m_pExceptionContext, &owner);
  h.context.m_pOwnerContext = nullptr;
  h.context.m_pChild = nullptr;
  owner.m_pCodeInstance = nullptr;
}

TEST_F(ErrorHandlingTest, ContextWideErrorRecordsOfTheParentDecide) {
  CExecContext parent;
  ASSERT_TRUE(parent.bReserveStack());
  SCallerChain parentCode(parent);
  parent.m_pCallSave = nullptr;
  parent.m_pCodeInstance = &parentCode.code;
  // The hold takes the code from m_pCodeInstance, so that must be set before the call. It is
  // cleared afterwards, which leaves the held code as the parent's only source of records.
  parent.HoldErrorHandlerInstance();
  parent.m_pCodeInstance = nullptr;
  // Pushing after the hold still has an effect, because the parent holds this very code and not a
  // copy of it.
  SCodeHandling::Push(&parentCode.code.m_handling.pErrorRecords, NewRecord(kActionStopContext));
  h.Load("OP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  SCodeHandling::Push(&h.code->m_handling.pErrorRecords, NewRecord(kActionCaller));
  h.context.m_pParent = &parent;
  CHandlerSearch search;
  search.pFound = &h.context;
  h.context.FindErrorHandler(search);
  EXPECT_EQ(nActionCode(search.nAction), kActionStopContext);
  EXPECT_EQ(h.context.m_nState, kStatePendingError);
  EXPECT_EQ(h.context.m_pErrorContext, &parent);
  EXPECT_EQ(parentCode.code.nRefCount(), 2) << "the parent holds the code";
  h.context.m_pParent = nullptr;
  h.context.m_pErrorContext = nullptr;
  parent.m_pSavedInstance->Release();  // before the code goes out of scope
  parent.m_pSavedInstance = nullptr;
}

// The two contexts own each other and both records pass the decision on. The search has to notice
// that it has come round and report that nothing was found; otherwise it would not return.
TEST_F(ErrorHandlingTest, OwnerLoopEndsTheSearch) {
  CExecContext other;
  ASSERT_TRUE(other.bReserveStack());
  h.Load("OP_RETURN\n", 600);
  SCallerChain otherCode(other);
  other.m_pCodeInstance = &otherCode.code;
  other.m_pCallSave = nullptr;
  h.context.m_pCodeInstance = h.code.get();
  SCodeHandling::Push(&h.code->m_handling.pExceptionRecords, NewRecord(kActionCaller));
  SCodeHandling::Push(&otherCode.code.m_handling.pExceptionRecords, NewRecord(kActionCaller));
  h.context.m_pOwnerContext = &other;
  other.m_pOwnerContext = &h.context;
  CXError error;
  EXPECT_FALSE(h.context.bHandleException(&error, false, nullptr));
  h.context.m_pOwnerContext = nullptr;
  other.m_pOwnerContext = nullptr;
  other.m_pCodeInstance = nullptr;
}

// Answers every box with the button the test chose.
int32_t gnAnswer = 0;
// Counts message boxes answered through the platform hook, apart from gnShown, which counts
// fatal-error windows.
int gnBoxes = 0;
int32_t nAnswerBox(void*, uint32_t, std::u16string_view, std::u16string_view, uint32_t) {
  ++gnBoxes;
  return gnAnswer;
}

TEST_F(ErrorHandlingTest, NonFatalErrorFollowsTheRecordAndTheWindowAnswer) {
  struct SCase {
    uint32_t nAction;
    bool bHook;
    int32_t nAnswer;
    bool bRetry;
    int32_t nState;
    int nBoxes;
    bool bEnded;
  };
  const SCase cases[] = {
      {kActionNone, false, 0, false, kStateRunning, 0, false},
      {kActionRetry, false, 0, true, kStateRunning, 0, false},
      // Headless, the window answers as ESC: the context stops.
      {kActionStopContext, false, 0, false, kStateIsolatedStop, 0, false},
      {kActionShowError, true, platform::kMessageBoxResultRetry, true, kStateRunning, 1, false},
      // Abort stops: the program ends after the window.
      {kActionShowError, true, platform::kMessageBoxResultAbort, false, kStateRunning, 1, true},
      // A box closed by no button of the window sends no command: no retry.
      {kActionShowError, true, platform::kMessageBoxResultCancel, false, kStateIsolatedStop, 1, false},
      // Bit 31 shows the window and still carries out the action.
      {kActionLeave | kActionShowWindowBit, true, platform::kMessageBoxResultRetry, false, kStateRunning, 1, false},
  };
  h.Load("OP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nAction << " " << c.nAnswer);
    // The rows share one context and one program-end flag. Without these resets the stop left by
    // the third row would still be seen in the fourth, which expects a running context.
    ResetProgramEnd();
    h.context.ResetState();
    gnAnswer = c.nAnswer;
    gnBoxes = 0;
    const platform::MessageBoxHook saved =
        platform::InstallMessageBoxHook(c.bHook ? platform::MessageBoxHook{nAnswerBox, nullptr} : platform::MessageBoxHook{});
    // Push adds to the list, so the previous row's record is freed first and each row is decided
    // by its own record alone.
    SCodeHandling::FreeList(&h.code->m_handling.pErrorRecords);
    SCodeHandling::Push(&h.code->m_handling.pErrorRecords, NewRecord(c.nAction));
    // The non-fatal error is passed through m_clError2, since bHandleNonFatalError takes no
    // argument.
    SetVmError(&h.context.m_clError2, kErrNoVariableOfName, u"x");
    // Showing the window may use the stack, so the depth is compared afterwards to prove that
    // nothing stays behind.
    const uint32_t nDepth = h.context.nStackDepth();
    EXPECT_EQ(h.context.bHandleNonFatalError(), c.bRetry);
    platform::InstallMessageBoxHook(saved);
    EXPECT_EQ(h.context.m_nState, c.nState);
    EXPECT_EQ(gnBoxes, c.nBoxes);
    EXPECT_EQ(h.context.nStackDepth(), nDepth);
    EXPECT_EQ(bProgramEnded(), c.bEnded);
  }
}

TEST_F(ErrorHandlingTest, ErrorWindowAnswersByKind) {
  struct SCase {
    int32_t nKind;
    int32_t nAnswer;
    uint32_t nAction;
  };
  // Ignoring the window and closing it with Cancel lead to the same action, and the kind decides
  // which: kind 1 is merely dismissed, while kind 3 stops the context. The retry and abort answers
  // are tried with kinds 2 and 4.
  const SCase cases[] = {
      {1, platform::kMessageBoxResultIgnore, kActionWindowDismissed},
      {3, platform::kMessageBoxResultIgnore, kActionStopContext},
      {2, platform::kMessageBoxResultRetry, kActionRetry},
      {4, platform::kMessageBoxResultAbort, kActionEndProgram},
      {1, platform::kMessageBoxResultCancel, kActionWindowDismissed},
      {3, platform::kMessageBoxResultCancel, kActionStopContext},
  };
  CXError error;
  SetVmError(&error, kErrNoVariableOfName, u"x");
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nKind << " " << c.nAnswer);
    gnAnswer = c.nAnswer;
    const platform::MessageBoxHook saved = platform::InstallMessageBoxHook({nAnswerBox, nullptr});
    EXPECT_EQ(h.context.nShowErrorWindow(c.nKind, &error), c.nAction);
    platform::InstallMessageBoxHook(saved);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ErrorHandlingTest, ErrorFunctionConstantsBecomeActions) {
  struct SCase {
    uint32_t nConstant;
    uint32_t nAction;
  };
  // Four constants become an action with the show-window bit added; the other two come back
  // unchanged. As 1030 is translated and its neighbour 1031 is not, the match is by exact value
  // and not by range.
  const SCase cases[] = {{519, kActionNone | kActionShowWindowBit},
                         {600, kActionCaller | kActionShowWindowBit},
                         {774, kActionGotoLabel | kActionShowWindowBit},
                         {1030, kActionCallProcedure | kActionShowWindowBit},
                         {273, 273},
                         {1031, 1031}};
  for (const SCase& c : cases) EXPECT_EQ(nErrorFunctionAction(c.nConstant), c.nAction) << c.nConstant;
}

TEST_F(ErrorHandlingTest, RecordRefusesInterfaceActionsWithoutInterface) {
  InterpreterHooks().nRunMode = kRunModeNoInterface;
  for (uint32_t nAction : {kActionStopContext, kActionShowError, kActionLeave}) {
    SCOPED_TRACE(nAction);
    CHandlingRecord record;
    CXError error;
    // Of the three actions only kActionLeave is accepted in this run mode. The other two are
    // refused with an error, and the record's message is checked only after acceptance.
    const bool bRefused = nAction != kActionLeave;
    CTypedValue message;
    message.SetString(u"m");
    EXPECT_EQ(h.context.bSetHandlingRecord(&record, nAction, &message, nullptr, &error), !bRefused);
    EXPECT_EQ(error.nCode, bRefused ? int32_t(kErrNeedsUserInterface) : 0);
    if (!bRefused) {
      ASSERT_NE(record.m_pszMessage, nullptr);
      EXPECT_EQ(std::u16string(record.m_pszMessage), u"m");
    }
  }
}

}  // namespace

namespace {

// A handler procedure answering a number (none: it returns nothing).
sourcetest::SProcedureSpec HandlerAnswering(const char* pszAnswer) {
  // The object number 1 set here is the one the test asks for with pEntry(1). A null answer gives
  // a body of OP_RETURN alone, so the caller gets no value at all.
  sourcetest::SProcedureSpec spec;
  spec.name = u"OnError";
  spec.nObjectLow = 1;
  spec.text = pszAnswer ? std::string("OP_PUSH_INT32 ") + pszAnswer + "\nOP_RETURN_VALUE\n" : "OP_RETURN\n";
  return spec;
}

TEST_F(ErrorHandlingTest, HandlerProcedureAnswerPicksTheAction) {
  struct SCase {
    const char* pszAnswer;
    bool bEnded;
    uint32_t nExit;
  };
  const SCase cases[] = {
      {"-2147483645", false, 0},  // 0x80000003: the context stops
      {"-2147483640", true, 1},   // 0x80000008: end and restart
      {"123", true, 0},           // not an action code: the preset end
      {nullptr, true, 0},         // nothing returned: the preset end
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszAnswer ? c.pszAnswer : "none");
    // Each row gets an interpreter of its own, but the thread record is the fixture's, and the
    // program-end flag and gnShown are global; those are reset below before the run.
    CInterpreterHarness run;
    run.context.m_pThread = &thread;
    sourcetest::CProcedureProject project;
    project.Add(HandlerAnswering(c.pszAnswer));
    ASSERT_TRUE(project.bBuild());
    project.Attach(run.context);
    ResetProgramEnd();
    gnShown = 0;
    thread.m_nExceptionState = kExceptionNone;
    run.Load(kFailure, 600);
    // The failure in kFailure finds this record, which calls the procedure, and the number the
    // procedure returns is then taken as the action to carry out.
    CHandlingRecord* pRecord = NewRecord(kActionCallProcedure);
    pRecord->m_pProcedure = project.pEntry(1);
    SCodeHandling::Push(&run.code->m_handling.pExceptionRecords, pRecord);
    run.bRun();
    uint32_t nExit = 0;
    EXPECT_EQ(bProgramEnded(&nExit), c.bEnded);
    if (c.bEnded) {
      EXPECT_EQ(nExit, c.nExit);
    }
    // No fatal-error window appears, even for an unusable or missing answer, because the preset
    // end takes over. Whatever the answer, the exception is finished and the code is no longer
    // inside a handler.
    EXPECT_EQ(gnShown, 0);
    EXPECT_EQ(thread.m_nExceptionState, kExceptionNone);
    EXPECT_FALSE(run.code->m_bInHandler);
  }
}

}  // namespace
