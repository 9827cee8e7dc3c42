#pragma once
// The window tree behind window handles, for the files of the window system:
// classes, windows, the one window-manager lock (held for the tree, classes
// and regions, never while a window procedure runs), geometry and the
// visible regions that decide which screen pixels a window may draw.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/HandleSlots.h"
#include "platform/gdi/Region.h"
#include "platform/ui/Types.h"

namespace platform::ui {

struct WindowClass {
  std::u16string name;
  uint16_t atom = 0;
  uint32_t style = 0;
  WindowProc procedure = nullptr;
  int32_t classExtra = 0;
  int32_t windowExtra = 0;
  Hinstance instance = nullptr;
  uint32_t icon = 0;
  Hcursor cursor = 0;
  Hgdi background = 0;
  bool system = false;
  std::vector<uint8_t> extra;
};

struct ScrollBarState {
  int32_t minimum = 0;
  int32_t maximum = 100;
  uint32_t page = 0;
  int32_t position = 0;
  int32_t trackPosition = 0;
  bool tracking = false;
  bool disabledWhenUseless = false;
};

struct Window {
  Hwnd handle = 0;
  std::shared_ptr<WindowClass> windowClass;
  WindowProc procedure = nullptr;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t id = 0;
  uint32_t userData = 0;
  Hwnd parent = 0;
  Hwnd owner = 0;
  std::vector<Hwnd> children;  // z-order, top first
  Rect windowRect;             // in the parent's client coordinates
  Rect clientRect;             // in the parent's client coordinates
  std::u16string text;
  std::vector<uint8_t> extra;
  uint32_t thread = 0;
  gdi::Region update;  // client coordinates
  bool erasePending = false;
  bool frameNeedsPaint = false;
  bool internalPaint = false;
  bool destroying = false;
  Hmenu menu = 0;
  Hgdi font = 0;
  ScrollBarState scroll[2];  // SB_HORZ, SB_VERT
  std::map<std::u16string, uint32_t> properties;
};

std::recursive_mutex& WmLock();
gdi::HandleSlots<Window>& WindowSlots();

// The window of a handle; null with error 1400. Fields are read and changed
// under WmLock().
std::shared_ptr<Window> FindWindowOf(Hwnd window);
// Under WmLock(): the window or null (no error set).
Window* Locked(Hwnd window);

// The root of the tree: the screen, parent of every top-level window.
Hwnd DesktopHandle();

// Geometry, under WmLock().
Point ClientOriginOnScreen(const Window& window);  // of the window's own client area
Point ParentClientOriginOnScreen(const Window& window);
Rect WindowScreenRect(const Window& window);
Rect ClientScreenRect(const Window& window);
bool IsVisibleChain(const Window& window);
bool IsEnabledChain(const Window& window);
bool IsInSubtree(Hwnd window, Hwnd root);
// The screen pixels the window (or its client area) shows.
gdi::Region VisibleRegion(const Window& window, bool clientOnly);
// Windows in paint order (parents before children, top before bottom).
std::vector<Hwnd> WindowsTopDown(Hwnd root);

// Adds a client-coordinate area to a window's update region (and to its
// children's when it does not clip them); the desktop paints at once.
void InvalidateLocked(Window& window, const gdi::Region& clientArea, bool erase);
// Marks the window frame for a WM_NCPAINT.
void InvalidateFrameLocked(Window& window);

// Snapshots what every window shows; Finish() invalidates what each window
// shows newly (everything it shows for `repaint` and its subtree). Of
// `kept`, whose frame may move around a client area that keeps its pixels,
// only the client area counts as shown before.
class ExposureScope {
 public:
  explicit ExposureScope(Hwnd kept = 0);
  void Finish(Hwnd repaint);

 private:
  std::map<Hwnd, gdi::Region> before_;
};

// Wakes the thread that owns the window, so it looks for paint messages.
void WakeThreadOf(const Window& window);

}  // namespace platform::ui
