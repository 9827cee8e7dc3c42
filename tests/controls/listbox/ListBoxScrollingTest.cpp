#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using ListBoxScrolling = listboxtest::ListBoxTest;
namespace ui = platform::ui;

ui::ScrollInfo Bar(CListBox* list, int32_t bar) {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(ui::ScrollInfoOf(list->hWnd(), bar, &info));
  return info;
}

TEST_F(ListBoxScrolling, VerticalRangeFollowsTheRowsAndThePosition) {
  list_->pixelScrolling = 0;
  list_->nDescHeight = 160;
  Open();
  Rows({u"a", u"b", u"c"});
  ui::ScrollInfo info = Bar(list_, ui::SB_VERT);
  EXPECT_EQ(info.maximum, 2);
  int32_t maximum = 0, page = 0;
  EXPECT_EQ(list_->nGetVerticalScrollRange(&maximum, &page), 2);
  EXPECT_EQ(page, 10) << "the bar itself keeps a page of the range";
  EXPECT_FALSE(list_->bNeedsVerticalScrollBar(160));
  for (int i = 0; i < 27; ++i) list_->nAddRowText(u"Row");
  list_->LineDown();
  info = Bar(list_, ui::SB_VERT);
  EXPECT_EQ(info.maximum, 29);
  EXPECT_EQ(info.page, 10u);
  EXPECT_EQ(info.position, 1);
  EXPECT_TRUE(list_->bNeedsVerticalScrollBar(160));
  list_->verticalScrollMode = 2;
  EXPECT_FALSE(list_->bNeedsVerticalScrollBar(160));
}

TEST_F(ListBoxScrolling, TheVerticalBarIsNeededWhenTheRowsDoNotFit) {
  list_->SetRowHeight(20);
  Rows({u"1", u"2", u"3", u"4", u"5"});
  struct Row {
    int32_t height;
    bool needed;
  } rows[] = {{100, false}, {99, false}, {101, false}, {81, true}, {80, true}, {0, true}};
  for (const Row& row : rows) EXPECT_EQ(list_->bNeedsVerticalScrollBar(row.height), row.needed) << row.height;
}

