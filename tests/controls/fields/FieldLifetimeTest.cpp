/*
 * Follows fields from their creation to their last release. Block counts of the field heap show
 * when memory is taken and given back, reference counts show how many holders a field has, and
 * IsWindow shows whether its window ended with it. Fields come from Make or from creating
 * functions that hand out a window part interface, which pFieldOfInterface turns into the field.
 * The tests give back each reference they receive, including those that pGetCompanion and
 * pGetLanguageObject add. One test works without the fixture because it ends the library while it
 * still holds a field.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/SystemMessages.h"

#include "controls/objectmodel/library/FieldHeap.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

class FieldLifetime : public KindsTest {};

TEST_F(FieldLifetime, FieldsAreMadeByKindOnTheFieldHeapAndGiveItBack) {
  const size_t before = pFieldHeap()->nBlockCount();
  CPlainField* field = Make();
  ASSERT_NE(field, nullptr);
  // Exactly one block is added, although the field has an appearance object too.
  EXPECT_EQ(pFieldHeap()->nBlockCount(), before + 1);
  EXPECT_EQ(field->nGetControlType(), kPlainKind);
  EXPECT_EQ(field->hWnd(), 0u) << "never shown";
  EXPECT_EQ(field->clrDefaultText, CField::kNotYetKnownColour);
  EXPECT_EQ(field->nTabIndex, -1);
  EXPECT_EQ(field->nAnchorRateWidth, 1000);
  EXPECT_NE(field->pAppearance, nullptr) << "the initialisation after construction made it";
  field->nReleaseReference();
  EXPECT_EQ(pFieldHeap()->nBlockCount(), before);
}

TEST_F(FieldLifetime, TheLanguageObjectOfAKindHoldsItsField) {
  ILanguageObject* object = nullptr;
  // The language object is the only holder of the new field, so releasing it below takes the heap
  // count from 1 back to 0.
  ASSERT_EQ(bCreateLanguageObjectOfType(kPlainKind, &object, nullptr), 1);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->nGetControlType(), kPlainKind);
  EXPECT_EQ(pFieldHeap()->nBlockCount(), 1u);
  // A second call with the slot filled changes nothing.
  EXPECT_EQ(bCreateLanguageObjectOfType(kPlainKind, &object, nullptr), 0);
  object->nReleaseReference();
  EXPECT_EQ(pFieldHeap()->nBlockCount(), 0u);
}

TEST_F(FieldLifetime, OneReferenceCountServesBothParts) {
  CPlainField* field = Make();
  IFieldWindowPart* part = field;
  part->AddReference();
  EXPECT_EQ(field->nReferenceCount(), 2u);
  // The request takes a reference of its own. The companion comes back as void*, so the cast must
  // name the very interface that the pointer stands for, and the reference is given back through
  // it.
  void* companion = field->pGetCompanion();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(field->nReferenceCount(), 3u);
  static_cast<ILanguageCompanion*>(companion)->nReleaseReference();
  part->Release();
  EXPECT_EQ(field->nReferenceCount(), 1u);
  field->nReleaseReference();
}

// The interface object is made on the first request of the language object
// and kept; each request takes a reference on the field.
TEST_F(FieldLifetime, TheInterfaceObjectIsMadeOnFirstRequestAndKept) {
  CPlainField* field = Make();
  EXPECT_EQ(field->pInterfaceObject(), nullptr);
  ASSERT_EQ(field->pGetLanguageObject(), field);
  CLanguageCompanion* made = field->pInterfaceObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(field->pGetLanguageObject(), field);
  EXPECT_EQ(field->pInterfaceObject(), made);
  // One reference from Make and one from each of the two requests; pInterfaceObject adds none.
  // That is why three releases follow.
  EXPECT_EQ(field->nReferenceCount(), 3u);
  field->nReleaseReference();
  field->nReleaseReference();
  field->nReleaseReference();
}

// Uses TEST and starts the library itself, because the fixture would end the library only after
// the test body.
TEST(FieldHeapLifetime, AFieldStillHeldWhenTheLibraryEndsKeepsItsMemory) {
  ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7701)), 1);
  SetKindCreator(kPlainKind, nCreateFieldOfKind<CPlainField>);
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(kPlainKind, &made), 0);
  CField* field = pFieldOfInterface(made);
  SetKindCreator(kPlainKind, nullptr);
  nEndControlsLibrary();
  // The machine still holds the field: it stays whole until its last release.
  field->SetName(u"Kept");
  EXPECT_EQ(std::u16string(field->pszGetName()), u"Kept");
  field->nReleaseReference();  // frees the field, then the retired heap
}

TEST_F(FieldLifetime, AFieldWithAWindowDestroysItWhenReleased) {
  CTestWindow* parent = Make<CTestWindow>(kWindowKind);
  ASSERT_TRUE(bOpenTopLevel(parent, {0, 0, 100, 100}));
  CPlainField* field = Make();
  field->nDescWidth = 10, field->nDescHeight = 10;
  EXPECT_TRUE(field->bCreateFieldWindow(parent->hWnd(), true, nullptr, nullptr));
  const platform::ui::Hwnd window = field->hWnd();
  EXPECT_TRUE(platform::ui::IsWindow(window));
  // This is the last reference, and dropping it destroys the window without a call to
  // DestroyOwnWindow.
  field->nReleaseReference();
  EXPECT_FALSE(platform::ui::IsWindow(window));
  // The handle is read first, since the parent object is gone after its release.
  const platform::ui::Hwnd top = parent->hWnd();
  parent->nReleaseReference();
  EXPECT_FALSE(platform::ui::IsWindow(top));
}

}  // namespace

namespace {

TEST_F(FieldLifetime, AfterItsWindowIsMadeTheFieldTakesItsDescribedValueAndAppearance) {
  CTestWindow* parent = Make<CTestWindow>(kWindowKind);
  ASSERT_TRUE(bOpenTopLevel(parent, {0, 0, 50, 50}));
  CPlainField* field = Make();
  field->nDescWidth = 30, field->nDescHeight = 12;
  field->Appearance().background = 0x00102030;
  // The value is set before a window exists; creating the window then writes it exactly once,
  // which valueWrites counts.
  field->Value.SetInt32(8);
  ASSERT_TRUE(field->bCreateFieldWindow(parent->hWnd(), true, nullptr, nullptr));
  EXPECT_EQ(field->valueWrites, 1);
  EXPECT_EQ(field->clrDefaultBack, 0x00102030u);
  EXPECT_EQ(field->nClientWidth, 30);
  EXPECT_EQ(field->Appearance().applied, 1);
  field->nReleaseReference();
  parent->nReleaseReference();
}

// A kind without an appearance object is made without one; a kind whose
// appearance object finds no memory is not made.
class CNoAppearanceField final : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return kPlainKind; }
};
class CAppearanceWithoutMemoryField final : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return kPlainKind; }
  MadeAppearance CreateAppearance() noexcept override { return nullptr; }
};

TEST_F(FieldLifetime, AnAppearanceObjectThatCannotBeMadeFailsTheFieldWithEFail) {
  // The HRESULT E_FAIL, which is negative as a signed number.
  constexpr int32_t kFailed = int32_t(0x80004005);
  const size_t before = pFieldHeap()->nBlockCount();
  IFieldWindowPart* made = nullptr;
  // Having no appearance object is a valid outcome here. Only the kind whose CreateAppearance
  // returns nullptr makes the creation fail.
  ASSERT_EQ(nCreateFieldOfKind<CNoAppearanceField>(&made), 0);
  EXPECT_EQ(pFieldOfInterface(made)->pAppearance, nullptr);
  pFieldOfInterface(made)->nReleaseReference();
  // The slot still has the address of the field released above, so the null checked next shows
  // that a failed creation clears it.
  EXPECT_EQ(nCreateFieldOfKind<CAppearanceWithoutMemoryField>(&made), kFailed);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(pFieldHeap()->nBlockCount(), before) << "the field that failed was destroyed";
}

// A window that cannot be made leaves the system's message for its error.
class CClasslessField final : public CTestField<kPlainKind> {
 public:
  // Declining the library's class makes creation go by the name below, for which no window class
  // exists.
  bool bUsesLibraryClass(int32_t, int32_t) noexcept override { return false; }
  const char16_t* pszWindowClassName() noexcept override { return u"NoSuchClass"; }
};

TEST_F(FieldLifetime, AWindowThatCannotBeMadeGivesTheSystemMessageOfItsError) {
  CTestWindow* parent = Make<CTestWindow>(kWindowKind);
  ASSERT_TRUE(bOpenTopLevel(parent, {0, 0, 100, 100}));
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CClasslessField>(&made), 0);
  CField* field = pFieldOfInterface(made);
  field->nDescWidth = 10, field->nDescHeight = 10;
  std::u16string error;
  EXPECT_FALSE(field->bCreateFieldWindow(parent->hWnd(), true, &error, nullptr));
  EXPECT_EQ(field->hWnd(), 0u);
  // Compared with the system's own text for the error, so the check does not depend on the
  // language of the messages.
  EXPECT_EQ(error, SystemErrorText(platform::ui::kErrorCannotFindWindowClass));
  field->nReleaseReference();
  parent->nReleaseReference();
}

}  // namespace
