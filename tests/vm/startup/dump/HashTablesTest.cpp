// The prime-sized hash tables of the dump writers and the warning set.
#include <gtest/gtest.h>

#include "vm/startup/dump/HashTables.h"
#include "vm/startup/queries/TripleKeySet.h"

namespace {

TEST(HashTablesTest, AFullTableGrowsToTheNextPrimeAndKeepsEveryKey) {
  CAddressHashTable table;
  EXPECT_EQ(table.nBucketCount(), 17u);
  EXPECT_EQ(table.nCapacity(), 8u);
  for (uintptr_t key = 1; key <= 8; ++key) ASSERT_TRUE(table.bAdd(key * 17, uint32_t(key)));  // one bucket
  EXPECT_EQ(table.nBucketCount(), 17u) << "full, not grown yet";
  uint32_t bucket = 0;
  ASSERT_TRUE(table.bAdd(9 * 17, 9, &bucket));
  EXPECT_EQ(table.nBucketCount(), 53u);
  EXPECT_EQ(table.nCapacity(), 26u);
  EXPECT_EQ(bucket, (9u * 17) % 53);
  EXPECT_EQ(table.nCount(), 9u);
  for (uintptr_t key = 1; key <= 9; ++key) {
    const uint32_t* value = table.pFind(key * 17);
    ASSERT_NE(value, nullptr) << key;
    EXPECT_EQ(*value, key);
  }
  EXPECT_EQ(table.pFind(10 * 17), nullptr);
}

TEST(HashTablesTest, ResetEmptiesButKeepsTheSize) {
  CAddressHashTable table;
  for (uintptr_t key = 0; key < 20; ++key) table.bAdd(key, 1);
  const uint32_t buckets = table.nBucketCount();
  table.Reset();
  EXPECT_EQ(table.nCount(), 0u);
  EXPECT_EQ(table.nBucketCount(), buckets);
  EXPECT_EQ(table.pFind(3), nullptr);
  for (uintptr_t key = 0; key < 20; ++key) ASSERT_TRUE(table.bAdd(key, 2));
  EXPECT_EQ(table.nBucketCount(), buckets) << "the freed entries are used again";
}

TEST(HashTablesTest, MarkFlagsAnswersThePreviousFlagsOfABlockByAddressAndKind) {
  CVisitedBlocks table;
  EXPECT_EQ(table.nMarkFlags({0x1000, 36}, 2), 0u) << "new key";
  EXPECT_EQ(table.nMarkFlags({0x1000, 36}, 1), 2u);
  EXPECT_EQ(table.nMarkFlags({0x1000, 36}, 1), 3u);
  EXPECT_EQ(table.nCount(), 1u);
  EXPECT_EQ(table.nMarkFlags({0x1000, 16}, 1), 0u) << "same address, another kind";
  EXPECT_EQ(table.nMarkFlags({0x1001, 36}, 1), 0u) << "same kind, another address";
  EXPECT_EQ(table.nCount(), 3u);
}

TEST(HashTablesTest, SixtyFourBitKeysDifferingInTheHighWordAreDistinct) {
  CHashTable64 table;
  ASSERT_TRUE(table.bAdd(0x0000000100000005ull, 1));
  ASSERT_TRUE(table.bAdd(0x0000000200000005ull, 2));
  EXPECT_EQ(*table.pFind(0x0000000100000005ull), 1u);
  EXPECT_EQ(*table.pFind(0x0000000200000005ull), 2u);
  EXPECT_EQ(table.pFind(0x0000000000000005ull), nullptr);
}

TEST(HashTablesTest, TripleKeysAreFoundByAllThreeWords) {
  CTripleKeySet set;
  for (uint32_t i = 0; i < 100; ++i) ASSERT_TRUE(set.bAdd({i, 7, i * 3}, 0));
  EXPECT_EQ(set.nBucketCount(), 389u) << "17 -> 53 -> 97 -> 193 -> 389 buckets for 100 entries";
  for (uint32_t i = 0; i < 100; ++i) EXPECT_TRUE(set.bContains({i, 7, i * 3})) << i;
  EXPECT_FALSE(set.bContains({1, 7, 4}));
  EXPECT_FALSE(set.bContains({1, 8, 3}));
}

}  // namespace
