// The font the language gives a table goes to its four text styles; the
// font it reads back is the cells' style's. A single cell's font is its
// own style's.

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

// The cached measure belongs to the former font, so it is reset with each font change. A given
// colour goes to three of the four styles: the selection keeps its own text colour.
void CTable::SetTextStylesFont(const LogFontRecord& font, uint32_t colour, int32_t) noexcept {
  CTableAppearance& look = Appearance();
  for (int32_t s = 0; s < 4; ++s) {
    look.styles[s].font = font;
    look.styles[s].nCachedMeasure = 0;
    if (colour != kColourOmitted && s != CTableAppearance::kSelectionStyle) look.styles[s].nFontColour = colour;
  }
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
}

// A null font changes nothing, not even the colour.
void CTable::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (logFont) SetTextStylesFont(*static_cast<const LogFontRecord*>(logFont), colour, 0);
}

void* CTable::pGetFont() noexcept {
  const CTextStyle& cells = Appearance().styles[CTableAppearance::kCellsStyle];
  return pDescribeFont(fontDescription_, cells.font, cells.nFontColour);
}

// A cell with attributes answers from its own style as stored, without filling unset colours from
// the column or row as pGetCellStyle does. On false, font and colour are left untouched.
bool CTable::bGetCellFont(int32_t row, int32_t column, LogFontRecord* font, uint32_t* colour) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  const CTextStyle* style = cell ? &cell->style : pGetRowTextStyle(row);
  if (!style) return false;
  *font = style->font;
  *colour = style->nFontColour;
  return true;
}

// Attributes are made on demand, but only for a row that has cells. An omitted colour leaves the
// cell's text colour alone.
void CTable::SetCellFont(int32_t row, int32_t column, const LogFontRecord& font, uint32_t colour) noexcept {
  SCellAttributes* cell = pGetRowCells(row) ? pMakeCellAttributes(row, column) : nullptr;
  if (!cell) return;
  cell->style.font = font;
  cell->style.nCachedMeasure = 0;
  if (colour != kColourOmitted) cell->style.nFontColour = colour;
  // Set before the window test, so the mark also holds for a table that is not shown yet.
  cellProperties = 1;
  if (!bHasLiveWindow()) return;
  const platform::ui::Rect line = GetTableRowRect(row);
  Invalidate(&line, 0);
}
