/*
 * Runs the collection built-ins on small held arrays and checks three things: the elements left in
 * the array, the value handed back and the error code recorded. A test builds an array, wraps it
 * in a call structure that carries the array's context and an error object, then passes that
 * structure to the functions under test. They return a bool for success and write into the array
 * itself, so reading the array afterwards shows their effect, and later steps in a test start from
 * what earlier ones left. Element and row positions count from 1. The closing test needs no array
 * and checks the text that describes a value in a refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/builtins/collections/CollectionFunctions.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

using arraytest::CHeldArray;

// An integer or real result as a double (NaN for any other type).
double Number(const CStackEntry& entry) {
  if (entry.nKind() == kTypeInt32)
    return entry.Get<int32_t>();
  if (entry.nKind() == kTypeReal64)
    return entry.Get<double>();
  // NaN compares unequal to everything, so a result of an unexpected type fails the
  // EXPECT_DOUBLE_EQ that receives it instead of passing as zero.
  return std::nan("");
}

CStackEntry Integer(int32_t n) {
  CStackEntry entry{};
  entry.SetInt32(n);
  return entry;
}

class CollectionFunctionsTest : public ::testing::Test {
 protected:
  // A call on the array with the test's error object.
  struct SArrayCall {
    // The call takes the address of this object's own error member, so a copied SArrayCall would
    // still report into the original. The array must outlive it, since its context is also held by
    // address.
    explicit SArrayCall(CHeldArray& array) : collection(array.get()), call{collection, &array.context, &error} {}
    // Members are initialised in declaration order, and the call is built from the collection, so
    // the collection has to stay declared before it.
    CArrayCollection collection;
    CXError error;
    SCollectionCall call;
  };
};

TEST_F(CollectionFunctionsTest, AddingToAListAppendsOneElementAndGivesItsIndex) {
  CHeldArray list(8, {3});
  list.SetInts({1, 2, 3});
  SArrayCall a(list);
  int32_t count = 0;
  ASSERT_TRUE(bCollectionCount(a.call, &count));
  EXPECT_EQ(count, 3);
  const CStackEntry seven = Integer(7);
  CStackEntry result{};
  ASSERT_TRUE(bCollectionAdd(a.call, &seven, &result)) << a.error.nCode;
  EXPECT_EQ(result.Get<int32_t>(), 4);
  // Success alone is not enough here: a code left behind would still be in the error object that
  // the following calls share.
  EXPECT_FALSE(a.error.bIsError()) << "the merge request's refusal is not kept";
  const CStackEntry values[] = {Integer(8), Integer(9)};
  ASSERT_TRUE(bCollectionAddRow(a.call, values, 2, &result));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 2, 3, 7, 8})) << "a list takes the first value only";
  // A null value still appends an element. The list held five after the 8 was added, so the new
  // index is 6.
  ASSERT_TRUE(bCollectionAdd(a.call, nullptr, &result));
  EXPECT_EQ(result.Get<int32_t>(), 6);
}

TEST_F(CollectionFunctionsTest, DeletingARowDeletesAnElementOfAListOrARowOfATable) {
  CHeldArray list(8, {3});
  list.SetInts({1, 2, 3});
  SArrayCall onList(list);
  ASSERT_TRUE(bCollectionDeleteRow(onList.call, 2));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 3}));
  CHeldArray table(8, {3, 2});
  SArrayCall onTable(table);
  ASSERT_TRUE(bCollectionDeleteRow(onTable.call, 1));
  int32_t rows = 0;
  ASSERT_TRUE(bCollectionCount(onTable.call, &rows));
  EXPECT_EQ(rows, 2);
  // The list is {1, 3} after the deletion above, so swapping positions 1 and 2 gives {3, 1}.
  ASSERT_TRUE(bCollectionMoveRow(onList.call, 1, 2, kCollectionSwap));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{3, 1}));
  // Inserting at position 1 with no value puts a zero in front and shifts the others up: {3, 1}
  // becomes {0, 3, 1}.
  ASSERT_TRUE(bCollectionInsert(onList.call, 1, nullptr));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{0, 3, 1}));
  ASSERT_TRUE(bCollectionDeleteAll(onList.call));
  ASSERT_TRUE(bCollectionCount(onList.call, &rows));
  EXPECT_EQ(rows, 0);
}

TEST_F(CollectionFunctionsTest, RefusalsKeepTheirErrorAndUnofferedFormsReport1162) {
  CHeldArray fixed(8, {3}, kArrayFixedSize);
  SArrayCall onFixed(fixed);
  const CStackEntry one = Integer(1);
  CStackEntry result{};
  EXPECT_FALSE(bCollectionAddRow(onFixed.call, &one, 1, &result));
  EXPECT_EQ(onFixed.error.nCode, int32_t(kErrArrayKindRefused)) << "no 1162 added";

  CHeldArray list(8, {2});
  CHeldArray table(8, {2, 2});
  // The lambdas capture nothing, so they convert to plain function pointers and functions with
  // different parameters fit one table. The same column call can give different codes by shape:
  // adding a column is not offered on a table, but on a list the dimension check answers first.
  struct Case {
    const char* what;
    CHeldArray* pArray;
    bool (*call)(const SCollectionCall&);
    uint32_t nError;
  } cases[] = {
      {"193", &table, [](const SCollectionCall& c) { return bCollectionAddColumn(c, nullptr, 0); },
       kErrCollectionNotOffered},
      {"196", &table, [](const SCollectionCall& c) { return bCollectionInsertColumn(c, 1, nullptr, 0); },
       kErrCollectionNotOffered},
      {"199", &table, [](const SCollectionCall& c) { return bCollectionDeleteColumn(c, 1); }, kErrCollectionNotOffered},
      {"203", &table, [](const SCollectionCall& c) { return bCollectionMoveColumns(c, 1, 2, 0); },
       kErrCollectionNotOffered},
      {"193 on a list", &list, [](const SCollectionCall& c) { return bCollectionAddColumn(c, nullptr, 0); },
       kErrArrayTwoDimensions},
      {"106 on a table", &table, [](const SCollectionCall& c) { return bCollectionDelete(c, 1); },
       kErrArrayOneDimension},
      {"order kind 5", &list, [](const SCollectionCall& c) { return bCollectionOrder(c, 5, 1); }, kErrOrderOptions},
      {"order by text with 0x8000", &list,
       [](const SCollectionCall& c) { return bCollectionOrderByText(c, 0x8003, u"a"); }, kErrOrderFourthForm},
      {"order by text kind 1", &list, [](const SCollectionCall& c) { return bCollectionOrderByText(c, 1, u"a"); },
       kErrOrderFourthForm},
  };
  for (const Case& c : cases) {
    // A new call object per case starts with an unused error, so a code from one case cannot
    // satisfy the next, even though the arrays are shared.
    SArrayCall a(*c.pArray);
    EXPECT_FALSE(c.call(a.call)) << c.what;
    EXPECT_EQ(a.error.nCode, int32_t(c.nError)) << c.what;
  }
}

TEST_F(CollectionFunctionsTest, CountingGivesMinusOneWithoutDimensionsAndZeroForAnEmptyList) {
  CHeldArray undimensioned(8);
  CHeldArray empty(8, {0});
  struct Case {
    CHeldArray* pArray;
    int32_t nCount;
  } cases[] = {{&undimensioned, -1}, {&empty, 0}};
  for (const Case& c : cases) {
    SArrayCall a(*c.pArray);
    // Neither expected count is 99, so a function that returned true without writing the count
    // would be caught.
    int32_t count = 99;
    ASSERT_TRUE(bCollectionCount(a.call, &count)) << a.error.nCode;
    EXPECT_EQ(count, c.nCount);
  }
  SArrayCall a(undimensioned);
  CStackEntry sum{};
  // Counting accepts an array without dimensions and answers -1, whereas summing the same array is
  // refused.
  EXPECT_FALSE(bCollectionSum(a.call, -1, false, &sum)) << "the second form needs a valid array";
}

TEST_F(CollectionFunctionsTest, TheSecondOrderFamilyUsesItsOwnForms) {
  CHeldArray list(8, {4});
  list.SetInts({3, 1, 3, 2});
  SArrayCall a(list);
  ASSERT_TRUE(ArraySortSteps(a.call, 0, 1)) << a.error.nCode;
  const std::vector<int32_t> sorted = list.Ints();
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  // In a sorted list equal values are neighbours, so finding no equal pair proves there are no
  // duplicates. The input {3, 1, 3, 2} holds 3 twice.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "the family's forms drop duplicates";
  struct Case {
    uint32_t nOptions;
    // Option 2 is refused here although bCollectionOrder accepts it for descending order, so the
    // two families' option values are not interchangeable.
    uint32_t nError;
  } cases[] = {{1, kErrOrderOptions}, {2, kErrOrderOptions}, {5, kErrOrderOptions}};
  for (const Case& c : cases) {
    SArrayCall b(list);
    EXPECT_FALSE(ArraySortSteps(b.call, c.nOptions, 1)) << c.nOptions;
    EXPECT_EQ(b.error.nCode, int32_t(c.nError)) << c.nOptions;
  }
  SArrayCall d(list);
  EXPECT_FALSE(ArraySortStepsByText(d.call, 0x8003, u"x"));
  EXPECT_EQ(d.error.nCode, int32_t(kErrOrderFourthForm));
}

TEST_F(CollectionFunctionsTest, OrderSumsAndAverages) {
  CHeldArray list(8, {4});
  list.SetInts({3, 1, 4, 2});
  SArrayCall a(list);
  // Option 2 sorts descending and option 0 ascending; running them in turn on one list makes each
  // call really reorder the elements.
  ASSERT_TRUE(bCollectionOrder(a.call, 2, 1));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{4, 3, 2, 1}));
  ASSERT_TRUE(bCollectionOrder(a.call, 0, 1));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 2, 3, 4}));
  CStackEntry sum{};
  ASSERT_TRUE(bCollectionSum(a.call, -1, false, &sum)) << a.error.nCode;
  EXPECT_DOUBLE_EQ(Number(sum), 10) << sum.nKind();
  // The entry is cleared with the context of the array that produced it before it receives the
  // next result.
  sum.Clear(&list.context);
  // The third argument selects the average: 10 over 4 elements gives 2.5, so the result must not
  // be cut to an integer.
  ASSERT_TRUE(bCollectionSum(a.call, -1, true, &sum)) << a.error.nCode;
  EXPECT_DOUBLE_EQ(Number(sum), 2.5) << sum.nKind();
  sum.Clear(&list.context);

  CHeldArray empty(8, {0});
  SArrayCall e(empty);
  ASSERT_TRUE(bCollectionSum(e.call, -1, true, &sum)) << "an empty sum is no division by zero";
  sum.Clear(&empty.context);
}

}  // namespace

namespace {

// The value a function was given names itself in the refusal (1162): an
// array as such, any other value by its own type's text.
TEST(ArrayValueDescriptionTest, AValueThatIsNoArrayIsNamedByItsType) {
  struct Case {
    const CValueType* pType;
    const char16_t* pszExpected;
  };
  // Setting 0x0100 must not change the text: 8 | 0x0100 is 264, yet the expected description is
  // still "8". These locals are declared before the table because its cases keep their addresses.
  const CValueType dynamic(4130, 0), nullDynamic(4130 | 0x0100, 0), fixed(34, 0), integer(8, 0), text(16, 0),
      nullInteger(8 | 0x0100, 0), instance(37, 0);
  const Case cases[] = {
      {nullptr, u"Tableau"}, {&dynamic, u"Tableau"}, {&nullDynamic, u"Tableau"}, {&fixed, u"Tableau"},
      {&integer, u"8"},      {&text, u"16"},         {&nullInteger, u"8"},       {&instance, u"37"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArrayValueDescription(c.pType), c.pszExpected) << (c.pType ? c.pType->nCode() : 0);
  // The description is stored independently of the array pointer, which is null here; without a
  // second argument it falls back to the array wording.
  EXPECT_EQ(CArrayCollection(nullptr, ArrayValueDescription(&integer)).Description(), u"8");
  EXPECT_EQ(CArrayCollection(nullptr).Description(), u"Tableau");
}

}  // namespace
