#pragma once
// CCommandBarHook: the object that subclasses the command bar of a window
// on a device of the standard shell. A menu mnemonic typed while the bar has
// the focus goes on to the bar's window.
#include "controls/objectmodel/windows/WindowObject.h"

class CWindow;

class CCommandBarHook final : public CWindowObject {
 public:
  explicit CCommandBarHook(CWindow* window) noexcept : window_(window) {}

  // Gives the window's command bar a hook, unless an object of the library
  // already has the bar; the bar's destruction releases the hook.
  static void HookCommandBar(CWindow* window, platform::ui::Hwnd bar) noexcept;
  // WM_MENUCHAR only; every other message goes to the bar's own processing.
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  int32_t OnMenuChar(uint32_t wParam, int32_t lParam) noexcept;

 private:
  CWindow* window_;  // not owned: the bar goes with the window's system window
};
