// The combo box on the headless display, through injected taps and keys:
// its drop-down opens with a tap, F4 or Alt+Down and closes with Enter, a
// tap on a row or Escape (which puts the value of before back); typing in
// an editable combo completes the text from the rows.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/EventCode.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "tests/controls/lists/combo/ComboFixture.h"

namespace {

using combotest::ComboTest;
namespace ui = platform::ui;

std::u16string ClassOf(ui::Hwnd window) {
  char16_t name[64] = {};
  ui::WindowClassName(window, name, 64);
  return name;
}

TEST_F(ComboTest, AFixedComboOfThreeRowsStartsOnItsFirstRow) {
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  EXPECT_EQ(Value(), 1);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Paris");
  EXPECT_EQ(ClassOf(combo_->pListPart()->hWnd()), u"ComboLBox") << "the list part draws the drop-down";
  EXPECT_FALSE(combo_->bIsDroppedDown());
}

// Only a combo the user types in processes the focus messages of its
// window: it alone tells its window that the focus came.
TEST_F(ComboTest, OnlyAnEditableComboProcessesTheFocusMessages) {
  for (const bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "editable" : "fixed");
    if (editable) {
      ReleaseWindowAndCombo();
      MakeWindowAndCombo();
    }
    Open(editable, {u"Paris", u"Lyon"});
    platform::ui::SetFocus(window_->hWnd());
    platform::ui::RunUntilIdle();
    platform::ui::MessageSpy spy;
    spy.Watch(window_->hWnd());
    platform::ui::SetFocus(combo_->hWnd());
    platform::ui::RunUntilIdle();
    size_t told = 0;
    for (const auto& entry : spy.Entries())
      told += entry.message == platform::ui::WM_COMMAND && entry.wParam >> 16 == platform::ui::CBN_SETFOCUS;
    EXPECT_EQ(told, editable ? 1u : 0u);
    EXPECT_EQ(combo_->bHandlesFocusMessages(), editable);
    EXPECT_EQ(combo_->pEditableCombo(), editable ? combo_ : nullptr);
  }
}

// Each size message places the edit again, even one that keeps the size.
TEST_F(ComboTest, ASizeMessageLaysTheEditOutAgain) {
  Open(true, {u"Paris", u"Lyon"});
  const ui::Hwnd edit = combo_->hNativeEdit();
  ASSERT_NE(edit, 0u);
  ui::Rect client{}, placed{};
  ui::ClientRect(combo_->hWnd(), &client);
  ui::SetWindowPosition(edit, 0, 0, 0, 5, 5, ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  ui::SendMessage(combo_->hWnd(), ui::WM_SIZE, 0, int32_t(uint32_t(client.Height()) << 16 | uint32_t(client.Width())));
  ui::ClientRect(edit, &placed);
  EXPECT_EQ(placed.Width(), client.Width() - combo_->nButtonWidth);
  EXPECT_EQ(placed.Height(), client.Height());
}

TEST_F(ComboTest, AnErrorPendingAtItsCreationIsNotDroppedByItsFirstValue) {
  combo_->pListPart()->nAddRowText(u"Paris", 0);
  SetPendingError(kErrPropertyReadOnly, u"Name");
  EXPECT_FALSE(combo_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr)) << "the error fails the creation";
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr) << "the error of before stays for the program";
  EXPECT_EQ(uint32_t(pending->nCode), kErrPropertyReadOnly);
  pending->Release();
}

TEST_F(ComboTest, ATapOpensTheListAndATapOnARowChoosesIt) {
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  ASSERT_TRUE(combo_->bIsDroppedDown());
  EXPECT_TRUE(ui::IsWindowVisible(combo_->hNativeList()));
  CListBox* list = combo_->pListPart();
  const int32_t rowHeight = list->nGetRowHeight();
  // The list lies under the field, one row per row.
  ui::Rect client{}, drop{};
  ui::ClientRect(combo_->hWnd(), &client);
  ui::WindowRect(combo_->hNativeList(), &drop);
  EXPECT_EQ(drop.top, Screen(combo_->hWnd(), 0, client.bottom).y);
  EXPECT_EQ(drop.Height(), 3 * rowHeight + 2);
  ui::Tap(Screen(list->hWnd(), 10, 2 * rowHeight + rowHeight / 2));
  ui::RunUntilIdle();
  EXPECT_FALSE(combo_->bIsDroppedDown());
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Lyon");
}

