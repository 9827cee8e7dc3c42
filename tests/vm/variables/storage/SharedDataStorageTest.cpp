#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// A shared data object that counts the live ones, so that a lost or doubly
// released reference shows.
int gnLive = 0;
struct CSharedBox final : ICountedObject {
  CSharedBox() { ++gnLive; }
  void DeleteThis() noexcept override {
    --gnLive;
    delete this;
  }
};

ICountedObject* pHeldAt(const void* storage) { return LoadStorage<ICountedObject*>(storage); }

// Shared data values (code 30, with or without the null mark) start empty,
// share their object by count when copied, are not counted by the reference
// operations and give their reference back when freed.
TEST(SharedDataStorage, AnObjectIsSharedByCopiesAndReleasedWithItsStorage) {
  for (uint16_t nCode : {uint16_t(kTypeSharedData), uint16_t(kTypeSharedData | 0x100)}) {
    SCOPED_TRACE(nCode);
    const CValueType type(nCode, 0);
    alignas(4) uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    CXError error;
    ASSERT_TRUE(bInitStorageRun(a, type, u"d", 0, 0, 1, true, 0, nullptr, &error)) << error.nCode;
    ASSERT_TRUE(bInitStorageRun(b, type, u"d", 0, 0, 1, true, 0, nullptr, &error)) << error.nCode;
    EXPECT_EQ(pHeldAt(a), nullptr);
    int32_t bNull = -1;
    ASSERT_TRUE(bIsNullValue(a, type, &bNull, true, nullptr, &error));
    EXPECT_EQ(bNull, 1);

    auto* pBox = new CSharedBox;
    StoreStorage<ICountedObject*>(a, pBox);  // the storage takes the first reference
    ASSERT_TRUE(bIsNullValue(a, type, &bNull, true, nullptr, &error));
    EXPECT_EQ(bNull, nCode == kTypeSharedData ? 0 : 1) << "the null mark makes the value null";
    ASSERT_TRUE(bCopyStorage(b, a, type, 0, u"d", nullptr, &error));
    EXPECT_EQ(pHeldAt(b), pBox);
    EXPECT_EQ(pBox->m_nRefs.load(), 2);
    ASSERT_TRUE(bCopyStorage(b, b, type, 0, u"d", nullptr, &error));
    EXPECT_EQ(pBox->m_nRefs.load(), 2) << "a copy onto itself changes nothing";

    AddRefStorage(nullptr, type, a);
    ReleaseStorage(nullptr, type, a);
    EXPECT_EQ(pBox->m_nRefs.load(), 2) << "not counted by the reference operations";

    FreeStorageRun(a, type, 1, nullptr);
    EXPECT_EQ(pHeldAt(a), nullptr);
    EXPECT_EQ(pBox->m_nRefs.load(), 1);
    ASSERT_TRUE(bCopyStorage(b, a, type, 0, u"d", nullptr, &error)) << "an empty value copied over a held one";
    EXPECT_EQ(pHeldAt(b), nullptr);
    EXPECT_EQ(gnLive, 0);
    FreeStorageRun(b, type, 1, nullptr);
  }
}

// A variable of code 30 is set up and freed like any other value.
TEST(SharedDataStorage, AVariableOfSharedDataIsSetUpAndFreed) {
  alignas(4) uint8_t storage[4] = {9, 9, 9, 9};
  CVariable* pVariable = pAllocVariable(CValueType(kTypeSharedData, 0), storage, nullptr, 0);
  ASSERT_NE(pVariable, nullptr);
  CXError error;
  ASSERT_EQ(pVariable->bInitVariable(0, nullptr, &error), 1) << error.nCode;
  EXPECT_EQ(pHeldAt(storage), nullptr);
  StoreStorage<ICountedObject*>(storage, new CSharedBox);
  pVariable->FreeVariableStorage();
  EXPECT_EQ(pHeldAt(storage), nullptr);
  EXPECT_EQ(gnLive, 0);
  pVariable->Release();
}

}  // namespace
