// Keys typed into a window of three edit fields and two buttons go
// through the fields' windows to the window's key handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/keys/KeyCode.h"
#include "platform/controls/Edit.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Styles.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/standard/options/OptionsFixture.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

constexpr uint32_t kAltF4 = kKeyAlt | 0x73;

using WindowKeys = FormWindowTest;

TEST_F(WindowKeys, TabMovesAlongTheTabOrderAndWrapsShiftTabMovesBack) {
  Opened();
  Focus(u"EDT_First");
  const std::vector<std::pair<bool, std::u16string>> steps = {
      {false, u"EDT_Second"}, {false, u"EDT_Third"}, {false, u"BTN_OK"}, {false, u"BTN_Cancel"},
      {false, u"EDT_First"},  {true, u"BTN_Cancel"}, {true, u"BTN_OK"},  {true, u"EDT_Third"}};
  for (const auto& [back, expected] : steps) {
    back ? PressWithShift(ui::VK_TAB) : Press(ui::VK_TAB);
    EXPECT_EQ(FocusName(), expected) << (back ? "Shift+Tab" : "Tab");
  }
}

TEST_F(WindowKeys, TheFieldsLeaveAndEnterEventsRunAsTabMovesTheFocus) {
  Opened();
  Focus(u"EDT_First");
  Press(ui::VK_TAB);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"leave EDT_First", u"enter EDT_Second"}));
}

