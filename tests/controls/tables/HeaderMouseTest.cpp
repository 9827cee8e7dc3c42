// Dragging a column's right border in the header of a table opened in its
// window resizes the column, clamped to its minimum width, and the editors
// of a row in edit follow their cells; a title click sorts on its column
// and keeps the sort for the rows added after it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

using namespace tablewindow;
namespace gdi = platform::gdi;

class HeaderMouse : public TableWindow {
 protected:
  static ui::Point Title(CTable* table, int32_t column) {
    const ui::Rect cell = table->GetColumnRect(column, CTable::kColumnWithHeader | CTable::kColumnScrolled);
    ui::Point point{(cell.left + cell.right) / 2, table->headerHeight / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  }
  static std::vector<std::u16string> Rows(CTable* table) {
    std::vector<std::u16string> rows;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) rows.push_back(*table->pszGetRowText(row));
    return rows;
  }
  // A point of the header on the right border of a column, moved by dx.
  static ui::Point OnBorder(CTable* table, int32_t column, int32_t dx = 0) {
    ui::Point point{table->nColumnBorder(column) + dx, table->headerHeight / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  }
};

TEST_F(HeaderMouse, DraggingABorderResizesItsColumn) {
  struct Case {
    const char* what;
    int32_t grab, by, width;
  } cases[] = {
      {"wider", 0, 30, 120},
      {"narrower, grabbed beside the border", 2, -40, 50},
      {"not below the minimum width", 0, -80, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->pGetColumn(0)->nWidth(), 90);
    ui::Drag(OnBorder(table, 0, c.grab), OnBorder(table, 0, c.grab + c.by));
    ui::RunUntilIdle();
    EXPECT_EQ(table->pGetColumn(0)->nWidth(), c.width);
    EXPECT_EQ(table->pGetColumn(1)->nWidth(), 80);
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
    EXPECT_EQ(ui::GetCapture(), 0u) << "the release ends the resize";
  }
}

// A column's edge in the rows is a border as in the header: within 4
// pixels of it a drag resizes the column; 5 pixels away a press is a
// press on the row.
TEST_F(HeaderMouse, AColumnsEdgeInTheRowsResizesItToo) {
  struct Case {
    const char* what;
    int32_t row, grab, by, width;
    bool selects;
  } cases[] = {
      {"on the edge in a row", 1, 0, 30, 120, false},
      {"4 pixels beside it", 1, -4, -20, 70, false},
      {"below the last row", 3, 3, 10, 100, false},
      {"5 pixels beside it the row is pressed", 1, -5, 20, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    const int32_t line = table->nGetRowHeight();
    ui::Point from{table->nColumnBorder(0) + c.grab, table->headerHeight + c.row * line + line / 2};
    ASSERT_LT(from.y, table->nTableHeight());
    int32_t column = -1;
    EXPECT_EQ(table->nHitTest(from.x, from.y, &column), c.selects ? CTable::kHitNothing : CTable::kHitBorder);
    ui::ClientToScreen(table->hWnd(), &from);
    ui::Drag(from, {from.x + c.by, from.y});
    ui::RunUntilIdle();
    EXPECT_EQ(table->pGetColumn(0)->nWidth(), c.width);
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
    EXPECT_EQ(table->nCaretRow() == c.row, c.selects);
  }
}

// A column dragged wider than the table gives the columns a sideways
// scroll bar that spans them all.
TEST_F(HeaderMouse, AColumnDraggedWiderThanTheTableScrollsSideways) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_FALSE(table->bNeedSideScroll(table->nTableWidth()));
  ui::Drag(OnBorder(table, 0), OnBorder(table, 0, 90));
  ui::RunUntilIdle();
  ASSERT_EQ(table->pGetColumn(0)->nWidth(), 180);
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(table->hWnd(), ui::SB_HORZ, &info));
  EXPECT_EQ(info.maximum, 180 + 80 - 1);
  EXPECT_EQ(int32_t(info.page), table->nTableWidth());
}

