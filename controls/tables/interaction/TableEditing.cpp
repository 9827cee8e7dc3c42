// Editing a table's rows: the selection modes that allow input, beginning
// and ending the edit of the current row, entering and leaving cells, the
// row moves made while a row is in edit, and the language events that
// guard each of these moves. Any event may close the window: after an
// event whose window is gone nothing of the table is touched.
#include <span>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kStateNormal = 0, kStateReadOnly = 1;
// kRefused: the code asked for the focus elsewhere; kAnsweredFalse: it
// returned False or a 4-byte integer 0, which only the entry events heed.
enum EventOutcome : int32_t { kWindowGone = -1, kRefused = 0, kAccepted = 1, kAnsweredFalse = 2 };

bool bAnswersNo(const CTypedValue& answer) noexcept {
  const uint32_t type = answer.nLowType();
  int32_t number = 1;
  return (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) && answer.nGetInt32(&number) == 0 &&
         number == 0;
}

// Runs an event of the table or of a column's field, the arguments given
// to its code. The pending focus request is kept aside and put back; a
// new request refuses (and stays), and so does a window that the event
// closed. The entry points hold the table, so it outlives the window.
EventOutcome RunGuarded(CTable* table, CField* runner, uint32_t event, std::span<const CTypedValue> arguments = {}) {
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  CTypedValue answer;
  runner->RunEvent(event, &answer, arguments);
  if (!table->bHasLiveWindow()) return kWindowGone;
  if (bHasPendingFocusRequest()) return kRefused;
  PutPendingFocusRequest(taken);
  return bAnswersNo(answer) ? kAnsweredFalse : kAccepted;
}

}  // namespace

bool CTable::bRunTableEvent(uint32_t event) noexcept { return RunGuarded(this, this, event) == kAccepted; }

bool CTable::bRunColumnEvent(CField* cell, uint32_t event, std::span<const CTypedValue> arguments) noexcept {
  return RunGuarded(this, cell, event, arguments) == kAccepted;
}

int32_t CTable::nSelectionMode() noexcept {
  if (nState == kStateNoSelection) return 0;
  if (alwaysInput) {
    return nState != kStateNormal || bAllColumnsReadOnly(true, kByKey) ? 3 : 5;
  }
  const int32_t mode = selectionOverride ? 0 : storedSelectionMode;
  if (nState == kStateNormal) return mode;
  if (mode == 3) return 1;
  if (mode == 4) return 2;
  if (mode == 5) return 0;
  return mode;
}

void CTable::SetSelectionMode(int32_t mode) noexcept {
  constexpr int32_t kLegacy[] = {5, 3, 4};
  const int32_t stored = mode >= 0 && mode <= 2 ? kLegacy[mode] : mode;
  const auto multiple = [](int32_t m) { return m == 2 || m == 4; };
  const bool shown = bShowsAddRowPlaceholder();
  if (multiple(storedSelectionMode) != multiple(stored)) ClearSelectionMarks();
  selectionOverride = 0;
  selectionMode = storedSelectionMode = stored;
  if (bShowsAddRowPlaceholder() == shown) return;
  RefreshAfterChange(0, -1, true);
  Invalidate(nullptr, 0);
}

namespace {

// The cell kinds whose cells are only shown, never edited in place.
bool bEditsInPlace(uint32_t kind) noexcept {
  switch (kind) {
    case CTableColumn::kStaticCell:
    case CTableColumn::kImageCell:
    case CTableColumn::kGaugeCell:
    case CTableColumn::kDrawnCell:
    case CTableColumn::kDialogCell:
    case CTableColumn::kStarsCell: return false;
    default: return true;
  }
}

}  // namespace

bool CTable::bColumnCanEdit(int32_t column, int32_t) noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* cell = own ? own->pCell() : nullptr;
  if (!cell || !own->visible) return false;
  return bEditsInPlace(own->nCellKind()) && cell->nState == kStateNormal;
}

