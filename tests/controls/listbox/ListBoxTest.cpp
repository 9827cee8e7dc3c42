/*
 * Drives a list box both as a window and as an object the program calls: opening, styles, sorting,
 * row edits, layout, keys, taps, typed search, scrolling and browsing a source. Input is sent as
 * window messages, and the result is read back from list_ as selected row, caret row and first
 * visible row. Rows present at Open() can give the list a first selection; rows added afterwards
 * leave it without one until a key, a tap or a call chooses. The field shows six whole rows and
 * part of a seventh, from which many expected numbers follow. Typed search and background loading
 * depend on a test clock that the tests move themselves.
 */
#include <gtest/gtest.h>

#include <utility>

#include "controls/lists/listbox/ListBox.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using namespace testkinds;
using listboxtest::ListBoxTest;
namespace ui = platform::ui;

// Virtual-key codes, as WM_KEYDOWN carries them in its first parameter.
constexpr uint32_t kDown = 0x28, kUp = 0x26, kPageDown = 0x22, kPageUp = 0x21, kHome = 0x24, kEnd = 0x23;

TEST_F(ListBoxTest, OpensWithItsInitialRowsAsAListBoxWindow) {
  // Both "\r\n" and a lone "\n" end a row, so this text gives three rows.
  list_->initialRowsText = u"Un\r\nDeux\nTrois";
  Open();
  EXPECT_EQ(list_->nGetControlType(), 7u);
  EXPECT_EQ(static_cast<ILanguageObject*>(list_)->nTypeNameMessage(), 746u) << "the kind's name";
  for (uint32_t event : {14u, 35u, 33u, 15u, 16u, 22u, 23u, 24u, 25u})
    EXPECT_TRUE(list_->bInElementList(event, 0)) << "event " << event;
  EXPECT_FALSE(list_->bInElementList(21, 0)) << "the row event is the image list's";
  EXPECT_EQ(list_->nGetRowCount(), 3);
  EXPECT_EQ(TextOf(1), u"Deux");
  EXPECT_EQ(list_->nGetPageRowCount(), 6);
  EXPECT_EQ(list_->nVisibleRows(), 3);
  EXPECT_EQ(Send(ui::WM_GETDLGCODE, 0), 7);
  CTypedValue value;
  // The value counts rows from 1 and the selection from 0: value 2 reads back as 2 and selects row
  // 1.
  value.SetInt32(2);
  list_->SetProperty1(&value);
  CTypedValue read;
  list_->GetProperty1(&read);
  int32_t row = 0;
  read.nGetInt32(&row);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(list_->nSelectedRow(), 1);
}

// The value the description gives chooses one of the rows it gives.
TEST_F(ListBoxTest, TheDescribedValueChoosesADescribedRow) {
  list_->initialRowsText = u"Un\r\nDeux\nTrois";
  // The value is set before the window exists, so Open() has to load the described rows first and
  // apply the value afterwards. Value 2 is then row 1, which also becomes the caret row.
  list_->Value.SetInt32(2);
  Open();
  EXPECT_EQ(list_->nSelectedRow(), 1);
  EXPECT_EQ(list_->nCaretRow(), 1);
  EXPECT_EQ(ui::WindowWord(list_->hWnd(), ui::GWL_ID), list_->hWnd()) << "the control id is the handle";
}

