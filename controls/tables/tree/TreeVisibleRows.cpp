// The rows of the hierarchical table that show, counted by branches: a
// shown collapsed node's rows below are skipped by its count, so a count
// costs the shown rows and the collapsed nodes it passes, never the rows
// hidden inside them. The shown rows above the first displayed row and in
// the whole table are kept until the tree changes.
#include <algorithm>

#include "controls/tables/tree/HierarchicalTable.h"

bool CHierarchicalTable::bRowHidden(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return node && !node->bIsShown();
}

void CHierarchicalTable::ForgetVisibleCounts() noexcept { visibleAbove_ = visibleTotal_ = -1; }

// The row after a shown row and, for a collapsed node, after its branch.
int32_t CHierarchicalTable::nPastShownRow(int32_t row) noexcept {
  const CTreeNode* node = pTreeNode(row);
  return row + 1 + (node && !node->bExpanded() ? node->descendants : 0);
}

// A hidden row's shown row is its highest collapsed ancestor.
int32_t CHierarchicalTable::nShownRowAtOrBefore(int32_t row) noexcept {
  while (row > 0 && bRowHidden(row)) row = nParentRow(row);
  return std::max(row, 0);
}

// Every row reached past a shown node shows too: it is a child of an
// expanded node, or a sibling of the node or of one of its ancestors. The
// row after a row without node is asked.
int32_t CHierarchicalTable::nCountShownFrom(int32_t from, int32_t to) noexcept {
  int32_t shown = 0, row = from;
  bool known = false;
  while (row < to) {
    if (!known && bRowHidden(row)) {
      row = nPastShownRow(nShownRowAtOrBefore(row));
      known = true;
      continue;
    }
    ++shown;
    known = pTreeNode(row) != nullptr;
    row = nPastShownRow(row);
  }
  return shown;
}

// Counted from the rows above the first displayed row when they are
// known, and kept for it.
int32_t CHierarchicalTable::nVisibleRowsBefore(int32_t row) noexcept {
  const int32_t count = nGetRowCount();
  row = std::clamp(row, 0, count);
  if (linksStale_) RelinkRows();
  if (count != visibleRowCount_) ForgetVisibleCounts();
  visibleRowCount_ = count;
  if (row == count && visibleTotal_ >= 0) return visibleTotal_;
  int32_t shown;
  if (visibleAbove_ >= 0 && row >= visibleAboveRow_) shown = visibleAbove_ + nCountShownFrom(visibleAboveRow_, row);
  else if (visibleAbove_ >= 0 && !bRowHidden(row)) shown = visibleAbove_ - nCountShownFrom(row, visibleAboveRow_);
  else shown = nCountShownFrom(0, row);
  if (row == count) visibleTotal_ = shown;
  if (row == nFirstVisibleRow()) visibleAboveRow_ = row, visibleAbove_ = shown;
  return shown;
}

int32_t CHierarchicalTable::nVisibleIndex(int32_t row) noexcept {
  return row < 0 || row >= nGetRowCount() || bRowHidden(row) ? -1 : nVisibleRowsBefore(row);
}

int32_t CHierarchicalTable::nShownRowsBetween(int32_t from, int32_t to) noexcept {
  if (!bHidesRows()) return to - from;
  return nVisibleRowsBefore(to) - nVisibleRowsBefore(from);
}

int32_t CHierarchicalTable::nStepShownRows(int32_t row, int32_t steps) noexcept {
  if (!bHidesRows()) return CTable::nStepShownRows(row, steps);
  const int32_t last = std::max(nGetRowCount() - 1, 0);
  int32_t at = std::clamp(row, 0, last);
  // Past the last shown row the step stops at the last row.
  for (; steps > 0 && at < last; --steps) at = std::min(nPastShownRow(nShownRowAtOrBefore(at)), last);
  for (; steps < 0 && at > 0; ++steps) at = nShownRowAtOrBefore(at - 1);
  return at;
}

// A new row is a leaf: it changes no other row's visibility.
void CHierarchicalTable::NoteRowInserted(int32_t row, bool shown) noexcept {
  if (visibleRowCount_ != nGetRowCount() - 1) return ForgetVisibleCounts();
  visibleRowCount_ = nGetRowCount();
  if (visibleTotal_ >= 0) visibleTotal_ += shown ? 1 : 0;
  if (visibleAbove_ >= 0 && row <= visibleAboveRow_) ++visibleAboveRow_, visibleAbove_ += shown ? 1 : 0;
}
