// The properties a combo answers itself: its value (1), its kind code
// (2), emptiness (27), displayed value (46), options (65), the list's
// rows (66) and sort (68), and the null value when no row is selected
// (266). The others are every field's.
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"

namespace {

constexpr int32_t kEditableBit = 0x40, kAutoCompleteBit = 0x80;

int32_t IntOf(const CTypedValue& value) {
  int32_t number = 0;
  return value.nGetInt32(&number) == 0 ? number : 0;
}

}  // namespace

ILanguageObject* CComboBox::GetProperty2(CTypedValue* out) noexcept {
  out->SetInt32(bEditable ? kEditableKindCode : kFixedKindCode);
  return this;
}

ILanguageObject* CComboBox::GetProperty27(CTypedValue* out) noexcept {
  if (pList) return pList->GetProperty27(out), this;
  out->SetInt32(0);
  return this;
}

ILanguageObject* CComboBox::GetProperty46(CTypedValue* out) noexcept {
  std::u16string shown;
  if (bEditable) shown = EditText();
  else if (nSelectedRow >= 0) GetRowText(nSelectedRow, &shown);
  out->SetString(shown.c_str());
  return this;
}

// Bits 0 and 1 as for every field; bit 6 editable, bit 7 completion.
ILanguageObject* CComboBox::SetProperty65(CTypedValue* value) noexcept {
  CCompanionField::SetProperty65(value);
  const int32_t bits = IntOf(*value);
  bEditable = (bits & kEditableBit) ? 1 : 0;
  bAutoComplete = (bits & kAutoCompleteBit) ? 1 : 0;
  return this;
}

ILanguageObject* CComboBox::GetProperty65(CTypedValue* out) noexcept {
  CCompanionField::GetProperty65(out);
  out->SetInt32(IntOf(*out) | (bEditable ? kEditableBit : 0) | (bAutoComplete ? kAutoCompleteBit : 0));
  return this;
}

ILanguageObject* CComboBox::SetProperty66(CTypedValue* value) noexcept {
  if (pList) pList->SetProperty66(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty66(CTypedValue* out) noexcept {
  if (pList) pList->GetProperty66(out);
  return this;
}

ILanguageObject* CComboBox::SetProperty68(CTypedValue* value) noexcept {
  if (pList) pList->SetProperty68(value);
  return this;
}

ILanguageObject* CComboBox::GetProperty68(CTypedValue* out) noexcept {
  if (pList) pList->GetProperty68(out);
  return this;
}

ILanguageObject* CComboBox::SetProperty266(CTypedValue* value) noexcept {
  bNullWhenNoRow = IntOf(*value) != 0 ? 1 : 0;
  return this;
}

ILanguageObject* CComboBox::GetProperty266(CTypedValue* out) noexcept {
  out->SetBoolean(bNullWhenNoRow != 0);
  return this;
}
