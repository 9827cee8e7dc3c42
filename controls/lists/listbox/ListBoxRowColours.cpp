// A list row's own text and background colours, painted over the list's
// own unless the row is selected.
#include "controls/lists/content/ListRow.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"

namespace {
constexpr int32_t kListDefault = -3;
}  // namespace

void CListBox::SetRowColour(int32_t row, int32_t colour, bool text) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return;
  (text ? record->textColour : record->backColour) = colour == kListDefault ? CListRow::kListColour : uint32_t(colour);
  InvalidateRow(row);
}

int32_t CListBox::nRowColour(int32_t row, bool text) noexcept {
  const CListRow* record = pGetRowRecord(row);
  const uint32_t own = record ? (text ? record->textColour : record->backColour) : CListRow::kListColour;
  return own == CListRow::kListColour ? int32_t(CListBoxPainter::nListRowColour(this, text)) : int32_t(own);
}
