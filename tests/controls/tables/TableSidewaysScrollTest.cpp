// A table whose columns are wider than its window scrolls across to them:
// through its scroll bar and when the editor of a cell beyond the width
// is activated.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/tables/appearance/TableAppearance.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBars.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

// Sends scroll messages and keys to a table with this third column and checks that the offset, the
// scroll bar, the cell rectangles and the hit tests agree. The furthest offset is the columns'
// total less the visible extent, so that the last column ends exactly at the table's edge. A test
// moves one table through several steps, and each step starts from the offset the one before left.
// Sizes are taken from the table itself, because its inner width leaves out the frame.
constexpr int32_t kCountry = 2;

// The default columns add up to 320 pixels, so the table has to scroll. A test changes the third
// column's width to make them fit or to leave room for a full page.
class TableSidewaysScroll : public TableWindow {
 protected:
  // Columns of 90, 80 and 150 pixels in a table 200 pixels wide.
  CTable* OpenWide(int32_t countryWidth = 150, int32_t horizontal = 0) {
    STableOptions options;
    options.countryWidth = countryWidth;
    options.horizontal = horizontal;
    return OpenWith(options, {u"Dupont\tParis\tFrance", u"Martin\tLyon\tBelgique"});
  }
  // With a row selector shown, this sum takes in the selector's width as well, so it has to be
  // asked for after the selector is switched on.
  static int32_t Total(CTable* table) { return table->nColumnsWidth(0, table->nColumnCount(), 0); }
  // Packs the message as scroll messages lay it out: the code in the low 16 bits, the thumb
  // position in the high 16. The position therefore has to fit in 16 bits.
  static void Scroll(CTable* table, uint32_t code, int32_t position = 0, uint32_t message = ui::WM_HSCROLL) {
    ui::SendMessage(table->hWnd(), message, code | uint32_t(position) << 16, 0);
    ui::RunUntilIdle();
  }
  // GetCellRect wants a place in the display order, not a column number, so the column is looked
  // up in that order first.
  static ui::Rect CountryCell(CTable* table) { return table->GetCellRect(0, table->nFindInColumnOrder(kCountry)); }
};

TEST_F(TableSidewaysScroll, TheScrollBarSpansTheColumnsAndReachesTheLastOne) {
  CTable* table = OpenWide();
  ASSERT_NE(table, nullptr);
  const int32_t width = table->nTableWidth(), total = Total(table);
  ASSERT_GT(total, width);
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(table->hWnd(), ui::SB_HORZ, &info));
  // The furthest position a bar reaches is its maximum less its page plus 1, here total - 1 -
  // width + 1 = total - width, the offset that the right end gives.
  EXPECT_EQ(info.maximum, total - 1);
  EXPECT_EQ(int32_t(info.page), width);
  EXPECT_GT(CountryCell(table).right, width) << "the last column starts cut off";

  // The steps run in order on one table. A line moves 10 pixels, so line left after the thumb at
  // 40 gives 30. A thumb at 500 is held to total - width, and a page right from 0 moves by the
  // visible width or stops at the end if that is nearer.
  struct Step {
    const char* what;
    uint32_t code;
    int32_t position, offset;
  } steps[] = {
      {"line right", ui::SB_LINEDOWN, 0, 10},
      {"thumb", ui::SB_THUMBTRACK, 40, 40},
      {"line left", ui::SB_LINEUP, 0, 30},
      {"right end", ui::SB_BOTTOM, 0, total - width},
      {"page right stops at the end", ui::SB_PAGEDOWN, 0, total - width},
      {"thumb past the end", ui::SB_THUMBPOSITION, 500, total - width},
      {"left end", ui::SB_TOP, 0, 0},
      {"page left stops at 0", ui::SB_PAGEUP, 0, 0},
      {"page right", ui::SB_PAGEDOWN, 0, std::min(width, total - width)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Scroll(table, step.code, step.position);
    EXPECT_EQ(table->nHorizontalOffset(), step.offset);
    // The bar and the offset are checked apart, because a step could move the columns and leave
    // the thumb behind.
    EXPECT_EQ(ui::ScrollPosition(table->hWnd(), ui::SB_HORZ), step.offset);
  }

  Scroll(table, ui::SB_BOTTOM);
  const ui::Rect cell = CountryCell(table);
  EXPECT_EQ(cell.right, width) << "the last column ends at the table's right edge";
  // The cell keeps its full 150 pixels; it is moved, not squeezed into the table.
  EXPECT_EQ(cell.left, width - 150);
  int32_t column = -1;
  EXPECT_EQ(table->nHitTest(width - 20, table->headerHeight / 2, &column), CTable::kHitTitle);
  EXPECT_EQ(column, kCountry) << "its title is drawn there";
}

