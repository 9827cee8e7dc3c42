// The list box's keyboard commands, clipboard, context menu, sort, scroll
// bar messages and drag selection with automatic scrolling, through the
// window's messages and injected input.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "controls/lists/listbox/SortValues.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Styles.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using listboxtest::ListBoxTest;
namespace ui = platform::ui;

constexpr uint32_t kKeyC = 'C', kKeyX = 'X', kKeyA = 'A';
// Bit 29 of a key message's lParam says that Alt was held.
constexpr int32_t kAltKeyData = 1 << 29;
// Put on the clipboard before a key is pressed. Finding it there afterwards proves that the key
// copied nothing, which an empty clipboard could not tell apart from an empty copy.
constexpr char16_t kNothingCopied[] = u"<nothing copied>";

std::u16string Clipboard() {
  std::u16string text;
  return ui::ClipboardText(0, &text) ? text : u"<none>";
}

class ListBoxInput : public ListBoxTest {
 protected:
  void Focus() {
    ui::SetFocus(list_->hWnd());
    ui::RunUntilIdle();
  }
  // A key as the keyboard gives it, Ctrl held or not.
  void Press(uint32_t key, bool ctrl) {
    if (ctrl) ui::InjectKey(ui::VK_CONTROL, true, 0);
    ui::Key(key);
    if (ctrl) ui::InjectKey(ui::VK_CONTROL, false, 0);
    ui::RunUntilIdle();
  }
  // Injected pointer input takes screen coordinates, while the tests think in the list's client
  // coordinates.
  ui::Point Screen(int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(list_->hWnd(), &point);
    return point;
  }
  // The cast is unchecked and relies on the list's handler being a CListBoxHandler. The drag tests
  // read the automatic scrolling state through it.
  CListBoxHandler* Handler() { return static_cast<CListBoxHandler*>(list_->pHandler()); }
};

// Each case sets the allowed commands, presses one key and checks the clipboard, the rows and the
// selection. Ctrl+X does nothing with the copy flag alone, and Delete and Ctrl+C each need their
// own flag.
TEST_F(ListBoxInput, EditingKeysFollowTheKeyCommands) {
  Open();
  Focus();
  struct Case {
    uint32_t commands;
    bool ctrl;
    uint32_t key;
    const char16_t* copied;
    int32_t rowsLeft;
    const char16_t* secondRow;
    std::vector<int32_t> selectedAfter;
  } cases[] = {
      {CListBox::kKeyCopies, true, kKeyC, u"deux\r\ntrois", 4, u"deux", {2, 1}},
      {CListBox::kKeyCopies, false, kKeyC, kNothingCopied, 4, u"deux", {2, 1}},
      {CListBox::kKeyCopies, true, kKeyX, kNothingCopied, 4, u"deux", {2, 1}},
      {CListBox::kKeyCopies | CListBox::kKeyCuts, true, kKeyX, u"deux\r\ntrois", 2, u"quatre", {1}},
      {CListBox::kKeyCopies, false, ui::VK_DELETE, kNothingCopied, 4, u"deux", {2, 1}},
      {CListBox::kKeyDeletes, false, ui::VK_DELETE, kNothingCopied, 2, u"quatre", {1}},
      {CListBox::kKeyDeletes, true, kKeyC, kNothingCopied, 4, u"deux", {2, 1}},
  };
  list_->multipleSelection = 1;
  for (const Case& c : cases) {
    list_->DeleteAll();
    Rows({u"un", u"deux", u"trois", u"quatre"});
    // Row 2 is selected before row 1 on purpose. SelectedRows gives them in the order of
    // selection, {2, 1}, but the copied text follows the order of the rows, "deux" before "trois".
    list_->bSelectRow(2, true);
    list_->bSelectRow(1, true);
    list_->SetCurrentRow(2);
    list_->keyCommands = c.commands;
    // Done again for each case, as an earlier copy or cut would otherwise still be on the
    // clipboard.
    ASSERT_TRUE(ui::PutClipboardText(0, kNothingCopied));
    Press(c.key, c.ctrl);
    EXPECT_EQ(Clipboard(), c.copied) << "commands " << c.commands << " key " << c.key << " ctrl " << c.ctrl;
    EXPECT_EQ(list_->nGetRowCount(), c.rowsLeft) << "commands " << c.commands << " key " << c.key;
    EXPECT_EQ(TextOf(1), c.secondRow) << "commands " << c.commands << " key " << c.key;
    // Cutting or deleting rows 1 and 2 leaves "un" and "quatre". "quatre" moves up to row 1, the
    // place of the first row removed, and is selected there.
    EXPECT_EQ(list_->SelectedRows(), c.selectedAfter) << "the row at the place of the first selected one";
    EXPECT_EQ(list_->nCaretRow(), c.rowsLeft == 4 ? 2 : 1) << "the current row was selected";
  }
}

