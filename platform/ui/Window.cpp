#include "platform/ui/Window.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Threads.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Queue.h"
#include "platform/ui/QueueStore.h"
#include "platform/ui/Screenshots.h"
#include "platform/ui/Styles.h"

namespace platform::ui {

namespace {

constexpr uint32_t kErrorInvalidIndex = 1413;

int32_t Send(Hwnd window, uint32_t message, uint32_t wParam, const void* lParam) {
  return SendMessage(window, message, wParam, static_cast<int32_t>(reinterpret_cast<uintptr_t>(lParam)));
}

// Links a new window into its parent's children: top-level windows on top
// (below the topmost ones unless topmost themselves), children at the bottom.
void Link(Window& window, Window& parent) {
  auto& list = parent.children;
  if (parent.handle != DesktopHandle()) {
    list.push_back(window.handle);
    return;
  }
  auto place = list.begin();
  if (!(window.exStyle & WS_EX_TOPMOST)) {
    place = std::find_if(list.begin(), list.end(), [](Hwnd h) {
      const Window* w = Locked(h);
      return w && !(w->exStyle & WS_EX_TOPMOST);
    });
  }
  list.insert(place, window.handle);
}

void Unlink(Window& window) {
  if (Window* parent = Locked(window.parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
  }
}

// Drops what the layer keeps for a window that is gone.
void Forget(Hwnd window, uint32_t thread) {
  if (std::shared_ptr<ThreadQueue> queue = QueueOf(thread)) {
    std::lock_guard lock(QueueLock());
    auto& timers = queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
    auto& posted = queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const Message& m) { return m.window == window; }),
                 posted.end());
    auto& input = queue->input;
    input.erase(std::remove_if(input.begin(), input.end(),
                               [&](const InputEntry& e) { return e.message.window == window; }),
                input.end());
  }
}

void SendDestroy(Hwnd window) {
  std::vector<Hwnd> children;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return;
    w->destroying = true;
    children = w->children;
  }
  SendMessage(window, WM_DESTROY, 0, 0);
  for (Hwnd child : children) SendDestroy(child);
}

void SendNcDestroyAndRemove(Hwnd window) {
  std::vector<Hwnd> children;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return;
    children = w->children;
  }
  for (Hwnd child : children) SendNcDestroyAndRemove(child);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  uint32_t thread = 0;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return;
    thread = w->thread;
    Unlink(*w);
    WindowSlots().Remove(window);
  }
  Forget(window, thread);
}

std::vector<Hwnd> OwnedWindows(Hwnd owner) {
  std::lock_guard lock(WmLock());
  std::vector<Hwnd> owned;
  if (const Window* desktop = Locked(DesktopHandle()))
    for (Hwnd h : desktop->children)
      if (const Window* w = Locked(h); w && w->owner == owner) owned.push_back(h);
  return owned;
}

Hwnd TopLevelOf(Hwnd window) {
  std::lock_guard lock(WmLock());
  const Window* w = Locked(window);
  while (w && w->parent && w->parent != DesktopHandle()) w = Locked(w->parent);
  return w ? w->handle : 0;
}

bool ReadExtra(const Window& w, int32_t index, uint32_t* value) {
  if (index < 0 || static_cast<size_t>(index) + 4 > w.extra.size()) return false;
  std::memcpy(value, w.extra.data() + index, 4);
  return true;
}

}  // namespace

Hwnd CreateWindow(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style, int32_t x,
                  int32_t y, int32_t width, int32_t height, Hwnd parent, uint32_t menuOrId, Hinstance instance,
                  void* parameter) noexcept {
  std::shared_ptr<WindowClass> cls = ClassByName(className);
  if (!cls) {
    SetLastError(kErrorCannotFindWindowClass);
    return 0;
  }
  display::StartConfiguredDisplay();
  bool child = (style & WS_CHILD) != 0;
  if (child && !IsWindow(parent)) {
    SetLastError(kErrorInvalidWindowHandle);
    return 0;
  }
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : profile.width;
    height = child ? 0 : profile.height;
  }
  auto window = std::make_shared<Window>();
  window->windowClass = cls;
  window->procedure = cls->procedure;
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->id = child ? menuOrId : 0;
  window->menu = child ? 0 : menuOrId;
  window->text = title && !IsAtom(title) ? title : u"";
  window->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
  window->thread = CurrentThreadId();
  window->windowRect = {x, y, x + width, y + height};
  window->clientRect = window->windowRect;
  CurrentQueue();
  Hwnd handle;
  {
    std::lock_guard lock(WmLock());
    handle = WindowSlots().Add(window);
    if (!handle) {
      SetLastError(kErrorNotEnoughMemory);
      return 0;
    }
    window->handle = handle;
    window->parent = child ? parent : DesktopHandle();
    window->owner = child ? 0 : TopLevelOf(parent);
    Link(*window, *Locked(window->parent));
  }
  CreateStruct create{parameter, instance, menuOrId, parent, height, width, y, x,
                      static_cast<int32_t>(style), title, className, exStyle};
  if (!Send(handle, WM_NCCREATE, 0, &create)) {
    DestroyWindow(handle);
    return 0;
  }
  Rect client = window->windowRect;
  Send(handle, WM_NCCALCSIZE, 0, &client);
  {
    std::lock_guard lock(WmLock());
    window->clientRect = client;
  }
  if (Send(handle, WM_CREATE, 0, &create) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if (!IsWindow(handle)) return 0;
  Rect inside = window->clientRect;
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, MakeLParam(inside.Width(), inside.Height()));
  SendMessage(handle, WM_MOVE, 0, MakeLParam(inside.left, inside.top));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

