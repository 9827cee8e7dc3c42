// The history band above a list's scrolling rows: its entries take the top
// of the field and push the rows down, a tap on them finds their row, they
// follow rows inserted and deleted, scroll away with the first row and come
// back at the top, and the thumb's first positions stand for them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

namespace ui = platform::ui;
using ListBoxHistoryBand = listboxtest::ListBoxTest;
using Entries = std::vector<int32_t>;

// Adding row 2, then row 5 at position 0, gives {5, 2}. Adding row 2 again moves nothing: it makes
// entry 1 the current one. With rows of 16 pixels the two entries cover y 0 to 31, then comes the
// separator, and row 0 starts where the band ends.
TEST_F(ListBoxHistoryBand, EntriesTakeTheTopAndChooseTheirRow) {
  list_->pixelScrolling = 0;
  Open();
  Rows({u"Paris", u"Lyon", u"Nice", u"Brest", u"Lille", u"Caen", u"Pau", u"Metz"});
  const int32_t h = list_->nGetRowHeight();
  EXPECT_FALSE(list_->bHistoryBandShown());
  EXPECT_EQ(list_->nHistoryBandHeight(), 0);
  list_->AddToHistoryBand(2, 0);
  list_->AddToHistoryBand(5, 0);
  list_->AddToHistoryBand(2, 0);
  EXPECT_EQ(list_->HistoryBandRows(), (Entries{5, 2})) << "a row is kept once";
  EXPECT_EQ(list_->nHistoryBandCurrent(), 1) << "chosen again: the current entry";
  EXPECT_EQ(list_->nCaretRow(), 2);
  EXPECT_TRUE(list_->bIsRowSelected(2));
  int32_t index = -1;
  EXPECT_TRUE(list_->bFindInHistoryBand(5, &index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list_->bFindInHistoryBand(3, nullptr));
  const int32_t band = 2 * h + CListBox::kHistoryBandSeparator;
  EXPECT_EQ(list_->nHistoryBandHeight(), band);
  EXPECT_EQ(list_->nRowsAreaHeight(), 100 - band);
  EXPECT_EQ(list_->nGetPageRowCount(), (100 - band) / h);
  EXPECT_EQ(list_->nRowFromPoint(5, 1), 5);
  EXPECT_EQ(list_->nRowFromPoint(5, h + 1), 2);
  EXPECT_EQ(list_->nRowFromPoint(5, 2 * h + 1), -1) << "the separator";
  EXPECT_EQ(list_->nRowFromPoint(5, band), 0) << "the scrolling rows start below the band";
  // Row 0 occupies the first h pixels below the band, so row 1 starts one row height further down.
  EXPECT_EQ(list_->GetRowRect(1).top, band + h);
}

TEST_F(ListBoxHistoryBand, EntriesFollowInsertedAndDeletedRows) {
  Open();
  Rows({u"a", u"b", u"c", u"d"});
  list_->AddToHistoryBand(1, 0);
  list_->AddToHistoryBand(3, 5);
  EXPECT_EQ(list_->HistoryBandRows(), (Entries{1, 3})) << "a position past the end appends";
  // A row inserted at 0 moves each later row down by one, so the entries 1 and 3 become 2 and 4
  // and still name the same texts.
  list_->nInsertRowText(u"new", 0);
  EXPECT_EQ(list_->HistoryBandRows(), (Entries{2, 4}));
  EXPECT_EQ(*list_->pszGetRowText(4), u"d");
  // Deleting row 2 drops its entry and moves the other from 4 to 3, so the band holds row numbers
  // that are corrected on each change.
  list_->bDeleteRow(2);
  EXPECT_EQ(list_->HistoryBandRows(), (Entries{3})) << "a deleted row leaves the band";
  // The argument is a place in the band, not a row number: the band is {3}, and removing 0 empties
  // it.
  list_->RemoveFromHistoryBand(0);
  EXPECT_FALSE(list_->bHistoryBandShown());
  list_->AddToHistoryBand(0, 0);
  list_->DeleteAll();
  EXPECT_TRUE(list_->HistoryBandRows().empty()) << "no rows, no band";
  list_->AddToHistoryBand(7, 0);
  EXPECT_TRUE(list_->HistoryBandRows().empty()) << "a row that does not exist is not taken";
}

// With two entries the bar has two extra positions before the rows. Thumb position 7 therefore
// means row 7 - 2 = 5, while position 2 gives row 0 and shows the band again.
TEST_F(ListBoxHistoryBand, TheBandScrollsAwayAndTheThumbPositionsStandForIt) {
  list_->pixelScrolling = 0;
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->AddToHistoryBand(20, 0);
  list_->AddToHistoryBand(25, 0);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "adding scrolls to the top";
  int32_t maximum = 0, page = 0;
  list_->nGetVerticalScrollRange(&maximum, &page);
  EXPECT_EQ(maximum, 29 + 2) << "the band's entries come first on the bar";
  list_->OnVerticalScroll(4, 7);
  EXPECT_EQ(list_->nFirstVisibleRow(), 5);
  EXPECT_FALSE(list_->bHistoryBandShown()) << "hidden while scrolled";
  // A hidden band takes no height, so the point at y 1 falls on the first visible row, 5, and not
  // on an entry.
  EXPECT_EQ(list_->nHistoryBandHeight(), 0);
  EXPECT_EQ(list_->nRowFromPoint(5, 1), 5);
  EXPECT_FALSE(list_->bAtTop());
  list_->OnVerticalScroll(4, 2);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "a position within the band is the top";
  EXPECT_TRUE(list_->bHistoryBandShown());
  EXPECT_TRUE(list_->bAtTop());
  list_->ClearHistoryBand();
  EXPECT_TRUE(list_->HistoryBandRows().empty());
  list_->nGetVerticalScrollRange(&maximum, &page);
  EXPECT_EQ(maximum, 29);
}

TEST_F(ListBoxHistoryBand, ExtentIsMeasuredAgainFromEveryRow) {
  Open();
  Rows({u"short", u"a much much longer row text than the field shows"});
  const int32_t wide = list_->nTextWidth(u"a much much longer row text than the field shows");
  // Code 8 is the end-of-scroll notice, which carries no new position. The content width is read
  // after it, both here and after the deletion.
  list_->OnHorizontalScroll(8, 0);
  EXPECT_EQ(list_->nContentWidth(), wide);
  list_->bDeleteRow(1);
  // The widest row is already deleted here, so the measure has to start over from the rows that
  // remain. The width is not checked between the deletion and this call.
  list_->RecomputeExtent();
  list_->OnHorizontalScroll(8, 0);
  EXPECT_EQ(list_->nContentWidth(), list_->nTextWidth(u"short")) << "the widest row is gone";
}

TEST_F(ListBoxHistoryBand, TheStripMeasuresHitsAndInvalidatesItsShownItems) {
  list_->pixelScrolling = 0;
  CItemStrip& strip = list_->HistoryBand();
  EXPECT_EQ(strip.nTotalHeight(), CItemStrip::kSeparatorHeight) << "the separator alone";
  // Before Open the list has no window to invalidate, so the call reports false instead of
  // failing.
  EXPECT_FALSE(strip.InvalidateItem(0)) << "no window";
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->AddToHistoryBand(20, 0);
  list_->AddToHistoryBand(25, 0);
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  EXPECT_EQ(strip.nTotalHeight(), 2 * h + 4);
  // The edges of each area are probed: item 0 covers y 0 to h - 1, item 1 covers h to 2h - 1, and
  // the four separator lines from 2h to 2h + 3 belong to no item. Across, 0 and width - 1 are
  // inside, -1 and width are outside.
  const struct {
    int32_t x, y, item;
  } hits[] = {{0, 0, 0},     {width - 1, h - 1, 0}, {0, h, 1},  {5, 2 * h - 1, 1}, {5, 2 * h, -1},
              {5, 2 * h + 3, -1}, {-1, 1, -1},          {width, 1, -1}, {5, -1, -1}};
  for (const auto& c : hits) EXPECT_EQ(strip.nHitTest(c.x, c.y), c.item) << c.x << "," << c.y;
  // A band row's change repaints its place in the band as well.
  ASSERT_TRUE(list_->bIsRowSelected(25));
  // Clearing the pending paint first makes the update rectangle show just what the next call
  // invalidates. Row 25 was added last at position 0, so it is the top entry and the dirty part is
  // y 0 to h.
  ui::ValidateRect(list_->hWnd(), nullptr);
  list_->UnselectRow(25);
  ui::Rect dirty{};
  EXPECT_TRUE(ui::UpdateRect(list_->hWnd(), &dirty, false));
  EXPECT_EQ(dirty.top, 0);
  EXPECT_EQ(dirty.bottom, h);
  ui::ValidateRect(list_->hWnd(), nullptr);
  EXPECT_FALSE(strip.InvalidateItem(3)) << "not in the band";
  EXPECT_FALSE(ui::UpdateRect(list_->hWnd(), &dirty, false));
  EXPECT_TRUE(strip.InvalidateAll());
  EXPECT_TRUE(ui::UpdateRect(list_->hWnd(), &dirty, false));
  EXPECT_EQ(dirty.bottom, 2 * h + 4);
  list_->OnVerticalScroll(4, 7);
  EXPECT_EQ(strip.nTotalHeight(), 4) << "scrolled: no item shown";
  EXPECT_EQ(strip.nHitTest(5, 1), -1);
}

}  // namespace
