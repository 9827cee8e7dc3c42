// Taps in a table's cell area and in its editors: the row is selected
// through the list base, and by the selection mode a cell is entered for
// editing; a double tap on a row runs the table's action.
#include "controls/lists/combo/ComboBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

int32_t CTable::nRowAtPoint(int32_t x, int32_t y) noexcept {
  const ui::Point along = horizontal ? ui::Point{y, x} : ui::Point{x, y};
  if (along.y >= (horizontal ? nTableWidth() : nTableHeight()) || along.y < headerHeight) return -1;
  int32_t row = nRowFromPoint(along.x, along.y - headerHeight);
  if (row >= nGetRowCount()) return -1;
  // A cell under a merged cell above belongs to the merged block's top row.
  if (mergedCells && row > 0)
    for (const int32_t column = nColumnAtX(along.x, row); row > 0 && bIsCoveredFromAbove(row, column);) --row;
  return row;
}

void CTable::OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t, uint32_t modifiers) noexcept {
  if (bStartRowHeightDrag(x, y)) return;
  int32_t row = nRowAtPoint(x, y);
  lastClickPoint = {x, y};
  clickedRow = row;
  const int32_t column = nColumnAtX(horizontal ? y : x, row);
  if (!bSelectionEnabled()) return;
  if (row < 0 && (!editing || x < 1)) return;
  // A tap below the rows leaves the row being added towards the row after it.
  if (row < 0 && rowBeingAdded >= 0 && bShowsAddRowPlaceholder()) row = nDisplayedRowCount();
  nAddReference();
  // A locked cell of a row that may be entered still selects its row.
  if (row >= 0 && bCellNotEnterable(row, column)) {
    if (!bRowNotEnterable(row) && !bIsRowSelected(row)) bCellClick(row, column, modifiers);
    nReleaseReference();
    return;
  }
  if (!bCheckBoxClick(row, column, x, y, modifiers) && !bImageColumnClick(row, column) &&
      bCellClick(row, column, modifiers))
    ShowWholeRowInEdit();
  nReleaseReference();
}

// A tap that puts the page's last row, partly shown, in edit scrolls it in whole.
void CTable::ShowWholeRowInEdit() noexcept {
  const int32_t row = nCaretRow();
  if (!editing || !hWnd() || row < 0 || row != nFirstVisibleRow() + nVisibleRows() - 1 || bIsRowFullyVisible(row)) return;
  EnsureRowVisible(row);
  PlaceEditors(false);
}

bool CTable::bCellClick(int32_t row, int32_t column, uint32_t modifiers) noexcept {
  const bool selected = row >= 0 && bIsRowSelected(row);
  const bool focused = bHasFocus();
  const bool editable = bColumnCanEdit(column, kByClick);
  const int32_t mode = nSelectionMode();
  if (editing) {
    if (mode == 5) {
      if (row < 0) {
        if (editColumn >= 0 && bEnterCell(nCaretRow(), editColumn, kByClick)) ActivateEditor(editColumn, false);
        return false;
      }
      if (row != nCaretRow() &&
          !bMoveRowInEdit(kMakeCurrent, row, kMoveNoReentry | kMoveCellProperties | (focused ? 0u : kMoveKeepCell)))
        return false;
      const int32_t kept = bColumnCanEdit(editColumn, kByClick) ? editColumn : nNextEditableColumn(editColumn, kByClick);
      const int32_t target = editable ? column : kept;
      if (target == editColumn && column == target) return true;
      if (!bLeaveCurrentCell(nCaretRow(), target, true) && target != editColumn) return false;
      if (bEnterCell(nCaretRow(), target, kByClick)) ActivateEditor(target, false);
      return true;
    }
    if (!bLeaveCurrentCell(row, column, true)) return false;
    EndEdit();
  }
  RunSelectionAction(row, modifiers);
  if (!bHasLiveWindow()) return false;
  const bool ready = !editing && editable && focused && bCanEdit(kByKey);
  if (mode == 5) {
    if (editing) return true;
    if (!bCanEdit(kByClick)) return false;
    return column < 0 ? bStartEdit(kByClick) : bStartEditAt(column, kByClick);
  }
  if (mode == 4 && ready && selected && SelectedRows().size() <= 1) {
    if (!bStartEditAt(column, kByClick)) return false;
    OpenComboOnButton(row, column, lastClickPoint.x, lastClickPoint.y);
    return true;
  }
  if (mode == 3 && ready && selected) {
    if (!bStartEditAt(column, kByClick)) return false;
    OpenComboOnButton(row, column, lastClickPoint.x, lastClickPoint.y);
    ForwardClickToEditor(column, lastClickPoint.x, lastClickPoint.y, ui::WM_LBUTTONDOWN);
  }
  return true;
}

// The drop button stands at the cell's right end.
void CTable::OpenComboOnButton(int32_t row, int32_t column, int32_t x, int32_t y) noexcept {
  auto* combo = dynamic_cast<CComboBox*>(pEditorOf(column));
  if (!combo || !editing || row != nCaretRow()) return;
  const ui::Rect cell = GetCellRect(row, nFindInColumnOrder(column));
  const ui::Rect button{cell.right - combo->nButtonWidth, cell.top, cell.right, cell.bottom};
  if (x >= button.left && x < button.right && y >= button.top && y < button.bottom)
    combo->bOpenDropDown(CComboBox::kOpenByTap);
}

bool CTable::bAcceptsDoubleClick() noexcept { return !pszBaseText6.empty(); }

void CTable::RunDoubleClickAction(int32_t x, int32_t y) noexcept { OnDoubleClickAt(x, y); }

void CTable::OnDoubleClickAt(int32_t x, int32_t y) noexcept {
  if (!pszBaseText6.empty() && nRowAtPoint(x, y) >= 0) RunAction();
}

// The tap that started the edit places the caret: it is replayed on the
// editor at the same point.
void CTable::ForwardClickToEditor(int32_t column, int32_t x, int32_t y, uint32_t message) noexcept {
  auto* edit = dynamic_cast<CEdit*>(pEditorOf(column));
  if (!edit) return;
  ui::Point point{x, y};
  ui::MapPoints(hWnd(), edit->hWnd(), &point, 1);
  const int32_t at = ui::MakeLParam(point.x, point.y);
  ++clickForwarding;
  ui::SendMessage(edit->hWnd(), message, 1, at);
  ui::SendMessage(edit->hWnd(), message + 1, 0, at);
  --clickForwarding;
}

// A tap on an editor: an editor of another column is entered; the tap on
// the edit column's own editor is the editor's.
int32_t CTable::nClickInEditor(int32_t column, int32_t* handled) noexcept {
  const bool focused = bHasFocus();
  if (focused && editing && column == editColumn) return 0;
  if (focused && editing && !bLeaveCurrentCell(nCaretRow(), column, true)) {
    *handled = 1;
    return 0;
  }
  if (!focused) {
    if (!editing && nSelectionMode() == 5) editing = 1;
    if (!bCheckRowBeforeEdit() || !bRunTableEvent(kEventRowEntry)) {
      *handled = 1;
      return 0;
    }
  }
  if (!bEnterCell(nCaretRow(), column, kByClick)) {
    *handled = 1;
    return 0;
  }
  ActivateEditor(column, false);
  return 0;
}