TEST_F(TableSidewaysScroll, ColumnsThatFitDoNotScroll) {
  // 90, 80 and 20 make 190 pixels, which the next check confirms to fit.
  CTable* table = OpenWide(20);
  ASSERT_NE(table, nullptr);
  ASSERT_LE(Total(table), table->nTableWidth());
  Scroll(table, ui::SB_BOTTOM);
  Scroll(table, ui::SB_LINEDOWN);
  EXPECT_EQ(table->nHorizontalOffset(), 0);
  EXPECT_FALSE(table->bNeedSideScroll(table->nTableWidth()));
}

TEST_F(TableSidewaysScroll, TheEditorOfACellBeyondTheWidthIsBroughtIntoView) {
  CTable* table = OpenWide();
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  // Two tabs take the editor from column 0 over column 1 to the country column, whose cell starts
  // cut off at the right.
  ui::Key(ui::VK_TAB);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, kCountry, u"France");
  EXPECT_GT(table->nHorizontalOffset(), 0);
  const ui::Rect cell = CountryCell(table);
  // The cell must also stay clear of the fixed area at the left, not only inside the right edge.
  EXPECT_GE(cell.left, table->nFixedAreaWidth());
  EXPECT_LE(cell.right, table->nTableWidth()) << "the editor's cell lies inside the table";
  EXPECT_EQ(ui::ScrollPosition(table->hWnd(), ui::SB_HORZ), table->nHorizontalOffset());

  Chord(ui::VK_SHIFT, ui::VK_TAB);
  Chord(ui::VK_SHIFT, ui::VK_TAB);
  ExpectEditing(table, 0, 0, u"Dupont");
  EXPECT_EQ(table->nHorizontalOffset(), 0) << "the first column is scrolled back into view";
}

TEST_F(TableSidewaysScroll, TheRowSelectorStaysInPlaceWhileTheColumnsScroll) {
  CTable* table = OpenWide();
  ASSERT_NE(table, nullptr);
  auto* look = dynamic_cast<CTableAppearance*>(table->pAppearance);
  ASSERT_NE(look, nullptr);
  // Switched on before the widths are read, since the fixed area is measured from it.
  look->rowSelector = 1;
  const int32_t fixed = table->nFixedAreaWidth(), width = table->nTableWidth();
  ASSERT_GT(fixed, 0);
  Scroll(table, ui::SB_BOTTOM);
  EXPECT_EQ(table->nHorizontalOffset(), Total(table) - width) << "the selector's margin counts in the range";
  EXPECT_EQ(CountryCell(table).right, width);
  ui::Rect editor{};
  table->GetEditorRect(0, 1, &editor);
  // At the right end the second column stops at width - 150 and is 80 wide, so it starts at width
  // - 230, left of the table. Were it not partly covered, the editor check would prove nothing.
  ASSERT_LT(table->GetCellRect(0, 1).left, fixed) << "the second column lies partly under the selector";
  EXPECT_EQ(editor.left, fixed) << "nothing of its cell shows over the selector";
  // displayOrder turns a place on the screen into a column number, which is what nColumnAtX
  // answers.
  const int32_t under = table->displayOrder[1];
  table->UpdateHeaderRect();
  EXPECT_EQ(table->nColumnAtX(fixed - 1, 0), -1) << "the selector is no column";
  EXPECT_EQ(table->nColumnAtX(fixed, 0), under);
  const int32_t right = table->GetCellRect(0, 1).right;
  // The right side of a cell is not part of it: right - 1 still belongs to this column, right to
  // the next.
  EXPECT_EQ(table->nColumnAtX(right - 1, 0), under);
  EXPECT_EQ(table->nColumnAtX(right, 0), table->displayOrder[2]) << "the next column starts at its true place";
  int32_t column = 99;
  EXPECT_EQ(table->nHitTest(fixed - 1, 5, &column), CTable::kHitNothing);
  EXPECT_EQ(table->nHitTest(fixed, 5, &column), CTable::kHitTitle);
  EXPECT_EQ(column, under);
  table->ScrollColumnIntoView(0);
  EXPECT_EQ(table->nHorizontalOffset(), 0);
  // At offset 0 the first column starts beside the selector, not under it.
  EXPECT_EQ(table->GetCellRect(0, 0).left, fixed);
}

