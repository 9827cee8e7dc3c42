#include <gtest/gtest.h>

#include <thread>

#include "vm/types/pools/ThreadPools.h"

namespace {

TEST(ThreadPools, ReusesGivenBlocksUpToTheLimit) {
  FreeThreadPools();
  SThreadPools* pSet = pGetThreadPools();
  ASSERT_NE(pSet, nullptr);
  SPool& pool = pSet->pools[kPoolFullVariable];
  EXPECT_EQ(pool.nLimit, kPoolLimit);
  EXPECT_EQ(pool.nCount, 0u);

  void* blocks[kPoolLimit + 2];
  for (void*& p : blocks) p = pPoolTake(kPoolFullVariable, 64);
  for (void* p : blocks) PoolGive(kPoolFullVariable, p);
  // The pool keeps only kPoolLimit blocks, the rest went back to the heap.
  EXPECT_EQ(pool.nCount, kPoolLimit);
  // The last block given back is the first taken again.
  void* pTaken = pPoolTake(kPoolFullVariable, 64);
  EXPECT_EQ(pTaken, blocks[kPoolLimit - 1]);
  EXPECT_EQ(pool.nCount, kPoolLimit - 1);
  PoolGive(kPoolFullVariable, pTaken);
  // Pools of other kinds are untouched.
  EXPECT_EQ(pSet->pools[kPoolSimpleVariable].nCount, 0u);
  FreeThreadPools();
}

TEST(ThreadPools, EachThreadHasItsOwnSetAndFreeingTwiceIsHarmless) {
  SThreadPools* pMine = pGetThreadPools();
  SThreadPools* pOther = nullptr;
  std::thread worker([&] {
    pOther = pGetThreadPools();
    // A block taken here and kept in the pool is freed at the thread's end.
    PoolGive(kPoolSimpleVariable, pPoolTake(kPoolSimpleVariable, 32));
  });
  worker.join();
  EXPECT_NE(pOther, nullptr);
  EXPECT_NE(pOther, pMine);
  FreeThreadPools();
  FreeThreadPools();
  PoolGive(kPoolSimpleVariable, nullptr);
}

}  // namespace
