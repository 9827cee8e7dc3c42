// The refresh mark of a list's rows: a row whose display is to run again
// (a table's row-display event) carries it on its record.
#include "controls/lists/listbox/ListBox.h"

void CListBox::SetRefreshMark(int32_t row, bool on) noexcept {
  if (row < 0 || (bBrowsing() && extraFirstRow && row == 0)) return;
  CListRow* record = pGetRowRecordAt(bBrowsing() ? nContentRow(row) : row);
  if (!record) return;
  if (on) record->flags |= kRowRefreshMark;
  else record->flags &= ~kRowRefreshMark;
}

bool CListBox::bNeedsRefresh(int32_t row) noexcept { return nOwnFlags(row) & uint32_t(kRowRefreshMark); }

void CListBox::RefreshAllOwnRows() noexcept {
  if (!bBrowsing())
    for (int32_t row = 0; row < int32_t(rows_.size()); ++row) SetRefreshMark(row, true);
  Invalidate(nullptr, 0);
}
