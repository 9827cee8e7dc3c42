#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/instancevalues/VariantMember.h"

namespace {

// Storage at an odd address, as values inside records lie.
struct SOddStorage {
  alignas(8) uint8_t ab[32] = {};
  uint8_t* p() { return ab + 1; }
  template <class T>
  uint8_t* Put(const T& value, size_t nOffset = 0) {
    std::memcpy(p() + nOffset, &value, sizeof value);
    return p();
  }
};

class SlotLoaderObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pClass = testclasses::NewClass(u"Point");
    testclasses::Finish(m_pClass);
    m_pInstance = CInstance::pNew(m_pClass);
    ASSERT_NE(m_pInstance, nullptr);
  }
  void TearDown() override {
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    testclasses::Free({m_pClass});
  }

  CClassDescription* m_pClass = nullptr;
  CInstance* m_pInstance = nullptr;
};

TEST_F(SlotLoaderObjects, ClassInstanceSlotsHoldTheirOwnCount) {
  const int32_t nBefore = m_pInstance->nObjectCount();
  SOddStorage storage;
  storage.Put(m_pInstance);
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 37));
  EXPECT_EQ(slot.nCode(), 37);
  EXPECT_EQ(slot.m_nOwns, 1);
  CMemberTable* pLink = nullptr;
  EXPECT_EQ(pEntryInstance(slot, &pLink), m_pInstance);
  EXPECT_EQ(pLink, &m_pClass->MemberTable());  // no link given: the instance's own root
  EXPECT_EQ(m_pInstance->nObjectCount(), nBefore + 1);

  // A duplicate counts once more; clearing both gives every count back.
  CStackEntry copy{};
  copy.Duplicate(slot);
  EXPECT_EQ(m_pInstance->nObjectCount(), nBefore + 2);
  copy.Clear(nullptr);
  slot.Clear(nullptr);
  EXPECT_EQ(m_pInstance->nObjectCount(), nBefore);

  // A null instance is an empty reference; a null address is refused.
  SOddStorage empty;
  ASSERT_TRUE(bLoadRaw(&slot, empty.p(), 37));
  EXPECT_EQ(slot.nCode(), 37);
  EXPECT_EQ(slot.m_nOwns, 0);
  EXPECT_EQ(slot.pPointer(), nullptr);
  slot.SetInt32(5);
  EXPECT_FALSE(bLoadRaw(&slot, nullptr, 37));
  EXPECT_EQ(slot.nCode(), 8);

  // Declared as an instance of the class, the missing storage is an error
  // naming the class (in its message, when the message table is loaded).
  CValueType declared(37, 0);
  declared.SetDescription(m_pClass);
  CXError error;
  EXPECT_FALSE(bLoadRaw(&slot, nullptr, 37, &declared, &error));
  EXPECT_EQ(error.nCode, 2414);
  if (error.pszMessage) {
    EXPECT_NE(std::u16string(error.pszMessage).find(u"Point"), std::u16string::npos);
  }
  declared.Release();
}

TEST_F(SlotLoaderObjects, ObjectReferenceOfAValue) {
  CTypedValue value;
  ASSERT_TRUE(bStoreInstanceInValue(m_pInstance, &value));
  const int32_t nBefore = m_pInstance->nObjectCount();
  SOddStorage storage;
  std::memcpy(storage.p(), value.pData(), sizeof(void*));
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 0x16f));  // 111 with the null bit
  EXPECT_EQ(slot.nKind(), 111);
  EXPECT_TRUE(slot.bIsNull());
  EXPECT_EQ(pEntryInstance(slot), m_pInstance);
  EXPECT_EQ(m_pInstance->nObjectCount(), nBefore + 1);
  slot.Clear(nullptr);
  EXPECT_EQ(m_pInstance->nObjectCount(), nBefore);

  SOddStorage empty;
  ASSERT_TRUE(bLoadRaw(&slot, empty.p(), 111));
  EXPECT_EQ(slot.nCode(), 111);
  EXPECT_EQ(slot.m_nOwns, 0);
  EXPECT_EQ(pEntryInstance(slot), nullptr);
}

