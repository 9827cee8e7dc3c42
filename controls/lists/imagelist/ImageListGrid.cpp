// The image list box's grid: cell geometry, the window of shown cells, the
// mapping between items, cells and points, and the grid's scroll bars.
#include <algorithm>
#include <climits>

#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/layout/ScrollSettings.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The right and bottom edges are outside, so a point on the border of two cells belongs to one of
// them only.
bool bRectHolds(const ui::Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

void CImageListBox27::ComputeCellLayout() noexcept {
  // The cell styles draw no frame of their own here: their border is 0.
  constexpr int32_t kBorder = 0;
  // With a spacing of 10, an image of 40 by 30 and a side space of 4 from nLayoutSide, the content
  // is 48 wide and 45 high, and the image starts at 4, 5: half a spacing above it, a whole one
  // below.
  const int32_t spacing = nLayoutSide(verticalSpacing), width = nLayoutSide(imageWidth);
  cellContentHeight_ = spacing + spacing / 2 + nLayoutSide(imageHeight) + 2 * kBorder;
  cellContentWidth_ = width + 2 * nLayoutSide(sideSpace) + 2 * kBorder;
  imageLeft_ = cellContentWidth_ / 2 - width / 2;
  imageTop_ = spacing / 2;
}

void CImageListBox27::FitCells(int32_t width, int32_t height, bool clamp, int32_t* columns,
                               int32_t* rows) const noexcept {
  // Across the lines only whole cells count, with minimumLinesAcross as the least; along the
  // scrolling direction one more is added for a line that is cut. Scrolling down, cells of 50 by
  // 40 in an area of 170 by 100 give 3 columns and 2 + 1 rows.
  const int32_t cellWidth = std::max(nCellWidth(), 1), cellHeight = std::max(nCellHeight(), 1);
  if (bVertical()) {
    *columns = std::max(minimumLinesAcross, width / cellWidth);
    *rows = height / cellHeight + 1;
  } else {
    *columns = width / cellWidth + 1;
    *rows = std::max(minimumLinesAcross, height / cellHeight);
  }
  // Callers that divide by the counts or compare them ask for the clamp; UpdateVisibleCells passes
  // false and applies its own minimum after adding lines.
  if (!clamp) return;
  *columns = std::max(*columns, 1);
  *rows = std::max(*rows, 1);
}

void CImageListBox27::UpdateVisibleCells() noexcept {
  int32_t columns = 0, rows = 0;
  FitCells(nGridWidth(), nGridHeight(), false, &columns, &rows);
  // Two more lines than fit, for the lines the offsets cut at both ends.
  columns_ = std::max(bVertical() ? columns : columns + 2, 1);
  rows_ = std::max(bVertical() ? rows + 2 : rows, 1);
  const int32_t count = nGetRowCount();
  // When the list has shrunk, the first item falls back to the start of the last line: 20 items at
  // 3 per line allow 18 at most.
  firstItem_ = count > 0 ? std::min(firstItem_, nRoundToLine(count - 1)) : 0;
  shownCount_ = columns_ * rows_;
  // The window is cut at the end of the list: 15 cells from item 9 of 20 leave 11 shown. An empty
  // list shows 0.
  if (firstItem_ + shownCount_ >= count) shownCount_ = std::max(count - firstItem_, 0);
  // Computed last because bLastLineFits reads firstItem_ and shownCount_. MoveByPage uses the
  // result to shorten its step.
  lastLineCut_ = !bLastLineFits();
  // A browsing list reads the records of the shown cells.
  if (fillMode == kFillBrowse) SetOwnView(firstItem_, columns_ * rows_);
}

// The items end with the shown ones or after them; the line they end in
// must be shown, and fit in the client extent.
bool CImageListBox27::bLastLineFits() noexcept {
  const int32_t end = std::max(firstItem_ + shownCount_, nGetRowCount());
  // In an empty list end is 0 and item -1 is never shown, so the answer is false.
  if (end > nGetRowCount() || !bIsItemShown(end - 1)) return false;
  const int64_t line = (end - firstItem_) / nItemsPerLine();
  return nClientExtent() >= line * nLineExtent();
}

// Scrolling down, items fill row after row; scrolling sideways, column after column. The seventh
// item after the first one is at row 2, column 1 with 3 columns, and at column 2, row 1 with 3
// rows.
void CImageListBox27::CellOfIndex(int32_t index, int32_t* column, int32_t* row) const noexcept {
  const int32_t k = index - firstItem_;
  if (bVertical()) {
    *row = k / std::max(columns_, 1);
    *column = k - *row * columns_;
  } else {
    *column = k / std::max(rows_, 1);
    *row = k - *column * rows_;
  }
}

// The rectangle counts from the first item's cell and ignores the scroll offsets; pass it through
// MovedByOffsets before comparing it with a point or invalidating it.
ui::Rect CImageListBox27::GetItemRect(int32_t index) const noexcept {
  if (index < firstItem_ || index > firstItem_ + shownCount_) return {};
  int32_t column = 0, row = 0;
  CellOfIndex(index, &column, &row);
  const int32_t left = column * nCellWidth(), top = row * nCellHeight();
  return {left, top, left + nCellWidth(), top + nCellHeight()};
}

// lineOffset_ runs along the scrolling direction and crossOffset_ across it, so the two change
// axes with bVertical.
ui::Rect CImageListBox27::MovedByOffsets(ui::Rect rect) const noexcept {
  const int32_t dx = bVertical() ? crossOffset_ : lineOffset_, dy = bVertical() ? lineOffset_ : crossOffset_;
  return {rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
}

// Finds only items that exist and whose cell is in view at the point, otherwise -1.
// nIndexFromPoint computes an index instead and doesn't check it.
int32_t CImageListBox27::nHitTest(int32_t x, int32_t y) noexcept {
  const int32_t width = nGridWidth(), height = nGridHeight();
  if (x < 0 || x > width) return -1;
  for (int32_t index = firstItem_; index < firstItem_ + shownCount_; ++index) {
    ui::Rect r = MovedByOffsets(GetItemRect(index));
    // The cell is cut to the grid's area, so the part of it that lies outside can't be hit.
    r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
    if (bRectHolds(r, x, y)) return index;
  }
  return -1;
}

// The result isn't compared with the item count and may lie past the end, so callers must check or
// clamp it, as nFrameItem does. With clamp, a point beyond the cells across the line counts as the
// last place; without it the result is -1.
int32_t CImageListBox27::nIndexFromPoint(int32_t x, int32_t y, bool clamp) const noexcept {
  const int32_t cellWidth = std::max(nCellWidth(), 1), cellHeight = std::max(nCellHeight(), 1);
  if (bVertical()) {
    int32_t across = std::max(x + crossOffset_, 0);
    const int32_t along = y + lineOffset_, limit = columns_ * cellWidth;
    if (across > limit) {
      if (!clamp) return -1;
      across = limit - 1;
    }
    // The division comes first, to drop the position inside the cell before multiplying. Scrolling
    // down from item 6 with 3 columns of 50 by 40 cells and no offsets, the point 120, 90 gives 6
    // + 2 * 3 + 2 = 14.
    return firstItem_ + along / cellHeight * columns_ + across / cellWidth;
  }
  const int32_t along = x + lineOffset_, limit = rows_ * cellHeight;
  int32_t across = std::max(y + crossOffset_, 0);
  if (across >= limit) {
    if (!clamp) return -1;
    across = limit - 1;
  }
  return firstItem_ + along / cellWidth * rows_ + across / cellHeight;
}

bool CImageListBox27::bIsItemShown(int32_t index) noexcept {
  if (index < 0 || index >= nGetRowCount()) return false;
  int32_t lines = 0;
  if (bVertical()) {
    const int32_t height = nGridHeight(), cell = std::max(nCellHeight(), 1);
    // Lines shown in part count too. A height of 100 with cells of 40 shows 3 lines, and 4 once an
    // offset cuts the first one.
    lines = height / cell + (height % cell ? 1 : 0) + (lineOffset_ > 0 ? 1 : 0);
  } else {
    const int32_t width = nGridWidth(), cell = std::max(nCellWidth(), 1);
    lines = width / cell + (width % cell ? 1 : 0);
  }
  // The first item's line counts as shown even when the grid has no height or width.
  lines = std::max(lines, 1);
  return index >= firstItem_ && int64_t(index) < int64_t(firstItem_) + int64_t(lines) * nItemsPerLine();
}

// Looks only along the scrolling direction; a cell cut at the side still counts as fully shown.
bool CImageListBox27::bIsItemFullyShown(int32_t index) noexcept {
  if (!bIsItemShown(index)) return false;
  const ui::Rect r = MovedByOffsets(GetItemRect(index));
  const int32_t start = bVertical() ? r.top : r.left, end = bVertical() ? r.bottom : r.right;
  return start >= 0 && end <= nClientExtent();
}

// With 10 items, 4 per line, 6 gives 4, 25 gives 8 and a negative index gives 0, so the result is
// a valid line start unless the list is empty.
int32_t CImageListBox27::nRoundToLine(int32_t index) noexcept {
  const int32_t count = nGetRowCount();
  if (index < 0 || count == 0) return 0;
  if (index >= count) index = count - 1;
  return index - index % nItemsPerLine();
}

// The first item that puts the line of index at the bottom. An extent of 100 with lines of 40
// needs two lines before it, the upper one cut; at 3 per line, index 14 gives 12 - 6 = 6. An
// extent of exactly 120 also keeps two lines.
int32_t CImageListBox27::nFirstItemForLast(int32_t index) noexcept {
  const int32_t lines = nClientExtent() / nLineExtent(), rest = nClientExtent() % nLineExtent();
  const int32_t keep = (rest > 0 ? lines : lines - 1) * nItemsPerLine();
  return std::max(nRoundToLine(index) - keep, 0);
}

int32_t CImageListBox27::nPageAfter(int32_t index, bool keepPastEnd) noexcept {
  // The last item of a page of whole lines starting at index: 6 + 2 * 3 - 1 = 11 for two lines of
  // 3. An extent shorter than a line would give -1 from index 0, which the clamp turns into 0.
  const int64_t after = int64_t(index) + int64_t(nClientExtent() / nLineExtent()) * nItemsPerLine() - 1;
  int32_t result = int32_t(std::clamp<int64_t>(after, 0, INT32_MAX));
  const int32_t count = nGetRowCount();
  if (!keepPastEnd && result > count) result = std::max(count - 1, 0);
  return result;
}

// Scroll bars.

bool CImageListBox27::bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept {
  if (!bGridMode()) return CListBox::bNeedsHorizontalScrollBarForWidth(width);
  if (horizontalScrollMode == kBarNever) return false;
  if (horizontalScrollMode == kBarAlways) return true;
  const int32_t count = nGetRowCount();
  if (count == 0) return false;
  // Across the lines the item count doesn't matter: the bar is needed when the minimum number of
  // cells doesn't fit.
  if (bVertical()) return int64_t(width) < int64_t(minimumLinesAcross) * nCellWidth();
  if (width < nCellWidth()) return true;
  int32_t columns = 0, rows = 0;
  FitCells(width, nGridHeight(), true, &columns, &rows);
  // FitCells counted one more column for a cut line, and it is taken off here, as only whole
  // columns hold items without scrolling. A width of 170 with cells of 50 leaves 3 columns; at 2
  // rows, a seventh item needs the bar.
  return int64_t(columns > 1 ? columns - 1 : columns) * rows < count;
}

bool CImageListBox27::bNeedsVerticalScrollBarForHeight(int32_t height) noexcept {
  if (!bGridMode()) return CListBox::bNeedsVerticalScrollBarForHeight(height);
  if (verticalScrollMode == kBarNever) return false;
  if (verticalScrollMode == kBarAlways) return true;
  const int32_t count = nGetRowCount();
  if (count == 0) return false;
  if (!bVertical()) return int64_t(height) < int64_t(minimumLinesAcross) * nCellHeight();
  if (height < nCellHeight()) return true;
  int32_t columns = 0, rows = 0;
  FitCells(nGridWidth(), height, true, &columns, &rows);
  // The same test for rows: a height of 100 with cells of 40 leaves 2 whole rows, so at 3 columns
  // the bar appears from the seventh item on.
  return int64_t(rows > 1 ? rows - 1 : rows) * columns < count;
}

bool CImageListBox27::bNeedsMainBar() noexcept {
  return bVertical() ? bNeedsVerticalScrollBarForHeight(nGridHeight()) : bNeedsHorizontalScrollBarForWidth(nGridWidth());
}

bool CImageListBox27::bNeedsCrossBar() noexcept {
  return bVertical() ? bNeedsHorizontalScrollBarForWidth(nGridWidth()) : bNeedsVerticalScrollBarForHeight(nGridHeight());
}

void CImageListBox27::UpdateMainScrollBar() noexcept {
  if (!hWnd()) return;
  const int32_t bar = bVertical() ? ui::SB_VERT : ui::SB_HORZ;
  if (!bNeedsMainBar()) {
    if (!bVertical()) SetScrollBarIdle(hWnd(), bar);
    // With no bar nothing could scroll a leftover offset away, so it is cleared.
    lineOffset_ = 0;
    return;
  }
  const int32_t count = nGetRowCount(), perLine = nItemsPerLine();
  const int64_t lines = count / perLine + (count % perLine ? 1 : 0);
  // The bar counts in pixels, not items. Seven items at 3 per line make 3 lines; with lines of 40
  // the range ends at 119.
  const int32_t maximum = int32_t(std::clamp<int64_t>(lines * nLineExtent() - 1, 0, INT32_MAX));
  const ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_PAGE | ui::SIF_RANGE, 0, maximum,
                            uint32_t(nClientExtent()), 0, 0};
  ui::SetScrollInfo(hWnd(), bar, &info, true);
  // The position is set after the range, because a scroll bar limits a position to the range it
  // has at that moment.
  SetMainScrollPos();
}

void CImageListBox27::SetMainScrollPos() noexcept {
  if (!hWnd() || !bNeedsMainBar()) return;
  // The pixels of the lines before the first item plus the offset into its line: item 6 at 3 per
  // line, lines of 40 and an offset of 10 give 90.
  const int64_t position = lineOffset_ + int64_t(firstItem_ / nItemsPerLine()) * nLineExtent();
  ui::SetScrollPosition(hWnd(), bVertical() ? ui::SB_VERT : ui::SB_HORZ, int32_t(std::min<int64_t>(position, INT32_MAX)),
                        true);
}

void CImageListBox27::UpdateCrossScrollBar() noexcept {
  if (!hWnd() || !bNeedsCrossBar()) return;
  // The range covers only the minimum number of lines across, the same measure that decides
  // whether this bar is needed.
  const int64_t total = int64_t(minimumLinesAcross) * nCrossExtent();
  const int32_t maximum = int32_t(std::clamp<int64_t>(std::max<int64_t>(total, 1) - 1, 0, INT32_MAX));
  const ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_PAGE | ui::SIF_RANGE | ui::SIF_POS, 0, maximum,
                            uint32_t(nCrossClientExtent()), crossOffset_, 0};
  ui::SetScrollInfo(hWnd(), bVertical() ? ui::SB_HORZ : ui::SB_VERT, &info, true);
}

