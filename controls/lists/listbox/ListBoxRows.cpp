#include "controls/lists/listbox/ListBoxRows.h"

#include "controls/lists/listbox/ListBox.h"

int32_t CListBoxRows::nSelectedRow(int32_t rank) noexcept {
  return rank >= 0 ? list_->nGetSelectedRowInOrder(rank) : -1;
}

int32_t CListBoxRows::nRowCount() noexcept { return list_->nGetRowCount(); }

// The row a walk of the language stands on is the row the language
// addresses; the list's own current row and selection stay as they are.
// A browsing list's enumeration may stand past the rows counted so far.
void CListBoxRows::SetCurrentRow(int32_t row) noexcept {
  if (row >= -1 && (row < nRowCount() || row == list_->nEnumerationRow())) list_->SetExplicitRow(row);
}

int32_t CListBoxRows::nMove(int32_t code) noexcept { return list_->nEnumerationStep(code) ? 1 : 0; }
