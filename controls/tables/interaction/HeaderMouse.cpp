// The mouse in a table's header: a press on a column's right border
// starts resizing it, the moves that follow give it its width, and the
// release ends the resize; a title pressed and released on itself sorts
// on its column, and dragged onto another column's title moves the column
// there, an indicator on the target title while it is dragged; the
// header's menu button pressed and released opens the table's automatic
// menu under it. The header mouse state holds where the gesture stands.
#include <algorithm>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kSmallestDraggedWidth = 4;

// The cursor a header state shows on entry: 0 takes the cursor away,
// kKeepCursor leaves it as it is.
constexpr uint32_t kNoCursor = 0, kKeepCursor = 1;
constexpr int32_t kLastCursorState = 18;

uint32_t nCursorOfState(int32_t state) {
  switch (state) {
    case CTable::kHeaderIdle: case CTable::kHeaderTitlePressed: case CTable::kHeaderMenuPressed:
    case CTable::kHeaderHotTitle: case kLastCursorState:
      return ui::IDC_ARROW;
    case CTable::kHeaderMovingColumn: return ui::IDC_CROSS;
    case CTable::kHeaderOverCorner: case CTable::kHeaderSizingCorner: return ui::IDC_SIZENWSE;
    case 15: case 16: case 17: return kKeepCursor;
    default: return state < 0 || state > kLastCursorState ? kKeepCursor : kNoCursor;
  }
}

}  // namespace

void CTable::SetHeaderMouseState(int32_t state) noexcept {
  if (state == headerMouseState) return;
  const int32_t previous = headerMouseState;
  headerMouseState = state;
  if (const uint32_t cursor = nCursorOfState(state); cursor != kKeepCursor) SetCursorById(this, cursor);
  if (previous == kHeaderTitlePressed) InvalidateHeader();
  if (previous == kHeaderMovingColumn && dropTargetColumn >= 0) DrawDropIndicator(pressedColumn, dropTargetColumn, true);
  if (previous == kHeaderMenuPressed || state == kHeaderMenuPressed) InvalidateMenuButton();
  const bool captures = state != kHeaderIdle && state != kHeaderOverBorder && state != kHeaderOverRowBorder;
  if (captures && hWnd()) ui::SetCapture(hWnd());
  else if (!captures && ui::GetCapture() == hWnd()) ui::ReleaseCapture();
}

// The position of a column's right border along the columns.
int32_t CTable::nColumnBorder(int32_t column) const noexcept {
  return nColumnsWidth(0, nFindInColumnOrder(column) + 1, 0) - nHorizontalOffset();
}

void CTable::OnHeaderButtonDown(int32_t zone, int32_t column, int32_t x, int32_t y) noexcept {
  if (headerMouseState == kHeaderOverBorder || zone == kHitBorder) {
    StartColumnResize(x, y, headerMouseState == kHeaderOverBorder && zone != kHitBorder ? resizedColumn : column);
    return;
  }
  if (zone == kHitMenuButton) return SetHeaderMouseState(kHeaderMenuPressed);
  if (zone != kHitTitle) return;
  pressedColumn = column;
  SetHeaderMouseState(kHeaderTitlePressed);
  InvalidateHeader();
}

void CTable::StartColumnResize(int32_t x, int32_t y, int32_t column) noexcept {
  if (!pGetColumn(column)) return;
  resizedColumn = column;
  const int32_t along = horizontal ? y : x;
  dragOrigin = nColumnBorder(column);
  dragOffset = along - dragOrigin;
  SetHeaderMouseState(kHeaderResizing);
}

// The width follows the pointer through the table's own message, as a
// resize does wherever it comes from.
void CTable::ColumnResizeStep(int32_t x, int32_t y) noexcept {
  const int32_t along = (horizontal ? y : x) - dragOffset;
  ui::SendMessage(hWnd(), kMsgResizeColumn, uint32_t(along), resizedColumn);
}

void CTable::OnResizeColumnMessage(int32_t position, int32_t column) noexcept {
  const int32_t at = nFindInColumnOrder(column);
  if (at < 0) return;
  const int32_t width = std::max(position + nHorizontalOffset() - nColumnsWidth(0, at, 0), kSmallestDraggedWidth);
  SetColumnWidth(column, width, true);
  if (CField* cell = pGetColumn(column)->pCell(); cell && bHasLiveWindow()) cell->bRunEvent(kEventColumnResized);
}

int32_t CTable::nColumnMinimumWidth(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  return own ? own->nMinimumWidth() : 0;
}

void CTable::SetColumnWidth(int32_t column, int32_t width, bool fromDrag) noexcept {
  CTableColumn* own = pGetColumn(column);
  if (!own || own->nWidth() == width) return;
  width = std::min(std::max({width, fromDrag ? kSmallestDraggedWidth : 0, nColumnMinimumWidth(column)}),
                   CTableColumn::kMaximumWidth);
  if (width == own->nWidth()) return;
  // The fill column takes the change when it can; else the column alone.
  if (bTransferWidth(column, width, own->nWidth(), false)) {
    if (hWnd()) PlaceEditors(false);
    return;
  }
  own->SetWidth(width);
  ApplyColumnWidth(column, own->nWidth());
}

