#pragma once
// CPaneWindow: the window of one page of a pane container, a child of the
// container's window and the parent of the windows of the page's fields.
// Showing a page is showing its pane window. It paints the container's
// body under itself, so that the page looks like part of the container,
// and passes commands, colour requests and context menus on.
#include <cstdint>

#include "controls/objectmodel/windows/WindowObject.h"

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

  CPaneContainer* pOwner;  // not counted
  CPane* pPane;            // not counted
};
