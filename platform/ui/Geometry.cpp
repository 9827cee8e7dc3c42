// Positions, z-order, showing and enabling of windows (declared in Window.h).
#include <algorithm>
#include <cstdint>

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

// Keeps the low 32 bits of the address; the receiver widens them back, so the two conversions must
// stay in step.
int32_t AsLParam(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

// Moves the window within its parent's list of children.
void Reorder(Window& w, Hwnd after) {
  // The caller must hold WmLock. A window whose parent is not found keeps its place.
  Window* parent = Locked(w.parent);
  if (!parent) return;
  auto& list = parent->children;
  // The front of the list is the top of the z-order. The window is taken out first, so the
  // searches below see only its siblings and it cannot end up listed twice.
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
  bool topLevel = parent->handle == DesktopHandle();
  // The topmost flag has to change before the placement, which reads it to choose the insertion
  // point.
  if (after == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
  auto firstPlain = [&] {
    return std::find_if(list.begin(), list.end(), [](Hwnd h) {
      const Window* s = Locked(h);
      return s && !(s->exStyle & WS_EX_TOPMOST);
    });
  };
  if (after == HWND_BOTTOM) {
    list.push_back(w.handle);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    // Only children of the desktop are kept in two groups, topmost ones first. With T1 and T2
    // topmost in [T1, T2, A, B], raising a plain C gives [T1, T2, C, A, B].
    bool behindTopmost = topLevel && !(w.exStyle & WS_EX_TOPMOST);
    list.insert(behindTopmost ? firstPlain() : list.begin(), w.handle);
  } else {
    // Places the window directly behind the given sibling, or in front of all when that handle is
    // not in the list.
    auto at = std::find(list.begin(), list.end(), after);
    list.insert(at == list.end() ? list.begin() : at + 1, w.handle);
  }
}

struct DeferredBatch {
  std::vector<WindowPos> positions;
};

gdi::HandleSlots<DeferredBatch>& Batches() {
  static auto* slots = new gdi::HandleSlots<DeferredBatch>(gdi::kTagPositions);
  return *slots;
}

Point OriginOf(Hwnd window) {
  // Handle 0 stands for the screen itself. A window that is gone also counts as origin 0,0.
  if (window == 0) return {0, 0};
  std::lock_guard lock(WmLock());
  const Window* w = Locked(window);
  return w ? ClientOriginOnScreen(*w) : Point{0, 0};
}

// A window whose client area stays in place on the screen and only changes
// size keeps what it shows, unless its class asks to be redrawn whole when
// its width (CS_HREDRAW) or height (CS_VREDRAW) changes. A moved client
// area is repainted whole: its pixels are not carried along.
bool KeepsContent(const Window& w, const Rect& oldClient, const Rect& newClient, uint32_t flags) {
  // These flags rule out keeping pixels whatever the rectangles say.
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOCOPYBITS)) return false;
  if (newClient.left != oldClient.left || newClient.top != oldClient.top) return false;
  uint32_t classStyle = w.windowClass ? w.windowClass->style : 0;
  if ((classStyle & CS_HREDRAW) && newClient.Width() != oldClient.Width()) return false;
  return !((classStyle & CS_VREDRAW) && newClient.Height() != oldClient.Height());
}

}  // namespace