// Without force the column takes its new width too, and only while the
// columns do not scroll and the fill column lies right of it.
bool CTable::bTransferWidth(int32_t column, int32_t newWidth, int32_t oldWidth, bool force) noexcept {
  CTableColumn* fill = pGetColumn(fillColumn);
  CTableColumn* own = pGetColumn(column);
  if (!fill || !own) return false;
  if (!force) {
    const bool scrolls = nHorizontalOffset() != 0 || nColumnsWidth(0, int32_t(displayOrder.size()), 0) > nAcross();
    if (scrolls || column == fillColumn || nFindInColumnOrder(fillColumn) < nFindInColumnOrder(column)) return false;
  }
  const int32_t fillWidth = fill->nWidth() - newWidth + oldWidth;
  if (fillWidth < fill->nMinimumWidth()) return false;
  if (!force) own->SetWidth(newWidth);
  fill->SetWidth(fillWidth);
  if (!bHasLiveWindow()) return true;
  InvalidateHeader();
  ui::Rect changed = Oriented({nColumnsWidth(0, nFindInColumnOrder(column), 0) - nHorizontalOffset(), 0,
                               nAcross(), horizontal ? nTableWidth() : nTableHeight()});
  Invalidate(&changed, 0);
  return true;
}

// The columns' extent changed: the sideways scroll bar follows it.
void CTable::ApplyColumnWidth(int32_t, int32_t) noexcept {
  if (!hWnd()) return;
  UpdateScrollBars();
  PlaceEditors(false);
  PlaceSearchBox();
  Invalidate(nullptr, 0);
}

void CTable::OnTableMouseMove(int32_t x, int32_t y, bool* handled) noexcept {
  *handled = bHeaderTakesMove(x, y);
  if (!*handled) TrackPointerTooltip(x, y);
}

bool CTable::bHeaderTakesMove(int32_t x, int32_t y) noexcept {
  if (headerMouseState == kHeaderResizing) {
    ColumnResizeStep(x, y);
    return true;
  }
  if (headerMouseState == kHeaderDraggingRow) {
    RowHeightStep(x, y);
    return true;
  }
  if (headerMouseState == kHeaderMenuPressed) return true;
  int32_t column = -1;
  if (headerMouseState == kHeaderTitlePressed || headerMouseState == kHeaderMovingColumn) {
    // A title drops only on the titles, never on the column edges in the rows.
    const int32_t zone = nHeaderHitTest(x, y, &column);
    const bool overOther = (zone == kHitTitle || zone == kHitBorder) && column != pressedColumn;
    if (overOther && column != dropTargetColumn) DrawDropIndicator(pressedColumn, column, false);
    else if (!overOther && dropTargetColumn >= 0) DrawDropIndicator(pressedColumn, dropTargetColumn, true);
    SetHeaderMouseState(overOther ? kHeaderMovingColumn : kHeaderTitlePressed);
    return true;
  }
  if (nHitTest(x, y, &column) == kHitBorder) {
    resizedColumn = column;
    SetHeaderMouseState(kHeaderOverBorder);
    return true;
  }
  if (nRowSeparatorAt(x, y) >= 0) {
    SetHeaderMouseState(kHeaderOverRowBorder);
    return true;
  }
  if (headerMouseState != kHeaderTitlePressed) SetHeaderMouseState(kHeaderIdle);
  return false;
}

// The header shows the indicator on its next painting.
void CTable::DrawDropIndicator(int32_t, int32_t target, bool erase) noexcept {
  dropTargetColumn = erase ? -1 : target;
  if (hWnd()) InvalidateHeader();
}

bool CTable::bGetDropIndicatorRect(ui::Rect* rect) noexcept {
  const CTableColumn* moved = pGetColumn(pressedColumn);
  if (!moved || !pGetColumn(dropTargetColumn)) return false;
  const int32_t left = nColumnsWidth(0, nFindInColumnOrder(dropTargetColumn), 0) - nHorizontalOffset();
  *rect = Oriented({left, 0, left + moved->nWidth(), headerHeight});
  return true;
}

void CTable::OnCellAreaButtonUp(int32_t x, int32_t y, bool* handled) noexcept {
  *handled = bHeaderTakesRelease(x, y);
}

bool CTable::bHeaderTakesRelease(int32_t x, int32_t y) noexcept {
  if (headerMouseState == kHeaderResizing) {
    SetHeaderMouseState(kHeaderIdle);
    resizedColumn = -1;
    return true;
  }
  if (headerMouseState == kHeaderDraggingRow) {
    EndRowHeightDrag();
    return true;
  }
  return OnHeaderGestureEndAt(x, y) != 0;
}

int32_t CTable::OnHeaderGestureEndAt(int32_t x, int32_t y) noexcept {
  if (headerMouseState == kHeaderMenuPressed) {
    const ui::Rect button = MenuButtonRect();
    ui::Point corner{button.left, button.bottom};
    ui::ClientToScreen(hWnd(), &corner);
    ShowAutoMenuAt(corner.x, corner.y);
    SetHeaderMouseState(kHeaderIdle);
    return 1;
  }
  int32_t column = -1;
  const int32_t zone = nHitTest(x, y, &column);
  if (headerMouseState == kHeaderTitlePressed && zone == kHitTitle && column == pressedColumn) {
    SetHeaderMouseState(kHeaderIdle);
    pressedColumn = -1;
    OnHeaderSortClick(column);
    return 1;
  }
  return OnHeaderGestureEnd(zone == kHitNothing ? -1 : column);
}

// A title dragged onto another column's moves there; a title pressed and
// released on itself is a click.
int32_t CTable::OnHeaderGestureEnd(int32_t column) noexcept {
  const int32_t state = headerMouseState, pressed = pressedColumn;
  if (state != kHeaderTitlePressed && state != kHeaderMovingColumn) return 0;
  SetHeaderMouseState(kHeaderIdle);  // erases the drop indicator
  pressedColumn = -1;
  if (state == kHeaderMovingColumn && pGetColumn(column) && column != pressed) MoveColumnInOrder(column, pressed);
  return 1;
}
