// Typing on a window's table: the first character opens the search box over
// the search column's title (sorting the table by it), each character
// after it goes into the box, and the first row whose cell starts with the
// text becomes current. The box's keys move it between columns or close
// it, and a tap in the cells closes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/standard/edit/Edit.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

using namespace tablewindow;

// Sorted on the names they read Bernard, Dupont, Martin, martinez, Morel.
const std::vector<std::u16string> kPeople = {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes",
                                             u"Morel\tBrest", u"martinez\tNice"};

class TypeAhead : public TableWindow {
 protected:
  CTable* OpenPeople() {
    CTable* table = OpenWith(STableOptions{}, kPeople);
    if (!table) return nullptr;
    table->SetCurrentAndSelect(0);
    ui::SetFocus(table->hWnd());
    ui::RunUntilIdle();
    return table;
  }
  static void Type(const std::u16string& text) {
    ui::TypeText(text.c_str());
    ui::RunUntilIdle();
  }
  static std::u16string BoxText(CTable* table) {
    return table->searchBox ? ui::WindowTextOf(table->searchBox->hWnd()) : u"<no box>";
  }
};

// Records the events a field runs.
struct SEventTrace final : IEventObserver {
  explicit SEventTrace(std::vector<uint32_t>* trace) : trace(trace) {}
  void OnEvent(uint32_t event) noexcept override { trace->push_back(event); }
  std::vector<uint32_t>* trace;
};

TEST_F(TypeAhead, TypedTextMakesTheFirstRowStartingWithItCurrent) {
  struct Case {
    const char16_t* typed;
    const char16_t* current;  // the name of the current row
    bool shown;
  } cases[] = {
      {u"", u"Dupont", false},          // nothing typed: no box, no sort
      {u"m", u"Martin", true},          // one character, case ignored
      {u"mo", u"Morel", true},          // the second character goes into the box
      {u"MARTINE", u"martinez", true},  // upper case finds lower case
      {u"Morel", u"Morel", true},       // the whole text of the last row
      {u"x", u"Dupont", true},          // no match: the row stays, the box keeps the text
      {u"Mx", u"Martin", true},         // the row of the longest text that matched stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed " << std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    CTable* table = OpenPeople();
    ASSERT_NE(table, nullptr);
    Type(c.typed);
    const int32_t row = table->nCaretRow();
    EXPECT_EQ(table->CellText(0, row), c.current);
    EXPECT_EQ(table->searchBoxShown != 0, c.shown);
    if (c.shown) {
      EXPECT_EQ(BoxText(table), c.typed);
      EXPECT_EQ(ui::GetFocus(), table->searchBox->hWnd());
      EXPECT_EQ(table->sortColumn, 0);
      EXPECT_EQ(table->CellText(0, 0), u"Bernard") << "sorted by the searched column first";
    }
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
  }
}

TEST_F(TypeAhead, TheBoxLiesOverTheSearchColumnsTitleLessTheSortIndicator) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  Type(u"d");
  ASSERT_TRUE(table->searchBoxShown);
  ui::Rect rect{}, screen{};
  table->GetSearchBoxRect(&rect);
  ASSERT_TRUE(ui::WindowRect(table->searchBox->hWnd(), &screen));
  ui::Point corner{0, 0};
  ui::ClientToScreen(table->hWnd(), &corner);
  // The first column's title: 90 wide, the indicator's 16 taken off.
  EXPECT_EQ(screen.left, corner.x);
  EXPECT_EQ(screen.top, corner.y);
  EXPECT_EQ(screen.Width(), 90 - table->sortArrowWidth);
  EXPECT_EQ(screen.Height(), table->headerHeight);
  EXPECT_EQ(rect.Width(), screen.Width());
  // A wider column carries the box with it.
  table->SetColumnWidth(0, 120, false);
  ASSERT_TRUE(ui::WindowRect(table->searchBox->hWnd(), &screen));
  EXPECT_EQ(screen.Width(), 120 - table->sortArrowWidth);
}

TEST_F(TypeAhead, TheBoxsKeysMoveItOrCloseIt) {
  struct Case {
    const char* what;
    std::vector<uint32_t> keys;
    bool shown;
    int32_t sortColumn;
    bool townShownFirst = false;
  } cases[] = {
      {"Enter closes it", {ui::VK_RETURN}, false, 0},
      {"Esc closes it", {ui::VK_ESCAPE}, false, 0},
      {"Tab moves it to the next column, sorting by it", {ui::VK_TAB}, true, 1},
      {"Tab on the last searchable column does nothing", {ui::VK_TAB, ui::VK_TAB}, true, 1},
      {"Tab takes the columns in their own order, not as shown", {ui::VK_TAB}, true, 1, true},
  };
  for (const Case& c : cases) {
    CTable* table = OpenPeople();
    ASSERT_NE(table, nullptr);
    if (c.townShownFirst) {
      table->MoveColumnInOrder(0, 1);
      table->SortRows({{0, true}}, CTable::kSortSaves);
    }
    Type(u"d");
    for (const uint32_t key : c.keys) ui::Key(key);
    ui::RunUntilIdle();
    EXPECT_EQ(table->searchBoxShown != 0, c.shown) << c.what;
    EXPECT_EQ(table->sortColumn, c.sortColumn) << c.what;
    EXPECT_EQ(ui::GetFocus(), c.shown ? table->searchBox->hWnd() : table->hWnd()) << c.what;
    if (c.shown) EXPECT_EQ(BoxText(table), u"") << c.what;
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
  }
}

