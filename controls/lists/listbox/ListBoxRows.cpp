#include "controls/lists/listbox/ListBoxRows.h"

#include "controls/lists/listbox/ListBox.h"

int32_t CListBoxRows::nSelectedRow(int32_t rank) noexcept {
  return rank >= 0 ? list_->nGetSelectedRowInOrder(rank) : -1;
}

int32_t CListBoxRows::nRowCount() noexcept { return list_->nGetRowCount(); }

void CListBoxRows::SetCurrentRow(int32_t row) noexcept {
  if (row >= -1 && row < nRowCount()) list_->SetCurrentRow(row);
}

int32_t CListBoxRows::nMove(int32_t code) noexcept {
  const int32_t current = list_->nGetCurrentRow();
  int32_t row = -1;
  switch (code) {
    case kMoveFirst: row = 0; break;
    case kMoveNext: row = current + 1; break;
    case kMovePrevious: row = current - 1; break;
    case kMoveEndOfWalk: return 1;
    default: return 0;
  }
  if (row < 0 || row >= nRowCount()) return 0;
  list_->SetCurrentRow(row);
  return 1;
}