TEST_F(TableSidewaysScroll, InHorizontalDisplayTheVerticalBarScrollsTheColumns) {
  CTable* table = OpenWide(150, 1);
  ASSERT_NE(table, nullptr);
  // In this display the columns lie one below the other, so the extent to scroll across is the
  // table's height.
  const int32_t height = table->nAcross(), total = Total(table);
  ASSERT_EQ(height, table->nTableHeight());
  ASSERT_GT(total, height);
  // The page down starts from 10 and expects the full 10 + height, so the total must be at least
  // twice the height plus 10 or the end would stop it short.
  struct Step {
    const char* what;
    uint32_t code;
    int32_t position, offset;
  } steps[] = {
      {"line down", ui::SB_LINEDOWN, 0, 10},
      {"page down", ui::SB_PAGEDOWN, 0, 10 + height},
      {"thumb", ui::SB_THUMBTRACK, 25, 25},
      {"bottom", ui::SB_BOTTOM, 0, total - height},
      {"line down stops at the end", ui::SB_LINEDOWN, 0, total - height},
      {"top", ui::SB_TOP, 0, 0},
      {"line up stops at 0", ui::SB_LINEUP, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Scroll(table, step.code, step.position, ui::WM_VSCROLL);
    // The offset keeps its name here: nHorizontalOffset is the scroll across the columns, although
    // the vertical bar moves it.
    EXPECT_EQ(table->nHorizontalOffset(), step.offset);
    EXPECT_EQ(ui::ScrollPosition(table->hWnd(), ui::SB_VERT), step.offset);
  }
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(table->hWnd(), ui::SB_VERT, &info));
  EXPECT_EQ(info.maximum, total - 1);
  EXPECT_EQ(int32_t(info.page), height);

  Scroll(table, ui::SB_BOTTOM, 0, ui::WM_VSCROLL);
  const ui::Rect cell = CountryCell(table);
  EXPECT_EQ(cell.bottom, height) << "the last column ends at the table's bottom edge";
  EXPECT_EQ(cell.top, height - 150);
}

// The fill column follows the table's width both ways: it takes the room
// the columns leave and gives it back down to its minimum; past that the
// columns keep their widths and scroll sideways. An editor in the fill
// column keeps to its cell.
TEST_F(TableSidewaysScroll, TheFillColumnGrowsAndShrinksWithTheTable) {
  STableOptions options;
  options.fillColumn = 1;
  CTable* table = OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon"});
  ASSERT_NE(table, nullptr);
  CTableColumn* fill = table->pGetColumn(1);
  const int32_t fixed = table->pGetColumn(0)->nWidth();
  ASSERT_EQ(Total(table), table->nTableWidth()) << "the fill column takes the room left at the opening";
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
  // The difference between outer and inner width. The steps set the outer width, so the frame has
  // to come off before the fill column's share is worked out.
  const int32_t frame = table->nWidth - table->nTableWidth();
  // The fill column gets the outer width less the frame and the first column: with a first column
  // of 90, 240 leaves 150 less the frame. The third step leaves it 5 pixels, less than its
  // minimum, so it stays at the minimum and the columns scroll.
  const struct {
    const char* what;
    int32_t width, fillWidth;
    bool scrolls;
  } steps[] = {
      {"narrower", 150, 150 - frame - fixed, false},
      {"down to the fill column's minimum", fixed + fill->nMinimumWidth() + frame, fill->nMinimumWidth(), false},
      {"below it the columns scroll", fixed + frame + 5, fill->nMinimumWidth(), true},
      {"wider again", 240, 240 - frame - fixed, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    CTypedValue width;
    width.SetInt32(step.width);
    table->SetProperty11(&width);
    ui::RunUntilIdle();
    EXPECT_EQ(fill->nWidth(), step.fillWidth);
    EXPECT_EQ(table->bNeedSideScroll(table->nTableWidth()), step.scrolls);
    // Once the columns scroll, the cell no longer fits whole, so the editor's width is compared
    // only where they fit.
    if (step.scrolls) continue;
    ui::Rect editor{};
    ASSERT_TRUE(ui::WindowRect(Editor(table, 1), &editor));
    EXPECT_EQ(editor.Width(), step.fillWidth) << "the editor covers the fill column's cell";
  }
}

// Beside the row selector the bar counts only the columns' room: its page
// is the width the columns show in, so a page moves on by what was seen.
TEST_F(TableSidewaysScroll, BesideTheRowSelectorAPageIsTheColumnsVisibleWidth) {
  // The wide third column leaves more than a page to scroll, so that the page down isn't stopped
  // by the end.
  CTable* table = OpenWide(400);
  ASSERT_NE(table, nullptr);
  dynamic_cast<CTableAppearance*>(table->pAppearance)->rowSelector = 1;
  const int32_t fixed = table->nFixedAreaWidth(), width = table->nTableWidth(), total = Total(table);
  ASSERT_GT(fixed, 0);
  Scroll(table, ui::SB_PAGEDOWN);
  EXPECT_EQ(table->nHorizontalOffset(), width - fixed);
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(table->hWnd(), ui::SB_HORZ, &info));
  // Maximum and page both leave out the selector, so it cancels out: total - fixed - 1 less width
  // - fixed plus 1 is still total - width, the offset at the right end.
  EXPECT_EQ(info.maximum, total - fixed - 1);
  EXPECT_EQ(int32_t(info.page), width - fixed);
  Scroll(table, ui::SB_BOTTOM);
  EXPECT_EQ(table->nHorizontalOffset(), total - width) << "the last column ends at the right edge";
  EXPECT_EQ(CountryCell(table).right, width);
}

}  // namespace