// A single selection whose value is a row number, with no described value
// and no owning combo, opens on its first row; any other list keeps none.
TEST_F(ListBoxTest, AListOfRowsWithoutADescribedValueOpensOnItsFirstRow) {
  struct Row {
    const char16_t* rows;
    int32_t multiple, value;
    bool combo;
    int32_t state, selected;
  } rows[] = {
      {u"Un\r\nDeux", 0, 0, false, CField::kActive, 0},
      {u"", 0, 0, false, CField::kActive, -1},            // no rows
      {u"Un\r\nDeux", 1, 0, false, CField::kActive, -1},  // multiple selection
      {u"Un\r\nDeux", 0, 2, false, CField::kActive, 1},   // the described value
      {u"Un\r\nDeux", 0, 0, true, CField::kActive, -1},   // a combo's list
      {u"Un\r\nDeux", 0, 0, false, CField::kReadOnly, -1},
      {u"Un\r\nDeux", 0, 0, false, CField::kGreyed, -1},
  };
  for (const Row& row : rows) {
    // Each case starts without the window, rows and value of the one before, so Open() decides
    // from the described fields alone.
    list_->DestroyOwnWindow();
    list_->DeleteAll();
    list_->initialRowsText = row.rows;
    list_->multipleSelection = row.multiple;
    list_->Value = CTypedValue();
    if (row.value) list_->Value.SetInt32(row.value);
    list_->owningCombo = row.combo ? list_ : nullptr;
    list_->nBaseInt1 = row.state;
    Open();
    EXPECT_EQ(list_->nSelectedRow(), row.selected) << row.multiple << row.value << row.combo << row.state;
    EXPECT_EQ(list_->nCaretRow(), row.selected) << row.multiple << row.value << row.combo << row.state;
  }
  list_->owningCombo = nullptr;
  // The last case left the list greyed, so the state is made active again before the window is
  // recreated.
  list_->nBaseInt1 = list_->nState = CField::kActive;
  list_->SetCurrentAndSelect(1);
  // Making the window again must not repeat the choice made at the first opening. Row 1 was
  // chosen, and the opening rule would go back to row 0. The described value 1 set below also
  // means row 0, and it too must not override the chosen row.
  list_->RecreateWindow();
  EXPECT_EQ(list_->nSelectedRow(), 1) << "a window made again keeps the chosen row";
  list_->Value.SetInt32(1);
  list_->RecreateWindow();
  EXPECT_EQ(list_->nSelectedRow(), 1) << "even when the description gave a value";
}

