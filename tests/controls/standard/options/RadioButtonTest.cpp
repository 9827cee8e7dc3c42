/*
 * Runs a radio-button field in a real window and checks that its value, its selected index and its
 * options' check marks agree, whichever way the selection is changed. Open loads the field and a
 * check box after it from description records, makes their windows and lays them out. Set and Send
 * then change the value from the program's side or the user's, and IntValue reads it back. Values
 * count the options from 1, indexes from 0. The record test loads a field of its own and leaves
 * radio_ null.
 */
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/standard/options/OptionsFixture.h"

namespace optionstest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kKeyDown = 0x0100;

// Packs a point as a mouse message's lParam: y in the high word, x in the low one. The mask keeps
// a negative x from setting bits of y; (30, 40) gives 0x0028001E.
int32_t At(ui::Point point) { return int32_t(uint32_t(point.y) << 16 | (uint32_t(point.x) & 0xFFFF)); }

// Starts from 0, which is no option's number, so a read that writes nothing cannot pass for a
// selection.
int32_t IntValue(CField* field) {
  CTypedValue value;
  field->GetProperty1(&value);
  int32_t number = 0;
  value.nGetInt32(&number);
  return number;
}

class RadioButton : public OptionsTest {
 protected:
  // Takes the spec by value because it puts three captions of its own over the options. Returns
  // void, as the ASSERT_ macros return from the function they stand in.
  void Open(CheckBoxSpec spec) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 260, 160}));
    spec.options = Captions({u"Small", u"Medium", u"Large"});
    const Bytes radioRecord = SizedRecord(CRadioButton::kControlType, CheckBoxPart(spec), 200, 100);
    // Rank 1 names this field CHOICE1 and puts it second in the tab order, so the Down key has a
    // field to go to.
    const Bytes next = SizedRecord(CCheckBox::kControlType, CheckBoxPart(spec), 100, 40, 1);
    Load({radioRecord, next});
    radio_ = dynamic_cast<CRadioButton*>(window_->pFieldAt(0));
    ASSERT_NE(radio_, nullptr) << "type 6 is made by the factory from library start";
    after_ = window_->pFieldAt(1);
    ASSERT_NE(after_, nullptr);
    ASSERT_TRUE(radio_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ASSERT_TRUE(after_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    radio_->Relayout();
  }
  // Valued by text, the three options storing these texts.
  void OpenByText(const std::u16string (&texts)[3]) {
    CheckBoxSpec spec;
    spec.byText = 1;
    Open(spec);
    for (int32_t i = 0; i < 3; ++i) radio_->pOption(i)->storedText = texts[i];
  }
  void Set(int32_t number) {
    CTypedValue value;
    value.SetInt32(number);
    radio_->SetProperty1(&value);
  }
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(radio_->hWnd(), message, wParam, lParam);
  }
  CRadioButton* radio_ = nullptr;
  CField* after_ = nullptr;
};

TEST_F(RadioButton, ItsDescriptionIsTheKindRecordAndItWritesItBack) {
  fixture::KindStyleDescSpec looks;
  looks.kind = 2, looks.colour = 0x00123456, looks.text2 = u"radio";
  CheckBoxSpec spec;
  spec.options = Captions({u"Small", u"Large"});
  const Bytes record = SizedRecord(CRadioButton::kControlType, CheckBoxPart(spec), 200, 100, 0,
                                   fixture::WriteKindStyleDescRecord(looks));
  auto* radio = dynamic_cast<CRadioButton*>(Load({record}));
  ASSERT_NE(radio, nullptr);
  EXPECT_TRUE(NoPendingError());
  // The options' check values follow the selection: the common part, the
  // description with it, is compared.
  const Bytes written = Written(radio);
  // The kind's part ends the record, so what stands in front of it is the common part. The size
  // check below keeps the iterator inside the written bytes.
  const size_t common = record.size() - CheckBoxPart(spec).size();
  ASSERT_GE(written.size(), common);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + common), Bytes(record.begin(), record.begin() + common))
      << "the kind record is read whole and written back";
  radio->reportAsCheckBox = 1;
  const Bytes asCheckBox = Written(radio);
  ASSERT_GE(asCheckBox.size(), 4u);
  EXPECT_EQ(asCheckBox[0], CCheckBox::kControlType) << "the description may name the check box's kind";
}

TEST_F(RadioButton, ItsValueIsTheSelectedOptionsNumberAndOutOfRangeValuesAreIgnored) {
  Open({});
  EXPECT_EQ(radio_->pOption(0)->bIsRadio(), true);
  EXPECT_EQ(IntValue(radio_), 1) << "the first option is selected at first";
  // The rows run on one field, so a refused value is checked against the one before it: after 3,
  // writing 4, 0 or -5 leaves 3, index 2.
  struct Row {
    int32_t written, read;
  } rows[] = {{3, 3}, {4, 3}, {0, 3}, {-5, 3}, {1, 1}, {2, 2}};
  for (const Row& row : rows) {
    Set(row.written);
    EXPECT_EQ(IntValue(radio_), row.read) << row.written;
    EXPECT_EQ(radio_->SelectedIndex(), row.read - 1) << row.written;
  }
}