// A keyboard move in a multiple selection selects the row reached alone;
// Shift extends from the first selected row, Ctrl moves the caret only.
TEST_F(ListBoxInput, AKeyMoveInAMultipleSelectionSelectsByItsModifier) {
  Open();
  Focus();
  list_->multipleSelection = 1;
  Rows({u"r0", u"r1", u"r2", u"r3", u"r4"});
  list_->SetCurrentRow(1);
  list_->bSelectRow(1, true);
  list_->bSelectRow(3, true);
  // The moves build on one another, so their order matters. From caret 1 with {1, 3} selected,
  // Down gives {2}. Ctrl+Down takes the caret to 3 and leaves {2}, and Shift+Down then reaches 4
  // and selects from 2, giving {2, 3, 4}.
  const struct {
    uint32_t key, modifier;
    int32_t caret;
    std::vector<int32_t> selected;
  } moves[] = {
      {ui::VK_DOWN, 0, 2, {2}},
      {ui::VK_DOWN, ui::VK_CONTROL, 3, {2}},
      {ui::VK_DOWN, ui::VK_SHIFT, 4, {2, 3, 4}},
      {ui::VK_UP, ui::VK_SHIFT, 3, {2, 3}},
      {ui::VK_UP, 0, 2, {2}},
  };
  for (const auto& move : moves) {
    if (move.modifier) ui::InjectKey(move.modifier, true, 0);
    ui::Key(move.key);
    if (move.modifier) ui::InjectKey(move.modifier, false, 0);
    ui::RunUntilIdle();
    EXPECT_EQ(list_->nCaretRow(), move.caret) << move.modifier;
    EXPECT_EQ(list_->SelectedRows(), move.selected) << move.modifier;
  }
}

// The last rows deleted by the key leave the new last row selected; a
// list left empty selects nothing.
TEST_F(ListBoxInput, DeletingTheLastRowsSelectsTheRowBefore) {
  Open();
  Focus();
  list_->multipleSelection = 1;
  list_->keyCommands = CListBox::kKeyDeletes;
  Rows({u"un", u"deux", u"trois"});
  list_->SetCurrentRow(0);
  list_->bSelectRow(2, true);
  list_->bSelectRow(1, true);
  // Rows 1 and 2 go, so the place of the first deleted row, 1, no longer exists and the selection
  // falls back to row 0. The second press deletes that row and empties the list.
  Press(ui::VK_DELETE, false);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0});
  EXPECT_EQ(list_->nCaretRow(), 0) << "the current row was not selected: it stays";
  Press(ui::VK_DELETE, false);
  EXPECT_EQ(list_->nGetRowCount(), 0);
  EXPECT_TRUE(list_->SelectedRows().empty());
}

