// The application's hook object and the window part its companion hands to
// the machine (companion operation 8), and what a companion that cannot be
// allocated leaves: no reference that nobody could give back.
#include <gtest/gtest.h>

#include <cstring>

#include "common/component/LanguageCompanion.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/ApplicationCompanion.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "tests/support/FailingNothrowAllocator.h"

namespace {

using failingallocator::bFailingAllocationsHonoured;
using failingallocator::gnFailingSize;

// A pointer to a virtual member function holds 1 plus the byte offset of its table entry (Itanium
// C++ ABI, x86), so with 8-byte pointers slot 8 is stored as 65. Only virtual functions may be
// passed.
template <class Pointer>
size_t SlotOf(Pointer operation) {
  uintptr_t word;
  std::memcpy(&word, &operation, sizeof word);
  return (word - 1) / sizeof(void*);
}

// The count of the object behind a companion.
uint32_t nReferences(ILanguageCompanion* companion) {
  // The reference is added first so that the release can never be the last one. The release
  // answers the count after it, which is the count before this call: 2 goes to 3 and back to 2.
  companion->nAddReference();
  return companion->nReleaseReference();
}

// Both companions are two words; one size fails either.
constexpr std::size_t kCompanionSize = 2 * sizeof(void*);

// Holds two references on the application, one from new and one from pGetCompanion. TearDown gives
// back both, and the second must answer 0, so a test that leaves one behind fails there.
class ApplicationHook : public ::testing::Test {
 protected:
  void SetUp() override {
    application_ = new CApplication;
    // The application's companion is made before any test sets a failing size, so a failure of
    // that size inside pCallHook strikes the hook's companion.
    companion_ = static_cast<CApplicationCompanion*>(application_->pGetCompanion());
    ASSERT_NE(companion_, nullptr);
  }
  void TearDown() override {
    companion_->nReleaseReference();
    EXPECT_EQ(application_->nReleaseReference(), 0u) << "LeakSanitizer checks the hook and its companion";
  }

  CApplication* application_ = nullptr;
  CApplicationCompanion* companion_ = nullptr;
};

TEST_F(ApplicationHook, TheWindowPartSitsAtItsFixedPositions) {
  EXPECT_EQ(SlotOf(&CApplicationCompanion::pCallHook), 8u);
  EXPECT_EQ(SlotOf(&CLanguageCompanion::nAddReference), 1u);
  EXPECT_EQ(SlotOf(&CLanguageCompanion::nReleaseReference), 2u);
  EXPECT_EQ(SlotOf(&CLanguageCompanion::pObject), 3u);
}

TEST_F(ApplicationHook, EachWindowPartHoldsOneReferenceOfTheHook) {
  ILanguageCompanion* part = companion_->pCallHook(0, 0);
  ASSERT_NE(part, nullptr);
  ILanguageObject* hook = part->pObject();
  ASSERT_NE(hook, nullptr);
  // The hook is an object of its own, with its own type name message and unique id, and not
  // another face of the application.
  EXPECT_NE(hook, static_cast<ILanguageObject*>(application_));
  EXPECT_EQ(hook->nTypeNameMessage(), 741u);
  EXPECT_NE(static_cast<CLanguageObject*>(hook)->nUniqueId(), application_->nUniqueId());
  EXPECT_EQ(nReferences(part), 2u) << "the application's and this part's";
  EXPECT_EQ(companion_->pCallHook(0, 0), part) << "one companion for every part";
  // The repeated call added one reference to the same companion, so the two releases below go from
  // 3 to 2 and then to 1.
  EXPECT_EQ(nReferences(part), 3u);
  EXPECT_EQ(part->nReleaseReference(), 2u);
  EXPECT_EQ(part->nReleaseReference(), 1u) << "the application keeps its own until it goes";
}

TEST_F(ApplicationHook, AWindowPartThatCannotBeMadeTakesNoReference) {
  if (!bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not this file's";
  // Set only around the one call and put back to 0 at once, so that later allocations of the same
  // size succeed.
  gnFailingSize = kCompanionSize;
  ILanguageCompanion* failed = companion_->pCallHook(0, 0);
  gnFailingSize = 0;
  EXPECT_EQ(failed, nullptr);
  ILanguageCompanion* part = companion_->pCallHook(0, 0);
  ASSERT_NE(part, nullptr) << "asked again, it is made";
  // A reference kept by the failed call would make this 3.
  EXPECT_EQ(nReferences(part), 2u) << "the failed call kept none";
  part->nReleaseReference();
}

TEST(ApplicationCreator, AnApplicationWithoutCompanionIsNotHandedOut) {
  if (!bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not this file's";
  // Made without the fixture, which would already have asked for the companion; here the creator
  // has to make it and meets the failure.
  CApplication* application = new CApplication;
  SetTheApplication(application);
  ILanguageObject* object = nullptr;
  gnFailingSize = kCompanionSize;
  EXPECT_EQ(bCreateLanguageObjectOfType(CApplication::kControlType, &object, nullptr), 0);
  gnFailingSize = 0;
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(application->nReferenceCount(), 1u) << "no reference left with nobody to give it back";
  ASSERT_EQ(bCreateLanguageObjectOfType(CApplication::kControlType, &object, nullptr), 1);
  // The creator hands out the application that was set, not a new one, so its count rises from 1
  // to 2.
  EXPECT_EQ(application->nReferenceCount(), 2u);
  object->nReleaseReference();
  // Taken away before the last release, so that the global pointer does not outlive the object.
  SetTheApplication(nullptr);
  EXPECT_EQ(application->nReleaseReference(), 0u);
}

}  // namespace
