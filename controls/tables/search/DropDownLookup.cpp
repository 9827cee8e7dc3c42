// The lookup of a text typed in a combo box whose drop-down list is a
// table: the sort column is searched for a cell starting with the text,
// in exact case first, then ignoring case, and a browsing table tries
// the text in capitals last. The cell found hands its text back. A cell
// editor's completion searches its own column the same way.
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/lists/content/ListSource.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"

namespace {

// The search flags: a prefix in exact case, a prefix with case ignored.
constexpr uint32_t kPrefixExactCase = 4, kPrefixIgnoringCase = 0;
// The item kind of a key that takes the searched text as it stands.
constexpr int32_t kKeyTakesText = 101;
constexpr uint16_t kKeyTextType = 19;
constexpr int kFirstConversionFailure = 100;
constexpr size_t kMostRenderedText = 4096;

std::u16string Capitals(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return text;
}

}  // namespace

// The text in the key's form when the key needs it and it converts.
CTypedValue CTable::KeyFormatted(const CTypedValue& value) noexcept {
  CTypedValue formatted(value);
  if (bSearchNeedsKeyFormat(sortColumn) && formatted.nConvert(kKeyTextType, 0, nullptr) >= kFirstConversionFailure)
    formatted = value;
  return formatted;
}

int32_t CTable::nLookupTypedText(CTypedValue* value) noexcept {
  if (!value || sortColumn < 0 || sortColumn >= nColumnCount()) return -1;
  int32_t row = fillMode != kFillBrowse ? nFindInColumn(*value, sortColumn, kPrefixExactCase, 0) : -1;
  if (row < 0) row = nFindInColumn(KeyFormatted(*value), sortColumn, kPrefixIgnoringCase, 0);
  if (row < 0 && fillMode == kFillBrowse) {
    const std::u16string text = CTableColumn::TextOf(*value), upper = Capitals(text);
    CTypedValue capitals;
    capitals.SetString(upper.c_str());
    if (upper != text) row = nFindInColumn(KeyFormatted(capitals), sortColumn, kPrefixIgnoringCase, 0);
  }
  if (row >= 0) GetFoundCellText(sortColumn, row, value);
  return row;
}

int32_t CTable::nFindCellCompletion(CField* editor, const CTypedValue& typed, CTypedValue* found) noexcept {
  const int32_t column = nColumnOfEditorField(editor);
  if (column < 0) return kNotACell;
  const int32_t row = nFindInColumn(typed, column, kPrefixIgnoringCase, 0);
  if (row >= 0) GetFoundCellText(column, row, found);
  return row;
}

// A combo column hands back the text it shows for its value; the text
// loses its leading and trailing spaces.
void CTable::GetFoundCellText(int32_t column, int32_t row, CTypedValue* value) noexcept {
  GetCellValue(column, row, value);
  if (CTableColumn* own = pGetColumn(column); own && own->nCellKind() == CTableColumn::kComboCell)
    value->SetString(own->DisplayText(*value).c_str());
  // Caption markup is handed back as its plain text.
  if (tabletext::bIsTextType(value->nLowType())) {
    std::u16string text = CTableColumn::TextOf(*value);
    if (text.find(kEscape) != std::u16string::npos)
      value->SetString(pszStripMarkup(text.substr(0, kMostRenderedText), kStripPlain).c_str());
  }
  tabletext::TrimValueLeft(*value);
  tabletext::TrimValueRight(*value);
}

bool CTable::bSearchNeedsKeyFormat(int32_t column) noexcept {
  if (fillMode == kFillByProgram || column < 0 || column >= nColumnCount() || !bIsColumnSearchable(column))
    return false;
  IListSource* source = pDataFileSource();
  if (!Content().bBound() || !source) return true;
  return source->nItemKind(linkedFile.c_str(), browseItem.c_str()) != kKeyTakesText;
}
