// The SQL engine's bit sets: members across the inline and heap forms, the
// set operations, equality and hashing across bit counts, iteration.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "sql/library/BitSet.h"

namespace {

using sql::CBitSet;

// Builds small bit sets and checks their members, bit counts and storage form after each
// operation. Set reserves a bit count first and then adds members, which raise the count where
// needed, so the same members can be held at different sizes. Members walks a set with the
// iterator and returns a plain vector that the tests compare.
CBitSet Set(std::initializer_list<uint32_t> members, uint32_t bits = 0) {
  CBitSet set;
  set.Grow(bits);
  for (uint32_t member : members) set.SetBit(member);
  return set;
}

// The walk starts at the position pBegin finds and stops at the first negative one, so an empty
// set gives an empty vector.
std::vector<int32_t> Members(const CBitSet& set) {
  std::vector<int32_t> members;
  sql::CBitSetIter iterator;
  for (int32_t bit = set.pBegin(iterator).nPosition; bit >= 0; bit = iterator.nNext()) members.push_back(bit);
  return members;
}

// The sizes are pinned for 4-byte pointers only; with any other pointer size the first operand is
// true and the assertion holds.
TEST(SqlBitSet, Layout) {
  static_assert(sizeof(void*) != 4 || sizeof(CBitSet) == 16);
  static_assert(sizeof(void*) != 4 || sizeof(sql::CBitSetIter) == 8);
}

TEST(SqlBitSet, MembersOnTheHeap) {
  const CBitSet set = Set({3, 100});
  // The highest member decides the size: member 100 needs 101 bits, which round up to 4 words of
  // 32.
  EXPECT_EQ(set.nBits(), 101u);
  EXPECT_EQ(set.nWords(), 4u);
  EXPECT_FALSE(set.bIsInline());
  // A bit past the bit count reads as absent.
  EXPECT_FALSE(set.bTest(200));
  EXPECT_TRUE(set.bTest(100));
  EXPECT_EQ(set.nFirst(), 3);
  EXPECT_EQ(set.nCount(), 2);
  EXPECT_EQ(Members(set), (std::vector<int32_t>{3, 100}));
  const CBitSet copy(set);
  EXPECT_TRUE(copy.bEqual(set));
  EXPECT_EQ(Members(copy), (std::vector<int32_t>{3, 100}));
}

TEST(SqlBitSet, EqualityAndHashAcrossBitCounts) {
  // The same single member in 6 and in 200 bits: trailing zero words must affect neither equality
  // nor the hash.
  const CBitSet small = Set({5}, 6), large = Set({5}, 200);
  EXPECT_TRUE(small.bEqual(large));
  EXPECT_TRUE(large.bEqual(small));
  EXPECT_EQ(small.nHash(), large.nHash());
  EXPECT_EQ(CBitSet().nHash(), 5381u);
  EXPECT_FALSE(Set({5}).bEqual(Set({6})));
  EXPECT_TRUE(Set({5}).bIsSubsetOf(Set({5, 70})));
  // Member 70 lies past the other set's 32 bits and counts as missing there.
  EXPECT_FALSE(Set({70}).bIsSubsetOf(Set({}, 32)));
  EXPECT_TRUE(CBitSet().bIsSubsetOf(Set({1})));
  EXPECT_TRUE(Set({3, 64}).bIntersects(Set({64}, 300)));
  EXPECT_FALSE(Set({3}).bIntersects(Set({64})));
}

TEST(SqlBitSet, GrowBackToInline) {
  CBitSet set = Set({0, 39, 110}, 120);
  // Grow can also shrink: 40 bits drop member 110 and keep 39, the last bit that fits.
  set.Grow(40);
  EXPECT_TRUE(set.bIsInline());
  EXPECT_EQ(Members(set), (std::vector<int32_t>{0, 39}));
  set.Grow(300);
  EXPECT_EQ(Members(set), (std::vector<int32_t>{0, 39})) << "new words are zero";
}

TEST(SqlBitSet, CountClassAndSetFirst) {
  EXPECT_EQ(Set({0, 1}).nCountClass(), 2);
  EXPECT_EQ(Set({31}).nCountClass(), 1);
  EXPECT_EQ(CBitSet().nCountClass(), 0);
  CBitSet first;
  // 40 bits end inside the second word, so bits 0 to 39 are set and 40 is not; the 32 below fills
  // one word exactly.
  first.SetFirst(40);
  EXPECT_EQ(first.nBits(), 40u);
  EXPECT_EQ(first.nCount(), 40);
  EXPECT_FALSE(first.bTest(40));
  CBitSet word;
  word.SetFirst(32);
  EXPECT_EQ(word.nCount(), 32);
}

TEST(SqlBitSet, UnionAndIntersection) {
  CBitSet a = Set({1, 50}), b = Set({50, 130});
  CBitSet both;
  both.Or(a, b);
  EXPECT_EQ(Members(both), (std::vector<int32_t>{1, 50, 130}));
  CBitSet common;
  common.And(a, b);
  EXPECT_EQ(Members(common), (std::vector<int32_t>{50}));
  a.OrWith(b);
  EXPECT_EQ(Members(a), (std::vector<int32_t>{1, 50, 130}));
  a.AndWith(Set({1, 2}));
  EXPECT_EQ(Members(a), (std::vector<int32_t>{1}));
  // Member 130 made the count 131, and losing that member does not lower it.
  EXPECT_EQ(a.nBits(), 131u) << "the bit count is kept";
  a.ClearAll();
  EXPECT_TRUE(a.bIsEmpty());
  // The target is also an operand; as it was just cleared, the result is the members of b.
  a.Or(a, b);  // a set may be combined with itself
  EXPECT_EQ(Members(a), (std::vector<int32_t>{50, 130}));
  a = a;
  EXPECT_EQ(Members(a), (std::vector<int32_t>{50, 130}));
}

TEST(SqlBitSet, MemberPastTheLargestBitCountIsRefused) {
  // Member 0xFFFFFFFF would need 2^32 bits, which no bit count holds; the
  // set, inline or on the heap, is left as it was.
  const std::vector<int32_t> inlineMembers{7}, heapMembers{7, 200};
  for (const std::vector<int32_t>* members : {&inlineMembers, &heapMembers}) {
    CBitSet set;
    for (int32_t member : *members) set.SetBit(static_cast<uint32_t>(member));
    const uint32_t bits = set.nBits();
    EXPECT_THROW(set.SetBit(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_EQ(set.nBits(), bits);
    EXPECT_EQ(Members(set), *members);
    EXPECT_FALSE(set.bTest(0xFFFFFFFFu));
  }
}

TEST(SqlBitSet, IterationEndsAtTheLastBit) {
  // Member 31 is the last bit of the only word, so the next step must end instead of reading a
  // second word.
  CBitSet set = Set({31});
  sql::CBitSetIter iterator;
  EXPECT_EQ(set.pBegin(iterator).nPosition, 31);
  EXPECT_EQ(iterator.nNext(), -1);
  EXPECT_EQ(CBitSet().pBegin(iterator).nPosition, -1);
}

}  // namespace