TEST_F(ListBoxInput, ABrowsingListCopiesNeverCutsAndSelectsAllWithoutPinningItsRecords) {
  listtest::CTestListSource source(20000);
  list_->fillMode = CListBox::kFillBrowse;
  list_->multipleSelection = 1;
  list_->keyCommands = CListBox::kKeyCopies | CListBox::kKeyCuts | CListBox::kKeyDeletes;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  // The rows arrive in portions on a timer driven by the test clock. The limit of 20 ticks turns a
  // fill that does not finish into a failed assertion instead of an endless loop.
  for (int tick = 0; tick < 20 && list_->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(list_->nGetRowCount(), 20000);
  Focus();
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0}) << "the fill selects the first row";
  // The fill's own selection is removed so that row 3 is the one row a copy can take.
  list_->UnselectRow(0);
  list_->bSelectRow(3, true);
  ASSERT_TRUE(ui::PutClipboardText(0, kNothingCopied));
  Press(kKeyX, true);
  EXPECT_EQ(Clipboard(), kNothingCopied) << "a browsing list is not cut";
  Press(ui::VK_DELETE, false);
  EXPECT_EQ(list_->nGetRowCount(), 20000);
  Press(kKeyC, true);
  EXPECT_EQ(Clipboard(), listtest::Key(3));
  // The source's positions are counted before and after Ctrl+A. Selecting 20000 rows may add one
  // at most, so the selection cannot be holding a position for each row.
  const size_t heldBefore = source.positions.size();
  Press(kKeyA, true);
  EXPECT_EQ(list_->SelectedRows().size(), 20000u);
  for (int32_t row : {0, 7, 12345, 19999}) EXPECT_TRUE(list_->bIsRowSelected(row)) << row;
  EXPECT_LE(source.positions.size(), heldBefore + 1) << "select-all pins no record";
  list_->UnselectRow(12345);
  EXPECT_FALSE(list_->bIsRowSelected(12345));
  EXPECT_TRUE(list_->bIsRowSelected(12346));
  // Orders count from 0. Rows 0 to 12344 take orders 0 to 12344, and with row 12345 unselected,
  // order 12345 falls to row 12346.
  EXPECT_EQ(list_->nGetSelectedRowInOrder(12345), 12346);
  list_->ClearSelectionMarks();
  EXPECT_FALSE(list_->bIsRowSelected(0));
  // The source is a local of this test and the list is released later, in TearDown. Ending the
  // browse here gives the positions back while the source still exists.
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

TEST_F(ListBoxInput, AltRightPagesAWideListSidewaysAndTheArrowsStepTenPixels) {
  Open();
  Focus();
  for (int i = 0; i < 5; ++i) list_->nAddRowText(u"A row far wider than the list is, with many words in it");
  list_->SetCurrentAndSelect(2);
  const int32_t width = list_->nClientWidth;
  // The content must be wider than two pages, or the page to the right and the steps after it
  // would stop at the end of the range and the exact offsets below would not hold.
  ASSERT_GT(list_->nContentWidth(), 2 * width);
  // Alt with an arrow arrives as a system key message. It moves by a full client width, the plain
  // arrows by 10 pixels: width, then width - 10, then two steps right to width + 10.
  Send(ui::WM_SYSKEYDOWN, ui::VK_RIGHT, kAltKeyData);
  EXPECT_EQ(list_->nHorizontalOffset(), width);
  EXPECT_EQ(list_->nCaretRow(), 2) << "the current row stays";
  Press(ui::VK_LEFT, false);
  EXPECT_EQ(list_->nHorizontalOffset(), width - 10);
  Press(ui::VK_RIGHT, false);
  Press(ui::VK_RIGHT, false);
  EXPECT_EQ(list_->nHorizontalOffset(), width + 10);
  // Code 6 goes to the left end and code 7 to the right end, where the offset is the content width
  // less the visible width.
  Send(ui::WM_HSCROLL, 6);
  EXPECT_EQ(list_->nHorizontalOffset(), 0);
  Send(ui::WM_HSCROLL, 7);
  EXPECT_EQ(list_->nHorizontalOffset(), list_->nContentWidth() - width);
  EXPECT_EQ(list_->nCaretRow(), 2);
}

TEST_F(ListBoxInput, TheVerticalScrollBarsCodesMoveTheFirstRow) {
  Open();
  for (int i = 0; i < 40; ++i) list_->nAddRowText(u"Row");
  list_->pixelScrolling = 0;
  // Each step starts from where the last one ended. Six rows fit whole, so a page down from row 1
  // gives 7 and a page up from 6 gives 0. The last possible first row is 40 - 6 = 34, which also
  // limits the thumb position 39.
  struct Step {
    uint32_t code, position;
    int32_t first;
  } steps[] = {{1, 0, 1}, {3, 0, 7}, {0, 0, 6}, {2, 0, 0}, {4, 20, 20}, {7, 0, 34}, {4, 39, 34}, {6, 0, 0}};
  for (const Step& step : steps) {
    // The scroll code travels in the low 16 bits of wParam and the thumb position in the high 16.
    Send(ui::WM_VSCROLL, step.code | step.position << 16);
    EXPECT_EQ(list_->nFirstVisibleRow(), step.first) << "code " << step.code << " position " << step.position;
  }
}

