/*
 * Drives the collection functions, mostly as interpreted calls by element number, on arrays, fixed
 * arrays and associative arrays. The base fixture keeps the list {5, 6, 7} in local 0, and tests
 * add their own locals from 1 on. In many tables a row works on what the row before left, so the
 * order of the rows is part of the test. Derived fixtures add a seek helper, procedures called for
 * each element and procedures that compare instances. A refused call makes the run fail and leaves
 * its code in gRaised, which is reset before a row whose error is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/collections/CollectionHostServices.h"
#include "vm/builtins/collections/CollectionFunctions.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

using namespace builtincalls;
using arraytest::CHeldArray;

constexpr uint16_t kArrayLocalCode = 4130;
const fixture::CodeBytes kAnyObject = {0x25, 0x40};  // a parameter taking any class instance

class CollectionFamilyTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    list.SetInts({5, 6, 7});
    h.AddObjectLocal(kArrayLocalCode, list.get());
  }
  // Calls the element on the array local with the further argument code.
  bool bCall(uint32_t nElement, const std::string& further, int nFurther, int nSyntax) {
    // The reference to local 0 is pushed first, so it is the first argument and nFurther must not
    // count it.
    return bRunReturning(CallCode("OP_REF_LOCAL 0\n" + further, 1 + nFurther, nElement, nSyntax));
  }

  // Declared here and handed to the harness in SetUp; tests read it directly to see what a call
  // did to the variable's array.
  CHeldArray list{8, {3}};
};

TEST_F(CollectionFamilyTest, TheFunctionsReachTheArrayOfTheVariable) {
  struct Case {
    const char* what;
    uint32_t nElement;
    std::string further;
    int nFurther;
    int32_t nResult;
    std::vector<int32_t> after;
  } cases[] = {
      {"147 counts", 147, "", 0, 3, {5, 6, 7}},
      {"102 appends a value", 102, "OP_PUSH_INT32 9", 1, 4, {5, 6, 7, 9}},
      {"191 appends an empty element", 191, "", 0, 5, {5, 6, 7, 9, 0}},
      {"106 deletes at a position", 106, "OP_PUSH_INT32 1", 1, 1, {6, 7, 9, 0}},
      {"197 as well", 197, "OP_PUSH_INT32 4", 1, 1, {6, 7, 9}},
  };
  // The rows build on one another. The adding functions answer the new element count (4, then 5),
  // the deleting ones answer 1. Positions count from 1: position 4 of {6, 7, 9, 0} is the 0.
  for (const Case& c : cases) {
    ASSERT_TRUE(bCall(c.nElement, c.further, c.nFurther, 0)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult) << c.what;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }
  // Without separators the elements are joined by the default line break. A list has one column,
  // so in the next call the column separator never shows up in the text.
  ASSERT_TRUE(bCall(180, "", 0, 0));
  EXPECT_EQ(ResultText(), u"6\r\n7\r\n9");
  // The line separator, then the column separator.
  ASSERT_TRUE(bCall(180, "OP_PUSH_TEXT t:\";\" d:0\nOP_PUSH_TEXT t:\"|\" d:0", 2, 2));
  EXPECT_EQ(ResultText(), u"6;7;9");
  ASSERT_TRUE(bCall(184, "OP_PUSH_TEXT t:\"/\" d:0", 1, 1));
  EXPECT_EQ(ResultText(), u"6/7/9");
  ASSERT_TRUE(bCall(322, "", 0, 0));
  // Element 322 must leave the elements in place, in contrast to 107 below, which empties the
  // array.
  EXPECT_EQ(list->nCount(), 3u);
  ASSERT_TRUE(bCall(107, "", 0, 0));
  EXPECT_EQ(list->nCount(), 0u);
}

TEST_F(CollectionFamilyTest, ReversingExchangesEachElementWithItsMirror) {
  const std::vector<std::vector<int32_t>> cases[] = {
      {{}, {}}, {{4}, {4}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}},
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
  };
  // Holds all arrays to the end of the test, because the locals added for them stay in the harness
  // while later rows run.
  std::vector<std::unique_ptr<CHeldArray>> arrays;
  for (const auto& c : cases) {
    // The length comes from the values, so the first row makes an array of length 0, which must be
    // reversed without touching anything.
    arrays.push_back(std::make_unique<CHeldArray>(8, std::vector<int32_t>{int32_t(c[0].size())}));
    arrays.back()->SetInts(c[0]);
    h.AddObjectLocal(kArrayLocalCode, arrays.back()->get());
    // The array was already pushed, so the size is the index of its local: the first one is local
    // 1, after the fixture's list.
    const std::string local = "OP_REF_LOCAL " + std::to_string(arrays.size());
    ASSERT_TRUE(bRunReturning(CallCode(local, 1, 301, 0))) << c[0].size() << " " << gRaised.nCode;
    EXPECT_EQ(arrays.back()->Ints(), c[1]) << c[0].size();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(CollectionFamilyTest, ReversingAVariableWithoutArrayLeavesIt) {
  // A plain integer in local 1: the call succeeds and changes nothing, where other functions
  // refuse a variable without an array.
  h.AddLocal(8);
  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 1", 1, 301, 0))) << gRaised.nCode;
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7}));
}

// A fixed array is reversed in the variable's own bytes, line by line.
TEST_F(CollectionFamilyTest, ReversingAFixedArrayExchangesItsLinesInPlace) {
  const struct {
    std::initializer_list<int32_t> sizes;
    std::vector<int32_t> before, after;
  } cases[] = {
      {{1}, {4}, {4}},
      {{2}, {1, 2}, {2, 1}},
      {{5}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
      {{3, 2}, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
      {{2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 6, 7, 8, 1, 2, 3, 4}},
  };
  uint32_t local = 0;
  for (const auto& c : cases) {
    CValueType type = composite::ArrayType(34, c.sizes);
    CVariable* fixed = h.AddTypedLocal(type);
    // The local no longer depends on this type value, so the test gives up its own hold at once.
    type.Release();
    ++local;
    ASSERT_NE(fixed->pGetData(), nullptr);
    // The elements lie one after another in the variable's data, so the test writes and reads them
    // there and not through an array object.
    std::memcpy(fixed->pGetData(), c.before.data(), c.before.size() * sizeof(int32_t));
    ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL " + std::to_string(local), 1, 301, 0))) << gRaised.nCode;
    std::vector<int32_t> after(c.after.size());
    std::memcpy(after.data(), fixed->pGetData(), after.size() * sizeof(int32_t));
    EXPECT_EQ(after, c.after) << c.before.size();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7})) << "the other local is left alone";
}

// A reference to a structure of a fixed array follows it to its new line,
// as it does when the lines of other arrays move.
TEST_F(CollectionFamilyTest, ReversingAFixedArrayOfStructuresMovesTheirReferences) {
  // The structure holds two integers, but only the first is written here; it is enough to tell the
  // lines apart.
  CMemberScope* pScope = arraytest::NewPairStructure();
  auto* pDescription = new CArrayDescription;
  CValueType element = arraytest::StructureType(pScope);
  pDescription->SetElementType(element);
  element.Release();
  const int32_t nLines = 3;
  ASSERT_TRUE(pDescription->bSetDimensions(1, &nLines, nullptr));
  CValueType type = composite::TypeWith(kVtFixedArray, pDescription);
  CVariable* fixed = h.AddTypedLocal(type);
  type.Release();
  auto* pBytes = static_cast<uint8_t*>(fixed->pGetData());
  ASSERT_NE(pBytes, nullptr);
  // The distance in bytes from one line to the next, used below to work out where each structure
  // must end up.
  const size_t nPair = pDescription->nElementSize();
  // The lines start with 10, 11 and 12, so after the reversal the storage must begin with 12.
  for (int32_t i = 0; i < nLines; ++i) StoreStorage(pBytes + size_t(i) * nPair, int32_t(10 + i));
  // The references are taken before the lines move. They are tied to an address, so the reversal
  // has to update them, or they would show whatever structure lands there.
  CStructRef* pFirst = CStructRef::pFind(pBytes, pScope);
  CStructRef* pMiddle = CStructRef::pFind(pBytes + nPair, pScope);
  ASSERT_TRUE(pFirst && pMiddle);

  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 1", 1, 301, 0))) << gRaised.nCode;
  EXPECT_EQ(LoadStorage<int32_t>(pBytes), 12);
  EXPECT_EQ(pFirst->pData(), pBytes + 2 * nPair) << "the first line's structure is now the last";
  // The reference must follow the contents as well as the address: it still reads the 10 it was
  // made on.
  EXPECT_EQ(LoadStorage<int32_t>(pFirst->pData()), 10);
  EXPECT_EQ(pMiddle->pData(), pBytes + nPair) << "the middle line stays";
  // Both references were taken by the test and use the structure's description, so they go before
  // the scope.
  pFirst->Release(nullptr);
  pMiddle->Release(nullptr);
  pScope->Release();
}

TEST_F(CollectionFamilyTest, EditingOrderingAndSearchingThroughTheTable) {
  struct Case {
    const char* what;
    uint32_t nElement;
    std::string further;
    int nFurther;
    int nSyntax;
    std::vector<int32_t> after;
  } cases[] = {
      {"143 on a list takes the first value", 143, "OP_PUSH_INT32 8\nOP_PUSH_INT32 9", 2, 0, {5, 6, 7, 8}},
      {"148 on a list deletes an element", 148, "OP_PUSH_INT32 2", 1, 0, {5, 7, 8}},
      {"144 with mode 0x80000000 exchanges", 144, "OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_PUSH_INT32 -2147483648", 3, 1,
       {8, 7, 5}},
      {"306 exchanges", 306, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2", 2, 0, {7, 8, 5}},
      {"108 orders descending", 108, "OP_PUSH_INT32 2", 1, 1, {8, 7, 5}},
      {"204 orders ascending by default", 204, "", 0, 0, {5, 7, 8}},
      {"105 inserts a value", 105, "OP_PUSH_INT32 1\nOP_PUSH_INT32 4", 2, 0, {4, 5, 7, 8}},
  };
  // Each row edits what the one before left. 143 gets 8 and 9 but a list has room for one value
  // per row, so 9 is dropped. Exchanging positions 1 and 3 turns {5, 7, 8} into {8, 7, 5};
  // inserting 4 before position 1 of {5, 7, 8} gives {4, 5, 7, 8}.
  for (const Case& c : cases) {
    ASSERT_TRUE(bCall(c.nElement, c.further, c.nFurther, c.nSyntax)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }
  // Placed by the ascending order 204 left: first, before the equal one, last.
  const std::pair<int32_t, int32_t> sorted[] = {{1, 1}, {7, 4}, {9, 7}};
  for (const auto& [value, position] : sorted) {
    ASSERT_TRUE(bCall(182, "OP_PUSH_INT32 " + std::to_string(value), 1, 0)) << value;
    EXPECT_EQ(h.result.Get<int32_t>(), position) << value;
  }
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 4, 5, 7, 7, 8, 9}));
  ASSERT_TRUE(bCall(280, "", 0, 0));
  // The sum of the seven elements, 1 + 4 + 5 + 7 + 7 + 8 + 9 = 41, read here as a text.
  EXPECT_EQ(ResultText(), u"41");
  // The text comes before the array in this syntax, and the list is split at the second separator
  // given; in syntax 5 below it is split at the first. The seven old elements are replaced, not
  // added to.
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"1|2\" d:0\nOP_REF_LOCAL 0\nOP_PUSH_TEXT t:\";\" d:0\n"
                                     "OP_PUSH_TEXT t:\"|\" d:0",
                                     4, 181, 2)));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{1, 2})) << "the texts stored in the integer array";
  // The array first: the line separator, then the column separator.
  ASSERT_TRUE(bCall(181, "OP_PUSH_TEXT t:\"6;8\" d:0\nOP_PUSH_TEXT t:\";\" d:0\nOP_PUSH_TEXT t:\"|\" d:0", 3, 5));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{6, 8})) << "the array given first";
  ASSERT_TRUE(bCall(185, "OP_PUSH_TEXT t:\"3|4\" d:0\nOP_PUSH_TEXT t:\"|\" d:0", 2, 1));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{3, 4})) << "the line separator given alone";
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\" 3, 4 ;5\" d:0\nOP_REF_LOCAL 0", 2, 288, 0)));
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{3, 4, 5})) << "the words stored one per element";
  gRaised = SRaised{};
  // The result of the run is not looked at, since only the error that stays behind matters here.
  bCall(193, "", 0, 0);
  EXPECT_EQ(gRaised.nCode, 2330) << "a list refuses the table's request; that error is kept";
}

// Element 210 fills the array from a list as assigning the list does (it
// grows to the list's length); what is no list leaves it as it was.
TEST_F(CollectionFamilyTest, FillingFromAListReplacesTheElements) {
  // The last instruction gathers the values pushed before it into one list, with d giving how
  // many. The whole list therefore counts as a single argument.
  const std::string four = "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\nOP_PUSH_INT32 4\nOP_SERVICE b:4 d:4";
  struct Case {
    const char* what;
    std::string further;
    int nFurther;
    bool bDone;
    int32_t nError;
    std::vector<int32_t> after;
  } cases[] = {
      {"a longer list", four, 1, true, 0, {1, 2, 3, 4}},
      {"a shorter list", "OP_PUSH_INT32 9\nOP_PUSH_INT32 8\nOP_SERVICE b:4 d:2", 1, true, 0, {9, 8, 0, 0}},
      {"no list", "OP_PUSH_INT32 7", 1, false, 2332, {9, 8, 0, 0}},
      {"no argument", "", 0, false, 2332, {9, 8, 0, 0}},
  };
  // The first row grows the array from 3 to 4 elements. The shorter list does not shrink it again:
  // the two elements it does not reach become 0, giving {9, 8, 0, 0}, which the refused rows must
  // then leave alone.
  for (const Case& c : cases) {
    gRaised = SRaised{};
    EXPECT_EQ(bCall(210, c.further, c.nFurther, 0), c.bDone) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }
  // An integer variable is refused earlier and with another code (1162) than an array given
  // something that is no list (2332).
  h.AddLocal(8);
  gRaised = SRaised{};
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1\n" + four, 2, 210, 0))) << "a variable holding no array";
  EXPECT_EQ(gRaised.nCode, 1162);
}

// An associative array answers the functions its own interfaces serve
// (count, clearing) and refuses the others with 1162.
TEST_F(CollectionFamilyTest, AnAssociativeArrayAnswersThroughItsOwnInterfaces) {
  CAssociativeArray* map = pMakeArray(8, 8);
  ASSERT_NE(map, nullptr);
  for (int32_t n : {3, 4}) {
    const CTypedValue key = IntKey(n);
    // The number is both key and value, which is enough for a test that only counts the elements.
    ASSERT_TRUE(map->bAddElement(nullptr, key, key, false, &h.context, nullptr));
  }
  h.AddObjectLocal(62, map);
  const std::string local = "OP_REF_LOCAL 1";
  ASSERT_TRUE(bRunReturning(CallCode(local, 1, 147, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 2);
  gRaised = SRaised{};
  EXPECT_FALSE(bRunReturning(CallCode(local + "\nOP_PUSH_INT32 9", 2, 102, 0)));
  EXPECT_EQ(gRaised.nCode, 1162) << "an associative array has no list interface";
  ASSERT_TRUE(bRunReturning(CallCode(local, 1, 107, 0))) << gRaised.nCode;
  EXPECT_EQ(map->nCount(), 0u);
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7})) << "the array local is not touched";
  // Gives back the reference the test got when it made the array, after its last use of the
  // pointer.
  map->Release();
}

// Elements 256-258 ask the value for an object interface no value of the
// machine offers: each refuses with 1162 and leaves the value as it was.
TEST_F(CollectionFamilyTest, AValueByKindIsRefusedByEveryValue) {
  CAssociativeArray* map = pMakeArray(8, 8);
  ASSERT_NE(map, nullptr);
  h.AddObjectLocal(62, map);
  // Becomes local 2, after the associative array in local 1, as the table of cases below expects.
  h.AddLocal(8);
  struct Case {
    const char* what;
    const char* local;
  } cases[] = {
      {"an array", "OP_REF_LOCAL 0"},
      {"an associative array", "OP_REF_LOCAL 1"},
      {"an integer", "OP_REF_LOCAL 2"},
  };
  // Three elements on three kinds of value: every pair must be refused the same way, so the error
  // is reset inside the inner loop.
  for (uint32_t nElement : {256u, 257u, 258u}) {
    for (const Case& c : cases) {
      gRaised = SRaised{};
      EXPECT_FALSE(bRunReturning(CallCode(std::string(c.local) + "\nOP_PUSH_INT32 1", 2, nElement, 0)))
          << nElement << " " << c.what;
      EXPECT_EQ(gRaised.nCode, 1162) << nElement << " " << c.what;
    }
  }
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(map->nCount(), 0u);
  map->Release();
}

TEST_F(CollectionFamilyTest, ASortedInsertionNeedsAnOrderAndOneDimension) {
  ASSERT_TRUE(bCall(182, "OP_PUSH_INT32 6", 1, 0));
  // The list happens to be ascending, but no sort has set an order on it, and the function does
  // not work one out from the values. The call still succeeds; -1 tells that nothing was inserted.
  EXPECT_EQ(h.result.Get<int32_t>(), -1) << "no order to place it by";
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7}));
  CHeldArray table(8, {2, 2});
  h.AddObjectLocal(kArrayLocalCode, table.get());
  // With two dimensions the call fails with an error instead of answering -1.
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 1", 2, 182, 0)));
  EXPECT_EQ(gRaised.nCode, 2309);
}

TEST_F(CollectionFamilyTest, AFixedArrayKeepsTheRefusalOfItsInterface) {
  CHeldArray fixed(8, {2}, kArrayFixedSize);
  h.AddObjectLocal(kArrayLocalCode, fixed.get());
  // Only the error is checked: clearing would change the size, which a fixed-size array does not
  // allow.
  bRunReturning(CallCode("OP_REF_LOCAL 1", 1, 107, 0));
  EXPECT_EQ(gRaised.nCode, 2344);
}

// A fixed array keeps its elements in the variable's own bytes: they are
// never taken for the address of an array, whatever they hold (the call
// is refused and the elements stay as they were).
TEST_F(CollectionFamilyTest, AnArrayInTheVariablesOwnBytesIsNotReadAsAnAddress) {
  CValueType type = composite::ArrayType(34, {3});
  CVariable* fixed = h.AddTypedLocal(type);
  type.Release();
  ASSERT_NE(fixed->pGetData(), nullptr);
  // The first element is a multiple of 16, so the bytes could pass for an aligned address. Code
  // that followed them as a pointer would read foreign memory instead of refusing the call.
  const int32_t elements[3] = {0x11111110, 2, 3};
  std::memcpy(fixed->pGetData(), elements, sizeof elements);
  for (uint32_t element : {147u, 107u}) {
    EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1", 1, element, 0))) << element;
    EXPECT_NE(gRaised.nCode, 0) << element;
    // Comparing the raw bytes also covers the clearing element, which must not have zeroed
    // anything.
    EXPECT_EQ(std::memcmp(fixed->pGetData(), elements, sizeof elements), 0) << element;
  }
}

// Adding to a dynamic array of one dimension: one value, or every element
// of an array value of one dimension and the same element type (another
// dimension count 2334, another element type 2333). An array of two
// dimensions takes no element: the merge interface refuses an array value
// (2309); the list interface, the fallback for a plain value, refuses too,
// and a fallback's refusal is not the function's error (1162). A refused
// add leaves the array as it was.
TEST_F(CollectionFamilyTest, AddingTakesValuesAndArraysOfTheSameShape) {
  CHeldArray pair(8, {2});
  pair.SetInts({1, 2});
  CHeldArray none(8, {0});
  h.AddObjectLocal(kArrayLocalCode, pair.get());  // local 1
  h.AddObjectLocal(kArrayLocalCode, none.get());  // local 2
  struct Case {
    const char* what;
    std::string further;
    int32_t nResult;
    std::vector<int32_t> after;
  } cases[] = {
      {"a value", "OP_PUSH_INT32 8", 4, {5, 6, 7, 8}},
      {"a list's elements", "OP_PUSH_LOCAL 1", 6, {5, 6, 7, 8, 1, 2}},
      {"an empty list's elements", "OP_PUSH_LOCAL 2", 6, {5, 6, 7, 8, 1, 2}},
  };
  // The answer is the element count after the add, not the number added: 4, then 4 + 2 = 6, and
  // still 6 for the empty list. The array arguments are pushed by value, while the target is
  // passed by reference.
  for (const Case& c : cases) {
    ASSERT_TRUE(bCall(102, c.further, 1, 0)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult) << c.what;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }

  CHeldArray table(8, {1, 2});
  table.SetInts({1, 2});
  // Has the same column count as the table, so it is refused because the target has two dimensions
  // and not because the rows would not fit.
  CHeldArray sameRows(8, {2, 2});
  sameRows.SetInts({3, 4, 5, 6});
  // Has one dimension like the list, which leaves the element type as the only difference.
  CHeldArray texts(16, {2});
  h.AddObjectLocal(kArrayLocalCode, table.get());     // local 3
  h.AddObjectLocal(kArrayLocalCode, sameRows.get());  // local 4
  h.AddObjectLocal(kArrayLocalCode, texts.get());     // local 5
  const struct {
    const char* what;
    std::string call;
    int32_t nError;
    CHeldArray* pArray;
    uint32_t nCount;
  } refused[] = {
      {"another dimension count", CallCode("OP_REF_LOCAL 0\nOP_PUSH_LOCAL 3", 2, 102, 0), 2334, &list, 6},
      {"another element type", CallCode("OP_REF_LOCAL 0\nOP_PUSH_LOCAL 5", 2, 102, 0), 2333, &list, 6},
      {"an array into two dimensions", CallCode("OP_REF_LOCAL 3\nOP_PUSH_LOCAL 4", 2, 102, 0), 2309, &table, 2},
      {"a value into two dimensions", CallCode("OP_REF_LOCAL 3\nOP_PUSH_INT32 1", 2, 102, 0), 1162, &table, 2},
  };
  // By now the list has the six elements the rows above left in it, hence the 6 in the first two
  // rows; the 1 x 2 table counts two.
  for (const auto& c : refused) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(c.call)) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    EXPECT_EQ((*c.pArray)->nCount(), c.nCount) << c.what;
  }
}

// Inserting before a 1-based position: the first, the last and one past
// the last are taken; 0 and two past the last are refused (2304) and change
// nothing.
TEST_F(CollectionFamilyTest, InsertingTakesPositionsUpToOnePastTheLast) {
  struct Case {
    const char* what;
    int32_t nPosition;
    int32_t nError;
    std::vector<int32_t> after;
  } cases[] = {
      {"the first", 1, 0, {1, 5, 6, 7}},
      {"the last", 4, 0, {1, 5, 6, 1, 7}},
      {"one past the last", 6, 0, {1, 5, 6, 1, 7, 1}},
      {"two past the last", 8, 2304, {1, 5, 6, 1, 7, 1}},
      {"before the first", 0, 2304, {1, 5, 6, 1, 7, 1}},
  };
  // The value is 1 in every row and the list grows as they run. After the third insertion it has
  // six elements, so 7 would still be one past the last and 8 is the first position too far.
  for (const Case& c : cases) {
    gRaised = SRaised{};
    const bool bDone = bCall(105, "OP_PUSH_INT32 " + std::to_string(c.nPosition) + "\nOP_PUSH_INT32 1", 2, 0);
    EXPECT_EQ(bDone, c.nError == 0) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    EXPECT_EQ(list.Ints(), c.after) << c.what;
  }
  CHeldArray table(8, {2, 2});
  table.SetInts({1, 2, 3, 4});
  h.AddObjectLocal(kArrayLocalCode, table.get());
  // The table has two rows, so row 3 is one past the last and {5, 6} lands at the end.
  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 3\nOP_PUSH_INT32 5\nOP_PUSH_INT32 6", 4, 146, 0)))
      << gRaised.nCode;
  // One value for two columns: the row is inserted with the second cell left at 0, which gives {7,
  // 0} in front.
  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 1\nOP_PUSH_INT32 7", 3, 146, 0)));
  EXPECT_EQ(table.Ints(), (std::vector<int32_t>{7, 0, 1, 2, 3, 4, 5, 6}));
  gRaised = SRaised{};
  // The table now has four rows, so row 5 would be taken and row 6 is two past the last.
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 6\nOP_PUSH_INT32 7", 3, 146, 0)));
  EXPECT_EQ(gRaised.nCode, 2304);
  EXPECT_EQ(table->nRows(), 4);
}

// A row whose value cannot be stored is taken back out: the array keeps
// its rows, and a fixed-size array refuses the add as its interfaces do.
TEST_F(CollectionFamilyTest, AFailedStoreLeavesNoHalfMadeRow) {
  CHeldArray table(8, {1, 2});
  table.SetInts({1, 2});
  CHeldArray other(8, {1});
  h.AddObjectLocal(kArrayLocalCode, table.get());  // local 1
  h.AddObjectLocal(kArrayLocalCode, other.get());  // local 2
  // In both calls the first value, 3, can be stored and the second, an array, cannot go into an
  // integer cell. The failure comes when the row already exists, first at the end (143), then in
  // front (146).
  const std::string calls[] = {
      CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 3\nOP_PUSH_LOCAL 2", 3, 143, 0),
      CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_PUSH_LOCAL 2", 4, 146, 0),
  };
  for (const std::string& call : calls) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(call));
    EXPECT_NE(gRaised.nCode, 0);
    EXPECT_EQ(table.Ints(), (std::vector<int32_t>{1, 2}));
    // Checked as well as the values, since a row left behind would show in the count of rows.
    EXPECT_EQ(table->nRows(), 1);
  }
  // A fixed-size array is refused by the interface first asked (2344); a
  // refusal of the fallback interface is not the function's error, which
  // is then 1162. An array in a variable's own storage is refused by the
  // services (2326).
  CHeldArray fixed(8, {2}, kArrayFixedSize);
  // Differs from the fixed-size arrays in its flag only; the refusal comes with another code.
  CHeldArray inlineArray(8, {2}, kArrayInline);
  CHeldArray fixedTable(8, {1, 2}, kArrayFixedSize);
  h.AddObjectLocal(kArrayLocalCode, fixed.get());        // local 3
  h.AddObjectLocal(kArrayLocalCode, inlineArray.get());  // local 4
  h.AddObjectLocal(kArrayLocalCode, fixedTable.get());   // local 5
  const struct {
    const char* what;
    std::string call;
    int32_t nError;
    CHeldArray* pArray;
  } refused[] = {
      {"102, a value, fixed", CallCode("OP_REF_LOCAL 3\nOP_PUSH_INT32 1", 2, 102, 0), 1162, &fixed},
      {"143, fixed", CallCode("OP_REF_LOCAL 5\nOP_PUSH_INT32 1", 2, 143, 0), 2344, &fixedTable},
      {"146, fixed", CallCode("OP_REF_LOCAL 5\nOP_PUSH_INT32 1\nOP_PUSH_INT32 1", 3, 146, 0), 2344, &fixedTable},
      {"102, in storage", CallCode("OP_REF_LOCAL 4\nOP_PUSH_INT32 1", 2, 102, 0), 2326, &inlineArray},
      {"146, in storage", CallCode("OP_REF_LOCAL 4\nOP_PUSH_INT32 1\nOP_PUSH_INT32 1", 3, 146, 0), 2326,
       &inlineArray},
  };
  for (const auto& c : refused) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(c.call)) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    // All three arrays hold two elements, whether as a list of two or as one row of two columns,
    // so one number serves for every row.
    EXPECT_EQ((*c.pArray)->nCount(), 2u) << c.what;
  }
}

// A value object (a variable in its slot) gives its value to the new
// element or row; a fixed array's value adds all its elements.
TEST_F(CollectionFamilyTest, AValueObjectGivesItsValueAndAFixedArrayItsElements) {
  CVariable* nine = h.AddLocal(8);
  const int32_t nNine = 9;
  std::memcpy(nine->pGetData(), &nNine, sizeof nNine);
  // Converted to the interface pointer first: the slot has to hold the address of the IVariable
  // part, which need not equal that of the CVariable.
  IVariable* pObject = nine;
  CStackEntry value{};
  value.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  CArrayCollection collection(list.get());
  CXError error;
  // The services are called directly from here on, because the test has to build the stack entry
  // for a value object itself.
  const SCollectionCall call{collection, &h.context, &error};
  CStackEntry result{};
  ASSERT_TRUE(bCollectionAdd(call, &value, &result)) << error.nCode;
  EXPECT_EQ(result.Get<int32_t>(), 4);
  // The add above put the first 9 at the end; this puts one row with one value before position 1,
  // giving 9 at both ends.
  ASSERT_TRUE(bCollectionInsertRow(call, 1, &value, 1)) << error.nCode;
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{9, 5, 6, 7, 9}));

  CValueType fixedType = composite::ArrayType(34, {2});
  CVariable* fixed = h.AddTypedLocal(fixedType);
  fixedType.Release();
  const int32_t fixedInts[2] = {3, 4};
  std::memcpy(fixed->pGetData(), fixedInts, sizeof fixedInts);
  CStackEntry fixedValue{};
  ASSERT_TRUE(fixed->bGetPropriete(&fixedValue, &h.context, &error, 0)) << error.nCode;
  // Makes sure that the value is a fixed array before it is used; another kind would test a
  // different path.
  ASSERT_EQ(fixedValue.nKind(), 34);
  // Both elements go in before position 2 in their own order, so {9, 5, ...} becomes {9, 3, 4, 5,
  // ...}.
  ASSERT_TRUE(bCollectionInsert(call, 2, &fixedValue)) << error.nCode;
  // The value read from the variable belongs to the test and is cleared once the insertion has
  // taken its elements.
  fixedValue.Clear(&h.context);
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{9, 3, 4, 5, 6, 7, 9}));
}

// The arguments of a seek: the search type, then its operands.
std::string SeekArguments(const std::vector<std::string>& operands) {
  std::string code;
  // Line breaks go between the operands only. The Int and Text helpers below add none of their
  // own, and CallCode gets a code text without a break at its end.
  for (const std::string& operand : operands) code += (code.empty() ? "" : "\n") + operand;
  return code;
}
std::string Int(int32_t n) { return "OP_PUSH_INT32 " + std::to_string(n); }
std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0"; }

class SeekTest : public CollectionFamilyTest {
 protected:
  // 103 on the array local with the operands; the 1-based row, or 0 with
  // the error in gRaised.
  int32_t nSeek(int nLocal, const std::vector<std::string>& operands) {
    // Reset for every seek, so that the code seen after an answer of 0 belongs to this call.
    gRaised = SRaised{};
    const std::string code = "OP_REF_LOCAL " + std::to_string(nLocal) + "\n" + SeekArguments(operands);
    // The syntax is 0 throughout; the element works from the number and the kinds of its operands.
    // A failed run gives 0, which cannot be mistaken for a row, as rows count from 1 and a miss is
    // -1.
    if (!bRunReturning(CallCode(code, 1 + int(operands.size()), 103, 0))) return 0;
    return h.result.Get<int32_t>();
  }
};

// Types 3 and 4 go on from the last row found in the same array: type 3
// after nothing found, and type 4 after the first row or nothing found,
// answer -1 without searching; a start operand is taken instead of the
// state. Each array has its own state.
TEST_F(SeekTest, TypesThreeAndFourGoOnFromTheLastFindOfTheArray) {
  CHeldArray rows(8, {5});
  // The value 4 stands in rows 1, 3 and 5 and the value 7 in rows 2 and 4, so each step forward or
  // backward skips a row.
  rows.SetInts({4, 7, 4, 7, 4});
  CHeldArray other(8, {2});
  other.SetInts({7, 7});
  h.AddObjectLocal(kArrayLocalCode, rows.get());   // local 1
  h.AddObjectLocal(kArrayLocalCode, other.get());  // local 2
  const struct {
    const char* what;
    int nLocal;
    std::vector<std::string> operands;
    int32_t nExpected;
  } steps[] = {
      {"3 before any find", 1, {Int(3), Int(4)}, -1},
      {"4 before any find", 1, {Int(4), Int(4)}, -1},
      {"2 from the first", 1, {Int(2), Int(4)}, 1},
      {"3 after row 1", 1, {Int(3), Int(4)}, 3},
      {"3 after row 3", 1, {Int(3), Int(4)}, 5},
      {"3 after the last", 1, {Int(3), Int(4)}, -1},
      {"3 after nothing found", 1, {Int(3), Int(4)}, -1},
      {"5 from the last", 1, {Int(5), Int(7)}, 4},
      {"another array's find", 2, {Int(2), Int(7)}, 1},
      {"4 after row 4", 1, {Int(4), Int(7)}, 2},
      {"4 after row 2", 1, {Int(4), Int(7)}, -1},
      {"4 after nothing found", 1, {Int(4), Int(4)}, -1},
      {"2 again", 1, {Int(2), Int(4)}, 1},
      {"4 after the first row", 1, {Int(4), Int(4)}, -1},
      {"3 on the other array after its row 1", 2, {Int(3), Int(7)}, 2},
      {"3 from a start", 1, {Int(3), Int(4), Int(2)}, 3},
      {"4 from a start", 1, {Int(4), Int(4), Int(2)}, 1},
      {"2 from the last row", 1, {Int(2), Int(4), Int(5)}, 5},
      {"2 from one past the last", 1, {Int(2), Int(4), Int(6)}, -1},
      {"5 finding nothing", 2, {Int(5), Int(4)}, -1},
      {"2 from two past the last", 1, {Int(2), Int(4), Int(7)}, -1},
  };
  // The steps form one sequence. Row 5 is the last 4, so the next type 3 finds nothing, and the
  // one after it answers -1 because the state is now empty. The find in local 2 leaves the state
  // of local 1 at row 4, from which type 4 reaches row 2. A start operand includes its own row:
  // type 2 from 5 answers 5.
  for (const auto& step : steps) EXPECT_EQ(nSeek(step.nLocal, step.operands), step.nExpected) << step.what;
}

// The sorted searches: type 1 reports a miss (2327), type 6 answers -1.
TEST_F(SeekTest, SortedSearchesFindByHalving) {
  CHeldArray rows(8, {4});
  // The values must already ascend, as halving relies on it; here 6 is row 3 and 5 falls between
  // two rows.
  rows.SetInts({2, 4, 6, 8});
  h.AddObjectLocal(kArrayLocalCode, rows.get());  // local 1
  EXPECT_EQ(nSeek(1, {Int(1), Int(6)}), 3);
  EXPECT_EQ(nSeek(1, {Int(6), Int(8)}), 4);
  EXPECT_EQ(nSeek(1, {Int(6), Int(5)}), -1);
  // The same miss that type 6 answers with -1 makes this run fail, so the helper gives 0.
  EXPECT_EQ(nSeek(1, {Int(1), Int(5)}), 0);
  EXPECT_EQ(gRaised.nCode, 2327);
}

// A column of a two-dimensional array, by its 1-based number (exact
// boundaries), and the operand counts of each kind of array.
TEST_F(SeekTest, ColumnsAndOperandCountsAreChecked) {
  CHeldArray table(8, {3, 2});
  // The rows are (1, 2), (3, 4) and (5, 2). Value 2 stands in column 2 of rows 1 and 3, so a start
  // at row 2 changes the answer from 1 to 3.
  table.SetInts({1, 2, 3, 4, 5, 2});
  h.AddObjectLocal(kArrayLocalCode, table.get());  // local 1
  const struct {
    const char* what;
    int nLocal;
    std::vector<std::string> operands;
    // Rows here are small numbers and the error codes are above 1000, which lets one field serve
    // both.
    int32_t nExpected;  // the 1-based row, -1 none, or the error above 1000
  } cases[] = {
      {"column 0", 1, {Int(2), Int(0), Int(1)}, 2315},
      {"column 1", 1, {Int(2), Int(1), Int(3)}, 2},
      {"the last column", 1, {Int(2), Int(2), Int(2)}, 1},
      {"the last column from row 2", 1, {Int(2), Int(2), Int(2), Int(2)}, 3},
      {"one past the last column", 1, {Int(2), Int(3), Int(1)}, 2315},
      {"a column and no value", 1, {Int(2), Int(1)}, 2320},
      {"one operand too many", 1, {Int(2), Int(1), Int(3), Int(1), Int(1)}, 2320},
      {"a list without a value", 0, {Int(2)}, 2320},
      {"a list, one operand too many", 0, {Int(2), Int(5), Int(1), Int(1)}, 2322},
      {"a list from a start that is no number", 0, {Int(2), Int(5), Text("x")}, 2321},
      {"no search type", 0, {}, 2322},
  };
  // For a table the operands are search type, column, value and start; a list has no column. The
  // same excess of one operand gives 2320 for the table and 2322 for the list.
  for (const auto& c : cases) {
    const int32_t nFound = nSeek(c.nLocal, c.operands);
    // An expected error must show up as a failed run (0) and as the right code, not as the code
    // alone.
    if (c.nExpected > 1000) {
      EXPECT_EQ(nFound, 0) << c.what;
      EXPECT_EQ(gRaised.nCode, c.nExpected) << c.what;
    } else {
      EXPECT_EQ(nFound, c.nExpected) << c.what << " " << gRaised.nCode;
    }
  }
}

// Arrays of structures are searched on the members a text names, one value
// per member and an optional start; member names are checked.
TEST_F(SeekTest, StructuresAreSearchedOnNamedMembers) {
  CMemberScope* pPair = arraytest::NewPairStructure();
  // This type and the scope must outlast the test's hold on the array, which is why the array
  // lives in an inner block.
  CValueType pairType = arraytest::StructureType(pPair);
  {
    CHeldArray pairs(pairType, {4});
    const int32_t rows[][2] = {{1, 5}, {2, 6}, {1, 6}, {3, 5}};
    // The two members are 32-bit integers, the first at the start of the element and the second 4
    // bytes further on.
    for (uint32_t i = 0; i < 4; ++i) {
      StoreStorage(pairs->pElementAtLinear(i), rows[i][0]);
      StoreStorage(pairs->pElementAtLinear(i) + 4, rows[i][1]);
    }
    h.AddObjectLocal(kArrayLocalCode, pairs.get());  // local 1
    const struct {
      const char* what;
      std::vector<std::string> operands;
      int32_t nExpected;
    } cases[] = {
        {"one member", {Int(2), Text("a"), Int(1)}, 1},
        {"one member from a start", {Int(2), Text("a"), Int(1), Int(2)}, 3},
        {"two members", {Int(2), Text("a;b"), Int(1), Int(6)}, 3},
        {"backward on two members", {Int(5), Text("b;a"), Int(5), Int(1)}, 1},
        {"3 after row 1", {Int(3), Text("a"), Int(1)}, 3},
        {"a value short", {Int(2), Text("a;b"), Int(1)}, 2320},
        {"a value too many", {Int(2), Text("a"), Int(1), Int(1), Int(1)}, 2320},
        {"an unknown member", {Int(2), Text("c"), Int(1)}, 2405},
        {"no member named", {Int(2), Text(""), Int(1)}, 2322},
    };
    // The rows are (1, 5), (2, 6), (1, 6) and (3, 5). Both members must match in one row: a = 1
    // with b = 6 is row 3, although row 1 has the 1 and row 2 the 6. The values follow the order
    // in which the text names the members. The type 3 step depends on the row 1 found just before
    // it.
    for (const auto& c : cases) {
      const int32_t nFound = nSeek(1, c.operands);
      if (c.nExpected > 1000) {
        EXPECT_EQ(nFound, 0) << c.what;
        EXPECT_EQ(gRaised.nCode, c.nExpected) << c.what;
      } else {
        EXPECT_EQ(nFound, c.nExpected) << c.what << " " << gRaised.nCode;
      }
    }
  }
  pairType.Release();
  pPair->Clear();
  pPair->Release();
}

// An instance of the element's class is sought as a whole element: found by
// identity (an equal instance is another element), from an optional start
// (exact boundaries), by search type 2 only, and it sets the array's state.
// A structure by value is refused (2340).
TEST_F(SeekTest, WholeElementsAreFoundByIdentity) {
  CClassDescription* pPerson = testclasses::NewClass(u"Person");
  testclasses::AddVariable(pPerson, u"nAge", 0);
  // The second argument of NewWithInts fills nAge at offset 0, the third nRank at offset 4.
  testclasses::AddVariable(pPerson, u"nRank", 4);
  testclasses::Finish(pPerson);
  CValueType personType{kVtClassInstance, 0};
  personType.SetDescription(pPerson);
  CMemberScope* pPair = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pPair);
  {
    CHeldArray people(personType, {3});
    for (uint32_t i = 0; i < 3; ++i) {
      // All three people are made alike on purpose, so a comparison of members would find row 1
      // and only identity leads to row 2.
      CInstance* pInstance = testclasses::NewWithInts(pPerson, 7, 0);
      ASSERT_TRUE(CObjectSlot(people->pElementAtLinear(i)).bAssignUnchecked(pInstance, nullptr, &h.context));
      // The array's slot keeps the instance from here on; the test drops the reference it got on
      // creation.
      CInstance::Release(pInstance, 0, nullptr, nullptr);
    }
    CInstance* pTwin = testclasses::NewWithInts(pPerson, 7, 0);
    h.AddObjectLocal(kArrayLocalCode, people.get());  // local 1
    CVariable* pSought = h.AddTypedLocal(personType);  // local 2: the second person
    // Puts the very instance of row 2 into the local, not a copy of it.
    ASSERT_TRUE(CObjectSlot(pSought->pGetData())
                    .bAssignUnchecked(CObjectSlot(people->pElementAtLinear(1)).pInstance(), nullptr, &h.context));
    CVariable* pEqual = h.AddTypedLocal(personType);  // local 3: an equal person
    ASSERT_TRUE(CObjectSlot(pEqual->pGetData()).bAssignUnchecked(pTwin, nullptr, &h.context));
    CInstance::Release(pTwin, 0, nullptr, nullptr);
    CHeldArray pairs(pairType, {2});
    h.AddObjectLocal(kArrayLocalCode, pairs.get());  // local 4
    h.AddObjectLocal(kVtStructure, nullptr);          // local 5: a structure by value
    // A structure with storage of its own, which is therefore no element of any array; the test
    // holds a reference to it until the end of the block.
    CStructInstance* pOwnBlock = CStructInstance::pNew(pPerson);
    ASSERT_NE(pOwnBlock, nullptr);
    h.AddObjectLocal(kVtDynamicStructure, pOwnBlock);  // local 6: a dynamic structure on its own block
    // The operands are pushed by value, while the array searched is passed by reference.
    const std::string sought = "OP_PUSH_LOCAL 2", equal = "OP_PUSH_LOCAL 3";
    const struct {
      const char* what;
      int nLocal;
      std::vector<std::string> operands;
      int32_t nExpected;  // the 1-based row, -1 none, or the error above 1000
    } steps[] = {
        {"the instance", 1, {Int(2), sought}, 2},
        {"3 goes on from its row", 1, {Int(3), Text("nAge"), Int(7)}, 3},
        {"an equal instance", 1, {Int(2), equal}, -1},
        {"3 after nothing found", 1, {Int(3), Text("nAge"), Int(7)}, -1},
        {"from the first row", 1, {Int(2), sought, Int(1)}, 2},
        {"from its own row", 1, {Int(2), sought, Int(2)}, 2},
        {"from the row after it", 1, {Int(2), sought, Int(3)}, -1},
        {"from one past the last", 1, {Int(2), sought, Int(4)}, -1},
        {"a start that is no number", 1, {Int(2), sought, Text("x")}, 2321},
        {"one operand too many", 1, {Int(2), sought, Int(1), Int(1)}, 2322},
        {"search type 1", 1, {Int(1), sought}, 2322},
        {"search type 3", 1, {Int(3), sought}, 2322},
        {"search type 5", 1, {Int(5), sought}, 2322},
        {"a structure by value", 4, {Int(2), "OP_PUSH_LOCAL 5"}, 2340},
        {"a dynamic structure on another block", 4, {Int(2), "OP_PUSH_LOCAL 6"}, -1},
        {"a dynamic structure, search type 3", 4, {Int(3), "OP_PUSH_LOCAL 6"}, 2322},
    };
    // The first find leaves row 2 as the state, so type 3 goes on to row 3. The equal instance is
    // not found and empties the state, so the next type 3 answers -1. With a start, row 2 still
    // finds the instance and row 3 does not. Row 4, one past the last, is a miss and no error.
    for (const auto& step : steps) {
      const int32_t nFound = nSeek(step.nLocal, step.operands);
      if (step.nExpected > 1000) {
        EXPECT_EQ(nFound, 0) << step.what;
        EXPECT_EQ(gRaised.nCode, step.nExpected) << step.what;
      } else {
        EXPECT_EQ(nFound, step.nExpected) << step.what << " " << gRaised.nCode;
      }
    }
    ReleaseStructureInstance(pOwnBlock, &h.context);
  }
  pairType.Release();
  pPair->Clear();
  pPair->Release();
  // The type refers to the class, so it is released before the class description is freed.
  personType.Release();
  testclasses::Free({pPerson});
}

class ForEachElementTest : public CollectionFamilyTest {
 protected:
  void SetUp() override {
    // CollectionFamilyTest::SetUp runs first so that the list is local 0; the procedures are then
    // built and attached once for the whole test.
    CollectionFamilyTest::SetUp();
    // Raises the user error numbered by the element plus the integer.
    project.Add(sourcetest::Procedure(u"Raise", u"", 1,
                                      CallCode("OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT", 1, 12, 0) +
                                          "\nOP_PUSH_INT32 0\nOP_RETURN_VALUE",
                                      2));
    project.Add(sourcetest::Procedure(u"Quiet", u"", 2, "OP_PUSH_INT32 0\nOP_RETURN_VALUE", 2));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    // The project belongs to this class and is destroyed before the base's members, so the context
    // lets go of its code here.
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CollectionFamilyTest::TearDown();
  }
  sourcetest::CProcedureProject project;
};

TEST_F(ForEachElementTest, TheProcedureGetsEachElementAndTheInteger) {
  // Both elements are expected to behave alike, with the integer left out in syntax 0 and given in
  // syntax 1.
  for (uint32_t element : {131u, 222u}) {
    ASSERT_TRUE(bCall(element, "OP_PUSH_TEXT t:\"Quiet\" d:0", 1, 0)) << gRaised.nCode;
    gRaised = SRaised{};
    EXPECT_FALSE(bCall(element, "OP_PUSH_TEXT t:\"Raise\" d:0\nOP_PUSH_INT32 10", 2, 1));
    // The raised number reveals the arguments: 5 + 10 = 15. Had the walk gone on, 16 and 17 would
    // have followed, which the count of one error rules out.
    EXPECT_EQ(gRaised.nCode, 15) << "the first element, 5, and 10; the walk stops there";
    EXPECT_EQ(gRaised.nCount, 1);
  }
}

TEST_F(ForEachElementTest, AnUnknownProcedureOrAFixedArrayIsRefused) {
  EXPECT_FALSE(bCall(131, "OP_PUSH_TEXT t:\"Nowhere\" d:0", 1, 0));
  EXPECT_EQ(gRaised.nCode, 1066);
  CHeldArray fixed(8, {2}, kArrayFixedSize);
  h.AddObjectLocal(kArrayLocalCode, fixed.get());
  gRaised = SRaised{};
  // The procedure is known and does nothing, so the refusal comes from the array being of fixed
  // size.
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_TEXT t:\"Quiet\" d:0", 2, 131, 0)));
  EXPECT_EQ(gRaised.nCode, 2344);
}

// The functions that work on an array's storage need an array: an
// associative array is refused with 2301 and keeps its elements. It offers
// no visit of its elements, so a procedure for each element is refused with
// 1162 once the procedure is found (an unknown one stays 1066).
TEST_F(ForEachElementTest, TheStorageFunctionsRefuseAnAssociativeArray) {
  CAssociativeArray* map = pMakeArray(8, 8);
  ASSERT_NE(map, nullptr);
  const CTypedValue key = IntKey(3);
  ASSERT_TRUE(map->bAddElement(nullptr, key, key, false, &h.context, nullptr));
  h.AddObjectLocal(62, map);
  const std::string local = "OP_REF_LOCAL 1";
  // Serves both as the text to convert and, for 185, as the operand after the array.
  const std::string text = "OP_PUSH_TEXT t:\"4\" d:0";
  const struct {
    const char* what;
    std::string arguments;
    int nArgs;
    uint32_t nElement;
    int nSyntax;
    uint32_t nError;
  } cases[] = {
      {"180 its text", local, 1, 180, 0, 2301},
      {"184 as well", local, 1, 184, 0, 2301},
      {"181 from a text", text + "\n" + local, 2, 181, 0, 2301},
      {"185 the array first", local + "\n" + text, 2, 185, 0, 2301},
      {"288 its words", text + "\n" + local, 2, 288, 0, 2301},
      {"182 a sorted insertion", local + "\nOP_PUSH_INT32 4", 2, 182, 0, 2301},
      {"131 a procedure for each element", local + "\nOP_PUSH_TEXT t:\"Quiet\" d:0", 2, 131, 0, 1162},
      {"222 as well", local + "\nOP_PUSH_TEXT t:\"Quiet\" d:0", 2, 222, 0, 1162},
      {"222 with the integer", local + "\nOP_PUSH_TEXT t:\"Quiet\" d:0\nOP_PUSH_INT32 7", 3, 222, 1, 1162},
      {"131 an unknown procedure", local + "\nOP_PUSH_TEXT t:\"Nowhere\" d:0", 2, 131, 0, 1066},
  };
  // Elements 181 and 288 take the text first and the array second; the refusal does not depend on
  // which argument the associative array is.
  for (const auto& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(c.arguments, c.nArgs, c.nElement, c.nSyntax))) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    EXPECT_EQ(map->nCount(), 1u) << c.what;
  }
  map->Release();
}


// Order kind 5: the text names the comparison procedure, which the sort
// calls with two instances; the family of element 255 keeps one of equal
// rows.
class ProcedureOrderTest : public CollectionFamilyTest {
 protected:
  void SetUp() override {
    CollectionFamilyTest::SetUp();
    testclasses::AddVariable(pPerson, u"nAge", 0);
    testclasses::AddVariable(pPerson, u"nRank", 4);
    // Class, method and compiled text are tied by two numbers: kPersonCode marks the class here
    // and the method's procedure below, and kWeightedCode is given to both the declared method and
    // its text. They have to stay in step for the method to be found.
    pPerson->m_nCodeId = kPersonCode;
    testclasses::AddMethod(pPerson, u"Weighted", kWeightedCode);
    testclasses::Finish(pPerson);
    personType.SetDescription(pPerson);
    // The host is shared by the whole process, so the previous one is kept and put back in
    // TearDown.
    pOldHost = pCollectionHost();
    InstallCollectionHost();
    people = std::make_unique<CHeldArray>(personType, std::vector<int32_t>{4});
    for (uint32_t i = 0; i < 4; ++i) {
      CInstance* pInstance = testclasses::NewWithInts(pPerson, kAges[i], 0);
      EXPECT_TRUE(CObjectSlot((*people)->pElementAtLinear(i)).bAssignUnchecked(pInstance, nullptr, &h.context));
      // Drops the reference from the creation; the slot in the array keeps the instance alive.
      CInstance::Release(pInstance, 0, nullptr, nullptr);
    }
    h.AddObjectLocal(kArrayLocalCode, people->get());
    // The first age minus the second, or the second minus the first.
    project.Add(Comparison(u"ByAge", 1, AgeOf(0) + AgeOf(1) + "OP_SUB_INT\nOP_RETURN_VALUE"));
    project.Add(Comparison(u"ByAgeDown", 2, AgeOf(1) + AgeOf(0) + "OP_SUB_INT\nOP_RETURN_VALUE"));
    project.Add(Comparison(u"Same", 3, "OP_PUSH_INT32 0\nOP_RETURN_VALUE"));
    // Raises error 40 on its first call; the 0 after it only completes the procedure.
    project.Add(Comparison(u"Raise", 4, CallCode("OP_PUSH_INT32 40", 1, 12, 0) + "\nOP_PUSH_INT32 0\nOP_RETURN_VALUE"));
    // Returns the truth value of 1 < 2 and not an integer, which the sort refuses as a comparison
    // result.
    project.Add(Comparison(u"Truth", 5, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_LT_INT\nOP_RETURN_VALUE"));
    // A method: the first age minus the second, times its own object's rank.
    sourcetest::SProcedureSpec weighted = Comparison(u"Weighted", kPersonCode, AgeOf(0) + AgeOf(1) + "OP_SUB_INT\n" +
                                                     "OP_SELF_TO_CURRENT\n" + MemberOfCurrent("nRank") +
                                                     "OP_MUL_INT\nOP_RETURN_VALUE");
    weighted.owner = u"Person";
    weighted.nCodeId = kWeightedCode;
    project.Add(weighted);
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    // The people go before their type and their class, since the elements are instances of that
    // class.
    people.reset();
    SetCollectionHost(pOldHost);
    personType.Release();
    testclasses::Free({pPerson});
    CollectionFamilyTest::TearDown();
  }
  // Makes the local's instance the current object and then pushes its age. The current object
  // stays changed afterwards.
  static std::string AgeOf(int nLocal) {
    return "OP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(nLocal) + "\n" + MemberOfCurrent("nAge");
  }
  // Reads from whatever object is current, so an instruction that sets it must come first.
  // Weighted has to switch back to its own object before it reads nRank, or it would take the rank
  // of the second person.
  static std::string MemberOfCurrent(const std::string& member) {
    return "OP_PUSH_MEMBER_BY_NAME_64 t:\"" + member + "\" d:0\n";
  }
  // Both parameters are mandatory and accept an instance of any class, as the sort calls the
  // procedure with exactly two instances. The number has to differ between the procedures of the
  // project.
  static sourcetest::SProcedureSpec Comparison(const char16_t* name, uint32_t number, std::string text) {
    sourcetest::SProcedureSpec spec;
    spec.name = name;
    spec.nObjectLow = number;
    spec.nMandatory = spec.nDeclared = 2;
    spec.locals = {kAnyObject, kAnyObject};
    spec.text = std::move(text);
    return spec;
  }
  // Orders the people (local 1) by the element with the options and the name.
  bool bOrder(uint32_t nElement, uint32_t nOptions, const char* pszName) {
    gRaised = SRaised{};
    // The low part of the options gives the order kind, 5 for a named procedure. Syntax 3 is the
    // one that takes the options and then the name.
    return bRunReturning(CallCode("OP_REF_LOCAL 1\nOP_PUSH_INT32 " + std::to_string(nOptions) +
                                      "\nOP_PUSH_TEXT t:\"" + pszName + "\" d:0",
                                  3, nElement, 3));
  }
  std::vector<int32_t> Ages() {
    std::vector<int32_t> ages;
    // Reads the integer at offset 0 of each instance, which is nAge, so the list shows the order
    // of the rows and also their number.
    for (uint32_t i = 0; i < (*people)->nCount(); ++i)
      ages.push_back(testclasses::IntAt(CObjectSlot((*people)->pElementAtLinear(i)).pInstance(), 0));
    return ages;
  }

  // The age 10 appears twice so that keeping one of equal rows makes a visible difference.
  static constexpr int32_t kAges[4] = {30, 10, 20, 10};
  static constexpr uint32_t kPersonCode = 50;
  static constexpr uint32_t kWeightedCode = 9;
  // Created with the fixture but completed only in SetUp, where its variables and its method are
  // added.
  CClassDescription* pPerson = testclasses::NewClass(u"Person");
  CValueType personType{kVtClassInstance, 0};
  ICollectionHost* pOldHost = nullptr;
  std::unique_ptr<CHeldArray> people;
  sourcetest::CProcedureProject project;
};

TEST_F(ProcedureOrderTest, TheNamedProcedureOrdersTheInstances) {
  struct Case {
    const char* what;
    uint32_t nElement;
    uint32_t nOptions;
    const char* pszName;
    bool bDone;
    int32_t nError;
    std::vector<int32_t> after;
  } cases[] = {
      {"108 ascending by the procedure", 108, 5, "ByAge", true, 0, {10, 10, 20, 30}},
      {"204 by the opposite procedure", 204, 5, "ByAgeDown", true, 0, {30, 20, 10, 10}},
      {"the options' upper bits are passed on", 108, 0x10005, "ByAge", true, 0, {10, 10, 20, 30}},
      {"255 keeps one of equal rows", 255, 5, "ByAge", true, 0, {10, 20, 30}},
      {"an unknown name: the lookup's error", 108, 5, "Nowhere", false, 1027, {10, 20, 30}},
      {"the alternative bit", 108, 0x8005, "ByAgeDown", false, 2314, {10, 20, 30}},
      {"the kind after 6", 108, 7, "ByAgeDown", false, 2314, {10, 20, 30}},
  };
  // The rows run on the same array. Element 255 drops one of the two 10s, which leaves three rows
  // for the rest. The last two rows name ByAgeDown, so an order that was wrongly carried out would
  // show as {30, 20, 10}. An option word of 0x8005 is kind 5 with the bit 0x8000 added.
  for (const Case& c : cases) {
    EXPECT_EQ(bOrder(c.nElement, c.nOptions, c.pszName), c.bDone) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    EXPECT_EQ(Ages(), c.after) << c.what;
  }
  // With a comparison that always gives 0, all three remaining rows count as equal.
  EXPECT_TRUE(bOrder(255, 5, "Same")) << gRaised.nCode;
  EXPECT_EQ((*people)->nCount(), 1u) << "a procedure that finds all equal leaves one row";
}

TEST_F(ProcedureOrderTest, AFailingProcedureStopsTheOrderWithItsError) {
  const struct {
    const char* pszName;
    int32_t nError;
  } cases[] = {{"Raise", 40}, {"Truth", 2319}};
  for (const auto& c : cases) {
    EXPECT_FALSE(bOrder(108, 5, c.pszName)) << c.pszName;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.pszName;
    std::vector<int32_t> ages = Ages();
    // A failure may leave the rows half ordered, so their order is not checked. Sorting a copy of
    // the ages shows that all four instances are still there, none lost and none doubled.
    std::sort(ages.begin(), ages.end());
    EXPECT_EQ(ages, (std::vector<int32_t>{10, 10, 20, 30})) << "no row is lost: " << c.pszName;
  }
  gRaised = SRaised{};
  // The same procedure on the integer list in local 0, with syntax and options unchanged, so only
  // the kind of element differs.
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 0\nOP_PUSH_INT32 5\nOP_PUSH_TEXT t:\"ByAge\" d:0", 3, 108, 3)));
  EXPECT_EQ(gRaised.nCode, 1162) << "integers are not compared by a procedure";
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7}));
}

// A method named on the current object is called on that object: its rank
// of -1 turns the order round.
TEST_F(ProcedureOrderTest, AMethodOfTheCurrentObjectIsCalledOnIt) {
  // The rank of -1 flips the sign of each comparison: for ages 10 and 30, (10 - 30) * -1 = 20, so
  // 10 now goes after 30.
  CInstance* pSelf = testclasses::NewWithInts(pPerson, 0, -1);
  // The holder is given the bare pointer, and the test keeps its own reference for as long as the
  // context refers to the object.
  h.context.m_SelfValue = SObjectHolder{kHolderClassInstance, pSelf, nullptr, nullptr};
  h.context.m_pSelfCode = h.context.m_pCodeInstance;
  CArrayCollection collection(people->get());
  CXError error;
  // Called directly and not through an element, because the current object is set on the context
  // by hand. The colon before the name asks for a method of that object.
  EXPECT_TRUE(bCollectionOrderByText(SCollectionCall{collection, &h.context, &error}, 5, u":Weighted"))
      << error.nCode;
  EXPECT_EQ(Ages(), (std::vector<int32_t>{30, 20, 10, 10}));
  EXPECT_EQ(pSelf->nObjectCount(), 1) << "the order gives its reference back";
  // The context must stop pointing at the object before the last reference to it is released.
  h.context.m_SelfValue = SObjectHolder{};
  h.context.m_pSelfCode = nullptr;
  CInstance::Release(pSelf, 0, nullptr, nullptr);
}

// Elements 277 and 278 make the procedure value as the order does; no
// collection of the machine offers the seek with it.
TEST_F(ProcedureOrderTest, TheSeekWithAProcedureIsNotOfferedByArrays) {
  const struct {
    const char* what;
    uint32_t nElement;
    std::string further;
    int nFurther;
    int nSyntax;
    int32_t nError;
  } cases[] = {
      {"277 without the integer", 277, "OP_PUSH_TEXT t:\"ByAge\" d:0\nOP_PUSH_INT32 2", 2, 0, 1162},
      {"278 with the integer and a value", 278, "OP_PUSH_TEXT t:\"ByAge\" d:0\nOP_PUSH_INT32 18\nOP_PUSH_INT32 1\n"
       "OP_PUSH_INT32 20", 4, 1, 1162},
      {"an unknown procedure", 277, "OP_PUSH_TEXT t:\"Nowhere\" d:0\nOP_PUSH_INT32 2", 2, 0, 1027},
  };
  // The unknown name gives 1027 and not 1162, which shows that the procedure is looked up before
  // the array is asked for the seek. The known names get past the lookup and are then refused.
  for (const auto& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 1\n" + c.further, 1 + c.nFurther, c.nElement, c.nSyntax)))
        << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    // The people are still in the order SetUp gave them: a refused seek must not sort the array.
    EXPECT_EQ(Ages(), (std::vector<int32_t>{30, 10, 20, 10})) << c.what;
  }
}

}  // namespace
