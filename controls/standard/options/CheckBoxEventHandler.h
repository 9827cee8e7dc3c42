#pragma once
// The check box's and the radio button's reactions to the pen and the
// keys: a press on an option captures the pointer and shows it pressed,
// a release on the same option changes the value; the space bar changes
// the focused option, the arrows and tab move between options.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"

class CCheckBox;

class CCheckBoxEventHandler {
 public:
  // The routine of a message the handler takes; null for the others.
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;

  static int32_t OnButtonDown(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnMouseMove(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnButtonUp(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
  static int32_t OnKeyDown(CCheckBox* field, uint32_t key, int32_t lParam) noexcept;
  static int32_t OnGetDialogCode(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept;
};
