// Handling records declared by the service instruction: each becomes the
// one in force for the code's errors or exceptions, and active records of
// window and project code are held by the context.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

using ServiceHandlingRecordsTest = CRaisedErrorsTest;

TEST_F(ServiceHandlingRecordsTest, RecordsGoToTheirListAndHeldByTheContextWhenContextWide) {
  struct SCase {
    int nOperation;
    bool bExceptions;
    uint32_t nElementType;
    uint32_t nAction;
    bool bHeld;
  } const cases[] = {
      {13, false, 0, kActionLeave, false}, {13, false, 8, kActionLeave, true},  {18, false, 8, kActionLeave, true},
      {15, true, 0, kActionLeave, false},  {19, true, 8, kActionLeave, true},   {15, true, 8, kActionCaller, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nOperation);
    CInterpreterHarness h;
    h.Load("OP_SERVICE b:" + std::to_string(c.nOperation) + " d:" + std::to_string(c.nAction) +
               "\nOP_PUSH_INT32 5\nOP_RETURN_VALUE\n",
           600);
    h.block.nElementType = c.nElementType;
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
    EXPECT_FALSE(h.context.m_bLineCheck);
    const SCodeHandling& handling = h.code->m_handling;
    const CHandlingRecord* pRecord = c.bExceptions ? handling.pExceptionRecords : handling.pErrorRecords;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_nAction, c.nAction);
    EXPECT_EQ(c.bExceptions ? handling.pErrorRecords : handling.pExceptionRecords, nullptr);
    CRunningCode** ppHeld = c.bExceptions ? &h.context.m_pHeldInstance : &h.context.m_pSavedInstance;
    EXPECT_EQ(*ppHeld, c.bHeld ? h.code.get() : nullptr);
    if (*ppHeld) (*ppHeld)->Release();  // before the code goes
    *ppHeld = nullptr;
  }
}

TEST_F(ServiceHandlingRecordsTest, LongFormReadsOneWordMoreForAProcedure) {
  // The handler procedure is not found (no project): the record keeps no
  // action, and the code after the operands still runs.
  for (int nOperation : {13, 18}) {
    SCOPED_TRACE(nOperation);
    CInterpreterHarness h;
    const std::string extra = nOperation == 18 ? " d:0" : "";
    h.Load("OP_SERVICE b:" + std::to_string(nOperation) + " d:513 d:1 d:2 d:3 d:0" + extra +
               "\nOP_PUSH_INT32 6\nOP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 6);
    ASSERT_NE(h.code->m_handling.pErrorRecords, nullptr);
  }
}

}  // namespace
