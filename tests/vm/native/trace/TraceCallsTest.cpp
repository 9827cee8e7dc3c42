// Assembled code run with a trace sink open: the entry and exit records of
// each traced call, field by field.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/native/trace/TraceFixture.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/native/trace/TraceHandlers.h"
#include "vm/native/trace/TraceRecords.h"

namespace {

using namespace elementcalls;
using namespace tracetest;

constexpr uint32_t kInt = 8, kText = 16;

SSyntax Syntax(std::vector<uint32_t> parameters) {
  std::vector<uint32_t> signature = {0};
  signature.insert(signature.end(), parameters.begin(), parameters.end());
  return {signature, uint32_t(parameters.size())};
}

class TraceCallsTest : public CTraceSinkTest {
 protected:
  // An element of two parameters (an integer and a text) that answers the
  // integer plus the text's length.
  uint32_t AddSum() {
    return e.component.Add({Syntax({kInt, kText})}, [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + 2);
    });
  }
  std::string SumCall(uint32_t element, bool result) {
    return ".line 4\nOP_PUSH_EMPTY\nOP_PUSH_INT32 6\nOP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_INT32 2\nOP_CALL_FUNCTION 9 " +
           std::to_string(element) + (result ? " 0 1 0\nOP_RETURN_VALUE" : " 0 0 0\nOP_PUSH_INT32 7\nOP_RETURN_VALUE");
  }

  SElementCallHarness e;
};

TEST_F(TraceCallsTest, OpeningASinkInstallsTheTracingFormsInTheThreeTables) {
  Open(kCallsOnly);
  EXPECT_TRUE(bTracedCallsInstalled());
  EXPECT_EQ(pVersion7OpcodeTable()[32].pfnHandler, &OpTracedCallFunction);
  EXPECT_EQ(pVersion8OpcodeTable()[109].pfnHandler, &OpTracedCallFunctionEx);
  EXPECT_EQ(pBaseOpcodeTable()[15].pfnHandler, &OpTracedCallFunctionResult);
  EXPECT_EQ(pBaseOpcodeTable()[16].pfnHandler, &OpTracedCallFunctionNoResult);
  CXError error;
  EXPECT_EQ(OpenTraceSink(recorder, kTraceSinkLog, u"\\other.klog", 0, &error), kTraceSinkAlreadyOpen);
  EXPECT_EQ(OpenTraceSink(recorder, 3, u"\\other.klog", 0, &error), kTraceSinkFailed);
}

TEST_F(TraceCallsTest, EntryAndExitRecordsCarryTheParametersAndTheResult) {
  const uint32_t element = AddSum();
  Open(kWithValues);
  e.h.Load(SumCall(element, true), 600);
  ASSERT_TRUE(e.h.bRun());
  EXPECT_EQ(e.h.result.Get<int32_t>(), 8);
  EXPECT_EQ(e.h.context.m_nTraceKind, 0u);  // the caller's state is back
  EXPECT_EQ(MachineTraceObject().nActiveCalls(), 0u);

  const std::vector<Bytes> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0][0], 15);  // the element's registration comes first
  SReader entry{records[1]};
  ExpectHead(entry, kTraceCallClass, 0);
  EXPECT_EQ(entry.U8(), kTraceEntry);
  const uint32_t id = entry.U32();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(entry.U64(), uint64_t(kTestComponent) << 16 | element);
  EXPECT_EQ(entry.U32(), 0u);  // sub-key
  entry.U64();                 // entry time
  EXPECT_EQ(entry.U16(), 4u);  // the caller's line
  Bytes parameters{2, 8, 0, 6, 0, 0, 0, 16, 0, 2, 0};
  const Bytes text = Wide(u"ab");
  parameters.insert(parameters.end(), text.begin(), text.end());
  EXPECT_EQ(entry.U16(), parameters.size());
  EXPECT_EQ(entry.Block(parameters.size()), parameters);
  EXPECT_EQ(entry.U32(), 0u);  // no event
  EXPECT_EQ(entry.U8(), 0u);   // context flag
  EXPECT_TRUE(entry.bAtEnd());

  SReader exit{records[2]};
  ExpectHead(exit, kTraceCallClass, 0);
  EXPECT_EQ(exit.U8(), kTraceExit);
  EXPECT_EQ(exit.U32(), id);
  exit.U64();  // elapsed time
  EXPECT_EQ(exit.U16(), 6u);
  EXPECT_EQ(exit.Block(6), (Bytes{8, 0, 8, 0, 0, 0}));
  EXPECT_TRUE(exit.bAtEnd());
}

TEST_F(TraceCallsTest, WithoutValuesTheBlocksAreEmptyAndEachCallHasItsOwnId) {
  const uint32_t element = AddSum();
  Open(kCallsOnly);
  e.h.Load(SumCall(element, false), 600);
  ASSERT_TRUE(e.h.bRun());
  e.h.Load(SumCall(element, true), 600);
  ASSERT_TRUE(e.h.bRun());
  const std::vector<Bytes> calls = RecordsOfClass(kTraceCallClass);
  ASSERT_EQ(calls.size(), 4u);
  uint32_t ids[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    SReader entry{calls[size_t(2 * i)]};
    entry.at = 7;
    ids[i] = entry.U32();
    entry.at += 8 + 4 + 8 + 2;
    EXPECT_EQ(entry.U16(), 0u);  // no parameter block
    SReader exit{calls[size_t(2 * i + 1)]};
    exit.at = 7;
    EXPECT_EQ(exit.U32(), ids[i]);
    exit.U64();
    EXPECT_EQ(exit.U16(), 0u);  // no result block
    EXPECT_TRUE(exit.bAtEnd());
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(RecordsOfClass(15).size(), 1u);  // the element is registered once
}

TEST_F(TraceCallsTest, TheBaseTableFormsAreTracedToo) {
  const uint32_t element = e.component.Add({Syntax({kInt})}, [](CElementCallRecord* pCall, CComponentBase*,
                                                               void** ppArguments) {
    ResultSlot(pCall).SetInt32(2 * Int32Argument(ppArguments, 0));
  });
  Open(kWithValues);
  const std::string operands = " b:9 w:" + std::to_string(element) + " b:0 w:0\n";
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION_RESULT" + operands + "OP_RETURN_VALUE",
           100);
  ASSERT_TRUE(e.h.bRun());
  EXPECT_EQ(e.h.result.Get<int32_t>(), 42);
  const std::vector<Bytes> calls = RecordsOfClass(kTraceCallClass);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][6], kTraceEntry);
  EXPECT_EQ(Bytes(calls[0].end() - 14, calls[0].end() - 5), (Bytes{7, 0, 1, 8, 0, 21, 0, 0, 0}));
  EXPECT_EQ(calls[1][6], kTraceExit);
  EXPECT_EQ(Bytes(calls[1].end() - 6, calls[1].end()), (Bytes{8, 0, 42, 0, 0, 0}));
}

TEST_F(TraceCallsTest, WithoutAnOpenSinkTheTracingFormsOnlyCall) {
  const uint32_t element = AddSum();
  Open(kWithValues);
  recorder.Close();  // the handlers stay installed, the sink takes nothing
  e.h.Load(SumCall(element, true), 600);
  ASSERT_TRUE(e.h.bRun());
  EXPECT_EQ(e.h.result.Get<int32_t>(), 8);
  EXPECT_EQ(e.h.context.m_nTraceCall, 0u);
  EXPECT_TRUE(Records().empty());
}

}  // namespace