bool DestroyWindow(Hwnd window) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || window == DesktopHandle()) return false;
  {
    std::lock_guard lock(WmLock());
    if (w->thread != CurrentThreadId()) {
      SetLastError(kErrorAccessDenied);
      return false;
    }
    if (w->destroying) return true;
    w->destroying = true;
  }
  for (Hwnd owned : OwnedWindows(window)) DestroyWindow(owned);
  CaptureClosingWindow(window);
  {
    std::lock_guard lock(WmLock());
    if (w->style & WS_VISIBLE) {
      ExposureScope exposure;
      w->style &= ~WS_VISIBLE;
      exposure.Finish(0);
    }
  }
  ForgetInputOf(window);
  SendDestroy(window);
  SendNcDestroyAndRemove(window);
  return true;
}

bool IsWindow(Hwnd window) noexcept {
  if (window == 0) return false;
  std::lock_guard lock(WmLock());
  return Locked(window) != nullptr;
}

int32_t CallWindowProcedure(WindowProc procedure, Hwnd window, uint32_t message, uint32_t wParam,
                            int32_t lParam) noexcept {
  if (!procedure) return DefaultWindowProc(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

uint32_t WindowWord(Hwnd window, int32_t index) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  switch (index) {
    case GWL_WNDPROC: return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w->procedure));
    case GWL_STYLE: return w->style;
    case GWL_EXSTYLE: return w->exStyle;
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    case GWL_HWNDPARENT: return (w->style & WS_CHILD) ? w->parent : w->owner;
    default: {
      uint32_t value = 0;
      if (!ReadExtra(*w, index, &value)) SetLastError(kErrorInvalidIndex);
      return value;
    }
  }
}

uint32_t SetWindowWord(Hwnd window, int32_t index, uint32_t value) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    StyleStruct change{WindowWord(window, index), value};
    SendMessage(window, WM_STYLECHANGING, static_cast<uint32_t>(index),
                static_cast<int32_t>(reinterpret_cast<uintptr_t>(&change)));
    {
      std::lock_guard lock(WmLock());
      (index == GWL_STYLE ? w->style : w->exStyle) = change.newStyle;
    }
    SendMessage(window, WM_STYLECHANGED, static_cast<uint32_t>(index),
                static_cast<int32_t>(reinterpret_cast<uintptr_t>(&change)));
    return change.oldStyle;
  }
  std::lock_guard lock(WmLock());
  auto swap = [&](uint32_t& slot) {
    uint32_t previous = slot;
    slot = value;
    return previous;
  };
  switch (index) {
    case GWL_WNDPROC: {
      uint32_t previous = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(w->procedure));
      w->procedure = reinterpret_cast<WindowProc>(static_cast<uintptr_t>(value));
      return previous;
    }
    case GWL_ID: return swap(w->id);
    case GWL_USERDATA: return swap(w->userData);
    case GWL_HWNDPARENT: return swap(w->owner);
    default: {
      uint32_t previous = 0;
      if (!ReadExtra(*w, index, &previous)) {
        SetLastError(kErrorInvalidIndex);
        return 0;
      }
      std::memcpy(w->extra.data() + index, &value, 4);
      return previous;
    }
  }
}

Hwnd RelatedWindow(Hwnd window, uint32_t relation) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const Window* parent = Locked(w->parent);
  if (!parent) return 0;
  const auto& list = parent->children;
  auto at = std::find(list.begin(), list.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return at + 1 < list.end() ? *(at + 1) : 0;
    case GW_HWNDPREV: return at > list.begin() ? *(at - 1) : 0;
    default: SetLastError(kErrorInvalidParameter); return 0;
  }
}

