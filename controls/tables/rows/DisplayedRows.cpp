// The rows a table shows besides its data rows: the add-row placeholder
// at the bottom, on which the user starts typing a new row, and the row
// being added to browsed rows; and the cells of every kind of row.
#include <algorithm>

#include "controls/tables/table/Table.h"

int32_t CTable::nDisplayedRowCount() noexcept {
  if ((fillMode == kFillBrowse || bShowsVariable()) && !Content().bBound()) return 0;
  const int32_t stored = CListBox::nGetRowCountWithExtra();
  if (bShowsAddRowPlaceholder() && !extraFirstRow) return stored + 1;
  return stored + (rowBeingAdded >= 0 ? 1 : 0);
}

int32_t CTable::nDisplayedRowCountWithCalc() noexcept {
  const int32_t rows = nDisplayedRowCount();
  return calculationRows && bHasShownColumnCalculation() && !bandSeparate ? rows + 3 : rows;
}

bool CTable::bShowsAddRowPlaceholder() noexcept {
  if (!addRowPlaceholder || nState != kActive) return false;
  const int32_t mode = nSelectionMode();
  if (mode < 3 || mode > 5 || bAllColumnsReadOnly(false, kByKey)) return false;
  return fillMode == kFillByProgram || !bAllColumnsReadOnly(true, kByKey);
}

void CTable::SetAddRowPlaceholderOption(int32_t option) noexcept {
  const bool shown = bShowsAddRowPlaceholder();
  addRowPlaceholder = option;
  if (bShowsAddRowPlaceholder() == shown) return;
  RefreshAfterChange(0, -1, true);
  Invalidate(nullptr, 0);
}

bool CTable::bIsAddRowPlaceholder(int32_t row) noexcept {
  if (row < 0 || rowBeingAdded >= 0 || extraFirstRow) return false;
  if (calculationRows && pCalculationRow(row)) return false;
  return bShowsAddRowPlaceholder() && nDisplayedRowCount() == row + 1;
}

void CTable::SetCurrentItem(int32_t row) noexcept {
  if (!bIsAddRowPlaceholder(row)) return SetCurrentAndSelect(row);
  ClearSelectionMarks();
  SetCurrentRow(row);
}

bool CTable::bIsEmpty() noexcept {
  const int32_t rows = nDisplayedRowCount();
  return rows == 0 || (rows <= 1 && bShowsAddRowPlaceholder());
}

std::vector<STableCell>* CTable::pGetRowCells(int32_t row) noexcept {
  if (bIsAddRowPlaceholder(row)) return nullptr;
  if (calculationRows && pCalculationRow(row)) {
    if (recomputePending) RecalculateAll();
    return &pCalculationRow(row)->cells;
  }
  // The row being added of browsed rows answers its own record's text.
  const std::u16string* text = row >= 0 && row < nGetRowCount() ? pszGetRowText(row) : nullptr;
  if (!text) return nullptr;
  ResizeCellArray(rowCells, nColumnCount());
  for (int32_t c = 0; c < int32_t(rowCells.size()); ++c) rowCells[size_t(c)].value.SetString(PieceOf(text, c).c_str());
  return &rowCells;
}

CTypedValue* CTable::pCellValue(int32_t column, int32_t row) noexcept {
  if (column < 0) return nullptr;
  if (bIsAddRowPlaceholder(row)) return &spareCellValue;
  RequestColumnCalculation(column, row);
  std::vector<STableCell>* cells = pGetRowCells(row);
  STableCell* cell = cells ? pCellAt(*cells, column) : nullptr;
  return cell ? &cell->value : nullptr;
}

CTypedValue* CTable::pWritableCellValue(int32_t column, int32_t row) noexcept {
  return bIsAddRowPlaceholder(row) ? nullptr : pCellValue(column, row);
}

int32_t CTable::nDataRowsInRange(int32_t count, int32_t first) noexcept {
  int32_t rows = count;
  const int32_t displayed = nDisplayedRowCount();
  const auto inRange = [&](int32_t row) { return row >= first && row < first + count; };
  if (bShowsAddRowPlaceholder() && rowBeingAdded < 0) {
    if (count > 0 && inRange(displayed - 1)) --rows;
  } else if (rowBeingAdded >= 0 && inRange(rowBeingAdded)) {
    --rows;
  }
  // The calculation rows counted with the rows follow the last one.
  if (nDisplayedRowCountWithCalc() > displayed) rows -= std::clamp(first + count - displayed, 0, 3);
  return std::max(rows, 1);
}