// Both bars shown or removed, then filled. The size change a bar makes
// lays the grid out again without coming back here.
void CImageListBox27::UpdateGridScrollBars() noexcept {
  if (!hWnd() || updatingBars_) return;
  updatingBars_ = true;
  // The vertical bar is settled first and its result kept, so that the horizontal test reads the
  // grid's width afterwards and runs in either case.
  const bool vertical = bShowScrollBar(ui::WS_VSCROLL, bNeedsVerticalScrollBarForHeight(nGridHeight()));
  // The cells are fitted again before the bars are filled, since the ranges depend on the items
  // per line and the positions on the first item.
  if (bShowScrollBar(ui::WS_HSCROLL, bNeedsHorizontalScrollBarForWidth(nGridWidth())) || vertical) UpdateVisibleCells();
  UpdateMainScrollBar();
  UpdateCrossScrollBar();
  updatingBars_ = false;
}

void CImageListBox27::OnClientSize(int32_t width, int32_t height) noexcept {
  if (!bGridMode()) return CListBox::OnClientSize(width, height);
  UpdateVisibleCells();
  // bFillAfterResize has already updated the bars when it returns true.
  if (!bFillAfterResize()) RefreshGrid();
}

// A scrolled grid whose lines from the first item no longer fill the
// client extent goes to the bottom.
bool CImageListBox27::bFillAfterResize() noexcept {
  if (!bGridMode()) return CListBox::bFillAfterResize();
  const int32_t count = nGetRowCount();
  // A grid at its very start has nothing before it to fill the space with.
  if (count == 0 || (firstItem_ == 0 && lineOffset_ == 0)) return false;
  // Rounded up, so a part-filled line counts. With 20 items at 3 per line and item 15 first, 2
  // lines remain; at 40 each they leave an extent of 100 unfilled, and the grid moves to the
  // bottom.
  const int64_t lines = (int64_t(count) - firstItem_ + nItemsPerLine() - 1) / nItemsPerLine();
  if (lines * nLineExtent() - lineOffset_ >= nClientExtent()) return false;
  Bottom();
  UpdateGridScrollBars();
  return true;
}

