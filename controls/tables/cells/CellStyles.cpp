// The style a cell is drawn with, resolved when needed: the cell's own
// attributes, then its column's own colours, then the row's alternating
// style; a selected cell takes the selection's colours over that.
#include <cstring>
#include <memory>
#include <new>

#include "controls/masks/numbers/NumberMask.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

namespace {

// The target's unset colours come from the source.
void MergeStyle(CTextStyle& target, const CTextStyle& source) {
  if (CTableAppearance::bUnset(target.nBackColour)) target.nBackColour = source.nBackColour;
  if (CTableAppearance::bUnset(target.nFontColour)) target.nFontColour = source.nFontColour;
}

bool bBothColoursSet(const CTextStyle& style) {
  return !CTableAppearance::bUnset(style.nBackColour) && !CTableAppearance::bUnset(style.nFontColour);
}

std::shared_ptr<CTextStyle> pCopyStyle(const CTextStyle& style) {
  auto* copy = new (std::nothrow) CTextStyle;
  if (copy) copy->CopyFrom(style);
  return std::shared_ptr<CTextStyle>(copy);
}

bool bSameFont(const CTextStyle& a, const CTextStyle& b) { return std::memcmp(&a.font, &b.font, sizeof a.font) == 0; }

}  // namespace

// A value the edit column's display mask colours (a mask of sections may)
// is drawn in that colour.
std::shared_ptr<CTextStyle> CTable::pWithValueColour(std::shared_ptr<CTextStyle> style, int32_t row,
                                                     int32_t column) noexcept {
  CTableColumn* owner = pGetColumn(column);
  auto* edit = owner && row >= 0 && owner->nCellKind() == CTableColumn::kEditCell ? dynamic_cast<CEdit*>(owner->pCell()) : nullptr;
  // Only a number mask colours its sections: other cells skip the value.
  if (!edit || !style || !dynamic_cast<const CNumberMask*>(edit->pMask())) return style;
  CTypedValue value;
  const std::u16string piece = PieceOf(pszGetRowText(row), column);
  if (piece.empty()) return style;
  value.SetString(piece.c_str());
  const uint32_t colour = edit->nFormatColour(value);
  if (colour == CNumberMask::kNoColour) return style;
  std::shared_ptr<CTextStyle> coloured = pCopyStyle(*style);
  if (coloured) coloured->nFontColour = colour;
  return coloured ? coloured : style;
}

const CTextStyle* CTable::pGetRowTextStyle(int32_t row) noexcept {
  // The shown rows alternate: a hidden row takes no turn.
  const int32_t rank = row > 0 ? nShownRowsBetween(0, row) : row;
  return &Appearance().RowStyle(rank & 1);
}

std::shared_ptr<CTextStyle> CTable::pGetCellStyle(std::vector<STableCell>* cells, int32_t row, int32_t column,
                                                  bool selected) noexcept {
  if (selected && nSelectionMode() == 5 && !editing) selected = false;
  const CTextStyle& rowStyle = *pGetRowTextStyle(row);
  if (!selected) {
    std::shared_ptr<CTextStyle> columnStyle = pCopyStyle(rowStyle);
    const CTableColumn* owner = pGetColumn(column);
    if (const CTextStyle* colours = owner ? owner->pOwnStyle() : nullptr; colours && columnStyle) {
      if (!CTableAppearance::bUnset(colours->nBackColour)) columnStyle->nBackColour = colours->nBackColour;
      if (!CTableAppearance::bUnset(colours->nFontColour)) columnStyle->nFontColour = colours->nFontColour;
      if (owner->bHasOwnFont()) columnStyle->font = colours->font, columnStyle->nCachedMeasure = 0;
    }
    const SCellAttributes* own = pGetCellAttributes(row, column, cells);
    if (!own || !columnStyle) return pWithValueColour(columnStyle, row, column);
    std::shared_ptr<CTextStyle> style = pCopyStyle(own->style);
    if (style && !bBothColoursSet(*style)) MergeStyle(*style, *columnStyle);
    return pWithValueColour(style, row, column);
  }
  const std::shared_ptr<CTextStyle> unselected = pGetCellStyle(cells, row, column, false);
  std::shared_ptr<CTextStyle> style = pCopyStyle(Appearance().styles[CTableAppearance::kSelectionStyle]);
  if (!style || !unselected) return style;
  MergeStyle(*style, *unselected);
  style->bMultiLine = unselected->bMultiLine;
  if (!bSameFont(*unselected, rowStyle)) {
    style->font = unselected->font;
    style->nCachedMeasure = 0;
  }
  return style;
}