// Only a letter or a digit starts the search, and not one that a field of
// the window has as its shortcut.
TEST_F(TypeAhead, OnlyALetterOrDigitThatIsNoShortcutStartsTheSearch) {
  const struct {
    const char16_t* typed;
    bool shown;
  } cases[] = {{u"-", false}, {u" ", false}, {u".", false}, {u"a", false}, {u"1", true}, {u"\u00e9", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.typed[0]));
    CTable* table = OpenPeople();
    ASSERT_NE(table, nullptr);
    Button()->nShortcut = 'A';
    Type(c.typed);
    EXPECT_EQ(table->searchBoxShown != 0, c.shown);
  }
}

TEST_F(TypeAhead, BackspaceInTheBoxDoesNotSearch) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  Type(u"mo");
  ASSERT_EQ(table->CellText(0, table->nCaretRow()), u"Morel");
  ui::Key(ui::VK_BACK, u'\b');
  ui::RunUntilIdle();
  EXPECT_EQ(BoxText(table), u"m");
  EXPECT_EQ(table->CellText(0, table->nCaretRow()), u"Morel");
}

TEST_F(TypeAhead, ATapInTheCellsClosesTheBox) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  Type(u"b");
  ASSERT_TRUE(table->searchBoxShown);
  ui::Tap(CellCentre(table, 3, 1));
  ui::RunUntilIdle();
  EXPECT_FALSE(table->searchBoxShown);
  EXPECT_FALSE(ui::IsWindowVisible(table->searchBox->hWnd()));
}

// The box lies in the parent window over its column's title: moving the
// table or scrolling its columns sideways closes it.
TEST_F(TypeAhead, MovingTheTableOrScrollingItsColumnsClosesTheBox) {
  const std::function<void(CTable*)> actions[] = {
      [](CTable* table) { table->MoveTo(table->nX + 20, table->nY + 10); },
      [](CTable* table) { ui::SendMessage(table->hWnd(), ui::WM_HSCROLL, ui::SB_LINEDOWN, 0); },
  };
  for (const auto& act : actions) {
    CTable* table = OpenPeople();
    ASSERT_NE(table, nullptr);
    Type(u"b");
    ASSERT_TRUE(table->searchBoxShown);
    act(table);
    ui::RunUntilIdle();
    EXPECT_FALSE(table->searchBoxShown);
    EXPECT_FALSE(ui::IsWindowVisible(table->searchBox->hWnd()));
  }
}

// A sort-request code that scrolls the table refuses the sort: the box
// opens on the column all the same, which becomes the sort column unsorted.
struct SScrollingSortRequest final : IEventObserver {
  explicit SScrollingSortRequest(CTable* table) : table(table) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == CTable::kEventSortRequest) table->bScrollBy(1);
  }
  CTable* table;
};

TEST_F(TypeAhead, ARefusedSortStillOpensTheBoxOnTheColumn) {
  std::vector<std::u16string> rows = kPeople;
  for (char16_t n = u'0'; n <= u'9'; ++n) rows.push_back(std::u16string(u"Zed ") + n + u"\tOslo");
  CTable* table = OpenWith(STableOptions{}, rows);
  ASSERT_NE(table, nullptr);
  SScrollingSortRequest refusing(table);
  table->pGetColumn(0)->pCell()->pEventObserver = &refusing;
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  Type(u"b");
  table->pGetColumn(0)->pCell()->pEventObserver = nullptr;
  EXPECT_TRUE(table->searchBoxShown);
  EXPECT_EQ(table->sortColumn, 0);
  EXPECT_EQ(table->CellText(0, 0), u"Dupont") << "not sorted";
  EXPECT_EQ(table->CellText(0, table->nCaretRow()), u"Bernard");
}