// Dragging a row's lower border gives the row its height, never less than
// 4 pixels; Escape during the drag gives the row its height back, and
// without the row-resize option a press there only selects the row.
TEST_F(HeaderMouse, DraggingARowBorderSetsTheRowsHeight) {
  const auto border = [](CTable* table, int32_t row, int32_t dy) {
    ui::Point point{20, table->GetTableRowRect(row).bottom + dy};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  };
  STableOptions options;
  options.rowResize = 1;
  CTable* table = OpenWith(options, {u"a\t1", u"b\t2", u"c\t3"});
  ASSERT_NE(table, nullptr);
  const int32_t start = table->nRowHeightOf(1);
  struct Case {
    const char* what;
    int32_t grab, by, height;
  } cases[] = {{"taller", 0, 9, start + 9}, {"shorter, grabbed above the border", -2, -3, start + 6},
               {"never below 4 pixels", 0, -start - 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::Drag(border(table, 1, c.grab), border(table, 1, c.grab + c.by));
    ui::RunUntilIdle();
    EXPECT_EQ(table->nRowHeightOf(1), c.height);
    EXPECT_EQ(table->nRowHeightOf(0), start);
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
    EXPECT_EQ(ui::GetCapture(), 0u) << "the release ends the drag";
  }
  ui::InjectPointer(ui::PointerAction::kDown, border(table, 1, 0));
  ui::InjectPointer(ui::PointerAction::kMove, border(table, 1, 20));
  ui::RunUntilIdle();
  ASSERT_EQ(table->headerMouseState, CTable::kHeaderDraggingRow);
  EXPECT_EQ(table->nRowHeightOf(1), 24);
  ui::Key(ui::VK_ESCAPE);
  ui::InjectPointer(ui::PointerAction::kUp, border(table, 1, 20));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nRowHeightOf(1), 4) << "Escape gives back the height the drag started from";
  EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);

  table->rowResize = 0;
  table->SetCurrentAndSelect(0);
  ui::Drag(border(table, 1, 0), border(table, 1, 10));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nRowHeightOf(1), 4);
  EXPECT_NE(table->nCaretRow(), 0) << "the press went to the rows";
}

// A browsing table keeps no row heights of its own: its row borders are
// no grips, so a press there goes to the rows.
TEST_F(HeaderMouse, ABrowsingTablesRowBorderIsNoGrip) {
  STableOptions options;
  options.rowResize = 1;
  CTable* table = OpenWith(options, {u"a\t1", u"b\t2", u"c\t3"});
  ASSERT_NE(table, nullptr);
  const int32_t y = table->GetTableRowRect(1).bottom - 1;
  ASSERT_EQ(table->nRowSeparatorAt(20, y), 1);
  table->fillMode = CTable::kFillBrowse;
  EXPECT_FALSE(table->bRowsResizable());
  EXPECT_EQ(table->nRowSeparatorAt(20, y), -1);
  table->fillMode = CTable::kFillByProgram;
}