bool CTable::bCanEdit(int32_t how) noexcept {
  if (how == 4) return nState == kStateNormal || nState == kStateReadOnly;
  const int32_t mode = nSelectionMode();
  if (nState != kStateNormal || mode < 3 || mode > 5) return false;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (bColumnCanEdit(c, how)) return true;
  return false;
}

// The walks pass over a column that takes no input and, on the current
// row, a cell that cannot be entered or is covered by a merged cell.
bool CTable::bCanWalkInto(int32_t column, int32_t how) noexcept {
  const int32_t row = nCaretRow();
  return bColumnCanEdit(column, how) && !bCellNotEnterable(row, column) && !bCellCovered(row, column);
}

int32_t CTable::nNextEditableColumn(int32_t column, int32_t how) noexcept {
  const int32_t from = column < 0 ? 0 : nFindInColumnOrder(column) + 1;
  for (int32_t at = std::max(from, 0); at < int32_t(displayOrder.size()); ++at)
    if (bCanWalkInto(displayOrder[size_t(at)], how)) return displayOrder[size_t(at)];
  return -1;
}

int32_t CTable::nPreviousEditableColumn(int32_t column, int32_t how) noexcept {
  const int32_t from = column < 0 ? int32_t(displayOrder.size()) - 1 : nFindInColumnOrder(column) - 1;
  for (int32_t at = from; at >= 0; --at)
    if (bCanWalkInto(displayOrder[size_t(at)], how)) return displayOrder[size_t(at)];
  return -1;
}

bool CTable::bBeginRowEdit(int32_t column) noexcept {
  if (editing) {
    PlaceEditors(false);
    return true;
  }
  editing = 1;
  rowTookEdits = false;
  ApplyCellProperties();
  Invalidate(nullptr, 0);
  PlaceEditors(true);
  if (column < 0) editing = 0;
  else ActivateEditor(column, false);
  return true;
}

void CTable::EndEdit() noexcept {
  // The search box searched the rows as they were shown.
  CloseSearchBox();
  if (!editing) return;
  RestoreCellProperties();
  editing = 0;
  PlaceEditors(false);
  editColumn = -1;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (CField* editor = pEditorOf(c); editor && bColumnCanEdit(c, kByKey)) ui::ShowWindow(editor->hWnd(), ui::SW_HIDE);
  if (nSelectionMode() == 5) ClearSelectionMarks();
  SetFocusToTable();
}

bool CTable::bStartEditAt(int32_t column, int32_t how) noexcept {
  if (!bCanEdit(how)) return false;
  if (editing) {
    PlaceEditors(false);
    return true;
  }
  editing = 1;
  startingEdit = 1;
  if (!bCheckRowBeforeEdit()) {
    editing = startingEdit = 0;
    return false;
  }
  const EventOutcome entry = RunGuarded(this, this, kEventRowEntry);
  if (entry == kWindowGone) return false;
  if (entry == kAccepted && bEnterCell(nCaretRow(), column, how)) {
    editing = startingEdit = 0;
    if (bCanEdit(how)) bBeginRowEdit(editColumn);
    return true;
  }
  if (!bHasLiveWindow()) return false;
  startingEdit = 0;
  if (entry == kAnsweredFalse) {
    editing = 0;
    return false;
  }
  // Code that sent the focus to the table or to one of its columns
  // starts the edit there all the same.
  FocusRequest request;
  TakePendingFocusRequest(&request);
  PutPendingFocusRequest(request);
  int32_t target = -1;
  if (request.object == this) target = editColumn;
  for (int32_t c = 0; c < nColumnCount() && request.object && target < 0; ++c)
    if (pGetColumn(c)->pCell() == request.object) target = c;
  editing = 0;
  if (target >= 0 && bCanEdit(how)) bBeginRowEdit(target);
  return false;
}

