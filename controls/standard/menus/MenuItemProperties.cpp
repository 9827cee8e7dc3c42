// The properties of menu items (control type 55): the command id, the
// second text, the state and visibility, the image name, the groups, the
// checked flag and the grayed switch.
#include "common/values/CTypedValue.h"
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
  out->SetInt32(int32_t(nSubElementCount()));
  return this;
}

ILanguageObject* CMenuItem::SetProperty52(CTypedValue* value) noexcept {
  ImageName = TextOf(value);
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

ILanguageObject* CMenuItem::SetProperty73(CTypedValue* value) noexcept {
  SetVisibleFlag(BoolOf(value));
  return this;
}

ILanguageObject* CMenuItem::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bItemVisible);
  return this;
}

ILanguageObject* CMenuItem::SetProperty133(CTypedValue* value) noexcept {
  SetChecked(BoolOf(value));
  return this;
}

ILanguageObject* CMenuItem::GetProperty133(CTypedValue* out) noexcept {
  out->SetBoolean(int32_t(bChecked));
  return this;
}
