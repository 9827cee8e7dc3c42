#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// A composite whose storage holds a pointer to a counted box; the box's
// count tells how the storage operations treated it.
struct SBox {
  int nRefs = 1;
  int nValue = 0;
};

SBox* pBoxAt(const void* p) { return LoadStorage<SBox*>(p); }

const SStorageKind kBoxKind = {
    [](void* p, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      StoreStorage(p, new SBox);
      return true;
    },
    [](void* p, const CValueType&, CExecContext*) noexcept {
      if (SBox* pBox = pBoxAt(p); pBox && --pBox->nRefs == 0) delete pBox;
      StoreStorage<SBox*>(p, nullptr);
    },
    [](void* pDest, const void* pSource, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      pBoxAt(pDest)->nValue = pBoxAt(pSource)->nValue;  // a copy of the content
      return true;
    },
    nullptr,
    [](const void* p, const CValueType&, int32_t* pbNull, CExecContext*, CXError*) noexcept {
      *pbNull = pBoxAt(p) == nullptr || pBoxAt(p)->nValue == 0;
      return true;
    },
    [](const void* p, const CValueType&, CTypedValue* pOut, uint32_t) noexcept {
      pOut->SetInt32(pBoxAt(p)->nValue);
      return true;
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](const void* p, const CValueType&) noexcept { ++pBoxAt(p)->nRefs; },
};

class StorageKinds : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStorageKind(62, &kBoxKind); }
  void TearDown() override { RegisterStorageKind(62, nullptr); }
  const CValueType type{62, 0};
};

TEST_F(StorageKinds, RegisteredCodeIsInitialisedCopiedTestedAndFreed) {
  void* run[3] = {};
  CXError error;
  ASSERT_TRUE(bInitStorageRun(run, type, u"tab", 0, 0, 3, true, 0, nullptr, &error));
  for (void* p : run) ASSERT_NE(p, nullptr);
  pBoxAt(&run[0])->nValue = 5;

  int32_t bNull = -1;
  ASSERT_TRUE(bIsNullValue(&run[1], type, &bNull, false, nullptr, &error));
  EXPECT_EQ(bNull, 1);
  ASSERT_TRUE(bCopyStorage(&run[1], &run[0], type, 0, u"tab", nullptr, &error));
  EXPECT_EQ(pBoxAt(&run[1])->nValue, 5);
  EXPECT_NE(pBoxAt(&run[1]), pBoxAt(&run[0])) << "the kind's own copy ran, not a raw copy";
  ASSERT_TRUE(bIsNullValue(&run[1], type, &bNull, false, nullptr, &error));
  EXPECT_EQ(bNull, 0);

  CTypedValue value;
  ASSERT_TRUE(bTypedValueFromStorage(&run[1], type, &value, kStorageStackForm));
  int32_t n = 0;
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 5);

  // A reset without a reset of its own frees and initialises again.
  ASSERT_TRUE(bResetStorage(&run[1], type, 0, 0, 0, u"tab", nullptr, &error));
  EXPECT_EQ(pBoxAt(&run[1])->nValue, 0);

  void* copies[3] = {};
  ASSERT_TRUE(bCopyStorageRun(copies, run, type, u"tab", 0, 3, nullptr, &error));
  EXPECT_EQ(pBoxAt(&copies[0])->nValue, 5);
  EXPECT_NE(pBoxAt(&copies[0]), pBoxAt(&run[0]));

  FreeStorageRun(run, type, 3, nullptr);
  FreeStorageRun(copies, type, 3, nullptr);
  for (void* p : run) EXPECT_EQ(p, nullptr);
}

TEST_F(StorageKinds, UnregisteredCompositeCodesAreRefusedWithTheirName) {
  const CValueType namedObject(137, 0);
  void* slot = nullptr;
  CXError error;
  EXPECT_FALSE(bInitStorageRun(&slot, namedObject, u"obj", 0, 0, 1, true, 0, nullptr, &error));
  EXPECT_EQ(error.nCode, 1081);
  CTypedValue value;
  EXPECT_FALSE(bTypedValueFromStorage(&slot, namedObject, &value, kStorageStackForm));

  // Removing a kind brings the refusal back.
  RegisterStorageKind(62, nullptr);
  EXPECT_EQ(pStorageKind(62), nullptr);
  CXError again;
  EXPECT_FALSE(bInitStorageRun(&slot, type, u"tab", 0, 0, 1, true, 0, nullptr, &again));
  EXPECT_EQ(again.nCode, 1081);
}