// The sort option of the automatic menu: offered for a list the program
// fills and does not keep sorted, enabled when it has two rows out of order.
TEST_F(ListBoxInput, TheSortOptionIsOfferedAndEnabledOnlyWhereASortCanChangeSomething) {
  Open();
  // The third case has a capital in "Cerise" between lower-case words. A comparison by character
  // code would put it first and call the rows out of order, so the disabled option shows that case
  // does not decide here.
  struct Case {
    std::initializer_list<std::u16string> rows;
    int32_t sorted;
    bool offered, enabled;
  } cases[] = {
      {{u"pomme", u"abricot", u"cerise"}, 0, true, true},
      {{u"pomme"}, 0, true, false},
      {{u"abricot", u"Cerise", u"pomme"}, 0, true, false},
      {{u"pomme", u"abricot"}, 1, false, false},
  };
  for (const Case& c : cases) {
    // Keeping the list unsorted while it is filled leaves the rows in the order given. The case's
    // own setting is applied just before the menu is built.
    list_->sorted = 0;
    list_->DeleteAll();
    Rows(c.rows);
    list_->sorted = c.sorted;
    const ui::Hmenu menu = pBuildContextMenu(list_, 0);
    // The state is -1 when the menu has no such item, and the same value stands for no menu at
    // all. Zero or more means that the option is offered, and the grayed bit then tells whether it
    // is enabled.
    const int32_t state = menu ? ui::MenuItemState(menu, CListBox::kCommandSort, ui::MF_BYCOMMAND) : -1;
    EXPECT_EQ(state >= 0, c.offered) << "first row " << std::string(c.rows.begin()->begin(), c.rows.begin()->end());
    if (state >= 0) EXPECT_EQ(!(state & ui::MF_GRAYED), c.enabled);
    if (menu) ui::DestroyMenu(menu);
  }
}

// The field that shows a list as its drop-down takes the list's commands.
class CCommandOwner final : public testkinds::CPlainField {
 public:
  std::vector<uint32_t> commands;
  // Records the command and answers true, which the list passes on as its own result.
  bool bRunCommand(uint32_t command) noexcept override {
    commands.push_back(command);
    return true;
  }
};

TEST_F(ListBoxInput, ADropDownListHandsItsCommandsToItsOwnerAndAHeldListOffersNoItems) {
  Open();
  Rows({u"pomme", u"abricot"});
  list_->SetCurrentAndSelect(0);
  ASSERT_TRUE(list_->bHasAutoOptions());
  CCommandOwner owner;
  // The owner is a local object and the list keeps a plain pointer to it, which is why the pointer
  // is set back to null before the test ends.
  list_->owningCombo = &owner;
  EXPECT_FALSE(list_->bHasAutoOptions());
  ui::PutClipboardText(0, u"kept");
  EXPECT_TRUE(list_->bRunCommand(CListBox::kCommandSort));
  EXPECT_TRUE(list_->bRunCommand(CListBox::kCommandCopySelected));
  EXPECT_EQ(owner.commands, (std::vector<uint32_t>{CListBox::kCommandSort, CListBox::kCommandCopySelected}));
  EXPECT_EQ(TextOf(0), u"pomme") << "the list did not sort itself";
  EXPECT_EQ(Clipboard(), u"kept") << "nor copy";
  list_->owningCombo = nullptr;
  // The second way for a list to lose its automatic options: not an owner that shows it as a
  // drop-down, but a field that contains it. Clearing the pointer brings them back.
  list_->pContainerField = window_;
  EXPECT_FALSE(list_->bHasAutoOptions()) << "a list held by another field";
  list_->pContainerField = nullptr;
  EXPECT_TRUE(list_->bHasAutoOptions());
}

