// The input mode of a Smartphone's keypad for an edit field (property
// 139): kept by the field and given to its native control when the field
// is made and when the mode changes while the field has the focus.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"

namespace {

// The control's word for a mode of the property; the automatic mode (-1)
// keeps the keypad on digits for the kinds that hold numbers, dates and
// times, and leaves a text field's keypad as it is.
int32_t nModeWord(int32_t mode, int32_t inputKind) noexcept {
  constexpr int32_t kDigits = 2;
  switch (mode) {
    case CEdit::kInputModeAutomatic: return inputKind == CEdit::kText ? CEdit::kInputModeAutomatic : kDigits;
    case 3: return 0x20003;
    case 10: return 0x2020000;
    case 11: return 0x2020001;
    case 13: return 0x2020003;
    default: return mode;
  }
}

}  // namespace

void CEdit::ApplyInputMode() noexcept {
  if (!bIsSmartphone()) return;
  const int32_t word = nModeWord(nInputMode, nInputKind);
  INativeEdit* native = pGetControlInterface();
  if (native && word != kInputModeAutomatic) native->SetInputMode(word);
}

ILanguageObject* CEdit::SetProperty139(CTypedValue* value) noexcept {
  nInputMode = IntOf(value);
  if (bHasFocus()) ApplyInputMode();
  return this;
}

ILanguageObject* CEdit::GetProperty139(CTypedValue* out) noexcept {
  out->SetInt32(nInputMode);
  return this;
}
