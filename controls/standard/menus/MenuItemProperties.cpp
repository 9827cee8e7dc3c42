// The properties of menu items (control type 55): the command id, the
// second text, the state and visibility, the image name, the groups, the
// checked flag, the grayed switch and the font.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/menus/Menu.h"

namespace {
// What property 2 answers for every item.
constexpr int32_t kItemKindValue = 40001;
}  // namespace

ILanguageObject* CMenuItem::SetProperty1(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }

ILanguageObject* CMenuItem::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(wCommand);
  return this;
}

ILanguageObject* CMenuItem::SetProperty2(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }

ILanguageObject* CMenuItem::GetProperty2(CTypedValue* out) noexcept {
  out->SetInt32(kItemKindValue);
  return this;
}

ILanguageObject* CMenuItem::SetProperty3(CTypedValue* value) noexcept {
  SecondText = TextOf(value);
  return this;
}

ILanguageObject* CMenuItem::GetProperty3(CTypedValue* out) noexcept {
  out->SetString(SecondText.c_str());
  return this;
}

ILanguageObject* CMenuItem::GetProperty26(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nGetElementCount()));
  return this;
}

ILanguageObject* CMenuItem::SetProperty52(CTypedValue* value) noexcept {
  ImageName = TextOf(value);
  LoadImage();
  Refresh();
  return this;
}

ILanguageObject* CMenuItem::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(ImageName.c_str());
  return this;
}

ILanguageObject* CMenuItem::SetProperty74(CTypedValue* value) noexcept {
  nInitialVisibility = BoolOf(value) ? 1 : 0;
  SetVisibleFlag(nInitialVisibility != 0);
  return this;
}

ILanguageObject* CMenuItem::GetProperty74(CTypedValue* out) noexcept {
  out->SetBoolean(nInitialVisibility);
  return this;
}

ILanguageObject* CMenuItem::SetProperty79(CTypedValue* value) noexcept {
  Groups = TextOf(value);
  return this;
}

ILanguageObject* CMenuItem::GetProperty79(CTypedValue* out) noexcept {
  out->SetString(Groups.c_str());
  return this;
}

namespace {

// A style-1 colour as RGB; -1 when transparent or not set.
int32_t ShownRgb(uint32_t colour) noexcept {
  if (colour == CMenuItemAppearance::kColourNotSet || colour == kColourNone) return -1;
  return int32_t(nColourToRgb(colour));
}

// Styles 1 and 3 take the colour (0 when the value is no number); the
// item it was copied from takes it too.
void SetBarAndDropDownColour(CMenuItem& item, uint32_t CTextStyle::*colour, CTypedValue* value) noexcept {
  for (CMenuItem* each : {&item, item.pSourceItem}) {
    if (!each) continue;
    each->Appearance.StyleOf(CMenuItemAppearance::kBar).*colour = uint32_t(IntOf(value));
    each->Appearance.StyleOf(CMenuItemAppearance::kDropDown).*colour = uint32_t(IntOf(value));
    each->Refresh();
  }
}

}  // namespace

ILanguageObject* CMenuItem::SetProperty20(CTypedValue* value) noexcept {
  SetBarAndDropDownColour(*this, &CTextStyle::nFontColour, value);
  return this;
}

ILanguageObject* CMenuItem::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(ShownRgb(Appearance.StyleOf(CMenuItemAppearance::kBar).nFontColour));
  return this;
}

// A menu sets the background of its items too.
ILanguageObject* CMenuItem::SetProperty21(CTypedValue* value) noexcept {
  SetBarAndDropDownColour(*this, &CTextStyle::nBackColour, value);
  if (CMenu* menu = pAsMenu())
    for (CMenuItem* item : menu->Items) item->SetProperty21(value);
  return this;
}

ILanguageObject* CMenuItem::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(ShownRgb(Appearance.StyleOf(CMenuItemAppearance::kBar).nBackColour));
  return this;
}

// Grayed: states 3 and 4; writing keeps whether the item refuses input.
ILanguageObject* CMenuItem::SetProperty211(CTypedValue* value) noexcept {
  const bool refusing = nItemState == kNoInput || nItemState == kNoInputGreyed;
  if (BoolOf(value)) nItemState = refusing ? kNoInputGreyed : kGreyed;
  else nItemState = refusing ? kNoInput : kActive;
  Refresh();
  return this;
}

ILanguageObject* CMenuItem::GetProperty211(CTypedValue* out) noexcept {
  out->SetBoolean(nItemState == kNoInputGreyed || nItemState == kGreyed);
  return this;
}

ILanguageObject* CMenuItem::SetProperty22(CTypedValue* value) noexcept {
  SetStateValue(IntOf(value));
  return this;
}

ILanguageObject* CMenuItem::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(nItemState);
  return this;
}

// The item it was copied from changes too; a menu without parent shows or
// hides each of its items as well.
ILanguageObject* CMenuItem::SetProperty73(CTypedValue* value) noexcept {
  const bool visible = BoolOf(value);
  for (CMenuItem* each : {this, pSourceItem})
    if (each) each->SetVisibleFlag(visible);
  if (CMenu* menu = pParent ? nullptr : pAsMenu())
    for (CMenuItem* item : menu->Items) item->SetVisibleFlag(visible);
  return this;
}

ILanguageObject* CMenuItem::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bItemVisible);
  return this;
}

ILanguageObject* CMenuItem::SetProperty133(CTypedValue* value) noexcept {
  for (CMenuItem* each : {this, pSourceItem})
    if (each) each->SetChecked(BoolOf(value));
  return this;
}

ILanguageObject* CMenuItem::GetProperty133(CTypedValue* out) noexcept {
  out->SetBoolean(int32_t(bChecked));
  return this;
}

void* CMenuItem::pGetFont() noexcept {
  const CTextStyle& first = Appearance.StyleOf(CMenuItemAppearance::kBar);
  return pDescribeFont(fontDescription_, first.font, first.nFontColour);
}

void CMenuItem::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!logFont) return;
  for (int32_t n = CMenuItemAppearance::kBar; n <= CMenuItemAppearance::kDropDownSelected; ++n) {
    CTextStyle& style = Appearance.StyleOf(n);
    style.font = *static_cast<const LogFontRecord*>(logFont);
    style.nCachedMeasure = 0;
    if (colour != kColourOmitted) style.nFontColour = colour;
  }
  Refresh();
}
