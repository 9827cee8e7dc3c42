/*
 * Exercises how an array gets, checks and changes its shape: dimensioning, element addressing,
 * validity, automatic growth, redimensioning, instantiation and storage that lies in another
 * block. The tests tie sizes, strides, count, capacity and stamp together, since element addresses
 * are computed from them. Arrays built without sizes start undimensioned, and the tests then call
 * the initialisation themselves to see its result. The last part builds a serialized attribute
 * list in memory and passes it to the dimensioning call to see how it affects deletion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "ArrayTestSupport.h"
#include "common/binarystream/BinaryStream.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/classes/AttributeList.h"

using arraytest::CHeldArray;
using arraytest::Sizes;

namespace {

// A stride is the number of elements between neighbours in one dimension, so {2, 3, 4} gives 12, 4
// and 1. Capacity is the larger of count + 10 and count * 11 / 10: 5 gives 15, 24 gives 34 and 200
// gives 220.
TEST(ArrayShape, DimensioningSetsStridesCapacityAndStamp) {
  const struct {
    std::vector<int32_t> sizes;
    std::vector<uint32_t> strides;
    uint32_t nCount;
    uint32_t nCapacity;
  } cases[] = {
      {{5}, {1}, 5, 15},
      {{200}, {1}, 200, 220},
      {{3, 4}, {4, 1}, 12, 22},
      {{2, 3, 4}, {12, 4, 1}, 24, 34},
      {{0}, {1}, 0, 10},
  };
  for (const auto& c : cases) {
    CHeldArray array(8, c.sizes);
    EXPECT_EQ(array->nStamp(), kArrayStampValid);
    EXPECT_EQ(array->nCount(), c.nCount);
    EXPECT_EQ(array->nCapacity(), c.nCapacity);
    for (size_t i = 0; i < c.strides.size(); ++i) EXPECT_EQ(array->nStride(uint32_t(i)), c.strides[i]);
  }
}

// The third argument's value is the index of the first element. With base 1, {2, 3} is offset (2 -
// 1) * 4 + (3 - 1) = 6 elements of four bytes each; {1, 2} with base 0 names the same one.
TEST(ArrayShape, ElementAddressIsRowMajor) {
  CHeldArray array(8, {3, 4});
  const int32_t indices[] = {2, 3};
  uint8_t* p = array->pElementAt(2, indices, 1, &array.context, &array.error);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, array->pData() + 6 * 4);
  const int32_t zeroBased[] = {1, 2};
  EXPECT_EQ(array->pElementAt(2, zeroBased, 0, &array.context, &array.error), p);
}

// 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty array if the
// product were not checked. 0x7fffffff * 2 still fits as a count but not once multiplied by the
// element size. After a refusal the array must look as if it had never been dimensioned.
TEST(ArrayShape, DimensioningRefusesBadShapesAndAllocatesNothing) {
  const struct {
    std::vector<int32_t> sizes;
    int32_t nError;
  } cases[] = {
      {{-1}, kErrArrayNegative},
      {{4, -1}, kErrArrayNegative},
      {std::vector<int32_t>(11, 1), kErrArrayIndexCount},
      {{65536, 65536}, kErrArrayNoMemory},
      {{1 << 16, 1 << 16, 4}, kErrArrayNoMemory},
      {{0x7fffffff, 2}, kErrArrayNoMemory},
      // Empty, but a row (or a stride within one) would not be addressable.
      {{0, 1 << 16, 1 << 16}, kErrArrayNoMemory},
      {{0, 0, 1 << 16, 1 << 16}, kErrArrayNoMemory},
  };
  for (const auto& c : cases) {
    CHeldArray array(8);
    EXPECT_FALSE(
        array->bInitDimensions(uint32_t(c.sizes.size()), c.sizes.data(), 2, nullptr, &array.context, &array.error));
    EXPECT_EQ(array.error.nCode, c.nError);
    EXPECT_EQ(array->pData(), nullptr);
    EXPECT_EQ(array->nStamp(), kArrayStampNew);
  }
  // Ten dimensions are the most that pass; eleven were refused above.
  CHeldArray ten(8, std::vector<int32_t>(10, 1));
  EXPECT_EQ(ten->nCount(), 1u);
}

// The check returns 2 for a null pointer or an array never dimensioned, 3 for a usable one and 5
// once its elements are freed. It is static, so a null array can be passed to it. Element access
// reports the same two error codes instead of returning an address.
TEST(ArrayShape, ValidityFollowsTheStamp) {
  CXError error;
  EXPECT_EQ(CArray::nCheckValid(nullptr, &error), 2);
  EXPECT_EQ(error.nCode, kErrArrayNotDimensioned);
  CHeldArray array(8);
  EXPECT_EQ(CArray::nCheckValid(array.get(), &error), 2);
  const int32_t index = 1;
  EXPECT_EQ(array->pElementAt(1, &index, 1, &array.context, &array.error), nullptr);
  EXPECT_EQ(array.error.nCode, kErrArrayNotDimensioned);
  const int32_t size = 2;
  ASSERT_TRUE(array->bInitDimensions(1, &size, 2, nullptr, &array.context, &array.error));
  EXPECT_EQ(CArray::nCheckValid(array.get(), &error), 3);
  array->FreeElements(&array.context);
  EXPECT_EQ(CArray::nCheckValid(array.get(), &error), 5);
  EXPECT_EQ(error.nCode, kErrArrayFreed);
  EXPECT_EQ(array->pElementAt(1, &index, 1, &array.context, &array.error), nullptr);
  EXPECT_EQ(array.error.nCode, kErrArrayFreed);
}

// Each index is checked against its own dimension. In a 3x4 array {1, 5} would give offset 4,
// which lies inside the block but belongs to the second row. Index 0 with base 1 becomes -1 and is
// reported as negative.
TEST(ArrayShape, CellAccessIsBoundChecked) {
  const struct {
    std::vector<int32_t> indices;
    int32_t nError;
  } cases[] = {
      {{1}, kErrArrayIndexCount},
      {{1, 1, 1}, kErrArrayIndexCount},
      {{0, 1}, kErrArrayNegative},
      {{1, -5}, kErrArrayNegative},
      {{4, 1}, kErrArrayIndexRange},
      {{1, 5}, kErrArrayIndexRange},
      {{0x7fffffff, 1}, kErrArrayIndexRange},
  };
  for (const auto& c : cases) {
    CHeldArray array(8, {3, 4});
    EXPECT_EQ(array->pElementAt(uint32_t(c.indices.size()), c.indices.data(), 1, &array.context, &array.error),
              nullptr);
    EXPECT_EQ(array.error.nCode, c.nError);
    EXPECT_EQ(Sizes(*array), (std::vector<int32_t>{3, 4}));
  }
}

// Growing by one accepts only the index directly after the end: 4 on three elements works, then 6
// on four does not. In the grid, two indexes past their ends at once are refused.
TEST(ArrayShape, AutomaticGrowthByMode) {
  CHeldArray byOne(8, {3});
  byOne->SetGrowthMode(kArrayGrowByOne);
  byOne.SetInts({1, 2, 3});
  const int32_t next = 4, beyond = 6;
  EXPECT_NE(byOne->pElementAt(1, &next, 1, &byOne.context, &byOne.error), nullptr);
  EXPECT_EQ(byOne.Ints(), (std::vector<int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(byOne->pElementAt(1, &beyond, 1, &byOne.context, &byOne.error), nullptr);
  EXPECT_EQ(byOne.error.nCode, kErrArrayIndexRange);

  CHeldArray grid(8, {2, 2});
  grid->SetGrowthMode(kArrayGrowByOne);
  const int32_t both[] = {3, 3};
  EXPECT_EQ(grid->pElementAt(2, both, 1, &grid.context, &grid.error), nullptr);
  EXPECT_EQ(grid.error.nCode, kErrArrayIndexRange);

  CHeldArray toIndex(8, {2, 2});
  toIndex->SetGrowthMode(kArrayGrowToIndex);
  toIndex.SetInts({1, 2, 3, 4});
  const int32_t far[] = {1, 5};
  EXPECT_NE(toIndex->pElementAt(2, far, 1, &toIndex.context, &toIndex.error), nullptr);
  EXPECT_EQ(Sizes(*toIndex), (std::vector<int32_t>{2, 5}));
  // Widening the rows from 2 to 5 moves the second row from offset 2 to offset 5, so existing
  // elements must be laid out anew and not just followed by zeros.
  EXPECT_EQ(toIndex.Ints(), (std::vector<int32_t>{1, 2, 0, 0, 0, 3, 4, 0, 0, 0}));
}

// Elements keep their indexes, not their offsets. Going from 3x4 to 2x5 drops 9 to 12, moves 5
// from offset 4 to offset 5 and gives each row a zero in its new column.
TEST(ArrayShape, RedimensionKeepsCommonElements) {
  CHeldArray array(8, {3, 4});
  array.SetInts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const int32_t smaller[] = {2, 5};
  ASSERT_TRUE(array->bRedimension(2, smaller, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{1, 2, 3, 4, 0, 5, 6, 7, 8, 0}));
  EXPECT_EQ(array->nStride(0), 5u);
  const int32_t wrongCount[] = {2};
  EXPECT_FALSE(array->bRedimension(1, wrongCount, &array.context, &array.error));
  EXPECT_EQ(array.error.nCode, kErrArrayRedimCount);
  const int32_t huge[] = {0x40000000, 0x40000000};
  // The product of these sizes is 2^60 elements. The refusal must come before any element is moved
  // or released, which the unchanged content shows.
  EXPECT_FALSE(array->bRedimension(2, huge, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{1, 2, 3, 4, 0, 5, 6, 7, 8, 0}));
}

// Shrinking to one and growing to four again must give empty texts. If the dropped slots kept
// their old pointers, the second step could bring back "two" or a text already released.
TEST(ArrayShape, RedimensionOfTextsReleasesWhatItDrops) {
  CHeldArray array(16, {3});
  array.SetTexts({u"one", u"two", u"three"});
  const int32_t one = 1, four = 4;
  ASSERT_TRUE(array->bRedimension(1, &one, &array.context, &array.error));
  ASSERT_TRUE(array->bRedimension(1, &four, &array.context, &array.error));
  EXPECT_EQ(array.Texts(), (std::vector<std::u16string>{u"one", u"", u"", u""}));
}

TEST(ArrayShape, InstantiationAndInlineStorage) {
  CHeldArray prototype(16, {2, 2});
  CArray* pCopy = prototype->pInstantiate(nullptr, &prototype.context, &prototype.error);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->nKind(), kArrayInstantiated);
  EXPECT_EQ(pCopy->nRefCount(), 1);
  EXPECT_EQ(Sizes(*pCopy), (std::vector<int32_t>{2, 2}));
  // Instantiation hands its one reference to the caller, who must give it back.
  pCopy->Release(&prototype.context);
  CHeldArray undimensioned(16);
  EXPECT_EQ(undimensioned->pInstantiate(nullptr, &undimensioned.context, &undimensioned.error), nullptr);

  // An array describing elements that live in its owner's block.
  CHeldArray description(8, {3});
  int32_t block[3] = {7, 7, 7};
  // The array takes the given block as its storage and clears it, so the sevens become zeros. It
  // cannot be redimensioned afterwards, as the block has room for just these three elements.
  ASSERT_TRUE(description->bInitStorageExact(block, &description.context, u"t", &description.error));
  EXPECT_EQ(description->nKind(), kArrayInline);
  EXPECT_EQ(description->nCount(), 3u);
  EXPECT_EQ(block[0], 0);
  const int32_t wider[] = {4};
  EXPECT_FALSE(description->bRedimension(1, wider, &description.context, &description.error));
  EXPECT_EQ(description.error.nCode, kErrArrayFixedSize);
}

// The second argument is added to the count before the tenth: (1000 + 1) * 11 / 10 = 1101. Near
// the limit the spare part is given up: 0x0fffffff elements of 8 bytes need 2^31 - 8 bytes, so
// exactly that count is returned. One more element gives 0, meaning that no capacity is possible.
TEST(ArrayShape, GrowthCapacityStaysAddressable) {
  CHeldArray array(12, {1});
  EXPECT_EQ(array->nGrowCapacity(5, 0), 15u);
  EXPECT_EQ(array->nGrowCapacity(200, 0), 220u);
  EXPECT_EQ(array->nGrowCapacity(1000, 1), 1101u);
  // 8-byte elements: at most 2^31 bytes of storage.
  EXPECT_EQ(array->nGrowCapacity(0x0fffffff, 0), 0x0fffffffu);
  EXPECT_EQ(array->nGrowCapacity(0x10000000, 0), 0u);
}

}  // namespace

namespace {

// An attribute list holding attributes of the given kinds, each without a value.
CAttributeList* pAttributes(std::initializer_list<uint32_t> kinds) {
  CBinaryStream stream;
  // The leading length covers the count word and the pairs but not itself: two kinds give 4 + 2 *
  // 8 = 20. Each pair is the kind followed by a zero.
  stream.WriteInt32(uint32_t(4 + kinds.size() * 8));
  stream.WriteInt32(uint32_t(kinds.size()));
  for (uint32_t nKind : kinds) {
    stream.WriteInt32(nKind);
    stream.WriteInt32(0);
  }
  // Reading starts at the current position, which is at the end after writing.
  stream.nRewind();
  CAttributeList* pList = nullptr;
  EXPECT_TRUE(CAttributeList::bRead(&pList, stream));
  return pList;
}

TEST(ArrayShape, AttributeNineteenKeepsTheStorageOnDeleteAll) {
  for (bool bAttribute : {true, false}) {
    // Declared before the array, the list is destroyed after it and so stays valid for as long as
    // the array might refer to it. The caller owns the list that the helper returns.
    std::unique_ptr<CAttributeList> pList(pAttributes(bAttribute ? std::initializer_list<uint32_t>{4, 19}
                                                                  : std::initializer_list<uint32_t>{4}));
    CHeldArray array(8);
    const int32_t nSize = 3;
    ASSERT_TRUE(array->bInitDimensions(1, &nSize, kArrayWorkingCopy, pList.get(), &array.context, &array.error));
    EXPECT_EQ((array->nFlags() & kArrayKeepStorage) != 0, bAttribute);
    const uint8_t* pBefore = array->pData();
    ASSERT_TRUE(array->bDeleteAll(false, &array.context, &array.error));
    EXPECT_EQ(array->nCount(), 0u);
    // Without the attribute nothing is asked about the address; only the element count must be
    // zero.
    if (bAttribute) EXPECT_EQ(array->pData(), pBefore);
  }
}

}  // namespace
