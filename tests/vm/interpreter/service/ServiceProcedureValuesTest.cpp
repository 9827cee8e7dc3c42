// Calls of procedure values by the service instruction: the frame below the
// value is called and popped, the result slot kept on request.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

// Procedures that sum their integer arguments (procedure 2 leaves no
// result, procedure 3 fails).
struct SSumCalls final : IProcedureCalls {
  SProcedureRef* pResolveByName(const char16_t*, CExecContext*, CXError*) noexcept override { return nullptr; }
  int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    ++nCalls;
    const auto n = reinterpret_cast<uintptr_t>(pProcedure);
    if (n == 3) return 7;
    if (n == 2 || !call.pResult) return 0;
    int32_t nSum = 0;
    for (uint32_t i = 0; i < call.nArguments; ++i) nSum += call.pArguments[i].Get<int32_t>();
    call.pResult->SetInt32(nSum);
    return 0;
  }
  bool bCheck(SProcedureRef*, const SProcedureCall&) noexcept override { return true; }
  bool bToProcedureValue(CStackEntry*, CExecContext*, CXError*) noexcept override { return false; }
  int nCalls = 0;
};

class ServiceProcedureValuesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    pReplaced = SetProcedureCalls(&calls);
  }
  void TearDown() override {
    SetProcedureCalls(pReplaced);
    CRaisedErrorsTest::TearDown();
  }
  // Pushes the frame (empty result, 3 and 4, the count) and a value of the
  // procedure, then calls it with the flags of sub-operation 66.
  bool bRun(uintptr_t nProcedure, uint8_t nFlags) {
    CExecContext& c = h.context;
    CProcedureList* pList = CProcedureList::pCreate();
    pList->bAddProcedure(reinterpret_cast<SProcedureRef*>(nProcedure));
    EXPECT_TRUE(c.bPushEmpty(nullptr) && c.bPushInt32(3, nullptr) && c.bPushInt32(4, nullptr) &&
                c.bPushInt32(2, nullptr));
    SetProcedureValue(c.m_pStackTop, pList);
    ++c.m_pStackTop;
    pList->Release();
    return bCallProcedureValue(&c, nFlags);
  }
  SSumCalls calls;
  IProcedureCalls* pReplaced = nullptr;
  CInterpreterHarness h;
};

TEST_F(ServiceProcedureValuesTest, TheFrameIsCalledAndPoppedWithTheResultKeptOnRequest) {
  ASSERT_TRUE(bRun(1, 0x02)) << gRaised.nCode;
  EXPECT_EQ(calls.nCalls, 1);
  ASSERT_EQ(h.context.nStackDepth(), 1u);
  EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 7);
  h.context.Pop();
}

TEST_F(ServiceProcedureValuesTest, WithoutTheFlagTheResultSlotGoesToo) {
  ASSERT_TRUE(bRun(1, 0)) << gRaised.nCode;
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ServiceProcedureValuesTest, AMissingResultOrAFailedCallIsRaised) {
  struct SCase {
    uintptr_t nProcedure;
    uint32_t nDepth;  // a call that failed leaves the result slot too
  } const cases[] = {{2, 1}, {3, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nProcedure);
    h.context.m_clError.Reset();
    EXPECT_FALSE(bRun(c.nProcedure, 0x02));
    EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoResult));
    EXPECT_EQ(h.context.nStackDepth(), c.nDepth);
    while (h.context.nStackDepth()) h.context.Pop();
  }
}

// Assembled code reaches the call through sub-operation 66.
TEST_F(ServiceProcedureValuesTest, AValueThatIsNoProcedureIsRaisedAndLeftForTheUnwind) {
  CExecContext& c = h.context;
  ASSERT_TRUE(c.bPushEmpty(nullptr) && c.bPushInt32(0, nullptr) && c.bPushInt32(5, nullptr));
  h.Load("OP_SERVICE b:66 b:0 b:0 b:0 b:0\nOP_RETURN\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, int32_t(kErrSlotNotReadable));
  EXPECT_EQ(calls.nCalls, 0);
  while (c.nStackDepth()) c.Pop();
}

// A stack too shallow for the value and its count is refused before
// anything below it is read.
TEST_F(ServiceProcedureValuesTest, AStackWithoutValueOrCountIsRefused) {
  CExecContext& c = h.context;
  for (uint32_t nDepth : {0u, 1u}) {
    SCOPED_TRACE(nDepth);
    c.m_clError.Reset();
    for (uint32_t i = 0; i < nDepth; ++i) ASSERT_TRUE(c.bPushInt32(0, nullptr));
    EXPECT_FALSE(bCallProcedureValue(&c, 0x02));
    EXPECT_EQ(c.m_clError.nCode, int32_t(kErrSlotNotReadable));
    EXPECT_EQ(c.nStackDepth(), nDepth);
    EXPECT_EQ(calls.nCalls, 0);
    while (c.nStackDepth()) c.Pop();
  }
}

}  // namespace
