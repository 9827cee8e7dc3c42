// Arrays whose elements hold objects: class instance pointers (111, 4207)
// and automation handles (72, 4168) keep their counts balanced through
// filling, copying, redimensioning and freeing; element types carrying the
// null mark are laid out like the plain ones.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

using arraytest::CHeldArray;

// Stores the object of a borrowed cell into element i through the storage copy.
void PutElement(CHeldArray& array, uint32_t i, void* pObject) {
  uint8_t cell[sizeof pObject];
  std::memcpy(cell, &pObject, sizeof pObject);
  ASSERT_TRUE(bCopyStorage(array->pElementAtLinear(i), cell, array->ElementType(), 0, u"", &array.context,
                           &array.error));
}

void* ElementAt(const CHeldArray& array, uint32_t i) { return LoadStorage<void*>(array->pElementAtLinear(i)); }

bool bElementIsNull(CHeldArray& array, uint32_t i) {
  int32_t bNull = -1;
  EXPECT_TRUE(bIsNullValue(array->pElementAtLinear(i), array->ElementType(), &bNull, true, &array.context,
                           &array.error));
  return bNull == 1;
}

// Each step of an array's life with one object in every element: the count
// the object must have after it (the test's own count included).
template <class Count>
void ExerciseArray(uint16_t nCode, void* pObject, Count count) {
  SCOPED_TRACE(nCode);
  {
    CHeldArray array(nCode, {3});
    EXPECT_TRUE(bElementIsNull(array, 0)) << "elements start empty";
    for (uint32_t i = 0; i < 3; ++i) PutElement(array, i, pObject);
    PutElement(array, 1, pObject);  // stored over itself
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(ElementAt(array, 2), pObject);
    EXPECT_FALSE(bElementIsNull(array, 2));

    CArray* pCopy = array->pCopy(&array.context, &array.error);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(count(), 7);
    const int32_t nLonger = 5, nShorter = 1;
    ASSERT_TRUE(array->bRedimension(1, &nLonger, &array.context, &array.error));
    EXPECT_EQ(count(), 7);
    EXPECT_TRUE(bElementIsNull(array, 4));
    ASSERT_TRUE(array->bRedimension(1, &nShorter, &array.context, &array.error));
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(bResetStorage(array->pElementAtLinear(0), array->ElementType(), 0, 0, 0, u"", &array.context,
                              &array.error));
    EXPECT_EQ(count(), 4);
    pCopy->Release(&array.context);
    EXPECT_EQ(count(), 1);
  }
  EXPECT_EQ(count(), 1);
}

TEST(ObjectStorageKinds, InstancePointerElements) {
  CClassDescription* pClass = testclasses::NewClass(u"Point");
  testclasses::AddVariable(pClass, u"x", 0);
  testclasses::Finish(pClass);
  CInstance* pInstance = CInstance::pNew(pClass);
  for (uint16_t nCode : {kVtNamedType, kVtNamedTypeVariant})
    ExerciseArray(nCode, pInstance, [&] { return pInstance->nObjectCount(); });

  // A destroyed instance is not shared: the element stays empty.
  CHeldArray array(kVtNamedType, {1});
  CInstance* pGone = CInstance::pNew(pClass);
  CInstance::Destroy(pGone, &array.context);
  PutElement(array, 0, pGone);
  EXPECT_EQ(ElementAt(array, 0), nullptr);
  CInstance::Release(pGone, 0, nullptr, &array.context);
  CInstance::Release(pInstance, 0, nullptr, &array.context);
  testclasses::Free({pClass});
}

// Counts the handles it duplicates and releases; a duplicate is the same handle.
class CCountingBridge final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override {
    ++counts[pHandle];
    return pHandle;
  }
  void ReleaseHandle(void* pHandle) noexcept override { --counts[pHandle]; }
  std::map<void*, int> counts;
};

TEST(ObjectStorageKinds, AutomationHandleElements) {
  CCountingBridge bridge;
  IAutomationHandles* pSaved = pAutomationHandles();
  SetAutomationHandles(&bridge);
  int object = 0;
  bridge.counts[&object] = 1;
  for (uint16_t nCode : {kVtAutomation, kVtAutomationVariant})
    ExerciseArray(nCode, &object, [&] { return bridge.counts[&object]; });
  SetAutomationHandles(pSaved);

  // Without the bridge the handle is kept as it is.
  CHeldArray array(kVtAutomation, {2});
  PutElement(array, 1, &object);
  EXPECT_EQ(ElementAt(array, 1), &object);
}

// Element types with the null mark: same element size, elements set up and
// freed like the plain type's (overruns and leaks show under the sanitizer).
TEST(ObjectStorageKinds, NullMarkedElementTypes) {
  const uint16_t codes[] = {8, 16, 24, 31, kVtClassReference, kVtAnyClass, kVtNamedType, kVtAutomation};
  for (uint16_t nCode : codes) {
    SCOPED_TRACE(nCode);
    CHeldArray array(CValueType(nCode | 0x100, 0), {4});
    ASSERT_EQ(array->nElementSize(), CValueType(nCode, 0).nStorageSize());
    const int32_t nMore = 40;
    ASSERT_TRUE(array->bRedimension(1, &nMore, &array.context, &array.error));
    EXPECT_EQ(array->nCount(), 40u);
  }
  CHeldArray texts(CValueType(16 | 0x100, 0), {3});
  texts.SetTexts({u"one", u"two", u"three"});
  EXPECT_EQ(texts.Texts(), (std::vector<std::u16string>{u"one", u"two", u"three"}));
}

}  // namespace
