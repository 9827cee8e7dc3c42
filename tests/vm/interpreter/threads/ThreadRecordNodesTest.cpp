/*
 * Tests the sharing and release of thread records, the node chains beneath them, and the native
 * stack limit. A record is found by slot number and key; acquiring the same pair again raises its
 * use count, and each release lowers it until the record goes. Records of one slot hang in a chain
 * whose head node lives in place, so removing the head moves its follower in. The first record
 * acquired clears the global gbSingleThread and the last release sets it again, so a test must
 * release what it acquires.
 */
#include <gtest/gtest.h>

#include "vm/types/state/ThreadRecord.h"
#include "platform/Threads.h"
#include "vm/interpreter/threads/ThreadRecordNodes.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {

int gKeyA = 0;
int gKeyB = 0;

TEST(ThreadRecordNodesTest, SameSlotAndKeyShareOneRecord) {
  CThreadRecordTable table;
  SThreadRecord* pFirst = table.pAcquire(7, &gKeyA);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(table.pAcquire(7, &gKeyA), pFirst);
  EXPECT_EQ(table.nUses(7, &gKeyA), 2);
  SThreadRecord* pOther = table.pAcquire(7, &gKeyB);
  ASSERT_NE(pOther, nullptr);
  EXPECT_NE(pOther, pFirst);
  SThreadRecord* pNullKey = table.pAcquire(7, nullptr);
  ASSERT_NE(pNullKey, nullptr);
  // Three keys give a count of 4 because an empty table already counts one; the last releases
  // below bring it back to 1, not 0.
  EXPECT_EQ(table.nRecordCount(), 4);
  EXPECT_NE(pFirst->m_nThreadId, 0u);

  EXPECT_TRUE(table.bRelease(pFirst));
  EXPECT_EQ(table.nUses(7, &gKeyA), 1);
  EXPECT_TRUE(table.bRelease(pFirst));  // the head goes: a chained record moves in
  EXPECT_EQ(table.nUses(7, &gKeyA), 0);
  EXPECT_EQ(table.nUses(7, &gKeyB), 1);
  EXPECT_EQ(table.nUses(7, nullptr), 1);
  EXPECT_EQ(table.nRecordCount(), 3);
  // The chain node of pOther has moved into the head, yet its record keeps its address. This
  // acquire makes two uses, hence the two releases that follow.
  EXPECT_EQ(table.pAcquire(7, &gKeyB), pOther);
  EXPECT_TRUE(table.bRelease(pOther));
  EXPECT_TRUE(table.bRelease(pOther));
  EXPECT_TRUE(table.bRelease(pNullKey));
  EXPECT_EQ(table.nRecordCount(), 1);
  EXPECT_FALSE(table.bRelease(pNullKey)) << "a record gone is not released twice";
}

TEST(ThreadRecordNodesTest, SharedRecordsLeaveAndRestoreSingleThreadMode) {
  ASSERT_TRUE(gbSingleThread.load());
  CThreadRecordTable table;
  SThreadRecord* pRecord = table.pAcquire(6, &gKeyA);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_FALSE(gbSingleThread.load());
  SThreadRecord* pSecond = table.pAcquire(6, &gKeyB);
  table.bRelease(pSecond);
  EXPECT_FALSE(gbSingleThread.load()) << "two records are still alive";
  table.bRelease(pRecord);
  EXPECT_TRUE(gbSingleThread.load());
}

TEST(ThreadRecordNodesTest, SlotPastTheTableIsRefused) {
  CThreadRecordTable table;
  EXPECT_EQ(table.pAcquire(CThreadRecordTable::kSlots, &gKeyA), nullptr);
  EXPECT_EQ(table.nRecordCount(), 1);
}

TEST(ThreadRecordNodesTest, EveryKindOfRegisteredThreadHasItsSlot) {
  constexpr uint32_t kLastKind = 18;
  CThreadRecordTable table;
  SThreadRecord* pRecord = table.pAcquire(kLastKind, &gKeyA);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(table.nUses(kLastKind, &gKeyA), 1);
  // Kind 18 is accepted and 19 refused, so a new kind of thread needs a larger table.
  EXPECT_EQ(table.pAcquire(kLastKind + 1, &gKeyA), nullptr);
  EXPECT_TRUE(table.bRelease(pRecord));
  EXPECT_EQ(table.nRecordCount(), 1);
}

TEST(ThreadRecordNodesTest, RemovingNodesKeepsTheChain) {
  SThreadRecordNode head{nullptr, &gKeyA, 1, nullptr};
  // The followers are allocated and the head is not. The test deletes none of them, so it relies
  // on the removal to free what it unlinks.
  auto* pSecond = new SThreadRecordNode{nullptr, &gKeyB, 2, nullptr};
  auto* pThird = new SThreadRecordNode{nullptr, nullptr, 3, nullptr};
  head.pNext = pSecond;
  pSecond->pNext = pThird;
  EXPECT_EQ(FindThreadRecordNode(&head, nullptr), pThird);
  RemoveThreadRecordNode(&head, pSecond);
  EXPECT_EQ(head.pNext, pThird);
  // The head cannot be unlinked, so the third node's contents, a null key with 3 uses, are moved
  // into it.
  RemoveThreadRecordNode(&head, &head);
  EXPECT_EQ(head.pKey, nullptr);
  EXPECT_EQ(head.nUses, 3);
  EXPECT_EQ(head.pNext, nullptr);
  // With no follower left to move in, the head is just emptied and stays usable as an empty slot.
  RemoveThreadRecordNode(&head, &head);
  EXPECT_EQ(head.nUses, 0);
  EXPECT_EQ(FindThreadRecordNode(head.pNext, &gKeyB), nullptr);
}

TEST(ThreadRecordNodesTest, StackLimitLiesHalfTheThreadsStackBelow) {
  struct SCase {
    uintptr_t nPosition;
    uintptr_t nLimit;
  };
  const uintptr_t r = nLanguageStackReserve();
  EXPECT_EQ(r, platform::nUsableStackBytes() / 2);
  // Room for the deepest nesting of calls the language allows.
  EXPECT_GE(r, uintptr_t(0x100000));
  // The limit is the position less r, held at 0: r + 1 gives 1, while r - 1 gives 0 instead of
  // wrapping round to a huge unsigned address.
  const SCase cases[] = {{r - 1, 0}, {r, 0}, {r + 1, 1}, {r + 0x180000, 0x180000}};
  for (const SCase& c : cases) EXPECT_EQ(nNativeStackLimit(c.nPosition), c.nLimit) << c.nPosition;
}

}  // namespace
