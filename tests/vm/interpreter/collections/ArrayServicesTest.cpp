// The context's array services: properties, added and inserted rows,
// dimensioning from the stack, searches by column and by member keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/procedures/CallbackProcedures.h"
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using arraytest::CHeldArray;

CStackEntry Int(int32_t n) {
  CStackEntry e;
  e.SetInt32(n);
  return e;
}

// The length is counted up to the terminating zero, so the text must not contain one itself.
CStackEntry Text(const char16_t* psz) {
  CRefString text;
  text.nAssignWide(psz, int32_t(std::char_traits<char16_t>::length(psz)));
  CStackEntry e;
  e.SetString(text);
  return e;
}

// Text and structure slots are cleared through a context, so each test does this before its vector
// goes out of scope.
void ClearAll(std::vector<CStackEntry>& slots, CExecContext& context) {
  for (CStackEntry& slot : slots) slot.Clear(&context);
}

// The answer of a property as an integer; -99 for no answer.
int32_t nProperty(CExecContext& context, CArray* pArray, uint32_t nProperty, int32_t nIndex = 0) {
  // An empty value means the property gave no answer, which is not the same as answering 0. The
  // tables expect -99 for unknown property numbers and 0 for the element count of a null array.
  CTypedValue value;
  context.GetArrayProperty(pArray, nProperty, nIndex, &value);
  if (value.bIsEmpty()) return -99;
  int32_t n = 0;
  EXPECT_EQ(value.nGetInt32(&n), 0);
  return n;
}

TEST(ArrayServicesTest, PropertiesOfAnArray) {
  CHeldArray table(kTypeInt32, {3, 4});
  CHeldArray list(kTypeInt32, {5});
  list->SetGrowthMode(kArrayGrowToIndex);
  // The 3 by 4 table answers 2 dimensions, 12 elements, 3 rows and 4 columns. Dimension numbers
  // start at 1, so 0 and 3 both answer 0 instead of failing. Rows and columns belong to two
  // dimensions: the list of five answers 0 for both.
  const struct {
    CArray* pArray;
    uint32_t nProperty;
    int32_t nIndex;
    int32_t nExpected;
  } cases[] = {
      {table.get(), kArrayPropDimensions, 0, 2},
      {table.get(), kArrayPropDimensionSize, 1, 3},
      {table.get(), kArrayPropDimensionSize, 2, 4},
      {table.get(), kArrayPropDimensionSize, 3, 0},  // one past the last dimension
      {table.get(), kArrayPropDimensionSize, 0, 0},
      {table.get(), kArrayPropDimensionSize, kArrayFirstDimension, 3},
      {table.get(), kArrayPropElementSize, 0, 4},
      {table.get(), kArrayPropDynamic, 0, 1},
      {table.get(), kArrayPropElementCount, 0, 12},
      {table.get(), kArrayPropRows, 0, 3},
      {table.get(), kArrayPropColumns, 0, 4},
      {list.get(), kArrayPropRows, 0, 0},
      {list.get(), kArrayPropColumns, 0, 0},
      {table.get(), kArrayPropFalse, 0, 0},
      {table.get(), kArrayPropZero, 0, 0},
      {table.get(), kArrayPropGrowth, 0, 0},
      {list.get(), kArrayPropGrowth, 0, 2},
      {table.get(), 12, 0, -99},
      {table.get(), 0x1000002, 0, -99},
      {nullptr, kArrayPropElementCount, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nProperty(table.context, c.pArray, c.nProperty, c.nIndex), c.nExpected)
        << c.nProperty << " " << c.nIndex;
  }
  // Twelve elements of 4 bytes need 48; only the lower bound is checked, so the array may allocate
  // more.
  EXPECT_GE(nProperty(table.context, table.get(), kArrayPropAllocatedBytes), 48);
  // This comes after the table because it replaces the growth mode that the table reads as 2. With
  // the whole mask as its mode the list gives no answer.
  list->SetGrowthMode(kArrayGrowMask);
  EXPECT_EQ(nProperty(list.context, list.get(), kArrayPropGrowth), -99);
}