TEST_F(WindowKeys, EnterInAnEditTriggersTheButtonWhoseShortcutItIs) {
  Opened();
  Focus(u"EDT_Second");
  Press(ui::VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_OK"}));
  EXPECT_EQ(FocusName(), u"EDT_Second") << "a shortcut of a button leaves the focus where it was";
}

TEST_F(WindowKeys, EnterWithoutAShortcutButtonMovesOnAsTab) {
  Opened();
  Field(u"BTN_OK")->nShortcut = CField::kNoShortcut;
  Focus(u"EDT_First");
  Press(ui::VK_RETURN);
  EXPECT_EQ(FocusName(), u"EDT_Second");
  PressWithShift(ui::VK_RETURN);
  EXPECT_EQ(FocusName(), u"EDT_First");
}

// The window's default button answers Enter without a shortcut of its own,
// and only while it is the default one.
TEST_F(WindowKeys, EnterTriggersTheDefaultButton) {
  CWindow* window = Opened();
  Field(u"BTN_OK")->nShortcut = CField::kNoShortcut;
  auto* cancel = dynamic_cast<CButton*>(Field(u"BTN_Cancel"));
  ASSERT_NE(cancel, nullptr);
  cancel->bDefault = true;
  window->pDefaultButton = cancel;
  Focus(u"EDT_First");
  Press(ui::VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_Cancel"}));
  cancel->bDefault = false;
  log.clear();
  Press(ui::VK_RETURN);
  EXPECT_EQ(std::count(log.begin(), log.end(), u"click BTN_Cancel"), 0);
  EXPECT_EQ(FocusName(), u"EDT_Second");
}

// A validation button becomes the default button when it is shown, and
// when its hidden window is shown again: Enter presses it, and the
// default button before it loses that role.
TEST_F(WindowKeys, AValidationButtonShownBecomesTheDefaultButton) {
  CWindow* window = Opened();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  auto* cancel = dynamic_cast<CButton*>(Field(u"BTN_Cancel"));
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  ok->nShortcut = CField::kNoShortcut;
  cancel->bDefault = true;
  ok->nButtonKind = CButton::kValidationButton;
  ui::ShowWindow(ok->hWnd(), ui::SW_HIDE);
  ui::ShowWindow(ok->hWnd(), ui::SW_SHOW);
  EXPECT_TRUE(ok->bDefault);
  EXPECT_FALSE(cancel->bDefault) << "one default button in a window";
  Focus(u"EDT_First");
  Press(ui::VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_OK"}));
  ok->bDefault = false;
  window->SetVisible(false);
  window->SetVisible(true);
  EXPECT_TRUE(ok->bDefault);
  EXPECT_EQ(window->pGetDefaultButton(), ok);
}

// A greyed validation button made active becomes the default button,
// unless another button is the window's current field.
TEST_F(WindowKeys, AValidationButtonMadeActiveBecomesTheDefaultButton) {
  Opened();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  ASSERT_NE(ok, nullptr);
  ok->nShortcut = CField::kNoShortcut;
  ok->nButtonKind = CButton::kValidationButton;
  for (const char* current : {"BTN_Cancel", "EDT_First"}) {
    ok->bDefault = false;
    ok->SetState(CField::kGreyed);
    const std::string name = current;
    Focus(std::u16string(name.begin(), name.end()).c_str());
    ok->SetState(CField::kActive);
    EXPECT_EQ(ok->bDefault, name == "EDT_First") << "current field " << name;
  }
  Press(ui::VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_OK"}));
}

TEST_F(WindowKeys, EscapeTriggersTheCancelButton) {
  Opened();
  Focus(u"EDT_Third");
  Press(ui::VK_ESCAPE);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_Cancel"}));
}

TEST_F(WindowKeys, EscapeFindsTheCancelButtonOfItsKindAndPrefersTheOneOfAltF4) {
  Opened();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  auto* cancel = dynamic_cast<CButton*>(Field(u"BTN_Cancel"));
  ok->nShortcut = CField::kNoShortcut;
  cancel->nShortcut = CField::kNoShortcut;
  EXPECT_EQ(window_->pFindCancelButton(), nullptr);
  ok->nButtonKind = CButton::kCancelButton;
  EXPECT_EQ(window_->pFindCancelButton(), ok);
  cancel->nShortcut = kAltF4;
  EXPECT_EQ(window_->pFindCancelButton(), cancel) << "Alt+F4 wins over an earlier button of the cancel kind";
  cancel->ApplyState(CField::kGreyed);
  EXPECT_EQ(window_->pFindCancelButton(), ok) << "a greyed button is not pressed";
  Focus(u"EDT_First");
  Press(ui::VK_ESCAPE);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_OK"}));
}

// Without shortcuts of their own, Escape presses a button of the cancel
// kind and F1 one of the help kind, each key only its own kind and only
// without modifiers.
TEST_F(WindowKeys, EscapePressesACancelButtonAndF1AHelpButtonByTheirKind) {
  struct Row {
    int32_t kind;
    uint32_t key;
    bool shift, pressed;
  };
  const Row rows[] = {{CButton::kCancelButton, ui::VK_ESCAPE, false, true},
                      {CButton::kHelpButton, ui::VK_F1, false, true},
                      {CButton::kHelpButton, ui::VK_ESCAPE, false, false},
                      {CButton::kCancelButton, ui::VK_F1, false, false},
                      {CButton::kValidationButton, ui::VK_F1, false, false},
                      {0, ui::VK_F1, false, false},
                      {CButton::kHelpButton, ui::VK_F1, true, false}};
  Opened();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  ASSERT_NE(ok, nullptr);
  ok->nShortcut = CField::kNoShortcut;
  Field(u"BTN_Cancel")->nShortcut = CField::kNoShortcut;
  for (const Row& row : rows) {
    ok->nButtonKind = row.kind;
    Focus(u"EDT_First");
    log.clear();
    row.shift ? PressWithShift(row.key) : Press(row.key);
    EXPECT_EQ(std::count(log.begin(), log.end(), u"click BTN_OK"), row.pressed ? 1 : 0)
        << "kind " << row.kind << ", key " << row.key << (row.shift ? " with Shift" : "");
  }
}

TEST_F(WindowKeys, AShortcutTriggersItsButtonAndAPlainLetterReachesTheEdit) {
  Opened();
  Field(u"BTN_Cancel")->nShortcut = kKeyAlt | 'C';
  Focus(u"EDT_First");
  ui::TypeText(u"c");
  ui::RunUntilIdle();
  EXPECT_TRUE(log.empty()) << "a plain C is no Alt+C";
  EXPECT_EQ(dynamic_cast<CEdit*>(Field(u"EDT_First"))->pGetControlInterface()->GetText(), u"c");
  PressWithAlt('C');
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_Cancel"}));
}

TEST_F(WindowKeys, CtrlIIsAShortcutAndItsTabCharacterIsNotTyped) {
  Opened();
  Field(u"EDT_Third")->nShortcut = kKeyCtrl | 'I';
  Focus(u"EDT_First");
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  ui::Key('I', u'\t');
  ui::RunUntilIdle();
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Third");
  for (const char16_t* name : {u"EDT_First", u"EDT_Third"})
    EXPECT_EQ(dynamic_cast<CEdit*>(Field(name))->pGetControlInterface()->GetText(), u"");
}

TEST_F(WindowKeys, AnOptionOfTheMainMenuRunsByItsAcceleratorAndAPlainLetterIsTyped) {
  Opened();
  Option(window_->MenuBar, u"Save", kKeyCtrl | 'S');
  Option(window_->MenuBar, u"Sort", 'T');
  Focus(u"EDT_First");
  PressWith(ui::VK_CONTROL, 'S');
  EXPECT_EQ(log, (std::vector<std::u16string>{u"run Save"}));
  log.clear();
  ui::TypeText(u"s");
  ui::RunUntilIdle();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dynamic_cast<CEdit*>(Field(u"EDT_First"))->pGetControlInterface()->GetText(), u"s");
}

// The current field's context menu, else the window's, holds the
// accelerators no field or main menu option takes; a plain letter or digit
// is never looked up there.
TEST_F(WindowKeys, TheContextMenuOfTheCurrentFieldOrOfTheWindowRunsItsAccelerators) {
  Opened();
  CField* context = window_->PopupMenus[0];
  Option(context, u"Refresh", 0x74);
  Option(context, u"Tidy", 'Y');
  Option(context, u"Copy line", kKeyCtrl | 'L');
  Field(u"EDT_First")->pszBaseText9 = u"MENU_Context";
  struct Row {
    const char16_t* focus;
    uint32_t modifier, key;
    std::vector<std::u16string> expected;
  } rows[] = {{u"EDT_First", 0, 0x74, {u"run Refresh"}},
              {u"EDT_Second", 0, 0x74, {}},
              {u"EDT_First", 0, 'Y', {}},
              {u"EDT_First", ui::VK_CONTROL, 'L', {u"run Copy line"}}};
  for (const Row& row : rows) {
    Focus(row.focus);
    row.modifier ? PressWith(row.modifier, row.key) : Press(row.key);
    EXPECT_EQ(log, row.expected) << row.key;
  }
  window_->pszBaseText9 = u"+MENU_Context";
  Focus(u"EDT_Second");
  Press(0x74);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"run Refresh"})) << "the window's own context menu";
  log.clear();
  window_->pszBaseText9 = u"MENU_Context+";
  Press(0x74);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"run Refresh"})) << "the named menu merged before the automatic options";
}

