// The repeater's add-row item: offered after the rows when the template
// has a field the program may enter. Typing in it makes a real row, which
// goes again when the change left it empty.
#include "controls/tables/repeater/Repeater.h"

bool CRepeater::bShowsAddRowPlaceholder() noexcept {
  return addRowPlaceholder && bRowHasInputField(-1, 1);
}

bool CRepeater::bHoldsItem(int32_t row) noexcept {
  return row >= 0 && row < nItemCount();
}

int32_t CRepeater::nItemCount() noexcept {
  const int32_t rows = nGetRowCount();
  return bIsAddRowPlaceholder(rows) ? rows + 1 : rows;
}

bool CRepeater::bCanEdit(int32_t how) noexcept { return bRowHasInputField(-1, how); }

bool CRepeater::bAllColumnsReadOnly(bool, int32_t how) noexcept {
  return !bRowHasInputField(nCaretRow(), how);
}

void CRepeater::OnDoubleClickAt(int32_t x, int32_t y) noexcept {
  const int32_t row = nRowAtPoint(x, y);
  if (!pszBaseText6.empty() && row >= 0 && !bIsAddRowPlaceholder(row)) RunAction();
}

// A row made from the add-row item that the change left empty goes again.
void CRepeater::DropRowLeftEmpty(int32_t row) noexcept {
  if (bRowIsEmpty(row)) bDeleteRow(row);
  RefreshAfterChange(0, -1, true);
  if (hWnd()) Invalidate(nullptr, 0);
}
