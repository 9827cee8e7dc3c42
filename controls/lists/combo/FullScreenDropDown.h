#pragma once
// CFullScreenDropDown: on a Smartphone, the drop-down of a combo is a
// window of its own that covers the screen and hosts the combo's list part
// (with a plain frame), with one soft-key option "OK" that chooses the
// list's current row. The combo makes it with its native window and
// shows and hides it as it opens and closes its drop-down.
#include <cstdint>

#include "controls/windows/window/Window.h"

class CComboBox;
class CListBox;

class CFullScreenDropDown final : public CWindow {
 public:
  static constexpr uint32_t kCommandOk = 31935;

  // The combo is not owned and outlives the window.
  explicit CFullScreenDropDown(CComboBox& combo) noexcept;

  // Makes the hidden window over the whole screen and the list part's
  // window inside it: false when either cannot be made.
  bool bCreate() noexcept;
  // Shown on top of every window, the list part filling it and taking the
  // focus.
  void Show() noexcept;
  // Hidden; the focus goes back to the combo.
  void Hide() noexcept;
  // The list part's area: the whole client area.
  void GetListRect(platform::ui::Rect* out) noexcept;
  // The window and its list part's window are the combo's.
  bool bIsOwnWindow(platform::ui::Hwnd window) noexcept;

  // Enter in the list chooses its current row, as "OK" does; its other
  // keys go to the list alone.
  void OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                      int32_t* handled) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;

 protected:
  ~CFullScreenDropDown() override;

 private:
  static int32_t OnCommand(CWindowObject* object, uint32_t wParam, int32_t lParam);
  void Choose() noexcept;

  CComboBox& combo_;
  CListBox* list_ = nullptr;  // a reference is held
};
