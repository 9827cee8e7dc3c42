#pragma once
// The push button's reactions to the pen and the keys: a press captures
// the pointer and shows the pressed look, moving out shows the pressed
// look outside, and a release inside clicks; the space bar presses and
// releases it; its caption is its window text.
#include <cstdint>

#include "controls/objectmodel/fields/FieldEventHandler.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Types.h"

class CButton;
class CField;

class CButtonEventHandler : public CFieldEventHandler<CButton, CButtonEventHandler> {
 public:
  explicit CButtonEventHandler(CButton* button) noexcept : button_(button) {}
  ~CButtonEventHandler();
  CButtonEventHandler(const CButtonEventHandler&) = delete;
  CButtonEventHandler& operator=(const CButtonEventHandler&) = delete;

  // The routine of a message the handler takes; null for the others.
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;

  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKeyDown(uint32_t key, int32_t lParam) noexcept;
  void MoveFocus(bool forward) noexcept;
  int32_t OnKeyUp(uint32_t key, int32_t lParam) noexcept;
  int32_t OnSetText(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnGetText(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnGetTextLength(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnGetDialogCode(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSetStyle(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSetFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKillFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTimer(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnShowWindow(uint32_t wParam, int32_t lParam) noexcept;

  // Flags of LayoutPart.
  static constexpr uint32_t kProportionalTop = 1, kProportionalHeight = 2, kProportionalLeftAndWidth = 4,
                            kProportionalWidth = 8;
  // A rectangle laid out in a part from a base rectangle; the proportional
  // items are per mille of the part's size.
  static platform::ui::Rect LayoutPart(const platform::ui::Rect& part, const platform::ui::Rect& base,
                                       uint32_t flags) noexcept;

 private:
  bool bInside(int32_t lParam) const noexcept;
  void KeepPreviousFocus() noexcept;
  void ForgetPreviousFocus() noexcept;
  CButton* button_;
  CField* previousFocus_ = nullptr;  // one reference while held
};
