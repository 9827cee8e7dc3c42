// The tickets of long requests and the pooled tables under them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "database/serverdata/tables/PooledHashTables.h"
#include "database/serverdata/tickets/TicketTable.h"

namespace {

TEST(TicketTable, TicketsStartAt1AndWaitsEndWhenNoHandlerHoldsThem) {
  CTicketTable table;
  int object = 0;
  const uint64_t first = table.nNewTicket(reinterpret_cast<uintptr_t>(&object));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(table.nNewTicket(1), 2u);
  // Nobody has claimed ticket 2, so the wait returns at once and removes it, taking the count from
  // 2 to 1.
  table.WaitForTicket(2);
  EXPECT_EQ(table.nCount(), 1u) << "an unclaimed ticket is removed at once";
  EXPECT_EQ(table.nClaimTicket(2), 0u) << "a removed ticket claims nothing";
  EXPECT_FALSE(table.bIsBusy(2));
  ASSERT_EQ(table.nClaimTicket(first), reinterpret_cast<uintptr_t>(&object));
  std::atomic<bool> secondClaim{false}, waited{false};
  // This claim blocks until the main thread gives the ticket up. Its result is not checked, since
  // the waiter started below may remove the ticket first.
  std::thread other([&] {
    table.nClaimTicket(first);
    secondClaim = true;
    table.UnclaimTicket(first);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(secondClaim) << "a claim waits while another handler holds the ticket";
  std::thread waiter([&] {
    table.WaitForTicket(first);
    waited = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waited);
  // Both threads depend on this call, so it must precede the joins.
  table.UnclaimTicket(first);
  other.join();
  waiter.join();
  EXPECT_TRUE(waited);
  EXPECT_EQ(table.nCount(), 0u);
}

TEST(PooledHashTables, GrowByPrimeClassesAndReuseFreedEntries) {
  CTripleKeyTable table;
  EXPECT_EQ(table.nCapacity(), 8u);
  EXPECT_EQ(table.nBucketCount(), 17u);
  for (uint32_t i = 0; i < 8; ++i) table.Add(i, 0, 0, i);
  EXPECT_EQ(table.nBucketCount(), 17u);
  // Capacity is half the bucket count rounded down: 17 gives 8 and 53 gives 26, so the ninth entry
  // needs the next class.
  table.Add(8, 0, 0, 8);
  EXPECT_EQ(table.nCapacity(), 26u) << "the ninth grows the table";
  EXPECT_EQ(table.nBucketCount(), 53u);
  // Growth changes the bucket count, so each earlier entry must still be found afterwards. The 99
  // would show a value that was never written.
  for (uint32_t i = 0; i < 9; ++i) {
    uintptr_t value = 99;
    ASSERT_TRUE(table.bFind(i, 0, 0, &value));
    EXPECT_EQ(value, i);
  }
  uint32_t cursor = 0, keys[3];
  uintptr_t value;
  uint32_t removed = 0;
  while (table.bNext(&cursor, keys, &value, true)) ++removed;
  EXPECT_EQ(removed, 9u);
  EXPECT_EQ(table.nCount(), 0u);
  table.Add(40, 0, 0, 40);
  // The walk keeps its place in the cursor, so a new walk has to start from 0 again. Passing false
  // leaves the entry in the table, where true removed each one returned.
  cursor = 0;
  ASSERT_TRUE(table.bNext(&cursor, keys, &value, false));
  EXPECT_EQ(keys[0], 40u);
}

TEST(PooledHashTables, AThirdKeyOf4MatchesAnyThirdKey) {
  CTripleKeyTable table;
  table.Add(1, 2, 4, 10);
  table.Add(3, 4, 7, 11);
  uintptr_t value = 0;
  // The 4 works on either side: stored 4 matches a sought 7, and a sought 4 matches the stored 7,
  // but 5 does not match 7.
  EXPECT_TRUE(table.bFind(1, 2, 7, &value));
  EXPECT_EQ(value, 10u);
  EXPECT_TRUE(table.bFind(3, 4, 4, &value));
  EXPECT_EQ(value, 11u);
  EXPECT_FALSE(table.bFind(3, 4, 5));
  EXPECT_FALSE(table.bFind(2, 1, 4)) << "the first two keys are not swapped";
}

TEST(PooledHashTables, ArraysGatherPerKey) {
  CArrayHashTable table;
  table.FindOrAdd(5).push_back(1);
  table.FindOrAdd(5).push_back(2);
  table.FindOrAdd(22).push_back(3);
  // Asking again for key 5 returns the array already there, so three values end up in two arrays:
  // 1 and 2 under 5, and 3 under 22.
  EXPECT_EQ(table.FindOrAdd(5).size(), 2u);
  EXPECT_EQ(table.nCount(), 2u);
}

}  // namespace
