// The own rows' records (appended with their data, deleted, replaced,
// cleared) and the geometry scrolling stands on: the rows' height and its
// cache, clamped and snapped rows, the rows the cache holds for the view,
// sideways scrolling of wide rows.
#include <gtest/gtest.h>

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using ListBoxRowGeometry = listboxtest::ListBoxTest;
namespace ui = platform::ui;

TEST_F(ListBoxRowGeometry, AppendedRowDataIsMarkedForRefreshAndKeepsItsElement) {
  Open();
  EXPECT_EQ(list_->nAppendRowData(u"first", -1, 7), 0);
  EXPECT_EQ(list_->nAppendRowData(u"second", -1, -1), 1);
  const CListRow* record = list_->pGetRowRecord(0);
  ASSERT_NE(record, nullptr);
  // Equality, not a bit test: a freshly appended row carries the refresh mark and no other flag.
  EXPECT_EQ(record->flags, CListBox::kRowRefreshMark);
  EXPECT_EQ(record->element, 7);
  EXPECT_EQ(TextOf(1), u"second");
  // The mode is switched while the list already holds two rows, so the -1 comes from the mode and
  // not from an empty list.
  list_->fillMode = CListBox::kFillBrowse;
  EXPECT_EQ(list_->nAppendRow(u"refused", 0), -1) << "a browsing list has no own rows";
}