// The native list's style words: always a multiple-selection list of any
// height, multi-column with more than one column per line, with the bars
// that their modes always show.
TEST_F(ListBoxTest, WindowStylesFollowTheColumnsAndTheBarModes) {
  constexpr uint32_t kAlways = 0x1908, kMultiColumn = 0x200;
  // Of the scroll modes 0, 1 and 2, mode 0 alone puts the bar into the style, in either direction.
  // Two columns set the multi-column bit, while 0 columns count as one and leave it off.
  struct Row {
    int32_t columns, vertical, horizontal;
    uint32_t set, clear;
  } rows[] = {
      {1, 1, 1, kAlways, kMultiColumn | ui::WS_VSCROLL | ui::WS_HSCROLL},
      {1, 0, 2, kAlways | ui::WS_VSCROLL, kMultiColumn | ui::WS_HSCROLL},
      {2, 2, 0, kAlways | kMultiColumn | ui::WS_HSCROLL, ui::WS_VSCROLL},
      {0, 1, 1, kAlways, kMultiColumn},
  };
  for (const Row& row : rows) {
    list_->columnsPerLine = row.columns;
    list_->verticalScrollMode = row.vertical;
    list_->horizontalScrollMode = row.horizontal;
    // The style starts with the multi-column bit on, so the cases with one column show that the
    // bit is taken away and not merely left unset.
    uint32_t style = kMultiColumn, exStyle = 0;
    list_->AdjustStyles(&style, &exStyle);
    EXPECT_EQ(style & row.set, row.set) << row.columns << " " << row.vertical << " " << row.horizontal;
    EXPECT_EQ(style & row.clear, 0u) << row.columns << " " << row.vertical << " " << row.horizontal;
  }
  list_->columnsPerLine = 1;
  list_->verticalScrollMode = 0;
  Open();
  EXPECT_NE(ui::WindowWord(list_->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u) << "the window is made with its bar";
}

// An error of a drop-down list names the field the user sees.
TEST_F(ListBoxTest, ErrorsOfADropDownListNameItsOwner) {
  list_->SetName(u"LSB_Streets");
  window_->SetName(u"CBO_Town");
  struct Row {
    CField* owner;
    std::u16string named;
  } rows[] = {{nullptr, u"LSB_Streets"}, {window_, u"CBO_Town"}};
  for (const Row& row : rows) {
    list_->owningCombo = row.owner;
    // Without a source the call returns null and leaves a pending error. TakePendingCode() has to
    // collect it here, before the second report is raised and read below.
    EXPECT_EQ(list_->pFillSource(nullptr), nullptr) << "no database context here";
    EXPECT_EQ(TakePendingCode(), 10039u);
    EXPECT_EQ(std::u16string(list_->pszReportName()), row.named);
    // Every report of a failed call names the same field.
    CXError inner;
    RaiseControlsError(&inner, 10039, u"");
    // The failed call's error becomes the single inner error of a new one, so the pending code is
    // 10419 and not 10039. The test takes that error over from the pending place and has to
    // release it.
    list_->ReportErrorMessage(&inner);
    CXError* pending = pTakePendingError();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(uint32_t(pending->nCode), 10419u);
    EXPECT_EQ(pending->nInnerCount(), 1u);
    pending->Release();
    // Asking through the base class must give the same name, since code that knows the list only
    // as a CField reports through that type.
    EXPECT_EQ(std::u16string(static_cast<CField*>(list_)->pszReportName()), row.named) << "the field's report asks the list";
  }
  list_->owningCombo = nullptr;
}

// A sorted list places a text with markup as it compares the rows it
// meets: by the text without its markup codes, or by its key section.
TEST_F(ListBoxTest, SortedRowsWithMarkupTakeThePlaceOfTheirTextWithoutMarkup) {
  list_->sorted = 1;
  Rows({u"Alpha", u"Gamma"});
  // The places build on each other. "Zed" goes after Gamma, at 2. The second text shows Zulu but
  // has the key A, which puts it before Alpha, at 0. Beta then finds A, Alpha, Gamma, Zed and goes
  // to 2. The escape is a literal of its own because a B directly after \x1b would be read as one
  // more hexadecimal digit.
  struct Case {
    std::u16string text;
    int32_t place;
  } cases[] = {
      {u"\x1b" u"BZed", 2},
      {u"\x1b" u"KA" u"\x1b" u"KZulu", 0},
      {u"Beta", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(list_->nAddRowText(c.text), c.place) << int32_t(c.place);
}

TEST_F(ListBoxTest, ProgramRowsAddSortInsertMoveAndDelete) {
  list_->sorted = 1;
  Rows({u"pomme", u"Abricot", u"cerise", u"banane"});
  EXPECT_EQ(TextOf(0), u"Abricot");
  EXPECT_EQ(TextOf(1), u"banane");
  EXPECT_EQ(TextOf(3), u"pomme");
  // Sorting is switched off first so that the positions given to the inserts count. The rows are
  // now Abricot, figue, banane, cerise, pomme, and kiwi goes to the end at 5.
  list_->sorted = 0;
  EXPECT_EQ(list_->nInsertRowText(u"figue", 1), 1);
  EXPECT_EQ(list_->nInsertRowText(u"kiwi", 99), 5) << "beyond the end appends";
  // Banane, at row 2, is selected and made current. Both marks belong to the row and not to its
  // number: they go with it to 4 and, after the exchange, to 0. Deleting the row then removes them
  // instead of passing them to the row that takes its place.
  list_->bSelectRow(2, true);
  list_->SetCurrentRow(2);
  list_->MoveRow(2, 4);
  EXPECT_EQ(TextOf(4), u"banane");
  EXPECT_EQ(list_->nCaretRow(), 4) << "the current row follows its row";
  EXPECT_TRUE(list_->bIsRowSelected(4));
  list_->SwapRows(0, 4);
  EXPECT_EQ(TextOf(0), u"banane");
  EXPECT_EQ(list_->nCaretRow(), 0);
  ASSERT_TRUE(list_->bDeleteRow(0));
  EXPECT_EQ(list_->nCaretRow(), -1);
  EXPECT_TRUE(list_->SelectedRows().empty());
  EXPECT_FALSE(list_->bDeleteRow(40));
  // After the delete, row 0 is figue and row 1 is cerise, so the comparison of row 1 with row 0 is
  // negative.
  EXPECT_LT(list_->nCompareRows(1, 0), 0);
  // The fill replaces the rows that were there. The text ends in a line break, so an empty third
  // piece follows "b".
  list_->FillFromText(u"a\r\nb\n");
  EXPECT_EQ(list_->nGetRowCount(), 3) << "the last piece counts even when empty";
  list_->DeleteAll();
  EXPECT_EQ(list_->nGetRowCount(), 0);
}

TEST_F(ListBoxTest, LayoutScrollingAndRowsUnderThePoint) {
  Open();
  for (int i = 0; i < 40; ++i) list_->nAddRowText(u"Row " + std::u16string(1, char16_t(u'A' + i % 26)));
  // The page counts whole rows, six, while the visible rows include the cut one, seven. Page moves
  // and the last scroll position rest on the first number.
  EXPECT_EQ(list_->nGetPageRowCount(), 6);
  EXPECT_EQ(list_->nVisibleRows(), 7);
  EXPECT_TRUE(list_->bPartialLastRow());
  EXPECT_EQ(list_->nRowFromPoint(5, 0), 0);
  EXPECT_EQ(list_->nRowFromPoint(5, 33), 2);
  EXPECT_EQ(list_->nRowFromPoint(-1, 5), -1);
  // Points count from the first visible row: y 17 lies in the second row shown, which is row 11
  // once the list starts at 10. A point left of the field hits no row.
  EXPECT_TRUE(list_->bScrollBy(10));
  EXPECT_EQ(list_->nFirstVisibleRow(), 10);
  EXPECT_EQ(list_->nRowFromPoint(5, 17), 11);
  // The request is limited to 40 rows less a page of 6, so row 34 is the last possible first row.
  // One more step cannot move the list and returns false.
  EXPECT_TRUE(list_->nSetFirstVisibleRow(1000));
  EXPECT_EQ(list_->nFirstVisibleRow(), 34) << "the last page ends at the last row";
  EXPECT_FALSE(list_->bScrollBy(1));
  // The list scrolls no further than needed. Row 3 lies above the view and becomes the first row,
  // while row 20 lies below it and becomes the last one shown.
  list_->EnsureRowVisible(3);
  EXPECT_EQ(list_->nFirstVisibleRow(), 3);
  list_->EnsureRowVisible(20);
  EXPECT_EQ(list_->nLastVisibleFrom(list_->nFirstVisibleRow()), 20);
}

TEST_F(ListBoxTest, TapsSelectAndModifiersExtendInMultipleSelection) {
  Open();
  for (int i = 0; i < 10; ++i) list_->nAddRowText(u"Row");
  listboxtest::CEventRuns selections(listboxtest::kSelectionEvent);
  list_->pEventObserver = &selections;
  // The second parameter packs y in the high 16 bits and x in the low ones. Here y 20 is row 1, y
  // 52 is row 3 and y 84 is row 5. The first parameter holds the modifiers, 0x8 for Ctrl and 0x4
  // for Shift. No button release is sent, so the press alone makes the selection.
  Send(ui::WM_LBUTTONDOWN, 0, (20 << 16) | 5);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{1});
  EXPECT_EQ(list_->nCaretRow(), 1);
  Send(ui::WM_LBUTTONDOWN, 0x8, (52 << 16) | 5);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{3}) << "Ctrl toggles only in multiple selection";
  list_->multipleSelection = 1;
  Send(ui::WM_LBUTTONDOWN, 0x8, (20 << 16) | 5);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{3, 1}));
  // The selection is {3, 1}, and row 3 was selected first. The range to row 5 therefore starts at
  // 3 and replaces the selection, which drops row 1.
  Send(ui::WM_LBUTTONDOWN, 0x4, (84 << 16) | 5);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{3, 4, 5})) << "Shift extends from the first selected row";
  Send(ui::WM_LBUTTONDOWN, 0x8, (52 << 16) | 5);
  EXPECT_FALSE(list_->bIsRowSelected(3));
  EXPECT_EQ(selections.runs, 5) << "each tap runs the selection event once";
  // The observer is a local of this test, so it is detached before it goes out of scope.
  list_->pEventObserver = nullptr;
}

