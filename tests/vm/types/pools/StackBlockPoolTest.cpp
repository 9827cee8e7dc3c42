#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "vm/types/pools/StackBlockPool.h"

namespace {

TEST(StackBlockPool, BlocksTakeTheirRoundedSizeAndTwoSizeWords) {
  struct Case {
    size_t nBytes;
    uint32_t nTaken;
  } cases[] = {{0, 8}, {1, 16}, {8, 16}, {9, 24}, {100, 112}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nBytes);
    CStackBlockPool pool;
    void* p = pool.pAllocate(c.nBytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(pool.nNewestUsedBytes(), c.nTaken);
    pool.Free(p);
    EXPECT_EQ(pool.nNewestUsedBytes(), 0u);
  }
}

TEST(StackBlockPool, BlocksFreedOutOfOrderMergeOnceTheBlocksAboveGo) {
  // Every order of freeing three blocks: the top comes back to the start
  // exactly when the last of them goes, and the blocks still held keep
  // their bytes.
  const int aOrders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& order : aOrders) {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    CStackBlockPool pool;
    uint8_t* ap[3];
    for (int i = 0; i < 3; ++i) {
      ap[i] = static_cast<uint8_t*>(pool.pAllocate(24));
      ASSERT_NE(ap[i], nullptr);
      std::memset(ap[i], 0xA0 + i, 24);
    }
    for (int k = 0; k < 3; ++k) {
      pool.Free(ap[order[k]]);
      EXPECT_EQ(pool.nNewestUsedBytes() == 0, k == 2);
      for (int j = k + 1; j < 3; ++j)
        for (int b = 0; b < 24; ++b) ASSERT_EQ(ap[order[j]][b], 0xA0 + order[j]);
    }
    // The merged space is reused from the start.
    EXPECT_EQ(pool.pAllocate(24), ap[0]);
  }
}

TEST(StackBlockPool, LargeRequestsAndFullChunksOpenNewChunks) {
  CStackBlockPool pool;
  // More than half of the smallest chunk: the chunk holds twice the data,
  // so a second block of nearly that size still fits.
  void* pLarge = pool.pAllocate(8000);
  void* pSecond = pool.pAllocate(7000);
  ASSERT_NE(pLarge, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pool.nChunkCount(), 1u);
  // No room left: a new chunk, given back when its block goes.
  void* pThird = pool.pAllocate(4000);
  EXPECT_EQ(pool.nChunkCount(), 2u);
  pool.Free(pThird);
  EXPECT_EQ(pool.nChunkCount(), 1u);

  // An older chunk left empty while a newer one is in use goes too.
  pThird = pool.pAllocate(4000);
  ASSERT_EQ(pool.nChunkCount(), 2u);
  pool.Free(pSecond);
  pool.Free(pLarge);
  EXPECT_EQ(pool.nChunkCount(), 1u);
  pool.Free(pThird);
  EXPECT_EQ(pool.nChunkCount(), 1u);  // the last chunk stays
  EXPECT_EQ(pool.nNewestUsedBytes(), 0u);
}

TEST(StackBlockPool, ForeignNullRepeatedAndHugeRequestsAreRefusedSafely) {
  CStackBlockPool pool;
  void* pA = pool.pAllocate(16);
  void* pB = pool.pAllocate(16);
  pool.Free(nullptr);
  int nForeign = 0;
  pool.Free(&nForeign);  // not a block of the pool
  pool.Free(pA);
  pool.Free(pA);  // given back twice: counted once
  EXPECT_EQ(pool.nNewestUsedBytes(), 48u);
  pool.Free(pB);
  EXPECT_EQ(pool.nNewestUsedBytes(), 0u);
  EXPECT_EQ(pool.pAllocate(SIZE_MAX), nullptr);
  EXPECT_EQ(pool.pAllocate(SIZE_MAX - 7), nullptr);
}

TEST(StackBlockPool, ThreadBlocksComeFromTheThreadsPoolAndGoBack) {
  std::thread worker([] {
    std::vector<void*> blocks;
    for (size_t n = 1; n <= 200; ++n) blocks.push_back(pAllocateThreadBlock(n * 7));
    for (void* p : blocks) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    }
    // Out of order first, then the rest newest first.
    for (size_t i = 0; i < blocks.size(); i += 3) FreeThreadBlock(blocks[i]);
    for (size_t i = blocks.size(); i-- > 0;)
      if (i % 3 != 0) FreeThreadBlock(blocks[i]);
    CStackBlockPool* pPool = pThreadStackBlockPool();
    ASSERT_NE(pPool, nullptr);
    EXPECT_EQ(pPool->nNewestUsedBytes(), 0u);
    EXPECT_EQ(pPool->nChunkCount(), 1u);
  });
  worker.join();
  FreeThreadBlock(nullptr);
}

}  // namespace
