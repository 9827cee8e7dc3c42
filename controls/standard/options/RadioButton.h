#pragma once
// CRadioButton: the field of control type 6, a check box of radio options
// of which one is selected (none when the value is null). Its value is
// the selected option's number, or its stored text; the arrows move the
// selection, up and down leave the field.
#include <cstdint>
#include <string>

#include "controls/standard/options/CheckBox.h"

class CRadioButton : public CCheckBox {
 public:
  static constexpr uint32_t kControlType = 6;
  static constexpr uint32_t kKindText = 755;
  static constexpr int32_t kNoSelection = -2;

  CRadioButton() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindText; }
  uint32_t nDescriptionKind() noexcept override { return reportAsCheckBox ? CCheckBox::kControlType : kControlType; }
  // The radio button's description is the kind description.
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  void ReadKindDescription(CBinaryStream& stream) noexcept override;
  std::u16string GetSavedValueText() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override { CField::SetSavedValueText(text); }

  int32_t ValidateSelection(int32_t index) noexcept override;
  bool IsMultiValue() noexcept override { return false; }
  COption* CreateOption(int32_t index) noexcept override;
  void ReadValue(CTypedValue* out) noexcept override;
  void WriteValue(CTypedValue* value) noexcept override { SetValue(value, false); }
  void Relayout() noexcept override;
  void ResetValue(int32_t how) noexcept override;

  // Remembered values: a value the user forced is kept as it was stored.
  bool StoreRememberedValue() noexcept override;
  void ToggleRememberValue() noexcept;
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override;
  bool bRunCommand(uint32_t command) noexcept override;

  // The first option whose check value is 1, or -1.
  int32_t SelectedIndex() noexcept;
  // A click on an option (-1: the hot look back to the selected one).
  void ClickOption(int32_t index, bool notify) noexcept;
  // True when the key was handled.
  bool OnKey(uint32_t key) noexcept;
  // -2 for the null value, else the first option whose stored text is the
  // value's text, or -1.
  int32_t FindOptionByText(CTypedValue* value) noexcept;
  void SetValue(CTypedValue* value, bool initial) noexcept;

  // When set, the saved type code is the check box's.
  int32_t reportAsCheckBox = 0;

 private:
  // Every option checked and focused when it is the selected one,
  // unchecked otherwise.
  void ShowSelection() noexcept;
  // The option the forced-value entry names: the stored one when the value
  // is forced, else the selected one.
  int32_t RememberedOption() noexcept;
};
