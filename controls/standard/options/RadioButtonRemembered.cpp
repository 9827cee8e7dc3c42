// The radio button's remembered value: besides the remember switch, its
// context menu offers to force the value, always selecting the option that
// was stored; a forced value is no longer overwritten when the window
// closes.
#include <string>

#include "common/numbertext/NumberConversion.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/standard/options/Option.h"
#include "controls/standard/options/RadioButton.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kForceCaption = 4862, kCommandForce = CCheckBox::kCommandRestore;

}  // namespace

bool CRadioButton::StoreRememberedValue() noexcept {
  if (bIsValueForced()) return false;
  return CCheckBox::StoreRememberedValue();
}

void CRadioButton::ToggleRememberValue() noexcept {
  const bool forced = bIsValueForced();
  nRememberMode = nRememberMode == 0 || forced ? 1 : 0;
  if (nRememberMode) {
    StoreRememberedValue();
    if (forced) SaveStateInt(GetStateKey().c_str(), kForcedValueName, 0);
  }
  StoreRememberMode();
}

int32_t CRadioButton::RememberedOption() noexcept {
  if (!bIsValueForced()) return SelectedIndex();
  std::u16string stored;
  if (!bLoadState(GetStateKey().c_str(), kRememberedValueName, &stored)) return kNoOption;
  return int32_t(nParseInt64(stored.c_str())) - 1;
}

void CRadioButton::AddAutoOptions(ui::Hmenu menu) noexcept {
  if (!bRememberOptionOffered()) return;
  const bool forced = bIsValueForced();
  CAutoMenuOption::pAddOption(this, menu, kRememberCaption, kCommandRemember, true, 0, nRememberMode != 0 && !forced);
  const COption* option = pOption(RememberedOption());
  CAutoMenuOption::pAddOptionWithText(this, menu, kForceCaption, option ? option->caption.c_str() : u"", kCommandForce,
                                      option != nullptr, 0, forced);
}

bool CRadioButton::bRunCommand(uint32_t command) noexcept {
  if (command == kCommandRemember) {
    ToggleRememberValue();
    return true;
  }
  if (command == kCommandForce) {
    ToggleValueForced();
    return true;
  }
  return CCheckBox::bRunCommand(command);
}

// Back to the initial value; with none, the first option.
void CRadioButton::ResetValue(int32_t) noexcept {
  valueIsNull = 0;
  CTypedValue value;
  if (Value.bIsEmpty()) {
    value.SetInt32(1);
    SetProperty1(&value);
    return;
  }
  value = Value;
  SetValue(&value, true);
}
