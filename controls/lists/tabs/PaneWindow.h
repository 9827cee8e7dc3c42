#pragma once
// CPaneWindow: the window of one page of a pane container, a child of the
// container's window and the parent of the windows of the page's fields.
// Showing a page is showing its pane window. It paints the container's
// body under itself, so that the page looks like part of the container,
// and passes commands, colour requests and context menus on.
#include <cstdint>

#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/ui/ScrollBars.h"

class CPane;
class CPaneContainer;

class CPaneWindow : public CWindowObject {
 public:
  // The message a command of a control window is reflected to it with.
  static constexpr uint32_t kMsgReflectedCommand = 1741;
  static constexpr uint32_t kFirstReflectedCommand = 0x10000;

  CPaneWindow(CPaneContainer* owner, CPane* pane) noexcept;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // The page drawn into a device context: the container's body under it,
  // then the windows of its fields at their places.
  void PaintInto(platform::ui::Hdc dc) noexcept;
  // The container's body under the page, moved to the page's place; a
  // container without a colour of its own first lets what lies behind it
  // show.
  void PaintContainerUnder(platform::ui::Hdc dc) noexcept;

  // Scrolling (PaneWindowScrolling.cpp): the room the page's fields need;
  // the window shows a scroll bar in each direction its size is smaller
  // than that room, and its fields move when it scrolls.
  void SetContentSize(int32_t width, int32_t height) noexcept;
  // The bars for the window's present size; a bar that goes brings its
  // direction back to position 0.
  void UpdateScrollBars() noexcept;
  // Scrolls a bar (SB_HORZ, SB_VERT) to the position, kept in its range.
  void ScrollTo(int32_t bar, int32_t position) noexcept;
  // WM_HSCROLL (SB_HORZ) and WM_VSCROLL (SB_VERT).
  int32_t OnScroll(int32_t bar, uint32_t wParam) noexcept;
  int32_t nScrollPosition(int32_t bar) const noexcept { return bar == platform::ui::SB_VERT ? nScrollY : nScrollX; }

  CPaneContainer* pOwner;  // not counted
  CPane* pPane;            // not counted
  int32_t nContentWidth = 0, nContentHeight = 0;

 private:
  void MoveFields(int32_t dx, int32_t dy) noexcept;
  int32_t nScrollX = 0, nScrollY = 0;
};
