/*
 * Exercises the row operations of the array class: inserting, appending, deleting, swapping,
 * moving, reversing, appending and copying whole arrays, and checking one array against another as
 * a description. Each test builds a held array from an element type code and a list of sizes,
 * fills it, calls one operation with the holder's own context and error, then compares the flat
 * row-major content. Refused calls are checked twice, once for the error code and once for content
 * that must be as it was before. Tests that receive a bare array pointer also cover who owns the
 * references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayErrors.h"

using arraytest::CHeldArray;
using arraytest::Sizes;

namespace {

using Ints = std::vector<int32_t>;

// Position -1 appends and 0 inserts in front, so the 3x2 array becomes five rows with a zero row
// at each end. Position 6 lies beyond those five rows and is refused. Moving row 3 to 0 shifts the
// rows between down by one, and moving it back restores the earlier order exactly.
TEST(ArrayRows, InsertDeleteSwapAndMove) {
  CHeldArray array(8, {3, 2});
  array.SetInts({1, 2, 3, 4, 5, 6});
  ASSERT_NE(array->pInsertRows(-1, 1, &array.context, &array.error), nullptr);
  ASSERT_NE(array->pInsertRows(0, 1, &array.context, &array.error), nullptr);
  EXPECT_EQ(array.Ints(), (Ints{0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(array->pInsertRows(6, 1, &array.context, &array.error), nullptr);
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  ASSERT_TRUE(array->bDeleteRow(0, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{1, 2, 3, 4, 5, 6, 0, 0}));
  ASSERT_TRUE(array->bSwapRows(0, 2, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{5, 6, 3, 4, 1, 2, 0, 0}));
  ASSERT_TRUE(array->bMoveRow(3, 0, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{0, 0, 5, 6, 3, 4, 1, 2}));
  ASSERT_TRUE(array->bMoveRow(0, 3, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{5, 6, 3, 4, 1, 2, 0, 0}));
  // Four rows are left here, so -1 and 4 are the nearest indexes outside the range on either side.
  for (auto [a, b] : {std::pair{-1, 0}, std::pair{0, 4}})
    EXPECT_FALSE(array->bSwapRows(a, b, &array.error));
  EXPECT_FALSE(array->bDeleteRow(4, &array.context, &array.error));
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  EXPECT_EQ(array.Ints(), (Ints{5, 6, 3, 4, 1, 2, 0, 0}));
}

// Capacity starts at 10 and, under the policy checked in the next test, grows in tens up to 100
// and by about a tenth after that: 33 growths to pass 1000, hence the limit of 40. Growing by a
// fixed ten would take about a hundred. Only a changed address counts, so a block extended in
// place is not seen as a reallocation.
TEST(ArrayRows, ManyAppendsGrowByAtLeastTenPercent) {
  CHeldArray array(8, {0});
  uint32_t nReallocations = 0;
  const uint8_t* pLast = array->pData();
  for (int32_t i = 0; i < 1000; ++i) {
    ASSERT_NE(array->pInsertRows(-1, 1, &array.context, &array.error), nullptr);
    if (array->pData() != pLast) ++nReallocations, pLast = array->pData();
  }
  EXPECT_EQ(array->nRows(), 1000);
  EXPECT_GE(array->nCapacity(), 1000u);
  EXPECT_LT(nReallocations, 40u);
}

TEST(ArrayRows, AppendsPastLargeBlocksKeepTheGrowthPolicyAndTheRows) {
  const struct {
    uint16_t nCode;
    std::vector<int32_t> sizes;
  } cases[] = {{kTypeInt32, {0}}, {kTypeInt64, {0}}, {kTypeInt32, {0, 3}}};
  for (const auto& c : cases) {
    CHeldArray array(c.nCode, c.sizes);
    // Count, capacity and stride are in elements, while the row size is in bytes. The {0, 3} case
    // has a stride of 3 and rows of 12 bytes, which makes a mix-up of the two units show.
    const uint32_t nRow = array->nStride(0);
    const size_t nRowBytes = array->nRowBytes();
    // Well past the size where blocks stop doubling.
    const int32_t nRows = int32_t(200 * 1024 / nRowBytes);
    for (int32_t i = 0; i < nRows; ++i) {
      // Read before the append, because the expected new capacity is worked out from the old
      // count.
      const uint32_t nCount = array->nCount(), nCapacity = array->nCapacity();
      uint8_t* p = array->pAppendRow(&array.context, &array.error);
      ASSERT_NE(p, nullptr);
      std::memcpy(p, &i, sizeof i);
      // The block may grow only when the free elements cannot take a whole row. With 9 elements in
      // a capacity of 10 and rows of three, one free element is too few, so the capacity becomes
      // max(9 + 10, 12 * 11 / 10) = 19.
      if (nCapacity - nCount < nRow)
        ASSERT_EQ(array->nCapacity(), std::max(nCount + 10, (nCount + nRow) * 11 / 10)) << c.nCode << " " << i;
      else
        ASSERT_EQ(array->nCapacity(), nCapacity) << c.nCode << " " << i;
    }
    ASSERT_EQ(array->nRows(), nRows);
    // Each row carries its own index in its first four bytes, so a row lost or displaced by a move
    // of the block is found here.
    for (int32_t i = 0; i < nRows; ++i) {
      int32_t n = -1;
      std::memcpy(&n, array->pData() + size_t(i) * nRowBytes, sizeof n);
      ASSERT_EQ(n, i) << c.nCode;
    }
  }
}

// Lengths 0 to 4 cover the empty array, a single row, and both odd and even counts; with an odd
// count the middle row stays in place.
TEST(ArrayRows, ReverseSwapsHalfTheRows) {
  for (const Ints& values : {Ints{}, Ints{1}, Ints{1, 2}, Ints{1, 2, 3}, Ints{1, 2, 3, 4}}) {
    CHeldArray array(8, {int32_t(values.size())});
    array.SetInts(values);
    ASSERT_TRUE(array->bReverse(&array.error));
    EXPECT_EQ(array.Ints(), Ints(values.rbegin(), values.rend()));
  }
}

// Both forms leave a two-dimensional array without elements. Keeping the columns gives sizes {0,
// 3}, so rows of three can be added again; otherwise both sizes become 0.
TEST(ArrayRows, DeleteAllKeepsColumnsWhenAsked) {
  for (bool bKeep : {true, false}) {
    CHeldArray array(16, {2, 3});
    array.SetTexts({u"a", u"b", u"c", u"d", u"e", u"f"});
    ASSERT_TRUE(array->bDeleteAll(bKeep, &array.context, &array.error));
    EXPECT_EQ(Sizes(*array), (Ints{0, bKeep ? 3 : 0}));
    EXPECT_EQ(array->nCount(), 0u);
  }
}

// Source and target are the same object, so the insertion moves the very rows being copied. At
// position 1 the result must be x, then the copied x and y, then the old y. Positions -1 and 0
// give equal texts, since a copy before or after the same rows reads alike.
TEST(ArrayRows, AppendingAnArrayToItselfCopiesItsRowsOnce) {
  for (int32_t nPosition : {-1, 0, 1}) {
    CHeldArray array(16, {2});
    array.SetTexts({u"x", u"y"});
    ASSERT_TRUE(array->bAppendArray(*array, nPosition, &array.context, &array.error));
    const std::vector<std::u16string> expected =
        nPosition == 0 ? std::vector<std::u16string>{u"x", u"y", u"x", u"y"}
        : nPosition == 1 ? std::vector<std::u16string>{u"x", u"x", u"y", u"y"}
                         : std::vector<std::u16string>{u"x", u"y", u"x", u"y"};
    EXPECT_EQ(array.Texts(), expected) << nPosition;
  }
}

// The row counts may differ, but the element type and the column count must match. A source with
// no rows and matching columns is accepted and changes nothing.
TEST(ArrayRows, AppendRefusesOtherTypesAndShapes) {
  CHeldArray target(8, {2, 2});
  CHeldArray texts(16, {1, 2});
  CHeldArray wider(8, {1, 3});
  CHeldArray empty(8, {0, 2});
  EXPECT_FALSE(target->bAppendArray(*texts, -1, &target.context, &target.error));
  EXPECT_EQ(target.error.nCode, kErrArrayAppendType);
  EXPECT_FALSE(target->bAppendArray(*wider, -1, &target.context, &target.error));
  EXPECT_EQ(target.error.nCode, kErrArrayAppendSize);
  EXPECT_TRUE(target->bAppendArray(*empty, -1, &target.context, &target.error));
  EXPECT_EQ(Sizes(*target), (Ints{2, 2}));
}

// The start is zero-based and a count of -1 means up to the end. Start 4 with count 0 is valid on
// four rows, being just past the last one, while start 5 is refused even for no rows, and 3 + 2
// runs over the end. A refused copy must leave the old text in the target.
TEST(ArrayRows, RangeCopies) {
  CHeldArray source(16, {4});
  source.SetTexts({u"a", u"b", u"c", u"d"});
  const struct {
    int32_t nStart, nCount;
    bool bOk;
    std::vector<std::u16string> result;
  } cases[] = {
      {1, 2, true, {u"b", u"c"}},
      {0, -1, true, {u"a", u"b", u"c", u"d"}},
      {2, -1, true, {u"c", u"d"}},
      {4, 0, true, {}},
      {-1, 1, false, {u"old"}},
      {5, 0, false, {u"old"}},
      {3, 2, false, {u"old"}},
  };
  for (const auto& c : cases) {
    CHeldArray target(16, {1});
    target.SetTexts({u"old"});
    EXPECT_EQ(target->bCopyRange(*source, c.nStart, c.nCount, u"", &target.context, &target.error), c.bOk);
    if (!c.bOk) {
      EXPECT_EQ(target.error.nCode, kErrArrayRangeSource);
    }
    EXPECT_EQ(target.Texts(), c.result) << c.nStart << " " << c.nCount;
  }
}

// Here the target's elements are also the source, so they must not be released before they have
// been read. The last copy takes two of the three rows, which makes the array shrink while it
// reads from itself.
TEST(ArrayRows, AssigningAnArrayToItselfKeepsItsContent) {
  CHeldArray array(16, {3});
  array.SetTexts({u"a", u"b", u"c"});
  ASSERT_TRUE(array->bCopyRange(*array, 0, -1, u"", &array.context, &array.error));
  ASSERT_TRUE(array->bAssignFrom(*array, &array.context, &array.error));
  EXPECT_EQ(array.Texts(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  ASSERT_TRUE(array->bCopyRange(*array, 1, 2, u"", &array.context, &array.error));
  EXPECT_EQ(array.Texts(), (std::vector<std::u16string>{u"b", u"c"}));
}

TEST(ArrayRows, FailedCopyLeavesTheTargetWhole) {
  // Elements of a queue type have no storage service here: the copy fails.
  CHeldArray source(kVtMemberObject);
  const int32_t size = 2;
  ASSERT_TRUE(source->bInitDimensions(1, &size, 2, nullptr, nullptr, &source.error));
  CHeldArray target(16, {2});
  target.SetTexts({u"kept", u"too"});
  EXPECT_FALSE(target->bCopyRange(*source, 0, -1, u"", &target.context, &target.error));
  // Stamp and element type are checked along with the texts, so a target left half changed by the
  // failed copy does not pass.
  EXPECT_EQ(target->nStamp(), kArrayStampValid);
  EXPECT_EQ(target->ElementType().nCode(), 16);
  EXPECT_EQ(target.Texts(), (std::vector<std::u16string>{u"kept", u"too"}));
  EXPECT_FALSE(target->bAssignFrom(*source, &target.context, &target.error));
  EXPECT_EQ(target.Texts(), (std::vector<std::u16string>{u"kept", u"too"}));
}

// The target takes over the 2x2 shape of the source but keeps its own element type, so the integer
// -4 arrives as the text "-4".
TEST(ArrayRows, AssignmentConvertsBetweenElementTypes) {
  CHeldArray numbers(8, {2, 2});
  numbers.SetInts({1, 22, 333, -4});
  CHeldArray texts(16, {1});
  ASSERT_TRUE(texts->bAssignFrom(*numbers, &texts.context, &texts.error));
  EXPECT_EQ(Sizes(*texts), (Ints{2, 2}));
  EXPECT_EQ(texts.Texts(), (std::vector<std::u16string>{u"1", u"22", u"333", u"-4"}));
}

// The first call finds one holder and returns the same array with one more reference. That
// reference makes the second call find two holders, so it returns a separate working copy with a
// count of 1. Both results must be released by the caller.
TEST(ArrayRows, ValueHandOverSharesASingleHolderAndCopiesOtherwise) {
  CHeldArray array(8, {2});
  array.SetInts({7, 8});
  CArray* pShared = array->pShareOrCopy(&array.context, &array.error);
  EXPECT_EQ(pShared, array.get());
  CArray* pCopy = array->pShareOrCopy(&array.context, &array.error);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, array.get());
  EXPECT_EQ(pCopy->nKind(), kArrayWorkingCopy);
  EXPECT_EQ(pCopy->nRefCount(), 1);
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pCopy->bGetElementValue(1, &value, &array.context, &array.error));
  EXPECT_EQ(value.Get<int32_t>(), 8);
  pCopy->Release(&array.context);
  pShared->Release(&array.context);
}

TEST(ArrayRows, CopiesOfArraysOfArraysDoNotShareTheInnerArrays) {
  CHeldArray outer(kVtDynamicArray, {2});
  CArray* pInner = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  const int32_t size = 2;
  ASSERT_TRUE(pInner->bInitDimensions(1, &size, kArrayWorkingCopy, nullptr, &outer.context, &outer.error));
  std::memcpy(outer->pData(), &pInner, sizeof pInner);  // the element holds the only reference
  CArray* pCopy = outer->pCopy(&outer.context, &outer.error);
  ASSERT_NE(pCopy, nullptr);
  CArray* pCopiedInner = nullptr;
  // This pointer is borrowed from the copy's element, so the test does not release it; releasing
  // the copy ends its use.
  std::memcpy(&pCopiedInner, pCopy->pData(), sizeof pCopiedInner);
  ASSERT_NE(pCopiedInner, nullptr);
  EXPECT_NE(pCopiedInner, pInner);
  // A count still at 1 proves that the copy did not merely add a reference to the inner array.
  EXPECT_EQ(pInner->nRefCount(), 1);
  EXPECT_EQ(pCopiedInner->nCount(), 2u);
  pCopy->Release(&outer.context);
}

// Each failing case differs from the 2x3 integer array in one respect, so its code names that one
// check.
TEST(ArrayRows, DescriptionChecks) {
  CHeldArray actual(8, {2, 3});
  const struct {
    uint16_t nCode;
    std::vector<int32_t> sizes;
    int32_t nError;
  } cases[] = {
      {8, {2, 3}, 0},
      {16, {2, 3}, kErrArrayDescType},
      {8, {2}, kErrArrayDescCount},
      {8, {2, 4}, kErrArrayDescSize},
  };
  for (const auto& c : cases) {
    CHeldArray expected(c.nCode, c.sizes);
    CXError error;
    EXPECT_EQ(actual->bCheckDescription(expected.get(), &error), c.nError == 0);
    EXPECT_EQ(error.nCode, c.nError);
  }
  // An expected array without dimensions accepts the actual one, even though the element types 16
  // and 8 differ.
  CHeldArray undimensioned(16);
  EXPECT_TRUE(actual->bCheckDescription(undimensioned.get(), &actual.error));
}

}  // namespace