bool HasBar(CListBox* list) { return (ui::WindowWord(list->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL) != 0; }
bool HasHorizontalBar(CListBox* list) {
  return (ui::WindowWord(list->hWnd(), ui::GWL_STYLE) & ui::WS_HSCROLL) != 0;
}

// In the automatic mode the vertical bar comes with the rows that do not
// fit and goes with them: the rows are laid out again in the client width
// left and the whole field is painted again.
TEST_F(ListBoxScrolling, TheAutomaticVerticalBarComesAndGoesWithTheRows) {
  Open();
  const int32_t width = list_->nClientWidth, bar = ui::SystemMetric(ui::SM_CXVSCROLL);
  // The whole field is to be painted, as the window's client area is.
  auto wholeFieldInvalid = [this](int32_t right) {
    ui::Rect update{};
    return ui::UpdateRect(list_->hWnd(), &update, false) && update.left == 0 && update.top == 0 &&
           update.right == right && update.bottom == 100;
  };
  Rows({u"1", u"2", u"3", u"4", u"5", u"6"});
  EXPECT_FALSE(HasBar(list_)) << "six rows of 16 fit in 100 pixels";
  ui::UpdateWindow(list_->hWnd());
  list_->nAddRowText(u"7");
  ASSERT_TRUE(HasBar(list_)) << "the seventh is cut";
  EXPECT_TRUE(wholeFieldInvalid(width - bar));
  EXPECT_EQ(list_->nClientWidth, width - bar);
  EXPECT_EQ(list_->GetRowRect(0).right, width - bar);
  ui::UpdateWindow(list_->hWnd());
  list_->nAddRowText(u"8");
  ui::Rect update{};
  EXPECT_FALSE(ui::UpdateRect(list_->hWnd(), &update, false)) << "a row below the page paints nothing";
  list_->pixelScrolling = 0;
  list_->nSetFirstVisibleRow(1);
  list_->bDeleteRow(7);
  EXPECT_TRUE(HasBar(list_)) << "seven rows still need the bar";
  ui::UpdateWindow(list_->hWnd());
  list_->bDeleteRow(6);
  EXPECT_FALSE(HasBar(list_));
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  EXPECT_TRUE(wholeFieldInvalid(width));
  EXPECT_EQ(list_->nClientWidth, width);
}

// The bar follows a change of size.
TEST_F(ListBoxScrolling, TheAutomaticVerticalBarFollowsTheSize) {
  Open();
  Rows({u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
  ASSERT_TRUE(HasBar(list_));
  struct Row {
    int32_t height;
    bool bar;
  } rows[] = {{112, false}, {111, false}, {110, true}, {200, false}, {50, true}};
  for (const Row& row : rows) {
    list_->ResizeTo(120, row.height);
    EXPECT_EQ(HasBar(list_), row.bar) << row.height << " pixels, the seventh row ending at 112";
  }
}

// In the automatic mode the horizontal bar comes with a row wider than the
// field and goes when the field is wide enough or the rows are cleared; the
// rows lose the bar's height, and a vertical bar that this makes needed
// comes with it.
TEST_F(ListBoxScrolling, TheAutomaticHorizontalBarFollowsTheWidestRowAndTheSize) {
  Open();
  const int32_t bar = ui::SystemMetric(ui::SM_CYHSCROLL);
  Rows({u"a", u"b"});
  EXPECT_FALSE(HasHorizontalBar(list_));
  ui::UpdateWindow(list_->hWnd());
  list_->nAddRowText(std::u16string(20, u'W'));
  const int32_t wide = list_->nContentWidth();
  ASSERT_GT(wide, 120);
  ASSERT_TRUE(HasHorizontalBar(list_));
  EXPECT_EQ(list_->nClientHeight, 100 - bar);
  ui::Rect update{};
  ASSERT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false));
  EXPECT_EQ(update.top, 0) << "the whole field is painted again";
  EXPECT_GE(update.bottom, 100 - bar);
  EXPECT_FALSE(HasBar(list_)) << "three rows fit above the bar";
  struct Row {
    int32_t width;
    bool bar;
  } sizes[] = {{wide, false}, {wide - 1, true}, {wide + 40, false}, {120, true}};
  for (const Row& row : sizes) {
    list_->ResizeTo(row.width, 100);
    EXPECT_EQ(HasHorizontalBar(list_), row.bar) << row.width << " pixels for a row of " << wide;
    EXPECT_EQ(list_->nClientHeight, row.bar ? 100 - bar : 100) << row.width;
  }
  // Six rows fit in 100 pixels, not above the bar.
  Rows({u"c", u"d", u"e"});
  EXPECT_TRUE(HasBar(list_));
  EXPECT_TRUE(HasHorizontalBar(list_));
  EXPECT_EQ(list_->nPageRows(), (100 - bar) / 16);
  list_->DeleteAll();
  EXPECT_FALSE(HasHorizontalBar(list_));
  EXPECT_FALSE(HasBar(list_));
  EXPECT_EQ(list_->nClientHeight, 100);
  EXPECT_EQ(list_->nClientWidth, 120);
}

// A frozen list leaves its layout and bars for the time its drawing is
// turned back on.
TEST_F(ListBoxScrolling, AFrozenListLaysItsRowsOutWhenItsDrawingComesBack) {
  Open();
  Rows({u"1", u"2", u"3", u"4", u"5", u"6"});
  Send(ui::WM_SETREDRAW, 0);
  Rows({u"7", u"8"});
  EXPECT_FALSE(HasBar(list_)) << "frozen";
  EXPECT_EQ(Bar(list_, ui::SB_VERT).maximum, 6 * 16) << "the pixels of six rows";
  Send(ui::WM_SETREDRAW, 1);
  EXPECT_TRUE(HasBar(list_));
  EXPECT_EQ(Bar(list_, ui::SB_VERT).maximum, 8 * 16);
}

// A list made with its bar always keeps it.
TEST_F(ListBoxScrolling, TheAlwaysModeKeepsItsVerticalBarWithoutRowsToScroll) {
  list_->verticalScrollMode = CListBox::kBarAlways;
  Open();
  Rows({u"1"});
  list_->bDeleteRow(0);
  EXPECT_TRUE(HasBar(list_));
}

TEST_F(ListBoxScrolling, ANarrowListShowsTheHorizontalBarDisabled) {
  Open();
  Rows({u"a", u"b"});
  list_->UpdateScrollBars();
  const ui::ScrollInfo info = Bar(list_, ui::SB_HORZ);
  EXPECT_EQ(info.page, 2u);
  EXPECT_EQ(info.minimum, 0);
  EXPECT_EQ(info.maximum, 1);
  list_->nAddRowText(std::u16string(200, u'W'));
  EXPECT_TRUE(list_->bNeedsHorizontalScrollBar(120));
  list_->SetHorizontalScrollOffset(30);
  EXPECT_EQ(list_->nHorizontalOffset(), 30);
  list_->SetHorizontalScrollOffset(1 << 20);
  EXPECT_EQ(list_->nHorizontalOffset(), list_->nContentWidth() - 120) << "no further than the content";
  list_->SetHorizontalScrollOffset(-5);
  EXPECT_EQ(list_->nHorizontalOffset(), 0);
}

TEST_F(ListBoxScrolling, PixelScrollingIsRefusedForTallLists) {
  struct Row {
    int32_t rows, height, forced, browse;
    bool pixels;
  } rows[] = {
      {10, 100, 0, 0, true}, {1000, 300, 0, 0, false}, {1000, 300, 1, 0, true},
      {400, 200, 0, 0, true}, {1024, 400, 0, 0, false},  // 4 x 16384 pixels passes 65535
  };
  list_->SetRowHeight(16);
  for (const Row& row : rows) {
    list_->DeleteAll();
    list_->nDescHeight = row.height;
    list_->nHeight = row.height;
    list_->forcedPixelScrolling = row.forced;
    for (int32_t i = 0; i < row.rows; ++i) list_->nAddRowText(u"Row");
    EXPECT_EQ(list_->bIsPixelScrolling(), row.pixels) << row.rows << " rows in " << row.height;
  }
}

TEST_F(ListBoxScrolling, PixelPositionsGiveTheFirstRowAndItsOffset) {
  Open();
  for (int i = 0; i < 12; ++i) list_->nAddRowText(u"Row");
  ASSERT_TRUE(list_->bIsPixelScrolling());
  struct Row {
    int32_t pixels, row, rest;
  } rows[] = {{0, 0, 0}, {-5, 0, 0}, {15, 0, 15}, {16, 1, 0}, {35, 2, 3}};
  for (const Row& row : rows) {
    int32_t rest = -1;
    EXPECT_EQ(list_->nRowsForPixelOffset(row.pixels, &rest), row.row) << row.pixels;
    EXPECT_EQ(rest, row.rest) << row.pixels;
  }
  list_->SetPixelScrollPosition(35);
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_EQ(list_->nTopPixelOffset(), 3);
  EXPECT_EQ(list_->GetRowRect(2).top, -3);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 35);
  EXPECT_EQ(list_->nRowFromPoint(5, 12), 2) << "the row under the point counts the offset";
  EXPECT_EQ(list_->nRowFromPoint(5, 13), 3);
  list_->pixelScrolling = 0;
  list_->SetTopPixelOffset(5, true);
  EXPECT_EQ(list_->nTopPixelOffset(), 0) << "no offset without pixel scrolling";
}