TEST(SlotLoaderStructures, InlineStructuresAndReferencesByTheirSourceType) {
  CMemberScope* pScope = arraytest::NewPairStructure();
  CValueType inlineType = arraytest::StructureType(pScope);
  alignas(4) uint8_t abBlock[12] = {};
  CStackEntry slot{};

  // Inline: the data address, the value type with its own description count.
  ASSERT_TRUE(bLoadRaw(&slot, abBlock, 36, &inlineType));
  EXPECT_EQ(slot.nCode(), 36);
  EXPECT_EQ(slot.pPointer(), abBlock);
  EXPECT_EQ(slot.m_type.pObject(), inlineType.pObject());
  slot.Clear(nullptr);

  // By reference: a reference with its block is counted by the slot.
  const CValueType byReference(kVtDynamicStructure, 0);
  CStructRef* pReference = CStructRef::pFind(abBlock, pScope);
  ASSERT_NE(pReference, nullptr);
  SOddStorage storage;
  ASSERT_TRUE(bLoadRaw(&slot, storage.Put(pReference), 36, &byReference));
  EXPECT_EQ(slot.nCode(), kVtDynamicStructure);
  EXPECT_EQ(slot.pPointer(), pReference);
  EXPECT_EQ(slot.m_nOwns, 1);
  EXPECT_EQ(pReference->nRefCount(), 2);
  slot.Clear(nullptr);
  EXPECT_EQ(pReference->nRefCount(), 1);
  pReference->Release(nullptr);

  // A null reference: no value, nothing owned.
  SOddStorage empty;
  ASSERT_TRUE(bLoadRaw(&slot, empty.p(), 36, &byReference));
  EXPECT_EQ(slot.nCode(), kVtDynamicStructure);
  EXPECT_EQ(slot.pPointer(), nullptr);
  EXPECT_EQ(slot.Get<uint32_t>(4), 0u);
  EXPECT_EQ(slot.m_nOwns, 0);

  // Without a structure source type the load is refused.
  slot.SetInt32(3);
  EXPECT_FALSE(bLoadRaw(&slot, abBlock, 36));
  EXPECT_EQ(slot.Get<int32_t>(), 3);

  inlineType.Release();
  pScope->Release();
}

TEST(SlotLoaderStructures, CodesWithoutLoaderAreRefused) {
  // Associative arrays (62) and sequences (113) have no raw form to load.
  alignas(8) uint8_t abStorage[16] = {};
  for (uint16_t nCode : {62, 113, 29}) {
    CStackEntry slot{};
    slot.SetInt32(9);
    EXPECT_FALSE(bLoadRaw(&slot, abStorage, nCode)) << nCode;
    EXPECT_EQ(slot.Get<int32_t>(), 9) << nCode;
  }
}

}  // namespace

// A variant's tree (143) loads as itself: the slot holds the value's
// interface with a reference, shares and releases it, and gives the same
// tree back as a typed value.
TEST(SlotLoaderLanguageObjects, AVariantTreeLoadsAsItselfAndKeepsItsCounts) {
  CVariantMember* pNode = CVariantMember::pNewRoot();
  ASSERT_NE(pNode, nullptr);
  CTypedValue value;
  pNode->StoreInValue(&value);
  const int32_t nHeld = pNode->nRefCount();
  CStackEntry slot{};
  ASSERT_TRUE(slot.bFromTypedValue(value, nullptr));
  EXPECT_EQ(slot.nCode(), kVariantTreeCode);
  EXPECT_EQ(pNode->nRefCount(), nHeld + 1);
  CStackEntry copy{};
  copy.Duplicate(slot);
  EXPECT_EQ(pNode->nRefCount(), nHeld + 2);
  CTypedValue back;
  ASSERT_TRUE(copy.bToTypedValue(&back, 0, nullptr, nullptr));
  EXPECT_EQ(CVariantMember::pFromValue(back), pNode);
  back.Destroy();
  copy.Clear(nullptr);
  slot.Clear(nullptr);
  EXPECT_EQ(pNode->nRefCount(), nHeld);
  value.Destroy();
  pNode->Release();
}

// Only an element's holder is asked for its element: any other interface
// under the other language-object codes is refused, its count untouched.
TEST(SlotLoaderLanguageObjects, AHolderThatIsNoElementIsRefused) {
  struct CCounted final : IValueInterface {
    int32_t AddRef() noexcept override { return ++nRefs; }
    int32_t Release() noexcept override { return --nRefs; }
    int32_t nRefs = 1;
  } held;
  IValueInterface* pHeld = &held;
  alignas(8) uint8_t abStorage[8] = {};
  std::memcpy(abStorage, &pHeld, sizeof pHeld);
  for (uint16_t nCode : {108, 141, 142}) {
    CStackEntry slot{};
    slot.SetInt32(9);
    EXPECT_FALSE(bLoadRaw(&slot, abStorage, nCode)) << nCode;
    EXPECT_EQ(slot.Get<int32_t>(), 9) << nCode;
    EXPECT_EQ(held.nRefs, 1) << nCode;
  }
}