TEST_F(RadioButton, ZeroSelectsTheFirstOptionOnlyWhileLoading) {
  Open({});
  Set(3);
  // With bit 0x20 set a 0 is taken as the first option, where the rows above see it ignored. The
  // cast below cuts ~0x20 to 0xDF, so only this bit is cleared.
  radio_->byFlags |= 0x20;
  Set(0);
  radio_->byFlags &= uint8_t(~0x20);
  EXPECT_EQ(IntValue(radio_), 1);
}

TEST_F(RadioButton, ANullValueSelectsNothingAndReadsBackNull) {
  Open({});
  CTypedValue null;
  null.SetString(u"");
  null.SetMarkerBits(kTypeNullBit);
  radio_->SetProperty1(&null);
  EXPECT_EQ(radio_->SelectedIndex(), CCheckBox::kNoOption);
  CTypedValue read;
  radio_->GetProperty1(&read);
  EXPECT_TRUE(read.bIsNull());
  Set(2);
  EXPECT_EQ(IntValue(radio_), 2) << "a number after the null value";
}

TEST_F(RadioButton, ByTextTheValueIsTheStoredTextOrTheNumberWhenItIsEmpty) {
  OpenByText({u"S", u"", u"L"});
  CTypedValue large;
  large.SetString(u"L");
  radio_->SetProperty1(&large);
  EXPECT_EQ(radio_->SelectedIndex(), 2);
  CTypedValue read;
  radio_->GetProperty1(&read);
  EXPECT_EQ(TextOf(&read), u"L");
  CTypedValue unknown;
  unknown.SetString(u"XL");
  radio_->SetProperty1(&unknown);
  EXPECT_EQ(radio_->SelectedIndex(), CCheckBox::kNoOption) << "a text no option stores selects nothing";
  // With no option selected the number reads -1, where the null value of the test above reads back
  // null.
  EXPECT_EQ(IntValue(radio_), -1);
  // Index 1 is put in place directly, past the text matching; its number is 1 + 1 = 2.
  radio_->focusIndex = 1;
  radio_->Relayout();
  EXPECT_EQ(IntValue(radio_), 2) << "an empty stored text gives the number";
}

// The reset gives the initial value as an initial setting: by text, the
// number 1 that no stored text holds still selects the first option.
TEST_F(RadioButton, TheResetSelectsTheInitialOptionAndClearsTheNullValue) {
  OpenByText({u"S", u"M", u"L"});
  // Starting from null makes the reset prove two things: the index comes back from kNoOption to 0,
  // and valueIsNull is cleared.
  CTypedValue null;
  null.SetString(u"");
  null.SetMarkerBits(kTypeNullBit);
  radio_->SetProperty1(&null);
  ASSERT_EQ(radio_->SelectedIndex(), CCheckBox::kNoOption);
  radio_->ResetValue(0);
  EXPECT_EQ(radio_->SelectedIndex(), 0);
  EXPECT_EQ(radio_->valueIsNull, 0);
  CTypedValue read;
  radio_->GetProperty1(&read);
  EXPECT_EQ(TextOf(&read), u"S");
}