TEST_F(ListBoxScrolling, ALineDownMovesThePixelsAndRepaintsTheUncoveredBand) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  // A list of its own colour: its pixels may move.
  list_->SetAppearanceColour(CField::kAppearanceBack, 0xFFFFFF);
  ui::UpdateWindow(list_->hWnd());
  ui::Rect update{};
  ASSERT_FALSE(ui::UpdateRect(list_->hWnd(), &update, false));
  list_->ScrollToRow(1);
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  ASSERT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false));
  EXPECT_EQ(update.top, 100 - 16) << "only the band the scroll uncovered";
  EXPECT_EQ(update.bottom, 100);
  // A row still to be painted is painted before the pixels move.
  const ui::Rect stale{0, 48, 120, 64};
  ui::InvalidateRect(list_->hWnd(), &stale, false);
  list_->LineUp();
  ASSERT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false));
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, 16);
  ui::Rect scroll, clip, uncovered;
  list_->GetScrollRects(-16, &scroll, &clip, &uncovered);
  EXPECT_EQ(scroll.bottom, 84);
  EXPECT_EQ(uncovered.bottom, 16);
}

// A list that shows what lies under it cannot move its pixels: what lies
// under it stays put. A frozen list leaves its window alone.
TEST_F(ListBoxScrolling, AListWithoutABackgroundOrFrozenDoesNotMoveItsPixels) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  ui::UpdateWindow(list_->hWnd());
  list_->ScrollToRow(1);
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  ui::Rect update{};
  ASSERT_TRUE(ui::UpdateRect(list_->hWnd(), &update, false));
  EXPECT_EQ(update.top, 0) << "the whole field repaints";
  EXPECT_EQ(update.bottom, 100);
  ui::UpdateWindow(list_->hWnd());
  list_->byFlags |= CField::kFlagFrozen;
  list_->ScrollToRow(2);
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_FALSE(ui::UpdateRect(list_->hWnd(), &update, false));
}

