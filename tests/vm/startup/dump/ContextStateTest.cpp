// The execution contexts in a program dump: the blocks of one context in
// their order, the code objects of its call chain (the dump's own current
// code only when the dump asks for it), and the items of the contexts a
// dump covers, each once and on the dump's thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/startup/dump/ContextState.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

uint64_t nId(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

// The plain bytes the dump wrote, to read back.
struct SReader {
  explicit SReader(CDumpStream& dump) {
    stream.WriteBytes(dump.Data().pData(), dump.Data().nSize());
    stream.bSetPosition(0);
  }
  // Reads a block's size and checks that it ends within the data.
  uint32_t nBlockEnd() {
    const uint32_t start = stream.nPosition();
    const uint32_t size = stream.ReadInt32();
    EXPECT_GE(size, 4u);
    EXPECT_LE(start + size, stream.nSize());
    return start + size;
  }
  std::vector<uint64_t> Words(uint32_t end) {
    std::vector<uint64_t> words;
    while (stream.nPosition() < end) words.push_back(stream.ReadInt64());
    return words;
  }
  CBinaryStream stream;
};

class ContextStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    m_block.nSize = 4;
    m_block.pCode = m_bytes;
  }
  // Reads a code object's block: identity, element, position, line, locals.
  std::vector<uint64_t> CodeRecord(SReader& r) { return r.Words(r.nBlockEnd()); }

  CExecContext context;
  uint8_t m_bytes[4] = {};
  SCodeBlock m_block{};
};

TEST_F(ContextStateTest, AContextRunningNoCodeWritesItsBlocksAndCountZero) {
  CDumpStream dump(nullptr, 0);
  ASSERT_EQ(WriteContextState(context, dump), 0);
  SReader r(dump);
  const uint32_t outer = r.nBlockEnd();
  EXPECT_EQ(outer, dump.Data().nSize());

  const std::vector<uint64_t> identity = r.Words(r.nBlockEnd());
  ASSERT_EQ(identity.size(), 7u);
  EXPECT_EQ(identity[0], nId(&context));
  EXPECT_EQ(identity[1], nId(context.pGetVM()));
  EXPECT_EQ(identity[2], uint64_t(int64_t(context.m_nKind)));
  EXPECT_EQ(identity[5], 0u) << "no owner";

  EXPECT_EQ(r.Words(r.nBlockEnd()), (std::vector<uint64_t>{0, 0, 0})) << "no call, window or element";
  EXPECT_EQ(r.Words(r.nBlockEnd()), (std::vector<uint64_t>{0, 0})) << "no saved run state";
  EXPECT_EQ(r.stream.ReadInt32(), 0u);
  EXPECT_EQ(r.stream.nPosition(), outer);
}