// The fill column right of a resized column takes the change while it
// keeps its minimum width; left of it, it takes nothing.
TEST_F(HeaderMouse, TheFillColumnTakesAResizeItCanTake) {
  struct Case {
    const char* what;
    int32_t fill, column, by, first, second;
  } cases[] = {
      {"taken", 1, 0, 30, 120, 50},
      {"given back", 1, 0, -40, 50, 120},
      {"exactly to the fill column's minimum", 1, 0, 66, 156, 14},
      {"past the fill column's minimum", 1, 0, 67, 157, 80},
      {"the fill column itself", 1, 1, 20, 90, 100},
      {"a fill column on the left", 0, 1, 20, 90, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    table->fillColumn = c.fill;
    ui::Drag(OnBorder(table, c.column), OnBorder(table, c.column, c.by));
    ui::RunUntilIdle();
    EXPECT_EQ(table->pGetColumn(0)->nWidth(), c.first);
    EXPECT_EQ(table->pGetColumn(1)->nWidth(), c.second);
  }
}

TEST_F(HeaderMouse, ATitleDraggedOntoAnotherColumnMovesItsColumnThere) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  auto title = [&](int32_t column) { return Title(table, column); };
  struct Step {
    const char* what;
    int32_t from, to;
    std::vector<int32_t> order;
  } steps[] = {
      {"a press released on its own title moves nothing", 0, 0, {0, 1}},
      {"onto the column on its right", 0, 1, {1, 0}},
      {"and back onto the one now on its left", 0, 1, {0, 1}},
  };
  for (const Step& step : steps) {
    ui::Drag(title(step.from), title(step.to));
    ui::RunUntilIdle();
    EXPECT_EQ(table->displayOrder, step.order) << step.what;
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle) << step.what;
    EXPECT_EQ(ui::GetCapture(), 0u) << step.what;
  }
}

// The header band's pixels on the screen, row by row.
std::vector<uint32_t> HeaderPixels(CTable* table) {
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  ui::Point origin{0, 0};
  ui::ClientToScreen(table->hWnd(), &origin);
  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < table->headerHeight; ++y)
    for (int32_t x = 0; x < table->nTableWidth(); ++x) pixels.push_back(screen->Read(origin.x + x, origin.y + y));
  return pixels;
}

TEST_F(HeaderMouse, ADraggedTitleShowsWhereItWouldDropUntilItIsReleased) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const std::vector<uint32_t> raised = HeaderPixels(table);
  ui::InjectPointer(ui::PointerAction::kDown, Title(table, 0));
  ui::RunUntilIdle();
  // The pressed title looks pressed while it is held.
  const std::vector<uint32_t> before = HeaderPixels(table);
  EXPECT_NE(before, raised);
  ui::InjectPointer(ui::PointerAction::kMove, Title(table, 1));
  ui::RunUntilIdle();
  EXPECT_EQ(table->dropTargetColumn, 1);
  ui::Rect indicator;
  ASSERT_TRUE(table->bGetDropIndicatorRect(&indicator));
  EXPECT_EQ(indicator.left, table->pGetColumn(0)->nWidth()) << "on the target's title";
  EXPECT_EQ(indicator.Width(), table->pGetColumn(0)->nWidth()) << "as wide as the moved column";
  const std::vector<uint32_t> dragging = HeaderPixels(table);
  int32_t marked = 0, outside = 0;
  for (size_t i = 0; i < dragging.size(); ++i) {
    if (dragging[i] == before[i]) continue;
    ++marked;
    const int32_t x = int32_t(i) % table->nTableWidth();
    outside += x < indicator.left - 1 || x > indicator.right;
  }
  EXPECT_GT(marked, 0);
  EXPECT_EQ(outside, 0);
  // Back over its own title the indicator goes.
  ui::InjectPointer(ui::PointerAction::kMove, Title(table, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->dropTargetColumn, -1);
  EXPECT_EQ(HeaderPixels(table), before);
  ui::InjectPointer(ui::PointerAction::kUp, Title(table, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->displayOrder, (std::vector<int32_t>{0, 1}));
}

// The cursor tells what a press would start: none over a border and while
// it is dragged, the arrow over a pressed title, the cross while a title is
// dragged onto another column.
TEST_F(HeaderMouse, TheCursorFollowsTheHeaderState) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const auto current = [] {
    const ui::Hcursor cursor = ui::SetCursor(0);
    ui::SetCursor(cursor);
    return cursor;
  };
  const ui::Hcursor arrow = ui::LoadCursor(nullptr, ui::IDC_ARROW), cross = ui::LoadCursor(nullptr, ui::IDC_CROSS);
  const ui::Hcursor wait = ui::LoadCursor(nullptr, ui::IDC_WAIT);
  ASSERT_NE(cross, 0u);
  struct Step {
    const char* what;
    ui::PointerAction action;
    ui::Point at;
    int32_t state;
    ui::Hcursor cursor;
  } steps[] = {
      {"over a border", ui::PointerAction::kMove, OnBorder(table, 0), CTable::kHeaderOverBorder, 0},
      {"pressed on it", ui::PointerAction::kDown, OnBorder(table, 0), CTable::kHeaderResizing, 0},
      {"released", ui::PointerAction::kUp, OnBorder(table, 0), CTable::kHeaderIdle, arrow},
      {"a title pressed", ui::PointerAction::kDown, Title(table, 0), CTable::kHeaderTitlePressed, arrow},
      {"dragged onto another title", ui::PointerAction::kMove, Title(table, 1), CTable::kHeaderMovingColumn, cross},
      {"dropped", ui::PointerAction::kUp, Title(table, 1), CTable::kHeaderIdle, arrow},
  };
  for (const Step& step : steps) {
    ui::SetCursor(wait);
    ui::InjectPointer(step.action, step.at);
    ui::RunUntilIdle();
    EXPECT_EQ(table->headerMouseState, step.state) << step.what;
    EXPECT_EQ(current(), step.cursor) << step.what;
  }
  ui::SetCursor(arrow);
}