TEST(ArrayServicesTest, ElementsAddedAndRowsInsertedWithTheirValues) {
  CHeldArray list(kTypeInt32, {2});
  list.SetInts({1, 2});
  CExecContext& context = list.context;
  CStackEntry seven = Int(7), eight = Int(8);
  // The index goes in as a zero-based place, or -1 for the end, and comes back as the new element
  // count. From {1, 2}, adding 7 at the end gives {1, 2, 7} and 3; 8 at place 0 gives {8, 1, 2,
  // 7}; a null value at place 2 inserts a zero, giving {8, 1, 0, 2, 7}.
  int32_t nIndex = -1;
  ASSERT_NE(context.pAddArrayElements(list.get(), &nIndex, &seven, &list.error), nullptr);
  EXPECT_EQ(nIndex, 3);
  nIndex = 0;
  ASSERT_NE(context.pAddArrayElements(list.get(), &nIndex, &eight, &list.error), nullptr);
  nIndex = 2;
  ASSERT_NE(context.pAddArrayElements(list.get(), &nIndex, nullptr, &list.error), nullptr);
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{8, 1, 0, 2, 7}));

  CHeldArray table(kTypeInt32, {1, 2});
  table.SetInts({1, 2});
  std::vector<CStackEntry> row = {Int(5), Int(6), Int(9)};  // the third value is past the row
  // The answer is the new row count, 2 and then 3. Surplus values are dropped, while a row given
  // too few is filled with zeros: the second call hands over only the 5 and appends {5, 0}.
  EXPECT_EQ(context.nInsertArrayRow(table.get(), 0, row.data(), 3, &table.error), 2);
  EXPECT_EQ(table.Ints(), (std::vector<int32_t>{5, 6, 1, 2}));
  EXPECT_EQ(context.nInsertArrayRow(table.get(), -1, row.data(), 1, &table.error), 3);
  EXPECT_EQ(table.Ints(), (std::vector<int32_t>{5, 6, 1, 2, 5, 0}));
}

TEST(ArrayServicesTest, AnArrayValueAddsAllItsRows) {
  CHeldArray list(kTypeInt32, {2});
  list.SetInts({1, 2});
  CHeldArray added(kTypeInt32, {3});
  added.SetInts({7, 8, 9});
  CHeldArray table(kTypeInt32, {1, 2});
  CExecContext& context = list.context;
  CStackEntry value{};
  added->StoreInStackEntry(&value);
  // The three values go in at place 1 in their own order and push the 2 to the end. The index then
  // holds 5, the new count, not the place of the first value added.
  int32_t nIndex = 1;
  ASSERT_NE(context.pAddArrayElements(list.get(), &nIndex, &value, &list.error), nullptr);
  EXPECT_EQ(nIndex, 5);
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 7, 8, 9, 2}));
  CXError error;
  nIndex = -1;
  // Three values do not fit the table's rows of two. With an array as the value the refusal is the
  // size error, whereas a null value on a two-dimensional array gets the one-dimension error in
  // the next test. The table keeps its 2 elements.
  EXPECT_EQ(context.pAddArrayElements(table.get(), &nIndex, &value, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrArrayAppendSize));
  EXPECT_EQ(table->nCount(), 2u);
  value.Clear(&context);
}

TEST(ArrayServicesTest, AddingAndInsertingAreRefused) {
  CHeldArray fixed(kTypeInt32, {2}, kArrayInline);
  CHeldArray table(kTypeInt32, {2, 2});
  CHeldArray cube(kTypeInt32, {2, 2, 2});
  CExecContext& context = table.context;
  // Adding elements wants one dimension, inserting a row accepts one or two, so the 2 by 2 table
  // is refused only for the first and the cube for the second. A null array and an inline one are
  // refused by both, each with its own error.
  const struct {
    CArray* pArray;
    bool bInsertRow;
    int32_t nError;
  } cases[] = {
      {nullptr, false, kErrArrayNotDimensioned}, {fixed.get(), false, kErrArrayFixedSize},
      {table.get(), false, kErrArrayOneDimension}, {nullptr, true, kErrArrayNotDimensioned},
      {fixed.get(), true, kErrArrayFixedSize},     {cube.get(), true, kErrArrayOneOrTwoDimensions},
  };
  for (const auto& c : cases) {
    CXError error;
    int32_t nIndex = -1;
    if (c.bInsertRow) EXPECT_EQ(context.nInsertArrayRow(c.pArray, 0, nullptr, 0, &error), 0);
    else EXPECT_EQ(context.pAddArrayElements(c.pArray, &nIndex, nullptr, &error), nullptr);
    EXPECT_EQ(error.nCode, c.nError);
  }
  // A refusal must come before any change of size, so both arrays still have their first counts.
  EXPECT_EQ(fixed->nCount(), 2u);
  EXPECT_EQ(cube->nCount(), 8u);
}

