// The service instruction's operations that the thread record of the
// context answers: operation 16 with a value of the code while the code's
// directives run, operation 22 with a slot it fills or reads.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

// A thread record's host that records what it is asked and answers
// operation 22 by filling the slot with ten times the operation's number
// (an empty answer when told to), or by noting the integer in it.
class CThreadRecordHost final : public IContextTableHost {
 public:
  struct SCall {
    SThreadRecord* pThread;
    uint32_t nOperation;
    int32_t nSlotValue;
  };
  uintptr_t nThreadRecordOperation16(SThreadRecord* pThread, const uintptr_t (&words)[5]) noexcept override {
    threads16.push_back(pThread);
    words16.push_back({words[0], words[1], words[2], words[3], words[4]});
    return 1;
  }
  uintptr_t nThreadRecordOperation22(SThreadRecord* pThread, uint32_t nOperation, CStackEntry* pSlot) noexcept override {
    calls22.push_back({pThread, nOperation, pSlot->nKind() ? pSlot->Get<int32_t>() : -1});
    if (bFill && nOperation != 81) pSlot->SetInt32(int32_t(nOperation * 10));
    return 1;
  }
  std::vector<SThreadRecord*> threads16;
  std::vector<std::array<uintptr_t, 5>> words16;
  std::vector<SCall> calls22;
  bool bFill = true;
};

class ServiceThreadRecordsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallContextTableHost(&host);
  }
  void TearDown() override {
    InstallContextTableHost(nullptr);
    CRaisedErrorsTest::TearDown();
  }
  CThreadRecordHost host;
  SThreadRecord record;
};

TEST_F(ServiceThreadRecordsTest, ValueGoesToTheRecordWhileTheDirectivesRun) {
  for (const bool bDirective : {true, false}) {
    SCOPED_TRACE(bDirective);
    host.threads16.clear();
    host.words16.clear();
    CInterpreterHarness h;
    h.context.m_pThread = &record;
    h.Load("OP_SERVICE b:8 d:4660\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 600);
    h.code->m_bCountdownDirective = bDirective;
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), 7) << "the operand was passed over";
    ASSERT_EQ(host.words16.size(), bDirective ? 1u : 0u);
    if (!bDirective) continue;
    EXPECT_EQ(host.threads16[0], &record);
    EXPECT_EQ(host.words16[0], (std::array<uintptr_t, 5>{0, 4660, 0, 0, 2}));
  }
}

TEST_F(ServiceThreadRecordsTest, ValueWithoutARecordIsPassedOver) {
  CInterpreterHarness h;
  h.context.m_pThread = nullptr;
  h.Load("OP_SERVICE b:8 d:4660\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 600);
  h.code->m_bCountdownDirective = true;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_TRUE(host.words16.empty());
}

TEST_F(ServiceThreadRecordsTest, RecordFillsThePushedSlotOrReadsTheTop) {
  struct SCase {
    uint32_t nOperation;
    const char* pszCode;
    int32_t nResult;
    int32_t nSlotSeen;  // what the record found in the slot (-1: empty)
  } const cases[] = {
      {77, "OP_SERVICE b:77\nOP_RETURN_VALUE\n", 770, -1},
      {78, "OP_SERVICE b:78\nOP_RETURN_VALUE\n", 780, -1},
      {79, "OP_PUSH_INT32 5\nOP_SERVICE b:79\nOP_ADD_INT\nOP_RETURN_VALUE\n", 795, -1},
      {80, "OP_SERVICE b:80\nOP_RETURN_VALUE\n", 800, -1},
      {81, "OP_PUSH_INT32 5\nOP_SERVICE b:81\nOP_RETURN_VALUE\n", 5, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nOperation);
    host.calls22.clear();
    CInterpreterHarness h;
    h.context.m_pThread = &record;
    h.Load(c.pszCode, 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    ASSERT_EQ(host.calls22.size(), 1u);
    EXPECT_EQ(host.calls22[0].pThread, &record);
    EXPECT_EQ(host.calls22[0].nOperation, c.nOperation);
    EXPECT_EQ(host.calls22[0].nSlotValue, c.nSlotSeen);
  }
}

TEST_F(ServiceThreadRecordsTest, NothingGivenPushesAnEmptySlot) {
  // A record that fills nothing, and a context without a record: the free
  // slot is pushed empty, not with what an earlier value left there.
  for (const bool bWithRecord : {true, false}) {
    SCOPED_TRACE(bWithRecord);
    host.bFill = false;
    host.calls22.clear();
    CInterpreterHarness h;
    h.context.m_pThread = bWithRecord ? &record : nullptr;
    h.Load("OP_PUSH_INT32 9\nOP_POP\nOP_SERVICE b:77\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.nKind(), 0u);
    EXPECT_EQ(host.calls22.size(), bWithRecord ? 1u : 0u);
  }
}

TEST_F(ServiceThreadRecordsTest, ReadingAnEmptyStackIsRaised) {
  CInterpreterHarness h;
  h.context.m_pThread = &record;
  h.Load("OP_SERVICE b:81\nOP_RETURN\n", 600);
  h.Execute();
  EXPECT_EQ(gRaised.nCode, 1001);
  EXPECT_TRUE(host.calls22.empty());
}

}  // namespace
