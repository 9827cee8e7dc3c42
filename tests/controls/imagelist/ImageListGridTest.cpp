// The image list box's grid without a window: cell geometry, the window of
// shown cells, items and points, rounding, the ends, the scroll-bar tests
// and the moves of the current row.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>

#include "controls/lists/imagelist/ImageListBox27.h"
#include "platform/ui/Types.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

// Cells of 40 x 30 pixels: a 30 x 20 image, no spacing, a margin of 5.
constexpr int32_t kCellWidth = 40, kCellHeight = 30;

// Gives each test a list with small round cell sizes, so that the expected positions can be worked
// out by hand as multiples of 40 and 30. Lay then fills it and sets the client size directly on
// the fields.
class ImageListGrid : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    list_ = Make<CImageListBox27>(CImageListBox27::kControlType);
    ASSERT_NE(list_, nullptr);
    list_->imageWidth = 30, list_->imageHeight = 20, list_->sideSpace = 0, list_->verticalSpacing = 0;
    list_->cellMargin = 5;
    // The cell size is derived from the five fields, so this comes after they are set: 30 + 2 * 5
    // is 40 wide and 20 + 2 * 5 is 30 high.
    list_->ComputeCellLayout();
  }
  void TearDown() override {
    list_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Items 0..count-1 in a client area of the given size.
  void Lay(int32_t count, int32_t width, int32_t height, bool vertical = true) {
    list_->verticalScrolling = vertical ? 1 : 0;
    // Rows are only ever added: a count below the present one leaves the extra rows in place. A
    // test that needs fewer items must delete them first.
    for (int32_t i = list_->nGetRowCount(); i < count; ++i) list_->nAddRowText(u"Item " + std::u16string(1, char16_t(u'A' + i % 26)));
    list_->nWidth = width, list_->nHeight = height;
    list_->UpdateVisibleCells();
  }
  CImageListBox27* list_ = nullptr;
};

// The expected width is the image plus two side spaces and two margins; the height is the image
// plus the spacing, half the spacing again and two margins. The defaults give 100 + 20 + 4 = 124
// and 100 + 20 + 10 + 4 = 134. Each input counts as 0 to 32767, so the largest width is 5 * 32767
// = 163835 and INT32_MAX cannot overflow the sums.
TEST_F(ImageListGrid, CellLayoutFollowsTheImageAndSpacing) {
  struct Case {
    int32_t imageWidth, imageHeight, sideSpace, spacing, margin;
    int32_t cellWidth, cellHeight, imageLeft, imageTop;
  };
  const Case cases[] = {
      {100, 100, 10, 20, 2, 124, 134, 10, 10},  // the defaults
      {30, 20, 0, 0, 5, 40, 30, 0, 0},
      {31, 20, 4, 5, 0, 39, 27, 4, 2},  // halves rounded toward zero
      // Described sizes past the layout's range count as its bounds.
      {32767, 32767, 32767, 32767, 32767, 163835, 147451, 32767, 16383},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 163835, 147451, 32767, 16383},
      {INT32_MIN, -1, -7, INT32_MIN, -3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    list_->imageWidth = c.imageWidth, list_->imageHeight = c.imageHeight, list_->sideSpace = c.sideSpace;
    list_->verticalSpacing = c.spacing, list_->cellMargin = c.margin;
    list_->ComputeCellLayout();
    EXPECT_EQ(list_->nCellWidth(), c.cellWidth) << c.imageWidth;
    EXPECT_EQ(list_->nCellHeight(), c.cellHeight) << c.imageWidth;
    EXPECT_EQ(list_->nImageLeft(), c.imageLeft) << c.imageWidth;
    EXPECT_EQ(list_->nImageTop(), c.imageTop) << c.imageWidth;
  }
}

