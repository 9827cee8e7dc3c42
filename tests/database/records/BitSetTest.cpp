// The bit set: inline up to 96 bits, a heap block beyond; resizing keeps
// the bits; walking the set bits.
#include <gtest/gtest.h>

#include <vector>

#include "database/records/BitSet.h"

namespace {

// Checks where a bit set keeps its bits and what resizing, walking and assigning do to them.
// SetBits turns a set into the ascending list of its set bits by calling First and then Next until
// the index goes negative, and the tests compare these lists with the bits they set.
std::vector<int32_t> SetBits(const CBitSet& set) {
  std::vector<int32_t> bits;
  SBitIterator it;
  for (set.First(&it); it.index >= 0; set.Next(&it)) bits.push_back(it.index);
  return bits;
}

TEST(BitSet, KeepsNinetySixBitsInlineAndMoreOnTheHeap) {
  const struct {
    uint32_t bits;
    bool inlined;
  } cases[] = {{0, true}, {1, true}, {96, true}, {97, false}, {200, false}};
  for (const auto& c : cases) EXPECT_EQ(CBitSet(c.bits).bIsInline(), c.inlined) << c.bits;

  CBitSet set(200);
  for (uint32_t bit : {0u, 31u, 32u, 95u, 96u, 150u, 199u}) set.Set(bit);
  EXPECT_EQ(SetBits(set), (std::vector<int32_t>{0, 31, 32, 95, 96, 150, 199}));
  // 64 bits fill two 32-bit words, so bits 95 to 199 are lost here and only 0, 31 and 32 survive.
  set.Resize(64);
  EXPECT_TRUE(set.bIsInline());
  EXPECT_EQ(SetBits(set), (std::vector<int32_t>{0, 31, 32})) << "the first words come back inline";
  set.Resize(96);
  EXPECT_FALSE(set.bTest(95)) << "a word beyond the old word count is new: zero";
  set.Set(95);
  // 70 and 96 bits both need three words, so bit 95 stays in the third word although the count no
  // longer covers it.
  set.Resize(70);
  set.Resize(96);
  EXPECT_TRUE(set.bTest(95)) << "the same word count: a bit past the count keeps its value";
  set.Resize(300);
  EXPECT_FALSE(set.bTest(150)) << "new words are zero";
  EXPECT_TRUE(set.bTest(32));
}

TEST(BitSet, WalksAndCopies) {
  CBitSet empty;
  EXPECT_TRUE(SetBits(empty).empty()) << "0 bits";
  CBitSet none(40);
  EXPECT_TRUE(SetBits(none).empty());
  CBitSet last(33);
  last.Set(32);
  SBitIterator it;
  last.First(&it);
  EXPECT_EQ(it.index, 32);
  last.Next(&it);
  EXPECT_EQ(it.index, -1) << "from the last bit";
  // Next on a finished walk must stay at -1 and not start over.
  last.Next(&it);
  EXPECT_EQ(it.index, -1);

  CBitSet big(130);
  big.Set(129);
  big.Set(3);
  CBitSet copy;
  copy.Assign(big);
  EXPECT_EQ(SetBits(copy), (std::vector<int32_t>{3, 129}));
  copy.Assign(copy);
  EXPECT_EQ(copy.nBits(), 130u) << "assigning to itself does nothing";
  CBitSet small(10);
  small.Set(9);
  copy = small;
  EXPECT_TRUE(copy.bIsInline());
  EXPECT_EQ(SetBits(copy), (std::vector<int32_t>{9}));
  copy.Destroy();
  EXPECT_EQ(copy.nBits(), 0u);
}

}  // namespace