// Leaving the column drag another way than by a drop takes its indicator
// away with it.
TEST_F(HeaderMouse, LeavingTheColumnDragTakesItsIndicatorAway) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ui::InjectPointer(ui::PointerAction::kDown, Title(table, 0));
  ui::InjectPointer(ui::PointerAction::kMove, Title(table, 1));
  ui::RunUntilIdle();
  ASSERT_EQ(table->dropTargetColumn, 1);
  table->SetHeaderMouseState(CTable::kHeaderIdle);
  EXPECT_EQ(table->dropTargetColumn, -1);
  ui::InjectPointer(ui::PointerAction::kUp, Title(table, 1));
  ui::RunUntilIdle();
}

// A pressed title is drawn sunken, alone, until the press ends.
TEST_F(HeaderMouse, APressedTitleIsDrawnSunkenUntilThePressEnds) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const std::vector<uint32_t> before = HeaderPixels(table);
  ui::InjectPointer(ui::PointerAction::kDown, Title(table, 0));
  ui::RunUntilIdle();
  const std::vector<uint32_t> pressed = HeaderPixels(table);
  int32_t changed = 0, outside = 0;
  for (size_t i = 0; i < pressed.size(); ++i) {
    if (pressed[i] == before[i]) continue;
    ++changed;
    outside += int32_t(i) % table->nTableWidth() >= table->pGetColumn(0)->nWidth();
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0) << "only the pressed title";
  ui::Point rows = Title(table, 0);
  rows.y += 2 * table->headerHeight;
  ui::InjectPointer(ui::PointerAction::kUp, rows);
  ui::RunUntilIdle();
  EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
  EXPECT_EQ(HeaderPixels(table), before);
}

