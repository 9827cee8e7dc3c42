// Members of structures: lookup by name through a structure reference, the
// database item binding, and the text forms of arrays of structures.
#include <gtest/gtest.h>

#include <string>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayAggregates.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/StorageValues.h"

using arraytest::CHeldArray;

namespace {

class CPairs {
 public:
  explicit CPairs(int32_t nCount) : m_pScope(arraytest::NewPairStructure()) {
    CValueType type = arraytest::StructureType(m_pScope);
    m_pArray = new CHeldArray(type, {nCount});
    type.Release();
  }
  ~CPairs() {
    delete m_pArray;
    m_pScope->Release();
  }
  uint8_t* pElement(int32_t i) { return (*m_pArray)->pData() + i * 12; }
  CHeldArray& Array() { return *m_pArray; }
  CMemberScope* m_pScope;

 private:
  CHeldArray* m_pArray;
};

TEST(StructMembers, LookupByNameReadsAndWritesTheBlock) {
  CPairs pairs(2);
  StoreStorage(pairs.pElement(1) + 4, int32_t(41));
  CStructRef* pReference = CStructRef::pFind(pairs.pElement(1), pairs.m_pScope);
  CXError error;
  IVariable* pMember = CStructRef::pGetMember(pReference, u"B", nullptr, &error);  // names ignore case
  ASSERT_NE(pMember, nullptr);
  EXPECT_EQ(pMember->pGetData(), pairs.pElement(1) + 4);
  CStackEntry value;
  value.SetInt32(42);
  ASSERT_TRUE(pMember->bSetPropriete(value, nullptr, &error, 0));
  EXPECT_EQ(LoadStorage<int32_t>(pairs.pElement(1) + 4), 42);
  pMember->Release();
  pReference->Release(nullptr);
}

TEST(StructMembers, LookupFailures) {
  CPairs pairs(1);
  CStructRef* pReference = CStructRef::pFind(pairs.pElement(0), pairs.m_pScope);
  const struct {
    CStructRef* pReference;
    const char16_t* pszName;
    int32_t nError;
  } cases[] = {{nullptr, u"a", kErrStructNull}, {pReference, u"missing", kErrArrayMemberPath},
               {pReference, nullptr, kErrArrayMemberPath}};
  for (const auto& c : cases) {
    CXError error;
    EXPECT_EQ(CStructRef::pGetMember(c.pReference, c.pszName, nullptr, &error), nullptr);
    EXPECT_EQ(error.nCode, c.nError);
  }
  pReference->Release(nullptr);
}

// A block seen through its description, without a structure reference:
// its member points into the block; no block and an unknown name fail.
TEST(StructMembers, BlockLookupFindsTheMemberInPlace) {
  CPairs pairs(1);
  CXError error;
  IVariable* pMember = CStructRef::pGetBlockMember(pairs.pElement(0), pairs.m_pScope, u"b", &error);
  ASSERT_NE(pMember, nullptr);
  EXPECT_EQ(pMember->pGetData(), pairs.pElement(0) + 4);
  pMember->Release();
  const struct {
    uint8_t* pData;
    const char16_t* pszName;
    int32_t nError;
  } cases[] = {{nullptr, u"b", kErrStructNoData}, {pairs.pElement(0), u"missing", kErrArrayMemberPath}};
  for (const auto& c : cases) {
    CXError failure;
    EXPECT_EQ(CStructRef::pGetBlockMember(c.pData, pairs.m_pScope, c.pszName, &failure), nullptr);
    EXPECT_EQ(failure.nCode, c.nError);
  }
}

// Records what the binding asked for and keeps the reference it was given.
class CRecordingMaker final : public IItemAccessorMaker, public IItemAccessor {
 public:
  IItemAccessor* pPrepare(uint8_t* pData, CMemberScope*, int32_t nMember) noexcept override {
    m_pData = pData;
    m_nMember = nMember;
    return m_bRefuse ? nullptr : this;
  }
  void TieTo(IVariable* pOwner) noexcept override { m_pOwner = pOwner; }
  uint8_t* m_pData = nullptr;
  int32_t m_nMember = -2;
  IVariable* m_pOwner = nullptr;
  bool m_bRefuse = false;
};

TEST(StructMembers, ItemBindingTiesTheReferenceToTheAccessor) {
  CPairs pairs(1);
  CStructRef* pReference = CStructRef::pFind(pairs.pElement(0), pairs.m_pScope);
  IStructItemBinding* pBinding = pReference->pItemBinding();
  CRecordingMaker maker;
  IItemAccessor* pAccessor = nullptr;
  ASSERT_EQ(pBinding->nBindMember(&maker, 2, &pAccessor), kCollectionDone);
  EXPECT_EQ(pAccessor, &maker);
  EXPECT_EQ(maker.m_pData, pairs.pElement(0));
  EXPECT_EQ(maker.m_nMember, 2);
  EXPECT_EQ(pReference->nRefCount(), 3);  // the caller, the binding table and the accessor
  maker.m_pOwner->Release();
  ASSERT_EQ(pBinding->nBindWhole(&maker, &pAccessor), kCollectionDone);
  EXPECT_EQ(maker.m_nMember, kWholeStructure);
  maker.m_pOwner->Release();

  EXPECT_EQ(pBinding->nBindMember(&maker, 3, &pAccessor), kCollectionFailed);  // no such member
  EXPECT_EQ(pBinding->nBindMember(&maker, -1, &pAccessor), kCollectionFailed);
  maker.m_bRefuse = true;
  EXPECT_EQ(pBinding->nBindWhole(&maker, &pAccessor), kCollectionFailed);
  EXPECT_EQ(pAccessor, nullptr);
  EXPECT_EQ(pReference->nRefCount(), 2);
  pBinding->ReleaseBinding();
  pReference->Release(nullptr);
}

TEST(StructMembers, JoinAndSplitTakeOneRowPerStructure) {
  CPairs pairs(2);
  CHeldArray& array = pairs.Array();
  ASSERT_TRUE(bSplit(*array, u"1,2,x;3,4,y z;5,6,w", u",", u";", &array.context, &array.error));
  ASSERT_EQ(array->nRows(), 3);
  EXPECT_EQ(LoadStorage<int32_t>(pairs.pElement(1)), 3);
  EXPECT_EQ(LoadStorage<int32_t>(pairs.pElement(2) + 4), 6);
  std::u16string text;
  ASSERT_TRUE(bJoin(*array, u",", u";", &text, &array.context, &array.error));
  EXPECT_EQ(text, u"1,2,x;3,4,y z;5,6,w");

  // Structures need one dimension.
  CValueType type = arraytest::StructureType(pairs.m_pScope);
  CHeldArray grid(type, {2, 2});
  type.Release();
  EXPECT_FALSE(bJoin(*grid, u",", u";", &text, &grid.context, &grid.error));
  EXPECT_EQ(grid.error.nCode, kErrArrayNeedsOneDimension);
  CXError error;
  EXPECT_FALSE(bSplit(*grid, u"1,2,x", u",", u";", &grid.context, &error));
  EXPECT_EQ(error.nCode, kErrArrayNeedsOneDimension);
}

}  // namespace
