// The focus and a table: a table whose cells take input at once starts
// the edit of its current row when it gains the focus, and a table losing
// the focus leaves its edited cell, so what was typed goes to the row,
// and ends the edit without taking the focus back.
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

bool CTable::bTakesInputOrReadOnly() noexcept { return bIsEnabled() || bIsReadOnly(); }

bool CTable::bOwnsWindow(ui::Hwnd window) noexcept {
  return window && (window == hWnd() || nColumnOfEditor(window) >= 0 || (searchBox && window == searchBox->hWnd()));
}

bool CTable::bHasFocus() noexcept { return bOwnsWindow(ui::GetFocus()); }

bool CTable::bSelectionShown() noexcept { return bSelectionEnabled() && bSelectionPossible(); }

void CTable::OnFocusNotification(uint32_t flags, uint32_t, int32_t) noexcept {
  const int32_t row = nCaretRow();
  if (!hWnd() || row < 0 || ((flags & kFocusGained) && !bSelectionShown())) return;
  const ui::Rect rect = GetTableRowRect(row);
  Invalidate(&rect, 0);
}

bool CTable::bEnterHandler(int32_t reason) noexcept {
  CTableHold hold(this);
  return bFocusArriving(reason);
}

bool CTable::bLeaveHandler() noexcept {
  CTableHold hold(this);
  return bFocusLeaving();
}

bool CTable::bFocusArriving(int32_t reason) noexcept {
  if (clickForwarding) return true;
  if (!CListBox::bEnterHandler(reason)) return false;
  bool anyVisible = false;
  for (const CTableColumn* column : columns) anyVisible = anyVisible || column->visible;
  if (!anyVisible) return false;
  const bool inputAtOnce = nSelectionMode() == 5;
  if ((alwaysInput || inputAtOnce) && nCaretRow() >= 0 && !bKeepsPosition(reason) && nGetRowCount() > 0 &&
      bTakesInputOrReadOnly() && !rowEntryRunning && !rowExitRunning) {
    rowEntryRunning = 1;
    const bool accepted = bRunTableEvent(kEventRowEntry);
    if (!bHasLiveWindow()) return false;
    rowEntryRunning = 0;
    if (!accepted) return false;
  }
  return !inputAtOnce || bFocusStart(reason);
}

bool CTable::bFocusStart(int32_t reason) noexcept {
  if (!editing) {
    if (bKeepsPosition(reason)) return true;
    if (nGetRowCount() == 0 || !bIsEnabled() || bIsReadOnly() || nNextEditableColumn(-1, kByKey) < 0) return true;
    if (reason == kReasonWindow && nCaretRow() < 0) SetCurrentAndSelect(0);
    if (nCaretRow() < 0) return true;
    return bStartEdit(kByKey);
  }
  PlaceEditors(false);
  const int32_t column = reason == kReasonUser ? nNextEditableColumn(-1, kByKey) : editColumn;
  if (reason != kReasonSelect && column >= 0) ActivateEditor(column, reason == kReasonEnter);
  return true;
}

bool CTable::bFocusLeaving() noexcept {
  if (editing) {
    if (clickForwarding) return true;
    if (!bLeaveCurrentCell(-1, -1, true)) return false;
    ++focusLeaving;
    EndEdit();
    --focusLeaving;
  } else if (!bExitRowTakingInput()) {
    return false;
  }
  return CListBox::bLeaveHandler();
}

bool CTable::bExitRowTakingInput() noexcept {
  if (!alwaysInput || nCaretRow() < 0 || nGetRowCount() == 0 || !bTakesInputOrReadOnly()) return true;
  targetRow = -1;
  return bCanLeaveRow(nCaretRow(), false);
}

// The focus went from an editor to a window that is not the table's.
void CTable::OnEditorFocusLost(ui::Hwnd next) noexcept {
  if (!editing || focusLeaving || bOwnsWindow(next)) return;
  if (!bLeaveCurrentCell(-1, -1, true)) return;
  ++focusLeaving;
  EndEdit();
  --focusLeaving;
}

// A cell field given the focus: the edit moves to its column (the cell
// being left may keep the user), or starts there; a table that cannot
// edit keeps the focus itself.
bool CTable::bSelectColumnField(CField* field) noexcept {
  const int32_t column = nColumnOfEditorField(field);
  if (column < 0) return false;
  CTableHold hold(this);
  if (!editing) {
    if (!bStartEditAt(column, kByKey) && !editing && hWnd()) SetFocusToTable();
    return true;
  }
  if (column == editColumn) {
    ui::SetFocus(field->hWnd());
    return true;
  }
  const int32_t row = nCaretRow();
  if (bLeaveCellForMove(row, editColumn, row, column, true) && bEnterCell(row, column, kByKey) && editing)
    ActivateEditor(column, false);
  return true;
}