// A selection event that closes the list and lets it go: the tap ends
// without touching the list again (the sanitizers check).
TEST_F(ListBoxTest, ASelectionEventMayLetTheListGo) {
  struct CCloser final : IEventObserver {
    void OnEvent(uint32_t event) noexcept override {
      if (event != listboxtest::kSelectionEvent || !list) return;
      // The pointer is emptied before anything is destroyed. An event raised while the window goes
      // down then finds no list and returns, and each list is closed once.
      CListBox* going = std::exchange(list, nullptr);
      ui::DestroyWindow(going->hWnd());
      window->ClearFields();
      going->nReleaseReference();
      ++closed;
    }
    CListBox* list = nullptr;
    CTestWindow* window = nullptr;
    int closed = 0;
  } closer;
  // The selection event is reached by three routes: a tap on row 1, the Down key, and a typed b
  // that finds Beta. Each has its own code after the event, so each gets a new list to lose.
  for (const uint32_t message : {ui::WM_LBUTTONDOWN, ui::WM_KEYDOWN, ui::WM_CHAR}) {
    CListBox* other = Make<CListBox>(CListBox::kControlType);
    ASSERT_NE(other, nullptr);
    other->nDescX = 10, other->nDescY = 120, other->nDescWidth = 120, other->nDescHeight = 60;
    window_->AddField(other);
    ASSERT_TRUE(other->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    for (const char16_t* text : {u"Alpha", u"Beta", u"Gamma"}) other->nAddRowText(text);
    closer.list = other, closer.window = window_;
    other->pEventObserver = &closer;
    // The handle is read while the list is still there. After the message, other may point to a
    // list already gone and is not used again; the checks look at closer alone.
    const ui::Hwnd hwnd = other->hWnd();
    if (message == ui::WM_LBUTTONDOWN) ui::SendMessage(hwnd, message, 0, (20 << 16) | 5);
    else if (message == ui::WM_KEYDOWN) ui::SendMessage(hwnd, message, kDown, 0);
    else ui::SendMessage(hwnd, message, u'b', 0);
    EXPECT_EQ(closer.list, nullptr) << message;
  }
  EXPECT_EQ(closer.closed, 3);
}

// The keys that move the selection run the selection event; a drop-down
// list runs none, its owner takes the row.
TEST_F(ListBoxTest, KeyMovesRunTheSelectionEventExceptInADropDownList) {
  Open();
  for (int i = 0; i < 10; ++i) list_->nAddRowText(u"Row");
  listboxtest::CEventRuns selections(listboxtest::kSelectionEvent);
  list_->pEventObserver = &selections;
  // The rows came after Open(), so nothing is selected yet: the first Down goes to row 0 and the
  // second to row 1, with one event for each.
  Send(ui::WM_KEYDOWN, kDown);
  Send(ui::WM_KEYDOWN, kDown);
  EXPECT_EQ(list_->nSelectedRow(), 1);
  EXPECT_EQ(selections.runs, 2);
  // With an owner set, the same action still selects row 4 but leaves the count of events at 2.
  list_->owningCombo = window_;
  list_->RunSelectionAction(4, 0);
  EXPECT_EQ(list_->nSelectedRow(), 4);
  EXPECT_EQ(selections.runs, 2);
  list_->owningCombo = nullptr;
  list_->pEventObserver = nullptr;
}

TEST_F(ListBoxTest, KeysMoveTheCurrentRowAndKeepItVisible) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  // The cases form one walk, each starting where the last ended. Page Down first goes to the last
  // whole row shown, 5, and from there a page of six further, to 11, with row 6 on top. Page Up
  // mirrors this: to the top row, 6, then to 0. End puts row 24 first, 30 less 6, and Down at the
  // last row and Up at the first change nothing.
  struct Row {
    uint32_t key;
    int32_t current, first;
  } rows[] = {
      {kDown, 0, 0},  {kDown, 1, 0},      {kPageDown, 5, 0}, {kPageDown, 11, 6}, {kUp, 10, 6},
      {kPageUp, 6, 6}, {kPageUp, 0, 0},   {kEnd, 29, 24},    {kDown, 29, 24},    {kHome, 0, 0},
      {kUp, 0, 0},
  };
  for (const Row& row : rows) {
    Send(ui::WM_KEYDOWN, row.key);
    EXPECT_EQ(list_->nCaretRow(), row.current) << "key " << row.key;
    EXPECT_EQ(list_->nFirstVisibleRow(), row.first) << "key " << row.key;
    EXPECT_EQ(list_->nSelectedRow(), row.current) << "single selection follows the current row";
  }
}