// Dimensioning a dynamic array held by a variable from the sizes on the stack.
class ArrayDimensionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_array.context.bReserveStack()); }
  void TearDown() override {
    // The slots still on the stack hold references to the variables, so they are popped before the
    // fixture gives up its own.
    m_array.context.PopN(m_array.context.nStackDepth());
    for (CVariable* p : m_variables) p->Release();
  }
  // Pushes the variable's value object and the sizes; answers the service.
  bool bDimension(uint16_t nVariableCode, const std::vector<int32_t>& sizes, int32_t* pnElements, CXError* pError) {
    // The variable's storage is m_pHeld, the pointer to m_array's array, so dimensioning the
    // variable resizes the array the tests look at. The sizes are pushed above the variable's slot
    // in order, the last dimension on top.
    CExecContext& context = m_array.context;
    void* pStorage = &m_pHeld;
    CVariable* pVariable = pAllocVariable(CValueType(nVariableCode, 0), pStorage, nullptr, 0);
    m_variables.push_back(pVariable);
    // Two references are needed: this one goes with the slot and is given back by PopN, the first
    // stays in m_variables until TearDown.
    pVariable->AddRef();
    IVariable* pObject = pVariable;
    (context.m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
    for (int32_t n : sizes) EXPECT_TRUE(context.bPushInt32(n, nullptr));
    const bool bDone = context.bDimensionFromStack(uint32_t(sizes.size()), pnElements, pError);
    // The whole stack is emptied whether the service succeeded or not, so the next call starts
    // with its variable at the bottom.
    context.PopN(context.nStackDepth());
    return bDone;
  }

  CHeldArray m_array{kTypeInt32, {2}};
  // Initialised from m_array, so it has to be declared after it.
  CArray* m_pHeld = m_array.get();
  std::vector<CVariable*> m_variables;
};

TEST_F(ArrayDimensionTest, SizesFromTheStackAtTheBoundsAndOnePast) {
  const struct {
    std::vector<int32_t> sizes;
    bool bDone;
    int32_t nElements;
    int32_t nError;
  } cases[] = {
      {{4}, true, 4, 0},
      {{0}, true, 0, 0},
      {{3, 2}, true, 6, 0},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, true, 2, 0},   // ten dimensions
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false, -1, int32_t(kErrArrayIndexCount)},  // eleven
      {{-1}, false, -1, int32_t(kErrArrayNegative)},
      {{2, -1}, false, -1, int32_t(kErrArrayNegative)},
  };
  for (const auto& c : cases) {
    // The cases share one array, so a refused one must leave the count of the case before it:
    // eleven sizes follow the ten that gave 2 elements, and the count stays 2. The element count
    // given to the caller also keeps its -1 on a refusal. A size of 0 is accepted and gives an
    // empty array.
    const uint32_t nBefore = m_array->nCount();
    CXError error;
    int32_t nElements = -1;
    EXPECT_EQ(bDimension(kVtDynamicArray, c.sizes, &nElements, &error), c.bDone) << c.sizes.size();
    EXPECT_EQ(nElements, c.nElements);
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_EQ(m_array->nCount(), c.bDone ? uint32_t(c.nElements) : nBefore);
  }
}

TEST_F(ArrayDimensionTest, ContentsKeptAndTargetsRefused) {
  ASSERT_TRUE(m_array.context.bSetArrayDimensions(m_array.get(), 1, std::vector<int32_t>{3}.data(), nullptr));
  m_array.SetInts({4, 5, 6});
  int32_t nElements = 0;
  // Growing from 3 to 5 keeps 4, 5, 6 and zeroes the new elements.
  ASSERT_TRUE(bDimension(kVtDynamicArray, {5}, &nElements, nullptr));
  EXPECT_EQ(m_array.Ints(), (std::vector<int32_t>{4, 5, 6, 0, 0}));
  CXError error;
  // The variable code alone decides this refusal: the storage is the same, but an integer variable
  // is no dynamic array.
  EXPECT_FALSE(bDimension(kTypeInt32, {2}, &nElements, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrDimensionNotDynamic));
  CExecContext& context = m_array.context;
  // With the size as the only slot there is no variable beneath it, which is refused like a target
  // of the wrong kind.
  EXPECT_TRUE(context.bPushInt32(2, nullptr));
  EXPECT_FALSE(context.bDimensionFromStack(1, &nElements, &error));  // nothing below the size
  EXPECT_EQ(error.nCode, int32_t(kErrDimensionNotDynamic));
  EXPECT_TRUE(context.bPushInt32(3, nullptr));
  EXPECT_FALSE(context.bDimensionArray(nullptr, 1, &nElements, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrArrayNotDimensioned));
  // None of the three refusals above touched the five elements.
  EXPECT_EQ(m_array->nCount(), 5u);
}

