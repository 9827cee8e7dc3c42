// What the table does when its window is destroyed while the object lives
// on: its position is saved, the edit ends and its rows go; its columns
// and their fields stay, and their editors are made again with the next
// window.
#include "controls/tables/table/Table.h"

void CTable::OnWindowDestroyed() noexcept {
  SavePositionAndSelection();
  editing = 0;
  searchBoxShown = 0;
  editColumn = -1;
  targetRow = -1;
  CancelRowAdd();
  for (STableCalculationRow& row : calculation) FreeCellArray(row.cells);
  FreeCellArray(rowCells);
  // The next window's band is computed again from its rows.
  if (calculationRows) recomputePending = 1;
  DeleteAll();
  ColumnsChanged();
}

// The placeholder left alone in an emptied table is the current row.
void CTable::AfterRowsCleared() noexcept {
  if (hWnd() && bIsAddRowPlaceholder(0)) SetCurrentRow(0);
}