bool CTable::bResumeEdit() noexcept {
  if (!bCanEdit(kByKey)) return false;
  return bBeginRowEdit(nNextEditableColumn(-1, kByKey));
}

bool CTable::bStartEdit(int32_t how) noexcept {
  return bStartEditAt(nNextEditableColumn(-1, how == kByClick ? kByClick : kByKey), how == kByClick ? kByClick : kByKey);
}

bool CTable::bEnterCell(int32_t row, int32_t column, int32_t how) noexcept {
  if (column == -1) column = editColumn >= 0 ? editColumn : nNextEditableColumn(-1, how);
  if (column < 0 || !bColumnCanEdit(column, how) || bCellNotEnterable(row, column) || bCellCovered(row, column))
    return false;
  CField* editor = pEditorOf(column);
  if (!editor || !ui::IsWindowEnabled(editor->hWnd())) return false;
  const int32_t saved = editColumn;
  editColumn = column;
  const EventOutcome entry = RunGuarded(this, editor, kEventCellEntry);
  if (entry == kWindowGone) return false;
  if (entry != kAccepted) {
    editColumn = saved;
    return false;
  }
  return true;
}

bool CTable::bLeaveCell(int32_t row, int32_t column, bool) noexcept {
  CField* editor = pEditorOf(column);
  if (column == -1 || !editor) return true;
  // The edit field's own checks of what was typed keep the user in it.
  if (auto* edit = dynamic_cast<CEdit*>(editor); edit && edit->bHasFocus() && !edit->bValidateOnExit()) return false;
  if (!skipCellExit) {
    const int32_t target = targetRow;
    targetRow = -1;
    const EventOutcome exit = RunGuarded(this, editor, kEventCellExit);
    if (exit == kWindowGone) return false;
    targetRow = target;
    if (exit == kRefused) return false;
  }
  // What was typed goes into the cell, so no edit is lost on leaving.
  if (bEditorModified(column)) WriteEditorToCell(editor, column, row);
  return true;
}

bool CTable::bLeaveCellForMove(int32_t row, int32_t column, int32_t newRow, int32_t newColumn, bool check) noexcept {
  if (row == newRow && column == newColumn) return false;
  if (!bLeaveCell(row, column, check)) return false;
  if (row == newRow && row != -1) return true;
  targetRow = newRow;
  return bCanLeaveRow(row, check);
}

bool CTable::bLeaveCurrentCell(int32_t newRow, int32_t newColumn, bool check) noexcept {
  int32_t column = editColumn;
  if (column == -1) {
    if (startingEdit) return true;
    column = 0;
  }
  return bLeaveCellForMove(nCaretRow(), column, newRow, newColumn == -1 ? column : newColumn, check);
}

bool CTable::bCanLeaveRow(int32_t row, bool check) noexcept {
  if (rowExitRunning) return true;
  // The row-exit code reads the row's record as the file holds it.
  if (IListSource* source = rereadRecord && row >= 0 && bShowsDataFile() ? pDataFileSource() : nullptr)
    bPositionOnRowRecord(source, row);
  rowExitRunning = 1;
  const EventOutcome exit = RunGuarded(this, this, kEventRowExit);
  if (exit == kWindowGone) return false;
  rowExitRunning = 0;
  if (exit == kRefused) return false;
  if (row < 0 || !check) return true;
  if (bAnyEditorModified()) FillEmptyCellsFromEditors(row);
  // A row whose record could not be written keeps the user and the edits.
  if (writeOnLeave && !WriteCurrentRow(0)) return false;
  rowTookEdits = false;
  return true;
}

void CTable::RunListMove(RowMove operation, int32_t rowArgument) noexcept {
  ++rowMoveRunning;
  switch (operation) {
    case kMakeCurrent: SetCurrentItem(rowArgument); break;
    case kNextRow: MoveNext(); break;
    case kPreviousRow: MovePrevious(); break;
    case kNextPage: MovePageDown(); break;
    case kPreviousPage: MovePageUp(); break;
    case kFirstRow: MoveFirst(); break;
    case kLastRow: MoveLast(); break;
  }
  --rowMoveRunning;
  // The editors follow the new current row with its values.
  PlaceEditors(true);
}

