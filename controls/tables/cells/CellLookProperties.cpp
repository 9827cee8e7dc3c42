// The properties that colour a table's rows as a whole: the background of
// the even and odd rows (21, whose -3 takes every cell's own look away)
// and the attribute word those two styles share.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr int32_t kTakeCellLooksAway = -3;
constexpr int32_t kLanguageNoColour = -1;

}  // namespace

ILanguageObject* CTable::SetProperty21(CTypedValue* value) noexcept {
  const int32_t colour = IntOf(value);
  if (colour == kTakeCellLooksAway) {
    FreeCellLooks();
    return this;
  }
  CTableAppearance& look = Appearance();
  look.styles[CTableAppearance::kEvenRowStyle].SetBackColour(uint32_t(colour));
  look.styles[CTableAppearance::kOddRowStyle].SetBackColour(uint32_t(colour));
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CTable::GetProperty21(CTypedValue* out) noexcept {
  CTableAppearance& look = Appearance();
  const uint32_t even = look.styles[CTableAppearance::kEvenRowStyle].nBackColour;
  const uint32_t odd = look.styles[CTableAppearance::kOddRowStyle].nBackColour;
  if (even != odd) out->SetInt32(0);
  else out->SetInt32(CTableAppearance::bUnset(even) ? kLanguageNoColour : int32_t(nColourToRgb(even)));
  return this;
}

void CTable::SetStyleAttributePair(uint32_t word) noexcept {
  Appearance().attributeWords[CTableAppearance::kEvenRowStyle] = word;
  Appearance().attributeWords[CTableAppearance::kOddRowStyle] = word;
}

uint32_t CTable::nGetStyleAttributePair() noexcept {
  const uint32_t* words = Appearance().attributeWords;
  return words[CTableAppearance::kEvenRowStyle] == words[CTableAppearance::kOddRowStyle]
             ? words[CTableAppearance::kEvenRowStyle]
             : 0;
}
