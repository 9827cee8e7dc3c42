#pragma once
// The check box's and the radio button's reactions to the pen and the
// keys: a press on an option captures the pointer and shows it pressed,
// a release on the same option changes the value; the space bar changes
// the focused option, the arrows and tab move between options. Three
// private messages answer about an option numbered from 1 in wParam.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"

class CCheckBox;

class CItemFieldHandler {
 public:
  // The routine of a message the handler takes; null for the others.
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;

  // 1 when the option is not greyed (1 too for a number out of range); 1
  // when it is shown (0 out of range); its value as an integer (0 out of
  // range or for a value that is neither a number nor a boolean).
  static constexpr uint32_t kMsgItemEnabled = 1854, kMsgItemShown = 1855, kMsgItemValue = 1856;
  static int32_t OnItemEnabled(CCheckBox* field, uint32_t item, int32_t) noexcept;
  static int32_t OnItemShown(CCheckBox* field, uint32_t item, int32_t) noexcept;
  static int32_t OnItemValue(CCheckBox* field, uint32_t item, int32_t) noexcept;

  static int32_t OnButtonDown(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnMouseMove(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnButtonUp(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnKeyDown(CCheckBox* field, uint32_t key, int32_t lParam) noexcept;
  // Entered: the focus mark on the first selectable option unless the
  // current one is; left: no option stays pressed.
  static void OnFocusGained(CCheckBox* field) noexcept;
  static void OnFocusLost(CCheckBox* field) noexcept;
  static int32_t OnGetDialogCode(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
};
