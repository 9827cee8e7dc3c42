// What a change of the table's size does to its columns: the header
// follows the width, the weighted columns share the change from the design
// width, or else the fill column takes the room left.
#include <algorithm>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

CTable::SWidthShares CTable::ShareWidth(int32_t d) const noexcept {
  SWidthShares result;
  result.shares.assign(size_t(columnCount), 0);
  int64_t weights = 0;
  for (const CTableColumn* column : columns)
    if (column->visible) weights += column->widthWeight;
  if (weights == 0) return result;
  int64_t sum = 0;
  for (int32_t c = 0; c < columnCount; ++c) {
    const CTableColumn* column = columns[size_t(c)];
    if (!column->visible) continue;
    result.shares[size_t(c)] = int32_t(int64_t(d) * column->widthWeight / weights);
    sum += result.shares[size_t(c)];
  }
  result.sign = d < 1 ? -1 : 1;
  result.remainder = int32_t(d < 1 ? sum - d : d - sum);
  return result;
}

void CTable::AnchorColumns(int32_t d) noexcept {
  if (resizingGuard) return;
  const SWidthShares shares = ShareWidth(d);
  bool changed = false;
  int32_t j = 0;
  for (int32_t c = 0; c < columnCount; ++c) {
    CTableColumn* column = columns[size_t(c)];
    if (!column->visible || column->widthWeight == 0) continue;
    const int32_t width = column->baseWidth + shares.shares[size_t(c)] + (j++ < shares.remainder ? shares.sign : 0);
    if (std::max(width, column->nMinimumWidth()) == column->nWidth()) continue;
    column->SetWidth(width);
    changed = true;
  }
  if (!changed) return;
  if (editing) PlaceEditors(false);
  Invalidate(nullptr, 0);
}

bool CTable::bFillColumnTakesRoom() const noexcept {
  const CTableColumn* fill = pGetColumn(fillColumn);
  if (!fill || !fill->visible) return false;
  return std::none_of(columns.begin(), columns.end(),
                      [](const CTableColumn* column) { return column->visible && column->widthWeight != 0; });
}

void CTable::FitFillColumn() noexcept {
  CTableColumn* fill = pGetColumn(fillColumn);
  if (!bFillColumnTakesRoom() || resizingGuard) return;
  const int32_t total = nColumnsWidth(0, columnCount, 0);
  if (total > nAcross() + 1) return;
  fill->SetWidth(fill->nWidth() + nAcross() - total);
}

void CTable::OnClientSize(int32_t width, int32_t height) noexcept {
  CListBox::OnClientSize(width, height);
  UpdateHeaderRect();
  FitFillColumn();
  AnchorColumns(nWidth - nBaseWidth);
}
