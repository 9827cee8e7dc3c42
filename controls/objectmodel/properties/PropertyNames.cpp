/*
 * Turns a property id and a language column into display text by searching a constant table
 * compiled into the program. Each row pairs one id with its names in the column order of
 * NameColumn, so the column value indexes straight into the row. The lookup holds no mutable state
 * and allocates nothing: what it returns is a view of a string literal. pszPropertyName in
 * PropertyTable.cpp is the caller that picks the column from a language code and copies the view
 * into a string.
 */
#include "controls/objectmodel/properties/PropertyNames.h"

#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

// The ids have gaps (3, 6 and 7 have no row), so each row carries its own id instead of relying on
// its position.
struct PropertyName {
  uint32_t id;
  // The order must follow NameColumn: French, English, Chinese. The third column repeats the
  // English text in the present rows.
  std::u16string_view names[kNameColumnCount];
};

// The properties the library's own objects answer; the control kinds name
// theirs as they are built.
constexpr PropertyName kNames[] = {
    {0, {u"Nom", u"Name", u"Name"}},
    {1, {u"Valeur", u"Value", u"Value"}},
    {2, {u"SousType", u"Subtype", u"Subtype"}},
    {4, {u"ValeurTexte", u"TextValue", u"TextValue"}},
    {5, {u"Libellé", u"Caption", u"Caption"}},
    {8, {u"X", u"X", u"X"}},
    {9, {u"Y", u"Y", u"Y"}},
    {10, {u"Hauteur", u"Height", u"Height"}},
    {11, {u"Largeur", u"Width", u"Width"}},
    {15, {u"Pas", u"Step", u"Step"}},
    {16, {u"Masque", u"Mask", u"Mask"}},
    {20, {u"CouleurTexte", u"TextColor", u"TextColor"}},
    {21, {u"CouleurDeFond", u"BackColor", u"BackColor"}},
    {22, {u"Etat", u"State", u"State"}},
    {26, {u"Type", u"Type", u"Type"}},
    {27, {u"Vide", u"Empty", u"Empty"}},
    {40, {u"Couleur", u"Color", u"Color"}},
    {45, {u"Groupes", u"Groups", u"Groups"}},
    {46, {u"ValeurAffichée", u"DisplayedValue", u"DisplayedValue"}},
    {49, {u"ImageCurseur", u"ThumbImage", u"ThumbImage"}},
    {50, {u"ModeCurseur", u"ThumbMode", u"ThumbMode"}},
    {51, {u"ImageRail", u"TrackImage", u"TrackImage"}},
    {53, {u"BorneInf", u"LowerBound", u"LowerBound"}},
    {54, {u"BorneSup", u"UpperBound", u"UpperBound"}},
    {56, {u"ValeurMin", u"MinValue", u"MinValue"}},
    {57, {u"ValeurMax", u"MaxValue", u"MaxValue"}},
    {58, {u"RempliParProgramme", u"FilledByProgram", u"FilledByProgram"}},
    {60, {u"Vertical", u"Vertical", u"Vertical"}},
    {64, {u"CouleurFond", u"BackgroundColor", u"BackgroundColor"}},
    {65, {u"Options", u"Options", u"Options"}},
    {66, {u"ContenuInitial", u"InitialContent", u"InitialContent"}},
    {68, {u"Trié", u"Sorted", u"Sorted"}},
    {73, {u"Visible", u"Visible", u"Visible"}},
    {80, {u"Police", u"Font", u"Font"}},
    {81, {u"HauteurLigne", u"RowHeight", u"RowHeight"}},
    {90, {u"TroisEtats", u"ThreeStates", u"ThreeStates"}},
    {96, {u"ValeurMémorisée", u"StoredValue", u"StoredValue"}},
    {104, {u"NombreColonnes", u"ColumnCount", u"ColumnCount"}},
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
    {154, {u"OptionsTri", u"SortOptions", u"SortOptions"}},
    {156, {u"SélectionMultiple", u"MultipleSelection", u"MultipleSelection"}},
    {157, {u"Fusion", u"Merge", u"Merge"}},
    {163, {u"Description", u"Description", u"Description"}},
    {164, {u"ValeursMémorisées", u"StoredValues", u"StoredValues"}},
    {174, {u"ModeRemplissage", u"FillMode", u"FillMode"}},
    {211, {u"Grisé", u"Grayed", u"Grayed"}},
    {266, {u"NulSansLigne", u"NullWithoutRow", u"NullWithoutRow"}},
};

}  // namespace

std::u16string_view PropertyNameIn(uint32_t id, NameColumn column) noexcept {
  // NameColumn has a uint32_t base and can hold values past the last column, so this check keeps
  // the index below inside the three names.
  if (column >= kNameColumnCount) return {};
  // The scan does not need sorted rows, but the first match wins, so a second row for an id would
  // never be reached. Id 10 with kNameEnglish gives "Height".
  for (const PropertyName& name : kNames)
    if (name.id == id) return name.names[column];
  return {};
}