TEST_F(ListBoxInput, TheSortCommandSortsTheRowsAndTheSelectionFollowsItsRow) {
  Open();
  Rows({u"pomme", u"Abricot", u"cerise", u"banane", u"abricot"});
  // Row 2 is "cerise". The ascending sort puts it at row 3, and both the selection and the caret
  // go with the text instead of staying at the number.
  list_->SetCurrentAndSelect(2);
  Send(ui::WM_COMMAND, CListBox::kCommandSort);
  const std::u16string expected[] = {u"Abricot", u"abricot", u"banane", u"cerise", u"pomme"};
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(TextOf(row), expected[row]) << row;
  EXPECT_EQ(list_->nSelectedRow(), 3);
  EXPECT_EQ(list_->nCaretRow(), 3);
  EXPECT_TRUE(list_->bRowsInOrder());
  // The flags are 0 here, so the same rows come out in the opposite order, with "pomme" first. The
  // selection is again checked by its text.
  list_->Sort(0, -1);
  EXPECT_EQ(TextOf(0), u"pomme") << "without the ascending flag the order is descending";
  EXPECT_EQ(TextOf(list_->nSelectedRow()), u"cerise");
}

TEST_F(ListBoxInput, ASortedValueArrayExchangesTheListsRowsWithItsValues) {
  Open();
  Rows({u"b", u"a", u"c"});
  // The values stand beside the list's rows by index: "b", "a" and a missing one for row 2.
  // Comparing reads the values, and swapping exchanges both the values and the list's rows so that
  // the two stay in step.
  CTypedValueArray values(list_, u"");
  CTypedValue a, b;
  b.SetString(u"b");
  a.SetString(u"a");
  values.Append(&b);
  values.Append(&a);
  values.Append(nullptr);
  EXPECT_GT(CompareValueRows(&values, 0, 1), 0);
  EXPECT_EQ(CompareValueRows(&values, 0, 2), 0) << "a row without a value";
  SwapValueRows(&values, 0, 1);
  EXPECT_LT(CompareValueRows(&values, 0, 1), 0);
  EXPECT_EQ(TextOf(0), u"a") << "the list's rows follow";
  EXPECT_EQ(TextOf(1), u"b");
}

TEST_F(ListBoxInput, ADragBeyondTheBottomScrollsFasterTheFartherItGoes) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  const int32_t height = list_->nClientHeight;
  // Pressed on row 1, then moved within the row so that no hold is seen.
  ui::InjectPointer(ui::PointerAction::kDown, Screen(5, 20));
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, 22));
  ui::RunUntilIdle();
  // The capture is what keeps pointer moves coming to the list once the pointer has left its
  // window.
  ASSERT_EQ(ui::GetCapture(), list_->hWnd());
  EXPECT_EQ(list_->nSelectedRow(), 1);
  // The expected intervals match 2000 divided by the distance in pixels, held between 1 and 200: 1
  // pixel gives 200, 20 pixels give 2000 / 20 = 100, and 3000 pixels give 1. Back inside the
  // client area, the scrolling stops.
  struct Case {
    int32_t y;
    bool running, up;
    uint32_t interval;
  } cases[] = {
      {height + 1, true, false, 200}, {height + 20, true, false, 100}, {height + 3000, true, false, 1},
      {height - 1, false, false, 0},  {0, false, false, 0},
  };
  for (const Case& c : cases) {
    ui::InjectPointer(ui::PointerAction::kMove, Screen(40, c.y));
    ui::RunUntilIdle();
    EXPECT_EQ(Handler()->bAutoScrolling(), c.running) << "y " << c.y;
    if (c.running) EXPECT_EQ(Handler()->nAutoScrollInterval(), c.interval) << "y " << c.y;
  }
  // The last case stopped the scrolling, so the pointer has to go out again before the clock is
  // moved.
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, height + 20));
  ui::RunUntilIdle();
  for (int32_t step = 1; step <= 3; ++step) {
    // One interval of 100 ms scrolls one row, so the first visible row equals the number of steps
    // taken.
    ui::AdvanceClock(clock, 100);
    ui::RunUntilIdle();
    EXPECT_EQ(list_->nFirstVisibleRow(), step);
    EXPECT_EQ(list_->nCaretRow(), list_->nGetLastVisibleRow()) << "the row coming in at the bottom";
    EXPECT_EQ(list_->nSelectedRow(), list_->nCaretRow());
  }
  // Above the top once scrolled: the list scrolls back up.
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, -40));
  ui::RunUntilIdle();
  EXPECT_TRUE(Handler()->bScrollingUp());
  // The distance is 40 pixels, so 2000 / 40 = 50 ms. One such interval takes the first row from 3
  // back to 2, and the row coming in at the top is selected.
  EXPECT_EQ(Handler()->nAutoScrollInterval(), 50u);
  ui::AdvanceClock(clock, 50);
  ui::RunUntilIdle();
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_EQ(list_->nSelectedRow(), 2);
  ui::InjectPointer(ui::PointerAction::kUp, Screen(40, -40));
  ui::RunUntilIdle();
  EXPECT_FALSE(Handler()->bAutoScrolling());
  EXPECT_NE(ui::GetCapture(), list_->hWnd());
}

