#pragma once
// CWindowInterface: the window's external interface, through which the other
// components reach a window. Each entry reads or writes one member of the
// window or forwards to one of its operations. The window makes it with its
// language object and deletes it as it goes; the interface holds no
// reference on the window.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Types.h"

class CWindow;
class ILanguageObject;

class CWindowInterface {
 public:
  static constexpr int32_t kSmallestZoom = 100, kLargestZoom = 200;

  explicit CWindowInterface(CWindow* window) noexcept : window_(window) {}
  CWindowInterface(const CWindowInterface&) = delete;
  CWindowInterface& operator=(const CWindowInterface&) = delete;

  CWindow* pWindow() const noexcept { return window_; }
  uint32_t nTypeCode() const noexcept;
  platform::ui::Hwnd hWnd() const noexcept;
  // Whether an event number is in the window's first event list.
  bool bInFirstEventList(uint32_t event) noexcept;

  // The frame's parts: each is stored and the window's styles and frame
  // are refreshed. The status bar also comes or goes on a live window (as
  // the window's property), and the resizable frame's size grip with it.
  void SetStatusBar(bool shown) noexcept;
  void SetTitleBar(bool shown) noexcept;
  void SetSystemMenu(bool shown) noexcept;
  void SetMinimizeBox(bool shown) noexcept;
  void SetMaximizeBox(bool shown) noexcept;
  void SetResizable(bool resizable) noexcept;
  void SetBorderStyle(int32_t style) noexcept;
  void SetDoneButton(bool shown) noexcept;
  void SetHelpButton(bool shown) noexcept;

  // The parent becomes the window behind another window's interface.
  void SetParentWindow(const CWindowInterface* parent) noexcept;
  // The popup menus by position and by name.
  const char16_t* pszPopupMenuNameAt(uint32_t position) const noexcept;
  bool bRemovePopupMenu(const char16_t* name) noexcept;
  // One value for both axes; the vertical one is read back.
  void SetDpi(int32_t dpi) noexcept;
  int32_t nDpi() const noexcept;
  // The timed close: the button pressed, and the delay.
  void SetCountdown(const char16_t* button, int32_t delay) noexcept;
  int32_t nCountdownDelay() const noexcept;
  const std::u16string& CountdownButton() const noexcept;
  // A bare window stays bare: nothing clears the mark.
  void SetBareWindow() noexcept;
  // Puts the system window above all others, where it stays.
  void PutOnTop() noexcept;
  // A zoom outside 100 to 200 is refused and leaves the zoom as it was.
  void SetZoom(int32_t zoom) noexcept;
  int32_t nZoom() const noexcept;
  // The window's objects in the order and mode of CWindow::ForEachObject,
  // each handed over as its language object, released after the call.
  void ForEachObject(const std::function<void(ILanguageObject*)>& function, int32_t mode) noexcept;

 private:
  CWindow* window_;
};
