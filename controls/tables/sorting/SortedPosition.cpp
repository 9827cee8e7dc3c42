// Where a new row belongs in rows kept sorted: a halving over the rows
// that compares each row met with the new values on the sort's keys.
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

int32_t CTable::nCompareRowWithKeys(const std::vector<SSortKey>& keys, const RowValues& values,
                                    int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return -1;
  for (const SSortKey& key : keys) {
    if (key.column < 0 || size_t(key.column) >= values.size()) continue;
    const int32_t compared =
        nCompareCells(CTableColumn::TextOf(values[size_t(key.column)]), CellText(key.column, row), key.column);
    if (compared) return key.ascending ? compared : -compared;
  }
  return 0;
}

// The opposite sign of the comparison above: positive when the row sorts
// after the values. A row that does not exist answers -1 in both.
int32_t CTable::nCompareRowWithValues(const std::vector<SSortKey>& keys, const RowValues& values,
                                      int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return -1;
  return -nCompareRowWithKeys(keys, values, row);
}

int32_t CTable::nSortedPosition(const std::vector<SSortKey>& keys, RowValues values) noexcept {
  const int32_t count = nGetRowCount();
  if (count <= 0) return 0;
  // The values compared in the form the rows hold them.
  for (CTypedValue& value : values) value.SetString(CTableColumn::TextOf(value).c_str());
  int32_t lo = 0, hi = count - 1, mid = hi / 2, compared = 0;
  for (;;) {
    compared = nCompareRowWithValues(keys, values, mid);
    if (compared == 0) return mid;
    if (compared > 0) hi = mid;
    else lo = mid;
    if (lo == hi) break;
    if (hi == lo + 1 && compared < 0) lo = mid = hi;
    else mid = (lo + hi) / 2;
  }
  return compared < 0 ? mid + 1 : mid;
}
