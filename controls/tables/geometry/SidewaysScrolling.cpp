// Sideways scrolling of a table's columns: the scrollable width is the
// columns' total, a scroll bar is needed when the columns cannot be fitted
// into the client width, and the row selector stays in place while the
// columns beside it scroll.
#include <algorithm>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

void CTable::UpdateHorizontalExtent() noexcept {
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0);
  // Columns that shrank while scrolled keep the offset reachable.
  SetContentWidth(std::max(total, nHorizontalOffset() + nSidewaysPage()));
}

bool CTable::bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept {
  // A horizontal table's columns run down; its horizontal bar is the rows'.
  if (horizontal || horizontalScrollMode == kBarNever) return CListBox::bNeedsHorizontalScrollBarForWidth(width);
  if (horizontalScrollMode == kBarAlways) return true;
  return bNeedSideScroll(width);
}

bool CTable::bNeedSideScroll(int32_t extent) noexcept {
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0);
  if (extent + 1 < total) return extent == nTableWidth() || !bColumnsFitInto(extent);
  return nHorizontalOffset() > 0;
}

bool CTable::bColumnsFitInto(int32_t extent) const noexcept {
  const int32_t total = nColumnsWidth(0, int32_t(displayOrder.size()), 0);
  if (const CTableColumn* fill = pGetColumn(fillColumn); fill && fill->visible)
    return fill->nWidth() + extent - total >= fill->nMinimumWidth();
  const SWidthShares shares = ShareWidth(nWidth - nBaseWidth);
  int64_t sum = nFixedAreaWidth();
  bool weighted = false;
  for (int32_t c = 0; c < columnCount; ++c) {
    const CTableColumn* column = columns[size_t(c)];
    if (!column->visible) continue;
    weighted = weighted || column->widthWeight != 0;
    sum += column->widthWeight != 0 ? column->baseWidth + shares.shares[size_t(c)] : column->nWidth();
  }
  return weighted && sum <= int64_t(extent) + 1;
}

void CTable::ScrollHorizontally(int32_t dx, int32_t) noexcept {
  if (!hWnd() || dx == 0) return;
  const int32_t fixed = nFixedAreaWidth();
  if (horizontal || std::abs(dx) > nSidewaysPage() - fixed) {
    ui::InvalidateRect(hWnd(), nullptr, false);
    ui::UpdateWindow(hWnd());
  } else {
    ScrollWindowHorizontally(dx, fixed, 0, nTableHeight());
  }
  PlaceEditors(false);
  if (const int32_t row = nGetCurrentRow(); row >= 0 && bIsRowFullyVisible(row)) {
    const ui::Rect focus = GetTableRowRect(row);
    ui::InvalidateRect(hWnd(), &focus, false);
  }
}
