// What the table does when its window is destroyed while the object lives
// on (its position is saved, the edit ends and its rows go; its columns
// and their fields stay, and their editors are made again with the next
// window), and its columns' round when the window opens.
#include "controls/tables/table/Table.h"

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"

// The search box lives in the parent window: it goes with the table's.
void CTable::OnWindowDestroyed() noexcept {
  SavePositionAndSelection();
  editing = 0;
  DropSearchBox();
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

// Each column runs its editor's event 14 in creation order; an event that
// closed the window ends the round.
void CTable::OnColumnsRefresh() noexcept {
  CTableHold hold(this);
  CCompanionField::RunEvent14();
  for (size_t c = 0; c < columns.size() && bHasLiveWindow(); ++c)
    if (CField* cell = columns[c]->pCell()) cell->bRunEvent(kEventRegistered);
}