// One search: type, operands, the state before; the index found, the state
// after and the error.
struct SSearchCase {
  int32_t nType;
  std::vector<int32_t> operands;
  int32_t nState;
  int32_t nIndex;
  int32_t nStateAfter;
  int32_t nError;
};

void RunSearches(CHeldArray& array, const std::vector<SSearchCase>& cases) {
  for (const SSearchCase& c : cases) {
    std::vector<CStackEntry> operands;
    for (int32_t n : c.operands) operands.push_back(Int(n));
    CXError error;
    // The index starts at -7, a value no case expects, so an expected -1 shows that the service
    // wrote it, on errors too. A search that finds nothing still succeeds: the answer is false
    // only in the cases that name an error.
    int32_t nState = c.nState, nIndex = -7;
    EXPECT_EQ(array.context.bSearchArray(array.get(), c.nType, operands.data(), uint32_t(operands.size()), &nState,
                                         &nIndex, &error),
              c.nError == 0)
        << "type " << c.nType << " operands " << operands.size();
    EXPECT_EQ(nIndex, c.nIndex) << "type " << c.nType;
    EXPECT_EQ(nState, c.nStateAfter) << "type " << c.nType;
    EXPECT_EQ(error.nCode, c.nError) << "type " << c.nType;
    ClearAll(operands, array.context);
  }
}

TEST(ArraySearchServicesTest, SearchTypesOverOneDimension) {
  CHeldArray list(kTypeInt32, {5});
  // Indexes found are zero-based, while a start operand counts from 1: {3, 3} starts at the third
  // element and finds index 2. The next and previous searches start beside the state, so from
  // state 1 the next 3 is at index 2, and from state 2 the previous one is at 1. Forward and
  // backward searches ignore the state and begin at their own end. They store their result in it,
  // but a search refused with an error leaves it as it was.
  list.SetInts({1, 3, 3, 5, 9});
  RunSearches(list, {
                        {kArraySearchForward, {3}, 4, 1, 1, 0},
                        {kArraySearchForward, {3, 3}, 4, 2, 2, 0},   // from the 1-based start
                        {kArraySearchForward, {4}, 4, -1, -1, 0},
                        {kArraySearchNext, {3}, 1, 2, 2, 0},
                        {kArraySearchNext, {3}, 2, -1, -1, 0},
                        {kArraySearchNext, {1}, -1, -1, -1, 0},     // nothing found before: no search
                        {kArraySearchPrevious, {3}, 2, 1, 1, 0},
                        {kArraySearchPrevious, {1}, 0, -1, -1, 0},  // nothing before the first
                        {kArraySearchBackward, {3}, 0, 2, 2, 0},
                        {kArraySearchBackward, {9}, 0, 4, 4, 0},
                        {kArraySearchSorted, {5}, 8, 3, 8, 0},      // the state is kept
                        {kArraySearchSorted, {4}, 8, -1, 8, int32_t(kErrSearchUnsorted)},
                        {kArraySearchSortedQuiet, {4}, 8, -1, 8, 0},
                        {kArraySearchSortedQuiet, {1}, 8, 0, 8, 0},
                        {kArraySearchForward, {}, 4, -1, 4, int32_t(kErrSearchValueCount)},
                        {kArraySearchForward, {3, 1, 1}, 4, -1, 4, int32_t(kErrCriteriaNotText)},
                        {7, {3}, 4, -1, 4, int32_t(kErrCriteriaNotText)},
                    });
  // An empty array is no error: both directions answer -1 and set the state to -1. Three
  // dimensions are refused before the state is touched, so it stays 0.
  CHeldArray empty(kTypeInt32, {0});
  RunSearches(empty, {{kArraySearchBackward, {3}, 0, -1, -1, 0}, {kArraySearchForward, {3}, 0, -1, -1, 0}});
  CHeldArray cube(kTypeInt32, {1, 1, 1});
  RunSearches(cube, {{kArraySearchForward, {3}, 0, -1, 0, int32_t(kErrArrayOneOrTwoDimensions)}});
}

TEST(ArraySearchServicesTest, StartThatIsNoIntegerIsRefused) {
  CHeldArray list(kTypeInt32, {2});
  list.SetInts({1, 2});
  // The value 2 is in the list, so only the start operand, a text that is no number, can make this
  // search fail.
  std::vector<CStackEntry> operands = {Int(2), Text(u"one")};
  CXError error;
  int32_t nState = -1, nIndex = 0;
  EXPECT_FALSE(list.context.bSearchArray(list.get(), kArraySearchForward, operands.data(), 2, &nState, &nIndex,
                                         &error));
  EXPECT_EQ(error.nCode, int32_t(kErrSearchStart));
  ClearAll(operands, list.context);
}