TEST_F(ImageListGrid, FittingAndTheGridWindowKeepTwoLinesMore) {
  int32_t columns = 0, rows = 0;
  // Across the lines only whole cells count, 119 / 40 = 2. Along the scrolling direction the three
  // whole lines in 90 pixels get one more.
  list_->FitCells(119, 90, false, &columns, &rows);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 4);
  list_->FitCells(10, 10, true, &columns, &rows);
  EXPECT_EQ(columns, 1) << "the minimum lines across";
  list_->verticalScrolling = 0;
  list_->FitCells(0, 0, true, &columns, &rows);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(rows, 1) << "clamped";

  Lay(50, 120, 90);
  EXPECT_EQ(list_->nColumns(), 3);
  EXPECT_EQ(list_->nRows(), 6) << "three lines fit, one more is started, two more are kept";
  EXPECT_EQ(list_->nShownCount(), 18);
  // With horizontal scrolling the axes swap roles: 90 / 30 = 3 rows make a line, and the three
  // columns that fit gain the same one started and two kept.
  Lay(50, 120, 90, false);
  EXPECT_EQ(list_->nColumns(), 6);
  EXPECT_EQ(list_->nRows(), 3);
  list_->SetFirstItem(45);
  // SetFirstItem is followed by this call so that the shown count is worked out anew: 18 cells are
  // available, but only 50 - 45 = 5 items remain.
  list_->UpdateVisibleCells();
  EXPECT_EQ(list_->nFirstItem(), 45);
  EXPECT_EQ(list_->nShownCount(), 5) << "the shown count stops at the items";
}