// The first visible row that shows a row last, for a page of rows: never
// before row 0; the bottom of the list scrolls to it for the last row.
TEST_F(ListBoxScrolling, TheFirstRowForALastRowLeavesAPageAboveIt) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  struct Case {
    int32_t row, pageRows, first;
  } cases[] = {{29, 6, 24}, {5, 6, 0}, {6, 6, 1}, {3, 6, 0}, {0, 6, 0}, {10, 1, 10}, {10, 0, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(list_->nFirstRowForLastRow(c.row, c.pageRows), c.first) << c.row << " in " << c.pageRows;
  list_->pixelScrolling = 0;
  list_->ScrollToBottom(false, false);
  EXPECT_EQ(list_->nFirstVisibleRow(), list_->nFirstRowForLastRow(29, list_->nPageRows()));
}

// Ten rows of 16 pixels are 160 pixels: the bottom of the last row meets
// the field's bottom edge at pixel 60, row 3 shown from its 12th pixel.
TEST_F(ListBoxScrolling, PixelScrollingBringsTheLastRowOntoTheBottomEdge) {
  Open();
  for (int i = 0; i < 10; ++i) list_->nAddRowText(u"Row");
  ASSERT_TRUE(list_->bIsPixelScrolling());
  list_->ScrollToRow(4);
  ASSERT_EQ(list_->nFirstVisibleRow(), 4);
  ASSERT_EQ(list_->nTopPixelOffset(), 0);
  list_->LineDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 3) << "a line down that cannot move aligns the last row";
  EXPECT_EQ(list_->nTopPixelOffset(), 12);
  EXPECT_EQ(list_->GetRowRect(9).bottom, 100);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 60);
  list_->LineDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 3) << "aligned, it stays";
  EXPECT_EQ(list_->nTopPixelOffset(), 12);

  enum { kTop = 6, kBottom = 7 };
  list_->OnVerticalScroll(kTop, 0);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  EXPECT_EQ(list_->nTopPixelOffset(), 0);
  list_->OnVerticalScroll(kBottom, 0);
  EXPECT_EQ(list_->nFirstVisibleRow(), 3);
  EXPECT_EQ(list_->nTopPixelOffset(), 12);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 60);
  // The top row shown from a pixel offset is still not the top.
  list_->SetPixelScrollPosition(5);
  ASSERT_EQ(list_->nFirstVisibleRow(), 0);
  list_->OnVerticalScroll(kTop, 0);
  EXPECT_EQ(list_->nTopPixelOffset(), 0);
  EXPECT_EQ(list_->nGetVerticalScrollPos(), 0);
}