TEST_F(WindowKeys, AMultilineEditThatTakesEnterKeepsTabAndEnter) {
  Opened(1);
  CField* third = Field(u"EDT_Third");
  ui::SetWindowWord(third->hWnd(), ui::GWL_STYLE, ui::WindowWord(third->hWnd(), ui::GWL_STYLE) | ui::ES_WANTRETURN);
  Focus(u"EDT_Third");
  Press(ui::VK_TAB);
  EXPECT_EQ(FocusName(), u"EDT_Third") << "Tab is typed";
  Press(ui::VK_RETURN);
  EXPECT_TRUE(log.empty()) << "Enter is typed, not the OK button's shortcut";
  PressWithShift(ui::VK_TAB);
  EXPECT_EQ(FocusName(), u"EDT_Second") << "Shift+Tab still moves back";
}

// A check box of two options between two edits: Tab goes through its
// options before it leaves it.
TEST_F(WindowKeys, TabMovesBetweenACheckBoxsOptionsBeforeItLeavesTheCheckBox) {
  fixture::FieldRecordSpec record;
  record.kind = CCheckBox::kControlType;
  record.base.name = u"CHK_Choices";
  record.base.x = 10, record.base.y = 40, record.base.width = 200, record.base.height = 50;
  record.tabIndex = 1;
  record.order = 2;
  record.appearance = fixture::WriteStyleDescRecord({});
  optionstest::CheckBoxSpec box;
  box.options = optionstest::Captions({u"One", u"Two"});
  record.kindPart = optionstest::CheckBoxPart(box);
  fixture::WindowSpec spec = FormWindow();
  spec.fieldList = ListOf({EditRecord(u"EDT_First", 0, 10), fixture::FieldRecord(record), EditRecord(u"EDT_Second", 2, 100)});
  window_ = Loaded(spec);
  ASSERT_TRUE(Open(window_, false));
  auto* choices = dynamic_cast<CCheckBox*>(Field(u"CHK_Choices"));
  ASSERT_NE(choices, nullptr);
  Focus(u"EDT_First");
  Press(ui::VK_TAB);
  ASSERT_EQ(FocusName(), u"CHK_Choices");
  std::vector<int32_t> marks;
  while (FocusName() == u"CHK_Choices" && marks.size() < 4) {
    marks.push_back(choices->focusIndex);
    Press(ui::VK_TAB);
  }
  EXPECT_EQ(FocusName(), u"EDT_Second");
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.back(), 1) << "the check box is left from its last option";
  // Ctrl+Tab is the window's: it leaves the check box from any option,
  // which the check box does not see.
  Focus(u"CHK_Choices");
  Press(ui::VK_LEFT);
  ASSERT_EQ(choices->focusIndex, 0);
  PressWith(ui::VK_CONTROL, ui::VK_TAB);
  EXPECT_EQ(FocusName(), u"EDT_Second");
  EXPECT_EQ(choices->focusIndex, 0);
}