TEST_F(HeaderMouse, ATitleClickSortsOnItsColumnAndCtrlAddsColumnsToTheSort) {
  STableOptions options;
  CTable* table = OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes", u"alain\tLyon"});
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  struct Step {
    const char* what;
    int32_t column;
    bool ctrl;
    std::vector<std::u16string> rows;
  } steps[] = {
      {"by name, ignoring case", 0, false, {u"alain\tLyon", u"Bernard\tNantes", u"Dupont\tParis", u"Martin\tLyon"}},
      {"the same title again inverts", 0, false,
       {u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes", u"alain\tLyon"}},
      {"by town, equal towns in the names' last direction", 1, false,
       {u"Martin\tLyon", u"alain\tLyon", u"Bernard\tNantes", u"Dupont\tParis"}},
      {"Ctrl adds the names to the towns' sort", 0, true,
       {u"alain\tLyon", u"Martin\tLyon", u"Bernard\tNantes", u"Dupont\tParis"}},
  };
  for (const Step& step : steps) {
    if (step.ctrl) ui::InjectKey(ui::VK_CONTROL, true, 0);
    ui::Tap(Title(table, step.column));
    if (step.ctrl) ui::InjectKey(ui::VK_CONTROL, false, 0);
    ui::RunUntilIdle();
    EXPECT_EQ(Rows(table), step.rows) << step.what;
    EXPECT_EQ(table->lastSortColumn, step.column) << step.what;
  }
  EXPECT_EQ(*table->pszGetRowText(table->nCaretRow()), u"Dupont\tParis") << "the current row follows its row";
}

// The column's sort-request code is told the direction asked for and
// refuses the sort by returning False or 0.
TEST_F(HeaderMouse, SortRequestCodeIsToldTheDirectionAndMayRefuseTheSort) {
  CTable* table = OpenWith(STableOptions{}, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
  ASSERT_NE(table, nullptr);
  static CTypedValue answer;
  FakeContext context{kTable.entries};
  context.code = [](FakeContext* run, uint32_t event) {
    if (event == CTable::kEventSortRequest && run->receiver) *run->receiver = answer;
  };
  windows.back()->pCodeContext = &context;
  exec_context::AddRef(&context);
  CTypedValue no, zero, none;
  no.SetBoolean(0);
  zero.SetInt32(0);
  struct Step {
    const char* what;
    const CTypedValue* answer;
    bool ascendingAsked;
    std::vector<std::u16string> rows;
  } steps[] = {
      {"False refuses", &no, true, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}},
      {"nothing returned sorts, the title's direction inverted", &none, false,
       {u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes"}},
      {"0 refuses", &zero, true, {u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    answer = *step.answer;
    context.pushed.clear();
    context.events.clear();
    ui::Tap(Title(table, 0));
    ui::RunUntilIdle();
    EXPECT_EQ(Rows(table), step.rows);
    ASSERT_EQ(context.pushed.size(), 1u);
    EXPECT_EQ(context.pushed[0].nLowType(), kTypeBoolean);
    int32_t ascending = -1;
    EXPECT_EQ(context.pushed[0].nGetInt32(&ascending), 0);
    EXPECT_EQ(ascending, step.ascendingAsked ? 1 : 0);
  }
  windows.back()->pCodeContext = nullptr;
}

TEST_F(HeaderMouse, ATitleClickKeepsItsSortForTheRowsAddedAfter) {
  CTable* table = OpenWith(STableOptions{}, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
  ASSERT_NE(table, nullptr);
  ui::Tap(Title(table, 1));
  ui::RunUntilIdle();
  ASSERT_TRUE(table->savedSort.present);
  EXPECT_EQ(table->nAddRowFromText(u"Petit\tMetz"), 1) << "Metz goes between Lyon and Nantes";
  ui::Tap(Title(table, 1));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nAddRowFromText(u"Adam\tAgen"), 4) << "the towns now go down";
  std::u16string text;
  EXPECT_TRUE(table->bSortStateText(&text));
  EXPECT_EQ(text, u"-VILLE") << "the same title: one key, inverted";
  EXPECT_EQ(Rows(table), (std::vector<std::u16string>{u"Dupont\tParis", u"Bernard\tNantes", u"Petit\tMetz",
                                                       u"Martin\tLyon", u"Adam\tAgen"}));
}

TEST_F(HeaderMouse, TheEditorsOfTheRowInEditFollowAResize) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  ui::Drag(OnBorder(table, 0), OnBorder(table, 0, 25));
  ui::RunUntilIdle();
  EXPECT_EQ(table->pGetColumn(0)->nWidth(), 115);
  EXPECT_EQ(table->EditorPosition(1).x, 115) << "the town's editor starts where its cell does";
  EXPECT_EQ(table->editing, 1);
}

}  // namespace
