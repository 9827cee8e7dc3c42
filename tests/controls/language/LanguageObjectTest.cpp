// The language-object interface: operation positions, the defaults of a
// plain object and the not-available protocol through the property road.
#include <gtest/gtest.h>

#include "common/component/LanguageCompanion.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/ApplicationCompanion.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "tests/controls/language/RecordingHandler.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A plain object of some kind, with a parent and a state property.
class CTestObject final : public CLanguageObject {
 public:
  explicit CTestObject(const char16_t* name, ILanguageObject* parent = nullptr) : parent_(parent) { SetName(name); }
  uint32_t nGetControlType() noexcept override { return 5; }
  ILanguageObject* pGetParent() noexcept override { return parent_; }
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override {
    value->nGetInt32(&state);
    if (failWrites) SetPendingError(kErrDescriptionTooNew, u"KVOBJ", 9984u);
    return this;
  }
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override {
    out->SetInt32(state);
    return this;
  }
  int32_t nGetXDirect() noexcept override { return 17; }

  int32_t state = 0;
  bool failWrites = false;

 private:
  ILanguageObject* parent_;
};

// The slot of a virtual operation, from its member pointer (Itanium ABI).
template <class Pointer>
size_t SlotOf(Pointer operation) {
  uintptr_t word;
  static_assert(sizeof(operation) >= sizeof(word));
  std::memcpy(&word, &operation, sizeof word);
  return (word - 1) / sizeof(void*);
}

TEST(LanguageObjectInterface, OperationsSitAtTheirFixedPositions) {
  struct Row {
    size_t slot, expected;
  };
  const Row rows[] = {
      {SlotOf(&ILanguageObject::pszGetName), 6},
      {SlotOf(&ILanguageObject::pGetEventHandler), 10},
      {SlotOf(&ILanguageObject::pFindByName), 12},
      {SlotOf(&ILanguageObject::nGetControlType), 20},
      {SlotOf(&ILanguageObject::bAcceptsElement), 44},
      {SlotOf(&ILanguageObject::pGetParent), 101},
      {SlotOf(&ILanguageObject::GetFullName), 117},
      {SlotOf(&ILanguageObject::nGetHeightDirect), 126},
      {SlotOf(&ILanguageObject::SetProperty0), 127},
      {SlotOf(&ILanguageObject::GetProperty0), 128},
      {SlotOf(&ILanguageObject::GetProperty291), 498},
      {SlotOf(&ILanguageObject::nNameStorageSize), 505},
      {SlotOf(&ILanguageObject::nPassToHandler), 510},
      {SlotOf(&ILanguageObject::pOwnElementList), 521},
  };
  for (const Row& row : rows) EXPECT_EQ(row.slot, row.expected);
}

TEST(LanguageObject, HandsAValueToAHandlerWithItsIdentityWords) {
  auto* object = new CTestObject(u"Button");
  object->SetIdentity(0x1234, 0x77);
  test::CRecordingHandler handler;
  EXPECT_EQ(object->nPassToHandler(&handler, 0x99), test::CRecordingHandler::kAnswer);
  EXPECT_EQ(handler.calledOperation, test::CRecordingHandler::kTakeValue);
  EXPECT_EQ(handler.arguments[0], 0x99u);
  EXPECT_EQ(handler.arguments[1], 0x1234u);
  EXPECT_EQ(handler.arguments[2], 0x77u);
  EXPECT_EQ(object->nPassToHandler(nullptr, 0x99), 0u);
  object->nReleaseReference();
}

TEST(LanguageObject, ReleaseOfTheLastReferenceDestroysIt) {
  auto* object = new CTestObject(u"A");
  object->pGetCompanion();  // creates the companion, adds a reference
  EXPECT_EQ(object->nReleaseReference(), 1u);
  EXPECT_EQ(object->nReleaseReference(), 0u);  // LeakSanitizer checks the companion and the name
}