TEST(ArraySearchServicesTest, ColumnsOfTwoDimensions) {
  CHeldArray table(kTypeInt32, {3, 2});
  // The rows are (1, 10), (2, 20) and (3, 20). The operands are a column counted from 1, the value
  // and an optional start row, also counted from 1. The index found is a row and not an element:
  // {2, 20} gives 1, and starting from row 3 gives 2. A column without a value is refused, as are
  // columns 0 and 3, and each refusal leaves the state at 0.
  table.SetInts({1, 10, 2, 20, 3, 20});
  RunSearches(table, {
                         {kArraySearchForward, {2, 20}, 0, 1, 1, 0},
                         {kArraySearchForward, {2, 20, 3}, 0, 2, 2, 0},
                         {kArraySearchForward, {1, 3}, 0, 2, 2, 0},
                         {kArraySearchBackward, {2, 20}, 0, 2, 2, 0},
                         {kArraySearchForward, {1, 20}, 0, -1, -1, 0},
                         {kArraySearchForward, {0, 20}, 0, -1, 0, int32_t(kErrArrayColumnRange)},
                         {kArraySearchForward, {3, 20}, 0, -1, 0, int32_t(kErrArrayColumnRange)},  // one past
                         {kArraySearchForward, {2}, 0, -1, 0, int32_t(kErrSearchValueCount)},
                     });
}

// Arrays of a structure of two integers a, b and a text s.
class MemberKeysTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The type was made from the structure, so it is released first; the structure is cleared
    // while its last use here still holds it.
    m_type.Release();
    m_pPair->Clear();
    m_pPair->Release();
  }
  void Fill(CHeldArray& array, const std::vector<std::pair<int32_t, int32_t>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Writes a at offset 0 and b at offset 4 of each row straight into the array's memory and
      // leaves the text s alone. Nothing checks the row count, so the array must already have at
      // least as many rows as are given.
      uint8_t* pRow = array->pData() + i * array->nElementSize();
      std::memcpy(pRow, &rows[i].first, 4);
      std::memcpy(pRow + 4, &rows[i].second, 4);
    }
  }
  CMemberScope* m_pPair = arraytest::NewPairStructure();
  // Built from m_pPair, so the order of these two members matters.
  CValueType m_type = arraytest::StructureType(m_pPair);
};

TEST_F(MemberKeysTest, SearchesBySeveralMembers) {
  CHeldArray pairs(m_type, {4});
  // Rows 2 and 3 are equal, which separates the directions and the starts: {2, 7} finds 2 going
  // forward, 3 when started at 4, and b = 7 finds 3 going backward. The rows are also in order by
  // a and then b, as the sorted search for {2, 1} needs.
  Fill(pairs, {{1, 5}, {2, 1}, {2, 7}, {2, 7}});
  const struct {
    int32_t nType;
    const char16_t* pszNames;
    // One value for each name, then at most one start. With two names, one value is too few and
    // four are one too many, and both give the same error.
    std::vector<int32_t> values;
    int32_t nIndex;
    int32_t nError;
  } cases[] = {
      {kArraySearchForward, u"a;b", {2, 7}, 2, 0},
      {kArraySearchForward, u"A;B", {2, 7, 4}, 3, 0},  // names without case, 1-based start
      {kArraySearchBackward, u"b", {7}, 3, 0},
      {kArraySearchForward, u"a;b", {2, 8}, -1, 0},
      {kArraySearchSortedQuiet, u"a;b", {2, 1}, 1, 0},
      {kArraySearchForward, u"a;b", {2}, -1, int32_t(kErrSearchValueCount)},
      {kArraySearchForward, u"a;b", {2, 7, 1, 1}, -1, int32_t(kErrSearchValueCount)},
      {kArraySearchForward, u"c", {2}, -1, int32_t(kErrArrayMemberPath)},
      {kArraySearchForward, u"", {2}, -1, int32_t(kErrCriteriaNotText)},
      {kArraySearchForward, u";", {2}, -1, int32_t(kErrCriteriaNotText)},  // separators name no member
  };
  for (const auto& c : cases) {
    std::vector<CStackEntry> operands = {Text(c.pszNames)};
    for (int32_t n : c.values) operands.push_back(Int(n));
    CXError error;
    int32_t nState = -1, nIndex = -7;
    EXPECT_EQ(pairs.context.bSearchArray(pairs.get(), c.nType, operands.data(), uint32_t(operands.size()), &nState,
                                         &nIndex, &error),
              c.nError == 0);
    EXPECT_EQ(nIndex, c.nIndex);
    EXPECT_EQ(error.nCode, c.nError);
    ClearAll(operands, pairs.context);
  }
  // Member keys need an array of one dimension; the plain column search accepts two.
  CHeldArray grid(m_type, {2, 2});
  std::vector<CStackEntry> operands = {Text(u"a"), Int(1)};
  CXError error;
  int32_t nState = -1, nIndex = 0;
  EXPECT_FALSE(grid.context.bSearchArray(grid.get(), kArraySearchForward, operands.data(), 2, &nState, &nIndex,
                                         &error));
  EXPECT_EQ(error.nCode, int32_t(kErrArrayNeedsOneDimension));
  ClearAll(operands, grid.context);
}

