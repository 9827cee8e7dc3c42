// Rows of their own heights: the row's height kept on its record, and the
// walks that lay such rows out by adding their heights in pixels. Rows past
// the last one have the list's height, so that a length is measured in
// rows as with rows of one height.
#include <algorithm>

#include "common/charsets/NumberText.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/listbox/ListBox.h"

int32_t CListBox::nGetRowHeight(int32_t row) const noexcept {
  if (!bOwnRowHeights() || bBrowsing() || row < 0 || row >= int32_t(rows_.size())) return rowHeight_;
  const int32_t own = rows_[size_t(row)]->height;
  return own > 0 ? own : rowHeight_;
}

void CListBox::SetRowOwnHeight(int32_t row, int32_t height) noexcept {
  if (height <= 0 || !bTakesRowHeights() || bBrowsing() || row < 0 || row >= int32_t(rows_.size())) return;
  CListRow& record = *rows_[size_t(row)];
  if (record.height == height) return;
  record.height = height;
  ownRowHeights_ = true;
  ResetDisplay();
  InvalidateFromRow(row);
}

namespace {
constexpr int32_t kPercent = 100;
}  // namespace

void CListBox::SetRowHeightFromLanguage(int32_t row, int32_t value) noexcept {
  SetRowOwnHeight(row, nMulDiv(value, nScaleMetric(kPercent), kPercent));
}

int32_t CListBox::nRowHeightForLanguage(int32_t row) noexcept {
  return row < 0 ? 0 : nMulDiv(nGetRowHeight(row), kPercent, nScaleMetric(kPercent));
}

int32_t CListBox::nWalkRowsInLength(int32_t first, int64_t length, int32_t* whole) noexcept {
  int64_t reached = 0;
  int32_t shown = 0;
  *whole = 0;
  for (int32_t row = std::max(first, 0); reached < length; ++row) {
    const int32_t extent = nRowExtent(row);
    if (extent == 0) continue;
    reached += extent;
    ++shown;
    if (reached <= length) ++*whole;
  }
  return shown;
}

// The row itself at least, even when it is taller than the length.
int32_t CListBox::nWalkFirstRowForLastRow(int32_t row, int64_t length) noexcept {
  if (row <= 0) return 0;
  int64_t reached = nRowExtent(row);
  int32_t first = row;
  for (int32_t above = row - 1; above >= 0; --above) {
    const int32_t extent = nRowExtent(above);
    if (extent == 0) continue;
    if (reached + extent > length) break;
    reached += extent;
    first = above;
  }
  return first;
}

int32_t CListBox::nWalkRowFromPoint(int32_t y) noexcept {
  const int32_t end = int32_t(std::min<int64_t>(int64_t(firstVisible_) + visibleRows_, nGetRowCount()));
  int64_t bottom = 0;
  for (int32_t row = firstVisible_; row < end; ++row) {
    bottom += nRowExtent(row);
    if (y < bottom) return row;
  }
  return -1;
}

int32_t CListBox::nWalkRowsForPixelOffset(int32_t pixels, int32_t* rest) noexcept {
  int32_t lines = 0;
  const int32_t count = nGetRowCount();
  for (int32_t row = 0; row < count; ++row) {
    const int32_t extent = nRowExtent(row);
    if (extent == 0) continue;
    if (pixels < extent) {
      *rest = pixels;
      return lines;
    }
    pixels -= extent;
    ++lines;
  }
  *rest = pixels % rowHeight_;
  return lines + pixels / rowHeight_;
}

int64_t CListBox::nPixelsBetween(int32_t from, int32_t to) noexcept {
  int64_t pixels = 0;
  for (int32_t row = std::min(from, to); row < std::max(from, to); ++row) pixels += nRowExtent(row);
  return to < from ? -pixels : pixels;
}

int64_t CListBox::nPixelsAbove(int32_t row) noexcept {
  return bOwnRowHeights() ? nPixelsBetween(0, row) : int64_t(nShownRowsBetween(0, row)) * rowHeight_;
}

int32_t CListBox::nPageBackRows() noexcept {
  if (!bOwnRowHeights() || firstVisible_ == 0) return nPageMoveRows();
  const int32_t first = nWalkFirstRowForLastRow(nStepShownRows(firstVisible_, -1), nRowsAreaHeight());
  return std::max(nShownRowsBetween(first, firstVisible_), 1);
}
