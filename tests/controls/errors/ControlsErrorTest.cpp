/*
 * Checks the library's error table, its error objects and the single slot for a pending error.
 * Errors are counted objects, released by the test that made or took them. The slot is shared
 * state and keeps the first error stored until it is taken, so each test that fills it also
 * empties it.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/errors/ErrorTable.h"

namespace {

TEST(ControlsErrorTable, HoldsItsEntriesInOrderWithTheirLevels) {
  int warnings = 0;
  // Adds 1 for an entry at warning level and 0 for another.
  for (const gstErrorDef& entry : kControlsErrorTable) warnings += entry.level == kErrorLevelWarning;
  EXPECT_EQ(warnings, 32);
  EXPECT_EQ(kControlsErrorTable.front().id, 10001u);
  EXPECT_EQ(kControlsErrorTable[3].id, 10010u);  // out of numeric order, as searched
  EXPECT_EQ(kControlsErrorTable.back().id, 10692u);
  for (const gstErrorDef& entry : kControlsErrorTable) {
    // An entry's message number equals its id with three exceptions: 10134 has 0, and 10077 and
    // 10079 share 1974.
    uint32_t expected = entry.id == 10134 ? 0 : (entry.id == 10077 || entry.id == 10079) ? 1974 : entry.id;
    EXPECT_EQ(entry.message, expected) << entry.id;
  }
}

TEST(ControlsError, CarriesComponentOneAndKeepsDataAccessOnlyWithinIt) {
  CXError* original = pNewControlsError();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->nComponent, 1);
  CKVUnknown* access = new CKVUnknown;  // any counted object stands for a data-access object
  original->SetInfoItem(EIT_DATAACCESS, access);
  // The error holds a reference of its own, so the test can drop its reference here and still find
  // the object through the copy.
  access->Release();
  CXError* copy = pCopyControlsError(original);
  CXError* forVm = CXErrorForVM(original);
  EXPECT_EQ(copy->nComponent, 1);
  // The copy made for the VM carries component 0 and loses the data access item, while the
  // library's own copy keeps both.
  EXPECT_EQ(forVm->nComponent, 0);
  void* item = nullptr;
  EXPECT_TRUE(copy->bGetInfoItem(EIT_DATAACCESS, &item));
  EXPECT_FALSE(forVm->bGetInfoItem(EIT_DATAACCESS, &item));
  for (CXError* error : {original, copy, forVm}) error->Release();
}

TEST(ControlsError, ModuleErrorTakesTheModulesComponentNumber) {
  // A copy of the module description is changed, so the library's own component number stays as it
  // is for other tests.
  ModuleInfo database = *ControlsModuleInfo();
  database.componentNumber = 7;
  CXError* error = pNewModuleError(&database, kErrPropertyReadOnly, u"Name");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->nComponent, 7);
  EXPECT_EQ(uint32_t(error->nCode), kErrPropertyReadOnly);
  error->Release();
}

TEST(PendingError, IsStoredOnlyWhenNoneIsPending) {
  SetPendingError(kErrDescriptionTooOld, kDescriptionModuleName, kDescriptionModuleNumber);
  SetPendingError(kErrDescriptionTooNew, kDescriptionModuleName, kDescriptionModuleNumber);
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(uint32_t(pending->nCode), kErrDescriptionTooOld);
  EXPECT_EQ(pending->nComponent, 1);
  EXPECT_FALSE(bHasPendingError());
  pending->Release();
}

TEST(PendingError, AnotherComponentsErrorIsCopiedOnlyWhenNoneIsPending) {
  ModuleInfo database = *ControlsModuleInfo();
  database.componentNumber = 7;
  CXError* engine = pNewModuleError(&database, kErrPropertyReadOnly, u"Name");
  ASSERT_NE(engine, nullptr);
  // A null error is accepted and leaves the slot empty.
  SetPendingErrorCopy(nullptr);
  EXPECT_FALSE(bHasPendingError());
  SetPendingErrorCopy(engine);
  SetPendingError(kErrDescriptionTooNew, kDescriptionModuleName, kDescriptionModuleNumber);
  // Released before the slot is read: the pending error is a separate copy, which has component 1
  // where this one has 7.
  engine->Release();
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(uint32_t(pending->nCode), kErrPropertyReadOnly) << "the first one is kept";
  EXPECT_EQ(pending->nComponent, 1) << "a copy made by the library";
  pending->Release();
  // The same rule the other way round: an error already pending is not replaced by a copy.
  SetPendingError(kErrDescriptionTooOld, kDescriptionModuleName, kDescriptionModuleNumber);
  CXError* later = pNewControlsError();
  SetPendingErrorCopy(later);
  later->Release();
  pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(uint32_t(pending->nCode), kErrDescriptionTooOld);
  pending->Release();
}

}  // namespace