// Opening the list lets the combo set the pointer's shape over itself.
TEST_F(ComboTest, OpeningTheListAsksTheComboForItsCursor) {
  Open(false, {});
  combo_->pListPart()->nAddRowsFromText(u"Paris\r\nLyon\r\n", -1);
  ui::MessageSpy spy;
  spy.Watch(combo_->hWnd());
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  ASSERT_TRUE(combo_->bIsDroppedDown());
  size_t asks = 0;
  for (const ui::MessageSpy::Entry& entry : spy.Entries())
    asks += entry.message == ui::WM_SETCURSOR && entry.wParam == uint32_t(combo_->hWnd()) && entry.lParam == 1;
  EXPECT_EQ(asks, 1u);
}

// A tap beside the open list closes it; a tap on its scroll bar scrolls it
// and keeps it open.
TEST_F(ComboTest, ATapOutsideTheOpenListClosesItAndATapOnItsScrollBarKeepsItOpen) {
  Open(false, {});
  std::u16string rows;
  for (int i = 1; i <= 40; ++i) rows += u"Row " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\r\n";
  combo_->pListPart()->nAddRowsFromText(rows, -1);
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  ASSERT_TRUE(combo_->bIsDroppedDown());
  CListBox* list = combo_->pListPart();
  ui::Rect drop{}, client{};
  ui::WindowRect(combo_->hNativeList(), &drop);
  ui::ClientRect(list->hWnd(), &client);
  ASSERT_LT(client.right, drop.Width()) << "the list shows its scroll bar";
  ui::Tap({drop.right - 3, drop.bottom - 6});
  ui::RunUntilIdle();
  EXPECT_TRUE(combo_->bIsDroppedDown()) << "a tap on the scroll bar keeps the list open";
  EXPECT_GT(list->nFirstVisibleRow(), 0) << "and scrolls it";
  ui::MessageSpy spy;
  spy.Watch(window_->hWnd());
  const ui::Point beside = Screen(window_->hWnd(), 190, 190);
  ASSERT_FALSE(drop.Contains(beside));
  ASSERT_EQ(ui::WindowAtPoint(beside), window_->hWnd());
  ui::Tap(beside);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo_->bIsDroppedDown()) << "a tap beside the list closes it";
  int32_t presses = 0;
  for (const ui::MessageSpy::Entry& entry : spy.Entries())
    presses += entry.window == window_->hWnd() && entry.message == ui::WM_LBUTTONDOWN;
  EXPECT_EQ(presses, 1) << "the press goes on to the window under it";
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  ASSERT_TRUE(combo_->bIsDroppedDown());
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  EXPECT_FALSE(combo_->bIsDroppedDown()) << "a tap on the combo itself closes its list, not opening it again";
}

// Reading the value while the stylus is held on another row of the open
// drop-down gives the selected row's value and leaves the pressed row to
// be chosen at the release.
TEST_F(ComboTest, TheValueReadDuringAPressInTheDropDownKeepsThePressedRow) {
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  ui::Tap(Screen(combo_->hWnd(), 20, 10));
  ui::RunUntilIdle();
  ASSERT_TRUE(combo_->bIsDroppedDown());
  CListBox* list = combo_->pListPart();
  const int32_t rowHeight = list->nGetRowHeight();
  const ui::Point third = Screen(list->hWnd(), 10, 2 * rowHeight + rowHeight / 2);
  ui::InjectPointer(ui::PointerAction::kDown, third);
  ui::RunUntilIdle();
  EXPECT_EQ(Value(), 1) << "the selected row's value while the press is held";
  EXPECT_EQ(list->nGetValidCurrentRow(), 2) << "the pressed row stays highlighted";
  ui::InjectPointer(ui::PointerAction::kUp, third);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo_->bIsDroppedDown());
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Lyon");
}

TEST_F(ComboTest, KeysOpenMoveChooseAndEscapePutsTheValueBack) {
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  ui::SetFocus(combo_->hWnd());
  ui::RunUntilIdle();
  Press(0x73);  // F4
  ASSERT_TRUE(combo_->bIsDroppedDown());
  Press(ui::VK_DOWN);
  EXPECT_EQ(Value(), 2);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Parme");
  Press(ui::VK_RETURN);
  EXPECT_FALSE(combo_->bIsDroppedDown());
  EXPECT_EQ(Value(), 2) << "a row chosen with Enter stays";
  Press(ui::VK_DOWN, true);
  ASSERT_TRUE(combo_->bIsDroppedDown()) << "Alt+Down opens";
  Press(ui::VK_DOWN);
  EXPECT_EQ(Value(), 3);
  Press(ui::VK_ESCAPE);
  EXPECT_FALSE(combo_->bIsDroppedDown());
  EXPECT_EQ(Value(), 2) << "Escape puts back the value of before the opening";
  EXPECT_EQ(combo_->DisplayedRowText(), u"Parme");
  Press(ui::VK_UP);
  EXPECT_EQ(Value(), 1) << "the arrows move in the rows of a closed combo";
}

