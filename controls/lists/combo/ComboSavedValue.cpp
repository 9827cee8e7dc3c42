// The combo's remembered value: the field keeps its value under "Val" and
// the text it displays under "ValAff"; a value whose row no longer shows
// that text is not put back.
#include <string>

#include "common/errors/CXError.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

constexpr char16_t kShownName[] = u"ValAff";

}  // namespace

std::u16string CComboBox::DisplayedValueText() noexcept {
  CTypedValue value;
  GetProperty46(&value);
  return CListBox::pszValueText(value);
}

void CComboBox::SaveDisplayedValue() noexcept {
  const std::u16string key = GetStateKey();
  if (!key.empty()) SaveState(key.c_str(), kShownName, DisplayedValueText().c_str());
}

bool CComboBox::bLoadValue(const std::u16string& saved) noexcept {
  std::u16string shown;
  bLoadState(GetStateKey().c_str(), kShownName, &shown);
  CTypedValue kept;
  GetValue(&kept);
  CCompanionField::SetSavedValueText(saved);
  if (shown.empty() || DisplayedValueText() == shown) return true;
  SetValue(kept);
  return false;
}

void CComboBox::SetSavedValueText(const std::u16string& text) noexcept { valueLoaded_ = bLoadValue(text); }

void CComboBox::OnValueRestored() noexcept {
  if (valueLoaded_) {
    // The assignment's complaint does not outlive the restored value.
    if (CXError* pending = pTakePendingError()) pending->Release();
    return;
  }
  nAddReference();
  if (nSelectedRow >= 0) bRunEvent(kEventSelection);
  else if (bEditable) bRunEvent(kEventModified);
  nReleaseReference();
}