TEST_F(ListBoxTest, LockedRowsAreSteppedOverAndCannotBeSelected) {
  Rows({u"a", u"b", u"c", u"d"});
  Open();
  // Either flag, 0x100 or 0x80, makes a row unselectable. Down passes over rows 1 and 2 together
  // and stops on 3, the last row, and Up returns over both to 0.
  list_->SetRowFlags(1, 0x100);
  list_->SetRowFlags(2, 0x80);
  EXPECT_FALSE(list_->bSelectRow(1, true));
  Send(ui::WM_KEYDOWN, kDown);
  Send(ui::WM_KEYDOWN, kDown);
  EXPECT_EQ(list_->nCaretRow(), 3);
  Send(ui::WM_KEYDOWN, kUp);
  EXPECT_EQ(list_->nCaretRow(), 0);
  Send(ui::WM_LBUTTONDOWN, 0, (20 << 16) | 5);
  EXPECT_EQ(list_->nSelectedRow(), 0) << "a tap on a locked row changes nothing";
}

TEST_F(ListBoxTest, TypedCharactersFindRowsByTheirStart) {
  Rows({u"Apple", u"Bee", u"Beer", u"Egg"});
  Open();
  // The pause decides whether a character extends the prefix: up to and including 1000 ms it does,
  // from 1001 ms a new search begins. The cases depend on their order, because each one inherits
  // the prefix and the selected row of the one before.
  struct Step {
    char16_t key;
    uint32_t pauseMs;
    int32_t selected;
  } steps[] = {
      {u'b', 0, 1},    {u'e', 100, 1},                  // "be": Bee
      {u'b', 1001, 1}, {u'b', 10, 2},   {u'b', 10, 2},  // b again: Beer; a third b finds nothing, keeps Beer
      {u'b', 1000, 1},                                  // the failed prefix was dropped: "b" again
      {u'e', 1000, 1},                                  // exactly 1000 ms goes on: "be"
      {u'e', 1001, 3},                                  // a pause: a fresh "e"
  };
  for (const Step& step : steps) {
    platform::ui::AdvanceClock(clock, step.pauseMs);
    Send(ui::WM_CHAR, step.key);
    EXPECT_EQ(list_->nSelectedRow(), step.selected) << char(step.key) << " after " << step.pauseMs << " ms";
  }
}