// A dynamic structure as the first operand is compared with whole elements:
// found when it refers to the row's own data, from an optional start, with
// search type 2 only; a structure by value is refused.
TEST_F(MemberKeysTest, AStructureReferenceFindsItsOwnRow) {
  CHeldArray pairs(m_type, {3});
  // All rows hold the same values, so a comparison of contents would find index 0. Finding 1 shows
  // that the data's address decides, and the copy, equal but with data of its own, is not found.
  Fill(pairs, {{1, 5}, {1, 5}, {1, 5}});
  CStructRef* pSecond = CStructRef::pFind(pairs->pData() + pairs->nElementSize(), m_pPair);
  CStructRef* pCopy = CStructRef::pNewCopy(pairs->pData(), m_pPair, &pairs.context, nullptr);
  ASSERT_TRUE(pSecond && pCopy);
  const struct {
    const char* what;
    CStructRef* pSought;
    int32_t nType;
    std::vector<int32_t> start;  // the 1-based start operand, when given
    int32_t nIndex;
    int32_t nError;
  } cases[] = {
      {"its row", pSecond, kArraySearchForward, {}, 1, 0},
      {"from its row", pSecond, kArraySearchForward, {2}, 1, 0},
      {"from the row after it", pSecond, kArraySearchForward, {3}, -1, 0},
      {"an equal copy", pCopy, kArraySearchForward, {}, -1, 0},
      {"search type 3", pSecond, kArraySearchNext, {}, -1, int32_t(kErrCriteriaNotText)},
      {"search type 1", pSecond, kArraySearchSorted, {}, -1, int32_t(kErrCriteriaNotText)},
      {"one operand too many", pSecond, kArraySearchForward, {1, 1}, -1, int32_t(kErrCriteriaNotText)},
  };
  for (const auto& c : cases) {
    std::vector<CStackEntry> operands(1);
    c.pSought->StoreInStackEntry(&operands[0]);
    for (int32_t n : c.start) operands.push_back(Int(n));
    CXError error;
    // The state starts at 7 to tell the outcomes apart: a successful search replaces it with the
    // index, -1 included, and a refused one leaves 7.
    int32_t nState = 7, nIndex = -7;
    EXPECT_EQ(pairs.context.bSearchArray(pairs.get(), c.nType, operands.data(), uint32_t(operands.size()), &nState,
                                         &nIndex, &error),
              c.nError == 0)
        << c.what;
    EXPECT_EQ(nIndex, c.nIndex) << c.what;
    EXPECT_EQ(error.nCode, c.nError) << c.what;
    EXPECT_EQ(nState, c.nError == 0 ? c.nIndex : 7) << c.what << ": the state is the result";
    ClearAll(operands, pairs.context);
  }
  std::vector<CStackEntry> operands(1);
  const uint8_t* pRow = pairs->pData();
  // This slot points at the first row's data but is marked as a structure by value, so it is
  // refused although that row is in the array.
  operands[0].SetRaw(kVtStructure, &pRow, sizeof pRow, 0);
  CXError error;
  int32_t nState = -1, nIndex = 0;
  EXPECT_FALSE(pairs.context.bSearchArray(pairs.get(), kArraySearchForward, operands.data(), 1, &nState, &nIndex,
                                          &error));
  EXPECT_EQ(error.nCode, int32_t(kErrWholeStructureNotDynamic));
  pCopy->Release(nullptr);
  pSecond->Release(nullptr);
}

