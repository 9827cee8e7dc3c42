#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/HandlerLoops.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/LoopEnding.h"

namespace {

// An element walk that records the order in which loops are ended.
class CEndedWalk final : public IIterator {
 public:
  CEndedWalk(std::vector<int>& ended, int nName) : m_ended(ended), m_nName(nName) {}
  int32_t nFirst(CExecContext*) noexcept override { return kStepOver; }
  int32_t nNext(CExecContext*) noexcept override { return kStepOver; }
  void Finish(CExecContext*) noexcept override { m_ended.push_back(m_nName); }
  bool bAccept(CExecContext*) noexcept override { return true; }
  bool bGetValue(CStackEntry*, CExecContext*) noexcept override { return false; }
  void Delete() noexcept override {}
  bool bGetSecondValue(CStackEntry*, CExecContext*) noexcept override { return false; }
  IVariable* pElementVariable() noexcept override { return nullptr; }
  bool bAssign(const CStackEntry&, CExecContext*) noexcept override { return false; }
  int32_t nPositionOfCount(int32_t) noexcept override { return 0; }
  bool bGetPosition(int32_t, CStackEntry*, CExecContext*) noexcept override { return false; }
  bool bBindLoopVariable(CExecContext*, bool) noexcept override { return true; }

 private:
  std::vector<int>& m_ended;
  int m_nName;
};

// A loop state marked by its counter, walking with pWalk.
SLoopState LoopState(int32_t nMark, IIterator* pWalk) {
  SLoopState state{};
  state.nCounter = nMark;
  std::memcpy(&state.anWork1[kLoopIteratorWord], &pWalk, sizeof pWalk);
  return state;
}

CHandlingRecord* NewRecord(uint32_t nAction) {
  auto* pRecord = new CHandlingRecord;
  pRecord->m_nAction = nAction;
  return pRecord;
}

// The caller opened loops 1 and 2 and called the running code, which opened
// loop 3 inside loop 2 (outside every loop the state is marked 0).
class HandlerLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load("OP_NOP\nOP_NOP\nOP_RETURN\n", 600);
    callerBytes.assign(8, 8);
    callerBlock.pCode = callerBytes.data();
    callerBlock.nSize = uint32_t(callerBytes.size());
    callerBlock.nExceptionLabel = 3;
    caller.SetPosition(0);
    h.context.m_pCallSave = &save;
    h.context.m_pCodeInstance = h.code.get();
    caller.m_savedLoops = {LoopState(0, nullptr), LoopState(1, &walks[0])};
    h.code->m_savedLoops = {LoopState(2, &walks[1])};
    h.context.m_clLoopState = LoopState(3, &walks[2]);
  }
  void TearDown() override {
    h.context.m_clLoopState = SLoopState{};
    h.context.m_pCodeInstance = nullptr;
    h.context.m_pCallSave = nullptr;
  }
  CHandlerSearch Search(bool bException) {
    CHandlerSearch search;
    search.pFound = &h.context;
    if (bException)
      h.context.FindExceptionHandler(search);
    else
      h.context.FindErrorHandler(search);
    return search;
  }

  CInterpreterHarness h;
  std::vector<int> ended;
  CEndedWalk walks[3] = {{ended, 1}, {ended, 2}, {ended, 3}};
  std::vector<uint8_t> callerBytes;
  SCodeBlock callerBlock;
  CRunningCode caller{&callerBlock};
  SCallSave save{nullptr, &caller, nullptr};
};

TEST_F(HandlerLoopsTest, HandlerInTheCallerLeavesEveryLoopToTheCodesClosingSequences) {
  SCodeHandling::Push(&caller.m_handling.pExceptionRecords, NewRecord(kActionGotoLabel));
  SCodeHandling::Push(&caller.m_handling.pErrorRecords, NewRecord(kActionLeave));
  for (bool bException : {true, false}) {
    SCOPED_TRACE(bException);
    SetUp();
    ended.clear();
    // The running code asks its caller.
    SCodeHandling::Push(&h.code->m_handling.pErrorRecords, NewRecord(kActionCaller));
    const CHandlerSearch search = Search(bException);
    EXPECT_EQ(search.pFound, &h.context);
    // The codes' stacks may still refer to the loops' elements: no loop
    // ends at the search.
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(h.code->nPosition(), nExitPosition(*h.code));
    // The running code leaves first, then the caller (at its section's end
    // or at once), each ending its loops after its stack.
    EndLoopsAbove(&h.context, h.code->m_savedLoops, 0);
    EndLoopsAbove(&h.context, caller.m_savedLoops, 0);
    EXPECT_EQ(ended, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(h.context.m_clLoopState.nCounter, 0);
  }
}

TEST_F(HandlerLoopsTest, LocalBlockEndsOnlyTheLoopsOpenedInsideIt) {
  // The block began inside loop 1, before loop 2 (one loop open).
  caller.m_savedLoops.pop_back();
  EnterExceptionBlock(&h.context, &caller, 5, 1);
  caller.m_savedLoops.push_back(LoopState(1, &walks[0]));
  const CHandlerSearch search = Search(true);
  EXPECT_EQ(nActionCode(search.nAction), kActionLocalBlock);
  EXPECT_EQ(caller.nPosition(), 5u);
  EXPECT_EQ(ended, (std::vector<int>{3, 2}));
  ASSERT_EQ(caller.m_savedLoops.size(), 1u);
  EXPECT_EQ(h.context.m_clLoopState.nCounter, 1);
}

TEST_F(HandlerLoopsTest, BlockThatPassesTheExceptionOnKeepsItsLoopsUntilItsHandlerBegins) {
  // The block began inside loop 1, before loop 2; its handler cuts the
  // stack back first, which may refer to an element of loop 2 or 3.
  caller.m_savedLoops.pop_back();
  EnterExceptionBlock(&h.context, &caller, 5, 0);
  caller.m_savedLoops.push_back(LoopState(1, &walks[0]));
  const CHandlerSearch search = Search(true);
  EXPECT_EQ(nActionCode(search.nAction), kActionPassOn);
  EXPECT_EQ(caller.nPosition(), 5u);
  EXPECT_TRUE(ended.empty());
  // The running code called from the block ends its loop as it leaves,
  // then the block's handler ends the block's loop.
  EndLoopsAbove(&h.context, h.code->m_savedLoops, 0);
  EndLoopsOfBlock(&h.context, caller);
  EXPECT_EQ(ended, (std::vector<int>{3, 2}));
  ASSERT_EQ(caller.m_savedLoops.size(), 1u);
  EXPECT_EQ(h.context.m_clLoopState.nCounter, 1);
}

TEST_F(HandlerLoopsTest, UnhandledErrorLeavesTheLoopsOpen) {
  // Without a record or a section of its own, no code takes the error.
  callerBlock.nExceptionLabel = 0;
  const CHandlerSearch search = Search(true);
  EXPECT_EQ(nActionCode(search.nAction), kActionNone);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(caller.m_savedLoops.size(), 2u);
  EXPECT_EQ(h.context.m_clLoopState.nCounter, 3);
}

TEST_F(HandlerLoopsTest, ACodeWithAnExceptionSectionAndNoRecordGoesThere) {
  const CHandlerSearch search = Search(true);
  EXPECT_EQ(nActionCode(search.nAction), kActionGotoLabel);
  EXPECT_EQ(search.pFound, &h.context);
  EXPECT_EQ(caller.nPosition(), 3u);
}

}  // namespace