TEST_F(ImageListGrid, ItemsMapToCellsAndRectangles) {
  Lay(7, 120, 90);
  int32_t column = -1, row = -1;
  // With three columns, item 4 is at 4 % 3 = 1 across and 4 / 3 = 1 down.
  list_->CellOfIndex(4, &column, &row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  list_->CellOfIndex(6, &column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 2);
  const ui::Rect rect = list_->GetItemRect(4);
  EXPECT_EQ(rect.left, kCellWidth);
  EXPECT_EQ(rect.top, kCellHeight);
  EXPECT_EQ(rect.right, 2 * kCellWidth);
  EXPECT_EQ(rect.bottom, 2 * kCellHeight);
  list_->SetFirstItem(3);
  list_->UpdateVisibleCells();
  const ui::Rect before = list_->GetItemRect(2);
  EXPECT_EQ(before.right - before.left, 0) << "an item before the first is empty";

  list_->SetFirstItem(0);
  Lay(7, 200, 60, false);
  ASSERT_EQ(list_->nRows(), 2);
  // Items now run down each column of two rows, so item 5 is in column 5 / 2 = 2, row 5 % 2 = 1.
  list_->CellOfIndex(5, &column, &row);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
}

TEST_F(ImageListGrid, PointsFindTheirItems) {
  Lay(20, 120, 90);
  struct Case {
    int32_t x, y, hit, indexClamped, indexUnclamped;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {39, 29, 0, 0, 0},
      {40, 30, 4, 4, 4},
      {119, 89, 8, 8, 8},
      {-1, 10, -1, 0, 0},     // left of the grid: only the index clamps
      {121, 10, -1, 2, -1},  // past the width
      {60, 100, -1, 10, 10},  // below the client area: not hit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list_->nHitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(list_->nIndexFromPoint(c.x, c.y, true), c.indexClamped) << c.x << "," << c.y;
    EXPECT_EQ(list_->nIndexFromPoint(c.x, c.y, false), c.indexUnclamped) << c.x << "," << c.y;
  }
}

TEST_F(ImageListGrid, RoundingAndTheShownTests) {
  list_->nWidth = 160, list_->nHeight = 60;
  Lay(8, 160, 60);
  ASSERT_EQ(list_->nItemsPerLine(), 4);
  // 100 is first brought down to the last item, 7, whose line starts at 4.
  EXPECT_EQ(list_->nRoundToLine(100), 4) << "past the end: the last item's line";
  EXPECT_EQ(list_->nRoundToLine(-3), 0);
  EXPECT_EQ(list_->nRoundToLine(6), 4);

  Lay(40, 160, 75);
  // 2.5 lines: three lines are shown, two of them whole.
  EXPECT_TRUE(list_->bIsItemShown(11));
  EXPECT_FALSE(list_->bIsItemShown(12));
  EXPECT_TRUE(list_->bIsItemFullyShown(7));
  EXPECT_FALSE(list_->bIsItemFullyShown(8));
  // Two whole lines of four make a page of eight items, so the page from 0 ends at 7. From 36 it
  // would end at 43, which the second argument allows even though the last item is 39.
  EXPECT_EQ(list_->nPageAfter(0, false), 7);
  EXPECT_EQ(list_->nPageAfter(36, false), 39) << "past the items: the last item";
  EXPECT_EQ(list_->nPageAfter(36, true), 43);
}

// Thirty items in three columns make ten lines, 300 pixels high. The scroll distance is 300 less
// the client height: 105 leaves 195, which is six lines (item 18) and 15 pixels; 29 leaves 271,
// which is nine lines (item 27) and 1 pixel.
TEST_F(ImageListGrid, BottomAlignsTheLastLineWithTheEdge) {
  struct Case {
    int32_t height, first, offset;
  };
  const Case cases[] = {
      {90, 21, 0},    // exactly three lines
      {105, 18, 15},  // three and a half lines
      {29, 27, 1},    // less than a line
  };
  for (const Case& c : cases) {
    // Clears the scroll position left by the case before.
    list_->Top();
    Lay(30, 120, c.height);
    list_->Bottom();
    EXPECT_EQ(list_->nFirstItem(), c.first) << c.height;
    EXPECT_EQ(list_->nLineOffset(), c.offset) << c.height;
    EXPECT_TRUE(list_->bIsItemFullyShown(29) || c.height < kCellHeight) << c.height;
  }
  // Items that all fit are not cut by an offset.
  Lay(30, 400, 105);
  list_->Bottom();
  EXPECT_EQ(list_->nFirstItem(), 0);
  EXPECT_EQ(list_->nLineOffset(), 0);
}

TEST_F(ImageListGrid, AGrowingGridScrolledToItsEndStaysFilled) {
  Lay(30, 120, 90);
  list_->Bottom();
  ASSERT_EQ(list_->nFirstItem(), 21);
  // The height is set on the field as well as passed to OnClientSize, as no window does it here.
  list_->nHeight = 150;
  list_->OnClientSize(120, 150);
  EXPECT_EQ(list_->nFirstItem(), 15) << "five lines end with the last item";
  EXPECT_EQ(list_->nLineOffset(), 0);
  list_->nHeight = 400;
  list_->OnClientSize(120, 400);
  EXPECT_EQ(list_->nFirstItem(), 0) << "every item fits";
  EXPECT_FALSE(list_->bFillAfterResize()) << "not scrolled";
}

// The return value tells whether the view moved. A page is three lines of three items, and the
// first item never goes beyond 21, where the last three of the ten lines fill the height.
TEST_F(ImageListGrid, LinesAndPagesScrollWithinTheItems) {
  Lay(30, 120, 90);
  EXPECT_EQ(list_->LineBack(), 0) << "at the top";
  EXPECT_EQ(list_->LineForward(), 1);
  EXPECT_EQ(list_->nFirstItem(), 3);
  EXPECT_EQ(list_->PageForward(), 1);
  EXPECT_EQ(list_->nFirstItem(), 12);
  EXPECT_EQ(list_->PageForward(), 1);
  EXPECT_EQ(list_->nFirstItem(), 21) << "the bottom";
  EXPECT_EQ(list_->LineForward(), 0) << "the last item shows whole";
  EXPECT_EQ(list_->nFirstItem(), 21);
  EXPECT_EQ(list_->PageBack(), 1);
  EXPECT_EQ(list_->nFirstItem(), 12);
  EXPECT_EQ(list_->PageBack(), 1);
  EXPECT_EQ(list_->nFirstItem(), 3);
  EXPECT_EQ(list_->PageBack(), 1);
  EXPECT_EQ(list_->nFirstItem(), 0) << "a page past the start goes to the top";
  // The position is in pixels from the start of the items: 67 is two lines of 30 with 7 left over,
  // so item 6 comes first, cut by 7.
  list_->OnScroll(4, 2 * kCellHeight + 7);
  EXPECT_EQ(list_->nFirstItem(), 6) << "the thumb: two lines down";
  EXPECT_EQ(list_->nLineOffset(), 7);
  EXPECT_EQ(list_->LineBack(), 1);
  EXPECT_EQ(list_->nFirstItem(), 6) << "a cut first line shows whole first";
  EXPECT_EQ(list_->nLineOffset(), 0);
  list_->OnScroll(7, 0);
  EXPECT_EQ(list_->nFirstItem(), 21);
  list_->OnScroll(6, 0);
  EXPECT_EQ(list_->nFirstItem(), 0);
}

TEST_F(ImageListGrid, TheCrossOffsetStaysInsideTheLinesAcross) {
  // Set before Lay, which works out the columns. Five are then laid out although only three fit in
  // 120 pixels, leaving 200 - 120 = 80 pixels to scroll across.
  list_->minimumLinesAcross = 5;
  Lay(30, 120, 90);
  ASSERT_EQ(list_->nColumns(), 5);
  list_->OnCrossScroll(1, 0);
  EXPECT_EQ(list_->nCrossOffset(), CImageListBox27::kCrossStep);
  list_->OnCrossScroll(7, 0);
  EXPECT_EQ(list_->nCrossOffset(), 5 * kCellWidth - 120);
  list_->OnCrossScroll(3, 0);
  EXPECT_EQ(list_->nCrossOffset(), 5 * kCellWidth - 120);
  list_->OnCrossScroll(2, 0);
  EXPECT_EQ(list_->nCrossOffset(), 0);
  list_->OnCrossScroll(9, 50);
  EXPECT_EQ(list_->nCrossOffset(), 0) << "codes above 8 are ignored";
  list_->OnCrossScroll(4, 50);
  EXPECT_EQ(list_->nCrossOffset(), 50);
  // At x = 0 the point is 50 pixels into the line, and 50 / 40 gives column 1.
  EXPECT_EQ(list_->nHitTest(0, 0), 1) << "hit testing follows the offset";
}

TEST_F(ImageListGrid, ScrollBarsAreNeededForWhatDoesNotFit) {
  // The main bar scrolls by lines, the cross bar across them.
  struct Case {
    bool vertical;
    int32_t count, width, height;
    bool mainBar, crossBar;
  };
  const Case cases[] = {
      {true, 0, 120, 90, false, false},
      {true, 9, 120, 90, false, false},  // three whole lines hold nine
      {true, 10, 120, 90, true, false},
      {true, 6, 120, 20, true, false},   // lower than a cell
      {false, 6, 120, 60, false, false},
      {false, 7, 120, 60, true, false},
      {false, 3, 30, 60, true, false},   // narrower than a cell
  };
  // The cases are not in order of count and Lay never removes rows, so the list is emptied before
  // each one.
  for (const Case& c : cases) {
    while (list_->nGetRowCount() > 0) list_->bDeleteRow(0);
    Lay(c.count, c.width, c.height, c.vertical);
    EXPECT_EQ(list_->bNeedsMainBar(), c.mainBar) << c.count << " in " << c.width << "x" << c.height;
    EXPECT_EQ(list_->bNeedsCrossBar(), c.crossBar) << c.count << " in " << c.width << "x" << c.height;
  }
  list_->minimumLinesAcross = 4;
  Lay(3, 120, 90);
  // Four columns of 40 need 160 pixels, however few items there are.
  EXPECT_TRUE(list_->bNeedsHorizontalScrollBarForWidth(120)) << "four lines across do not fit";
  list_->gridMode = 0;
  EXPECT_EQ(list_->bNeedsVerticalScrollBarForHeight(90), list_->bNeedsVerticalScrollBar(90)) << "the list box's own";
}

TEST_F(ImageListGrid, KeysMoveByCellsLinesAndPages) {
  Lay(18, 120, 90, false);
  ASSERT_EQ(list_->nRows(), 3);
  list_->SetCurrentRow(7);
  list_->MoveByColumn(-1);
  // Lines are columns of three rows here, so a column back is 7 - 3 = 4, and a line back below is
  // a single row.
  EXPECT_EQ(list_->nCaretRow(), 4) << "a column back: the rows of a line";
  list_->MoveByLine(-1);
  EXPECT_EQ(list_->nCaretRow(), 3);
  EXPECT_EQ(list_->nSelectedRow(), 3) << "a single selection follows";

  Lay(18, 160, 120);
  ASSERT_EQ(list_->nColumns(), 4);
  list_->SetCurrentRow(5);
  list_->MoveByPage(1);
  // A page is four lines of four, so 5 + 16 = 21 overshoots the 18 items. Item 17 is in the last
  // line at the same column, 17 % 4 = 5 % 4 = 1.
  EXPECT_EQ(list_->nCaretRow(), 17) << "21 is past the items: the same place in the last line";
  list_->MoveByPage(-1);
  EXPECT_EQ(list_->nCaretRow(), 1);
  list_->MoveByPage(-1);
  EXPECT_EQ(list_->nCaretRow(), 1) << "already in the first line";
  list_->SetRowFlags(16, CListBox::kRowLocked);
  list_->SetCurrentRow(12);
  // One line down from 12 is 16, which is locked, so the move carries on to 17.
  list_->MoveByLine(1);
  EXPECT_EQ(list_->nCaretRow(), 17) << "a locked row is stepped over";
  list_->MoveByColumn(1);
  EXPECT_EQ(list_->nCaretRow(), 17) << "no row after the last";
  EXPECT_TRUE(list_->bIsItemFullyShown(17)) << "the current row is brought into view";
}

}  // namespace