TEST_F(ListBoxRowGeometry, TheHeightOfTheRowsCountsLinesOfColumns) {
  Rows({u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
  // A count of -1 stands for all seven rows, while 0 and -2 give no height. A line begun counts
  // whole: seven rows in three columns take 3 lines, 48 pixels, and six take 2 lines, 32 pixels.
  const struct {
    int32_t columns, count, height;
  } rows[] = {{1, -1, 7 * 16}, {1, 0, 0}, {1, -2, 0}, {1, 1, 16}, {3, 7, 3 * 16}, {3, 6, 2 * 16}, {3, 1, 16}};
  for (const auto& row : rows) {
    list_->columnsPerLine = row.columns;
    EXPECT_EQ(list_->nHeightOfRows(row.count), row.height) << row.columns << " " << row.count;
  }
}

TEST_F(ListBoxRowGeometry, AMemoryListKeepsItsTotalHeightAsRowsAreAppended) {
  list_->fillMode = CListBox::kFillMemory;
  // The total is read before the first append and again after each one, so a total kept from an
  // earlier read and not brought up to date would show here.
  EXPECT_EQ(list_->nGetRowsHeight(-1), 0);
  for (int32_t n = 1; n <= 3; ++n) {
    list_->nAppendRowData(u"row", -1, -1);
    EXPECT_EQ(list_->nGetRowsHeight(-1), n * 16);
  }
  list_->SetRowHeight(20);
  EXPECT_EQ(list_->nGetRowsHeight(-1), 60) << "a new row height computes the total again";
  list_->DeleteRow(0, 0);
  EXPECT_EQ(list_->nGetRowsHeight(-1), 40);
}

TEST_F(ListBoxRowGeometry, RowsAreClampedAndSnappedToTheirLine) {
  // The clamp answers 0 even without rows, so its result alone does not prove that the row exists.
  EXPECT_EQ(list_->nClampRow(3), 0) << "an empty list";
  Rows({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
  const struct {
    int32_t row, clamped;
  } clamps[] = {{-5, 0}, {0, 0}, {8, 8}, {9, 8}, {INT32_MAX, 8}};
  for (const auto& c : clamps) EXPECT_EQ(list_->nClampRow(c.row), c.clamped) << c.row;
  EXPECT_EQ(list_->nSnapToLine(5), 5) << "one column keeps every row";
  list_->columnsPerLine = 3;
  // The snapped rows below are expected for a view that starts on row 0.
  ASSERT_EQ(list_->nFirstVisibleRow(), 0);
  // With three columns the answer lies two rows before the one asked for and stops at 0: row 5
  // gives 3, row 3 gives 1, row 0 stays. It is therefore not a multiple of the column count.
  const struct {
    int32_t row, snapped;
  } snaps[] = {{0, 0}, {3, 1}, {5, 3}};
  for (const auto& s : snaps) EXPECT_EQ(list_->nSnapToLine(s.row), s.snapped) << s.row;
}

// Rows flow down a column, then into the next one, as they are painted:
// a tap finds the row of the column it lands in.
TEST_F(ListBoxRowGeometry, AMultiColumnListPlacesAndFindsRowsByColumn) {
  list_->columnsPerLine = 2;
  Open();
  Rows({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
  // A column is half the client width, or half the list's own width while the client width is
  // still 0.
  const int32_t width = (list_->nClientWidth ? list_->nClientWidth : list_->nWidth) / 2;
  const int32_t perColumn = list_->nPageRows();
  ASSERT_EQ(perColumn, 6) << "100 pixels hold six rows of 16";
  EXPECT_EQ(list_->nVisibleRows(), 10) << "both columns are shown";
  const struct {
    int32_t row;
    platform::ui::Rect rect;
  } rects[] = {{0, {0, 0, width, 16}},
               {5, {0, 80, width, 96}},
               {6, {width, 0, 2 * width, 16}},
               {9, {width, 48, 2 * width, 64}}};
  for (const auto& r : rects) {
    const platform::ui::Rect rect = list_->GetRowRect(r.row);
    EXPECT_EQ(rect.left, r.rect.left) << r.row;
    EXPECT_EQ(rect.top, r.rect.top) << r.row;
    EXPECT_EQ(rect.right, r.rect.right) << r.row;
    EXPECT_EQ(rect.bottom, r.rect.bottom) << r.row;
  }
  // The points sit on the edges: x = width already belongs to the second column, y = 64 is the
  // first pixel below row 9, x = 2 * width is past the last column, and y = 98 falls in the 4
  // pixels left under the six rows.
  const struct {
    int32_t x, y, row;
  } hits[] = {{1, 1, 0},          {width - 1, 95, 5}, {width, 0, 6},     {width + 5, 63, 9},
              {width + 5, 64, -1}, {2 * width, 1, -1}, {1, 96 + 2, -1}};
  for (const auto& h : hits) EXPECT_EQ(list_->nRowFromPoint(h.x, h.y), h.row) << h.x << "," << h.y;
  Send(platform::ui::WM_LBUTTONDOWN, 1, (20 << 16) | (width + 5));
  Send(platform::ui::WM_LBUTTONUP, 0, (20 << 16) | (width + 5));
  EXPECT_EQ(list_->nSelectedRow(), 7) << "the tapped row of the second column";
}

TEST_F(ListBoxRowGeometry, TheCacheHoldsTheRowsOfTheViewLessTheExtraFirstRow) {
  EXPECT_EQ(list_->nRowsToFetch(0), 0) << "no rows, nothing to fetch";
  Rows({u"1", u"2"});
  // The extra first row is taken off the count, but at least one row is fetched: 6 - 1 = 5, while
  // 1 - 1 still gives 1. The count is not cut to the two rows the list holds.
  const struct {
    int32_t extra, count, rows;
  } cases[] = {{0, 6, 6}, {1, 6, 5}, {0, 0, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    list_->extraFirstRow = c.extra;
    EXPECT_EQ(list_->nRowsToFetch(c.count), c.rows) << c.extra << " " << c.count;
  }
}

TEST_F(ListBoxRowGeometry, ABrowsingListsCacheMatchesItsViewAfterScrolling) {
  listtest::CTestListSource source(200);
  list_->fillMode = CListBox::kFillBrowse;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  // The timer fills the list, so the clock is moved one period at a time and the messages are run
  // until the timer stops. The limit of 200 ticks keeps a fill that never ends from hanging the
  // test.
  for (int tick = 0; tick < 200 && list_->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(list_->nGetRowCount(), 200);
  EXPECT_TRUE(list_->bCacheMatchesView());
  list_->PageDown();
  EXPECT_TRUE(list_->bCacheMatchesView()) << "the rows it scrolled to were read";
  // The first row is set on the content directly, not by scrolling the list as PageDown does, so
  // the cache keeps the rows of the old view.
  list_->Content().SetFirstRow(0);
  EXPECT_FALSE(list_->bCacheMatchesView());
  // The source is a local while the list belongs to the fixture and outlives it, so the browse is
  // ended before the source is destroyed.
  list_->Content().EndBrowse();
}

TEST_F(ListBoxRowGeometry, DeletingAndReplacingOwnRows) {
  Open();
  Rows({u"a", u"b", u"c", u"d"});
  list_->SetCurrentAndSelect(2);
  list_->DeleteRow(0, 0);
  EXPECT_EQ(list_->nGetRowCount(), 3);
  EXPECT_EQ(list_->nCaretRow(), 1) << "the current row follows its row";
  // Three rows are left, 0 to 2, so 3 is the first row past the end and -1 the one before the
  // start.
  list_->DeleteRow(3, 0);
  list_->DeleteRow(-1, 0);
  EXPECT_EQ(list_->nGetRowCount(), 3) << "rows outside the list are ignored";
  // Empties the update region, so that what is read below comes from SetRowData and not from the
  // deletions.
  ui::ValidateRect(list_->hWnd(), nullptr);
  list_->SetRowData(1, u"C");
  EXPECT_EQ(TextOf(1), u"C");
  ui::Rect update{};
  EXPECT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false)) << "the changed row is repainted";
  EXPECT_EQ(update.top, list_->GetRowRect(1).top);
  list_->DeleteAll();
  EXPECT_EQ(list_->nGetRowCount(), 0);
  EXPECT_EQ(list_->nCaretRow(), -1);
  EXPECT_TRUE(list_->SelectedRows().empty());
}

TEST_F(ListBoxRowGeometry, ABrowsingListDeletesNoOwnRow) {
  listtest::CTestListSource source(20);
  list_->fillMode = CListBox::kFillBrowse;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  // The fill is not run to its end here, so the count is read from the list rather than taken to
  // be 20.
  const int32_t rows = list_->nGetRowCount();
  list_->DeleteRow(0, 0);
  EXPECT_EQ(source.records.size(), 20u);
  EXPECT_EQ(list_->nGetRowCount(), rows);
  list_->Content().EndBrowse();
}

TEST_F(ListBoxRowGeometry, AWideRowWidensTheExtentAndScrollsSideways) {
  Open();
  Rows({u"a"});
  EXPECT_FALSE(list_->bNeedsHorizontalScrollBar(list_->nClientWidth));
  list_->nAddRowText(std::u16string(100, u'W'));
  EXPECT_TRUE(list_->bNeedsHorizontalScrollBar(list_->nClientWidth)) << "the wide row grew the extent";
  const int32_t before = list_->nTextWidth(std::u16string(100, u'W'));
  list_->nAddRowText(u"short");
  list_->OnHorizontalScroll(ui::SB_BOTTOM, 0);
  // The right end is the widest row less the client width. Had the short row replaced the extent,
  // the offset would stop earlier.
  EXPECT_EQ(list_->nHorizontalOffset(), before - list_->nClientWidth) << "a short row keeps the extent";
  list_->SetCurrentAndSelect(0);
  ui::RunUntilIdle();
  // Clears what the selection left to paint, so the region read below belongs to the sideways move
  // alone.
  ui::ValidateRect(list_->hWnd(), nullptr);
  list_->ScrollHorizontally(-10, 0);
  ui::Rect update{};
  ASSERT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false));
  // The update spans the whole client width, far more than the 10 pixels moved.
  EXPECT_EQ(update.right - update.left, list_->nClientWidth) << "the current row's focus mark is repainted";
}

TEST_F(ListBoxRowGeometry, AMarkedUpRowWidensTheExtentByWhatItShowsUnlessItCannotBeMeasured) {
  Open();
  const std::u16string wide(100, u'W');
  const std::u16string esc(1, CListBox::kEscape);
  EXPECT_EQ(list_->nTextWidth(esc + u"B" + wide), list_->nTextWidth(wide));
  // A text that cannot be measured has a negative width and leaves the extent alone. After the
  // escape, CC and CD give such texts, while B, or C straight before the wide text, is measured.
  const struct {
    std::u16string text;
    bool widens;
  } rows[] = {{esc + u"B" + wide, true}, {esc + u"CC" + wide, false}, {esc + u"CD" + wide, false},
              {esc + u"C" + wide, true}};
  for (const auto& row : rows) {
    Rows({u"a"});
    list_->nAddRowText(row.text);
    list_->OnHorizontalScroll(ui::SB_ENDSCROLL, 0);
    EXPECT_EQ(list_->nContentWidth() > list_->nClientWidth, row.widens) << int(row.text[1]) << int(row.text[2]);
    EXPECT_EQ(list_->nTextWidth(row.text) < 0, !row.widens);
    // Each case must start from a narrow extent: the first one widens it, and the second would
    // seem to widen it too if that extent were kept.
    list_->DeleteAll();
    list_->RecomputeExtent();
  }
}

TEST_F(ListBoxRowGeometry, ASidewaysPanStopsAtTheRightEndAndRefusesToPassTheStart) {
  Open();
  Rows({std::u16string(100, u'W'), u"a"});
  const int32_t end = list_->nTextWidth(std::u16string(100, u'W')) - list_->nClientWidth;
  ASSERT_GT(end, 20);
  // The steps are relative. This one stops 5 pixels short, so the next, asking for 10, moves only
  // the 5 that are left.
  EXPECT_TRUE(list_->bScrollX(end - 5, true));
  EXPECT_TRUE(list_->bScrollX(10, true)) << "past the end the pan still reaches it";
  EXPECT_EQ(list_->nHorizontalOffset(), end);
  EXPECT_FALSE(list_->bScrollX(10, true)) << "at the end nothing moves";
  // This would land on -1. Unlike a pan past the right end it is not shortened to fit: the whole
  // move is refused.
  EXPECT_FALSE(list_->bScrollX(-end - 1, true));
  EXPECT_EQ(list_->nHorizontalOffset(), end) << "a pan before the start is refused";
  EXPECT_TRUE(list_->bScrollX(-end, true));
  EXPECT_EQ(list_->nHorizontalOffset(), 0);
}

TEST_F(ListBoxRowGeometry, ARowAboveTheViewComesInWholeAtTheTop) {
  Open();
  for (int32_t n = 0; n < 40; ++n) list_->nAddRowText(u"row");
  ASSERT_TRUE(list_->bIsPixelScrolling());
  // 86 pixels are five whole rows and 6 pixels of row 5, which is then cut at the top.
  list_->SetPixelScrollPosition(5 * 16 + 6);
  ASSERT_EQ(list_->nFirstVisibleRow(), 5);
  ASSERT_EQ(list_->nTopPixelOffset(), 6);
  list_->EnsureRowVisible(5);
  EXPECT_EQ(list_->nTopPixelOffset(), 6) << "the first visible row stays as it is";
  list_->EnsureRowVisible(2);
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_EQ(list_->nTopPixelOffset(), 0) << "the row is not cut at the top";
}

}  // namespace
