// Rows added to a table that browses a data file: the new row stands after
// the file's rows, with a record of its own, until its record is written
// or the add is cancelled; and the deletion of a row, which only drops
// the row being added, takes a written row's record with it and keeps the
// selection on a row in memory; a row whose record cannot be deleted
// stays, its error pending.
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "controls/lists/content/ListRow.h"
#include "controls/lists/content/ListSource.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/tree/HierarchicalTable.h"

bool CTable::bIsRowBeingAdded(int32_t row) const noexcept {
  return row >= 0 && fillMode == kFillBrowse && row == rowBeingAdded;
}

int32_t CTable::nGetRowCountWithExtra() noexcept {
  return CListBox::nGetRowCountWithExtra() + (fillMode == kFillBrowse && rowBeingAdded >= 0 ? 1 : 0);
}

CListRow* CTable::pGetSpecialRowRecord(int32_t row) noexcept {
  return bIsRowBeingAdded(row) ? newRowRecord : nullptr;
}

int32_t CTable::nAddRowBrowsing(const RowValues& values, uint32_t flags) noexcept {
  if (!pDataFileSource() || rowBeingAdded >= 0 || nGetControlType() == CHierarchicalTable::kControlType) return -1;
  const int32_t displayed = nGetDisplayRowCount();
  BeginRowAdd(values, displayed);
  if (rowBeingAdded < 0) return -1;
  if (!(flags & kAddKeepsFocus)) FocusNewRow(rowBeingAdded);
  return rowBeingAdded;
}

// The browsed rows cannot open a gap among the file's rows: a row goes
// after them, and an insertion before one of them is refused.
int32_t CTable::nInsertRowBrowsing(const RowValues& values, int32_t position, uint32_t flags) noexcept {
  if (nGetControlType() == CHierarchicalTable::kControlType || rowBeingAdded >= 0) return -1;
  if (std::max(position, 0) < nGetDisplayRowCount()) return -1;
  return nAddRowBrowsing(values, flags);
}

void CTable::BeginRowAdd(const RowValues& values, int32_t position) noexcept {
  std::u16string text;
  if (!WriteRowText(values, size_t(std::max(nColumnCount(), 0)), text)) return;
  newRowRecord = new (std::nothrow) CListRow(&Content(), std::move(text), listsource::kNoPosition);
  if (!newRowRecord) return;
  rowBeingAdded = position;
  // Its cells are new: leaving the row writes them.
  rowModified = 1;
  RefreshAfterChange(0, -1, true);
  if (hWnd()) Invalidate(nullptr, 0);
}

void CTable::CancelRowAdd() noexcept {
  if (fillMode == kFillMemory || rowBeingAdded < 0) return;
  rowBeingAdded = -1;
  if (newRowRecord) newRowRecord->Release();
  newRowRecord = nullptr;
  rowModified = 0;
  if (nCaretRow() >= nGetRowCount()) SetCurrentRow(nGetRowCount() - 1);
  RefreshAfterChange(0, -1, true);
  if (hWnd()) Invalidate(nullptr, 0);
}

void CTable::EndRowAddWritten() noexcept {
  const int32_t row = rowBeingAdded;
  CancelRowAdd();
  // The new record takes its place among the file's rows; the edit goes on.
  CListBox::nBoundOperation(kRefillNoSelection, nullptr, nullptr);
  if (nGetRowCount() > 0) SetCurrentAndSelect(std::min(row, nGetRowCount() - 1));
  if (editing) PlaceEditors(true);
}

void CTable::FocusNewRow(int32_t row) noexcept {
  if (row != nCaretRow()) {
    if (nSelectionMode() != 0) SetCurrentAndSelect(row);
    else SetCurrentRow(row);
  }
  if (hWnd()) EnsureRowVisible(row);
}

bool CTable::bDeleteRow(int32_t row) noexcept {
  MarkCalculationsStale();
  if (bIsRowBeingAdded(row)) {
    if (editing) EndEdit();
    CancelRowAdd();
    return true;
  }
  // Merges across the row would leave the cells around it covered.
  UnmergeRowVertically(row);
  if (fillMode == kFillBrowse) return bDeleteBrowsedRow(row);
  if (fillMode == kFillMemory && !bDeleteRecordOfRow(row)) return false;
  return bDeleteRowInMemory(row);
}

// The file is placed on the row's record first: a record gone behind the
// table raises 10068; the file's own refusal is left for the program.
bool CTable::bDeleteBrowsedRow(int32_t row) noexcept {
  IListSource* source = pDataFileSource();
  if (!source) {
    SetPendingError(kErrNoDatabaseContext, pszGetName());
    return false;
  }
  if (!bPositionOnRecordOrRaise(source, row)) return false;
  if (CListBox::bDeleteRow(row)) return true;
  KeepSourceError(source);
  return false;
}

bool CTable::bDeleteRowInMemory(int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  const bool edited = editing && row == nCaretRow();
  // Cells that always take input keep taking it on the row that follows.
  const bool resumes = edited && nSelectionMode() == 5;
  if (edited) EndEdit();
  const bool selected = edited || (!bMultipleSelection() && bIsRowSelected(row));
  if (!CListBox::bDeleteRow(row)) return false;
  const int32_t count = nGetRowCount();
  // The row that takes its place, or the one before at the end.
  if (selected && count > 0) SetCurrentAndSelect(row < count ? row : count - 1);
  if (resumes && count > 0) bResumeEdit();
  // A row in edit after the one deleted moves up: its editors follow it.
  else if (editing && nSelectionMode() == 5 && nCaretRow() >= row) PlaceEditors(true);
  return true;
}
