/*
 * Checks that a reference to a structure inside an array stays tied to that structure while its
 * row moves, and takes the structure over when the row is deleted. The tests build their array
 * through CPairArray, which lays structures out 12 bytes apart with an integer member first.
 * References come from pFind, pNewCopy or the array's element objects and are released by hand,
 * while the pair array frees itself when the test ends. The remaining tests cover assignment
 * between structures, the codes of the validity check, and sharing or copying a whole structure
 * array.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/StorageValues.h"

using arraytest::CHeldArray;

namespace {

// An array of PAIR structures whose member a holds the given values.
class CPairArray {
 public:
  explicit CPairArray(std::vector<int32_t> values) : m_pScope(arraytest::NewPairStructure()) {
    CValueType type = arraytest::StructureType(m_pScope);
    m_pArray.emplace(type, std::vector<int32_t>{int32_t(values.size())});
    // The type is needed only to build the array; m_pScope stays behind for the pFind calls of the
    // tests.
    type.Release();
    for (size_t i = 0; i < values.size(); ++i) StoreStorage(pElement(i), values[i]);
  }
  // The array goes first: its elements are described by m_pScope, which must still exist while
  // they are freed.
  ~CPairArray() {
    m_pArray.reset();
    m_pScope->Release();
  }
  // The address is worked out from pData() on each call because inserting rows can move the
  // storage, so a pointer kept across such a call may be stale. Row 3, for example, starts at byte
  // 36.
  uint8_t* pElement(size_t i) { return (*m_pArray)->pData() + i * 12; }
  int32_t nMemberA(const uint8_t* p) { return LoadStorage<int32_t>(p); }
  CHeldArray& Array() { return *m_pArray; }
  CMemberScope* m_pScope;

 private:
  std::optional<CHeldArray> m_pArray;
};

TEST(StructRef, OneReferencePerBlock) {
  CPairArray pairs({1, 2});
  const size_t nBefore = CStructRef::nLiveReferences();
  // Both lookups use the same block and description, so the second only adds a count and the live
  // total rises by one. It falls back once both counts are released.
  CStructRef* pFirst = CStructRef::pFind(pairs.pElement(1), pairs.m_pScope);
  CStructRef* pSecond = CStructRef::pFind(pairs.pElement(1), pairs.m_pScope);
  EXPECT_EQ(pFirst, pSecond);
  EXPECT_EQ(pFirst->nRefCount(), 2);
  EXPECT_EQ(CStructRef::nLiveReferences(), nBefore + 1);
  EXPECT_EQ(pFirst->nGetKind(), kVariableKindStructRef);
  EXPECT_EQ(pFirst->nGetElementKind(), kElementKindStructRef);
  pFirst->Release(nullptr);
  pSecond->Release(nullptr);
  EXPECT_EQ(CStructRef::nLiveReferences(), nBefore);
}

TEST(StructRef, ReferencesFollowElementsWhenRowsMove) {
  CPairArray pairs({30, 10, 20});
  CHeldArray& array = pairs.Array();
  CStructRef* pReference = CStructRef::pFind(pairs.pElement(0), pairs.m_pScope);
  // Forty rows go in before row 0, which puts the structure holding 30 at row 40. The reference
  // must report the new address.
  for (int32_t i = 0; i < 40; ++i) ASSERT_NE(array->pInsertRows(0, 1, &array.context, &array.error), nullptr);
  EXPECT_EQ(pairs.nMemberA(pReference->pData()), 30);
  SSortCriterion criterion;
  criterion.type = CValueType(8, 0);
  // The inserted rows hold 0, so the sorted order is forty zeros, then 10, 20 and 30, which leaves
  // 30 in row 42, the last of 43.
  ASSERT_TRUE(bSortByCriteria(*array, {criterion}, 0, true, &array.context, &array.error));
  EXPECT_EQ(pairs.nMemberA(pReference->pData()), 30);
  EXPECT_EQ(pReference->pData(), pairs.pElement(42));
  ASSERT_TRUE(array->bSwapRows(0, 42, &array.error));
  EXPECT_EQ(pReference->pData(), pairs.pElement(0));
  ASSERT_TRUE(array->bMoveRow(0, 5, &array.error));
  EXPECT_EQ(pReference->pData(), pairs.pElement(5));
  pReference->Release(nullptr);
}

TEST(StructRef, DestroyedElementIsHandedToItsReference) {
  CPairArray pairs({7, 8});
  CHeldArray& array = pairs.Array();
  IElement* pElement = pElementObject(*array, pairs.pElement(0), &array.context, &array.error);
  auto* pReference = static_cast<CStructRef*>(pElement);
  ASSERT_NE(pReference, nullptr);
  // Deleting row 0 moves the 8 down into its place, while the 7 lives on in a block that the
  // reference now owns.
  ASSERT_TRUE(array->bDeleteRow(0, &array.context, &array.error));
  EXPECT_TRUE(pReference->bOwnsData());
  EXPECT_EQ(pairs.nMemberA(pReference->pData()), 7);
  EXPECT_EQ(pairs.nMemberA(pairs.pElement(0)), 8);
  // A reference that has outlived its array element answers 3, although its members can still be
  // read.
  EXPECT_EQ(nCheckStructureValid(pReference, false, u"s", nullptr, 0, &array.error), 3);
  pElement->Release();
}

TEST(StructRef, AssignmentCopiesCompatibleStructures) {
  CPairArray pairs({1, 2});
  CStructRef* pTarget = CStructRef::pFind(pairs.pElement(0), pairs.m_pScope);
  CStructRef* pCopy = CStructRef::pNewCopy(pairs.pElement(1), pairs.m_pScope, nullptr, nullptr);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_TRUE(pCopy->bOwnsData());
  CStackEntry value;
  value.SetEmpty();
  pCopy->StoreInStackEntry(&value);
  CXError error;
  ASSERT_TRUE(pTarget->bAssign(value, nullptr, &error));
  EXPECT_EQ(pairs.nMemberA(pairs.pElement(0)), 2);
  value.Clear(nullptr);
  // Assigning a structure to itself is accepted and is not an error.
  pTarget->StoreInStackEntry(&value);
  EXPECT_TRUE(pTarget->bAssign(value, nullptr, &error));
  value.Clear(nullptr);
  CStackEntry number;
  number.SetInt32(3);
  EXPECT_FALSE(pTarget->bAssign(number, nullptr, &error));
  EXPECT_EQ(error.nCode, kErrStructNotAssignable);
  CStackEntry null;
  CStructRef* pNull = nullptr;
  // The entry has a structure type but holds no reference, so it is refused as a null source and
  // not as an unassignable type like the integer above.
  null.SetRaw(kVtDynamicStructure, &pNull, sizeof pNull, 0);
  EXPECT_FALSE(pTarget->bAssign(null, nullptr, &error));
  EXPECT_EQ(error.nCode, kErrStructNullSource);
  pCopy->Release(nullptr);
  pTarget->Release(nullptr);
}

TEST(StructRef, ValidityCheck) {
  CXError error;
  // With the flag true a null reference answers 2 and sets no error; with false it answers 4 and
  // sets kErrStructNull.
  EXPECT_EQ(nCheckStructureValid(nullptr, true, u"s", nullptr, 0, &error), 2);
  EXPECT_EQ(error.nCode, 0);
  const int32_t indices[] = {1, 2};
  EXPECT_EQ(nCheckStructureValid(nullptr, false, u"s", indices, 2, &error), 4);
  EXPECT_EQ(error.nCode, kErrStructNull);
  EXPECT_EQ(AccessName(u"s", indices, 2), u"s[1,2]");
  EXPECT_EQ(AccessName(u"s", nullptr, 0), u"s");
  // Without a name the result is empty, even when indices are given.
  EXPECT_EQ(AccessName(nullptr, indices, 2), u"");
}

TEST(StructRef, StructureArraysCopyMembers) {
  CPairArray pairs({4, 5});
  CRefString text;
  text.nAssignWideZ(u"shared");
  StoreStorage(pairs.pElement(1) + 8, text.pText());
  new (&text) CRefString(text);  // the element holds its own reference
  CHeldArray& array = pairs.Array();
  // An array held once is shared, so the first call returns the same object. That leaves it held
  // twice, and the next call has to make a separate copy.
  CArray* pCopy = array->pShareOrCopy(&array.context, &array.error);
  ASSERT_EQ(pCopy, array.get());
  CArray* pSecond = array->pShareOrCopy(&array.context, &array.error);
  ASSERT_NE(pSecond, array.get());
  EXPECT_EQ(LoadStorage<int32_t>(pSecond->pData() + 12), 5);
  ASSERT_TRUE(pSecond->bAppendArray(*array, -1, &array.context, &array.error));
  // The copy had two rows and gains two more, so the source's row 1 is now row 3, at byte 3 * 12 =
  // 36.
  EXPECT_EQ(LoadStorage<int32_t>(pSecond->pData() + 36), 5);
  pSecond->Release(&array.context);
  pCopy->Release(&array.context);
}

}  // namespace
