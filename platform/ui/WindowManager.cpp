#include "platform/ui/WindowManager.h"

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/DcStore.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"

namespace platform::ui {

namespace {

std::shared_ptr<Window> MakeDesktop() {
  auto desktop = std::make_shared<Window>();
  desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  desktop->windowRect = {0, 0, profile.width, profile.height};
  desktop->clientRect = desktop->windowRect;
  desktop->text = u"Desktop";
  return desktop;
}

// The desktop has no thread: what it newly shows is filled at once.
void PaintDesktop(const gdi::Region& screenArea) {
  if (screenArea.IsEmpty()) return;
  Hdc dc = gdi::MakeScreenDc(gdi::DcKind::kScreen, DesktopHandle(), {0, 0}, &screenArea);
  gdi::FillRect(dc, screenArea.Bounds(), display::COLOR_BACKGROUND + 1);
  gdi::ReleaseScreenDc(dc);
}

// A screen area as the window's client and frame parts.
void AddShownArea(Window& window, gdi::Region screenArea, bool erase) {
  if (screenArea.IsEmpty()) return;
  if (window.handle == DesktopHandle()) {
    PaintDesktop(screenArea);
    return;
  }
  Rect client = ClientScreenRect(window);
  gdi::Region frame = screenArea;
  frame.Subtract(client);
  if (!frame.IsEmpty()) window.frameNeedsPaint = true;
  screenArea.Intersect(client);
  if (!screenArea.IsEmpty()) {
    screenArea.Offset(-client.left, -client.top);
    window.update.Unite(screenArea);
    window.erasePending = window.erasePending || erase;
  }
  WakeThreadOf(window);
}

}  // namespace

std::recursive_mutex& WmLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

gdi::HandleSlots<Window>& WindowSlots() {
  static auto* slots = new gdi::HandleSlots<Window>(gdi::kTagWindow);
  return *slots;
}

Hwnd DesktopHandle() {
  static Hwnd desktop = [] {
    std::shared_ptr<Window> made = MakeDesktop();
    Hwnd handle = WindowSlots().Add(made);
    made->handle = handle;
    return handle;
  }();
  return desktop;
}

std::shared_ptr<Window> FindWindowOf(Hwnd window) {
  if (window == 0) {
    SetLastError(kErrorInvalidWindowHandle);
    return nullptr;
  }
  DesktopHandle();
  auto found = WindowSlots().Find(window);
  if (!found) SetLastError(kErrorInvalidWindowHandle);
  return found;
}

Window* Locked(Hwnd window) {
  if (window == 0) return nullptr;
  DesktopHandle();
  return WindowSlots().Find(window).get();
}

Point ParentClientOriginOnScreen(const Window& window) {
  const Window* parent = Locked(window.parent);
  return parent ? ClientOriginOnScreen(*parent) : Point{0, 0};
}

Point ClientOriginOnScreen(const Window& window) {
  Point base = ParentClientOriginOnScreen(window);
  return {base.x + window.clientRect.left, base.y + window.clientRect.top};
}

Rect WindowScreenRect(const Window& window) {
  Point base = ParentClientOriginOnScreen(window);
  return window.windowRect.Offset(base.x, base.y);
}

Rect ClientScreenRect(const Window& window) {
  Point base = ParentClientOriginOnScreen(window);
  return window.clientRect.Offset(base.x, base.y);
}

bool IsVisibleChain(const Window& window) {
  for (const Window* w = &window; w; w = Locked(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

bool IsEnabledChain(const Window& window) {
  for (const Window* w = &window; w && w->handle != DesktopHandle(); w = Locked(w->parent)) {
    if (w->style & WS_DISABLED) return false;
    if (!(w->style & WS_CHILD)) break;
  }
  return true;
}

bool IsInSubtree(Hwnd window, Hwnd root) {
  for (const Window* w = Locked(window); w; w = Locked(w->parent))
    if (w->handle == root) return true;
  return false;
}

gdi::Region VisibleRegion(const Window& window, bool clientOnly) {
  if (!IsVisibleChain(window)) return {};
  gdi::Region visible(clientOnly ? ClientScreenRect(window) : WindowScreenRect(window));
  if (window.style & WS_CLIPCHILDREN) {
    for (Hwnd child : window.children) {
      const Window* c = Locked(child);
      if (c && (c->style & WS_VISIBLE)) visible.Subtract(WindowScreenRect(*c));
    }
  }
  for (const Window* child = &window; child->parent;) {
    const Window* parent = Locked(child->parent);
    if (!parent) break;
    visible.Intersect(ClientScreenRect(*parent));
    for (Hwnd sibling : parent->children) {
      if (sibling == child->handle) break;
      const Window* s = Locked(sibling);
      if (s && (s->style & WS_VISIBLE)) visible.Subtract(WindowScreenRect(*s));
    }
    child = parent;
  }
  return visible;
}

std::vector<Hwnd> WindowsTopDown(Hwnd root) {
  std::vector<Hwnd> order;
  std::vector<Hwnd> pending{root};
  while (!pending.empty()) {
    Hwnd next = pending.back();
    pending.pop_back();
    const Window* w = Locked(next);
    if (!w) continue;
    order.push_back(next);
    for (auto child = w->children.rbegin(); child != w->children.rend(); ++child) pending.push_back(*child);
  }
  return order;
}

void InvalidateLocked(Window& window, const gdi::Region& clientArea, bool erase) {
  if (!IsVisibleChain(window) || clientArea.IsEmpty()) return;
  Rect client = ClientScreenRect(window);
  gdi::Region screenArea = clientArea;
  screenArea.Offset(client.left, client.top);
  screenArea.Intersect(client);
  if (window.handle == DesktopHandle()) {
    screenArea.Intersect(VisibleRegion(window, true));
    PaintDesktop(screenArea);
    return;
  }
  AddShownArea(window, screenArea, erase);
  if (window.style & WS_CLIPCHILDREN) return;
  for (Hwnd child : window.children) {
    Window* c = Locked(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    gdi::Region part = screenArea;
    part.Intersect(WindowScreenRect(*c));
    if (part.IsEmpty()) continue;
    Rect childClient = ClientScreenRect(*c);
    gdi::Region frame = part;
    frame.Subtract(childClient);
    if (!frame.IsEmpty()) c->frameNeedsPaint = true;
    part.Offset(-childClient.left, -childClient.top);
    InvalidateLocked(*c, part, erase);
  }
}

void InvalidateFrameLocked(Window& window) {
  if (!IsVisibleChain(window) || window.windowRect == window.clientRect) return;
  window.frameNeedsPaint = true;
  WakeThreadOf(window);
}

ExposureScope::ExposureScope(Hwnd kept) {
  for (Hwnd handle : WindowsTopDown(DesktopHandle())) {
    const Window* w = Locked(handle);
    if (w) before_.emplace(handle, VisibleRegion(*w, handle == kept));
  }
}

void ExposureScope::Finish(Hwnd repaint) {
  for (Hwnd handle : WindowsTopDown(DesktopHandle())) {
    Window* w = Locked(handle);
    if (!w) continue;
    gdi::Region shown = VisibleRegion(*w, false);
    auto before = before_.find(handle);
    if (before != before_.end() && !(repaint && IsInSubtree(handle, repaint))) shown.Subtract(before->second);
    AddShownArea(*w, shown, true);
  }
}

void WakeThreadOf(const Window& window) { WakeThread(window.thread); }

}  // namespace platform::ui