// A drop-down list below its owner's edit part: dragging back over that
// part does not scroll; only beyond it (and the list's pixel offset) does.
TEST_F(ListBoxInput, ADropDownListScrollsUpOnlyBeyondItsOwnersEditPart) {
  CListBox* owner = Make<CListBox>(CListBox::kControlType);
  ASSERT_NE(owner, nullptr);
  constexpr int32_t kEditHeight = 24;
  // The owner has no window in this test. Its height is set by hand because that is what the list
  // compares the pointer with.
  owner->nHeight = kEditHeight;
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->owningCombo = owner;
  ui::InjectPointer(ui::PointerAction::kDown, Screen(5, 20));
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, 22));
  ui::RunUntilIdle();
  ASSERT_EQ(ui::GetCapture(), list_->hWnd());
  // There must be rows hidden above the first one shown, or an upward drag would have nowhere to
  // scroll.
  list_->nSetFirstVisibleRow(5);
  // The edit part covers y -1 to -24. The distance counts from its far edge, so -25 is 1 pixel
  // beyond and gives 200 ms, and -44 is 20 pixels beyond and gives 100 ms.
  struct Case {
    int32_t y;
    bool running;
    uint32_t interval;
  } cases[] = {
      {-1, false, 0},
      {-kEditHeight, false, 0},
      {-kEditHeight - 1, true, 200},
      {-kEditHeight - 20, true, 100},
      {-kEditHeight - 3000, true, 1},
  };
  for (const Case& c : cases) {
    ui::InjectPointer(ui::PointerAction::kMove, Screen(40, c.y));
    ui::RunUntilIdle();
    EXPECT_EQ(Handler()->bAutoScrolling(), c.running) << "y " << c.y;
    if (c.running) {
      EXPECT_TRUE(Handler()->bScrollingUp()) << "y " << c.y;
      EXPECT_EQ(Handler()->nAutoScrollInterval(), c.interval) << "y " << c.y;
    }
  }
  // No button release is injected, so the timer and the capture are ended by hand. The list then
  // forgets its owner before the owner's reference is given back.
  Handler()->StopAutoScroll();
  ui::ReleaseCapture();
  ui::RunUntilIdle();
  list_->owningCombo = nullptr;
  owner->nReleaseReference();
}

// A measure request for the list reaches it through its window and gives
// the height of a row counted from the first one shown.
TEST_F(ListBoxInput, AMeasureRequestGivesTheHeightOfARowFromTheFirstShown) {
  Open();
  for (int i = 0; i < 20; ++i) list_->nAddRowText(u"Row");
  list_->SetRowOwnHeight(7, 30);
  list_->nSetFirstVisibleRow(5);
  const uint32_t id = ui::WindowWord(list_->hWnd(), ui::GWL_ID);
  // The index is added to the first visible row, 5. Index 2 is row 7 with its own height of 30, -5
  // is row 0, and -6 would be row -1, which does not exist, so the 99 put in beforehand stays.
  struct Case {
    int32_t index;
    uint32_t height;
  } cases[] = {{2, 30}, {0, uint32_t(list_->nGetRowHeight())}, {-5, uint32_t(list_->nGetRowHeight())}, {-6, 99}};
  for (const Case& c : cases) {
    ui::MeasureItemStruct item{ui::ODT_LISTBOX, id, uint32_t(c.index), 0, 99, 0};
    ui::SendMessage(window_->hWnd(), ui::WM_MEASUREITEM, id, int32_t(uintptr_t(&item)));
    EXPECT_EQ(item.itemHeight, c.height) << "index " << c.index;
  }
}