// A reference taken on stored values, and dropped again: the string handle
// of a text of variable length and of a data-source name, the object of a
// registered code by the kind's own operations; a fixed text, a number and
// a kind that shares nothing by count are left as they are. The stored
// bytes never change.
TEST_F(StorageKinds, AReferenceIsTakenAndDroppedOnWhatTheStorageHolds) {
  struct SCase {
    CValueType type;
    bool bCounted;
  } const cases[] = {
      {CValueType(16, 0), true},   {CValueType(19, 0), true},  {CValueType(28, 0), true},
      {CValueType(20, 0), true},   {CValueType(134, 0), true}, {CValueType(16, 5), false},
      {CValueType(28, 1), false},  {CValueType(8, 0), false},  {CValueType(26, 0), false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type.nCode() << "/" << c.type.nParameters());
    alignas(8) uint8_t storage[64] = {};
    ASSERT_TRUE(bInitStorageRun(storage, c.type, u"v", 0, 0, 1, true, 0, nullptr, nullptr));
    if (c.bCounted) {
      CRefString text;
      ASSERT_FALSE(IsFailure(text.nAssignWideZ(u"abc")));
      ASSERT_FALSE(IsFailure(nConvertIntoStorage(&text, 16, storage, c.type, 0)));
    } else {
      std::memset(storage, 0x5a, c.type.nStorageSize());
    }
    uint8_t before[64];
    std::memcpy(before, storage, sizeof before);
    const char* pHandle = LoadStorage<char*>(storage);
    const auto* pText = reinterpret_cast<const CRefString*>(&pHandle);
    const int32_t nBefore = c.bCounted ? pText->nRefCount() : 0;
    AddRefStorage(nullptr, c.type, storage);
    EXPECT_EQ(std::memcmp(before, storage, sizeof before), 0) << "the bytes stay";
    if (c.bCounted) {
      EXPECT_EQ(pText->nRefCount(), nBefore + 1);
    }
    ReleaseStorage(nullptr, c.type, storage);
    EXPECT_EQ(std::memcmp(before, storage, sizeof before), 0) << "the bytes stay";
    if (!c.bCounted) continue;
    EXPECT_EQ(pText->nRefCount(), nBefore);
    FreeStorageRun(storage, c.type, 1, nullptr);
  }
  void* box = nullptr;
  ASSERT_TRUE(bInitStorageRun(&box, type, u"tab", 0, 0, 1, true, 0, nullptr, nullptr));
  SBox* pBox = pBoxAt(&box);
  AddRefStorage(nullptr, type, &box);
  EXPECT_EQ(pBox->nRefs, 2);
  ReleaseStorage(nullptr, type, &box);
  EXPECT_EQ(pBox->nRefs, 1);
  EXPECT_EQ(pBoxAt(&box), pBox) << "the storage keeps its pointer";
  // The last reference dropped frees the box (the leak check sees it); the
  // pointer stays, for the caller to clear.
  ReleaseStorage(nullptr, type, &box);
  EXPECT_EQ(LoadStorage<void*>(&box), static_cast<void*>(pBox));
  // A registered kind without a reference operation shares nothing by count.
  SStorageKind uncounted = kBoxKind;
  uncounted.AddRef = nullptr;
  RegisterStorageKind(62, &uncounted);
  ASSERT_TRUE(bInitStorageRun(&box, type, u"tab", 0, 0, 1, true, 0, nullptr, nullptr));
  AddRefStorage(nullptr, type, &box);
  EXPECT_EQ(pBoxAt(&box)->nRefs, 1);
  ReleaseStorage(nullptr, type, &box);
  EXPECT_EQ(pBoxAt(&box)->nRefs, 1);
  FreeStorageRun(&box, type, 1, nullptr);
}

TEST_F(StorageKinds, ArrayRunsAreNeverCopiedAsRuns) {
  RegisterStorageKind(4130, &kBoxKind);
  void* a = nullptr;
  void* b = nullptr;
  EXPECT_FALSE(bCopyStorageRun(&b, &a, CValueType(4130, 0), u"t", 0, 1, nullptr, nullptr));
  RegisterStorageKind(4130, nullptr);
}

}  // namespace
