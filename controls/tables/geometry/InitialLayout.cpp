// The columns' widths as the description gave them: whether the user or
// the program changed one, and all of them given back.
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

bool CTable::bLayoutChanged() const noexcept {
  for (const CTableColumn* column : columns)
    if (column->nWidth() != column->nInitialWidth()) return true;
  return false;
}

int32_t CTable::nRestoreInitialLayout() noexcept {
  for (CTableColumn* column : columns) column->SetWidth(column->nInitialWidth());
  if (!hWnd()) return 0;
  PlaceEditors(false);
  PlaceSearchBox();
  Invalidate(nullptr, 0);
  UpdateScrollBars();
  return 0;
}
