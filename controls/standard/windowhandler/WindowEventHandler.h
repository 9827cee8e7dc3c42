#pragma once
// The reactions of an application's window to the messages that concern
// the whole window: dragging a movable window, closing it by the system
// command, the Back key or minimising, its resize event, scrolling its
// content, and the timed close that counts down on its default button.
#include <cstdint>
#include <string>

#include "controls/objectmodel/fields/FieldEventHandler.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Types.h"

class CWindow;

class CWindowEventHandler : public CFieldEventHandler<CWindow, CWindowEventHandler> {
 public:
  static constexpr uint32_t kEventResize = 13, kEventCloseRequest = 40, kEventClick = 18;
  static constexpr uint32_t kCloseMark = 0xFE00E;
  static constexpr int32_t kLineScroll = 10;
  // Private messages: the focus back to the current field, a close asked
  // from another thread, the status bar's gauge made for another thread,
  // whether the window is the application's current one.
  static constexpr uint32_t kMsgRefocus = 1839, kMsgCloseFromThread = 1842, kMsgBuildProgressPart = 1847,
                            kMsgIsCurrentWindow = 1883;

  explicit CWindowEventHandler(CWindow* window) noexcept : window_(window) {}

  // The routine of a message the handler takes; null for the others.
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTimer(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSize(uint32_t wParam, int32_t lParam) noexcept;
  // Whether a client size is the one the window was laid out for (the
  // design size its description gives or its window size leaves).
  bool bAtDesignSize(int32_t width, int32_t height) noexcept;
  // The window lays its scroll area and fields out again for its size.
  int32_t OnRelayout(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSizing(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnClose(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSysCommand(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnVScroll(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnHotKey(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnActivate(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnRefocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnCloseFromThread(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnBuildProgressPart(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnIsCurrentWindow(uint32_t wParam, int32_t lParam) noexcept;
  // A change of the device's settings: a window of display mode 1 lets the
  // shell bring its activation record up to date; then the default handling.
  int32_t OnSettingChange(uint32_t wParam, int32_t lParam) noexcept;
  // Set while a window operation must not give the focus back.
  bool bRefocusSuppressed = false;
  // Another window took the activation: a popup closes when it is not one
  // of the application's windows.
  void OnDeactivate(platform::ui::Hwnd other) noexcept;

  // 1 when a close request is left to the normal close (the close-request
  // event kept the window and nothing else took it).
  bool bHandleCloseRequest() noexcept;

  bool bDragging() const noexcept { return dragging_; }

 private:
  int32_t Default(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
  int32_t HandlePress(uint32_t wParam, int32_t lParam) noexcept;
  // The record the shell keeps of the window's activation (its size, the
  // window that had the focus last, the shell's flags).
  struct ActivationInfo {
    uint32_t size = sizeof(ActivationInfo);
    platform::ui::Hwnd lastFocus = 0;
    uint32_t flags = 0;
  };
  CWindow* window_;
  ActivationInfo activation_;
  bool dragging_ = false;
  int32_t startX_ = 0, startY_ = 0, pointX_ = 0, pointY_ = 0;
  bool firstSize_ = true;
  int32_t lastWidth_ = -1, lastHeight_ = -1;
};
