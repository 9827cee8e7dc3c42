/*
 * Runs small assembled programs through the interpreter and checks what they leave behind: result,
 * locals, stack depth, loop state, call depth and run state. Most tests load text into a
 * CInterpreterHarness, execute it and read the harness's context and code. Errors reach the tests
 * through a hook that the fixture installs for each test and that fills one shared record, so a
 * test that looks at several runs must reset the record between them. The stack tests work on a
 * bare CExecContext instead and push until its pages run out.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

// What the last fatal error said before raising reset it.
struct SSeenError {
  int32_t nCode = 0;
  std::u16string details;
  bool bHandled = true;
  int nCount = 0;
};
SSeenError gSeen;

// Copies the text rather than keeping the pointer, because the error is reset once the hook
// returns. A null pszDebug becomes an empty string, so searches in the details stay valid.
void RecordFatal(CXError* pError, bool bHandled) noexcept {
  gSeen.nCode = pError->nCode;
  gSeen.details = pError->pszDebug ? pError->pszDebug : u"";
  gSeen.bHandled = bHandled;
  ++gSeen.nCount;
}

class ExecutionLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeen = SSeenError{};
    InterpreterHooks().NotifyFatalError = RecordFatal;
  }
  void TearDown() override { InterpreterHooks().NotifyFatalError = nullptr; }
};

// Sums 1 to 10 into local 1 with local 0 as the counter. The three pushes are start, limit and
// step, and the exit label is reached both after the last pass and when no pass runs. Versions
// above 509 use the general OP_FOR_START with three extra operand bytes, the others
// OP_FOR_START_INT; the body is the same for both.
std::string CountedLoop(uint32_t nVersion) {
  const std::string start = nVersion > 509 ? "OP_FOR_START b:3 b:1 b:1 w:0 j:@exit" : "OP_FOR_START_INT w:0 j:@exit";
  return R"(
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 1
    OP_PUSH_INT32 1
    OP_PUSH_INT32 10
    OP_PUSH_INT32 1
  )" + start + R"(
  body:
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_LOCAL_INT32 0
    OP_ADD_INT
    OP_STORE_LOCAL 1
    OP_FOR_STEP_INT @body
  exit:
    OP_PUSH_LOCAL_INT32 1
    OP_RETURN_VALUE
  )";
}

TEST_F(ExecutionLoopTest, CountedLoopSumsInEveryTable) {
  for (uint32_t nVersion : AllTableVersions()) {
    SCOPED_TRACE(nVersion);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddLocal(kTypeInt32);
    h.Load(CountedLoop(nVersion), nVersion);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.nKind(), kTypeInt32);
    EXPECT_EQ(h.result.Get<int32_t>(), 55);
    // The counter is stepped before it is tested against the limit, so it ends one step past it:
    // 10 + 1 = 11.
    EXPECT_EQ(h.nLocalInt32(0), 11);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    // A finished loop has taken its saved entry off again; one left here would be carried into the
    // next run of the same code.
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    // The run's message frame gives the context its table back afterwards;
    // the execution loop keeps the code's table.
    h.code->SetPosition(0);
    h.Execute();
    EXPECT_EQ(h.nLocalInt32(0), 11);
    EXPECT_EQ(h.context.m_pOpcodeTable, pOpcodeTableForVersion(nVersion));
  }
}

TEST_F(ExecutionLoopTest, LoopThatNeverStartsRestoresTheEnclosingState) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt32);
  std::string text = CountedLoop(600);
  // The 16 characters replaced are exactly "OP_PUSH_INT32 10", so the limit becomes 0. Start 1 is
  // already past it with step 1, the jump to exit is taken at once and the sum stays 0.
  text.replace(text.find("OP_PUSH_INT32 10"), 16, "OP_PUSH_INT32 0");
  h.Load(text, 600);
  // 77 stands for the counter of a loop already under way around this code. Starting the inner
  // loop replaces the live state, so the skipped loop has to put the old one back.
  h.context.m_clLoopState.nCounter = 77;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  EXPECT_EQ(h.context.m_clLoopState.nCounter, 77);
}

// The first loop adds 7 to local 0 while it is below 100 and leaves at 105 (15 x 7). The second
// adds 1 in each of its passes at 3, 2 and 1, which gives 108, and its counter in local 1 ends at
// 0, one step below the limit.
TEST_F(ExecutionLoopTest, ConditionalLoopWithFusedComparisonAndNegativeStep) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt32);
  h.Load(R"(
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 0
  top:
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 100
    OP_LT_INT_JUMP_IF_FALSE @done
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 7
    OP_ADD_INT
    OP_STORE_LOCAL 0
    OP_JUMP @top
  done:
    ; count down from 3 to 1 with step -1: three passes
    OP_PUSH_INT32 0
    OP_STORE_LOCAL 1
    OP_PUSH_INT32 3
    OP_PUSH_INT32 1
    OP_PUSH_INT32 -1
    OP_FOR_START b:3 b:1 b:1 w:1 j:@end
  pass:
    OP_INC_LOCAL_INT32 0
    OP_FOR_STEP_INT @pass
  end:
    OP_PUSH_LOCAL 0
    OP_RETURN_VALUE
  )", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 108);
  EXPECT_EQ(h.nLocalInt32(1), 0);
}

TEST_F(ExecutionLoopTest, CallDepthLimitAllows601NestedLoops) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  // Depth 600 is the last from which a run may still be entered; 601 is refused. In both cases the
  // depth must come back unchanged, so the refused entry may not leave its own level counted.
  h.context.m_nCallDepth = 600;
  h.Execute();
  EXPECT_EQ(gSeen.nCount, 0);
  EXPECT_EQ(h.context.m_nCallDepth, 600);

  h.context.m_nCallDepth = 601;
  h.code->SetPosition(0);
  h.Execute();
  EXPECT_EQ(gSeen.nCode, int32_t(kErrStackExhausted));
  EXPECT_NE(gSeen.details.find(u"vm, 1219"), std::u16string::npos);
  EXPECT_NE(gSeen.details.find(u"LIMITE_NB_MAX_APPEL_PROCEDURE"), std::u16string::npos);
  EXPECT_EQ(h.context.m_nCallDepth, 601);
  EXPECT_EQ(h.context.m_nState, kStateStopped);
  EXPECT_TRUE(bProgramEnded());
}

TEST_F(ExecutionLoopTest, ReturnEndsOnlyTheNestedLevel) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  // The outer code gets its own copy of the block, declared before it so that the block outlives
  // the code pointing at it.
  SCodeBlock outerBlock = h.block;
  CRunningCode outer(&outerBlock);
  h.context.m_pCodeInstance = &outer;
  h.context.ExecuteNested(h.code.get(), nullptr);
  // The return ends the inner run with a return state, which must not reach the outer level: the
  // context is running again and points at the outer code, ready to go on.
  EXPECT_EQ(h.context.m_nState, kStateRunning);
  EXPECT_TRUE(h.context.m_bRun);
  EXPECT_EQ(h.context.m_pCodeInstance, &outer);
  EXPECT_EQ(h.code->nPosition(), 0u) << "the pointer rests on the return opcode";
}

TEST_F(ExecutionLoopTest, OpcodesThatDifferBetweenTables) {
  struct SCase {
    uint32_t nVersion;
    const char* pszCode;
    int32_t nError;       // 0: runs to its end
    const char16_t* pszDetail;
  };
  // Byte 02 under version 102 is reported as an invalid instruction, while 73 and FF under version
  // 600 are reported as code that is too new, with the byte named in the details. The last two
  // programs must run through without an error.
  const SCase cases[] = {
      {102, ".bytes 02\nOP_RETURN", int32_t(kErrInvalidInstruction), nullptr},
      {600, ".bytes 73\nOP_RETURN", int32_t(kErrCodeNewer), u"Instruction : 0x73"},
      {600, ".bytes FF\nOP_RETURN", int32_t(kErrCodeNewer), u"Instruction : 0xFF"},
      {600, "OP_NOP\nOP_PUSH_EMPTY\nOP_POP\nOP_RETURN", 0, nullptr},
      {510, "OP_PUSH_LOCAL_STRING 0\nOP_RETURN_VALUE", 0, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    gSeen = SSeenError{};
    CInterpreterHarness h;
    h.AddLocal(kTypeString);
    h.Load(c.pszCode, c.nVersion);
    const bool bRan = h.bRun();
    EXPECT_EQ(bRan, c.nError == 0);
    EXPECT_EQ(gSeen.nCode, c.nError);
    if (c.pszDetail) {
      EXPECT_NE(gSeen.details.find(c.pszDetail), std::u16string::npos);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ExecutionLoopTest, StackGrowsPageByPageToItsLimitWithoutMoving) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  CStackEntry* pBase = context.m_pStackBase;
  const uint32_t nSlotsPerPage = uint32_t(sysconf(_SC_PAGESIZE)) / 32;
  // Two pages are usable at first, less 50 slots held back at the end. With 4096-byte pages and
  // 32-byte slots that is 2 * 128 - 50 = 206 slots.
  EXPECT_EQ(uint32_t(context.m_pStackEnd - context.m_pStackBase), 2 * nSlotsPerPage - 50);
  uint32_t nPushed = 0;
  while (context.bPushInt32(int32_t(nPushed), &context.m_clError)) ++nPushed;
  // With 4096-byte pages this is 204800 / 4096 + 1 = 51 pages, or 51 * 128 - 50 = 6478 slots, the
  // last of them taken by the push that fails.
  const uint32_t nPages = 204800 / uint32_t(sysconf(_SC_PAGESIZE)) + 1;
  EXPECT_EQ(nPushed + 1, nPages * nSlotsPerPage - 50) << "the failing push stays on the stack";
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrStackExhausted));
  EXPECT_EQ(context.m_nStackPagesLeft, 0u);
  EXPECT_EQ(context.m_pStackBase, pBase);
  // The top slot belongs to the failed push, so the last value pushed with success lies one below
  // it.
  EXPECT_EQ(context.m_pStackTop[-2].Get<int32_t>(), int32_t(nPushed - 1));
  EXPECT_EQ(context.nEnsureStackRoom(1), 1);
  context.PopN(context.nStackDepth());
}

TEST_F(ExecutionLoopTest, EnsureRoomCommitsWhenExactlyTheCountIsFree) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  const uint32_t nFree = uint32_t(context.m_pStackEnd - context.m_pStackTop);
  const uint32_t nPagesLeft = context.m_nStackPagesLeft;
  // Room for nFree slots counts as missing when exactly nFree are free, so that request already
  // takes a page, while one slot less does not.
  EXPECT_EQ(context.nEnsureStackRoom(nFree - 1), 0);
  EXPECT_EQ(context.m_nStackPagesLeft, nPagesLeft);
  EXPECT_EQ(context.nEnsureStackRoom(nFree), 0);
  EXPECT_EQ(context.m_nStackPagesLeft, nPagesLeft - 1);
}

TEST_F(ExecutionLoopTest, EntryOnAFullStackRaisesWithoutTheDepthText) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  while (h.context.bPushInt32(0, &h.context.m_clError)) {
  }
  // The push that ended the filling left its error in the context; it is cleared so that the error
  // seen below comes from entering the run.
  h.context.m_clError.Reset();
  const int32_t nDepth = h.context.m_nCallDepth;
  h.Execute();
  EXPECT_EQ(gSeen.nCode, int32_t(kErrStackExhausted));
  EXPECT_EQ(gSeen.details.find(u"LIMITE_NB_MAX_APPEL_PROCEDURE"), std::u16string::npos);
  EXPECT_EQ(h.context.m_nCallDepth, nDepth);
  h.context.PopN(h.context.nStackDepth());
}

// A thread's safe point that finds a stop asked, or nothing asked.
std::atomic<bool> gbStopAsked{false};
std::atomic<int> gnSafePoints{0};
// Sets the run flag again whether or not a stop was asked. Only an asked stop raises the stopped
// state and returns false, which keeps the run from going on.
bool bAnswerStop(CExecContext* p) noexcept {
  ++gnSafePoints;
  p->m_bRun.store(true, std::memory_order_release);
  if (!gbStopAsked.load()) return true;
  p->RaiseState(kStateStopped);
  return false;
}

// The start of a call sets the run flag again: a stop asked of the thread
// just before is still carried out when the run begins, and a run with
// nothing asked goes on to its end.
TEST_F(ExecutionLoopTest, AStopAskedBeforeTheRunBeginsIsCarriedOut) {
  struct SCase {
    const char* name;
    bool bStop;
    int32_t nPasses;
    int32_t nState;
  };
  const SCase cases[] = {
      {"a stop asked", true, 0, kStateStopped},
      {"nothing asked", false, 1000, kStateRunning},
  };
  // TearDown clears only the fatal error hook, so this one is saved here and put back at the end
  // of the test.
  const auto pfnSaved = InterpreterHooks().bThreadSafePoint;
  InterpreterHooks().bThreadSafePoint = bAnswerStop;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    // Local 0 is incremented before the test and the loop repeats while 1000 > local 0, so a full
    // run leaves 1000. A stop carried out at the start leaves 0, as not even the first increment
    // is executed.
    h.Load("top:\nOP_INC_LOCAL_INT32 0\nOP_PUSH_INT32 1000\nOP_PUSH_LOCAL_INT32 0\n"
           "OP_GT_INT_JUMP_IF_FALSE @done\nOP_JUMP @top\ndone:\nOP_RETURN",
           600);
    gbStopAsked = c.bStop;
    gnSafePoints = 0;
    // As a call's start leaves it: running, with the run flag set.
    h.context.ResetState();
    h.Execute();
    EXPECT_EQ(h.nLocalInt32(0), c.nPasses);
    EXPECT_EQ(h.context.m_nState, c.nState);
    EXPECT_GE(gnSafePoints.load(), 1);
    h.context.ResetState();
  }
  InterpreterHooks().bThreadSafePoint = pfnSaved;
}

}  // namespace
