// The display order of the columns, moves, swaps and the removal of a
// column with the renumbering of every stored column number.
#include <algorithm>
#include <utility>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// A stored column number after column `removed` went away.
int32_t nRenumbered(int32_t number, int32_t removed) {
  if (number == removed) return -1;
  return number > removed ? number - 1 : number;
}

}  // namespace

int32_t CTable::nFindInColumnOrder(int32_t column) const noexcept {
  const size_t count = std::min(displayOrder.size(), size_t(std::max(columnCount, 0)));
  for (size_t at = 0; at < count; ++at)
    if (displayOrder[at] == column) return int32_t(at);
  return 0;
}

void CTable::MoveColumnInOrder(int32_t target, int32_t source) noexcept {
  if (!pGetColumn(target) || !pGetColumn(source)) return;
  const int32_t to = nFindInColumnOrder(target), from = nFindInColumnOrder(source);
  displayOrder.erase(displayOrder.begin() + from);
  displayOrder.insert(displayOrder.begin() + to, source);
  InvalidateHeader();
  Invalidate(nullptr, 0);
  if (!editing) return;
  PlaceEditors(false);
}

void CTable::RemoveColumnObject(int32_t column) noexcept {
  CTableColumn* removed = pGetColumn(column);
  if (!removed) return;
  const size_t at = size_t(nFindInColumnOrder(column));
  removed->nReleaseReference();
  columns.erase(columns.begin() + column);
  if (at < displayOrder.size()) displayOrder.erase(displayOrder.begin() + std::ptrdiff_t(at));
  for (int32_t& number : displayOrder)
    if (number > column) --number;
  --columnCount;
}

void CTable::PrepareColumnRemoval(int32_t) noexcept {
  resizedColumn = -1;
  if (nGetRowCount() > 0) ClearAllRows();
}

void CTable::DeleteColumn(int32_t column) noexcept {
  if (!pGetColumn(column)) return;
  PrepareColumnRemoval(column);
  RemoveColumnObject(column);
  ColumnsChanged();
  fillColumn = nRenumbered(fillColumn, column);
  resizedColumn = nRenumbered(resizedColumn, column);
}

void CTable::RemoveGeneratedColumns() noexcept {
  for (int32_t c = columnCount - 1; c >= 0; --c)
    if (columns[size_t(c)]->bIsGenerated()) DeleteColumn(c);
}

void CTable::SwapColumns(int32_t first, int32_t second) noexcept {
  if (!pGetColumn(first) || !pGetColumn(second)) return;
  std::swap(columns[size_t(first)], columns[size_t(second)]);
  if (sortColumn == first) sortColumn = second;
  else if (sortColumn == second) sortColumn = first;
  InvalidateHeader();
  Invalidate(nullptr, 0);
}

void CTable::ClearRows() noexcept { DeleteAll(); }

void CTable::ClearAllRows() noexcept {
  MarkCalculationsStale();
  ClearRows();
}

void CTable::InvalidateHeader() noexcept { Invalidate(&headerRect, 0); }
