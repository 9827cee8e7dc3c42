#include <gtest/gtest.h>

#include <cstdint>

#include "common/containers/HashMap.h"

namespace {

class CIdentityMap : public CHashMap {
public:
  CIdentityMap(uint32_t buckets, uint32_t growth, uint32_t shrink) : CHashMap(buckets, growth, shrink) {}
  uint32_t nHash(uintptr_t key) override { return uint32_t(key); }
  bool bEqual(uintptr_t a, uintptr_t b) override { return a == b; }
};

TEST(HashMapResize, GrowthAndShrinkCounts) {
  struct Row {
    uint32_t buckets, grown, shrunk;
  } rows[] = {
      {31, 67, 43}, {67, 137, 43}, {43, 89, 43}, {86, 173, 43}, {88, 179, 47}, {200, 401, 101}, {1, 3, 43},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CHashMap::nGrownBucketCount(row.buckets), row.grown) << row.buckets;
    EXPECT_EQ(CHashMap::nShrunkBucketCount(row.buckets), row.shrunk) << row.buckets;
  }
}

TEST(HashMapResize, GrowsOnlyWhenTheEntriesReachTheFactor) {
  CIdentityMap map(31, 3, 0);
  for (uintptr_t key = 0; key < 93; ++key) ASSERT_TRUE(map.bAdd(key, key + 1));
  EXPECT_EQ(map.nBucketCount(), 31u);  // 92 entries were below 93 at the last add
  ASSERT_TRUE(map.bAdd(93, 94));
  EXPECT_EQ(map.nBucketCount(), 67u);
  EXPECT_EQ(map.nCount(), 94u);
  for (uintptr_t key = 0; key < 94; ++key) {
    uintptr_t value = 0;
    ASSERT_TRUE(map.bFindInt(uint32_t(key), &value)) << key;
    EXPECT_EQ(value, key + 1);
  }
}

TEST(HashMapResize, RemoveFindsTheKeyAndShrinks) {
  CIdentityMap map(200, 0, 1);
  ASSERT_TRUE(map.bAllocBuckets());
  for (uintptr_t key = 0; key < 201; ++key) ASSERT_TRUE(map.bAdd(key, key));
  EXPECT_FALSE(map.bRemove(500));
  EXPECT_EQ(map.nCount(), 201u);
  ASSERT_TRUE(map.bRemove(7));
  EXPECT_EQ(map.nBucketCount(), 200u);  // 200 entries are not under 200
  ASSERT_TRUE(map.bRemove(8));
  EXPECT_EQ(map.nBucketCount(), 101u);
  EXPECT_EQ(map.nCount(), 199u);
  uintptr_t value = 0;
  EXPECT_FALSE(map.bFindInt(7, &value));
  EXPECT_FALSE(map.bFindInt(8, &value));
  ASSERT_TRUE(map.bFindInt(9, &value));
  EXPECT_EQ(value, 9u);
  while (map.nCount() > 0) {
    uint32_t cursor = 0;
    uintptr_t key = 0;
    ASSERT_TRUE(map.bNext(&cursor, &value, &key));
  }
  EXPECT_EQ(map.nBucketCount(), 101u);  // draining does not shrink
}

TEST(HashMapResize, ShrinksToTheMinimumAndNoFurther) {
  CIdentityMap map(67, 0, 1);
  for (uintptr_t key = 0; key < 67; ++key) ASSERT_TRUE(map.bAdd(key, key));
  ASSERT_TRUE(map.bRemove(0));
  EXPECT_EQ(map.nBucketCount(), 43u);
  for (uintptr_t key = 1; key < 67; ++key) ASSERT_TRUE(map.bRemove(key));
  EXPECT_EQ(map.nBucketCount(), 43u);
  EXPECT_EQ(map.nCount(), 0u);
}

TEST(HashMapResize, FindIntLeavesTheBucketPositionAndRemoveAllEmpties) {
  CIdentityMap map(4, 0, 0);
  for (uintptr_t key : {1u, 5u, 9u}) ASSERT_TRUE(map.bAdd(key, key * 2));
  uintptr_t value = 0;
  ASSERT_TRUE(map.bFind(5, &value));
  ASSERT_TRUE(map.bFindInt(1, &value));  // another pair of the same bucket
  EXPECT_EQ(value, 2u);
  map.RemoveAll();
  EXPECT_EQ(map.nCount(), 0u);
  EXPECT_FALSE(map.bFindInt(5, &value));
  ASSERT_TRUE(map.bAdd(5, 6));  // the buckets stay usable
  EXPECT_TRUE(map.bFindInt(5, &value));
  EXPECT_TRUE(map.bResize(4));  // the same count does nothing
  EXPECT_EQ(map.nCount(), 1u);
}

TEST(HashMapResize, FindValueWalksEveryPairInPlace) {
  CIdentityMap map(7, 0, 0);
  for (uintptr_t key = 0; key < 20; ++key) ASSERT_TRUE(map.bAdd(key, key * 10 + 1));  // several a bucket
  const auto is = [](uintptr_t value, void* wanted) { return value == *static_cast<uintptr_t*>(wanted); };
  for (uintptr_t wanted : {1u, 71u, 191u}) {
    uintptr_t copy = wanted;
    EXPECT_EQ(map.nFindValue(is, &copy), wanted) << wanted;
  }
  uintptr_t missing = 5;
  EXPECT_EQ(map.nFindValue(is, &missing), 0u);
  EXPECT_EQ(map.nCount(), 20u) << "nothing was taken";
  CIdentityMap empty(7, 0, 0);
  EXPECT_EQ(empty.nFindValue(is, &missing), 0u);
}

}  // namespace
