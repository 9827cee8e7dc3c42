#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/variables/strings/StringAllocator.h"

namespace {

uint32_t CapacityOf(char* p) { return RefStringHeaderOf(p)->nCapacity; }

TEST(StringAllocatorTest, RoundingOfNewAndGrownBlocks) {
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(1), 104u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(104), 104u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(105), 1000u);
  EXPECT_EQ(CStringAllocator::nAllocationCapacity(1001), 2002u);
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
  EXPECT_EQ(p, large);
  EXPECT_EQ(CapacityOf(p), 1000u);
  EXPECT_EQ(RefStringHeaderOf(p)->nLength, 60u);
  EXPECT_EQ(RefStringHeaderOf(p)->nFlags, 1u);
  EXPECT_EQ(std::string(p, 60), std::string(60, 'x'));
  EXPECT_EQ(a.nLargeFree(), 0u);
  EXPECT_EQ(a.nSmallFree(), 1u);
  a.Free(p);
}

// A request below the text's length keeps only what fits in the new block,
// whether the block comes from a free list or from the heap.
TEST(StringAllocatorTest, ShrinkingKeepsTheTextWithinTheNewCapacity) {
  for (bool bPooled : {true, false}) {
    CStringAllocator a;
    if (bPooled) {
      char* spare = nullptr;
      ASSERT_EQ(a.nAllocate(&spare, 10), 0);
      a.Free(spare);
    }
    char* p = nullptr;
    ASSERT_EQ(a.nAllocate(&p, 600), 0);
    for (int i = 0; i < 600; ++i) p[i] = char('a' + i % 26);
    RefStringHeaderOf(p)->nLength = 600;
    RefStringHeaderOf(p)->nFlags = kRefStringEndsWithMarker;
    const std::string before(p, 600);
    ASSERT_EQ(a.nReallocate(&p, 50), 0) << bPooled;
    SRefStringHeader* h = RefStringHeaderOf(p);
    EXPECT_EQ(h->nCapacity, 104u);
    EXPECT_EQ(h->nLength, 104u);
    EXPECT_EQ(std::string(p, 104), before.substr(0, 104));
    EXPECT_EQ(p[104] | p[105], 0);
    EXPECT_EQ(h->nFlags & kRefStringEndsWithMarker, 0u);  // the marker was cut off
    EXPECT_EQ(a.nSmallFree(), 0u);
    EXPECT_EQ(a.nLargeFree(), bPooled ? 1u : 0u);  // the old block went back to its list
    a.Free(p);
  }
}

TEST(StringAllocatorTest, ExactReallocationAndANullBlock) {
  CStringAllocator a;
  char* p = nullptr;
  ASSERT_EQ(a.nReallocateEx(&p, 7, kAllocExact), 0);  // no block yet: a new one
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CapacityOf(p), 7u);
  std::memcpy(p, "abcdefg", 7);
  RefStringHeaderOf(p)->nLength = 7;
  ASSERT_EQ(a.nReallocateEx(&p, 3000, kAllocExact), 0);
  EXPECT_EQ(CapacityOf(p), 3000u);
  EXPECT_EQ(std::string(p, 7), "abcdefg");
  EXPECT_EQ(p[7] | p[8] | p[3000] | p[3001], 0);
  a.Free(p);
  EXPECT_EQ(a.nSmallFree() + a.nLargeFree(), 0u);
}

TEST(StringAllocatorTest, ThreadsShareTheFreeLists) {
  CStringAllocator a;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&a, t] {
      std::vector<char*> held;
      for (int i = 0; i < 2000; ++i) {
        char* p = nullptr;
        if (a.nAllocate(&p, uint32_t(10 + (i * 37 + t) % 400)) != 0) return;
        p[0] = char(t);
        held.push_back(p);
        if (held.size() == 30) {
          for (char* q : held) a.Free(q);
          held.clear();
        }
      }
      for (char* q : held) a.Free(q);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_LE(a.nSmallFree(), CStringAllocator::kMaxPooled);
  EXPECT_LE(a.nLargeFree(), CStringAllocator::kMaxPooled);
  EXPECT_GT(a.nSmallFree() + a.nLargeFree(), 0u);
}

TEST(StringAllocatorTest, StringsOfTheBoundAllocatorGrowByItsPolicy) {
  CStringAllocator a;
  IStringAllocator* pPrevious = pBoundStringAllocator();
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
  EXPECT_EQ(a.nSmallFree(), 1u);
  BindStringAllocator(pPrevious);
}

}  // namespace