// The menu offers the remember switch and the forced value, named by the
// option it keeps; a forced value is not overwritten when the value is
// stored, and switching remembering back on lifts the force.
TEST_F(RadioButton, AForcedRememberedValueKeepsTheStoredOption) {
  constexpr uint32_t kCommand = 0x0111, kRemember = 31938, kForce = 31948;
  Open({});
  CMapStore store;
  // The application is given the address of a local store, so it must be given nullptr before the
  // test returns.
  pTheApplication()->SavedState().SetPersistence(&store);
  const std::u16string key = radio_->GetStateKey();
  // As an earlier run left it: option 2 remembered and forced.
  store.values[key + u"|Val"] = u"2";
  store.values[key + u"|ValForce"] = u"1";
  radio_->nRememberMode = 1;
  // The live selection is moved off the stored 2, so an overwrite would show as 3.
  Set(3);
  EXPECT_FALSE(radio_->StoreRememberedValue());
  EXPECT_EQ(store.values[key + u"|Val"], u"2") << "the forced value stays";
  const ui::Hmenu menu = radio_->pGetAutoMenu();
  ASSERT_NE(menu, ui::Hmenu(0));
  ASSERT_EQ(ui::MenuItemCount(menu), 2);
  EXPECT_EQ(ui::MenuItemId(menu, 0), int32_t(kRemember));
  EXPECT_FALSE(ui::MenuItemState(menu, 0, ui::MF_BYPOSITION) & ui::MF_CHECKED) << "forced, not merely remembered";
  EXPECT_EQ(ui::MenuItemId(menu, 1), int32_t(kForce));
  EXPECT_TRUE(ui::MenuItemState(menu, 1, ui::MF_BYPOSITION) & ui::MF_CHECKED);
  EXPECT_FALSE(ui::MenuItemState(menu, 1, ui::MF_BYPOSITION) & ui::MF_GRAYED);
  ui::DestroyMenu(menu);
  // Only three options exist, so 9 names none. The menu is built anew from the store at each call,
  // and its force entry turns grey.
  store.values[key + u"|Val"] = u"9";
  const ui::Hmenu stale = radio_->pGetAutoMenu();
  ASSERT_NE(stale, ui::Hmenu(0));
  EXPECT_TRUE(ui::MenuItemState(stale, 1, ui::MF_BYPOSITION) & ui::MF_GRAYED)
      << "the entry follows the stored option, which no longer exists";
  ui::DestroyMenu(stale);
  store.values[key + u"|Val"] = u"2";
  // The remember command acts by state: while the value is forced it only drops the force and
  // leaves the mode at 1; once unforced it switches remembering off.
  Send(kCommand, kRemember, 0);
  EXPECT_EQ(radio_->nRememberMode, 1u) << "a forced value stays remembered";
  EXPECT_EQ(store.values[key + u"|ValForce"], u"0");
  EXPECT_TRUE(radio_->StoreRememberedValue()) << "no longer forced, the value is stored";
  Send(kCommand, kForce, 0);
  EXPECT_EQ(store.values[key + u"|ValForce"], u"1");
  EXPECT_TRUE(radio_->bIsValueForced());
  // The first command drops the force set just above, the second takes the mode from 1 to 0.
  Send(kCommand, kRemember, 0);
  Send(kCommand, kRemember, 0);
  EXPECT_EQ(radio_->nRememberMode, 0u);
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

TEST_F(RadioButton, AClickSelectsTheOptionAndUnselectsTheOther) {
  Open({});
  int changes = 0;
  struct Counter final : IEventObserver {
    explicit Counter(int* n) : count(n) {}
    void OnEvent(uint32_t event) noexcept override { *count += event == CCheckBox::kEventValueChanged ? 1 : 0; }
    int* count;
  } counter(&changes);
  // The counter is local while the field belongs to the window, so the pointer is cleared at the
  // end of the test.
  radio_->pEventObserver = &counter;
  const ui::Point point{(radio_->pOption(2)->optionRect.left + radio_->pOption(2)->optionRect.right) / 2,
                        (radio_->pOption(2)->optionRect.top + radio_->pOption(2)->optionRect.bottom) / 2};
  Send(kLeftButtonDown, 0, At(point));
  Send(kLeftButtonUp, 0, At(point));
  EXPECT_EQ(radio_->pOption(2)->checkValue, COption::kChecked);
  EXPECT_EQ(radio_->pOption(0)->checkValue, COption::kUnchecked);
  EXPECT_EQ(IntValue(radio_), 3);
  EXPECT_EQ(changes, 1);
  Send(kLeftButtonDown, 0, At(point));
  Send(kLeftButtonUp, 0, At(point));
  EXPECT_EQ(changes, 1) << "a click on the selected option changes nothing";
  radio_->pEventObserver = nullptr;
}

TEST_F(RadioButton, TheArrowsMoveTheSelectionAndDownLeavesTheField) {
  Open({});
  ASSERT_TRUE(radio_->bTakeFocus(CField::kReasonUser, nullptr));
  Send(kKeyDown, ui::VK_LEFT, 0);
  EXPECT_EQ(IntValue(radio_), 1) << "left on the first option of one column does nothing";
  Send(kKeyDown, ui::VK_RIGHT, 0);
  EXPECT_EQ(IntValue(radio_), 2);
  // The first press goes from 2 to 3; the second finds no further option and does not wrap.
  Send(kKeyDown, ui::VK_RIGHT, 0);
  Send(kKeyDown, ui::VK_RIGHT, 0);
  EXPECT_EQ(IntValue(radio_), 3);
  Send(kKeyDown, ui::VK_LEFT, 0);
  EXPECT_EQ(IntValue(radio_), 2);
  Send(kKeyDown, ui::VK_DOWN, 0);
  EXPECT_EQ(ui::GetFocus(), after_->hWnd()) << "down moves the focus to the next field";
  EXPECT_EQ(IntValue(radio_), 2);
}

TEST_F(RadioButton, AnExcludedSelectedOptionPassesTheSelectionOn) {
  Open({});
  CTypedValue excluded;
  // This 2 is the option's state, not its number; the 2 read below is the second option, index 1,
  // taking over from the first.
  excluded.SetInt32(2);
  radio_->pOption(0)->SetProperty22(&excluded);
  EXPECT_EQ(IntValue(radio_), 2) << "the first active and visible option is selected";
}

}  // namespace
}  // namespace optionstest
