// Calls into another library and event records, driven through the entry
// and exit routines with libraries and an event object of the test.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/native/trace/TraceFixture.h"
#include "vm/native/trace/TraceRecords.h"

namespace {

using namespace tracetest;

class CLibrary final : public ITraceLibrary {
 public:
  explicit CLibrary(uint16_t number) : m_number(number) {}
  uint16_t nTraceLibraryNumber() const noexcept override { return m_number; }
  void AppendTraceRecord(const uint8_t* bytes, size_t size) noexcept override {
    stream.emplace_back(bytes, bytes + size);
  }
  std::vector<Bytes> stream;

 private:
  uint16_t m_number;
};

class CEvent final : public ITraceEvent {
 public:
  int32_t nVetoRecord(uint8_t) noexcept override { return veto; }
  int32_t nEndCheck() noexcept override { return ends; }
  uint8_t nTraceKind() const noexcept override { return 21; }
  uint32_t nTraceId() const noexcept override { return 0x0A0B0C0D; }
  std::u16string TraceText() const override { return u"Clic"; }
  uint32_t nTraceWord() const noexcept override { return 77; }
  uint8_t nTraceFlags() const noexcept override { return 5; }
  uint32_t nTraceExtra(int index) const noexcept override { return index == 0 ? 100 : 200; }
  void MarkWritten() noexcept override { ++written; }
  int32_t veto = 0;
  int32_t ends = 1;
  int written = 0;
};

// A callee that traces one integer parameter and the slot below it.
class CCallee final : public ITraceCallee {
 public:
  void FillTraceNode(CExecContext* context, STraceNode& node) noexcept override {
    node.nFlags = kTraceNodeParameters;
    node.element.identifier[0] = 0x11;
    node.element.identifier[1] = 0x22;
    node.element.kind = 0x33;
    node.nParameters = 1;
    node.nFirstParameter = int32_t(context->nStackDepth()) - 1;
    node.nCalleeResultSlot = node.nFirstParameter - 1;
  }
};

class TraceCrossLibraryTest : public CTraceSinkTest {
 protected:
  void SetUp() override {
    CTraceSinkTest::SetUp();
    h.context.m_pTraceProject = &project;
    ASSERT_TRUE(h.context.bPushEmpty(nullptr));
    ASSERT_TRUE(h.context.bPushInt32(5, nullptr));
  }
  // One traced call into the library; the result 9 stored before the exit.
  void Call(ITraceLibrary* called) {
    STraceNode node;
    node.pCallee = &callee;
    TraceProcedureEntry(&h.context, &node, called);
    EXPECT_EQ(h.context.m_nTraceKind, kTraceKindTracedCall);
    EXPECT_EQ(h.context.m_nTraceCall, node.nCallId);
    h.context.Pop();
    h.context.m_pStackTop[-1].SetInt32(9);
    TraceProcedureExit(&h.context, &node);
    EXPECT_EQ(h.context.m_nTraceKind, 0u);
    h.context.Pop();
  }

