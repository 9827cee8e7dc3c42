// Rows the program hides: they keep their place among the rows but take
// none in the layout, and the keys and the pointer pass over them.
#include "controls/lists/listbox/ListBox.h"
#include "platform/ui/Paint.h"

void CListBox::SetRowHidden(int32_t row, bool hidden) noexcept {
  if (bBrowsing() || row < 0 || row >= int32_t(rows_.size())) return;
  CListRow& record = *rows_[size_t(row)];
  if (((uint32_t(record.flags) & kHiddenRow) != 0) == hidden) return;
  record.flags = int32_t(hidden ? uint32_t(record.flags) | kHiddenRow : uint32_t(record.flags) & ~kHiddenRow);
  if (hidden) rowsHidden_ = true;
  ResetDisplay();
  if (hWnd()) platform::ui::InvalidateRect(hWnd(), nullptr, false);
}