// Every typed character but Enter searches, control characters too.
TEST_F(ListBoxTest, EveryTypedCharacterButEnterSearches) {
  Rows({u"Apple", u"\x1fUnit", u"\rReturn"});
  Open();
  // For Enter, row 2 starts with that very character, so a search would find it; the selection
  // staying on row 1 shows that none was made. The pause of 1001 ms before each character keeps
  // the searches apart.
  struct Step {
    char16_t key;
    int32_t selected;
  } steps[] = {{u'a', 0}, {u'\x1f', 1}, {u'\r', 1}};
  for (const Step& step : steps) {
    platform::ui::AdvanceClock(clock, 1001);
    Send(ui::WM_CHAR, step.key);
    EXPECT_EQ(list_->nSelectedRow(), step.selected) << int(step.key);
  }
}

// A browsing list whose file the engine can now count is read again from
// its start instead of scrolling by a line.
TEST_F(ListBoxTest, ALineScrollOfAChangedSourceRefillsTheList) {
  listtest::CTestListSource source(200);
  // At first the source cannot count its records directly, and the line scroll moves the list
  // normally to row 1. The two flags then change under the open list, so the next LineDown()
  // notices the difference and starts over at row 0 instead of going to 2.
  source.countsDirectly = false;
  source.needsIteration = true;
  list_->fillMode = CListBox::kFillBrowse;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  ASSERT_TRUE(list_->Content().bBound());
  list_->LineDown();
  ASSERT_EQ(list_->nFirstVisibleRow(), 1);
  source.countsDirectly = true;
  source.needsIteration = false;
  list_->LineDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "refilled from the first record";
  EXPECT_EQ(TextOf(0), listtest::Key(0));
  list_->Content().EndBrowse();
}

