/*
 * Raises errors in a context through RaiseError and ReportErrorOutsideExecution, then checks the
 * answer, the state left behind, whether the program ended and what the hooks received. The
 * fixture puts counting functions into the shared hook table, which write to gReceived, and
 * restores the table afterwards. Program end, the thread's exception state and the context's state
 * outlive a raise, so tests that raise in a loop set them back before the next case. The last
 * tests build call saves and owner links by hand to check the call stack text and the call chain,
 * and unlink them before the running codes are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

struct SReceived {
  int nEmbedded = 0;
  int nShown = 0;
  bool bIsolatedShown = false;
  std::u16string shownPosition;  // the position of the error shown
  uint16_t nShownLine = 0;
};
// The hooks are plain functions without a pointer to a test's own data, so what they receive is
// collected here. SetUp clears it, and so do the loops that expect fresh counts per case.
SReceived gReceived;

void ReceiveEmbedded(CXError*) noexcept { ++gReceived.nEmbedded; }
// The position and line are copied while the error is being shown, because RaiseError leaves the
// context's error empty once it is done. A null position becomes an empty text, as a string cannot
// be assigned from a null pointer.
int nShow(CExecContext*, CXError* pError, bool, bool bIsolated) noexcept {
  ++gReceived.nShown;
  gReceived.bIsolatedShown = bIsolated;
  gReceived.shownPosition = pError->pszPosition ? pError->pszPosition : u"";
  gReceived.nShownLine = pError->wLine;
  return 1;
}

class ErrorRaisingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gReceived = SReceived{};
    // Saved before the two hooks are replaced, so that TearDown puts back the former table and not
    // the functions of this test.
    m_saved = InterpreterHooks();
    InterpreterHooks().PassErrorToEmbedder = ReceiveEmbedded;
    InterpreterHooks().nShowFatalError = nShow;
    ResetProgramEnd();
    ASSERT_TRUE(context.bReserveStack());
    context.m_pThread = &thread;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }
  // The level is written after SetVmError, so the level a case asks for holds whatever level
  // SetVmError gives the error.
  void SetError(int32_t nLevel) {
    SetVmError(&context.m_clError, kErrNoVariableOfName, u"x");
    context.m_clError.nLevel = nLevel;
  }

  CExecContext context;
  SThreadRecord thread;

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(ErrorRaisingTest, LevelsDecideWhatHappens) {
  struct SCase {
    int32_t nState;
    int32_t nLevel;
    uint32_t nRunFlags;
    int nAnswer;
    int32_t nStateAfter;
    bool bEnded;
    uint32_t nExitValue;
    int nEmbedded;
  };
  // The same fatal error ends differently by state and run flags. While evaluating it only fails
  // the evaluation; while running with flags 0 it stops the context, is shown and ends the program
  // with exit value 0; with flags 1 it stops the context but goes to the embedder, and the program
  // does not end. The two end levels answer 1 and leave the state running, with exit value 0 or,
  // for a restart, 1.
  const SCase cases[] = {
      {kStateRunning, kLevelNonFatal, 0, 1, kStateRunning, false, 0, 0},
      {kStateEvaluating, kLevelNonFatal, 0, 1, kStateEvaluating, false, 0, 0},
      {kStateEvaluating, kLevelFatal, 0, 0, kStateEvaluationFailed, false, 0, 0},
      {kStateRunning, kLevelEndProgram, 0, 1, kStateRunning, true, 0, 0},
      {kStateRunning, kLevelEndAndRestart, 0, 1, kStateRunning, true, 1, 0},
      {kStateRunning, kLevelFatal, 0, 0, kStateStopped, true, 0, 0},
      {kStateRunning, kLevelFatal, 1, 0, kStateStopped, false, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nState << " " << c.nLevel << " " << c.nRunFlags);
    // The rows share one program: the last one expects a program that has not ended, right after a
    // row that ended it.
    ResetProgramEnd();
    gReceived = SReceived{};
    // A thread still marked from an earlier fatal error would take the path that
    // SecondFatalErrorOfAThreadStopsTheOtherContext checks, where nothing is shown.
    thread.m_nExceptionState = kExceptionNone;
    context.m_nState = c.nState;
    context.m_bRun = true;
    context.m_nRunFlags = c.nRunFlags;
    SetError(c.nLevel);
    EXPECT_EQ(context.RaiseError(&context.m_clError), c.nAnswer);
    EXPECT_EQ(context.m_nState, c.nStateAfter);
    uint32_t nExit = 0;
    EXPECT_EQ(bProgramEnded(&nExit), c.bEnded);
    // Without an end, nExit would at best show its own initial 0, so the value is compared only
    // when the program ended.
    if (c.bEnded) {
      EXPECT_EQ(nExit, c.nExitValue);
    }
    EXPECT_EQ(gReceived.nEmbedded, c.nEmbedded);
    // Bit 0 of the run flags rules the box out; otherwise it is expected once, for a fatal error
    // in running code. A fatal error while evaluating gives 0, as does each lower level.
    EXPECT_EQ(gReceived.nShown, c.nRunFlags & 1 ? 0 : (c.nLevel == kLevelFatal && c.nState == kStateRunning));
  }
}

TEST_F(ErrorRaisingTest, NonFatalErrorIsKeptWithItsPosition) {
  SetError(kLevelNonFatal);
  ASSERT_EQ(context.RaiseError(&context.m_clError), 1);
  // The raise moves a non-fatal error to m_clError2, where it can still be read; m_clError is just
  // where it was set.
  EXPECT_EQ(context.m_clError2.nCode, int32_t(kErrNoVariableOfName));
  char16_t* pszDate = nullptr;
  EXPECT_TRUE(context.m_clError2.bGetInfoItem(25, &pszDate));
}

TEST_F(ErrorRaisingTest, TheRaisedErrorNamesTheRunningCodeAndTheLineOfTheOpcodeRead) {
  const uint8_t code[] = {0, 0, 0};
  SCodeBlock block;
  block.pCode = code;
  block.nSize = sizeof code;
  block.elementName = u"PROC_Fail";
  block.lines = {{0, 7}, {2, 8}};
  CRunningCode running(&block);
  running.SetPosition(2);  // the opcode read stands at 1, the next one at 2
  struct SCase {
    int32_t nLevel;
  } const cases[] = {{kLevelNonFatal}, {kLevelFatal}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.nLevel);
    gReceived = SReceived{};
    thread.m_nExceptionState = kExceptionNone;
    context.m_nState = kStateRunning;
    context.m_bRun = true;
    context.m_pCodeInstance = &running;
    context.m_clError2.Reset();
    SetError(k.nLevel);
    context.RaiseError(&context.m_clError);
    const bool bFatal = k.nLevel == kLevelFatal;
    EXPECT_EQ(gReceived.nShown, bFatal ? 1 : 0);
    // The two levels leave the position in different places: a fatal error is read from what the
    // hook copied, a non-fatal one from m_clError2.
    const std::u16string position =
        bFatal ? gReceived.shownPosition
               : (context.m_clError2.pszPosition ? context.m_clError2.pszPosition : u"");
    EXPECT_EQ(position, u"PROC_Fail");
    EXPECT_EQ(bFatal ? gReceived.nShownLine : context.m_clError2.wLine, 7);
    // The running code is a local and dies before the fixture's context, which must not keep its
    // address.
    context.m_pCodeInstance = nullptr;
  }
}

TEST_F(ErrorRaisingTest, FatalErrorInIsolatedCodeStopsOnlyTheContext) {
  SCodeBlock block;
  const uint8_t kReturn = 0;
  block.pCode = &kReturn;
  block.nSize = 1;
  // This kind is what makes the block isolated: the error is still shown, with the isolated flag
  // set, but the context gets kStateIsolatedStop and the program goes on.
  block.nKind = 23;
  CRunningCode code(&block);
  context.m_pCodeInstance = &code;
  SetError(kLevelFatal);
  EXPECT_EQ(context.RaiseError(&context.m_clError), 0);
  EXPECT_EQ(context.m_nState, kStateIsolatedStop);
  EXPECT_FALSE(bProgramEnded());
  EXPECT_TRUE(gReceived.bIsolatedShown);
  EXPECT_FALSE(context.m_clError.bIsError());
  context.m_pCodeInstance = nullptr;
}

// The error's box asks a restart of the context, as another thread may
// while the box is on display.
int nShowWhileARestartIsAsked(CExecContext* p, CXError*, bool, bool) noexcept {
  ++gReceived.nShown;
  // Raised from inside the hook, so the restart is already in place when the raise goes on to set
  // its own stop.
  p->RaiseState(kStateRestart);
  return 1;
}

// The stop a fatal error sets once its box is closed never lowers a state
// raised meanwhile.
TEST_F(ErrorRaisingTest, ARestartAskedWhileTheErrorIsShownStays) {
  SCodeBlock block;
  const uint8_t kReturn = 0;
  block.pCode = &kReturn;
  block.nSize = 1;
  block.nKind = 23;
  CRunningCode isolated(&block);
  // Run flags 5 are bit 0, which alone kept the box away in LevelsDecideWhatHappens, together with
  // bit 2. With both set the box is shown, so the hook gets its chance to ask for the restart in
  // all four cases.
  const struct SCase {
    const char* why;
    uint32_t nRunFlags;
    bool bIsolated;
    bool bOutsideExecution;
  } cases[] = {
      {"the program's error", 0, false, false},
      {"an embedded run's error", 5, false, false},
      {"isolated code's error", 0, true, false},
      {"an embedded error outside execution", 5, false, true},
  };
  InterpreterHooks().nShowFatalError = nShowWhileARestartIsAsked;
  for (const SCase& c : cases) {
    ResetProgramEnd();
    gReceived = SReceived{};
    thread.m_nExceptionState = kExceptionNone;
    // Each pass ends in kStateRestart; without the reset, the state check of the next pass would
    // hold before anything was raised.
    context.ResetState();
    context.m_nRunFlags = c.nRunFlags;
    context.m_pCodeInstance = c.bIsolated ? &isolated : nullptr;
    SetError(kLevelFatal);
    if (c.bOutsideExecution)
      context.ReportErrorOutsideExecution(&context.m_clError);
    else
      context.RaiseError(&context.m_clError);
    EXPECT_EQ(gReceived.nShown, 1) << c.why;
    EXPECT_EQ(context.m_nState, kStateRestart) << c.why;
    // The run flag must be down as well, although the state that won came from the hook and not
    // from the error.
    EXPECT_FALSE(context.m_bRun) << c.why;
  }
  context.m_pCodeInstance = nullptr;
}

TEST_F(ErrorRaisingTest, HandledExceptionIsNotShown) {
  context.m_pfnHandleException = [](CExecContext*, CXError*) noexcept { return true; };
  SetError(kLevelFatal);
  // Handling the exception spares the box and the program's end, but the answer is the 0 that an
  // unhandled fatal error gets too.
  EXPECT_EQ(context.RaiseError(&context.m_clError), 0);
  EXPECT_EQ(gReceived.nShown, 0);
  EXPECT_FALSE(bProgramEnded());
}

// Once taken, an error leaves the object it was raised in empty, so the next
// error set there holds its own lines alone; the thread's exception raised
// again stays for its handler.
TEST_F(ErrorRaisingTest, TakenErrorIsDoneWith) {
  context.ResetState();
  context.m_pfnHandleException = [](CExecContext*, CXError*) noexcept { return true; };
  SetError(kLevelFatal);
  context.RaiseError(&context.m_clError);
  EXPECT_FALSE(context.m_clError.bIsError());
  SetVmError(&context.m_clError, kErrNoVariableOfName, u"y");
  // Lines left over from the first error would make this count larger than 1.
  EXPECT_EQ(context.m_clError.nMessageIdCount(), 1u);

  context.ResetState();
  thread.m_clException.CopyFrom(context.m_clError);
  // The copied error was set without a level of the test's choosing, so the copy is made fatal
  // explicitly. It is then raised by its own address in the thread, the one case here where the
  // raise must not empty the error.
  thread.m_clException.nLevel = kLevelFatal;
  context.RaiseError(&thread.m_clException);
  EXPECT_EQ(thread.m_clException.nCode, int32_t(kErrNoVariableOfName));

  context.ResetState();
  SetError(kLevelFatal);
  context.ReportErrorOutsideExecution(&context.m_clError);
  EXPECT_FALSE(context.m_clError.bIsError());
  // The counter was not cleared within this test, so 0 covers all three errors, including the one
  // reported outside execution.
  EXPECT_EQ(gReceived.nShown, 0);
}

TEST_F(ErrorRaisingTest, SecondFatalErrorOfAThreadStopsTheOtherContext) {
  CExecContext handler;
  // The thread's exception already belongs to another context. A further fatal error then moves
  // the raising context to kStateThreadEnding and shows nothing.
  thread.m_nExceptionState = kExceptionTaken;
  thread.m_pExceptionContext = &handler;
  SetError(kLevelFatal);
  EXPECT_EQ(context.RaiseError(&context.m_clError), 0);
  EXPECT_EQ(context.m_nState, kStateThreadEnding);
  EXPECT_EQ(gReceived.nShown, 0);
}

// A variable store whose lookups ask to end the program: raising lets the
// instruction go on, so it must consume all its operands first.
class CEndingStore : public IGlobalStore {
 public:
  // Fails with null and an error of level kLevelEndProgram. Raising that level answers 1, so the
  // instruction continues without a variable.
  CVariable* pFindGlobal(CExecContext*, uint8_t, uint16_t, CXError* pError) noexcept override {
    SetVmError(pError, kErrNoVariableOfName, u"g");
    pError->nLevel = kLevelEndProgram;
    return nullptr;
  }
};

TEST_F(ErrorRaisingTest, InstructionGoingOnAfterARaiseHasConsumedItsOperands) {
  for (const char* pszNext : {"OP_DEREF", "OP_ASSIGN_REF", "OP_INC_REF", "OP_POP"}) {
    SCOPED_TRACE(pszNext);
    CInterpreterHarness h;
    CEndingStore store;
    h.context.m_pGlobalStore = &store;
    // The assignment also takes a value from below the reference, so one is pushed first. The
    // comparison goes through std::string because two char pointers would compare by address.
    const bool bAssign = std::string(pszNext) == "OP_ASSIGN_REF";
    h.Load(std::string(bAssign ? "OP_PUSH_INT32 1\n" : "") + "OP_GLOBAL_ACCESS 1 2 0\n" + pszNext +
               "\nOP_PUSH_INT32 77\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), 77);
    // An operand left behind by the failed access or by the instruction after it would show here
    // as a depth above 0, even though 77 is returned correctly.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// Copies the text before freeing it; a null text, as for a context without running code, becomes
// an empty string.
std::u16string CallStackOf(CExecContext& context) {
  char16_t* pszText = nullptr;
  BuildCallStackText(&context, &pszText);
  std::u16string text = pszText ? pszText : u"";
  HStrFree(&pszText);
  return text;
}

TEST_F(ErrorRaisingTest, CallStackTextListsInnermostFirstAndElidesTheMiddle) {
  const uint8_t abCode[] = {8, 8, 0};
  SCodeBlock block;
  block.pCode = abCode;
  block.nSize = sizeof abCode;
  block.elementName = u"Proc";
  block.codeName = u"Init";
  block.lines = {{0, 10}, {1, 11}};
  std::vector<std::unique_ptr<CRunningCode>> codes;
  // The running code needs no save, so 41 codes take 40. The saves point at each other, so the
  // vector has its full size from the start and never moves.
  std::vector<SCallSave> saves(40);
  EXPECT_TRUE(CallStackOf(context).empty()) << "no running code, no text";
  for (size_t n : {1u, 40u, 41u}) {
    SCOPED_TRACE(n);
    codes.clear();
    for (size_t i = 0; i < n; ++i) codes.push_back(std::make_unique<CRunningCode>(&block));
    codes[0]->SetPosition(2);  // the opcode at 1 was just read
    // The code has 3 bytes, so position 9 belongs to no opcode and the outermost entry is listed
    // without a line.
    if (n > 1) codes[n - 1]->SetPosition(9);  // past the end: no line
    context.m_pCodeInstance = codes[0].get();
    context.m_pCallSave = nullptr;
    // Links from the outermost caller inwards, so m_pCallSave ends at the save of codes[1], the
    // direct caller. With one code the loop is not entered, and testing i >= 1 stops it before the
    // unsigned i could wrap.
    for (size_t i = n - 1; i >= 1; --i) {
      saves[i - 1] = {context.m_pCallSave, codes[i].get(), nullptr};
      context.m_pCallSave = &saves[i - 1];
    }
    const std::u16string text = CallStackOf(context);
    size_t nLines = 1;
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 2)) ++nLines;
    // Up to 40 codes are listed in full. With 41 the text has 40 entries and one line of dots,
    // which again makes 41 lines.
    EXPECT_EQ(nLines, n > 40 ? 41u : n);
    EXPECT_EQ(text.rfind(u"Proc (Init), ", 0), 0u) << "innermost first, with its line";
    EXPECT_NE(text.find(u" 11"), std::u16string::npos);
    if (n > 1) {
      // The line break takes 2 characters and the name 11, so the last 13 must be the outermost
      // entry with nothing after it.
      EXPECT_EQ(text.substr(text.size() - 13), u"\r\nProc (Init)");
    }
    // The dots must open a line of their own: their place is that of the line break before them
    // plus its 2 characters.
    EXPECT_EQ(text.find(u"..."), n > 40 ? text.find(u"\r\n...") + 2 : std::u16string::npos);
  }
  context.m_pCodeInstance = nullptr;
  context.m_pCallSave = nullptr;
}

TEST_F(ErrorRaisingTest, OwnerContextsThatOwnEachOtherAreListedOnce) {
  const uint8_t kReturn = 0;
  SCodeBlock block;
  block.pCode = &kReturn;
  block.nSize = 1;
  CRunningCode first(&block), second(&block);
  CExecContext other;
  context.m_pCodeInstance = &first;
  other.m_pCodeInstance = &second;
  context.m_pOwnerContext = &other;
  other.m_pOwnerContext = &context;
  std::vector<CRunningCode*> chain;
  ListCallChain(&context, chain);
  // The walk goes from context to its owner and must stop when the owner's owner leads back to
  // context; otherwise the list would never end.
  EXPECT_EQ(chain, (std::vector<CRunningCode*>{&first, &second}));
  EXPECT_EQ(pInstanceAtDepth(&context, 1), &second);
  EXPECT_EQ(pInstanceAtDepth(&context, 2), nullptr);
  context.m_pForeignInstance = &second;
  // Depth 0 would be the running code and positive depths go outwards, with null past the end of
  // the chain; -1 picks the foreign instance instead.
  EXPECT_EQ(pInstanceAtDepth(&context, -1), &second);
  context.m_pCodeInstance = nullptr;
  other.m_pCodeInstance = nullptr;
  // The owners were set without the references a constructor takes.
  context.m_pOwnerContext = nullptr;
  other.m_pOwnerContext = nullptr;
}

}  // namespace
