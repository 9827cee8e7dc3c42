// A list row's own font, painted in place of the list's.
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/listbox/ListBox.h"

void CListBox::SetRowFont(int32_t row, const LogFontRecord& font, uint32_t colour) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record || !pDescribeFont(record->font, font, colour)) return;
  if (colour != kColourOmitted) record->textColour = colour;
  InvalidateRow(row);
}

FontDescription* CListBox::pRowFont(int32_t row) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return nullptr;
  if (record->font) return record->font.get();
  if (!rowStyles_) return nullptr;
  const CTextStyle& style = rowStyles_->Pair.First;
  return pDescribeFont(rowStyleFont_, style.font, style.nFontColour);
}