TEST_F(ListBoxTest, ABoundListBrowsesAHundredThousandRecords) {
  listtest::CTestListSource source(100000);
  list_->fillMode = CListBox::kFillBrowse;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  ASSERT_TRUE(list_->Content().bBound());
  EXPECT_EQ(source.sizeHint, 4000);
  // Each round moves the clock by one timer period and lets the queued messages run, which loads a
  // further part of the rows. The limit of 20 rounds ends the test with a failed count instead of
  // a hang if the timer never stops.
  for (int tick = 0; tick < 20 && list_->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  EXPECT_EQ(list_->nGetRowCount(), 100000);
  EXPECT_EQ(TextOf(0), listtest::Key(0));
  Send(ui::WM_KEYDOWN, kDown);
  Send(ui::WM_KEYDOWN, kPageDown);
  Send(ui::WM_KEYDOWN, kPageDown);
  EXPECT_EQ(list_->nCaretRow(), 11);
  EXPECT_EQ(TextOf(11), listtest::Key(11));
  // End jumps far past the rows read so far. Row 99994 is the first of the last page of six, so
  // both checks together show that the whole page was read around the right records.
  Send(ui::WM_KEYDOWN, kEnd);
  EXPECT_EQ(list_->nCaretRow(), 99999);
  EXPECT_EQ(TextOf(99999), listtest::Key(99999));
  EXPECT_EQ(TextOf(99994), listtest::Key(99994));
  list_->nSetFirstVisibleRow(50000);
  EXPECT_EQ(TextOf(50000), listtest::Key(50000));
  list_->ScrollToRow(99990);
  EXPECT_EQ(list_->nGetLastVisibleRow(), 99999) << "a row this near the end shows the last page";
  EXPECT_EQ(TextOf(99999), listtest::Key(99999));
  // Far from the end the row asked for becomes the first one exactly, unlike row 99990 above.
  list_->ScrollToRow(90000);
  EXPECT_EQ(list_->nFirstVisibleRow(), 90000);
  Send(ui::WM_CHAR, u'R');
  EXPECT_EQ(list_->nSelectedRow(), 0) << "typed search seeks in the file";
  EXPECT_EQ(TextOf(0), listtest::Key(0));
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
  EXPECT_EQ(source.badPositions, 0);
}

TEST_F(ListBoxTest, ARefreshFindsABrowsedSourceEmptiedAndARelayoutReadsNothing) {
  listtest::CTestListSource source(30);
  OpenBrowsingAllCounted(&source);
  ASSERT_EQ(list_->nGetRowCount(), 30);
  // Reads are counted from here, so that the work of the first fill does not hide a read caused by
  // the layout.
  const long reads = source.reads;
  Send(ui::WM_SETREDRAW, 0);
  Send(ui::WM_SETREDRAW, 1);
  EXPECT_EQ(source.reads, reads) << "drawing turned back on reads nothing";
  // Leaves the file on the record of row 1. The count is taken after this step, since positioning
  // may read too, and the refresh may then add exactly one read and must return to this record.
  ASSERT_TRUE(list_->Content().bGoToRow(1));
  const long placed = source.reads;
  list_->RefreshAfterChange(0, -1, true);
  EXPECT_EQ(source.reads, placed + 1) << "the check reads the first record";
  EXPECT_EQ(source.CurrentKey(), listtest::Key(1)) << "and gives the file position back";
  EXPECT_EQ(list_->nGetRowCount(), 30);
  // The records vanish while the list still holds its 30 rows. With kRefreshRowsKnown the refresh
  // skips the look at the file and keeps them; without it the refresh finds no first record and
  // drops the rows, the cache and the caret.
  source.records.clear();
  source.bReadFirst(u"CLIENT", u"Name", 0);
  list_->RefreshAfterChange(CListBox::kRefreshRowsKnown, -1, true);
  EXPECT_EQ(list_->nGetRowCount(), 30) << "a caller that knows its rows is believed";
  list_->RefreshAfterChange(0, -1, true);
  EXPECT_EQ(list_->nGetRowCount(), 0);
  EXPECT_EQ(list_->Content().nCachedRows(), 0);
  EXPECT_EQ(list_->nCaretRow(), -1);
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
  EXPECT_EQ(source.badPositions, 0);
}

}  // namespace