Hwnd ParentOf(Hwnd window) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

Hmenu MenuOf(Hwnd window) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  return w->menu;
}

Hwnd SetParent(Hwnd window, Hwnd parent) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  if (parent == 0) parent = DesktopHandle();
  if (!IsWindow(parent) || IsDescendant(window, parent) || parent == window) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::lock_guard lock(WmLock());
  ExposureScope exposure;
  Hwnd previous = w->parent;
  Unlink(*w);
  w->parent = parent;
  Link(*w, *Locked(parent));
  exposure.Finish(window);
  return previous;
}

bool IsDescendant(Hwnd ancestor, Hwnd window) noexcept {
  std::lock_guard lock(WmLock());
  return window != ancestor && Locked(window) && IsInSubtree(window, ancestor);
}

Hwnd DesktopWindow() noexcept { return DesktopHandle(); }

Hwnd FindTopLevelWindow(const char16_t* className, const char16_t* title) noexcept {
  std::shared_ptr<WindowClass> cls = className ? ClassByName(className) : nullptr;
  if (className && !cls) return 0;
  std::lock_guard lock(WmLock());
  for (Hwnd h : Locked(DesktopHandle())->children) {
    const Window* w = Locked(h);
    if (!w || (cls && w->windowClass != cls) || (title && w->text != title)) continue;
    return h;
  }
  return 0;
}

Hwnd WindowAtPoint(Point screen) noexcept {
  std::lock_guard lock(WmLock());
  const Window* at = Locked(DesktopHandle());
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (Hwnd h : at->children) {
      const Window* c = Locked(h);
      if (!c || !(c->style & WS_VISIBLE) || !WindowScreenRect(*c).Contains(screen)) continue;
      if (c->exStyle & WS_EX_TRANSPARENT) continue;
      at = c;
      deeper = ClientScreenRect(*c).Contains(screen);
      break;
    }
  }
  return at->handle;
}

Hwnd ChildAtPoint(Hwnd parent, Point client) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(parent);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  if (!Rect{0, 0, w->clientRect.Width(), w->clientRect.Height()}.Contains(client)) return 0;
  for (Hwnd h : w->children) {
    const Window* c = Locked(h);
    if (c && c->windowRect.Contains(client)) return h;
  }
  return parent;
}

uint32_t WindowThread(Hwnd window, uint32_t* process) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  if (process) *process = static_cast<uint32_t>(getpid());
  std::lock_guard lock(WmLock());
  return w->thread;
}

int32_t WindowText(Hwnd window, char16_t* buffer, int32_t size) noexcept {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  return SendMessage(window, WM_GETTEXT, static_cast<uint32_t>(size),
                     static_cast<int32_t>(reinterpret_cast<uintptr_t>(buffer)));
}

std::u16string WindowTextOf(Hwnd window) {
  int32_t length = WindowTextLength(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int32_t copied = WindowText(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(0, copied)));
  return text;
}

bool SetWindowText(Hwnd window, const char16_t* text) noexcept {
  if (!IsWindow(window)) return false;
  return Send(window, WM_SETTEXT, 0, text ? text : u"") != 0;
}

int32_t WindowTextLength(Hwnd window) noexcept { return SendMessage(window, WM_GETTEXTLENGTH, 0, 0); }

bool SetProperty(Hwnd window, std::u16string_view name, uint32_t value) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return false;
  std::lock_guard lock(WmLock());
  w->properties[std::u16string(name)] = value;
  return true;
}

uint32_t Property(Hwnd window, std::u16string_view name) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  auto found = w->properties.find(std::u16string(name));
  return found == w->properties.end() ? 0 : found->second;
}

uint32_t RemoveProperty(Hwnd window, std::u16string_view name) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  auto found = w->properties.find(std::u16string(name));
  if (found == w->properties.end()) return 0;
  uint32_t value = found->second;
  w->properties.erase(found);
  return value;
}

size_t LiveWindowCount() noexcept {
  DesktopHandle();
  return WindowSlots().Count() - 1;
}

size_t TopLevelWindowCount(uint32_t thread) noexcept {
  std::lock_guard lock(WmLock());
  const Window* desktop = Locked(DesktopHandle());
  if (!desktop) return 0;
  size_t count = 0;
  for (Hwnd h : desktop->children)
    if (const Window* w = Locked(h); w && w->thread == thread && !w->destroying) ++count;
  return count;
}

}  // namespace platform::ui