// The box's opening asks the sort ascending; search code returning False
// finds no row.
TEST_F(TypeAhead, SearchCodeReturningFalseFindsNoRow) {
  static bool refuse;
  for (bool refusing : {true, false}) {
    SCOPED_TRACE(refusing);
    refuse = refusing;
    CTable* table = OpenPeople();
    ASSERT_NE(table, nullptr);
    FakeContext context{kTable.entries};
    context.code = [](FakeContext* run, uint32_t event) {
      if (event == CTable::kEventSearch && refuse && run->receiver) run->receiver->SetBoolean(0);
    };
    windows.back()->pCodeContext = &context;
    exec_context::AddRef(&context);
    Type(u"mo");
    EXPECT_EQ(table->CellText(0, 0), u"Bernard") << "sorted";
    EXPECT_EQ(table->CellText(0, table->nCaretRow()), refusing ? u"Dupont" : u"Morel");
    EXPECT_EQ(BoxText(table), u"mo");
    ASSERT_EQ(context.pushed.size(), 1u) << "the sort request's direction";
    int32_t ascending = -1;
    EXPECT_EQ(context.pushed[0].nGetInt32(&ascending), 0);
    EXPECT_EQ(ascending, 1);
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
    windows.back()->pCodeContext = nullptr;
  }
}

TEST_F(TypeAhead, TheSearchEventRunsOnEachChangeAndTypingIsOffWhileItRuns) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  std::vector<uint32_t> trace;
  SEventTrace observer(&trace);
  table->pGetColumn(0)->pCell()->pEventObserver = &observer;
  Type(u"ma");
  table->pGetColumn(0)->pCell()->pEventObserver = nullptr;
  EXPECT_EQ(trace, (std::vector<uint32_t>{CTable::kEventSortRequest, CTable::kEventSearch, CTable::kEventSearch}));
  EXPECT_EQ(table->typingSearchDisabled, 0);
}

}  // namespace

namespace {

// Search code that closes the window.
struct SClosingSearch final : IEventObserver {
  explicit SClosingSearch(ui::Hwnd window) : window(window) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == CTable::kEventSearch) ui::DestroyWindow(window);
  }
  ui::Hwnd window;
};

TEST_F(TypeAhead, SearchCodeThatClosesTheWindowEndsTheSearch) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  SClosingSearch closing(ui::ParentOf(table->hWnd()));
  table->pGetColumn(0)->pCell()->pEventObserver = &closing;
  Type(u"mo");
  table->pGetColumn(0)->pCell()->pEventObserver = nullptr;
  EXPECT_FALSE(table->bHasLiveWindow());
  EXPECT_FALSE(table->searchBoxShown);
}

TEST_F(TypeAhead, ATableWithoutSelectionTakesNoTyping) {
  STableOptions options;
  options.selectionMode = 0;
  CTable* table = OpenWith(options, kPeople);
  ASSERT_NE(table, nullptr);
  ui::SetFocus(table->hWnd());
  Type(u"m");
  EXPECT_FALSE(table->searchBoxShown);
  EXPECT_EQ(table->sortColumn, -1);
}

TEST_F(TypeAhead, TheProgramOpensTheSearchOfAColumnWithATextSelected) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  const std::u16string town = u"ni";
  table->OpenSearchWithText(table->pGetColumn(1), 0, &town);
  ui::RunUntilIdle();
  ASSERT_TRUE(table->searchBoxShown);
  EXPECT_EQ(table->sortColumn, 1);
  EXPECT_EQ(table->CellText(1, table->nCaretRow()), u"Nice");
  EXPECT_EQ(BoxText(table), u"ni");
  EXPECT_EQ(ui::SendMessage(table->searchBox->hWnd(), ui::EM_GETSEL, 0, 0), int32_t(2u << 16));
  // Without a text the box opens empty and nothing moves.
  table->CloseSearchBox();
  table->OpenSearchWithText(table->pGetColumn(0), 0, nullptr);
  EXPECT_TRUE(table->searchBoxShown);
  EXPECT_EQ(BoxText(table), u"");
  EXPECT_EQ(table->CellText(1, table->nCaretRow()), u"Nice");
}

// A browsing table's search waits for the typing to pause: the keys that
// come meanwhile are handled, a key that ends the search stays queued.
TEST_F(TypeAhead, TheTypingPauseHandlesTheKeysUntilTheyStop) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  ui::MessageSpy spy;
  spy.Watch(table->hWnd());
  ui::PostMessage(table->hWnd(), ui::WM_KEYUP, 'A', 0);
  ui::PostMessage(table->hWnd(), ui::WM_KEYUP, 'B', 0);
  uint32_t start = platform::TickCount();
  table->WaitForTyping();
  EXPECT_GE(platform::TickCount() - start, 400u);
  EXPECT_EQ(spy.Count(table->hWnd(), ui::WM_KEYUP), 2u);
  for (const uint32_t key : {ui::VK_RETURN, ui::VK_ESCAPE, ui::VK_UP, ui::VK_DOWN}) {
    ui::PostMessage(table->hWnd(), ui::WM_KEYDOWN, key, 0);
    start = platform::TickCount();
    table->WaitForTyping();
    EXPECT_LT(platform::TickCount() - start, 400u) << key;
    ui::Message waiting{};
    ASSERT_TRUE(ui::PeekMessage(&waiting, 0, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_REMOVE)) << key;
    EXPECT_EQ(waiting.wParam, key);
  }
}

}  // namespace
