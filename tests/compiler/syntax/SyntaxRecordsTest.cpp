/*
 * Checks how syntax records are allocated, filled, copied and released. Each test takes nodes and
 * leaves from its own CNodePool, while the release statistics live in one object shared by the
 * whole process, so the test that reads them resets them first. The remaining tests cover leaf
 * texts and the two ways a linked list of nodes can end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/text/WideText.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

// Works only for the first record taken from a block, which lies in the highest slot. With 4096
// slots that is slot 4095, so the block starts 4095 record sizes lower.
uint8_t* BlockOf(const void* record, uint32_t size) {
  // Records of the first block lie below its end; the block's first slot is the link.
  return const_cast<uint8_t*>(static_cast<const uint8_t*>(record)) - size_t(CRecordBlockPool::kRecordsPerBlock - 1) * size;
}

TEST(SyntaxRecordsTest, RecordsComeFromTheTopOfTheirBlock) {
  CNodePool pools;
  CNod* first = pools.pAlloc24();
  uint8_t* block = BlockOf(first, sizeof(CNod));
  CNod* last = nullptr;
  // Starting at 1 accounts for the record already taken: 4094 more make 4095, which uses up every
  // slot except the link in slot 0.
  for (uint32_t i = 1; i < CRecordBlockPool::kRecordsPerBlock - 1; ++i) last = pools.pAlloc24();
  EXPECT_EQ(reinterpret_cast<uint8_t*>(last), block + sizeof(CNod));  // the 4095th: slot 1
  CNod* next = pools.pAlloc24();                                      // the 4096th: a new block
  uint8_t* second = BlockOf(next, sizeof(CNod));
  uint8_t* link = nullptr;
  // Slot 0 holds a pointer to the previous block instead of a node, so its bytes are copied out
  // rather than read through a CNod.
  std::memcpy(&link, second, sizeof link);
  EXPECT_EQ(link, block);
  EXPECT_EQ(pools.nNodesHandedOut(), 4096);
  pools.ReleaseAll();
  EXPECT_EQ(pools.nNodesHandedOut(), 0);
}

TEST(SyntaxRecordsTest, ReleasingCountsStatisticsAndSharedValues) {
  CompileStatistics& statistics = CompilerStatistics();
  statistics = CompileStatistics{0, 0, 0, 0, 0, 0};
  {
    CNodePool empty;
    empty.ReleaseAll();
    empty.ReleaseAll();  // nothing taken since: the same compilation
  }
  EXPECT_EQ(statistics.compilations, 1);
  EXPECT_EQ(statistics.leaves, 0);
  CNodePool pools;
  CAny* shared = pNewValue(kTypeInt32);
  CLeaf* a = pools.pAlloc20();
  CLeaf* b = pools.pAlloc20();
  SetLeafValue(a, shared);
  SetLeafValue(b, shared);
  SetFirstLeafText(a, u"abc");
  pools.pNewNode(a);
  EXPECT_EQ(shared->nRefCount, 2);
  pools.ReleaseAll();
  EXPECT_EQ(statistics.compilations, 2);
  EXPECT_EQ(statistics.leaves, 2);
  EXPECT_EQ(statistics.nodes, 1);
  // Values are counted per leaf that holds one: the single shared value, with two references,
  // counts as 2. Only leaf a was given a node and a text, hence one node and one string of 3
  // characters.
  EXPECT_EQ(statistics.values, 2);
  EXPECT_EQ(statistics.strings, 1);
  EXPECT_EQ(statistics.stringLength, 3);
  statistics.compilations = -1;
}

TEST(SyntaxRecordsTest, CopyingALeafLeavesItsValue) {
  CNodePool pools;
  CLeaf* source = pools.pAlloc20();
  CLeaf* target = pools.pAlloc20();
  SetFirstLeafText(source, u"nom");
  source->kind = 264;
  source->span = {1, 2, 3, 4};
  CAny* value = pNewValue(kTypeInt32);
  SetLeafValue(target, value);
  // The target has a value and the source has none, so this shows that the copy takes text, kind
  // and span but does not overwrite the value with null.
  CopyLeaf(target, source);
  EXPECT_EQ(std::u16string(target->text), u"nom");
  EXPECT_EQ(target->kind, 264);
  EXPECT_EQ(target->span.lastColumn, 4);
  EXPECT_EQ(target->value, value);
}

// The old text is freed (the leak check sees it) and only the given bytes
// are read, several-byte characters included.
TEST(SyntaxRecordsTest, ALeafTextFromUtf8ReplacesTheOldOne) {
  CNodePool pools;
  CLeaf* leaf = pools.pAlloc20();
  SetFirstLeafText(leaf, u"ancien");
  const char text[] = "été=1";
  SetLeafTextFromUtf8(leaf, text, int32_t(std::strlen("été")));
  EXPECT_EQ(std::u16string(leaf->text), u"été");
  // A null text clears the leaf to a null pointer, not to an empty string.
  SetLeafTextFromUtf8(leaf, nullptr, 0);
  EXPECT_EQ(leaf->text, nullptr);
}

TEST(SyntaxRecordsTest, TokenTextsLoseTheirQuotes) {
  struct Row {
    const char16_t* wide;
    const char* utf8;
    uint32_t flags;
    const char16_t* result;
  };
  // Inside the outer quotes a doubled quote becomes one: the closing mark in the typographic
  // double form, the opening mark in the typographic single form. A stretch between two backspace
  // characters disappears together with them. Without quote flags only kLeafDropLast shortens the
  // text, and flags 0 leave it unchanged.
  const Row rows[] = {
      {u"\"x\"\"y\"", "\"x\"\"y\"", kLeafDoubleQuote, u"x\"y"},
      {u"“a””b”", "“a””b”", kLeafTypographicDouble, u"a”b"},
      {u"'it''s'", nullptr, kLeafApostrophe, u"it's"},
      {u"‘it‘‘s’", nullptr, kLeafTypographicSingle, u"it‘s"},
      {u"\"\bvmark\bx\"", nullptr, kLeafDoubleQuote, u"x"},
      {u"abc", "abc", kLeafDropLast, u"ab"},
      {u"abc", "abc", 0, u"abc"},
  };
  CNodePool pools;
  for (const Row& row : rows) {
    CLeaf* leaf = pools.pAlloc20();
    SetLeafText(leaf, row.wide, row.flags);
    EXPECT_EQ(std::u16string(leaf->text), row.result);
    if (!row.utf8) continue;
    SetLeafTextUtf8(leaf, row.utf8, row.flags);
    EXPECT_EQ(std::u16string(leaf->text), row.result) << row.utf8;
  }
}

TEST(SyntaxRecordsTest, ListsEndAtANullLinkOrAnEmptyNode) {
  CNodePool pools;
  CNod* item = pools.pNewNode(nullptr);
  CNod* a = pools.pAlloc24();
  CNod* b = pools.pAlloc24();
  SetSyntaxRecord20(a, nullptr, item, b, nullptr, nullptr);
  SetSyntaxRecord20(b, nullptr, item, pools.pNewNode(nullptr), nullptr, nullptr);
  int count = 0;
  for (CNod* cell = a; cell && cell->child[0]; cell = cell->child[1]) ++count;
  EXPECT_EQ(count, 2);
  b->child[1] = nullptr;
  count = 0;
  for (CNod* cell = a; cell && cell->child[0]; cell = cell->child[1]) ++count;
  EXPECT_EQ(count, 2);
}

}  // namespace
