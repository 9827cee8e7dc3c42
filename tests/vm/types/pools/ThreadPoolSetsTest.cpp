#include <gtest/gtest.h>

#include <thread>

#include "vm/types/pools/ThreadPools.h"

namespace {

// A worker's set is in the process-wide list while the worker runs and is
// freed, with the blocks cached in it, when the worker ends.
TEST(ThreadPoolSets, AThreadsSetIsFreedAtItsEnd) {
  pGetThreadPools();
  const uint32_t nBefore = nThreadPoolSets();
  uint32_t nDuring = 0;
  std::thread worker([&] {
    void* blocks[3];
    for (void*& p : blocks) p = pPoolTake(kPoolPropertyNode, 48);
    for (void* p : blocks) PoolGive(kPoolPropertyNode, p);
    ASSERT_EQ(pGetThreadPools()->pools[kPoolPropertyNode].nCount, 3u);
    nDuring = nThreadPoolSets();
  });
  worker.join();
  EXPECT_EQ(nDuring, nBefore + 1);
  EXPECT_EQ(nThreadPoolSets(), nBefore);
}

TEST(ThreadPoolSets, FreeingWithoutASetDoesNothing) {
  const uint32_t nBefore = nThreadPoolSets();
  std::thread worker([] { FreeThreadPools(); });
  worker.join();
  EXPECT_EQ(nThreadPoolSets(), nBefore);
}

TEST(ThreadPoolSets, TheMainSetIsTheFirstEverMade) {
  SThreadPools* pMain = pMainThreadPools();
  SThreadPools* pOther = nullptr;
  std::thread worker([&] { pOther = pGetThreadPools(); });
  worker.join();
  EXPECT_NE(pOther, nullptr);
  EXPECT_NE(pMainThreadPools(), pOther);
  EXPECT_EQ(pMainThreadPools(), pMain);
}

// A block taken on one thread may be given back on another: it joins the
// pool of the thread that gives it.
TEST(ThreadPoolSets, BlocksMoveBetweenThreads) {
  FreeThreadPools();
  void* pBlock = nullptr;
  std::thread worker([&] { pBlock = pPoolTake(kPoolFullVariable, 64); });
  worker.join();
  ASSERT_NE(pBlock, nullptr);
  PoolGive(kPoolFullVariable, pBlock);
  EXPECT_EQ(pGetThreadPools()->pools[kPoolFullVariable].nCount, 1u);
  EXPECT_EQ(pPoolTake(kPoolFullVariable, 64), pBlock);
  PoolGive(kPoolFullVariable, pBlock);
  FreeThreadPools();
}

}  // namespace
