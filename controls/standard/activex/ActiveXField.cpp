/*
 * Registers the field's creator under its control type and offers controlName, the text the
 * description record also stores, as property 1.
 */
#include "controls/standard/activex/ActiveXField.h"

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"

void InstallActiveXKind() noexcept {
  SetKindCreator(CActiveXField::kControlType, nCreateFieldOfKind<CActiveXField>);
}

MadeAppearance CActiveXField::CreateAppearance() noexcept { return pMakeDescAppearance(); }

ILanguageObject* CActiveXField::SetProperty1(CTypedValue* value) noexcept {
  const char16_t* text = nullptr;
  // A null value or a failed read keeps the old name; a null text empties it.
  if (value && value->nGetTextW(&text) == 0) controlName = text ? text : u"";
  return this;
}

ILanguageObject* CActiveXField::GetProperty1(CTypedValue* out) noexcept {
  if (out) out->SetString(controlName.c_str());
  return this;
}