TEST_F(ListBoxInput, ADragAtTheLastRowStopsTheTimerAndInAMultipleSelectionTheEnteredRowIsSelected) {
  Open();
  for (int i = 0; i < 5; ++i) list_->nAddRowText(u"Row");
  list_->multipleSelection = 1;
  ui::InjectPointer(ui::PointerAction::kDown, Screen(5, 4));
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, 6));
  ui::RunUntilIdle();
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0});
  // With rows of 16 pixels, y 36 lies in row 2. The pointer jumps there from row 0, and row 1
  // between them is not selected.
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, 36));
  ui::RunUntilIdle();
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{2}) << "the entered row replaces the selection";
  EXPECT_EQ(list_->nLastEnteredRow(), 2);
  // Five rows of 16 pixels take 80 of the list's 100, so there is nothing to scroll to and no
  // timer runs.
  ui::InjectPointer(ui::PointerAction::kMove, Screen(40, list_->nClientHeight + 20));
  ui::RunUntilIdle();
  EXPECT_FALSE(Handler()->bAutoScrolling()) << "every row is shown already";
  ui::InjectPointer(ui::PointerAction::kUp, Screen(40, list_->nClientHeight + 20));
  ui::RunUntilIdle();
}

}  // namespace

namespace {

using listboxtest::ListBoxTest;
namespace ui = platform::ui;

// Another thread adds, replaces and deletes rows: each change is carried
// out on the window's thread while that thread pumps its messages.
TEST_F(ListBoxTest, RowsChangedFromAnotherThreadChangeOnTheWindowsThread) {
  Open();
  list_->sorted = 1;
  Rows({u"banane", u"pomme"});
  std::atomic<bool> done{false};
  std::vector<int32_t> answers;
  // In the sorted list "cerise" goes in at 1 and "abricot" at 0. "prune" replaces "pomme" and
  // stays at 3, deleting row 1 removes "banane", and row 40 does not exist, which gives the
  // answers 1, 0, 3, 1, 0.
  std::thread worker([&] {
    answers.push_back(list_->nAddRowText(u"cerise"));
    answers.push_back(list_->nAddRowText(u"abricot"));
    answers.push_back(list_->nReplaceRowText(3, u"prune"));
    answers.push_back(list_->bDeleteRow(1) ? 1 : 0);
    answers.push_back(list_->bDeleteRow(40) ? 1 : 0);
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  // Joining comes after the pumping loop. Joining first would block this thread while the worker
  // waits for it to carry out the changes. It also makes the answers complete before they are
  // read.
  worker.join();
  EXPECT_EQ(answers, (std::vector<int32_t>{1, 0, 3, 1, 0}));
  ASSERT_EQ(list_->nGetRowCount(), 3);
  EXPECT_EQ(TextOf(0), u"abricot");
  EXPECT_EQ(TextOf(1), u"cerise");
  EXPECT_EQ(TextOf(2), u"prune");
  done = false;
  std::thread clearing([&] {
    list_->DeleteAll();
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  clearing.join();
  EXPECT_EQ(list_->nGetRowCount(), 0);
  EXPECT_EQ(Send(CListBox::kMsgDeleteAll, 0x1234), 0) << "a message naming another list changes nothing";
}

// Down on the last row moves nowhere, but brings the row back into view.
TEST_F(ListBoxInput, DownOnTheLastRowBringsItIntoView) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  // The caret is put on the last row and the view is then scrolled away from it, so MoveNext has
  // something to bring back although the caret cannot go further.
  list_->SetCurrentRow(29);
  list_->ScrollToTop();
  ASSERT_FALSE(list_->bIsRowFullyVisible(29));
  EXPECT_FALSE(list_->bIsLastRow(-1));
  EXPECT_FALSE(list_->bIsLastRow(28));
  EXPECT_TRUE(list_->bIsLastRow(29));
  list_->MoveNext();
  EXPECT_EQ(list_->nCaretRow(), 29);
  EXPECT_TRUE(list_->bIsRowFullyVisible(29));
}

}  // namespace