namespace {

using ListBoxOperations = ListBoxTest;

TEST_F(ListBoxOperations, NavigationConstantsLeadToTheirRows) {
  Open();
  for (int i = 0; i < 20; ++i) list_->nAddRowText(u"Row");
  // Moves stop at the ends: the row after 19 is 19 and the row before 0 is 0. A page moves by
  // five, one less than the six whole rows shown, so 10 goes back to 5, while 16 forward is held
  // at 19. A constant the list does not know leaves the row as it is.
  struct Row {
    int32_t from;
    const char16_t* constant;
    int32_t to;
  } rows[] = {
      {3, u"tdSuivant", 4},       {19, u"tdSuivant", 19},      {0, u"tdPrecedent", 0},
      {5, u"tdPrecedent", 4},     {7, u"tdPremier", 0},        {7, u"tdDernier", 19},
      {0, u"tdPageSuivante", 5},  {16, u"tdPageSuivante", 19}, {4, u"tdPagePrecedente", 0},
      {10, u"tdPagePrecedente", 5}, {9, u"tdAutre", 9},
  };
  for (const Row& row : rows)
    EXPECT_EQ(list_->nNavigate(row.from, row.constant), row.to) << row.from;
}

TEST_F(ListBoxOperations, SelectionsAndTextsOfSeveralRows) {
  Rows({u"un", u"deux", u"trois", u"quatre", u"cinq"});
  Open();
  list_->SetCurrentAndSelect(-1);  // opened on its first row; the checks start from none
  list_->SelectAll();
  EXPECT_TRUE(list_->SelectedRows().empty()) << "only a multiple-selection list selects all";
  list_->multipleSelection = 1;
  // The ends may come in either order: 3 to 1 selects rows 1, 2 and 3. Index 3 is then one past
  // the last selected row and gives -1.
  list_->SelectRange(3, 1);
  EXPECT_EQ(list_->nGetSelectedRowInOrder(0), 1);
  EXPECT_EQ(list_->nGetSelectedRowInOrder(2), 3);
  EXPECT_EQ(list_->nGetSelectedRowInOrder(3), -1);
  EXPECT_EQ(list_->GetSelectedRowsText(), u"deux\r\ntrois\r\nquatre");
  // Rows 1 and 3 stay selected and both must go. Their numbers count from before the delete:
  // removing row 1 first moves quatre from 3 to 2, and cinq would be lost in its place if the
  // shift were not allowed for.
  list_->UnselectRow(2);
  list_->DeleteSelectedRows();
  EXPECT_EQ(list_->GetAllRowsText(), u"un\r\ntrois\r\ncinq");
  EXPECT_EQ(list_->nReplaceRowText(1, u"TROIS"), 1);
  EXPECT_EQ(list_->nReplaceRowText(9, u"x"), -1);
  // By default the search ignores case and accepts the start of a text, so "tr" finds TROIS. Case
  // sensitivity rules that match out. With trimming and whole-text matching together, the spaces
  // around "cinq" do not count but the rest has to match in full.
  EXPECT_EQ(list_->nFindRowByValue(u"tr", 0, 0), 1);
  EXPECT_EQ(list_->nFindRowByValue(u"tr", CListBox::kSearchCaseSensitive, 0), -1);
  EXPECT_EQ(list_->nFindRowByValue(u"  cinq ", CListBox::kSearchTrim | CListBox::kSearchWhole, 0), 2);
  list_->SelectAll();
  EXPECT_EQ(list_->SelectedRows().size(), 3u);
}

TEST_F(ListBoxOperations, ScrollingByLinesPagesAndEnds) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->LineDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  // A page adds its six whole rows to first row 1 and gives 7. Rows 7 to 12 are then whole and 13
  // is the cut one.
  list_->PageDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 7);
  EXPECT_TRUE(list_->bIsRowFullyVisible(12));
  EXPECT_FALSE(list_->bIsRowFullyVisible(13)) << "the seventh row is cut by the bottom";
  EXPECT_FALSE(list_->bIsLastRowWhole());
  // Going to the bottom aligns the last row with the lower edge, so the top row is the one that is
  // cut, by an offset of 12 pixels. That puts row 23 first, where limiting by whole rows would
  // give 24.
  list_->ScrollToBottom();
  EXPECT_EQ(list_->nGetLastVisibleRow(), 29);
  EXPECT_EQ(list_->nFirstVisibleRow(), 23) << "the last row's bottom on the field's bottom edge";
  EXPECT_EQ(list_->nTopPixelOffset(), 12);
  // From 23 the page goes back seven rows to 16, and the line one more to 15.
  list_->PageUp();
  list_->LineUp();
  EXPECT_EQ(list_->nFirstVisibleRow(), 15) << "the seven whole rows of the bottom page";
  list_->ScrollToTop();
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  list_->ScrollToRow(20);
  EXPECT_EQ(list_->nFirstVisibleRow(), 20) << "the row goes to the top";
  EXPECT_EQ(list_->nRowsInHeight(33), 2);
}

}  // namespace
