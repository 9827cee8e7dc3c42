// What a column editor tells the table: its value changed as the user
// typed (its own modification event has run), or it was set from outside.
// A change on the add-row placeholder first turns the placeholder into a
// real row, which goes again when nothing was entered in it.
#include "controls/lists/combo/ComboBox.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"

int32_t CTable::nColumnOfEditorField(const CField* editor) const noexcept {
  if (!editor) return -1;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (const CTableColumn* column = pGetColumn(c); column && column->pCell() == editor) return c;
  return -1;
}

// Flag 33 is a combo editor's choice of a row, any other a change.
void CTable::OnTemplateValueModified(CField* field, uint32_t flag) noexcept {
  if (flag == kEditorNotice) OnEditorNotice(field);
  else OnEditorChanged(field);
}

void CTable::OnTemplateValueSet(CField* field, uint32_t) noexcept {
  if (!placingEditors) OnEditorValueSet(field);
}

// A notice of the editor is handled as a change.
void CTable::OnEditorNotice(CField* editor) noexcept { OnEditorChanged(editor); }

// The editor's own event has run by the time it reports; the typed value
// reaches the cell when the cell is left, but a row committed from the
// placeholder takes it at once so that it is not taken for empty.
void CTable::OnEditorChanged(CField* editor) noexcept {
  if (editor && editor == searchBox) {
    nSearchFromSearchBox(sortColumn);
    return;
  }
  const int32_t column = nColumnOfEditorField(editor);
  const int32_t row = nCaretRow();
  if (column < 0 || !editing || row < 0) return;
  CTableHold hold(this);
  if (!bIsAddRowPlaceholder(row) || nCommitAddRowPlaceholder(row) != row || !bHasLiveWindow()) return;
  WriteEditorToCell(editor, column, row);
  if (nCaretRow() == row && editing) bKeepOrDropAddedRow(row);
}

int32_t CTable::OnEditorValueSet(CField* editor) noexcept {
  if (!editor || !editor->hWnd()) return -1;
  const int32_t column = nColumnOfEditorField(editor);
  if (column < 0) return nColumnCount();
  const int32_t row = nCaretRow();
  if (row < 0) return -1;
  if (bIsAddRowPlaceholder(row) && nCommitAddRowPlaceholder(row) != row) return -1;
  WriteEditorToCell(editor, column, row);
  const platform::ui::Rect cells = GetTableRowRect(row);
  Invalidate(&cells, 0);
  return row;
}

bool CTable::bRowCellsEmpty(int32_t row) noexcept {
  if (bIsAddRowPlaceholder(row)) return true;
  if (row < 0 || row >= nGetRowCount()) return false;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (!CellText(c, row).empty()) return false;
  return true;
}

// The new row takes the placeholder's place, selected; a table reading a
// data file gives the pending search value to the column of the key.
int32_t CTable::nCommitAddRowPlaceholder(int32_t row) noexcept {
  if (!bRowCellsEmpty(row)) return row;
  if (savedSort.present) ForgetSavedSort(0);
  const int32_t added = nAddRowFromText(u"", kAddCommitsPlaceholder);
  if (added < 0) return -1;
  if (fillMode == kFillByProgram && !bIsRowSelected(added)) nSelectRow(added);
  CTypedValue pending;
  const int32_t keyColumn = fillMode != kFillByProgram ? nFindColumnOfSearchKey(&pending) : -1;
  if (keyColumn >= 0 && !CTableColumn::TextOf(pending).empty()) {
    bWriteCellText(keyColumn, added, CTableColumn::TextOf(pending));
    const platform::ui::Rect cells = GetTableRowRect(added);
    Invalidate(&cells, 0);
  }
  return added;
}

bool CTable::bKeepOrDropAddedRow(int32_t row) noexcept {
  const bool keep = !bRowCellsEmpty(row);
  if (!keep) bDeleteRow(row);
  if (hWnd()) Invalidate(nullptr, 0);
  return keep;
}


// Enter on a Smartphone validates the row: the cell is left and, but for
// cells always taking input, the edit ends; a browsed row still being
// added goes.
void CTable::ValidateRowOnEnter(int32_t* result, CField* editor) noexcept {
  *result = 1;
  CTableHold hold(this);
  if (auto* combo = dynamic_cast<CComboBox*>(editor)) {
    combo->bCloseDropDown(CComboBox::kCloseByEnter);
    if (!bHasLiveWindow()) {
      *result = 0;
      return;
    }
  }
  const int32_t row = nCaretRow();
  if (!bLeaveCell(row, editColumn, true) || nSelectionMode() == 5) return;
  EndEdit();
  if (fillMode == kFillBrowse && bIsRowBeingAdded(nCaretRow())) bDeleteRow(nCaretRow());
}