bool SetWindowPosition(Hwnd window, Hwnd insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                       uint32_t flags) noexcept {
  // The shared pointer keeps the object alive through the messages sent below, even if a handler
  // destroys the window.
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || window == DesktopHandle()) return false;
  Rect oldWindow, oldClient;
  {
    std::lock_guard lock(WmLock());
    oldWindow = w->windowRect;
    oldClient = w->clientRect;
  }
  // Ignored arguments are replaced by the current values first, so the receiver of
  // WM_WINDOWPOSCHANGING sees a complete position.
  if (flags & SWP_NOMOVE) x = oldWindow.left, y = oldWindow.top;
  if (flags & SWP_NOSIZE) width = oldWindow.Width(), height = oldWindow.Height();
  WindowPos position{window, insertAfter, x, y, std::max(0, width), std::max(0, height), flags};
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(window, WM_WINDOWPOSCHANGING, 0, AsLParam(&position));
  // The receiver may have edited the position, so the flags and the rectangle are taken from it
  // again and not from the arguments.
  flags = position.flags;
  Rect newWindow{position.x, position.y, position.x + position.cx, position.y + position.cy};
  bool geometry = newWindow != oldWindow || (flags & SWP_FRAMECHANGED);
  // Without a geometry change this keeps the old client area, unless the window moved; in that
  // case WM_NCCALCSIZE below replaces the value.
  Rect newClient = oldClient.Offset(newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  if (geometry) {
    // The first rectangle goes in as the new window rectangle and comes back as the client area. A
    // handler that leaves it alone gets a client area as large as the window.
    NcCalcSizeParams params{{newWindow, oldWindow, oldClient}, &position};
    SendMessage(window, WM_NCCALCSIZE, 1, AsLParam(&params));
    newClient = params.rects[0];
  }
  bool visibility = false;
  {
    std::lock_guard lock(WmLock());
    // Handlers of the messages above may have destroyed the window, so its handle is looked up
    // again before anything is stored.
    if (!Locked(window)) return false;
    bool keeps = geometry && KeepsContent(*w, oldClient, newClient, flags);
    // The scope opens before the rectangles, the order and the visibility change, and finishes
    // after them; new changes of this kind belong between the two.
    ExposureScope exposure(keeps ? window : 0);
    w->windowRect = newWindow;
    w->clientRect = newClient;
    if (!(flags & SWP_NOZORDER)) Reorder(*w, position.insertAfter);
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
      w->style |= WS_VISIBLE;
      visibility = true;
    }
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
      w->style &= ~WS_VISIBLE;
      visibility = true;
    }
    // The window itself is named when its geometry changed without keeping its content, or when it
    // was shown or hidden. A pure z-order change passes 0.
    if (!(flags & SWP_NOREDRAW)) exposure.Finish((geometry && !keeps) || visibility ? window : 0);
    if (flags & SWP_FRAMECHANGED) InvalidateFrameLocked(*w);
  }
  // Sent after the lock is released and the new rectangles are stored, because the default
  // procedure reads the client area back to build WM_MOVE and WM_SIZE.
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, AsLParam(&position));
  return true;
}

bool MoveWindow(Hwnd window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) noexcept {
  return SetWindowPosition(window, 0, x, y, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

DeferredPositions BeginDeferredPositions(int32_t count) noexcept {
  auto batch = std::make_shared<DeferredBatch>();
  // The count only reserves room and does not limit the batch. Clamping turns a negative count
  // into 0 and a huge one into 256.
  batch->positions.reserve(static_cast<size_t>(std::clamp(count, 0, 256)));
  return Batches().Add(batch);
}

// Only records the request; nothing moves before EndDeferredPositions. The same handle is returned
// on success, 0 on failure.
DeferredPositions DeferPosition(DeferredPositions batch, Hwnd window, Hwnd insertAfter, int32_t x, int32_t y,
                                int32_t width, int32_t height, uint32_t flags) noexcept {
  std::shared_ptr<DeferredBatch> found = Batches().Find(batch);
  if (!found || !IsWindow(window)) {
    SetLastError(found ? kErrorInvalidWindowHandle : kErrorInvalidHandle);
    return 0;
  }
  found->positions.push_back({window, insertAfter, x, y, width, height, flags});
  return batch;
}

bool EndDeferredPositions(DeferredPositions batch) noexcept {
  // The batch leaves the table before its entries are applied, so a second call with the same
  // handle fails.
  std::shared_ptr<DeferredBatch> found = Batches().Remove(batch);
  if (!found) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  bool all = true;
  // The entries are applied in the order they were added. The call stands left of the && so that
  // one failure does not skip the later entries.
  for (const WindowPos& p : found->positions)
    all = SetWindowPosition(p.window, p.insertAfter, p.x, p.y, p.cx, p.cy, p.flags) && all;
  return all;
}

bool ShowWindow(Hwnd window, int32_t command) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  bool wasVisible, child;
  {
    std::lock_guard lock(WmLock());
    wasVisible = (w->style & WS_VISIBLE) != 0;
    child = (w->style & WS_CHILD) != 0;
  }
  bool show = command != SW_HIDE;
  // The result is the earlier visibility, not success. A window already in the wanted state gets
  // no message and is not activated either.
  if (show == wasVisible) return wasVisible;
  SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
  // Child windows and the two no-activate commands are shown without taking the activation.
  bool activate = show && !child && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
  SetWindowPosition(window, 0, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                        (activate ? 0 : SWP_NOACTIVATE));
  if (activate) SetActiveWindow(window);
  return wasVisible;
}

bool EnableWindow(Hwnd window, bool enable) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  bool wasDisabled;
  {
    std::lock_guard lock(WmLock());
    wasDisabled = (w->style & WS_DISABLED) != 0;
  }
  // The result tells whether the window was disabled before. Enabling an enabled window returns
  // false and sends nothing.
  if (enable == !wasDisabled) return wasDisabled;
  if (!enable) {
    Hwnd focus = GetFocus();
    // The focus is taken away while the window is still enabled, so keys no longer go to it or its
    // descendants once the style changes.
    if (focus && (focus == window || IsDescendant(window, focus))) SetFocus(0);
  }
  {
    std::lock_guard lock(WmLock());
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
  SendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool IsWindowVisible(Hwnd window) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  std::lock_guard lock(WmLock());
  return IsVisibleChain(*w);
}

bool IsWindowEnabled(Hwnd window) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  std::lock_guard lock(WmLock());
  // Looks at the window's own style only; a disabled parent does not count here, whereas SetFocus
  // checks the whole chain.
  return !(w->style & WS_DISABLED);
}