TEST_F(WindowKeys, UpAndDownLeaveSingleLineEditsAndButtons) {
  Opened();
  Focus(u"EDT_Second");
  Press(ui::VK_DOWN);
  EXPECT_EQ(FocusName(), u"EDT_Third");
  Press(ui::VK_UP);
  EXPECT_EQ(FocusName(), u"EDT_Second");
  Focus(u"BTN_OK");
  Press(ui::VK_UP);
  EXPECT_EQ(FocusName(), u"EDT_Third");
}

TEST_F(WindowKeys, AltF4ClosesTheWindowThroughItsCloseCommand) {
  CWindow* window = Opened();
  window->bSystemMenu = 0;
  Focus(u"EDT_First");
  PressWithAlt(0x73);
  EXPECT_FALSE(window->hWnd() && ui::IsWindow(window->hWnd()));
}

TEST_F(WindowKeys, ADisabledWindowSwallowsItsKeys) {
  CWindow* window = Opened();
  Focus(u"EDT_First");
  ui::SetWindowWord(window->hWnd(), ui::GWL_STYLE, ui::WindowWord(window->hWnd(), ui::GWL_STYLE) | ui::WS_DISABLED);
  Press(ui::VK_TAB);
  Press(ui::VK_RETURN);
  EXPECT_EQ(FocusName(), u"EDT_First");
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowKeys, AKeyStopsTheCountdownAndTheButtonShowsItsCaptionAgain) {
  CWindow* window = Opened();
  window->pszCountdownButton = u"BTN_OK";
  window->nCountdownDelay = 5000;
  window->StartCountdown();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  ok->pszCaption = u"BTN_OK (5 s)";
  Focus(u"EDT_First");
  ASSERT_NE(window->idCountdownTimer, 0u);
  Press('X');
  EXPECT_EQ(window->idCountdownTimer, 0u);
  EXPECT_EQ(ok->pszCaption, u"BTN_OK");
}