TEST_F(ComboTest, ACharacterSelectsTheNextRowThatBeginsWithIt) {
  Open(false, {u"Paris", u"Lyon", u"Lille"});
  ui::SetFocus(combo_->hWnd());
  ui::Key('L', u'l');
  ui::RunUntilIdle();
  EXPECT_EQ(Value(), 2);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Lyon");
}

// A combo that takes no input (read only, greyed) keeps its row whatever
// is typed while it holds the focus.
TEST_F(ComboTest, ACharacterTypedInAComboThatTakesNoInputChangesNothing) {
  for (const int32_t state : {CField::kReadOnly, CField::kReadOnlyGreyed, CField::kTreatedReadOnly}) {
    SCOPED_TRACE(state);
    ReleaseWindowAndCombo();
    MakeWindowAndCombo();
    Open(false, {u"Paris", u"Lyon", u"Lille"});
    combo_->nState = state;
    ui::SetFocus(combo_->hWnd());
    ui::Key('L', u'l');
    ui::RunUntilIdle();
    EXPECT_EQ(Value(), 1);
    EXPECT_EQ(combo_->DisplayedRowText(), u"Paris");
  }
}

TEST_F(ComboTest, TypingCompletesFromTheFirstRowThatStartsWithTheText) {
  Open(true, {u"Paris", u"Parme", u"Lyon"});
  const ui::Hwnd edit = combo_->hNativeEdit();
  ASSERT_NE(edit, 0u);
  ui::SetFocus(edit);
  ui::TypeText(u"par");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(), u"Paris") << "the row's own case";
  int32_t start = 0, end = 0;
  combo_->GetEditSelection(&start, &end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 5) << "the completed part is selected";
  EXPECT_EQ(combo_->nSelectedRow, 0);
  ui::TypeText(u"m");
  ui::RunUntilIdle();
  EXPECT_EQ(Text(), u"Parme") << "typing replaces the completed part";
  EXPECT_EQ(combo_->nSelectedRow, 1);
}

TEST_F(ComboTest, EscapeOnAClosedEditableComboPutsBackTheTextOfBeforeTheArrows) {
  Open(true, {u"Paris", u"Parme", u"Lyon"});
  const ui::Hwnd edit = combo_->hNativeEdit();
  ui::SetFocus(edit);
  ui::TypeText(u"Ly");
  ui::RunUntilIdle();
  ASSERT_EQ(Text(), u"Lyon");
  Press(ui::VK_DOWN);
  EXPECT_EQ(Text(), u"Lyon");
  Press(ui::VK_UP);
  EXPECT_EQ(Text(), u"Parme");
  Press(ui::VK_ESCAPE);
  EXPECT_EQ(Text(), u"Lyon");
}

// An event whose code closes the window, which lets the combo go.
struct SClosingEvent final : IEventObserver {
  SClosingEvent(testkinds::CTestWindow* window, CComboBox*& combo, uint32_t event) : window(window), combo(combo), event(event) {}
  void OnEvent(uint32_t number) noexcept override {
    if (number != event || !combo) return;
    combo->pEventObserver = nullptr;
    ui::DestroyWindow(window->hWnd());
    window->ClearFields();
    combo->nReleaseReference();
    combo = nullptr;
  }
  testkinds::CTestWindow* window;
  CComboBox*& combo;
  uint32_t event;
};

TEST_F(ComboTest, AKeyWhoseEventClosesTheWindowLeavesTheComboUntouched) {
  struct Case {
    const char* what;
    bool dropped;
    uint32_t event, key;
  } cases[] = {
      {"Enter on the closed combo", false, CComboBox::kEventSelection, ui::VK_RETURN},
      {"Escape in the drop-down", true, CComboBox::kEventAfterClose, ui::VK_ESCAPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseWindowAndCombo();
    MakeWindowAndCombo();
    if (HasFatalFailure()) return;
    Open(true, {u"Paris", u"Lyon"});
    ui::SetFocus(combo_->hNativeEdit());
    ui::TypeText(u"Ly");
    ui::RunUntilIdle();
    if (c.dropped) Press(0x73);  // F4
    ASSERT_EQ(combo_->bIsDroppedDown(), c.dropped);
    SClosingEvent closing(window_, combo_, c.event);
    combo_->pEventObserver = &closing;
    Press(c.key);
    EXPECT_EQ(combo_, nullptr) << "the event ran and let the combo go";
  }
}

TEST_F(ComboTest, LosingTheFocusToAnotherWindowClosesTheList) {
  Open(false, {u"Paris", u"Parme"});
  ui::SetFocus(combo_->hWnd());
  Press(0x73);
  ASSERT_TRUE(combo_->bIsDroppedDown());
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_FALSE(combo_->bIsDroppedDown());
}

}  // namespace