// A grid scrolled down measures its lines of cells at its width; the
// lines across a grid scrolled sideways depend on the height itself.
bool CImageListBox27::bMeasureRowsHeight(int32_t limit, int32_t* height) noexcept {
  if (!bGridMode() || !bVertical()) return false;
  int32_t columns = 0, rows = 0;
  FitCells(nGridWidth(), limit, true, &columns, &rows);
  const int64_t count = nGetRowCount();
  // The clamp passed to FitCells keeps columns at 1 or more for this division. Seven items in 3
  // columns take 3 lines, or 120 at a cell height of 40, which the limit may cut.
  const int64_t lines = (count + columns - 1) / columns;
  *height = int32_t(std::min<int64_t>(lines * nCellHeight(), std::max(limit, 0)));
  return true;
}

void CImageListBox27::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CListBox::AfterCreate(flags, wParam, lParam);
  ComputeCellLayout();
  if (bGridMode()) RefreshGrid();
}

void CImageListBox27::RefreshAfterChange(uint32_t flags, int32_t oldCount, bool force) noexcept {
  CListBox::RefreshAfterChange(flags, oldCount, force);
  if (bGridMode()) RefreshGrid();
}

// The bars are worked out from the fitted cells, so the cells come first. The timer is started
// last, for rows that have just come into view.
void CImageListBox27::RefreshGrid() noexcept {
  UpdateVisibleCells();
  UpdateGridScrollBars();
  KickImageTimer();
}