TEST_F(MemberKeysTest, SortKeysWithTheirDirections) {
  CExecContext context;
  std::vector<SSortCriterion> keys;
  // The keys keep the order of the text and the sign gives the direction: "-b;+a" yields b at
  // offset 4 descending, then a at offset 0 ascending.
  ASSERT_EQ(context.nPrepareSortKeys(m_type, u"-b;+a", &keys, nullptr), kSortKeysMembers);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].nOffset, 4u);
  EXPECT_FALSE(keys[0].bAscending);
  EXPECT_EQ(keys[1].nOffset, 0u);
  EXPECT_TRUE(keys[1].bAscending);
  // A wrong plain name and a wrong dotted path raise the same error but answer differently, so a
  // caller can tell from the answer that paths were in use.
  const struct {
    CValueType type;
    const char16_t* pszText;
    int32_t nAnswer;
    int32_t nError;
  } refusals[] = {
      {CValueType(kTypeInt32, 0), u"a", kSortKeysFailed, int32_t(kErrSortKeysNoMembers)},
      {CValueType(kVtAnyClass, 0), u"a", kSortKeysFailed, int32_t(kErrArraySumAnyClass)},
      {m_type, u"a;zz", kSortKeysFailed, int32_t(kErrArrayMemberPath)},
      {m_type, u"a.x", kSortKeysPathsFailed, int32_t(kErrArrayMemberPath)},
  };
  for (const auto& c : refusals) {
    CXError error;
    std::vector<SSortCriterion> none;
    EXPECT_EQ(context.nPrepareSortKeys(c.type, c.pszText, &none, &error), c.nAnswer);
    EXPECT_EQ(error.nCode, c.nError);
  }
  // Without an error object nothing is reported.
  EXPECT_EQ(context.nPrepareSortKeys(CValueType(kTypeInt32, 0), u"a", &keys, nullptr), kSortKeysFailed);
}

TEST_F(MemberKeysTest, MemberKeysConvertTheirValues) {
  CExecContext context;
  // Empty names between separators are dropped, leaving two, and the minus stays with b, since the
  // key made from the list is descending.
  const std::u16string names = MemberNameList(u";-b;;a;");
  EXPECT_EQ(nNamesInList(names.c_str()), 2u);
  std::vector<CStackEntry> values = {Text(u"12"), Int(3)};
  SSortCriterion keys[2];
  const CStackEntry* pValues[2] = {};
  // The given offset 100 is added to the member's own, so b ends at 100 + 4 = 104. The values are
  // converted in place to the type of their member: the text "12" becomes the integer 12 in the
  // same slot, and pValues points into the caller's vector, which must therefore outlive the keys'
  // use.
  ASSERT_TRUE(context.bPrepareMemberKeys(m_type, 100, names.c_str(), keys, values.data(), pValues, nullptr));
  EXPECT_EQ(keys[0].nOffset, 104u);
  EXPECT_FALSE(keys[0].bAscending);
  EXPECT_EQ(values[0].nKind(), kTypeInt32);
  EXPECT_EQ(values[0].Get<int32_t>(), 12);
  EXPECT_EQ(pValues[1], &values[1]);
  // With null for the values only the keys are prepared, here for the text member s.
  EXPECT_TRUE(context.bPrepareMemberKeys(m_type, 0, MemberNameList(u"s").c_str(), keys, nullptr, nullptr, nullptr));
  EXPECT_EQ(keys[0].type.nCode(), kTypeString);
  CXError error;
  EXPECT_FALSE(context.bPrepareMemberKeys(m_type, 0, MemberNameList(u"a;zz").c_str(), keys, nullptr, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrArrayMemberPath));
  ClearAll(values, context);
}

// Procedures called back on elements: (element, extra) answers
// element - extra; Silent answers nothing.
class ElementCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project.Add(
        Callback(u"Difference", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_RETURN_VALUE"));
    m_project.Add(Callback(u"Silent", 2, "OP_RETURN"));
    ASSERT_TRUE(m_project.bBuild());
    m_project.Attach(m_harness.context);
  }
  static sourcetest::SProcedureSpec Callback(const char16_t* name, uint32_t number, std::string text) {
    sourcetest::SProcedureSpec spec;
    spec.name = name;
    spec.nObjectLow = number;
    spec.nMandatory = spec.nDeclared = 2;
    spec.locals = {{8, 0}, {8, 0}};
    // Both parameters are by reference, so the procedure works on the elements handed to it, and
    // its typed pushes read through them.
    spec.byReference = {0, 1};
    spec.text = std::move(text);
    return spec;
  }
  sourcetest::CProcedureProject m_project;
  CInterpreterHarness m_harness;
};