// Adds references through the companion from several threads at once: each
// add answers the count it made, so the answers are each count once.
template <class Companion>
void ExpectEachAddAnswersItsOwnCount(Companion* companion, uint32_t before) {
  constexpr uint32_t kThreads = 4, kAdds = 2000;
  std::vector<std::vector<uint32_t>> answers(kThreads);
  std::vector<std::thread> threads;
  for (auto& mine : answers) {
    threads.emplace_back([companion, &mine] {
      for (uint32_t n = 0; n < kAdds; ++n) mine.push_back(companion->nAddReference());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<uint32_t> all;
  for (const auto& mine : answers) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  for (uint32_t n = 0; n < all.size(); ++n) ASSERT_EQ(all[n], before + 1 + n);
  for (uint32_t n = 0; n < all.size(); ++n) companion->nReleaseReference();
}

TEST(LanguageObject, CompanionAddsAnswerTheirOwnCountWhileOthersAdd) {
  auto* object = new CTestObject(u"A");
  auto* companion = static_cast<ILanguageCompanion*>(object->pGetCompanion());
  ExpectEachAddAnswersItsOwnCount(companion, 2);
  EXPECT_EQ(object->nReleaseReference(), 1u);
  EXPECT_EQ(object->nReleaseReference(), 0u);

  auto* application = new CApplication;
  auto* applicationCompanion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  ExpectEachAddAnswersItsOwnCount(applicationCompanion, application->nReferenceCount());
  applicationCompanion->nReleaseReference();
  EXPECT_EQ(application->nReleaseReference(), 0u);
}

TEST(LanguageObject, NamesAndFullNames) {
  EXPECT_EQ(std::u16string(pszObjectName(nullptr)), u"(NULL)");
  auto* unnamed = new CTestObject(nullptr);
  EXPECT_EQ(std::u16string(unnamed->pszGetName()), u"");
  auto* child = new CTestObject(u"Child", unnamed);
  char16_t* full = nullptr;
  child->GetFullName(&full);
  EXPECT_EQ(std::u16string(full), u"Child");  // no leading "." under an empty name
  unnamed->SetName(u"Win");
  child->GetFullName(&full);
  EXPECT_EQ(std::u16string(full), u"Win.Child");
  HStrFree(&full);
  EXPECT_TRUE(child->bIsNamed(u"CHILD"));
  EXPECT_EQ(child->nNameStorageSize(0), 45u);
  EXPECT_EQ(child->nNameStorageSize(1), 5u);
  child->nReleaseReference();
  unnamed->nReleaseReference();
}

TEST(PropertyRoad, ReadsAndWritesThroughTheTable) {
  auto* object = new CTestObject(u"Field");
  CTypedValue value;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 0, &value));
  const char16_t* text = nullptr;
  value.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text), u"Field");
  ASSERT_TRUE(bGetPropertyThroughTable(object, 8, &value));  // through the direct getter
  int32_t x = 0;
  value.nGetInt32(&x);
  EXPECT_EQ(x, 17);
  // The greyed property maps onto the state: active 0 becomes greyed 4.
  value.SetBoolean(1);
  ASSERT_TRUE(bSetPropertyThroughTable(object, 211, &value, nullptr));
  EXPECT_EQ(object->state, 4);
  object->nReleaseReference();
}

TEST(PropertyRoad, UnimplementedPropertiesRaiseTheirErrors) {
  auto* object = new CTestObject(u"Field");
  CXError* error = pNewControlsError();
  CTypedValue value;
  struct Row {
    uint32_t id;
    bool read;
    uint32_t code;
  };
  const Row rows[] = {
      {40, false, kErrPropertyNotImplemented},
      {40, true, kErrPropertyNotImplemented},
      {1, false, kErrValueWriteNotImplemented},
      {1, true, kErrValueReadNotImplemented},
      {0, false, kErrPropertyReadOnly},  // the name is never written through the gate
  };
  for (const Row& row : rows) {
    bool done = row.read ? bGetProperty(object, row.id, &value, error) : bSetProperty(object, row.id, &value, error);
    EXPECT_FALSE(done) << row.id;
    EXPECT_EQ(uint32_t(error->nCode), row.code) << row.id;
    EXPECT_FALSE(bNotAvailable());
  }
  error->Release();
  object->nReleaseReference();
}

TEST(PropertyRoad, AWriteThatLeavesAPendingErrorFailsWithIt) {
  auto* object = new CTestObject(u"Field");
  object->failWrites = true;
  CXError* error = pNewControlsError();
  CTypedValue value;
  value.SetInt32(1);
  EXPECT_FALSE(bSetProperty(object, 22, &value, error));
  EXPECT_EQ(uint32_t(error->nCode), kErrDescriptionTooNew);
  EXPECT_FALSE(bHasPendingError());
  error->Release();
  object->nReleaseReference();
}

TEST(PropertyRoad, ReadBySwitchUsesTheDirectGettersAndReportsNotAvailable) {
  auto* object = new CTestObject(u"Field");
  CTypedValue out;

  CXError* error = pNewControlsError();
  CTypedValueReceiver receiver(&out);
  EXPECT_TRUE(bGetPropertyBySwitch(object, 8, &receiver, error));
  int32_t x = 0;
  out.nGetInt32(&x);
  EXPECT_EQ(x, 17);
  EXPECT_FALSE(bGetPropertyBySwitch(object, 9, &receiver, error));  // Y has no getter here
  EXPECT_EQ(uint32_t(error->nCode), kErrPropertyNotImplemented);
  error->Release();
  object->nReleaseReference();
}

}  // namespace