bool BringWindowToTop(Hwnd window) noexcept {
  return SetWindowPosition(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool WindowRect(Hwnd window, Rect* screen) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || !screen) return false;
  std::lock_guard lock(WmLock());
  *screen = WindowScreenRect(*w);
  return true;
}

bool ClientRect(Hwnd window, Rect* client) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || !client) return false;
  std::lock_guard lock(WmLock());
  *client = {0, 0, w->clientRect.Width(), w->clientRect.Height()};
  return true;
}

int32_t MapPoints(Hwnd from, Hwnd to, Point* points, uint32_t count) noexcept {
  // Zero is a valid handle here and means the screen; a nonzero handle must name an existing
  // window.
  if ((from && !IsWindow(from)) || (to && !IsWindow(to))) return 0;
  Point a = OriginOf(from), b = OriginOf(to);
  // With origins 100,50 and 30,20 the offset is 70,30, so the point 5,5 becomes 75,35.
  int32_t dx = a.x - b.x, dy = a.y - b.y;
  // Null points skip the loop, and the offset is still returned.
  for (uint32_t i = 0; points && i < count; ++i) points[i] = {points[i].x + dx, points[i].y + dy};
  return MakeLParam(dx, dy);
}

bool ClientToScreen(Hwnd window, Point* point) noexcept {
  if (!IsWindow(window) || !point) return false;
  MapPoints(window, 0, point, 1);
  return true;
}

bool ScreenToClient(Hwnd window, Point* point) noexcept {
  if (!IsWindow(window) || !point) return false;
  MapPoints(0, window, point, 1);
  return true;
}

bool AdjustWindowRect(Rect* rect, uint32_t style, bool, uint32_t exStyle) noexcept {
  if (!rect) return false;
  // The margins are measured by taking the client area of a sample square. If it came back as {1,
  // 20, 9999, 9999}, the margins would be 1, 20, 1 and 1, and {0, 0, 100, 100} would grow to {-1,
  // -20, 101, 101}. The unnamed bool has no effect.
  Rect probe{0, 0, 10000, 10000};
  Rect client = ClientAreaOf(style, exStyle, probe);
  // The frame's margins added wide and saturated: a rectangle at the ends
  // of the range keeps them.
  const auto add = [](int32_t value, int64_t margin) {
    return int32_t(std::clamp<int64_t>(value + margin, INT32_MIN, INT32_MAX));
  };
  *rect = {add(rect->left, -int64_t(client.left)), add(rect->top, -int64_t(client.top)),
           add(rect->right, int64_t(probe.right) - client.right), add(rect->bottom, int64_t(probe.bottom) - client.bottom)};
  return true;
}

}  // namespace platform::ui
