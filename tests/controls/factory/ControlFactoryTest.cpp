/*
 * Creates objects by kind number and checks what comes back: the table of kinds, the two creating
 * calls that rest on it, and the class factory object. Both the pending error and the registered
 * application live outside the fixture, so it clears them around its tests to keep one test from
 * colouring the next. The two creating calls fail differently: nCreateObjectOfType nulls its out
 * slot and may leave a pending error, while bCreateLanguageObjectOfType returns 0, leaves the slot
 * as it was and raises nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ClassFactory.h"
#include "controls/objectmodel/factory/ControlFactory.h"

namespace {

// A non-null address that must not be dereferenced. It serves for comparison, to see whether a
// call wrote to its out slot.
ILanguageObject* Marker() { return reinterpret_cast<ILanguageObject*>(uintptr_t(0x1000)); }
IFieldWindowPart* FieldMarker() { return reinterpret_cast<IFieldWindowPart*>(uintptr_t(0x1000)); }

// The caller owns the error taken, so calling this as a bare statement takes the pending error and
// deletes it.
std::unique_ptr<CXError> TakePending() { return std::unique_ptr<CXError>(pTakePendingError()); }

class ControlFactory : public ::testing::Test {
 protected:
  void SetUp() override { TakePending(); }
  void TearDown() override {
    TakePending();
    // A test stopped by a failed ASSERT does not reach its own reset, so the application is
    // unregistered here too.
    SetTheApplication(nullptr);
  }
};

TEST_F(ControlFactory, TheTableHoldsKindsUpToTheLastWithTheirMarkers) {
  // Kinds 13 and 115 have an entry although they are unavailable, so a non-null entry does not
  // mean that the kind can be created.
  struct Row {
    uint32_t kind;
    int32_t marker;
  } rows[] = {{0, 0}, {1, 1}, {13, kUnavailableKind}, {58, 58}, {115, kUnavailableKind}};
  for (const Row& row : rows) {
    ASSERT_NE(pControlKindEntry(row.kind), nullptr) << row.kind;
    EXPECT_EQ(pControlKindEntry(row.kind)->marker, row.marker) << row.kind;
  }
  EXPECT_EQ(pControlKindEntry(kLastControlKind + 1), nullptr);
}

TEST_F(ControlFactory, UnknownKindsFailWithOnePendingError) {
  // 13 is unavailable, 116 is past the looked-up kinds; the first error stays.
  for (uint32_t kind : {13u, 116u, 200u}) {
    // Starts non-null, so that null afterwards proves that the call cleared it.
    IFieldWindowPart* out = FieldMarker();
    EXPECT_EQ(nCreateObjectOfType(kind, &out), kCreateFailed) << kind;
    EXPECT_EQ(out, nullptr) << kind;
  }
  std::unique_ptr<CXError> pending = TakePending();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->nCode, uint32_t(kErrUnknownControlKind));
  EXPECT_EQ(TakePending(), nullptr);
}

TEST_F(ControlFactory, AKindWithoutCreatorFailsWithoutError) {
  IFieldWindowPart* out = nullptr;
  // Kind 1 has a regular table entry but no creator: the result is the same as for an unknown
  // kind, without a pending error.
  EXPECT_EQ(nCreateObjectOfType(1, &out), kCreateFailed);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TakePending(), nullptr);
}

TEST_F(ControlFactory, KindZeroHandsOutTheOneApplicationWithAReference) {
  IFieldWindowPart* out = nullptr;
  EXPECT_EQ(nCreateObjectOfType(0, &out), kCreateOutOfMemory) << "no application yet";
  CApplication* application = new CApplication;
  SetTheApplication(application);
  ASSERT_EQ(nCreateObjectOfType(0, &out), 0);
  EXPECT_EQ(out, static_cast<IFieldWindowPart*>(application));
  // One reference comes from new and one was handed out with out; SetTheApplication adds none.
  EXPECT_EQ(application->nReferenceCount(), 2u);
  out->Release();
  ILanguageObject* object = nullptr;
  ASSERT_EQ(bCreateLanguageObjectOfType(0, &object, nullptr), 1);
  EXPECT_EQ(object, application);
  EXPECT_EQ(application->nReferenceCount(), 2u) << "the temporary reference is released";
  object->nReleaseReference();
  // Unregistered before the last release deletes the object, so that no pointer to it stays
  // registered.
  SetTheApplication(nullptr);
  EXPECT_EQ(application->nReleaseReference(), 0u);
}

TEST_F(ControlFactory, CreatesNoLanguageObjectIntoAFilledSlotOrForAKindWithoutCreator) {
  struct Row {
    uint32_t kind;
    bool filled;
  } rows[] = {{0, true}, {1, true}, {1, false}, {13, false}, {kLastControlKind, false}, {kLastControlKind + 1, false}, {200, true}};
  for (const Row& row : rows) {
    ILanguageObject* out = row.filled ? Marker() : nullptr;
    EXPECT_EQ(bCreateLanguageObjectOfType(row.kind, &out, nullptr), 0) << row.kind;
    EXPECT_EQ(out, row.filled ? Marker() : nullptr) << row.kind;
  }
  EXPECT_EQ(bCreateLanguageObjectOfType(1, nullptr, nullptr), 0);
  EXPECT_EQ(TakePending(), nullptr) << "the language road raises no error";
}

TEST_F(ControlFactory, WindowFieldKindsIncludeSomeUnavailableKinds) {
  // A plain range check would not do: 23 and 93 are window fields, 41 between them is not.
  struct Row {
    uint32_t kind;
    int32_t field;
  } rows[] = {{0, 0}, {1, 0}, {2, 1}, {12, 1}, {13, 0}, {23, 1}, {41, 0}, {93, 1}, {114, 1}, {115, 0}, {116, 0}};
  for (const Row& row : rows) EXPECT_EQ(bIsWindowFieldKind(row.kind), row.field) << row.kind;
}

}  // namespace

namespace {

TEST(ClassFactory, StartsWithOneReferenceAndCreatesNothing) {
  IClassFactory* factory = pNewClassFactory();
  ASSERT_NE(factory, nullptr);
  void* out = reinterpret_cast<void*>(uintptr_t(0x1000));
  EXPECT_EQ(factory->QueryInterface(nullptr, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
  // Set again because QueryInterface nulled it; CreateInstance is then shown to leave it
  // untouched.
  out = reinterpret_cast<void*>(uintptr_t(0x1000));
  EXPECT_EQ(factory->CreateInstance(nullptr, nullptr, &out), kNoInterface);
  EXPECT_EQ(out, reinterpret_cast<void*>(uintptr_t(0x1000))) << "its arguments are left alone";
  EXPECT_EQ(factory->LockServer(1), 0);
  // A result of 2 also shows that LockServer did not change the reference count.
  EXPECT_EQ(factory->AddRef(), 2u);
  EXPECT_EQ(factory->Release(), 1u);
  EXPECT_EQ(factory->Release(), 0u);  // deleted: the leak checker sees nothing left
}

}  // namespace
