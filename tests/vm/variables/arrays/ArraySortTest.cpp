/*
 * Exercises sorting, searching, shuffling, summing, joining and splitting of arrays. Sort results
 * are compared with fixed lists, with the standard sort or with a second run through the record
 * sorter, and comparison counts are bounded on inputs chosen to be hard. A fixture with
 * reference-counted class instances checks that a comparison procedure may change the array in the
 * middle of a sort. Some calls depend on earlier ones: the insertion position needs a sort that
 * the array remembers, and the halving search needs ascending content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>

#include "ArrayTestSupport.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/ArrayAggregates.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/QuickSort.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

using arraytest::CHeldArray;

namespace {

using Ints = std::vector<int32_t>;
using Texts = std::vector<std::u16string>;

CStackEntry Int(int32_t n) {
  CStackEntry value;
  value.SetInt32(n);
  return value;
}

// INT32_MIN and INT32_MAX stand in one array because a comparison by subtraction would overflow on
// them: 1 - INT32_MIN does not fit in 32 bits. The long case mixes runs of equal values with a
// descending run.
TEST(ArraySort, ByValueInBothDirections) {
  const struct {
    Ints values;
    bool bAscending;
    Ints sorted;
  } cases[] = {
      {{}, true, {}},
      {{5}, false, {5}},
      {{1, INT32_MIN, 0, -1, INT32_MAX}, true, {INT32_MIN, -1, 0, 1, INT32_MAX}},
      {{1, INT32_MIN, 0, -1, INT32_MAX}, false, {INT32_MAX, 1, 0, -1, INT32_MIN}},
      {{3, 3, 3, 1, 1, 2, 2, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, true, {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    CHeldArray array(8, {int32_t(c.values.size())});
    array.SetInts(c.values);
    ASSERT_TRUE(bSortByColumn(*array, c.bAscending, 1, 0, true, &array.context, &array.error));
    EXPECT_EQ(array.Ints(), c.sorted);
  }
}

TEST(ArraySort, QuicksortAgreesWithTheStandardSortOnManyShapes) {
  // The four patterns are ascending, descending, scattered with repeats (at most 101 distinct
  // values) and three values in rotation.
  for (int32_t n : {9, 10, 17, 100, 1000}) {
    for (int nPattern = 0; nPattern < 4; ++nPattern) {
      Ints values(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i)
        values[size_t(i)] = nPattern == 0 ? i : nPattern == 1 ? n - i : nPattern == 2 ? (i * 7919) % 101 : i % 3;
      // The elements are 8-byte reals holding small whole numbers, which a double represents
      // exactly, so comparing them with the sorted integers by equality is sound.
      CHeldArray array(12, {n});
      for (int32_t i = 0; i < n; ++i) {
        CStackEntry value;
        const double d = values[size_t(i)];
        value.SetRaw(12, &d, sizeof d, 0);
        ASSERT_TRUE(array->bSetElementValue(uint32_t(i), value, &array.context, &array.error));
      }
      ASSERT_TRUE(bSortByColumn(*array, true, 1, 0, false, &array.context, &array.error));
      std::sort(values.begin(), values.end());
      for (int32_t i = 0; i < n; ++i) {
        double d = 0;
        std::memcpy(&d, array->pData() + size_t(i) * 8, 8);
        ASSERT_EQ(d, values[size_t(i)]) << n << " " << nPattern << " " << i;
      }
    }
  }
}

// The sorter's work stays within a few n log n comparisons on shapes that
// make a plain quicksort quadratic: few distinct values, all equal, and an
// adversary that decides the values only as they are compared (it makes
// every pivot the smallest it can). A comparison that answers at random
// keeps the cursors inside the records.
TEST(ArraySort, SorterWorkIsBoundedOnEqualAndAdversarialRecords) {
  constexpr int32_t kCount = 20000;
  // For 20000 records the bound is about 1.7 million comparisons, while a quadratic sort would
  // need up to some 200 million.
  const double nBound = 6.0 * kCount * std::log2(double(kCount));
  // Lets a comparison of two integers drive the sorter, which itself sees only byte records. The
  // width is passed as a type, so it is known at compile time.
  const auto sortInts = [](Ints& values, auto&& compare) {
    QuickSortRecords(
        reinterpret_cast<uint8_t*>(values.data()), values.size(), std::integral_constant<size_t, 4>(),
        [&](const uint8_t* a, const uint8_t* b) {
          int32_t x, y;
          std::memcpy(&x, a, 4), std::memcpy(&y, b, 4);
          return compare(x, y);
        },
        [](uint8_t* a, uint8_t* b) { SwapRecords(a, b, 4); });
  };
  const struct {
    const char* what;
    int32_t (*value)(int32_t i);
  } shapes[] = {
      {"alternating", [](int32_t i) { return i % 2; }},
      {"all equal", [](int32_t) { return 7; }},
      {"three values", [](int32_t i) { return (i * 7) % 3; }},
      {"organ pipe", [](int32_t i) { return i < kCount / 2 ? i : kCount - i; }},
      {"distinct", [](int32_t i) { return (i * 7919) % kCount; }},
  };
  for (const auto& shape : shapes) {
    Ints values(kCount);
    // For the "distinct" shape, 7919 and 20000 have no common factor, so the products modulo 20000
    // hit each value once. The largest product, about 158 million, still fits in 32 bits.
    for (int32_t i = 0; i < kCount; ++i) values[size_t(i)] = shape.value(i);
    Ints expected = values;
    std::sort(expected.begin(), expected.end());
    uint64_t nCompares = 0;
    sortInts(values, [&](int32_t x, int32_t y) { return ++nCompares, x < y ? -1 : int32_t(x > y); });
    EXPECT_EQ(values, expected) << shape.what;
    EXPECT_LT(double(nCompares), nBound) << shape.what;
  }

  // The records are indexes; their values are fixed only when compared.
  const int32_t kGas = kCount;
  // The value kGas marks a record as undecided. It is larger than any decided value, because those
  // are handed out upwards from 0 and there are at most kCount of them.
  std::vector<int32_t> decided(kCount, kGas);
  int32_t nSolid = 0, nCandidate = 0;
  Ints indexes(kCount);
  std::iota(indexes.begin(), indexes.end(), 0);
  uint64_t nCompares = 0;
  sortInts(indexes, [&](int32_t x, int32_t y) {
    ++nCompares;
    // When both records are undecided, one must be fixed, and it gets the smallest value still
    // free. The candidate, the undecided record seen last and so probably the pivot, is preferred.
    // If the first call compares 0 with 1, record 0 gets value 0 and record 1 becomes the
    // candidate.
    if (decided[size_t(x)] == kGas && decided[size_t(y)] == kGas) decided[size_t(x == nCandidate ? x : y)] = nSolid++;
    if (decided[size_t(x)] == kGas) nCandidate = x;
    else if (decided[size_t(y)] == kGas) nCandidate = y;
    // At least one side is decided by now, so two undecided records never compare as equal here.
    // The values lie between 0 and 20000, so the difference cannot overflow.
    return decided[size_t(x)] - decided[size_t(y)];
  });
  EXPECT_LT(double(nCompares), nBound) << "the adversary";
  // The answers given during the sort agree with the final values, since a decided value never
  // changes and lies below kGas. The result must therefore be in order; records left undecided tie
  // at the end.
  for (int32_t i = 1; i < kCount; ++i)
    ASSERT_LE(decided[size_t(indexes[size_t(i - 1)])], decided[size_t(indexes[size_t(i)])]) << i;

  Ints noise(kCount);
  std::iota(noise.begin(), noise.end(), 0);
  uint32_t nSeed = 1;
  // The answer is -1, 0 or 1 regardless of the records, so it obeys no order and no record can be
  // relied on to stop a cursor. The fixed seed makes each run the same.
  sortInts(noise, [&](int32_t, int32_t) { return int32_t((nSeed = nSeed * 1103515245u + 12345u) >> 16) % 3 - 1; });
  // There is no right order to expect here. Sorting the indexes again shows whether each one is
  // still present exactly once.
  std::sort(noise.begin(), noise.end());
  for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(noise[size_t(i)], i) << "records only exchanged";
}

TEST(ArraySort, IntegerRowsSortAsTheRowComparisonOrdersThem) {
  // Edge values and a pseudo-random run with many repeats, cut to each width.
  std::vector<uint64_t> patterns = {0, 1, ~uint64_t(0), 0x7f, 0x80, 0x7fff, 0x8000, 0x7fffffff, 0x80000000,
                                    0x7fffffffffffffff, 0x8000000000000000};
  // The generator relies on unsigned wrap-around. One value in three keeps only its top four bits,
  // so it is between 0 and 15 and repeats often.
  uint64_t nSeed = 12345;
  for (int i = 0; i < 300; ++i) {
    nSeed = nSeed * 6364136223846793005u + 1442695040888963407u;
    patterns.push_back(i % 3 == 0 ? nSeed >> 60 : nSeed);
  }
  const struct {
    uint16_t nCode;
    std::vector<int32_t> sizes;
  } cases[] = {
      {kTypeUInt8, {1}},  {kTypeUInt16, {1}}, {kTypeUInt32, {1}},    {kTypeUInt64, {1}},
      {kTypeInt8, {1}},   {kTypeInt16, {1}},  {kTypeInt32, {1}},     {kTypeInt64, {1}},
      {kTypeInt32Wide, {1}}, {kTypeInt32, {1, 1}}, {kTypeInt64, {1, 1}},
  };
  for (const auto& c : cases) {
    for (bool bAscending : {true, false}) {
      std::vector<int32_t> sizes = c.sizes;
      // The listed first size is a placeholder for the number of patterns. The {1, 1} shapes hold
      // the same values as a two-dimensional array of one column.
      sizes[0] = int32_t(patterns.size());
      CHeldArray array(c.nCode, sizes);
      const size_t nWidth = array->nElementSize();
      std::vector<uint8_t> expected(patterns.size() * nWidth);
      // Copies the first bytes of each pattern, which are the low ones on a little-endian machine.
      // Cut to one byte, 0x7fff and the all-ones value both become 0xff, so narrow types get still
      // more repeats.
      for (size_t i = 0; i < patterns.size(); ++i) std::memcpy(&expected[i * nWidth], &patterns[i], nWidth);
      std::memcpy(array->pData(), expected.data(), expected.size());
      SCompareContext context;
      context.pType = &array->ElementType();
      const PFN_ROW_COMPARE pfnCompare = pSelectScalarComparison(array->ElementType(), bAscending ? 0 : 1);
      // The expected order comes from the general record sorter with the comparison selected for
      // the type, where flag 1 reverses the order.
      QuickSortRecords(
          expected.data(), patterns.size(), nWidth,
          [&](const uint8_t* a, const uint8_t* b) { return pfnCompare(a, b, context); },
          [nWidth](uint8_t* a, uint8_t* b) { SwapRecords(a, b, nWidth); });
      ASSERT_TRUE(bSortByColumn(*array, bAscending, 1, 0, false, &array.context, &array.error));
      // Comparing raw bytes works although the sort need not be stable: integers that compare as
      // equal have the same bytes, so their order among themselves cannot be seen.
      EXPECT_EQ(std::memcmp(array->pData(), expected.data(), expected.size()), 0)
          << "code " << c.nCode << (bAscending ? " ascending" : " descending");
    }
  }
}

TEST(ArraySort, ColumnsAndCriteriaOfTwoDimensionArrays) {
  CHeldArray array(8, {4, 2});
  array.SetInts({1, 5, 2, 3, 3, 5, 4, 3});
  // Sorts by column 2 ascending and, within equal values, by column 1 descending; the empty part
  // between the semicolons is skipped. The rows with 3 come first as 4 and 2, then those with 5 as
  // 3 and 1.
  ASSERT_TRUE(bSortByCriteriaText(*array, u"+2;;-1", 0, true, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{4, 3, 2, 3, 3, 5, 1, 5}));
  EXPECT_TRUE(array->SortCriteria().empty());
  ASSERT_TRUE(bSortByColumn(*array, false, 1, 0, true, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{4, 3, 3, 5, 2, 3, 1, 5}));
  // Columns count from 1, and there are two. The texts name a column too high, column zero, no
  // number at all and a sign without a number.
  for (const char16_t* pszBad : {u"3", u"+0", u"x", u"-"}) {
    EXPECT_FALSE(bSortByCriteriaText(*array, pszBad, 0, true, &array.context, &array.error));
    EXPECT_EQ(array.error.nCode, kErrArrayColumnRange);
  }
  EXPECT_FALSE(bSortByColumn(*array, true, 3, 0, true, &array.context, &array.error));
  EXPECT_EQ(array.error.nCode, kErrArrayColumnRange);
  CHeldArray cube(8, {2, 2, 2});
  EXPECT_FALSE(bSortByColumn(*cube, true, 1, 0, true, &cube.context, &cube.error));
  EXPECT_EQ(cube.error.nCode, kErrArrayOneOrTwoDimensions);
}

TEST(ArraySort, TextsInBinaryOrderOrFolded) {
  CHeldArray array(16, {4});
  array.SetTexts({u"b", u"B", u"a", u"A"});
  // This setting selects the order by character code, in which the capitals A and B (0x41, 0x42)
  // come before a and b (0x61, 0x62).
  array.context.m_CallCompare[0] = 1;
  ASSERT_TRUE(bSortByColumn(*array, true, 1, 0, true, &array.context, &array.error));
  EXPECT_EQ(array.Texts(), (Texts{u"A", u"B", u"a", u"b"}));
}

// Rows are sorted first, so that equal ones become neighbours, and then repeats are dropped. With
// the criteria "1;2" two rows are equal only if both columns agree, so {1, 3} survives beside {1,
// 2}.
TEST(ArraySort, UniqueFormsDeleteRepeatedRows) {
  CHeldArray array(8, {6});
  array.SetInts({2, 1, 3, 2, 1, 2});
  ASSERT_TRUE(bSortUniqueByColumn(*array, true, 1, 0, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{1, 2, 3}));
  CHeldArray grid(8, {3, 2});
  grid.SetInts({1, 2, 1, 2, 1, 3});
  ASSERT_TRUE(bSortUniqueByCriteriaText(*grid, u"1;2", 0, &grid.context, &grid.error));
  EXPECT_EQ(grid.Ints(), (Ints{1, 2, 1, 3}));
}

// Compares the first 32-bit words of two rows; fails on the value 99.
bool bCompareProcedure(void*, const void* a, const void* b, const SCompareContext& context, int32_t* pnResult) {
  // The result is negative when the first value is the larger one, so this procedure sorts in
  // descending order: 4 against 3 gives -1. On failure the result is not written, and the caller
  // has to go by the return value.
  int32_t x = 0, y = 0;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  if (x == 99 || y == 99) {
    SetVmError(context.pError, kErrArrayWholeSet);
    return false;
  }
  *pnResult = (y > x) - (y < x);
  return true;
}

TEST(ArraySort, ProcedureSortsAndItsFailureIsReported) {
  CHeldArray array(8, {4});
  array.SetInts({2, 4, 1, 3});
  ASSERT_TRUE(bSortWithProcedure(*array, nullptr, bCompareProcedure, 0, &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (Ints{4, 3, 2, 1}));
  array.SetInts({2, 99, 1, 3});
  EXPECT_FALSE(bSortWithProcedure(*array, nullptr, bCompareProcedure, 0, &array.context, &array.error));
  // The code set by the procedure itself reaches the caller and is not replaced by a general sort
  // error.
  EXPECT_EQ(array.error.nCode, kErrArrayWholeSet);
  CHeldArray grid(8, {2, 2});
  EXPECT_FALSE(bSortWithProcedure(*grid, nullptr, bCompareProcedure, 0, &grid.context, &grid.error));
  EXPECT_EQ(grid.error.nCode, kErrArrayProcedureSort);
}

// Four class instances (30, 10, 20, 10) sorted by a comparison procedure
// that reads their first integers and, on one of its calls, may change the
// array it sorts. The test keeps a reference on each instance.
class ProcedureSortOfInstances : public ::testing::Test {
 public:
  using Change = std::function<void(ProcedureSortOfInstances&)>;
  // The two integers lie at offsets 0 and 4 of an instance. The class must be finished before the
  // type refers to it and before instances are made from it.
  void SetUp() override {
    testclasses::AddVariable(pClass, u"n", 0);
    testclasses::AddVariable(pClass, u"m", 4);
    testclasses::Finish(pClass);
    type.SetDescription(pClass);
    array = std::make_unique<CHeldArray>(type, std::vector<int32_t>{4});
    for (uint32_t i = 0; i < 4; ++i) Put(*array, i, testclasses::NewWithInts(pClass, kValues[i], 0));
  }
  void TearDown() override {
    // The array goes first and gives up its references, so each instance must then be held by the
    // test alone. A higher count means that a sort kept a reference; a lower one means that it
    // released too often. The type and the class follow last, because the instances are built on
    // them.
    array.reset();
    for (CInstance* pInstance : instances) {
      EXPECT_EQ(pInstance->nObjectCount(), 1);
      CInstance::Release(pInstance, 0, nullptr, nullptr);
    }
    type.Release();
    testclasses::Free({pClass});
  }
  // The four rows again, each counted instance given back first.
  void Restart() {
    TearDown();
    // TearDown released these instances but left the pointers in the list. Without clearing it,
    // the next TearDown would release them a second time.
    instances.clear();
    pClass = testclasses::NewClass(u"Item");
    type = CValueType(kVtClassInstance, 0);
    nCalls = 0;
    SetUp();
  }
  // Row i of the array takes the instance, which the test also holds.
  void Put(CHeldArray& target, uint32_t i, CInstance* pInstance) {
    // The list keeps the reference that came with the new instance, and the slot takes another, so
    // a stored instance has a count of 2.
    instances.push_back(pInstance);
    EXPECT_TRUE(CObjectSlot(target->pElementAtLinear(i)).bAssignUnchecked(pInstance, nullptr, &target.context));
  }
  Ints Values() const {
    Ints values;
    for (uint32_t i = 0; i < (*array)->nCount(); ++i) {
      CInstance* pInstance = CObjectSlot((*array)->pElementAtLinear(i)).pInstance();
      // An empty slot reads as -1, which none of the instances made here contains; a row appended
      // by a procedure shows up this way.
      values.push_back(pInstance ? testclasses::IntAt(pInstance, 0) : -1);
    }
    return values;
  }
  static bool bCompare(void* pTest, const void* a, const void* b, const SCompareContext&, int32_t* pnResult) {
    auto& test = *static_cast<ProcedureSortOfInstances*>(pTest);
    // The change runs before a and b are read, so both must still be readable when the array's own
    // block has just been emptied or replaced. The sort hands itself no slots of the live array
    // that could vanish during the call.
    if (++test.nCalls == test.nChangeAt) test.change(test);
    CInstance* x = CObjectSlot(const_cast<void*>(a)).pInstance();
    CInstance* y = CObjectSlot(const_cast<void*>(b)).pInstance();
    *pnResult = (x ? testclasses::IntAt(x, 0) : -1) - (y ? testclasses::IntAt(y, 0) : -1);
    return true;
  }
  bool bSort(bool bUnique) {
    // The fixture passes itself as the procedure's first argument, which is how the static
    // comparison gets back to its counter and its change.
    return bSortWithProcedure(**array, this, bCompare, 0, &array->context, &array->error, bUnique);
  }

  static constexpr int32_t kValues[4] = {30, 10, 20, 10};
  CClassDescription* pClass = testclasses::NewClass(u"Item");
  CValueType type{kVtClassInstance, 0};
  std::unique_ptr<CHeldArray> array;
  std::vector<CInstance*> instances;
  Change change;
  int nCalls = 0;
  // The counter is raised before it is compared, so 0 matches no call and leaves the array
  // unchanged.
  int nChangeAt = 0;
};

TEST_F(ProcedureSortOfInstances, TheSortStopsWhenTheProcedureChangesTheArray) {
  // Four rows take six comparisons, and the duplicate pass three more.
  const struct {
    const char* what;
    bool bUnique;
    int nChangeAt;
    Change change;
    Ints left;
  } cases[] = {
      {"empties it", false, 1, [](ProcedureSortOfInstances& t) {
         EXPECT_TRUE((*t.array)->bDeleteAll(true, &t.array->context, &t.array->error));
       }, {}},
      {"deletes a row", false, 2, [](ProcedureSortOfInstances& t) {
         EXPECT_TRUE((*t.array)->bDeleteRow(0, &t.array->context, &t.array->error));
       }, {10, 20, 10}},
      {"appends a row", false, 6, [](ProcedureSortOfInstances& t) {
         // The sixth call is the last comparison of the sort itself, so the change must still be
         // noticed after the comparisons have ended.
         EXPECT_NE((*t.array)->pAppendRow(&t.array->context, &t.array->error), nullptr);
       }, {30, 10, 20, 10, -1}},
      {"replaces its rows", false, 3, [](ProcedureSortOfInstances& t) {
         // The row count is 4 again afterwards, so comparing counts would not reveal this change.
         EXPECT_TRUE((*t.array)->bDeleteAll(true, &t.array->context, &t.array->error));
         EXPECT_NE((*t.array)->pInsertRows(0, 4, &t.array->context, &t.array->error), nullptr);
         for (uint32_t i = 0; i < 4; ++i) t.Put(*t.array, i, testclasses::NewWithInts(t.pClass, int32_t(i), 0));
       }, {0, 1, 2, 3}},
      {"redimensions it", false, 4, [](ProcedureSortOfInstances& t) {
         const int32_t size = 2;
         EXPECT_TRUE((*t.array)->bRedimension(1, &size, &t.array->context, &t.array->error));
       }, {30, 10}},
      {"deletes a row in the duplicate pass", true, 7, [](ProcedureSortOfInstances& t) {
         // The seventh call is the first of the duplicate pass. The rows left are the original 30,
         // 10, 20, 10 without the last, which shows that the sorted order had not yet been written
         // to the array.
         EXPECT_TRUE((*t.array)->bDeleteRow(3, &t.array->context, &t.array->error));
       }, {30, 10, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    change = c.change;
    nChangeAt = c.nChangeAt;
    EXPECT_FALSE(bSort(c.bUnique));
    EXPECT_EQ(array->error.nCode, kErrArrayFreed);
    // Proves that the change really took place; the sort may make further calls before it stops.
    EXPECT_GE(nCalls, c.nChangeAt);
    // The array must hold exactly what the procedure left, in that order, with nothing of the
    // abandoned sort written over it.
    EXPECT_EQ(Values(), c.left);
  }
}

TEST_F(ProcedureSortOfInstances, AProcedureThatLeavesTheArrayAloneSortsIt) {
  int32_t nCountDuringSort = 0;
  // This change only observes: it reads the reference count of the second instance while the sort
  // is running.
  change = [&](ProcedureSortOfInstances& t) { nCountDuringSort = t.instances[1]->nObjectCount(); };
  nChangeAt = 1;
  ASSERT_TRUE(bSort(false));
  EXPECT_EQ(Values(), (Ints{10, 10, 20, 30}));
  EXPECT_EQ(nCalls, 6);
  EXPECT_EQ(nCountDuringSort, 3) << "the test's, the array's and the sort's own";
  EXPECT_EQ(instances[1]->nObjectCount(), 2) << "the array's reference and the test's";
  // The count starts again for the second sort, which takes its six comparisons even on rows
  // already in order, and then one for each of the three neighbouring pairs.
  nCalls = 0;
  ASSERT_TRUE(bSort(true));
  EXPECT_EQ(Values(), (Ints{10, 20, 30}));
  EXPECT_EQ(nCalls, 6 + 3);
}

class CSequenceRandom final : public IRandomBetween {
 public:
  // Counts down from the upper limit and wraps round, so the result stays within both limits and
  // is the same in each run. For the range 0 to 4 the first calls give 4, 3, 2.
  int32_t nBetween(int32_t nLow, int32_t nHigh) noexcept override { return nHigh - (m_n++ % (nHigh - nLow + 1)); }
  int32_t m_n = 0;
};

TEST(ArraySort, ShuffleKeepsEveryElement) {
  CHeldArray array(16, {5});
  array.SetTexts({u"a", u"b", u"c", u"d", u"e"});
  CSequenceRandom random;
  ASSERT_TRUE(bShuffle(*array, &random, &array.error));
  Texts shuffled = array.Texts();
  EXPECT_NE(shuffled, (Texts{u"a", u"b", u"c", u"d", u"e"}));
  // Sorting the shuffled texts shows that none was lost or doubled, whatever order the shuffle
  // chose.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (Texts{u"a", u"b", u"c", u"d", u"e"}));
  // A missing random source is an error only when there is something to shuffle; the empty array
  // needs no numbers and succeeds.
  EXPECT_FALSE(bShuffle(*array, nullptr, &array.error));
  CHeldArray empty(16, {0});
  EXPECT_TRUE(bShuffle(*empty, nullptr, &empty.error));
}

// Rows found and start rows count from 1, with start 0 meaning no limit, but the current row
// counts from 0 and is itself left out. Current 2 is thus the third row, a 5: forward finds row 5
// and backward finds row 1. Backward from start 4 finds row 3.
TEST(ArraySearch, SearchModes) {
  CHeldArray array(8, {6});
  array.SetInts({5, 7, 5, 9, 5, 1});
  const struct {
    int32_t nMode, nStart, nCurrent, nValue, nRow;
  } cases[] = {
      {kSearchForward, 0, -1, 5, 1},
      {kSearchForward, 2, -1, 5, 3},
      {kSearchForward, 0, -1, 4, -1},
      {kSearchForwardFromCurrent, 0, 2, 5, 5},
      {kSearchBackwardFromCurrent, 0, 2, 5, 1},
      {kSearchBackwardFromCurrent, 0, 0, 5, -1},
      {kSearchBackwardFromLast, 0, -1, 5, 5},
      {kSearchBackwardFromLast, 4, -1, 5, 3},
      {kSearchBackwardFromLast, 0, -1, 1, 6},
  };
  for (const auto& c : cases) {
    int32_t nRow = 0;
    ASSERT_TRUE(bFindInArray(*array, Int(c.nValue), c.nMode, c.nStart, c.nCurrent, &nRow, &array.context,
                             &array.error));
    EXPECT_EQ(nRow, c.nRow) << c.nMode << " " << c.nStart << " " << c.nValue;
  }
  int32_t nRow = 0;
  // Row 7 of six is refused as a start, whereas row 6 is valid and simply finds no 5 in the last
  // element.
  EXPECT_FALSE(bFindLinear(*array, Int(5), 7, true, &nRow, &array.context, &array.error));
  EXPECT_EQ(array.error.nCode, kErrArrayIndexRange);
  EXPECT_TRUE(bFindLinear(*array, Int(5), 6, true, &nRow, &array.context, &array.error));
  EXPECT_EQ(nRow, -1);
}

TEST(ArraySearch, HalvingSearchNeedsAscendingOrder) {
  CHeldArray array(8, {7});
  array.SetInts({1, 3, 5, 7, 9, 11, 13});
  for (int32_t n = 0; n <= 14; ++n) {
    int32_t nRow = 0;
    ASSERT_TRUE(bFindInArray(*array, Int(n), kSearchHalving, 0, -1, &nRow, &array.context, &array.error));
    // The odd number n stands in row (n + 1) / 2, so 7 is in row 4; the even numbers are absent
    // and give -1.
    EXPECT_EQ(nRow, n % 2 ? (n + 1) / 2 : -1) << n;
  }
  array.SetInts({13, 11, 9, 7, 5, 3, 1});
  int32_t nRow = 0;
  // The order is not verified by the search. The middle element is 7, so the search for 13 goes on
  // in the upper half, away from row 1 where the value stands.
  ASSERT_TRUE(bFindInArray(*array, Int(13), kSearchHalving, 0, -1, &nRow, &array.context, &array.error));
  EXPECT_EQ(nRow, -1);
}

TEST(ArraySearch, InsertionPositionFollowsTheRememberedSort) {
  CHeldArray array(8, {5});
  array.SetInts({9, 1, 7, 3, 5});
  // Without a remembered sort there is no order to insert into, which is reported as an error with
  // position -1.
  EXPECT_EQ(nInsertPosition(*array, Int(4), &array.context, &array.error), -1);
  EXPECT_EQ(array.error.nCode, kErrArrayNotSorted);
  // The descending sort gives 9, 7, 5, 3, 1. Positions count from 0, and an equal value is placed
  // before the existing one: 9 goes to 0, 4 goes to 3 between 5 and 3, and 0 goes to 5 at the end.
  ASSERT_TRUE(bSortByColumn(*array, false, 1, 0, true, &array.context, &array.error));
  const struct {
    int32_t nValue, nPosition;
  } cases[] = {{10, 0}, {9, 0}, {8, 1}, {4, 3}, {0, 5}};
  for (const auto& c : cases) EXPECT_EQ(nInsertPosition(*array, Int(c.nValue), &array.context, &array.error), c.nPosition);
  // Writing new elements makes the array forget its sort, so the call fails even though these
  // values happen to be in ascending order.
  array.SetInts({1, 2, 3, 4, 5});
  EXPECT_EQ(nInsertPosition(*array, Int(4), &array.context, &array.error), -1);
  EXPECT_EQ(array.error.nCode, kErrArrayNotSorted);
}

// Kind 8 is the 32-bit sum and kind 9 the 64-bit one. The switch already happens at INT32_MAX
// itself, while INT32_MAX - 1 stays in 32 bits. An empty array gives a 32-bit 0 over no rows.
TEST(ArrayAggregates, SumsWidenWhenTheyLeaveThe32BitRange) {
  const struct {
    Ints values;
    uint16_t nCode;
    int64_t nSum;
  } cases[] = {
      {{INT32_MAX, INT32_MAX}, 9, 4294967294LL},
      {{INT32_MIN, -1}, 9, -2147483649LL},
      {{INT32_MAX - 1, 0}, 8, INT32_MAX - 1},
      {{INT32_MAX, 0}, 9, INT32_MAX},
      {{1, 2, 3}, 8, 6},
      {{}, 8, 0},
  };
  for (const auto& c : cases) {
    CHeldArray array(8, {int32_t(c.values.size())});
    array.SetInts(c.values);
    CStackEntry sum;
    sum.SetEmpty();
    int32_t nRows = -1;
    ASSERT_EQ(nSumColumn(*array, -1, &sum, &nRows, &array.error), kCollectionDone);
    EXPECT_EQ(sum.nKind(), c.nCode);
    // The value has to be read in the width that its kind names, as the two are stored in
    // different sizes.
    EXPECT_EQ(c.nCode == 8 ? int64_t(sum.Get<int32_t>()) : sum.Get<int64_t>(), c.nSum);
    EXPECT_EQ(nRows, int32_t(c.values.size()));
  }
  CHeldArray grid(8, {2, 2});
  grid.SetInts({1, 10, 2, 20});
  CStackEntry sum;
  int32_t nRows = 0;
  ASSERT_EQ(nSumColumn(*grid, 2, &sum, &nRows, &grid.error), kCollectionDone);
  EXPECT_EQ(sum.Get<int32_t>(), 30);
  EXPECT_EQ(nSumColumn(*grid, 3, &sum, &nRows, &grid.error), kCollectionFailed);
  EXPECT_EQ(grid.error.nCode, kErrArrayColumnRange);
  CHeldArray texts(16, {2});
  // A type that cannot be summed has its own result, distinct from the failure for a wrong column.
  EXPECT_EQ(nSumColumn(*texts, 1, &sum, &nRows, &texts.error), kCollectionNotSupported);
}

TEST(ArrayAggregates, CurrencyAndRealSums) {
  for (uint16_t nCode : {uint16_t(kTypeCurrency), uint16_t(kTypeReal64)}) {
    CHeldArray array(nCode, {3});
    for (uint32_t i = 0; i < 3; ++i) {
      CStackEntry value;
      // The values 1.25, 2.5 and 3.75 add up to 7.5 and are exact in binary. They are set as reals
      // and converted to the element type, whose kind the sum must keep.
      const double d = 1.25 * (i + 1);
      value.SetRaw(kTypeReal64, &d, sizeof d, 0);
      ASSERT_TRUE(array->bSetElementValue(i, value, &array.context, &array.error));
    }
    CStackEntry sum;
    sum.SetEmpty();
    int32_t nRows = 0;
    ASSERT_EQ(nSumColumn(*array, 1, &sum, &nRows, &array.error), kCollectionDone);
    EXPECT_EQ(sum.nKind(), nCode);
    double d = 0;
    ASSERT_EQ(nConversion(sum.pValue(), sum.nKind(), &d, kTypeReal64), 0);
    EXPECT_DOUBLE_EQ(d, 7.5);
    // Gives back whatever the sum holds before the entry goes out of scope.
    sum.Clear(&array.context);
  }
}

TEST(ArrayAggregates, JoinAndSplit) {
  CHeldArray grid(16, {2, 3});
  grid.SetTexts({u"a", u"b", u"c", u"d", u"e", u"f"});
  std::u16string text;
  // The first separator goes between columns and the second between rows. An array of one
  // dimension has rows only, so its elements are joined by the second one, as in "1-2-3". The
  // output text is replaced, not extended.
  ASSERT_TRUE(bJoin(*grid, u",", u";", &text, &grid.context, &grid.error));
  EXPECT_EQ(text, u"a,b,c;d,e,f");
  CHeldArray numbers(8, {3});
  numbers.SetInts({1, 2, 3});
  ASSERT_TRUE(bJoin(*numbers, u",", u"-", &text, &numbers.context, &numbers.error));
  EXPECT_EQ(text, u"1-2-3");

  CHeldArray target(8, {1, 1});
  // The shape comes from the text: two rows of three replace the 1x1 array, and each part is
  // converted to the element type.
  ASSERT_TRUE(bSplit(*target, u"1,2,3;4,5,6", u",", u";", &target.context, &target.error));
  EXPECT_EQ(arraytest::Sizes(*target), (Ints{2, 3}));
  EXPECT_EQ(target.Ints(), (Ints{1, 2, 3, 4, 5, 6}));
  CHeldArray list(16, {5});
  // The one-dimensional target is cut at the row separator and shrinks from five elements to
  // three; nothing between two separators still counts as an empty element.
  ASSERT_TRUE(bSplit(*list, u"x;;y", u",", u";", &list.context, &list.error));
  EXPECT_EQ(list.Texts(), (Texts{u"x", u"", u"y"}));
}

}  // namespace
