// The display order of the columns, moves, swaps and the removal of a
// column with the renumbering of every stored column number.
#include <algorithm>
#include <utility>

#include "controls/lists/content/ListRow.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

namespace {

// A stored column number after column `removed` went away.
int32_t nRenumbered(int32_t number, int32_t removed) {
  // With column 3 removed, 5 becomes 4, 2 stays 2 and 3 becomes -1. A number already at -1 stays
  // there.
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

// Only the display order changes; column numbers stay. Both positions are read before the erase,
// so the source lands on the target's former position in either direction: in 0,1,2,3, moving 0 to
// target 2 gives 1,2,0,3, and moving 3 to target 1 gives 0,3,1,2.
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
  // The position is looked up while the column is still listed and counted, since the search is
  // bounded by columnCount.
  const size_t at = size_t(nFindInColumnOrder(column));
  removed->nReleaseReference();
  columns.erase(columns.begin() + column);
  if (at < displayOrder.size()) displayOrder.erase(displayOrder.begin() + std::ptrdiff_t(at));
  // Entries above the removed number move down to match the shortened columns vector: the order
  // 2,0,1 without column 0 becomes 2,1 and then 1,0.
  for (int32_t& number : displayOrder)
    if (number > column) --number;
  --columnCount;
}

// Row texts and cells are indexed by column number, so the rows are emptied before the numbers
// shift.
void CTable::PrepareColumnRemoval(int32_t) noexcept {
  CancelRowAdd();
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
  // The saved sort's column numbers no longer hold.
  if (savedSort.present) ForgetSavedSort(0);
}

void CTable::RemoveGeneratedColumns() noexcept {
  // Going from the last column down, each removal shifts only numbers already visited.
  for (int32_t c = columnCount - 1; c >= 0; --c)
    if (columns[size_t(c)]->bIsGenerated()) DeleteColumn(c);
}

// The column objects trade numbers while displayOrder stays, so they also trade places on screen.
// The sort column follows its object, and the row contents are exchanged to match.
void CTable::SwapColumns(int32_t first, int32_t second) noexcept {
  if (!pGetColumn(first) || !pGetColumn(second)) return;
  std::swap(columns[size_t(first)], columns[size_t(second)]);
  if (sortColumn == first) sortColumn = second;
  else if (sortColumn == second) sortColumn = first;
  InvalidateHeader();
  SwapRowCells(first, second);
  Invalidate(nullptr, 0);
}

// The rows held in memory (a browsing table holds only its shown rows)
// and the calculation rows exchange the two cells, texts and attributes.
void CTable::SwapRowCells(int32_t first, int32_t second) noexcept {
  int32_t from = 0, to = nGetRowCount();
  // The range is cut to the shown rows: with first visible row 40 and 15 visible rows it is 40 to
  // 54, or less at the table's end.
  if (fillMode == kFillBrowse) {
    from = std::max(nFirstVisibleRow(), 0);
    to = std::min(from + nVisibleRows(), to);
  }
  for (int32_t row = from; row < to; ++row) {
    CListRow* record = pGetRowRecord(row);
    if (!record) continue;
    SwapPieces(row, first, second);
    auto* data = dynamic_cast<CTableRowData*>(record->attachment.get());
    if (!data) continue;
    try {
      const size_t last = size_t(std::max(first, second));
      // Attributes may cover fewer columns than the table has: swapping 1 and 4 in a row holding 2
      // cells first grows it to 5.
      if (data->cells.size() <= last) data->cells.resize(last + 1);
    } catch (...) {
      continue;
    }
    std::swap(data->cells[size_t(first)], data->cells[size_t(second)]);
  }
  for (STableCalculationRow& total : calculation)
    if (pCellAt(total.cells, first) && pCellAt(total.cells, second))
      std::swap(total.cells[size_t(first)], total.cells[size_t(second)]);
}

// The row's text with two pieces exchanged; pieces past them stay.
void CTable::SwapPieces(int32_t row, int32_t first, int32_t second) noexcept {
  const std::u16string* old = pszGetRowText(row);
  if (!old) return;
  const int32_t held = int32_t(std::count(old->begin(), old->end(), u'\t')) + 1;
  // The line is widened so that both pieces have a place: swapping 0 and 3 in a text of 2 pieces
  // builds 4, with the first piece ending up last.
  const int32_t pieces = std::max({held, first + 1, second + 1});
  std::u16string line;
  for (int32_t c = 0; c < pieces; ++c) {
    if (c) line += u'\t';
    line += PieceOf(old, c == first ? second : c == second ? first : c);
  }
  // A browsing table's text is put straight into the row record instead of going through
  // SetRowText. This comes after the loop, which still reads the old text.
  if (fillMode != kFillBrowse) return SetRowText(row, line);
  pGetRowRecord(row)->itemData = std::move(line);
}

void CTable::ClearRows() noexcept { DeleteAll(); }

// Calculations are marked stale before the rows go, so code that runs during the removal already
// finds them marked.
void CTable::ClearAllRows() noexcept {
  MarkCalculationsStale();
  ClearRows();
}

void CTable::InvalidateHeader() noexcept { Invalidate(&headerRect, 0); }
