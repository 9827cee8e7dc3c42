#pragma once
// CComboHandler: the combo's input handler. A tap opens the drop-down, a
// key goes to the combo's keys, a typed character of a fixed combo selects
// the next row that begins with it, the native control's reflected
// notices (1741) open, close and report typed changes, the edit's changes
// go through the native control, and a focus lost outside the combo
// closes the drop-down.
#include <cstdint>

#include "controls/lists/companions/FieldHandler.h"

class CComboBox;

class CComboHandler : public CFieldHandler {
 public:
  static constexpr uint32_t kMsgNativeNotice = 1741;
  explicit CComboHandler(CComboBox* combo) noexcept;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t OnMove(CFieldEvent& event) noexcept override;
  WindowHandler pRoutineFor(uint32_t message) noexcept override;
  int32_t OnCharacter(char16_t character) noexcept;
  int32_t OnFocusLost(uint32_t gaining) noexcept;
  CComboBox* pCombo() const noexcept { return combo_; }

 private:
  CComboBox* combo_;
};
