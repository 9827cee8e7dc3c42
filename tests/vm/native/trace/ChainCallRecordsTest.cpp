// The call records of the timing member of a context's chain: a start and an
// end record on the log for every traced element call, and none for a call
// whose call instruction records it already.
#include "vm/native/trace/ChainCallRecords.h"

#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "tests/vm/native/trace/TraceFixture.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/builtins/interception/ExecHooks.h"
#include "vm/native/trace/TraceNode.h"
#include "vm/native/trace/TraceRecords.h"

namespace {

using namespace elementcalls;
using namespace tracetest;

constexpr uint32_t kInt = 8, kText = 16;

class ChainCallRecordsTest : public CTraceSinkTest {
 protected:
  void SetUp() override {
    CTraceSinkTest::SetUp();
    SProjectLink* link = pNewProjectLink(&project);
    TakeProjectLink(link);
    e.h.context.m_pProjectLink = link;
    // An element of an integer and a text answering the integer plus 2.
    element = e.component.Add({{{0, kInt, kText}, 2}}, [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + 2);
    });
  }
  // Sends the call of the element with 6 and "ab" along the chain.
  void Call(uint32_t flags) {
    CExecContext& c = e.h.context;
    c.bPushEmpty(nullptr);
    c.bPushInt32(6, nullptr);
    c.bPushString(u"ab", nullptr);
    int32_t args = 2;
    ASSERT_EQ(c.SendElementCall(kTestComponent, element, 0, &args, flags), 1);
    c.PopN(args);
    EXPECT_EQ(c.m_pStackTop[-1].Get<int32_t>(), 8);
    c.PopN(1);
  }
  std::vector<Bytes> ChainRecords() {
    std::vector<Bytes> kept;
    for (Bytes& record : RecordsOfClass(kTraceCallClass))
      if (record[6] == kChainCallStart || record[6] == kChainCallEnd) kept.push_back(std::move(record));
    return kept;
  }

  sourcetest::CTestProject project;
  SElementCallHarness e;
  uint32_t element = 0;
};

TEST_F(ChainCallRecordsTest, TheTracerIsInstalledForTheTimingMembers) {
  EXPECT_EQ(pCallTracer(), &ChainCallRecorder());
}

// Analysis flags of the project: traced (0x20001) with or without the
// argument bit; timed only; no timing member.
TEST_F(ChainCallRecordsTest, ATracedCallHasAStartAndAnEndRecordOnTheLog) {
  struct SCase {
    uint32_t analysis;
    size_t records;
    bool arguments;
  } const cases[] = {{0x30001, 2, true}, {0x20001, 2, false}, {0x1, 0, false}, {0x20000, 0, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.analysis);
    project.nAnalysis = c.analysis;
    Open(kCallsOnly);
    Call(0x105);
    EXPECT_EQ(e.h.context.m_nTraceKind, 0u) << "the numbering is restored";
    EXPECT_EQ(e.h.context.m_nTraceCall, 0u);
    const std::vector<Bytes> records = ChainRecords();
    ASSERT_EQ(records.size(), c.records);
    if (records.empty()) continue;
    SReader start{records[0]};
    ExpectHead(start, kTraceCallClass, 0);
    EXPECT_EQ(start.U8(), kChainCallStart);
    const uint32_t number = start.U32();
    EXPECT_NE(number, 0u);
    EXPECT_NE(start.U64(), 0u) << "start counter";
    EXPECT_EQ(start.U8(), kTraceKindTracedCall);
    EXPECT_EQ(start.U16(), element) << "call word";
    EXPECT_EQ(start.U8(), 0x05) << "call flag";
    EXPECT_EQ(start.U16(), kTraceNoCaller);
    Bytes arguments;
    if (c.arguments) {
      arguments = {2, 8, 0, 6, 0, 0, 0, 16, 0, 2, 0};
      const Bytes text = Wide(u"ab");
      arguments.insert(arguments.end(), text.begin(), text.end());
    }
    EXPECT_EQ(start.U16(), arguments.size());
    EXPECT_EQ(start.Block(arguments.size()), arguments);
    EXPECT_TRUE(start.bAtEnd());
    SReader end{records[1]};
    ExpectHead(end, kTraceCallClass, 0);
    EXPECT_EQ(end.U8(), kChainCallEnd);
    EXPECT_EQ(end.U32(), number);
    end.U64();  // elapsed
    EXPECT_EQ(end.U16(), 6u);
    EXPECT_EQ(end.Block(6), (Bytes{8, 0, 8, 0, 0, 0}));
    EXPECT_TRUE(end.bAtEnd());
  }
}

TEST_F(ChainCallRecordsTest, EachCallHasItsOwnNumberAndAnAuditAloneGetsNone) {
  project.nAnalysis = 0x20001;
  CXError error;
  ASSERT_EQ(OpenTraceSink(recorder, kTraceSinkAudit, u"\\run.kaudit", 0, &error), kTraceSinkOpened);
  Call(0);
  Open(kCallsOnly);
  Call(0);
  Call(0);
  const std::vector<Bytes> records = ChainRecords();
  ASSERT_EQ(records.size(), 4u) << "the call made before the log started is not in it";
  SReader first{records[0]}, second{records[2]};
  first.at = second.at = 7;
  EXPECT_NE(first.U32(), second.U32());
}

