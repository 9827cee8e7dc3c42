/*
 * Checks how CArena hands out memory: small pieces follow one another in steps of 8 bytes, a
 * request too large for the block in use leaves that block open, and a buffer given by the caller
 * is used up before the heap. The tests judge this by comparing returned addresses and by writing
 * the last byte of large pieces.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "vm/types/dictionary/Arena.h"

namespace {

uintptr_t Address(void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ArenaTest, SmallPiecesAreAlignedAndPacked) {
  CArena arena;
  void* first = arena.pAlloc(1);
  void* second = arena.pAlloc(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Address(first) % 8, 0u);
  EXPECT_EQ(Address(second) - Address(first), 8u);
}

TEST(ArenaTest, LargeRequestGetsItsOwnBlockAndLeavesTheCurrentOneInUse) {
  CArena arena;
  void* small = arena.pAlloc(16);
  void* large = arena.pAlloc(50000);
  void* next = arena.pAlloc(16);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(Address(next) - Address(small), 16u);
  static_cast<char*>(large)[49999] = 1;  // the whole request is usable
}

TEST(ArenaTest, FullBlockChainsANewOneAndReserveIsUsedFirst) {
  alignas(8) static uint8_t reserve[3 * CArena::kBlockSize];
  CArena arena(reserve, reserve + sizeof reserve);
  // At most 16 bytes of the block remain after this piece, so the 64-byte request that follows
  // cannot fit behind it.
  uint8_t* first = static_cast<uint8_t*>(arena.pAlloc(CArena::kBlockSize - 16));
  uint8_t* second = static_cast<uint8_t*>(arena.pAlloc(64));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first >= reserve && first < reserve + sizeof reserve);
  EXPECT_TRUE(second >= reserve && second < reserve + sizeof reserve);
  EXPECT_NE(second, first + CArena::kBlockSize - 16);  // did not fit: a new block
  // Beyond the reserve, blocks come from the heap and are freed by Release.
  for (int i = 0; i < 4; ++i) ASSERT_NE(arena.pAlloc(CArena::kBlockSize - 8), nullptr);
  arena.Release();
  // Release must leave the arena usable, so a later request still gets memory.
  EXPECT_NE(arena.pAlloc(8), nullptr);
}

TEST(ArenaTest, FirstRequestLargerThanABlockThenSmallOnes) {
  CArena arena;
  ASSERT_NE(arena.pAlloc(60000), nullptr);
  uint8_t* a = static_cast<uint8_t*>(arena.pAlloc(40000));
  ASSERT_NE(a, nullptr);
  a[39999] = 1;
  EXPECT_NE(arena.pAlloc(8), nullptr);
}

}  // namespace