TEST(KeyCode, TheModifierBitsGoAboveTheVirtualKey) {
  EXPECT_EQ(nMakeKeyCode('A', false, false, false), uint32_t('A'));
  EXPECT_EQ(nMakeKeyCode('A', true, true, true), 0x70000041u);
  EXPECT_EQ(nMakeKeyCode(0x73, false, false, true), kAltF4);
  EXPECT_EQ(nMakeKeyCode(0xFFFF, true, true, true), 0xFFFFu) << "0xFFFF takes no modifier bits";
}

TEST_F(WindowKeys, AWindowHandlesTheShortcutOfAnyOfItsFieldsWithTheModifiersHeldNow) {
  Opened();
  Field(u"EDT_Second")->nShortcut = kKeyCtrl | 'S';
  Field(u"EDT_Third")->nShortcut = kKeyAlt | 'T';
  Field(u"EDT_Third")->ShowField(false);
  constexpr uint32_t kAltContext = 1u << 29;
  EXPECT_TRUE(window_->bHandlesShortcut(ui::VK_RETURN, 0)) << "the OK button's";
  EXPECT_FALSE(window_->bHandlesShortcut('S', 0)) << "Ctrl is not held";
  EXPECT_FALSE(window_->bHandlesShortcut('Q', 0));
  EXPECT_TRUE(window_->bHandlesShortcut('T', kAltContext)) << "a hidden field's shortcut counts too";
  EXPECT_FALSE(window_->bHandlesShortcut('T', 0));
  formui::InjectKey(formui::VK_CONTROL, true, 0);
  formui::RunUntilIdle();
  EXPECT_TRUE(window_->bHandlesShortcut('S', 0));
  EXPECT_FALSE(window_->bHandlesShortcut('S', kAltContext));
  formui::InjectKey(formui::VK_CONTROL, false, 0);
  formui::RunUntilIdle();
}

// An edit field whose input-history list is open keeps Down for that list,
// except on a Smartphone, where the list is served by Enter.
TEST_F(WindowKeys, AnOpenInputHistoryListKeepsDownButOnASmartphone) {
  CMapStore store;
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  struct Restore {
    platform::display::DeviceProfile profile;
    ~Restore() {
      platform::display::SetDeviceProfile(profile);
      pTheApplication()->SavedState().SetPersistence(nullptr);
    }
  } restore{kept};
  store.values[u"WIN_Form\\EDT_Second|MemoriserHistoriqueSaisie"] = u"1";
  store.values[u"WIN_Form\\EDT_Second|ListeHistoriqueSaisie"] = u"Lyon\nLille";
  pTheApplication()->SavedState().SetPersistence(&store);
  Opened();
  auto* edit = dynamic_cast<CEdit*>(Field(u"EDT_Second"));
  ASSERT_NE(edit, nullptr);
  Focus(u"EDT_Second");
  edit->SetControlText(u"L", true);
  edit->OnModified(true);
  ASSERT_TRUE(edit->bHistoryListOpen());
  const int32_t row = edit->pHistoryList()->nGetValidCurrentRow();
  Press(ui::VK_DOWN);
  EXPECT_EQ(FocusName(), u"EDT_Second") << "Down moves in the list, not to the next field";
  EXPECT_TRUE(edit->bHistoryListOpen());
  EXPECT_EQ(edit->pHistoryList()->nGetValidCurrentRow(), row + 1);

  platform::display::DeviceProfile profile = kept;
  profile.platform = platform::display::PlatformType::kSmartphone;
  platform::display::SetDeviceProfile(profile);
  Press(ui::VK_DOWN);
  EXPECT_EQ(FocusName(), u"EDT_Third");
}

}  // namespace
