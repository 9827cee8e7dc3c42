#include "controls/objectmodel/properties/PropertyNames.h"

#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

struct PropertyName {
  uint32_t id;
  std::u16string_view names[kNameColumnCount];
};

// The properties the library's own objects answer; the control kinds name
// theirs as they are built.
constexpr PropertyName kNames[] = {
    {0, {u"Nom", u"Name", u"Name"}},
    {1, {u"Valeur", u"Value", u"Value"}},
    {5, {u"Libellé", u"Caption", u"Caption"}},
    {8, {u"X", u"X", u"X"}},
    {9, {u"Y", u"Y", u"Y"}},
    {10, {u"Hauteur", u"Height", u"Height"}},
    {11, {u"Largeur", u"Width", u"Width"}},
    {22, {u"Etat", u"State", u"State"}},
    {26, {u"Type", u"Type", u"Type"}},
    {40, {u"Couleur", u"Color", u"Color"}},
    {64, {u"CouleurFond", u"BackgroundColor", u"BackgroundColor"}},
    {73, {u"Visible", u"Visible", u"Visible"}},
    {80, {u"Police", u"Font", u"Font"}},
    {112, {u"PoliceBarrée", u"FontStrikeOut", u"FontStrikeOut"}},
    {113, {u"PolicePetite", u"FontSmall", u"FontSmall"}},
    {114, {u"PoliceGrande", u"FontLarge", u"FontLarge"}},
    {115, {u"PoliceGras", u"FontBold", u"FontBold"}},
    {116, {u"PoliceItalique", u"FontItalic", u"FontItalic"}},
    {117, {u"PoliceTrèsGrande", u"FontVeryLarge", u"FontVeryLarge"}},
    {118, {u"PoliceNom", u"FontName", u"FontName"}},
    {119, {u"PoliceSoulignée", u"FontUnderlined", u"FontUnderlined"}},
    {120, {u"PoliceTaille", u"FontSize", u"FontSize"}},
    {121, {u"JeuDeCaractères", u"CharacterSet", u"CharacterSet"}},
    {136, {u"NomComplet", u"FullName", u"FullName"}},
    {211, {u"Grisé", u"Grayed", u"Grayed"}},
};

}  // namespace

std::u16string_view PropertyNameIn(uint32_t id, NameColumn column) noexcept {
  if (column >= kNameColumnCount) return {};
  for (const PropertyName& name : kNames)
    if (name.id == id) return name.names[column];
  return {};
}