  CInterpreterHarness h;
  CLibrary project{3};
  CLibrary other{7};
  CCallee callee;
};

TEST_F(TraceCrossLibraryTest, ACallIntoAnotherLibraryGivesFourRecords) {
  Open(kWithValues);
  Call(&other);
  const std::vector<Bytes> calls = RecordsOfClass(kTraceCallClass);
  ASSERT_EQ(calls.size(), 4u);
  const Bytes parameters{1, 8, 0, 5, 0, 0, 0};

  SReader inCalled{calls[0]};
  ExpectHead(inCalled, kTraceCallClass, 3);
  EXPECT_EQ(inCalled.U8(), kTraceEntryInCalled);
  const uint32_t id = inCalled.U32(), second = inCalled.U32();
  EXPECT_NE(id, second);
  EXPECT_EQ(inCalled.U16(), 3u);  // the project's library
  EXPECT_EQ(inCalled.U64(), 0x2200000011ull);
  EXPECT_EQ(inCalled.U32(), 0x33u);
  inCalled.U64();
  EXPECT_EQ(inCalled.U16(), kTraceNoCaller);  // no running code
  EXPECT_EQ(inCalled.U16(), parameters.size());
  EXPECT_EQ(inCalled.Block(parameters.size()), parameters);
  EXPECT_EQ(inCalled.U32(), 0u);
  EXPECT_EQ(inCalled.U8(), 0u);
  EXPECT_TRUE(inCalled.bAtEnd());

  SReader inProject{calls[1]};
  ExpectHead(inProject, kTraceCallClass, 3);
  EXPECT_EQ(inProject.U8(), kTraceEntryInProject);
  EXPECT_EQ(inProject.U32(), second);
  EXPECT_EQ(inProject.U32(), id);
  EXPECT_EQ(inProject.U64(), 0x2200000011ull);

  const Bytes result{8, 0, 9, 0, 0, 0};
  SReader exitProject{calls[2]};
  ExpectHead(exitProject, kTraceCallClass, 3);
  EXPECT_EQ(exitProject.U8(), kTraceExitInProject);
  EXPECT_EQ(exitProject.U32(), second);
  EXPECT_EQ(exitProject.U32(), id);
  exitProject.U64();
  EXPECT_EQ(exitProject.U16(), result.size());
  EXPECT_EQ(exitProject.Block(result.size()), result);
  EXPECT_TRUE(exitProject.bAtEnd());

  SReader exitCalled{calls[3]};
  ExpectHead(exitCalled, kTraceCallClass, 7);  // the called library's number
  EXPECT_EQ(exitCalled.U8(), kTraceExitInCalled);
  EXPECT_EQ(exitCalled.U32(), id);
  EXPECT_EQ(exitCalled.U32(), second);

  // Each stream holds its records without their head.
  ASSERT_EQ(other.stream.size(), 2u);
  EXPECT_EQ(other.stream[0], Bytes(calls[0].begin() + kTraceHeaderBytes, calls[0].end()));
  EXPECT_EQ(other.stream[1], Bytes(calls[3].begin() + kTraceHeaderBytes, calls[3].end()));
  ASSERT_EQ(project.stream.size(), 2u);
  EXPECT_EQ(project.stream[0], Bytes(calls[1].begin() + kTraceHeaderBytes, calls[1].end()));
  EXPECT_EQ(project.stream[1], Bytes(calls[2].begin() + kTraceHeaderBytes, calls[2].end()));
}

TEST_F(TraceCrossLibraryTest, ACallInsideTheProjectsLibraryGivesEntryAndExitOnly) {
  Open(kWithValues);
  CLibrary same{3};
  Call(&same);
  const std::vector<Bytes> calls = RecordsOfClass(kTraceCallClass);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][6], kTraceEntry);
  EXPECT_EQ(calls[1][6], kTraceExit);
  EXPECT_TRUE(same.stream.empty());
  EXPECT_EQ(project.stream.size(), 2u);
}

TEST_F(TraceCrossLibraryTest, EventRecordsTheirVetoAndTheirEnd) {
  Open(kWithValues);
  CEvent event;
  EXPECT_EQ(TraceEvent(&h.context, &event, 21), 0);
  EXPECT_EQ(event.written, 1);
  event.veto = 4;
  EXPECT_EQ(TraceEvent(&h.context, &event, 21), 4);
  EXPECT_EQ(event.written, 1);
  TraceEventEnd(&h.context, &event);
  event.ends = 0;
  TraceEventEnd(&h.context, &event);

  const std::vector<Bytes> records = Records();
  ASSERT_EQ(records.size(), 2u);
  SReader record{records[0]};
  ExpectHead(record, 21, 3);
  EXPECT_EQ(record.U32(), 0x0A0B0C0Du);
  EXPECT_EQ(record.U16(), 4u);
  EXPECT_EQ(record.Block(4), (Bytes{'C', 'l', 'i', 'c'}));
  EXPECT_EQ(record.U32(), 77u);
  record.U64();
  EXPECT_EQ(record.U8(), 5u);
  EXPECT_EQ(record.U32(), 100u);
  EXPECT_EQ(record.U32(), 200u);
  EXPECT_TRUE(record.bAtEnd());
  SReader end{records[1]};
  ExpectHead(end, kTraceEventEndClass, 3);
  EXPECT_EQ(end.U32(), 0x0A0B0C0Du);
  end.U64();
  EXPECT_TRUE(end.bAtEnd());
  EXPECT_EQ(project.stream.size(), 2u);
}

TEST_F(TraceCrossLibraryTest, TheEntryOfACallInAnEventNamesTheEvent) {
  Open(kCallsOnly);
  CEvent event;
  h.context.m_pTraceEvent = &event;
  h.context.m_nTraceContextFlag = 1;
  Call(nullptr);
  EXPECT_EQ(h.context.m_nTraceContextFlag, 0u);
  const std::vector<Bytes> records = Records();
  ASSERT_EQ(records.size(), 4u);  // registration, event, entry, exit
  EXPECT_EQ(records[1][0], 21);
  const Bytes& entry = records[2];
  ASSERT_EQ(entry[6], kTraceEntry);
  EXPECT_EQ(Bytes(entry.end() - 5, entry.end()), (Bytes{0x0D, 0x0C, 0x0B, 0x0A, 1}));
  h.context.m_pTraceEvent = nullptr;
}

}  // namespace