TEST_F(ElementCallbackTest, ElementsAndViewsAreHandedToTheProcedure) {
  CExecContext& context = m_harness.context;
  int32_t anElements[2] = {10, 4};
  const CValueType intType(kTypeInt32, 0);
  const struct {
    uint32_t nProcedure;
    int32_t nExtra;
    bool bDone;
    int32_t nAnswer;
    int32_t nError;
  } cases[] = {{1, 3, true, 7, 0}, {1, 12, true, -2, 0}, {2, 3, false, 0, int32_t(kErrCompareResult)}};
  for (const auto& c : cases) {
    // The error belongs to the context shared by all cases, so one left by an earlier case would
    // be compared here.
    context.m_clError.Reset();
    SCallbackProcedure record;
    record.pProcedure = m_project.pEntry(c.nProcedure);
    const CStackEntry extra = Int(c.nExtra);
    int32_t nAnswer = 0;
    // The element comes first and the extra value second: 10 - 3 = 7 and 10 - 12 = -2. Silent
    // returns no value, which is an error for a callback that must answer an integer; the answer
    // then stays 0. The stack is empty again in each case.
    EXPECT_EQ(context.bCallElementProcedure(&record, reinterpret_cast<uint8_t*>(&anElements[0]), intType, &extra, 1,
                                            &nAnswer),
              c.bDone);
    EXPECT_EQ(nAnswer, c.nAnswer);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
  const SVariableView views[2] = {{intType, reinterpret_cast<uint8_t*>(&anElements[0])},
                                  {intType, reinterpret_cast<uint8_t*>(&anElements[1])}};
  // Two views take three slots, one more than the arguments. The call that follows uses them up,
  // giving 10 - 4 = 6 and an empty stack.
  ASSERT_TRUE(context.bPushVariableViews(2, views));
  EXPECT_EQ(context.nStackDepth(), 3u);
  int32_t nAnswer = 0;
  EXPECT_TRUE(context.bCallIntProcedure(nullptr, m_project.pEntry(1), 2, &nAnswer));
  EXPECT_EQ(nAnswer, 6);
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_FALSE(context.bCallElementProcedure(nullptr, nullptr, intType, nullptr, 0, &nAnswer));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrCompareResult));
}

TEST(HeldValueConversionTest, AVariantHeldBelowTheOperandsChangesItsType) {
  CInterpreterHarness h;
  CExecContext& context = h.context;
  alignas(8) uint8_t storage[64] = {};
  CVariable* pVariant = pAllocVariable(CValueType(kTypeVariant, 0), storage, nullptr, kAllocOwnCode);
  CXError error;
  ASSERT_EQ(pVariant->bInitVariable(0, nullptr, &error), 1);
  ASSERT_TRUE(pVariant->bSetPropriete(Int(25), nullptr, &error, 0));
  // The slot gets a reference of its own, which PopN gives back, so the variable can still be used
  // and released at the end.
  pVariant->AddRef();
  IVariable* pObject = pVariant;
  (context.m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  ASSERT_TRUE(context.bPushInt32(1, nullptr));
  ASSERT_TRUE(context.bPushInt32(2, nullptr));
  // The conversion looks past the two operands to the third slot from the top and changes the
  // variable held there, so the integer 25 reads as the text "25" afterwards.
  EXPECT_TRUE(context.bConvertHeldValue(kTypeString, &error));
  EXPECT_EQ(pVariant->nGetTypeCode(&context), kTypeString);
  CRefString text;
  ASSERT_TRUE(pVariant->GetText(&text, &context, &error));
  EXPECT_EQ(std::u16string(text.pszGet()), u"25");
  context.PopN(3);
  // A plain value below the operands is left alone.
  for (int32_t n : {7, 1, 2}) ASSERT_TRUE(context.bPushInt32(n, nullptr));
  // Success is answered here too: 7 is no variable object, so there is nothing to convert and it
  // stays an integer.
  EXPECT_TRUE(context.bConvertHeldValue(kTypeString, &error));
  EXPECT_EQ(context.m_pStackTop[-3].nKind(), kTypeInt32);
  context.PopN(3);
  // The content lives in the local storage array, so it is freed while the variable that describes
  // it still exists.
  pVariant->FreeVariableStorage();
  pVariant->Release();
}

TEST(HeldValueConversionTest, TheSlotBelowTheTopAsBytes) {
  CInterpreterHarness h;
  CExecContext& context = h.context;
  ASSERT_TRUE(context.bPushAnsiString("abc", nullptr));
  // The service reads the slot below the top, so something must lie above the text. The buffer
  // holds its three bytes without a terminating zero.
  ASSERT_TRUE(context.bPushInt32(0, nullptr));
  CRefString buffer;
  CXError error;
  ASSERT_TRUE(context.bTopAsBuffer(&buffer, &error)) << error.nCode;
  ASSERT_EQ(buffer.nByteLength(), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.pBytes()), 3), "abc");
  context.PopN(2);
  EXPECT_FALSE(context.bTopAsBuffer(&buffer, &error)) << "nothing below the top";
}

}  // namespace