void CTable::OnCurrentRowMoved() noexcept {
  if (!editing || rowMoveRunning || placingEditors) return;
  if (nCaretRow() < 0) return EndEdit();
  PlaceEditorsWithCellProperties();
}

bool CTable::bMoveRowAndSelect(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept {
  if (editing && !(flags & kMoveKeepCell)) {
    targetRow = rowArgument;
    if (!bLeaveEditedField() || !bCanLeaveRow(nCaretRow(), true)) return false;
    if (operation == kMakeCurrent && rowArgument >= nGetRowCount()) return false;
  }
  // A table always in input leaves its row outside an edit too.
  if (!editing && alwaysInput && nSelectionMode() == 3 && !(flags & kMoveNoRowExit) && nCaretRow() >= 0 &&
      !bCanLeaveRow(nCaretRow(), false))
    return false;
  RunListMove(operation, rowArgument);
  if ((flags & kMoveCellProperties) && editing && cellProperties) PlaceEditorsWithCellProperties();
  if (flags & kMoveNoSelectionEvent) return true;
  const EventOutcome selection = RunGuarded(this, this, kEventRowSelection);
  return selection == kAccepted || selection == kAnsweredFalse;
}

int32_t CTable::nRowEntryAfterMove(uint32_t flags) noexcept {
  if (flags & kMoveKeepCell) ++skipCellExit;
  const EventOutcome entry = RunGuarded(this, this, kEventRowEntry);
  if (entry == kWindowGone) return entry;
  if (flags & kMoveKeepCell) --skipCellExit;
  return entry;
}

bool CTable::bMoveRowInEdit(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept {
  if (!bMoveRowAndSelect(operation, rowArgument, flags)) return false;
  if (!editing) return true;
  const int32_t entry = nRowEntryAfterMove(flags);
  if (entry == kWindowGone) return false;
  // A refused entry fails the move in every mode; mode 5 keeps its cell.
  if (entry != kAccepted) {
    if (nSelectionMode() == 5 && editColumn >= 0) bEnterCell(nCaretRow(), editColumn, kByReentry);
    return false;
  }
  return (flags & kMoveNoReentry) || bEnterCell(nCaretRow(), editColumn, kByReentry);
}

bool CTable::bRunSelectionEvent(uint32_t flags) noexcept {
  if (!CListBox::bRunSelectionEvent(flags)) return false;
  if (!alwaysInput || editing || nSelectionMode() != 3 || nCaretRow() < 0) return true;
  CTableHold hold(this);
  return RunGuarded(this, this, kEventRowEntry) != kWindowGone;
}

int32_t CTable::nColumnOfEditor(ui::Hwnd window) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (CField* editor = pEditorOf(c); editor && (editor->hWnd() == window || ui::IsDescendant(editor->hWnd(), window)))
      return c;
  return -1;
}

int32_t CTable::nColumnIndex(const CTableColumn* column) const noexcept {
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == column) return int32_t(c);
  return -1;
}

void CTable::SetFocusToTable() noexcept {
  if (editing && editColumn >= 0) {
    if (CField* editor = pEditorOf(editColumn)) ui::SetFocus(editor->hWnd());
    return;
  }
  // An edit ended by the focus moving away does not take it back.
  if (focusLeaving || (editing && nColumnOfEditor(ui::GetFocus()) >= 0)) return;
  if (hWnd()) ui::SetFocus(hWnd());
}

// A row of a bound table is read from its source before it is edited.
bool CTable::bCheckRowBeforeEdit() noexcept {
  if (!Content().bBound()) return true;
  return bReadRow(nCaretRow(), rereadRecord ? kReadReloads : 0);
}
