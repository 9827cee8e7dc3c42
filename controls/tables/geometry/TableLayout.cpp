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

// The fill column takes the room the columns leave, or gives room back
// down to its minimum, unless the columns scroll sideways at the client
// width.
void CTable::FitFillColumn() noexcept {
  CTableColumn* fill = pGetColumn(fillColumn);
  if (!bFillColumnTakesRoom() || resizingGuard || bNeedSideScroll(nAcross())) return;
  const int32_t width = fill->nWidth();
  fill->SetWidth(width + nAcross() - nColumnsWidth(0, int32_t(displayOrder.size()), 0));
  if (fill->nWidth() == width || !bHasLiveWindow()) return;
  UpdateHorizontalExtent();
  if (editing) PlaceEditors(false);
  Invalidate(nullptr, 0);
}

// While the extent across the columns changes, the sideways scrolling
// test takes the columns that the fill column or the weights can fit as
// fitting.
void CTable::OnClientSize(int32_t width, int32_t height) noexcept {
  const int32_t across = horizontal ? height : width, guard = layoutGuard;
  if (across != laidOutAcross) layoutGuard = 1;
  laidOutAcross = across;
  CListBox::OnClientSize(width, height);
  UpdateHeaderRect();
  FitFillColumn();
  AnchorColumns(nWidth - nBaseWidth);
  layoutGuard = guard;
}
