/*
 * Checks how the string allocator rounds capacities, keeps freed blocks for reuse and serves the
 * strings bound to it. Freed blocks of the usual sizes go to a small or a large pool, from which
 * later requests are served, and the tests follow this through the pools' counts. Each test has
 * its own allocator, so the counts start at 0. The last one binds its allocator and must unbind it
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/strings/StringAllocator.h"

namespace {

uint32_t CapacityOf(char* p) { return RefStringHeaderOf(p)->nCapacity; }

TEST(StringAllocatorTest, RoundingOfNewAndGrownBlocks) {
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(1), 104u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(104), 104u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(105), 1000u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(1001), 2002u);
  // Growth starts from 2000: the first three results add a fifth, a half and the whole of it. 5000
  // is beyond 4000 and is doubled, and requests below 2000 are rounded like new blocks.
  struct Case { uint32_t request, expected; };
  for (Case c : {Case{2100, 2400}, Case{2300, 3000}, Case{2900, 4000}, Case{5000, 10000}, Case{1500, 3000},
                 Case{90, 104}, Case{900, 1000}})
    EXPECT_EQ(CStringAllocator::nReallocationCapacity(2000, c.request), c.expected) << c.request;
}

TEST(StringAllocatorTest, NewBlocksAndTheExactFlag) {
  CStringAllocator a;
  char* p = nullptr;
  ASSERT_EQ(a.nAllocateEx(&p, 10, kAllocExact), 0);
  EXPECT_EQ(CapacityOf(p), 10u);
  SRefStringHeader* h = RefStringHeaderOf(p);
  EXPECT_EQ(h->nRefs.load(), 1);
  EXPECT_EQ(h->nLength, 0u);
  // Two zero bytes stand at the start and two more just past the capacity of 10.
  EXPECT_EQ(p[0] | p[1] | p[10] | p[11], 0);
  a.Free(p);
  EXPECT_EQ(a.nSmallFree(), 0u);
}

TEST(StringAllocatorTest, PoolsKeepAtMostTwentyBlocks) {
  CStringAllocator a;
  std::vector<char*> blocks(25);
  for (char*& p : blocks) ASSERT_EQ(a.nAllocate(&p, 50), 0);
  for (char* p : blocks) a.Free(p);
  EXPECT_EQ(a.nSmallFree(), 20u);
  char* p = nullptr;
  ASSERT_EQ(a.nAllocate(&p, 20), 0);
  EXPECT_EQ(a.nSmallFree(), 19u);
  a.Free(p);
}

TEST(StringAllocatorTest, GrowingIntoAPooledLargeBlockKeepsTheText) {
  CStringAllocator a;
  char* large = nullptr;
  ASSERT_EQ(a.nAllocate(&large, 500), 0);
  a.Free(large);
  ASSERT_EQ(a.nLargeFree(), 1u);
  char* p = nullptr;
  ASSERT_EQ(a.nAllocate(&p, 60), 0);
  std::memset(p, 'x', 60);
  RefStringHeaderOf(p)->nLength = 60;
  RefStringHeaderOf(p)->nFlags = 1;
  ASSERT_EQ(a.nReallocate(&p, 500), 0);
  // The growth reuses the pooled block, so text, length and flags have to be copied over, and the
  // old small block goes to its pool.
  EXPECT_EQ(p, large);
  EXPECT_EQ(CapacityOf(p), 1000u);
  EXPECT_EQ(RefStringHeaderOf(p)->nLength, 60u);
  EXPECT_EQ(RefStringHeaderOf(p)->nFlags, 1u);
  EXPECT_EQ(std::string(p, 60), std::string(60, 'x'));
  EXPECT_EQ(a.nLargeFree(), 0u);
  EXPECT_EQ(a.nSmallFree(), 1u);
  a.Free(p);
}

TEST(StringAllocatorTest, StringsOfTheBoundAllocatorGrowByItsPolicy) {
  CStringAllocator a;
  BindStringAllocator(&a);
  {
    CRefString s;
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(s.nAppendAnsi("0123456789", 10), 0);
    EXPECT_EQ(s.nByteLength(), 20000u);
    EXPECT_GE(s.nCapacity(), 20000u);
    CRefString small;
    small.nAssignAnsi("hi", -1);
    EXPECT_EQ(small.nCapacity(), 104u);
  }
  // Both strings have ended; the block of 104 is the one that fits the small pool.
  EXPECT_EQ(a.nSmallFree(), 1u);
  BindStringAllocator(nullptr);
}

}  // namespace
