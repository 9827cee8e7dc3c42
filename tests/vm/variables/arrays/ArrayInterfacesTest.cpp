#include <gtest/gtest.h>

#include "ArrayTestSupport.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayInterfaces.h"
#include "vm/variables/arrays/ArrayIterator.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/arrays/ListLiteral.h"

using arraytest::CHeldArray;

namespace {

using Ints = std::vector<int32_t>;

TEST(ArrayInterfaces, BindingChecksKindAndDimensions) {
  CHeldArray line(8, {2});
  CHeldArray grid(8, {2, 2});
  CHeldArray fixed(8, {2}, kArrayFixedSize);
  CHeldArray undimensioned(8);
  CXError error;
  IArrayRowEditor* pRows = nullptr;
  EXPECT_EQ(nBindRowEditor(line.get(), &pRows, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayTwoDimensions);
  EXPECT_EQ(nBindRowEditor(grid.get(), &pRows, &error), 1);
  EXPECT_EQ(nBindRowEditor(grid.get(), &pRows, &error), 1);  // replaces the one held
  EXPECT_EQ(grid->nRefCount(), 2);
  pRows->Release();
  IArrayFunctions* pFunctions = nullptr;
  EXPECT_EQ(nBindArrayFunctions(fixed.get(), &pFunctions, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayKindRefused);
  IArrayEditor* pEditor = nullptr;
  EXPECT_EQ(nBindArrayEditor(grid.get(), &pEditor, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayOneDimension);
  IElementReader* pReader = nullptr;
  EXPECT_EQ(nBindElementReader(grid.get(), &pReader, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayOneDimension);
  IBulkInsert* pBulk = nullptr;
  EXPECT_EQ(nBindBulkInsert(line.get(), 8, &pBulk, &error), 2);
  EXPECT_EQ(nBindBulkInsert(grid.get(), kVtDynamicArray, &pBulk, &error), 0);  // an array value, as the editor
  EXPECT_EQ(error.nCode, kErrArrayOneDimension);
  EXPECT_EQ(nBindBulkInsert(fixed.get(), kVtFixedArray, &pBulk, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayKindRefused);
  ICollectionInfo* pInfo = nullptr;
  EXPECT_EQ(nBindCollectionInfo(nullptr, &pInfo, &error), 1);
  EXPECT_EQ(pInfo, nullptr);
  EXPECT_EQ(nBindCollectionInfo(undimensioned.get(), &pInfo, &error), 0);
  EXPECT_EQ(error.nCode, kErrArrayNotDimensioned);
  EXPECT_EQ(line->nRefCount(), 1);
}

TEST(ArrayInterfaces, EditorAddsInsertsDeletesAndMoves) {
  CHeldArray array(8, {0});
  IArrayEditor* pEditor = nullptr;
  ASSERT_EQ(nBindArrayEditor(array.get(), &pEditor, &array.error), 1);
  CStackEntry result;
  for (int32_t n : {10, 20, 30}) {
    CStackEntry value;
    value.SetInt32(n);
    ASSERT_EQ(pEditor->nAddValue(value, &result, &array.context, &array.error), kCollectionDone);
  }
  EXPECT_EQ(result.Get<int32_t>(), 3);
  CStackEntry five;
  five.SetInt32(5);
  EXPECT_EQ(pEditor->nInsertValue(five, 1, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(pEditor->nInsertValue(five, 6, &array.context, &array.error), kCollectionFailed);
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  EXPECT_EQ(array.Ints(), (Ints{5, 10, 20, 30}));
  EXPECT_EQ(pEditor->nSwapOrMove(1, 4, kCollectionSwap, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(pEditor->nSwapOrMove(1, 3, 0, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(array.Ints(), (Ints{10, 20, 30, 5}));
  EXPECT_EQ(pEditor->nDelete(2, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(array.Ints(), (Ints{10, 30, 5}));
  EXPECT_EQ(pEditor->nDeleteAll(&array.context, &array.error), kCollectionDone);
  EXPECT_EQ(array->nRows(), 0);
  pEditor->Release();
}

TEST(ArrayInterfaces, RowEditorAndFixedSizeArrays) {
  CHeldArray grid(8, {1, 3});
  IArrayRowEditor* pRows = nullptr;
  ASSERT_EQ(nBindRowEditor(grid.get(), &pRows, &grid.error), 1);
  CStackEntry values[2];
  values[0].SetInt32(7);
  values[1].SetInt32(8);
  CStackEntry result;
  ASSERT_EQ(pRows->nAddRowValues(values, 2, &result, &grid.context, &grid.error), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 2);
  ASSERT_EQ(pRows->nInsertRow(1, &grid.context, &grid.error), kCollectionDone);
  EXPECT_EQ(grid.Ints(), (Ints{0, 0, 0, 0, 0, 0, 7, 8, 0}));
  EXPECT_EQ(pRows->nDeleteAll(&grid.context, &grid.error), kCollectionDone);
  EXPECT_EQ(arraytest::Sizes(*grid), (Ints{0, 3}));
  pRows->Release();

  CHeldArray inlineArray(8, {2}, kArrayInline);
  IBulkInsert* pBulk = nullptr;
  ASSERT_EQ(nBindBulkInsert(inlineArray.get(), kVtFixedArray, &pBulk, &inlineArray.error), 1);
  EXPECT_EQ(pBulk->nAppend(values[0], &result, &inlineArray.context, &inlineArray.error), kCollectionFailed);
  EXPECT_EQ(inlineArray.error.nCode, kErrArrayFixedSize);
  pBulk->Release();
}

TEST(ArrayInterfaces, BulkInsertAppendsWholeArrays) {
  CHeldArray target(8, {1});
  target.SetInts({1});
  CHeldArray other(8, {2});
  other.SetInts({2, 3});
  IBulkInsert* pBulk = nullptr;
  ASSERT_EQ(nBindBulkInsert(target.get(), kVtFixedArray, &pBulk, &target.error), 1);
  CStackEntry value;
  value.SetEmpty();
  other->StoreInStackEntry(&value);
  CStackEntry result;
  ASSERT_EQ(pBulk->nAppend(value, &result, &target.context, &target.error), kCollectionDone);
  value.Clear(&target.context);
  EXPECT_EQ(target.Ints(), (Ints{1, 2, 3}));
  EXPECT_EQ(result.Get<int32_t>(), 3);
  EXPECT_EQ(other->nRefCount(), 1);
  pBulk->Release();
}

TEST(ArrayInterfaces, InfoCountsFindsAndSums) {
  CHeldArray array(8, {4});
  array.SetInts({4, 8, 15, 16});
  ICollectionInfo* pInfo = nullptr;
  ASSERT_EQ(nBindCollectionInfo(array.get(), &pInfo, &array.error), 1);
  EXPECT_EQ(pInfo->nCheck(&array.error), 1);
  EXPECT_EQ(pInfo->nCount(), 4);
  CStackEntry value, result;
  value.SetInt32(15);
  ASSERT_EQ(pInfo->nFind(value, 2, 0, &result, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 3);
  int32_t nRows = 0;
  ASSERT_EQ(pInfo->nSumColumn(-1, &result, &nRows, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 43);
  pInfo->Release();
}

TEST(ArrayIterator, ForwardAndBackwardLoops) {
  CHeldArray array(8, {3});
  array.SetInts({1, 2, 3});
  for (bool bForward : {true, false}) {
    CArrayIterator* pIterator = CArrayIterator::pNew(array.get(), bForward, CValueType());
    ASSERT_NE(pIterator, nullptr);
    Ints seen, counters;
    for (bool b = pIterator->bStart(&array.context, &array.error); b;
         b = pIterator->bNext(&array.context, &array.error)) {
      CStackEntry value;
      value.SetEmpty();
      ASSERT_TRUE(pIterator->Element().bGetPropriete(&value, &array.context, &array.error, 0));
      seen.push_back(value.Get<int32_t>());
      counters.push_back(pIterator->nCounter());
      CStackEntry doubled;
      doubled.SetInt32(value.Get<int32_t>() * 2);
      ASSERT_TRUE(pIterator->Bind().bSetPropriete(doubled, &array.context, &array.error, 0));
    }
    EXPECT_EQ(pIterator->nIndex(), -1);
    EXPECT_EQ(seen, bForward ? (Ints{1, 2, 3}) : (Ints{6, 4, 2}));
    EXPECT_EQ(counters, bForward ? (Ints{1, 2, 3}) : (Ints{3, 2, 1}));
    pIterator->End();
    pIterator->Delete();
  }
  EXPECT_EQ(array.Ints(), (Ints{4, 8, 12}));
  EXPECT_EQ(array->nRefCount(), 1);
}

TEST(ArrayIterator, EmptyArraysAndIncompatibleDeclarations) {
  CHeldArray empty(8, {0});
  CArrayIterator* pIterator = CArrayIterator::pNew(empty.get(), false, CValueType(8, 0));
  ASSERT_NE(pIterator, nullptr);
  EXPECT_FALSE(pIterator->bStart(&empty.context, &empty.error));
  EXPECT_EQ(pIterator->Element().m_pStorage, nullptr);
  pIterator->Delete();
  EXPECT_EQ(empty->nRefCount(), 1);
  CHeldArray texts(16, {1});
  EXPECT_EQ(CArrayIterator::pNew(texts.get(), true, CValueType(kVtStructure, 0)), nullptr);
}

// The index of an element: a list gives one index per item, any other
// entry one; each converts to an integer as any value does (a text of
// digits names its element), and the count given must be the dimension
// count. Nothing of the arrays changes.
// A stack list gives one index per item; a value array (typed values, not
// stack entries) and any other entry give themselves.
TEST(ArrayVariable, OnlyAStackListGivesOneIndexPerItem) {
  composite::SList pair({4, 5});
  CTypedValue values[2];
  values[0].SetInt32(4);
  values[1].SetInt32(5);
  const CValueArray block{values, 2};
  CStackEntry valueArray;
  valueArray.SetRaw(kTypeValueArray, &block, sizeof block, 0);
  composite::SEntry number;
  number.e.SetInt32(7);
  const CStackEntry* pIndices = nullptr;
  uint32_t nCount = 0;
  ASSERT_TRUE(bIndexEntries(pair.entry, &pIndices, &nCount));
  EXPECT_EQ(nCount, 2u);
  EXPECT_EQ(pIndices[1].Get<int32_t>(), 5);
  for (const CStackEntry* pEntry : {&valueArray, &number.e}) {
    ASSERT_TRUE(bIndexEntries(*pEntry, &pIndices, &nCount));
    EXPECT_EQ(nCount, 1u);
    EXPECT_EQ(pIndices, pEntry);
  }
}

TEST(ArrayVariable, TheIndicesOfASubElementConvertAsAnyValue) {
  CHeldArray square(8, {2, 3});
  square.SetInts({1, 2, 3, 4, 5, 6});
  CHeldArray line(8, {3});
  line.SetInts({5, 6, 7});
  composite::SList row2col3({2, 3}), row1({1}), tooMany({1, 2, 3}), outside({3, 1});
  CRefString digits;
  digits.nAssignWideZ(u"2");
  composite::SEntry text, empty;
  text.e.SetString(digits);
  // A value array holds typed values, not stack entries: it is one index.
  CTypedValue values[2];
  values[0].SetInt32(2);
  values[1].SetInt32(3);
  const CValueArray block{values, 2};
  CStackEntry valueArray;
  valueArray.SetRaw(kTypeValueArray, &block, sizeof block, 0);
  const struct {
    const char* name;
    CHeldArray* pArray;
    const CStackEntry* pIndex;
    uint32_t nError;
    int32_t nRead;
  } cases[] = {
      {"two indices", &square, &row2col3.entry, 0, 6},
      {"one of two", &square, &row1.entry, kErrArrayIndexCount, 0},
      {"three of two", &square, &tooMany.entry, kErrArrayIndexCount, 0},
      {"one of two, no list", &square, &text.e, kErrArrayIndexCount, 0},
      {"outside", &square, &outside.entry, kErrArrayIndexRange, 0},
      {"a text of digits", &line, &text.e, 0, 6},
      {"a list of one", &line, &row1.entry, 0, 5},
      {"an empty entry", &line, &empty.e, 1021, 0},
      {"a value array of two", &square, &valueArray, 1021, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHeldArray& array = *c.pArray;
    array.error.Reset();
    IVariable* pElement = array->pGetSubElement(*c.pIndex, &array.context, &array.error);
    EXPECT_EQ(array.error.nCode, c.nError);
    if (c.nError) {
      EXPECT_EQ(pElement, nullptr);
      continue;
    }
    ASSERT_NE(pElement, nullptr);
    CStackEntry read;
    read.SetEmpty();
    ASSERT_TRUE(pElement->bGetPropriete(&read, &array.context, &array.error, 0));
    EXPECT_EQ(read.Get<int32_t>(), c.nRead);
    pElement->Release();
  }
  EXPECT_EQ(square.Ints(), (Ints{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(line.Ints(), (Ints{5, 6, 7}));
  EXPECT_EQ(square->nRefCount(), 1);
  EXPECT_EQ(line->nRefCount(), 1);
}

TEST(ArrayVariable, SlotsOfTheArrayObject) {
  CHeldArray array(8, {3});
  array.SetInts({5, 6, 7});
  IVariable* pVariable = array.get();
  EXPECT_EQ(pVariable->nGetKind(), kVariableKindArray);
  EXPECT_EQ(pVariable->nGetTypeCode(nullptr), kVtFixedArray);
  CStackEntry value;
  value.SetInt32(1);
  EXPECT_FALSE(pVariable->bSetPropriete(value, &array.context, &array.error, 0));
  EXPECT_EQ(array.error.nCode, kErrArrayWholeSet);
  EXPECT_FALSE(pVariable->bGetPropriete(&value, &array.context, &array.error, 0));
  EXPECT_EQ(array.error.nCode, kErrArrayWholeGet);
  CStackEntry index;
  index.SetInt32(2);
  IVariable* pElement = pVariable->pGetSubElement(index, &array.context, &array.error);
  ASSERT_NE(pElement, nullptr);
  CStackEntry read;
  read.SetEmpty();
  ASSERT_TRUE(pElement->bGetPropriete(&read, &array.context, &array.error, 0));
  EXPECT_EQ(read.Get<int32_t>(), 6);
  pElement->Release();
  index.SetInt32(4);
  EXPECT_EQ(pVariable->pGetSubElement(index, &array.context, &array.error), nullptr);
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  IElement* pAsElement = pVariable->pGetElement();
  EXPECT_EQ(pAsElement->nGetElementKind(), kElementKindArray);
  IVariable* pBack = pAsElement->piGetVariable();
  EXPECT_EQ(pBack, pVariable);
  pBack->Release();
  pAsElement->Release();
  EXPECT_EQ(array->nRefCount(), 1);
}

TEST(ArrayVariable, AccessTablesByDimensionCount) {
  CHeldArray line(8, {3});
  line.SetInts({1, 2, 3});
  EXPECT_EQ(line->pQuery16(), nullptr);
  auto* pLine = static_cast<IArrayLineAccess*>(line->pQuery15());
  ASSERT_NE(pLine, nullptr);
  EXPECT_EQ(pLine->nGetElementKind(), kElementKindArrayLine);
  EXPECT_EQ(pLine->nCount(), 3);
  EXPECT_FALSE(pLine->bHoldsComposites());
  IElement* pElement = pLine->pElementAt(2, &line.context, &line.error);
  ASSERT_NE(pElement, nullptr);
  IVariable* pVariable = pElement->piGetVariable();
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pVariable->bGetPropriete(&value, &line.context, &line.error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 3);
  pVariable->Release();
  pElement->Release();
  EXPECT_EQ(pLine->pElementAt(3, &line.context, &line.error), nullptr);
  EXPECT_EQ(line.error.nCode, kErrArrayIndexRange);
  pLine->Release();

  CHeldArray grid(8, {2, 3});
  EXPECT_EQ(grid->pQuery15(), nullptr);
  auto* pGrid = static_cast<IArrayGridAccess*>(grid->pQuery16());
  ASSERT_NE(pGrid, nullptr);
  EXPECT_EQ(pGrid->nRows(&grid.error), 2);
  EXPECT_EQ(pGrid->nColumns(&grid.error), 3);
  IElement* pCell = pGrid->pCellAt(1, 2, &grid.context, &grid.error);
  ASSERT_NE(pCell, nullptr);
  pCell->Release();
  pGrid->Release();
  EXPECT_EQ(line->nRefCount(), 1);
  EXPECT_EQ(grid->nRefCount(), 1);
}

}  // namespace