// Rows laid out three to a line move by whole lines: the page's lines, one
// fewer when its last line shows whole.
// A row that lacks a single pixel counts as whole: the page holds it and
// the last row is not cut.
TEST_F(ListBoxScrolling, ARowOnePixelShortCountsAsWhole) {
  struct Row {
    int32_t height, page;
    bool partial;
    int32_t afterPageDown;
  } rows[] = {{96, 6, false, 6}, {95, 6, false, 6}, {94, 5, true, 5}, {97, 6, true, 6}, {15, 1, false, 1}};
  for (const Row& row : rows) {
    list_->nDescHeight = row.height;
    list_->nHeight = row.height;
    list_->DeleteAll();
    for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
    list_->ScrollToTop();
    EXPECT_EQ(list_->nGetPageRowCount(), row.page) << row.height;
    EXPECT_EQ(list_->bPartialLastRow(), row.partial) << row.height;
    list_->PageDown();
    EXPECT_EQ(list_->nFirstVisibleRow(), row.afterPageDown) << row.height;
  }
}

// Rows flow down the columns of a page: a page move shows the next
// columns, and the last page ends on the column of the last row.
TEST_F(ListBoxScrolling, AMultiColumnPageShowsAndMovesEveryColumn) {
  enum { kPageDown, kTwoPagesDown, kBottom };
  struct Row {
    int32_t count, columns, height, action, first, visible;
  } rows[] = {{10, 2, 100, kPageDown, 0, 10},     {12, 2, 100, kPageDown, 0, 12},
              {13, 2, 100, kPageDown, 6, 7},      {30, 2, 100, kPageDown, 12, 12},
              {30, 2, 100, kTwoPagesDown, 18, 12}, {14, 2, 100, kBottom, 6, 8},
              {60, 3, 100, kPageDown, 18, 18},     {60, 3, 96, kPageDown, 18, 18}};
  for (const Row& row : rows) {
    list_->columnsPerLine = row.columns;
    list_->nDescHeight = row.height;
    list_->nHeight = row.height;
    list_->DeleteAll();
    for (int i = 0; i < row.count; ++i) list_->nAddRowText(u"Row");
    list_->ScrollToTop();
    ASSERT_EQ(list_->nPageRows(), 6) << "six rows of 16 to a column";
    EXPECT_FALSE(list_->bPartialLastRow()) << "a column shows whole rows only";
    if (row.action == kBottom) list_->ScrollToBottom();
    else list_->PageDown();
    if (row.action == kTwoPagesDown) list_->PageDown();
    EXPECT_EQ(list_->nFirstVisibleRow(), row.first) << row.count << " rows, " << row.columns << " columns";
    EXPECT_EQ(list_->nVisibleRows(), row.visible) << row.count << " rows, " << row.columns << " columns";
  }
}

