// The properties a combo answers itself: its value (1), its kind code
// (2), emptiness (27), displayed value (46), options (65), the null value
// when no row is selected (266), and the list part's properties, which it
// reads and writes on its list part. The others are every field's.
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"

namespace {

constexpr int32_t kEditableBit = 0x40, kAutoCompleteBit = 0x80;

int32_t IntOf(const CTypedValue& value) {
  int32_t number = 0;
  return value.nGetInt32(&number) == 0 ? number : 0;
}

// A property of the list part (the empty value without one).
template <ILanguageObject* (CListBox::*kOperation)(CTypedValue*) noexcept>
void OnList(CListBox* list, CTypedValue* value) {
  if (list) (list->*kOperation)(value);
}

}  // namespace

ILanguageObject* CComboBox::GetProperty2(CTypedValue* out) noexcept {
  out->SetInt32(bEditable ? kEditableKindCode : kFixedKindCode);
  return this;
}

// A value kept for rows not read yet reads them first.
ILanguageObject* CComboBox::GetProperty27(CTypedValue* out) noexcept {
  ApplyKeptValue();
  if (pList) return pList->GetProperty27(out), this;
  out->SetInt32(0);
  return this;
}

ILanguageObject* CComboBox::GetProperty46(CTypedValue* out) noexcept {
  std::u16string shown;
  if (bEditable) {
    shown = EditText();
  } else if (nSelectedRow >= 0) {
    GetRowText(nSelectedRow, &shown);
  } else if (pList && pList->bKeepsCachedValue()) {
    return pList->GetProperty46(out), this;
  }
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

#define KP_COMBO_LIST_PROPERTY(Name)                                          \
  ILanguageObject* CComboBox::Name(CTypedValue* value) noexcept {             \
    OnList<&CListBox::Name>(pList, value);                                    \
    return this;                                                              \
  }
KP_COMBO_LIST_PROPERTY(SetProperty48)
KP_COMBO_LIST_PROPERTY(GetProperty48)
KP_COMBO_LIST_PROPERTY(SetProperty49)
KP_COMBO_LIST_PROPERTY(GetProperty50)
KP_COMBO_LIST_PROPERTY(SetProperty51)
KP_COMBO_LIST_PROPERTY(GetProperty51)
KP_COMBO_LIST_PROPERTY(SetProperty58)
KP_COMBO_LIST_PROPERTY(GetProperty58)
KP_COMBO_LIST_PROPERTY(SetProperty63)
KP_COMBO_LIST_PROPERTY(GetProperty63)
KP_COMBO_LIST_PROPERTY(SetProperty66)
KP_COMBO_LIST_PROPERTY(GetProperty66)
KP_COMBO_LIST_PROPERTY(SetProperty68)
KP_COMBO_LIST_PROPERTY(GetProperty68)
KP_COMBO_LIST_PROPERTY(SetProperty81)
KP_COMBO_LIST_PROPERTY(GetProperty81)
KP_COMBO_LIST_PROPERTY(SetProperty154)
KP_COMBO_LIST_PROPERTY(GetProperty154)
KP_COMBO_LIST_PROPERTY(GetProperty164)
KP_COMBO_LIST_PROPERTY(GetProperty174)
#undef KP_COMBO_LIST_PROPERTY

ILanguageObject* CComboBox::GetProperty62(CTypedValue* out) noexcept {
  if (pList) return pList->GetProperty62(out), this;
  out->SetString(u"");
  return this;
}

// A new search value or content shows the selected row again; a new fill
// mode too outside the edit-only mode.
ILanguageObject* CComboBox::SetProperty62(CTypedValue* value) noexcept {
  OnList<&CListBox::SetProperty62>(pList, value);
  if (!bEditable) DisplaySelectedRow();
  return this;
}

ILanguageObject* CComboBox::SetProperty164(CTypedValue* value) noexcept {
  OnList<&CListBox::SetProperty164>(pList, value);
  if (!bIsEditOnly()) DisplaySelectedRow();
  return this;
}

ILanguageObject* CComboBox::SetProperty174(CTypedValue* value) noexcept {
  OnList<&CListBox::SetProperty174>(pList, value);
  if (!bIsEditOnly()) DisplaySelectedRow();
  return this;
}

// The stored value of the selected row; without a row the empty text or
// the list's value for no row.
ILanguageObject* CComboBox::GetProperty96(CTypedValue* out) noexcept {
  *out = CTypedValue();
  if (!pList) return this;
  if (nSelectedRow < 0) {
    if (pList->bKeepsCachedValue()) *out = pList->CachedStoredValue();
    else if (bNullWhenNoRow) out->SetString(u"");
    else pList->GetEmptyValue(out);
    return this;
  }
  pList->SetCurrentAndSelect(nSelectedRow);
  pList->GetProperty96(out);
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
