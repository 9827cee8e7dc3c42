// A list row's own font, painted in place of the list's.
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/text/StyleFont.h"

void CListBox::SetRowFont(int32_t row, const LogFontRecord& font, uint32_t colour) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record || !pDescribeFont(record->font, font, colour)) return;
  if (colour != kColourOmitted) record->textColour = colour;
  InvalidateRow(row);
}

FontDescription* CListBox::pRowFont(int32_t row) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return nullptr;
  return record->font ? record->font.get() : static_cast<FontDescription*>(pGetFont());
}

void* CListBox::pGetFont() noexcept {
  if (!rowStyles_) return nullptr;
  const CTextStyle& style = rowStyles_->Pair.First;
  return pDescribeFont(rowStyleFont_, style.font, style.nFontColour);
}

void CListBox::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!rowStyles_ || !CStyleFont::bWrite(&rowStyles_->Pair.First, logFont, colour)) return;
  rowsFontWritten_ = pGetFont() != nullptr;
  InvalidateField(nullptr, 0);
}

platform::gdi::Hgdi CListBox::hWrittenRowsFont() noexcept {
  return rowsFontWritten_ && rowStyleFont_ ? hDescriptionFont(*rowStyleFont_) : 0;
}
