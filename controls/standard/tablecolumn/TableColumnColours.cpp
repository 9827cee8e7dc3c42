// The column's own colours and font: a style of its own over the looks of
// its rows, made on the first colour or font the program gives and dropped
// when both colours are the default again and it has no font of its own.
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kNoOwnColour = 0xFFFFFFFD;  // -3

bool bIsDefault(uint32_t colour) noexcept { return CTableAppearance::bUnset(colour) || colour == kNoOwnColour; }

// -1 for the default colour, else its RGB value.
void PutColour(const CTextStyle* style, uint32_t CTextStyle::*colour, CTypedValue* out) noexcept {
  // A column without a style reads as having no colour. A colour is stored as it was given and
  // turned into RGB only here, on reading.
  const uint32_t value = style ? style->*colour : CTableAppearance::kNoColour;
  out->SetInt32(CTableAppearance::bUnset(value) ? -1 : int32_t(nColourToRgb(value)));
}

}  // namespace

// Makes the style on first need and returns null when memory runs out, which callers must check.
// Once the style exists it is returned as it is, without a new copy of the table's look.
CTextStyle* CTableColumn::pGetOwnStyle() noexcept {
  if (ownStyle_) return ownStyle_.get();
  ownStyle_.reset(new (std::nothrow) CTextStyle);
  if (!ownStyle_) return nullptr;
  if (table_) ownStyle_->CopyFrom(table_->Appearance().styles[CTableAppearance::kCellsStyle]);
  // The colours are cleared after the copy. Left in place, the table's colours would pass for the
  // column's own, and SetOwnColour would not find both unset when it decides whether to drop the
  // style.
  ownStyle_->nBackColour = ownStyle_->nFontColour = CTableAppearance::kNoColour;
  return ownStyle_.get();
}

// The member pointer selects the text or the background colour, so both follow the same rules. A
// default value never makes a style.
void CTableColumn::SetOwnColour(uint32_t CTextStyle::*colour, uint32_t value) noexcept {
  if (bIsDefault(value)) {
    if (ownStyle_) ownStyle_.get()->*colour = CTableAppearance::kNoColour;
    // With only a text colour set, giving its default leaves both colours unset and the style
    // goes. With a font of its own the column keeps the style, since the font is stored in it.
    if (ownStyle_ && !ownFont_ && CTableAppearance::bUnset(ownStyle_->nBackColour) &&
        CTableAppearance::bUnset(ownStyle_->nFontColour))
      ownStyle_.reset();
  } else if (CTextStyle* style = pGetOwnStyle()) {
    style->*colour = value;
  }
  RepaintTable();
}

void CTableColumn::SetTextColour(uint32_t colour) noexcept { SetOwnColour(&CTextStyle::nFontColour, colour); }
void CTableColumn::SetBackgroundColour(uint32_t colour) noexcept { SetOwnColour(&CTextStyle::nBackColour, colour); }

ILanguageObject* CTableColumn::SetProperty20(CTypedValue* value) noexcept {
  // The cast keeps the bits: -3 becomes 0xFFFFFFFD, which is kNoOwnColour and takes the colour
  // away.
  SetTextColour(uint32_t(IntOf(value)));
  return this;
}
ILanguageObject* CTableColumn::GetProperty20(CTypedValue* out) noexcept {
  PutColour(ownStyle_.get(), &CTextStyle::nFontColour, out);
  return this;
}

ILanguageObject* CTableColumn::SetProperty21(CTypedValue* value) noexcept {
  SetBackgroundColour(uint32_t(IntOf(value)));
  return this;
}
ILanguageObject* CTableColumn::GetProperty21(CTypedValue* out) noexcept {
  PutColour(ownStyle_.get(), &CTextStyle::nBackColour, out);
  return this;
}

// A null font record changes nothing, so this call cannot take a font away.
void CTableColumn::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  CTextStyle* style = logFont ? pGetOwnStyle() : nullptr;
  if (!style) return;
  style->font = *static_cast<const LogFontRecord*>(logFont);
  // The cached measure belongs to the font just replaced.
  style->nCachedMeasure = 0;
  ownFont_ = true;
  if (colour != kColourOmitted) style->nFontColour = colour;
  RepaintTable();
}

void* CTableColumn::pGetFont() noexcept {
  // A style alone is not enough: a column with only its own colours holds a copied font, and the
  // table's font is still the answer.
  if (!ownFont_ || !ownStyle_) return table_ ? table_->pGetFont() : nullptr;
  return pDescribeFont(fontDescription_, ownStyle_->font, ownStyle_->nFontColour);
}
