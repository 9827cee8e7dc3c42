// Dragging a row's lower border changes the row's height: the pointer
// over a border shows it may be dragged, a press starts the drag, the
// moves give the row its height (at least 4 pixels), the release ends it
// and Escape gives the row its starting height back.
#include <algorithm>
#include <cstdlib>

#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kSmallestRowHeight = 4;

}  // namespace

// Only rows that keep their own heights may be resized: a browsing table
// takes none.
bool CTable::bRowsResizable() noexcept { return rowResize && bTakesRowHeights() && fillMode != kFillBrowse; }

int32_t CTable::nRowSeparatorAt(int32_t x, int32_t y) noexcept {
  if (!bRowsResizable() || (horizontal ? x : y) < headerHeight) return -1;
  const int32_t along = horizontal ? x : y;
  // Borders of short rows lie close together: the nearest one is meant.
  const int32_t last = std::min(nGetRowCount(), nFirstVisibleRow() + nVisibleRows() + 1);
  int32_t found = -1, distance = kBorderReach;
  for (int32_t row = std::max(nFirstVisibleRow(), 0); row < last; ++row) {
    const ui::Rect rect = RowRectAlongColumns(row);
    const int32_t off = std::abs(along - rect.bottom);
    if (rect.bottom > rect.top && off < distance) {
      found = row;
      distance = off;
    }
  }
  return found;
}

bool CTable::bStartRowHeightDrag(int32_t x, int32_t y) noexcept {
  const int32_t row = headerMouseState == kHeaderOverBorder ? -1 : nRowSeparatorAt(x, y);
  if (row < 0) return false;
  resizedRow = row;
  rowDragStartHeight = nRowHeightOf(row);
  rowDragOrigin = {x, y};
  SetHeaderMouseState(kHeaderDraggingRow);
  return true;
}

void CTable::RowHeightStep(int32_t x, int32_t y) noexcept {
  const int32_t moved = horizontal ? x - rowDragOrigin.x : y - rowDragOrigin.y;
  const int32_t height = std::max(rowDragStartHeight + moved, kSmallestRowHeight);
  if (height != nRowHeightOf(resizedRow)) SetRowHeight(resizedRow, height, kRowHeightRedraws | kRowHeightQuiet);
}

void CTable::SetRowHeight(int32_t row, int32_t height, uint32_t) noexcept {
  SetRowOwnHeight(row, height);
  if (editing && row == nCaretRow()) PlaceEditors(false);
}

void CTable::EndRowHeightDrag() noexcept {
  SetHeaderMouseState(kHeaderIdle);
  resizedRow = -1;
}

bool CTable::bCancelRowHeightDrag() noexcept {
  if (headerMouseState != kHeaderDraggingRow) return false;
  SetRowHeight(resizedRow, rowDragStartHeight, kRowHeightRedraws);
  EndRowHeightDrag();
  return true;
}