TEST_F(ContextStateTest, TheCallChainIsWrittenLastCallFirst) {
  CRunningCode caller(&m_block, 2), current(&m_block, 1), saved(&m_block);
  current.SetPosition(3);
  SCallSave save{nullptr, &caller, nullptr};
  context.m_pCodeInstance = &current;
  context.m_pCallSave = &save;
  context.m_pSavedInstance = &saved;
  const struct {
    const char* what;
    CExecContext* dumpContext;
    uint32_t mode;
    std::vector<const CRunningCode*> codes;
  } cases[] = {
      {"another context's dump", nullptr, 0, {&current, &caller}},
      {"the dump's own context", &context, 0, {&caller}},
      {"the dump's own context with its code", &context, kDumpWithMainCode, {&current, &caller}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDumpStream dump(c.dumpContext, c.mode);
    ASSERT_EQ(WriteContextState(context, dump), 0);
    SReader r(dump);
    r.nBlockEnd();
    r.Words(r.nBlockEnd());
    EXPECT_EQ(r.Words(r.nBlockEnd()), (std::vector<uint64_t>{2, 3, current.nCurrentLine(), 0, 0}))
        << "the call's number in the chain and its state";
    const uint32_t savedEnd = r.nBlockEnd();
    EXPECT_EQ(r.stream.ReadInt64(), nId(&saved));
    EXPECT_EQ(CodeRecord(r)[0], nId(&saved));
    EXPECT_EQ(r.stream.ReadInt64(), 0u);
    EXPECT_EQ(r.stream.nPosition(), savedEnd);
    ASSERT_EQ(r.stream.ReadInt32(), uint32_t(c.codes.size()));
    for (const CRunningCode* code : c.codes) {
      const std::vector<uint64_t> record = CodeRecord(r);
      ASSERT_EQ(record.size(), 5u);
      EXPECT_EQ(record[0], nId(code));
      EXPECT_EQ(record[2], code->nPosition());
      EXPECT_EQ(record[4], code->nLocalCount());
    }
    EXPECT_EQ(r.stream.nPosition(), r.stream.nSize());
  }
  context.m_pCodeInstance = nullptr;
  context.m_pCallSave = nullptr;
  context.m_pSavedInstance = nullptr;
}

TEST_F(ContextStateTest, ADumpCoversItsContextTheContextsBelowAndTheirOwnersOnce) {
  CExecContext* child = context.pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  CExecContext* grandchild = child->pNewChildContext(nullptr, 1);
  ASSERT_NE(grandchild, nullptr);
  for (CExecContext* main : {&context, child}) {
    CDumpStream dump(main, 0);
    CContextDumpItems items;
    ASSERT_TRUE(items.bAddTo(dump));
    EXPECT_EQ(dump.nItemCount(), 3u) << "each context once";
    CContextDumpItems again;
    ASSERT_TRUE(again.bAddTo(dump));
    EXPECT_EQ(dump.nItemCount(), 3u) << "contexts already met are not added again";
    EXPECT_EQ(dump.nWriteItems(), 0);

    SReader r(dump);
    std::vector<uint64_t> written;
    for (int i = 0; i < 3; ++i) {
      const uint32_t kind = r.stream.ReadInt32();
      const uint32_t end = r.nBlockEnd();
      const uint64_t identity = r.stream.ReadInt64();
      EXPECT_EQ(kind, identity == nId(main) ? kDumpItemMainContext : kDumpItemContext);
      if (i == 0) EXPECT_EQ(kind, kDumpItemMainContext) << "the main context first";
      written.push_back(identity);
      r.stream.bSetPosition(end);
    }
    EXPECT_EQ(r.stream.ReadInt32(), 0u) << "the end of the list";
    std::vector<uint64_t> expected = {nId(&context), nId(child), nId(grandchild)};
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << "each context once";
  }
  grandchild->Release();
  child->Release();
}

TEST_F(ContextStateTest, ContextsOfAnotherThreadAreNotCovered) {
  CExecContext* child = context.pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  SThreadRecord other;
  SThreadRecord* const saved = child->m_pThread;
  child->m_pThread = &other;
  {
    CDumpStream dump(&context, 0);
    CContextDumpItems items;
    ASSERT_TRUE(items.bAddTo(dump));
    EXPECT_EQ(dump.nItemCount(), 1u) << "the child runs on another thread";
  }
  {
    CDumpStream dump(child, 0);
    CContextDumpItems items;
    ASSERT_TRUE(items.bAddTo(dump));
    EXPECT_EQ(dump.nItemCount(), 1u) << "its owner runs on another thread";
  }
  child->m_pThread = saved;
  child->Release();
}

TEST_F(ContextStateTest, TheContextsBelowAContextOfAnotherThreadAreNotRead) {
  CExecContext* child = context.pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  CExecContext* grandchild = child->pNewChildContext(nullptr, 1);
  ASSERT_NE(grandchild, nullptr);
  SThreadRecord other;
  SThreadRecord* const saved = child->m_pThread;
  child->m_pThread = &other;
  {
    CDumpStream dump(&context, 0);
    CContextDumpItems items;
    ASSERT_TRUE(items.bAddTo(dump));
    EXPECT_EQ(dump.nItemCount(), 1u) << "the tree of another thread is not walked";
  }
  child->m_pThread = saved;
  grandchild->Release();
  child->Release();
}

// The machine's dump writes its context's item after the body: kind 4,
// the item's size, then the context's identity.
TEST_F(ContextStateTest, TheMachinesDumpWritesItsContext) {
  CVM vm(nullptr);
  CDumpStream dump(&context, 0);
  ASSERT_EQ(vm.nBuildDump(dump, nullptr), 0);
  const CBinaryStream& data = dump.Data();
  const uint64_t identity = nId(&context);
  int found = 0;
  for (uint32_t at = 8; at + 8 <= data.nSize(); ++at) {
    uint32_t kind = 0;
    uint64_t word = 0;
    std::memcpy(&kind, data.pData() + at - 8, 4);
    std::memcpy(&word, data.pData() + at, 8);
    if (kind == kDumpItemMainContext && word == identity) ++found;
  }
  EXPECT_EQ(found, 1);
}

TEST_F(ContextStateTest, ADumpWithoutAContextCoversNone) {
  CDumpStream dump(nullptr, 0);
  CContextDumpItems items;
  EXPECT_TRUE(items.bAddTo(dump));
  EXPECT_EQ(dump.nItemCount(), 0u);
}

}  // namespace
