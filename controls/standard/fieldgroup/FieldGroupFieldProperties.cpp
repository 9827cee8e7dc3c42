// The field group's own properties: its computed value, the children's
// flag, its two texts and its mode.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"

// Unless an event of the value runs already, event 43 tells the code.
ILanguageObject* CFieldGroupField::SetProperty1(CTypedValue* given) noexcept {
  value = *given;
  if (inValueEvent) return this;
  nAddReference();
  inValueEvent = 1;
  bRunEvent(kEventValueWritten);
  inValueEvent = 0;
  nReleaseReference();
  return this;
}

// Unless an event of the value runs already, event 42 lets the code
// compute the value (by assigning the group); the stored value answers.
ILanguageObject* CFieldGroupField::GetProperty1(CTypedValue* out) noexcept {
  if (!inValueEvent) {
    nAddReference();
    inValueEvent = 1;
    bRunEvent(kEventValueRead);
    inValueEvent = 0;
    nReleaseReference();
  }
  *out = value;
  return this;
}

ILanguageObject* CFieldGroupField::SetProperty24(CTypedValue* flag) noexcept {
  SetFieldsModified(IntOf(flag) != 0 ? 1 : 0);
  return this;
}

ILanguageObject* CFieldGroupField::GetProperty24(CTypedValue* out) noexcept {
  out->SetBoolean(bAnyFieldModified());
  return this;
}

ILanguageObject* CFieldGroupField::SetProperty48(CTypedValue* text) noexcept {
  firstText = TextOf(text);
  return this;
}

ILanguageObject* CFieldGroupField::GetProperty48(CTypedValue* out) noexcept {
  out->SetString(firstText.c_str());
  return this;
}

ILanguageObject* CFieldGroupField::SetProperty49(CTypedValue* text) noexcept {
  secondText = TextOf(text);
  return this;
}

ILanguageObject* CFieldGroupField::GetProperty49(CTypedValue* out) noexcept {
  out->SetString(secondText.c_str());
  return this;
}

// Modes 0 to 3; others are ignored.
ILanguageObject* CFieldGroupField::SetProperty174(CTypedValue* mode) noexcept {
  const int32_t wanted = IntOf(mode);
  if (wanted >= 0 && wanted <= kHighestGroupMode) groupMode = wanted;
  return this;
}

ILanguageObject* CFieldGroupField::GetProperty174(CTypedValue* out) noexcept {
  out->SetInt32(groupMode);
  return this;
}
