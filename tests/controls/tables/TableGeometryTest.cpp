/*
 * Checks the pixel arithmetic of a CTable: which zone and column a point hits, where cells, rows
 * and columns lie, and how widths follow the space. Each test gets a fresh table whose columns of
 * 50, 60 and 70 pixels put the column edges at 50, 110 and 180 in a width of 300. The tests write
 * the table's fields directly, then call its geometry methods and compare the answers with numbers
 * worked out from those widths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

class TableGeometry : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    table_ = Make<CTable>(CTable::kControlType);
    ASSERT_NE(table_, nullptr);
    const int32_t widths[] = {50, 60, 70};
    for (int32_t width : widths) table_->pAddColumn(u"C", 3)->SetWidth(width);
    // Both widths start at 300 because OnClientSize shares out the difference from the base width.
    // The header rectangle is computed last, once the size it follows is in place.
    table_->nWidth = table_->nBaseWidth = 300;
    table_->nHeight = 200;
    table_->UpdateHeaderRect();
  }
  void TearDown() override {
    table_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTable* table_ = nullptr;
};

TEST_F(TableGeometry, TheHeaderHitTestFindsTitlesAndBorders) {
  // A border answers for four pixels on either side of a column's right edge and belongs to the
  // column on its left: the edge at 50 covers 46 to 54, the one at 180 covers 176 to 184. The
  // header is 17 pixels high, so y = 16 is inside and y = 17 is not.
  const struct {
    int32_t x, y, zone, column;
  } cases[] = {
      {25, 5, CTable::kHitTitle, 0},     {45, 5, CTable::kHitTitle, 0},   {46, 5, CTable::kHitBorder, 0},
      {54, 5, CTable::kHitBorder, 0},    {55, 5, CTable::kHitTitle, 1},   {176, 5, CTable::kHitBorder, 2},
      {184, 5, CTable::kHitBorder, 2},   {185, 5, CTable::kHitNothing, -1}, {25, 17, CTable::kHitNothing, -1},
      {25, 16, CTable::kHitTitle, 0},    {-1, 5, CTable::kHitNothing, -1},
  };
  for (const auto& c : cases) {
    // No case expects 99, so a match proves that nHitTest writes the column even when it answers
    // -1.
    int32_t column = 99;
    EXPECT_EQ(table_->nHitTest(c.x, c.y, &column), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
  }
}

// The calculation band at the bottom answers its own zone with the column
// under the point, so that a press there reaches no row behind it.
TEST_F(TableGeometry, TheCalculationBandAnswersItsZoneAndColumn) {
  table_->calculationRows = 1;
  table_->pGetColumn(1)->calculationBits = 2;
  const platform::ui::Rect band = table_->TotalsRect();
  ASSERT_GT(band.Height(), 0);
  // Right of the last column, at x = 185, the band still answers kHitFooter with column -1, while
  // the header answers kHitNothing there.
  const struct {
    int32_t x, y, zone, column;
  } cases[] = {{25, band.top, CTable::kHitFooter, 0},     {55, band.bottom - 1, CTable::kHitFooter, 1},
               {179, band.top, CTable::kHitFooter, 2},    {185, band.top, CTable::kHitFooter, -1},
               {25, band.top - 1, CTable::kHitNothing, -1}, {25, 5, CTable::kHitTitle, 0}};
  for (const auto& c : cases) {
    int32_t column = 99;
    EXPECT_EQ(table_->nHitTest(c.x, c.y, &column), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
  }
  int32_t column = 99;
  table_->pGetColumn(1)->hiddenCalculationBits = 2;
  EXPECT_EQ(table_->nHitTest(25, band.top, &column), CTable::kHitNothing) << "no band shown";
  table_->pGetColumn(1)->hiddenCalculationBits = 0;
  table_->bandSeparate = 0;
  EXPECT_EQ(table_->nHitTest(25, band.top, &column), CTable::kHitNothing) << "the band follows the rows";
}

TEST_F(TableGeometry, HiddenColumnsTakeNoRoom) {
  table_->pGetColumn(0)->visible = 0;
  int32_t column = 99;
  EXPECT_EQ(table_->nHitTest(25, 5, &column), CTable::kHitTitle);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(table_->nColumnAtX(65, 0), 2);
  for (int32_t c = 1; c < 3; ++c) table_->pGetColumn(c)->visible = 0;
  EXPECT_EQ(table_->nHitTest(25, 5, &column), CTable::kHitNothing);
  EXPECT_EQ(table_->nColumnAtX(25, 0), -1);
}

TEST_F(TableGeometry, CellsAndColumnsFollowTheDisplayOrder) {
  table_->MoveColumnInOrder(0, 2);  // 2 0 1
  // GetCellRect takes a display position: position 1 now holds column 0, so the cell runs from 70
  // to 70 + 50.
  const platform::ui::Rect cell = table_->GetCellRect(1, 1);
  const int32_t row = table_->nGetRowHeight();
  EXPECT_EQ(cell.left, 70);
  EXPECT_EQ(cell.right, 120);
  EXPECT_EQ(cell.top, 17 + row);
  EXPECT_EQ(cell.bottom, 17 + 2 * row);
  EXPECT_EQ(table_->nColumnAtX(119, 0), 0);
  EXPECT_EQ(table_->nColumnAtX(120, 0), 1);
  // GetColumnRect takes the column's own number instead: column 1 now stands last, after 70 + 50
  // pixels.
  const platform::ui::Rect column = table_->GetColumnRect(1, CTable::kColumnWithHeader);
  EXPECT_EQ(column.left, 120);
  EXPECT_EQ(column.right, 180);
  EXPECT_EQ(column.top, 0);
  EXPECT_EQ(column.bottom, 200);
  EXPECT_EQ(table_->nColumnsWidth(0, 3, CTable::kStopAtFirstVisible), 0);
  // nColumnsWidth counts display positions and leaves the end out: positions 1 and 2 hold columns
  // 0 and 1, 50 + 60 = 110.
  EXPECT_EQ(table_->nColumnsWidth(1, 3, 0), 110);
}

TEST_F(TableGeometry, AHorizontalTableTurnsEveryRectangle) {
  table_->horizontal = 1;
  table_->UpdateHeaderRect();
  EXPECT_EQ(table_->headerRect.right, 17);
  EXPECT_EQ(table_->headerRect.bottom, 200);
  const struct {
    int32_t x, y, zone, column;
  } cases[] = {{5, 25, CTable::kHitTitle, 0}, {5, 54, CTable::kHitBorder, 0}, {5, 55, CTable::kHitTitle, 1},
               {20, 25, CTable::kHitNothing, -1}};
  for (const auto& c : cases) {
    int32_t column = 99;
    EXPECT_EQ(table_->nHitTest(c.x, c.y, &column), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
  }
  const int32_t row = table_->nGetRowHeight();
  const platform::ui::Rect cell = table_->GetCellRect(1, 1);
  EXPECT_EQ(cell.left, 17 + row);
  EXPECT_EQ(cell.right, 17 + 2 * row);
  EXPECT_EQ(cell.top, 50);
  EXPECT_EQ(cell.bottom, 110);
  const platform::ui::Rect line = table_->GetTableRowRect(0);
  EXPECT_EQ(line.top, 0);
  EXPECT_EQ(line.bottom, 200);
  EXPECT_EQ(line.right - line.left, row);
}

TEST_F(TableGeometry, WeightedColumnsShareAChangeOfWidthTruncatingTowardZero) {
  table_->pGetColumn(2)->visible = 0;
  // The weights are 1 and 2. At 310 the ten extra pixels give 10 / 3 = 3 and 20 / 3 = 6, and the
  // pixel left over goes to the first column: 54 and 56. At 200 the second column would fall to 50
  // - 66 = -16 and is held at 14, while the first gets 50 - 33 - 1 = 16.
  const struct {
    int32_t width, first, second;
  } cases[] = {{310, 54, 56}, {290, 46, 44}, {300, 50, 50}, {301, 51, 50}, {200, 16, 14}};
  for (const auto& c : cases) {
    for (int32_t k = 0; k < 2; ++k) {
      table_->pGetColumn(k)->widthWeight = k + 1;
      table_->pGetColumn(k)->baseWidth = 50;
    }
    table_->nWidth = c.width;
    table_->OnClientSize(c.width, 200);
    EXPECT_EQ(table_->pGetColumn(0)->nWidth(), c.first) << c.width;
    EXPECT_EQ(table_->pGetColumn(1)->nWidth(), c.second) << c.width << " (never below the minimum width)";
  }
  EXPECT_EQ(table_->headerRect.right, 200);
}

TEST_F(TableGeometry, WithoutWeightsTheFillColumnTakesTheRoomLeft) {
  table_->fillColumn = 1;
  table_->OnClientSize(300, 200);
  EXPECT_EQ(table_->pGetColumn(1)->nWidth(), 60 + 300 - 180);
  table_->resizingGuard = 1;
  // The width has to go back to 60 first: at 180 the columns already fill the 300 pixels, and an
  // unchanged width would prove nothing about the guard.
  table_->pGetColumn(1)->SetWidth(60);
  table_->OnClientSize(300, 200);
  EXPECT_EQ(table_->pGetColumn(1)->nWidth(), 60) << "a border being dragged keeps the fill column";
  table_->resizingGuard = 0;
  table_->horizontal = 1;
  table_->OnClientSize(300, 200);
  EXPECT_EQ(table_->pGetColumn(1)->nWidth(), 60 + 200 - 180) << "laid out across, the columns fill the height";
}

// The room the fitted columns leave goes to the visible columns in display
// order, an equal share each and a pixel of the remainder to the first.
TEST_F(TableGeometry, FittedColumnsShareTheRoomLeftEquallyTheFirstTakingTheRemainder) {
  const int32_t across = table_->nAcross() - table_->nFixedAreaWidth();
  const struct {
    const char* what;
    int32_t room, fill, hidden;
    std::vector<int32_t> gains;
  } cases[] = {
      {"ten pixels over three", 10, -1, -1, {4, 3, 3}},
      {"two pixels", 2, -1, -1, {1, 1, 0}},
      {"one pixel", 1, -1, -1, {1, 0, 0}},
      {"no room", 0, -1, -1, {0, 0, 0}},
      {"the columns overflow", -1, -1, -1, {0, 0, 0}},
      {"a hidden column takes no share", 11, -1, 0, {0, 6, 5}},
      {"the fill column takes the room itself", 10, 1, -1, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    table_->fillColumn = c.fill;
    for (int32_t col = 0; col < 3; ++col) table_->pGetColumn(col)->visible = col != c.hidden;
    std::vector<int32_t> measures = {40, 50, 0};
    if (c.hidden == 0) measures[0] = 500;  // not counted
    // The last measure is chosen so that the visible columns miss the available width by exactly
    // the case's room; a room of -1 makes them one pixel too wide.
    measures[2] = across - c.room - (c.hidden == 0 ? 0 : measures[0]) - measures[1];
    std::vector<int32_t> fitted = measures;
    table_->ShareRoomLeft(fitted);
    for (size_t col = 0; col < 3; ++col) EXPECT_EQ(fitted[col] - measures[col], c.gains[col]) << col;
  }
}

TEST_F(TableGeometry, SidewaysScrollingIsNeededWhenTheColumnsCannotBeFittedIntoTheWidth) {
  // Columns of 50, 60 and 70 pixels: 180 in all; the table is 300 wide.
  const struct {
    const char* what;
    int32_t fill, extent;
    bool needed;
  } cases[] = {
      {"the table's own width holds them", -1, 300, false},
      {"one pixel short is still taken as fitting", -1, 179, false},
      {"two pixels short", -1, 178, true},
      {"the fill column gives room down to its minimum", 2, 124, false},
      {"one pixel below the fill column's minimum", 2, 123, true},
  };
  // The fill column may shrink to the minimum of 14 pixels: 50 + 60 + 14 = 124 fits, 123 does not.
  for (const auto& c : cases) {
    table_->fillColumn = c.fill;
    EXPECT_EQ(table_->bNeedSideScroll(c.extent), c.needed) << c.what;
  }
  // When the extent equals the table's own width, the fill column's slack is not counted: 180
  // pixels against 150 need scrolling, although the squeezed columns would fit.
  table_->fillColumn = 2;
  table_->nWidth = 150;
  EXPECT_TRUE(table_->bNeedSideScroll(150)) << "at the table's own width the columns are not squeezed";
}

}  // namespace