namespace {

using combotest::ComboTest;
namespace ui = platform::ui;

// Rows chosen with taps join the drop-down's history band; a tap on a band
// row chooses its row and makes it the band's current entry.
TEST_F(ComboTest, ATapOnAHistoryRowChoosesItsRow) {
  combo_->bSelectionHistory = 1;
  Open(false, {u"Paris", u"Parme", u"Lyon", u"Nice"});
  // No row selected: the opening adds none to the band.
  combo_->SelectRow(-1);
  CListBox* list = combo_->pListPart();
  const int32_t h = list->nGetRowHeight();
  auto choose = [&](int32_t y) {
    ui::Tap(Screen(combo_->hWnd(), 20, 10));
    ui::RunUntilIdle();
    ASSERT_TRUE(combo_->bIsDroppedDown());
    ui::Tap(Screen(list->hWnd(), 10, y));
    ui::RunUntilIdle();
    EXPECT_FALSE(combo_->bIsDroppedDown());
  };
  choose(2 * h + h / 2);
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(list->HistoryBandRows(), (std::vector<int32_t>{2}));
  // The band of one row lies above the rows.
  choose(h + CListBox::kHistoryBandSeparator + 3 * h + h / 2);
  EXPECT_EQ(Value(), 4);
  EXPECT_EQ(list->HistoryBandRows(), (std::vector<int32_t>{3, 2})) << "newest first";
  choose(h + h / 2);
  EXPECT_EQ(Value(), 3) << "the second band row is Lyon";
  EXPECT_EQ(list->HistoryBandRows(), (std::vector<int32_t>{3, 2})) << "a row already there stays in its place";
  EXPECT_EQ(list->nHistoryBandCurrent(), 1);
}

}  // namespace

namespace combotest {
namespace {

// A sorted combo's new row goes in through the combo: the chosen row stays
// chosen when a row sorts in before it.
TEST_F(ComboTest, ARowSortedInBeforeTheChosenRowKeepsItChosen) {
  Open(false, {u"Brest", u"Dijon"});
  combo_->pListPart()->sorted = 1;
  combo_->SelectRow(1);
  ASSERT_EQ(combo_->DisplayedRowText(), u"Dijon");
  EXPECT_EQ(combo_->nAddRow(u"Arles", 0), 0);
  EXPECT_EQ(combo_->nSelectedRow, 2);
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(combo_->DisplayedRowText(), u"Dijon");
}

}  // namespace
}  // namespace combotest

namespace {

// Home and End of a fixed combo go to its first and last rows, however
// many pages lie between.
TEST_F(ComboTest, HomeAndEndGoToTheFirstAndLastRows) {
  std::vector<std::u16string> rows;
  for (int32_t row = 0; row < 40; ++row) rows.push_back(u"Row " + std::u16string(1, char16_t(u'A' + row % 26)));
  combo_->bEditable = 0;
  for (const std::u16string& row : rows) combo_->pListPart()->nAddRowText(row, 0);
  ASSERT_TRUE(combo_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  platform::ui::RunUntilIdle();
  ui::SetFocus(combo_->hWnd());
  ui::RunUntilIdle();
  combo_->SelectRow(30);
  Press(ui::VK_HOME);
  EXPECT_EQ(combo_->nSelectedRow, 0);
  Press(ui::VK_END);
  EXPECT_EQ(combo_->nSelectedRow, 39);
  Press(ui::VK_LEFT);
  EXPECT_EQ(combo_->nSelectedRow, 39) << "left moves in no rows without images";
}

TEST_F(ComboTest, LeftAndRightGoToTheRowsOfACombosImagesAndElseToTheEdit) {
  Open(true, {u"Red", u"Green", u"Blue"});
  EXPECT_EQ(combo_->OnKeyDown(ui::VK_RIGHT, 0), 1) << "default processing: the caret moves";
  combo_->SetImageList(true);
  EXPECT_EQ(combo_->OnKeyDown(ui::VK_RIGHT, 0), 0) << "taken by the rows";
  EXPECT_EQ(combo_->OnKeyDown(ui::VK_LEFT, 0), 0);
}

}  // namespace
