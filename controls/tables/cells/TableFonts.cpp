// The font the language gives a table goes to its four text styles; the
// font it reads back is the cells' style's.
#include <new>

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

void CTable::SetTextStylesFont(const LogFontRecord& font, uint32_t colour, int32_t) noexcept {
  CTableAppearance& look = Appearance();
  for (int32_t s = 0; s < 4; ++s) {
    look.styles[s].font = font;
    look.styles[s].nCachedMeasure = 0;
    if (colour != kColourOmitted && s != CTableAppearance::kSelectionStyle) look.styles[s].nFontColour = colour;
  }
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
}

void CTable::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (logFont) SetTextStylesFont(*static_cast<const LogFontRecord*>(logFont), colour, 0);
}

void* CTable::pGetFont() noexcept {
  if (!fontDescription_) fontDescription_.reset(new (std::nothrow) FontDescription{});
  if (!fontDescription_) return nullptr;
  const CTextStyle& cells = Appearance().styles[CTableAppearance::kCellsStyle];
  ReleaseDescriptionFont(*fontDescription_);
  fontDescription_->logFont = cells.font;
  fontDescription_->colour = cells.nFontColour;
  fontDescription_->resolution = kScreenResolution;
  return fontDescription_.get();
}