// A method's object is not among the written arguments.
TEST_F(ChainCallRecordsTest, AMethodsArgumentsLeaveTheObjectOut) {
  for (const bool onObject : {false, true}) {
    SCOPED_TRACE(onObject);
    Open(kCallsOnly);
    CExecContext& c = e.h.context;
    c.bPushInt32(1, nullptr);
    c.bPushInt32(2, nullptr);
    SElementCallRequest request{};
    InitActionRequest(&request.header, nullptr, false);
    request.header.nAnalysisFlags = 0x30001;
    request.nArgCount = 2;
    ChainCallRecorder().CallStarted(&c, &request.header, onObject);
    ChainCallRecorder().CallEnded(&c, &request.header, onObject);
    c.PopN(2);
    const std::vector<Bytes> records = ChainRecords();
    ASSERT_EQ(records.size(), 2u);
    SReader start{records[0]};
    start.at = 7 + 4 + 8 + 1 + 2 + 1 + 2;
    const Bytes expected = onObject ? Bytes{1, 8, 0, 2, 0, 0, 0} : Bytes{2, 8, 0, 1, 0, 0, 0, 8, 0, 2, 0, 0, 0};
    EXPECT_EQ(start.U16(), expected.size());
    EXPECT_EQ(start.Block(expected.size()), expected);
  }
}

// A recorder closed while the call runs ends its log with the start record
// alone; the context's numbering is still restored.
TEST_F(ChainCallRecordsTest, ALogClosedDuringTheCallGetsNoEndRecord) {
  Open(kCallsOnly);
  CExecContext& c = e.h.context;
  SElementCallRequest request{};
  InitActionRequest(&request.header, nullptr, false);
  request.header.nAnalysisFlags = 0x20001;
  ChainCallRecorder().CallStarted(&c, &request.header, false);
  EXPECT_NE(c.m_nTraceCall, 0u);
  EXPECT_FALSE(bActionRequestLinked(request.header)) << "the frame is linked only while its start is written";
  recorder.Close();
  ChainCallRecorder().CallEnded(&c, &request.header, false);
  EXPECT_EQ(c.m_nTraceKind, 0u);
  EXPECT_EQ(c.m_nTraceCall, 0u);
  const std::vector<Bytes> records = ChainRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][6], kChainCallStart);
}

// The call instruction records the call it makes (its entry and exit
// records); the timing member it passes records it no second time.
TEST_F(ChainCallRecordsTest, ACallItsInstructionRecordsIsRecordedOnce) {
  project.nAnalysis = 0x30001;
  Open(kWithValues);
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 6\nOP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_INT32 2\nOP_CALL_FUNCTION 9 " +
               std::to_string(element) + " 0 1 0\nOP_RETURN_VALUE",
           600);
  ASSERT_TRUE(e.h.bRun());
  EXPECT_EQ(e.h.result.Get<int32_t>(), 8);
  EXPECT_NE(dynamic_cast<CTimingHook*>(e.h.context.m_pActionHandlers), nullptr);
  EXPECT_EQ(e.h.context.m_nActionFlags & kActionCallRecorded, 0u);
  std::vector<uint8_t> kinds;
  for (const Bytes& record : RecordsOfClass(kTraceCallClass)) kinds.push_back(record[6]);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{kTraceEntry, kTraceExit}));
  // The next call sent along the chain is the chain's to record.
  Open(kCallsOnly);
  Call(0);
  EXPECT_EQ(ChainRecords().size(), 2u);
}

// The end of a chain that asks for a new look-up of the first call it gets.
class CLookUpOnce final : public IActionHandler {
 public:
  uint32_t ExecuteElementCall(CExecContext* p, SActionRequest* pRequest) noexcept override {
    if (++nCalls == 1) return kActionLookUpAgain;
    return pContextActionHandler()->ExecuteElementCall(p, pRequest);
  }
  int nCalls = 0;
};

// A call sent back for a new look-up travels the chain a second time: it is
// still the instruction's one call, recorded once.
TEST_F(ChainCallRecordsTest, ACallLookedUpAgainIsStillRecordedOnceByItsInstruction) {
  project.nAnalysis = 0x30001;
  Open(kWithValues);
  // It outlives the context, whose end goes along the chain.
  static CLookUpOnce end;
  end.nCalls = 0;
  e.h.context.m_pActionHandlers = &end;
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 6\nOP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_INT32 2\nOP_CALL_FUNCTION 9 " +
               std::to_string(element) + " 0 1 0\nOP_RETURN_VALUE",
           600);
  ASSERT_TRUE(e.h.bRun());
  EXPECT_EQ(end.nCalls, 2);
  EXPECT_EQ(e.h.result.Get<int32_t>(), 8);
  EXPECT_NE(dynamic_cast<CTimingHook*>(e.h.context.m_pActionHandlers), nullptr);
  std::vector<uint8_t> kinds;
  for (const Bytes& record : RecordsOfClass(kTraceCallClass)) kinds.push_back(record[6]);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{kTraceEntry, kTraceExit}));
  EXPECT_EQ(e.h.context.m_nActionFlags & kActionCallRecorded, 0u);
}

}  // namespace
