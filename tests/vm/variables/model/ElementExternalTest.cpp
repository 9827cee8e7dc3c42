/*
 * Checks the interface a variable gives out for reading its shape, members and written value and
 * for resizing its array. A test builds a value type, hands it to SVariable, which consumes its
 * reference, and asks that variable for an interface bound to a context or to none. The
 * description tests read shape codes, dimension words and member names, while the array tests
 * change dimensions and compare sizes and elements afterwards. Where a context was given, refused
 * changes leave their error code in it. Interfaces from pGetExternal hold a reference on their
 * variable, so they are released before the fixture gives the variable up.
 */
#include "vm/variables/model/ElementExternal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"

#include "tests/vm/variables/model/CompositeFixtures.h"

using namespace composite;

namespace {

// An array type of the element type (its reference is handed over) and
// dimensions: fixed (34), or dynamic (4130), whose variable holds no array
// when declared without dimensions.
CValueType ArrayOf(CValueType element, std::initializer_list<int32_t> sizes, uint16_t nCode) {
  // With an empty size list the count is 0, and bSetDimensions must still accept it: that is how
  // the tables build a dynamic array without dimensions. The description is given the element type
  // before the local reference to that type is released.
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(element);
  element.Release();
  std::vector<int32_t> dims(sizes);
  EXPECT_TRUE(pDescription->bSetDimensions(uint32_t(dims.size()), dims.data(), nullptr));
  return TypeWith(nCode, pDescription);
}
CValueType FixedArrayOf(CValueType element, std::initializer_list<int32_t> sizes) { return ArrayOf(element, sizes, 34); }
CValueType DynamicArrayOf(CValueType element, std::initializer_list<int32_t> sizes) {
  return ArrayOf(element, sizes, 4130);
}

// The variable's cached-by-call interface, released at the end.
struct SExternal {
  // The null context means a refused change is reported by the return value alone. Declare this
  // after the SVariable it reads, so that it is destroyed first. Used as a temporary, as in
  // SExternal(x.p)->nCheckIndex(0), it lives until the end of the full expression, which is long
  // enough for the call.
  explicit SExternal(CVariable* pVariable) : p(pVariable->pGetExternal(nullptr)) {}
  ~SExternal() { p->Release(); }
  IElementExternal* operator->() const { return p; }
  IElementExternal* p;
};

// Word 5 is the first dimension and word 6 the second, or 0 when there is none. Sizes {2, 3, 4}
// therefore give 2 and 3, the third size shows in neither word, and the shape is unknown.
// Structures have a shape of their own on one level only; {2, 2} of them is unknown too, though
// both words are still filled.
TEST(ElementExternalDescriptions, AFixedArrayGivesItsShapeAndItsDescriptionsWords) {
  SClass point(u"POINT", 2);
  const struct {
    const char* name;
    CValueType type;
    uint32_t shape;
    uint32_t word5;
    uint32_t word6;
    uint16_t elementType;
  } cases[] = {
      {"not an array", CValueType(8, 0), kShapeNone, 0, 0, 0},
      {"one level", FixedArrayOf(CValueType(8, 0), {5}), kShapeArray, 5, 0, 8},
      {"two levels", FixedArrayOf(CValueType(12, 0), {3, 4}), kShapeTwoLevelArray, 3, 4, 12},
      {"three levels", FixedArrayOf(CValueType(8, 0), {2, 3, 4}), kShapeUnknown, 2, 3, 8},
      {"structures", FixedArrayOf(point.Type(36), {4}), kShapeStructure, 4, 0, 36},
      {"structures on two levels", FixedArrayOf(point.Type(36), {2, 2}), kShapeUnknown, 2, 2, 36},
      {"dynamic array, one level", DynamicArrayOf(CValueType(8, 0), {3}), kShapeArray, 3, 0, 8},
      {"dynamic array, two levels", DynamicArrayOf(CValueType(12, 0), {2, 5}), kShapeTwoLevelArray, 2, 5, 12},
      {"dynamic array of structures", DynamicArrayOf(point.Type(36), {6}), kShapeStructure, 6, 0, 36},
      {"dynamic array without dimensions", DynamicArrayOf(CValueType(8, 0), {}), kShapeUnknown, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SVariable releases the type it is given, which uses up the one reference the row owns. A row
    // can therefore make a single variable.
    SVariable variable(c.type);
    SExternal external(variable.p);
    EXPECT_EQ(external->nGetShape(), c.shape);
    EXPECT_EQ(external->bIsNotPlainArray(), c.shape != kShapeArray);
    EXPECT_EQ(external->nDescriptionWord5(), c.word5);
    EXPECT_EQ(external->nDescriptionWord6(), c.word6);
    EXPECT_EQ(external->nDescriptionType(), c.elementType);
    const auto* pFields = static_cast<const int32_t*>(external->pDescriptionFields());
    // The pointer is null exactly where the first dimension is 0: for a value that is no array and
    // for a dynamic array without dimensions.
    ASSERT_EQ(pFields != nullptr, c.word5 != 0);
    // The second field is read for one-level arrays as well, so it has to be readable and 0 there:
    // {5} must give 0, {3, 4} must give 4.
    if (pFields) EXPECT_EQ(uint32_t(pFields[1]), c.word6) << "the fields begin with the first dimension";
  }
}

TEST(ElementExternalDescriptions, TheIndexCheckBoundsTheFirstDimensionOfATwoLevelArray) {
  // Fixed and dynamic arrays must give the same answers.
  for (const uint16_t nCode : {34, 4130}) {
    SCOPED_TRACE(nCode);
    SVariable twoLevels(ArrayOf(CValueType(8, 0), {3, 4}, nCode));
    SExternal external(twoLevels.p);
    const struct {
      int32_t index;
      // With sizes {3, 4} the last valid index is 2. Index 3 is refused although it would fit the
      // second dimension.
      int32_t answer;
    } cases[] = {{-1, kCheckOutOfRange}, {0, kCheckDone}, {2, kCheckDone}, {3, kCheckOutOfRange}};
    for (const auto& c : cases) EXPECT_EQ(external->nCheckIndex(c.index), c.answer) << c.index;
    SVariable oneLevel(ArrayOf(CValueType(8, 0), {3}, nCode));
    // Index 0 lies inside the array, yet the answer is that the check does not apply: it depends
    // on the number of levels before the index matters.
    EXPECT_EQ(SExternal(oneLevel.p)->nCheckIndex(0), kCheckNotApplicable);
  }
}

TEST(ElementExternalDescriptions, AMembersTypeIsFoundInAnArrayOfStructures) {
  SClass point(u"POINT", 2);
  // Member b gets another type, so the old one is released before it is overwritten. The new code
  // carries the extra bit 0x0100, and the expected answer of plain 12 shows that the bit is left
  // out of the reported type.
  point.p->m_variables[1]->type.Release();
  point.p->m_variables[1]->type = CValueType(12 | 0x0100, 0);
  SVariable structures(FixedArrayOf(point.Type(36), {4}));
  SExternal external(structures.p);
  const struct {
    const char16_t* member;
    int32_t answer;
    // Asking for B finds the member named b, so case does not matter. A null name is answered as
    // not found, like the unknown name c.
    uint16_t type;
  } cases[] = {{u"a", kCheckDone, 8}, {u"B", kCheckDone, 12}, {u"c", kCheckNotFound, 0}, {nullptr, kCheckNotFound, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    uint16_t nType = 0;
    EXPECT_EQ(external->nMemberType(c.member, &nType), c.answer);
    EXPECT_EQ(external->nMemberTypeOf(c.member, &nType), c.answer);
    // Read after both calls, this is the value the second one left. It starts at 0, so the rows
    // that find nothing require only that it is still 0 at the end.
    EXPECT_EQ(nType, c.type);
  }
  // Elements without members give a different answer from a structure lacking the name: not
  // applicable instead of not found.
  SVariable numbers(FixedArrayOf(CValueType(8, 0), {4}));
  uint16_t nType = 0;
  EXPECT_EQ(SExternal(numbers.p)->nMemberType(u"a", &nType), kCheckNotApplicable);
}

TEST(ElementExternalDescriptions, AStructuresMemberNamesLeaveOutItsStaticMembers) {
  SClass point(u"POINT", 3);
  // Of a, b and c, b becomes static. The indexes close up over the gap, so c is expected at 1 and
  // index 2 is already past the end.
  point.p->m_variables[1]->nFlags |= kMemberStatic;
  SVariable structure(point.Type(36));
  SExternal external(structure.p);
  ASSERT_EQ(external->nMemberCount(), 2);
  EXPECT_EQ(external->nMemberCount(), 2) << "the list is made once";
  EXPECT_EQ(std::u16string(external->pszMemberName(0)), u"a");
  EXPECT_EQ(std::u16string(external->pszMemberName(1)), u"c");
  EXPECT_TRUE(external->pszMemberName(2) == nullptr) << "index equal to the count";
  EXPECT_TRUE(external->pszMemberName(-1) == nullptr);
  SVariable number(CValueType(8, 0));
  SExternal plain(number.p);
  // The count is -1, not 0, for a value that has no member list.
  EXPECT_EQ(plain->nMemberCount(), -1);
  EXPECT_TRUE(plain->pszMemberName(0) == nullptr);
}

// Where the member list comes from: the type of a structure held inline or
// by reference, a dynamic array's elements; not a fixed array's.
TEST(ElementExternalDescriptions, TheMemberListComesFromAStructureOrTheElementsOfADynamicArray) {
  SClass point(u"POINT", 3);
  // Here a is the static member, so the lists that exist hold b and c, with b at index 0.
  point.p->m_variables[0]->nFlags |= kMemberStatic;
  const struct {
    const char* name;
    CValueType type;
    int32_t count;
  } cases[] = {
      {"structure", point.Type(36), 2},
      {"structure held by reference", point.Type(4132), 2},
      {"dynamic array of structures", DynamicArrayOf(point.Type(36), {2}), 2},
      {"dynamic array of numbers", DynamicArrayOf(CValueType(8, 0), {2}), -1},
      {"dynamic array of arrays", DynamicArrayOf(FixedArrayOf(CValueType(8, 0), {3}), {2}), -1},
      {"dynamic array without dimensions", DynamicArrayOf(point.Type(36), {}), -1},
      {"fixed array of structures", FixedArrayOf(point.Type(36), {2}), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable is only declared and given no value, so for a structure held by reference the
    // names must come from its type. A dynamic array without dimensions has no list even though
    // its element type is a structure.
    SVariable variable(c.type);
    SExternal external(variable.p);
    ASSERT_EQ(external->nMemberCount(), c.count);
    if (c.count < 0) continue;
    EXPECT_EQ(std::u16string(external->pszMemberName(0)), u"b");
    EXPECT_EQ(std::u16string(external->pszMemberName(1)), u"c");
    EXPECT_TRUE(external->pszMemberName(2) == nullptr);
  }
}

TEST(ElementExternalDescriptions, AVariableHandsEachCallerAnInterfaceThatHoldsIt) {
  SVariable number(CValueType(8, 0));
  IElementExternal* pFirst = number.p->pGetExternal(nullptr);
  IElementExternal* pSecond = number.p->pGetExternal(nullptr);
  ASSERT_NE(pFirst, nullptr);
  // One reference is the fixture's own and each of the two interfaces adds one.
  EXPECT_EQ(number.p->nRefCount(), 3);
  // This answers 0 while the second interface is still out, so the two are not counted together.
  EXPECT_EQ(pFirst->Release(), 0);
  EXPECT_EQ(pSecond->Release(), 0);
  EXPECT_EQ(number.p->nRefCount(), 1);
  // Since this interface adds no reference, it must be released while the variable still exists.
  IElementExternal* pNew = number.p->pNewExternal(nullptr);
  EXPECT_EQ(number.p->nRefCount(), 1) << "a new interface does not hold the variable";
  EXPECT_EQ(pNew->Release(), 0);
}

TEST(ElementExternalDescriptions, TheValuesWrittenFormGoesThroughTheInterface) {
  SVariable source(CValueType(8, 0));
  SEntry value;
  value.e.SetInt32(41);
  ASSERT_TRUE(source.bSet(value));
  CRefString written;
  int32_t nForm = 0;
  // The form set by the write is passed on to the read, together with the text.
  ASSERT_TRUE(SExternal(source.p)->bWriteValue(&written, 0, nullptr, &nForm));
  SVariable target(CValueType(8, 0));
  ASSERT_TRUE(SExternal(target.p)->bReadValue(written, 0, nullptr, &nForm));
  EXPECT_EQ(target.Int(), 41);
  SVariable text(CValueType(16, 0));
  // The text and form that a variable of code 8 has just accepted are refused by one of code 16.
  EXPECT_FALSE(SExternal(text.p)->bReadValue(written, 0, nullptr, &nForm)) << "another type code is refused";
}

// A dynamic array of 32-bit integers holding 1, 2, ... in storage order,
// seen through an interface with a context of its own.
struct SNumbers {
  // The sizes must not be empty, because a dynamic array without dimensions holds no array for
  // pArray to return. A size of 0 is fine: the count is 0 and nothing is stored. Offsets are in
  // bytes, 4 for each element.
  explicit SNumbers(std::initializer_list<int32_t> sizes) : variable(DynamicArrayOf(CValueType(8, 0), sizes)) {
    for (uint32_t i = 0; i < pArray()->nCount(); ++i) StoreStorage(pArray()->pData() + 4 * i, int32_t(i + 1));
    p = variable.p->pGetExternal(&context);
  }
  ~SNumbers() { p->Release(); }
  // Fetched from the variable's storage at each call, so a change that puts another array there is
  // seen.
  CArray* pArray() const { return variable.pHeld<CArray>(); }
  // The braces hold two pointers, which cannot become integers, so the vector is built from the
  // range between them and not from a list of two values.
  std::vector<int32_t> Sizes() const { return {pArray()->pSizes(), pArray()->pSizes() + pArray()->nDimensions()}; }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> values;
    for (uint32_t i = 0; i < pArray()->nCount(); ++i) values.push_back(LoadStorage<int32_t>(pArray()->pData() + 4 * i));
    return values;
  }
  // Declared before the variable, so it is destroyed after it; the interface that was given its
  // address is released earlier still, in the destructor's body.
  CExecContext context;
  SVariable variable;
  IElementExternal* p;
};

using ArrayChange = std::function<bool(IElementExternal*)>;
// These functions fix the sizes now and take the interface later, so a table row can describe a
// change before its array exists.
ArrayChange Empty() { return [](IElementExternal* p) { return p->bEmptyArray(); }; }
ArrayChange EmptyKeepingColumns() { return [](IElementExternal* p) { return p->bEmptyArrayKeepingColumns(); }; }
ArrayChange ToOne(int32_t a) { return [a](IElementExternal* p) { return p->bResizeToOne(a); }; }
ArrayChange ToTwo(int32_t a, int32_t b) { return [a, b](IElementExternal* p) { return p->bResizeToTwo(a, b); }; }
ArrayChange Rows(int32_t a) { return [a](IElementExternal* p) { return p->bResizeRows(a); }; }

// With 32-bit elements a row (a stride) may take at most INT32_MAX bytes.
constexpr int32_t kLongestRow = INT32_MAX / 4;

// Elements keep their row and column, not their place in storage. From (2, 3) the rows are 1 2 3
// and 4 5 6; changed to (3, 2) they become 1 2, 4 5 and a new row of zeros, so 3 and 6 are
// dropped. Emptying sets both sizes to 0, while keeping columns leaves (0, 3).
TEST(ElementExternalArrays, ADynamicArrayIsEmptiedOrResizedKeepingTheElementsThatFit) {
  const struct {
    const char* name;
    std::initializer_list<int32_t> start;
    ArrayChange change;
    std::vector<int32_t> sizes;
    std::vector<int32_t> values;
  } cases[] = {
      {"empty", {3}, Empty(), {0}, {}},
      {"empty, two levels", {2, 3}, Empty(), {0, 0}, {}},
      {"empty keeping columns", {2, 3}, EmptyKeepingColumns(), {0, 3}, {}},
      {"empty keeping columns, one level", {3}, EmptyKeepingColumns(), {0}, {}},
      {"empty an empty array", {0}, Empty(), {0}, {}},
      {"one level to 0", {3}, ToOne(0), {0}, {}},
      {"one level to 1", {3}, ToOne(1), {1}, {1}},
      {"one level to 3", {3}, ToOne(3), {3}, {1, 2, 3}},
      {"one level to 5", {3}, ToOne(5), {5}, {1, 2, 3, 0, 0}},
      {"two levels to (3, 2)", {2, 3}, ToTwo(3, 2), {3, 2}, {1, 2, 4, 5, 0, 0}},
      {"two levels to (1, 1)", {2, 3}, ToTwo(1, 1), {1, 1}, {1}},
      {"two levels to (0, the longest row)", {2, 3}, ToTwo(0, kLongestRow), {0, kLongestRow}, {}},
      {"rows to 3", {2, 3}, Rows(3), {3, 3}, {1, 2, 3, 4, 5, 6, 0, 0, 0}},
      {"rows to 1", {2, 3}, Rows(1), {1, 3}, {1, 2, 3}},
      {"rows to 0", {2, 3}, Rows(0), {0, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SNumbers numbers(c.start);
    ASSERT_TRUE(c.change(numbers.p));
    EXPECT_FALSE(numbers.context.m_clError.bIsError());
    EXPECT_EQ(numbers.Sizes(), c.sizes);
    EXPECT_EQ(numbers.Values(), c.values);
    // The interface was obtained before the change, so it must not answer from a shape remembered
    // at that time.
    EXPECT_EQ(numbers.p->nDescriptionWord5(), uint32_t(c.sizes[0])) << "the interface sees the new shape";
  }
}

// kLongestRow is 536870911 elements, or 2147483644 bytes. One more needs 2147483648, just past
// INT32_MAX, and is refused even with 0 rows, where there would be no elements to hold.
TEST(ElementExternalArrays, ARefusedChangeLeavesTheArrayAsItWasAndTellsTheContextWhy) {
  const struct {
    const char* name;
    std::initializer_list<int32_t> start;
    ArrayChange change;
    int32_t error;
  } cases[] = {
      {"one level to -1", {3}, ToOne(-1), kErrArrayNegative},
      {"one level past the longest row", {3}, ToOne(kLongestRow + 1), kErrArrayNoMemory},
      {"two levels to (-1, 1)", {2, 3}, ToTwo(-1, 1), kErrArrayNegative},
      {"two levels to (1, -1)", {2, 3}, ToTwo(1, -1), kErrArrayNegative},
      {"two levels to (0, one past the longest row)", {2, 3}, ToTwo(0, kLongestRow + 1), kErrArrayNoMemory},
      {"rows to -1", {2, 3}, Rows(-1), kErrArrayNegative},
      // The count is checked by the array; a negative size is refused first.
      {"two levels to one", {2, 3}, ToOne(4), kErrArrayRedimCount},
      {"two levels to one, negative", {2, 3}, ToOne(-1), kErrArrayNegative},
      {"one level to two", {3}, ToTwo(1, 1), kErrArrayRedimCount},
      {"one level, rows", {3}, Rows(1), kErrArrayRedimCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SNumbers numbers(c.start);
    // Both are copies taken before the change, so they still show the old state when compared
    // afterwards.
    const std::vector<int32_t> sizes = numbers.Sizes();
    const std::vector<int32_t> values = numbers.Values();
    EXPECT_FALSE(c.change(numbers.p));
    EXPECT_EQ(numbers.context.m_clError.nCode, c.error);
    EXPECT_EQ(numbers.Sizes(), sizes);
    EXPECT_EQ(numbers.Values(), values);
  }
}

// Every change of shape, on elements that have no dynamic array to change.
TEST(ElementExternalArrays, OnlyADynamicArrayWithDimensionsChangesItsShape) {
  const ArrayChange changes[] = {Empty(), ToOne(2), EmptyKeepingColumns(), ToTwo(2, 2), Rows(2)};
  const struct {
    const char* name;
    CValueType type;
    // A value that is no array refuses the changes too, but leaves the context's code at 0, so
    // callers must look at the return value.
    int32_t error;  // 0: none reported
  } cases[] = {
      {"fixed array", FixedArrayOf(CValueType(8, 0), {3}), kErrArrayFixedSize},
      {"fixed array, two levels", FixedArrayOf(CValueType(8, 0), {2, 2}), kErrArrayFixedSize},
      {"dynamic array without dimensions", DynamicArrayOf(CValueType(8, 0), {}), kErrArrayNotDimensioned},
      {"not an array", CValueType(8, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CExecContext context;
    SVariable variable(c.type);
    IElementExternal* p = variable.p->pGetExternal(&context);
    const uint32_t nShape = p->nGetShape();
    const uint32_t nWord5 = p->nDescriptionWord5();
    for (const ArrayChange& change : changes) {
      // Without the reset, the code left by one change could satisfy the check on the next.
      context.m_clError.Reset();
      EXPECT_FALSE(change(p)) << int(&change - changes);
      EXPECT_EQ(context.m_clError.nCode, c.error) << int(&change - changes);
    }
    EXPECT_EQ(p->nGetShape(), nShape);
    EXPECT_EQ(p->nDescriptionWord5(), nWord5);
    // Released by hand while the variable and the context still exist. The checks above do not
    // stop the test on failure, so this line is reached.
    p->Release();
  }
  // Without a context the refusal is only answered.
  SVariable numbers(DynamicArrayOf(CValueType(8, 0), {3}));
  SExternal external(numbers.p);
  // The refused size must leave the array usable: the next call resizes it from 3 to 4 through the
  // same interface.
  EXPECT_FALSE(external->bResizeToOne(-1));
  EXPECT_TRUE(external->bResizeToOne(4));
  EXPECT_EQ(external->nDescriptionWord5(), 4u);
}

}  // namespace
