// The table's window operations that answer from its columns and rows by
// name or record: a column's state, a sort on one named column, a row
// deleted without an error object, the row of a record, and whether rows
// may be hidden.
#include <string>
#include <vector>

#include "controls/lists/content/ListRow.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

int32_t CTable::nColumnStateOfName(const std::u16string& name) const noexcept {
  const CTableColumn* column = pFindColumnByName(name);
  return column ? column->columnState : -1;
}

int32_t CTable::SortByColumnName(const std::u16string& name, bool ascending) noexcept {
  const int32_t column = nFindColumnIndex(name);
  if (!pGetColumn(column)) return -1;
  SortRows({{column, ascending}}, 0);
  return 1;
}

bool CTable::bDeleteRowNoError(int32_t row, uint32_t) noexcept { return bDeleteRow(row); }

int32_t CTable::nRowOfRecord(const CListRow* record) noexcept {
  if (!record) return -1;
  if (record == newRowRecord) return rowBeingAdded;
  for (int32_t row = 0; row < nGetRowCount(); ++row)
    if (pGetRowRecord(row) == record) return row;
  return -1;
}

bool CTable::bHiddenRowsPossible() const noexcept { return variableRowHeights != 0; }