TEST_F(ListBoxScrolling, TheKeysOfAMultiColumnListScrollOnlyToARowNotShown) {
  // The horizontal bar the columns need leaves 100 pixels to the rows.
  list_->nDescHeight = 100 + ui::SystemMetric(ui::SM_CYHSCROLL);
  list_->columnsPerLine = 2;
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->SetCurrentAndSelect(5);
  Send(ui::WM_KEYDOWN, ui::VK_DOWN);
  EXPECT_EQ(list_->nCaretRow(), 6);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "row 6 heads the second column";
  Send(ui::WM_KEYDOWN, ui::VK_RIGHT);
  EXPECT_EQ(list_->nCaretRow(), 12);
  EXPECT_EQ(list_->nFirstVisibleRow(), 6) << "one column on";
  list_->EnsureRowVisible(29);
  EXPECT_EQ(list_->nFirstVisibleRow(), 18);
  EXPECT_TRUE(list_->bIsRowFullyVisible(29));
  EXPECT_TRUE(list_->bIsRowFullyVisible(18));
  EXPECT_FALSE(list_->bIsRowFullyVisible(17));
  list_->EnsureRowVisible(2);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  // The page keys go from the last shown row a whole page on and back.
  list_->SetCurrentAndSelect(11);
  Send(ui::WM_KEYDOWN, ui::VK_NEXT);
  EXPECT_EQ(list_->nFirstVisibleRow(), 12);
  EXPECT_EQ(list_->nCaretRow(), 23);
  list_->SetCurrentAndSelect(12);
  Send(ui::WM_KEYDOWN, ui::VK_PRIOR);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  EXPECT_EQ(list_->nCaretRow(), 0);
}

// The horizontal bar of a multi-column list counts columns: its range is
// every column of the rows, its page the columns shown, its position the
// first shown column, and its codes move the list by columns.
TEST_F(ListBoxScrolling, TheHorizontalBarOfAMultiColumnListMovesByColumns) {
  list_->nDescHeight = 100 + ui::SystemMetric(ui::SM_CYHSCROLL);
  list_->columnsPerLine = 2;
  Open();
  for (int i = 0; i < 14; ++i) list_->nAddRowText(u"Row");
  EXPECT_FALSE(HasHorizontalBar(list_)) << "two whole columns of seven fit";
  list_->nAddRowText(u"Row");
  ASSERT_TRUE(HasHorizontalBar(list_)) << "a third column does not";
  EXPECT_EQ(list_->nPageRows(), 6) << "the bar takes its height from the columns";
  for (int i = 0; i < 15; ++i) list_->nAddRowText(u"Row");
  list_->UpdateScrollBars();
  ui::ScrollInfo info = Bar(list_, ui::SB_HORZ);
  EXPECT_EQ(info.minimum, 0);
  EXPECT_EQ(info.maximum, 4) << "five columns of six rows";
  EXPECT_EQ(info.page, 2u);
  const struct {
    uint32_t code;
    int32_t position, first;
  } moves[] = {{1, 0, 6},  {3, 0, 12}, {7, 0, 18}, {1, 0, 18}, {0, 0, 12}, {2, 0, 6},
               {4, 3, 18}, {5, 1, 6},  {4, 9, 18}, {6, 0, 0},  {4, 0, 0}};
  for (const auto& move : moves) {
    Send(ui::WM_HSCROLL, move.code | uint32_t(move.position) << 16);
    EXPECT_EQ(list_->nFirstVisibleRow(), move.first) << move.code << " " << move.position;
    EXPECT_EQ(Bar(list_, ui::SB_HORZ).position, move.first / 6) << move.code << " " << move.position;
  }
  EXPECT_EQ(list_->nHorizontalOffset(), 0) << "columns move, never pixels";
}

TEST_F(ListBoxScrolling, RowsChangesRefreshTheCurrentRowAndTheTabStops) {
  Open();
  Rows({u"Nom\tVille\tCode", u"b", u"c"});
  ASSERT_EQ(list_->TabStops().size(), 2u);
  EXPECT_GT(list_->TabStops()[0], 0);
  EXPECT_EQ(list_->TabStops()[0] * 5, list_->TabStops()[1] * 3) << "three and five letters";
  list_->SetCurrentRow(2);
  list_->bDeleteRow(0);
  list_->RefreshAfterChange(0, 3, false);
  EXPECT_EQ(list_->nCaretRow(), 1);
  list_->SetCurrentRow(5);
  list_->RefreshAfterChange(0, 2, false);
  EXPECT_EQ(list_->nCaretRow(), -1) << "a current row past the end";
}

}  // namespace
