/*
 * Checks the free list that InitBlockPool threads through its cells, and the byte counts and
 * limits of the ANSI to UTF-8 conversion.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "compiler/frontend/support/AnsiToUtf8.h"
#include "compiler/frontend/support/BlockPool.h"

namespace {

TEST(BlockPoolTest, CellsAreThreadedInAddressOrder) {
  int owner = 0;
  PoolBlock single;
  ASSERT_TRUE(InitBlockPool(single, 20, 1, &owner));
  EXPECT_EQ(single.freeCount, 1u);
  EXPECT_EQ(single.firstFree->nextFree, nullptr);
  EXPECT_EQ(single.firstFree->owner, &owner);
  std::free(single.cells);
  PoolBlock three;
  ASSERT_TRUE(InitBlockPool(three, 12, 3, &owner));
  // For a requested size of 12 the cells lie 20 bytes apart, so the second header is found at
  // offset 20, not 12.
  auto* second = reinterpret_cast<PoolCellHeader*>(three.cells + 20);
  EXPECT_EQ(three.firstFree->nextFree, second);
  EXPECT_EQ(second->nextFree->nextFree, nullptr);
  EXPECT_EQ(three.cellCount, 3u);
  std::free(three.cells);
  PoolBlock none;
  // Zero cells are refused and nothing is allocated, so there is nothing to free.
  EXPECT_FALSE(InitBlockPool(none, 20, 0, &owner));
  EXPECT_EQ(none.cells, nullptr);
}

TEST(AnsiToUtf8Test, HighBytesBecomeTheirUtf8Forms) {
  char out[16];
  EXPECT_EQ(nAnsiToUtf8("caf\xE9", 4, out, sizeof out), 5);
  EXPECT_EQ(std::string(out, 5), "caf\xC3\xA9");
  EXPECT_EQ(out[5], 0);  // the rest is filled with zeros
  EXPECT_EQ(nAnsiToUtf8("\x80", 1, out, sizeof out), 3);  // the euro sign
  EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
  // One byte for "a", two for the accented letter and three for the euro sign make 6.
  EXPECT_EQ(nAnsiToUtf8Length("a\xE9\x80", 3), 6);
  // A run that does not fit answers 0; a full destination stops the copy.
  EXPECT_EQ(nAnsiToUtf8("\xE9", 1, out, 1), 0);
  EXPECT_EQ(nAnsiToUtf8("abc", 3, out, 2), 2);
}

}  // namespace
