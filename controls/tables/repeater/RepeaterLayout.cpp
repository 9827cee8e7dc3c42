// The repeater's items: their two extents, their rectangles, the lines
// they share, the hit tests, the scroll need across the flow and the
// settings that change the sizes. Everything is computed along the flow
// and across it; a horizontal repeater exchanges x and y at the end.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// Item positions are not stored: GetItemRect and nRowAtPoint each add up lengths along the flow
// and breadths across it, starting from the first visible row and the scroll offsets. A row's own
// breadth, if set, takes precedence over the computed one. The setters change a size and then
// refresh the line breadth, scroll bars, live fields and painting, which needs a window.
// lineBreadth matters once variableItemSizes is set, and SetRowBreadth keeps it.
constexpr int32_t kNotANumberExtent = 20;

// {10, 20, 110, 50} becomes {20, 10, 50, 110}; turning it twice gives the first rectangle back.
ui::Rect Turned(const ui::Rect& r) noexcept { return {r.top, r.left, r.bottom, r.right}; }

// Sums across a line stay within the coordinates whatever the breadths.
int32_t nClamped(int64_t value) noexcept { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t CRepeater::nComputedBreadth() noexcept {
  int32_t breadth = nWidth;
  // A call that arrives while the guard is set skips the border and scroll bar and takes nWidth
  // whole, which keeps the scroll bar question from recursing without end.
  if (!layoutGuard) {
    layoutGuard = 1;
    int32_t border = nClientWidth ? nWidth - nClientWidth : 0;
    if (reserveScrollBarWidth && !bNeedsVerticalScrollBarForHeight(nHeight))
      border += ui::SystemMetric(ui::SM_CXVSCROLL);
    breadth = nWidth - border;
    layoutGuard = 0;
  }
  if (horizontal) breadth = nHeight;
  // With nWidth 320, a client width of 300, a reserved scroll bar of 17 and three items per line,
  // this is (320 - 37) / 3 = 94. A fixed or bounded breadth overrides the result.
  if (itemsPerLine > 0) breadth /= itemsPerLine;
  return fixedBreadth || boundedBreadth ? itemBreadth : breadth;
}

int32_t CRepeater::nItemBreadth(int32_t row) noexcept {
  const CTableRowData* data = pRowData(row, false);
  const STableRowStyle* style = data ? data->rowStyle.get() : nullptr;
  // A row breadth of 0 means the row has none of its own.
  return style && style->breadth ? style->breadth : nComputedBreadth();
}

int32_t CRepeater::nItemLengthOf(int32_t) noexcept { return itemLength; }

int32_t CRepeater::nFirstOfLine(int32_t row) const noexcept {
  const int32_t first = nFirstVisibleRow();
  const int32_t n = std::max(itemsPerLine, 1);
  const int32_t from = row - first;
  // Lines are counted from the first visible row, in both directions. With first 4 and three per
  // line, row 8 gives 8 - 1 = 7, and row 2, above the first, gives 2 - 1 = 1. The extra % n keeps
  // a row that begins a line on itself.
  return row - (from >= 0 ? from % n : (n - (-from) % n) % n);
}

ui::Rect CRepeater::GetItemRect(int32_t row) noexcept {
  const int32_t first = nFirstVisibleRow();
  // Rows scrolled off before the first visible one get an empty rectangle.
  if (row < first) return {0, 0, 0, 0};
  const int32_t n = std::max(itemsPerLine, 1);
  int32_t along = -nTopPixelOffset();
  // Adds the lines that lie wholly before the row's line. With first 4, two per line and length
  // 30, row 7 passes one line and starts at 30, after the breadth of row 6.
  for (int32_t line = first; line + n <= row; line += n) along += nItemLengthOf(line);
  int64_t across = -nHorizontalOffset();
  for (int32_t before = nFirstOfLine(row); before < row; ++before) across += nItemBreadth(before);
  const ui::Rect rect{nClamped(across), along, nClamped(across + nItemBreadth(row)), along + nItemLengthOf(row)};
  return horizontal ? Turned(rect) : rect;
}

int32_t CRepeater::nRowAtPoint(int32_t x, int32_t y) noexcept {
  if (x < 0 || y < 0 || x >= nTableWidth() || y >= nTableHeight()) return -1;
  // Exchanged after the bounds test, which is in window coordinates, and before the walk, which
  // takes y along the flow and x across it.
  if (horizontal) std::swap(x, y);
  const int32_t n = std::max(itemsPerLine, 1);
  const int32_t count = nItemCount();
  int32_t along = -nTopPixelOffset();
  for (int32_t line = nFirstVisibleRow(); line < count; line += n) {
    along += nItemLengthOf(line);
    if (y >= along) continue;
    int64_t across = -nHorizontalOffset();
    for (int32_t row = line; row < std::min(line + n, count); ++row) {
      across += nItemBreadth(row);
      if (x < across) return row;
    }
    // The point is in this line but past its last item, so later lines need no look.
    return -1;
  }
  return -1;
}

// With allowBeyond the result may name a row that does not exist, so callers must check it against
// the row count.
int32_t CRepeater::nRowAtPointBeyond(int32_t x, int32_t y, bool allowBeyond) noexcept {
  const int32_t row = nRowAtPoint(x, y);
  if (row >= 0 || !allowBeyond || itemBreadth <= 0 || x < 0 || y < 0) return row;
  const int32_t n = std::max(itemsPerLine, 1);
  // Past the end of a full line, the line's last position is given, found from the item at its
  // start.
  if (int64_t(itemBreadth) * n < x) {
    const int32_t start = nRowAtPoint(0, y);
    return start >= 0 ? start + n - 1 : -1;
  }
  // Below the items a position in a line after the last is made up: with 7 rows, three per line,
  // breadth 100 and x 150 it is 1 + 3 * (2 + 1) = 10.
  return x / itemBreadth + n * (nGetRowCount() / n + 1);
}

// The result is not held to the row count, and nPreviousRow may likewise go below 0; callers check
// the range.
int32_t CRepeater::nNextRow(int32_t row, uint32_t stepFlags) const noexcept {
  return (stepFlags & kLineStep) && itemsPerLine > 1 ? row + itemsPerLine : row + 1;
}

int32_t CRepeater::nPreviousRow(int32_t row, uint32_t stepFlags) const noexcept {
  return (stepFlags & kLineStep) && itemsPerLine > 1 ? row - itemsPerLine : row - 1;
}

// Counts positions in whole lines without regard to the row count. For length 100, items of 30 and
// two per line the sum reaches 120 after four lines: 8 positions, the last line partial.
int32_t CRepeater::nItemsInLength(int32_t first, int32_t length, bool* partial) noexcept {
  const int32_t n = std::max(itemsPerLine, 1);
  int32_t sum = 0, rows = 0;
  for (int32_t row = std::max(first, 0); sum < length; row += n, rows += n) {
    const int32_t step = nItemLengthOf(row);
    // A length of zero or less would keep the sum from ever reaching the target.
    if (step <= 0) break;
    sum += step;
  }
  if (partial) *partial = sum != length;
  return rows;
}

int32_t CRepeater::nRowsInLength(int32_t first, int32_t length, int32_t* whole) noexcept {
  if (!bSeveralPerLine()) return CTable::nRowsInLength(first, length, whole);
  bool partial = false;
  const int32_t rows = nItemsInLength(first, length, &partial);
  *whole = partial ? rows - itemsPerLine : rows;
  return rows;
}

int32_t CRepeater::nLineBreadth() noexcept {
  return variableItemSizes ? lineBreadth : nUniformLineBreadth();
}

int32_t CRepeater::nUniformLineBreadth() noexcept {
  // A single line that is not full is as broad as its items: two rows of breadth 100 with four per
  // line give 200. The product is made in 64 bits so that it cannot overflow before the clamp.
  return nClamped(int64_t(itemBreadth) * std::min(std::max(itemsPerLine, 1), nGetRowCount()));
}

bool CRepeater::bNeedSideScroll(int32_t extent) noexcept {
  // In this case the items share out the available breadth, so there is nothing to scroll to.
  if (!fixedBreadth && !boundedBreadth && !variableItemSizes) return false;
  // Once scrolled, the need remains, whatever the extent, so that the way back stays open.
  if (nHorizontalOffset() > 0) return true;
  // With a bounded breadth, a line too broad is not enough: a single item must also be broader
  // than the extent.
  return extent < nLineBreadth() && (!boundedBreadth || extent < itemBreadth);
}

void CRepeater::UpdateLineBreadth() noexcept {
  // The content is kept at least this wide so that the present scroll offset stays within it.
  const int32_t least = nTableWidth() + nHorizontalOffset();
  SetContentWidth(std::max(nLineBreadth(), least));
}

// The sizes repaint and refresh the scroll bars once the window exists;
// the live template follows the item under edit.
namespace {

void Relayout(CRepeater& repeater) noexcept {
  if (!repeater.hWnd()) return;
  repeater.UpdateLineBreadth();
  repeater.UpdateScrollBars();
  if (repeater.shownRow >= 0) repeater.PlaceEditors(false);
  ui::InvalidateRect(repeater.hWnd(), nullptr, false);
}

}  // namespace

void CRepeater::SetItemsPerLine(int32_t n) noexcept {
  if (n < 1 || n == itemsPerLine) return;
  itemsPerLine = n;
  // Done even without a window, because the number of visible rows depends on the items per line;
  // Relayout does nothing until there is one.
  nRecomputeVisibleRows();
  Relayout(*this);
}

void CRepeater::SetItemLength(int32_t length) noexcept {
  if (length < 1) return;
  itemLength = length;
  // The table keeps its own row height, which must agree with itemLength.
  SetRowHeight(length);
  Relayout(*this);
}

void CRepeater::SetItemBreadth(int32_t breadth) noexcept {
  itemBreadth = breadth;
  Relayout(*this);
}

int32_t CRepeater::nLineSum(int32_t row) noexcept {
  const int32_t first = nFirstOfLine(row);
  // The last line may have fewer items than the others, so the sum stops at the row count.
  const int32_t end = std::min(first + std::max(itemsPerLine, 1), nGetRowCount());
  int64_t sum = 0;
  for (int32_t r = first; r < end; ++r) sum += nItemBreadth(r);
  return nClamped(sum);
}

void CRepeater::SetRowBreadth(int32_t row, int32_t breadth) noexcept {
  // The old sums and the scroll need must be measured before the style changes, since all of them
  // read the current breadths.
  const int32_t oldLine = nLineBreadth(), oldSum = nLineSum(row);
  const bool scrolled = bNeedSideScroll(nTableWidth());
  STableRowStyle* style = pGetRowStyle(row);
  if (!style || style->breadth == breadth) return;
  style->breadth = breadth;
  variableItemSizes = 1;
  const int32_t newSum = nLineSum(row);
  // The line breadth follows this line if it set the old one or now exceeds it, and if it is
  // broader than a uniform line. With two per line at a fixed 100, widening one item to 150 takes
  // the old 200 to 250.
  if ((oldLine == oldSum || oldLine < newSum) && nUniformLineBreadth() < newSum) {
    lineBreadth = newSum;
    if (hWnd()) {
      UpdateLineBreadth();
      // All scroll bars are refreshed when the need for the horizontal one has changed; otherwise
      // its own update is enough.
      if (scrolled != bNeedSideScroll(nTableWidth())) UpdateScrollBars();
      else UpdateHorizontalScroll();
    }
  }
  if (!hWnd()) return;
  if (shownRow >= 0) PlaceEditors(false);
  ui::InvalidateRect(hWnd(), nullptr, false);
}

ILanguageObject* CRepeater::SetProperty81(CTypedValue* value) noexcept {
  int32_t extent = 0;
  // A value that cannot be read as a number still sets a size, this default.
  if (value->nGetInt32(&extent) != 0) extent = kNotANumberExtent;
  // This property is the item's extent in y, which lies across the flow in a horizontal repeater
  // and along it in a vertical one.
  if (horizontal) SetItemBreadth(extent);
  else SetItemLength(extent);
  return this;
}

ILanguageObject* CRepeater::GetProperty81(CTypedValue* out) noexcept {
  out->SetInt32(horizontal ? itemBreadth : itemLength);
  return this;
}

ILanguageObject* CRepeater::SetProperty141(CTypedValue* value) noexcept {
  int32_t extent = 0;
  // Here an unreadable value or one below 1 leaves the item as it was and sets a pending error,
  // unlike SetProperty81 with its default.
  if (value->nGetInt32(&extent) != 0 || extent < 1) {
    SetPendingError(kErrBadItemBreadth, 1);
    return this;
  }
  if (horizontal) SetItemLength(extent);
  else SetItemBreadth(extent);
  return this;
}

ILanguageObject* CRepeater::GetProperty141(CTypedValue* out) noexcept {
  out->SetInt32(horizontal ? itemLength : itemBreadth);
  return this;
}

void CRepeater::SelectAll() noexcept {
  if (bIsEmpty() || !bMultipleSelection()) return;
  // The first row is made current before the list box selects the rest; an empty or
  // single-selection repeater is left untouched.
  SetCurrentRow(0);
  CListBox::SelectAll();
}
