/*
 * Binds C++ objects to the windows they create and routes window messages to them.
 * CreateObjectWindow leaves the object in a thread-local slot; the first message of a hidden-class
 * window reaches HookWndProc, which takes the object from the slot, attaches it and passes the
 * same message on. From then on ObjectWndProc is the window's procedure: it finds the object by
 * handle and falls back to default processing when the object does not handle a message. The map
 * must exist before a window is created, or the window stays without an object.
 */
#include "launcher/splash/WindowObjects.h"

#include <algorithm>
#include <memory>

#include "platform/Threads.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace launcher {

namespace ui = platform::ui;

namespace {

constexpr int32_t kWindowExtraBytes = 4;

std::unique_ptr<CHwndMap>& MapSlot() {
  static std::unique_ptr<CHwndMap> map;
  return map;
}

// The object whose window the calling thread is creating.
thread_local CWindowObject* tCreating = nullptr;

// Window words hold 32 bits, so the address is kept whole only where pointers are that wide.
uint32_t ProcedureWord(ui::WindowProc procedure) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(procedure));
}

void RegisterClassOnce(const char16_t* name, ui::WindowProc procedure, ui::Hinstance module) noexcept {
  ui::WindowClassSpec spec{};
  if (ui::FindWindowClass(module, name, &spec)) return;
  spec.style = ui::CS_DBLCLKS;
  spec.procedure = procedure;
  spec.windowExtra = kWindowExtraBytes;
  spec.instance = module;
  // A null brush paints nothing, so default erasing leaves the window's content alone.
  spec.background = platform::gdi::StockObject(platform::gdi::NULL_BRUSH);
  spec.className = name;
  ui::RegisterWindowClass(spec);
}

}  // namespace

CWindowObject::~CWindowObject() = default;

int32_t CWindowObject::Release() noexcept {
  // The new count is kept in a local because the member is gone after the delete.
  const int32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

void CWindowObject::DestroyObjectWindow() noexcept {
  if (!window_) return;
  // Windows lets only the creating thread destroy a window; for other threads the sent WM_CLOSE is
  // processed on the window's own thread.
  if (ui::WindowThread(window_) == platform::CurrentThreadId())
    ui::DestroyWindow(window_);
  else
    ui::SendMessage(window_, ui::WM_CLOSE, 0, 0);
}

bool CWindowObject::bHandleMessage(uint32_t, uint32_t, int32_t, int32_t*) noexcept { return false; }

ui::Hwnd CWindowObject::CreateObjectWindow(uint32_t exStyle, const char16_t* title, uint32_t style,
                                           const ui::Rect& rect, ui::Hinstance module) noexcept {
  tCreating = this;
  const ui::Hwnd window =
      ui::CreateWindow(exStyle, bUsesHiddenClass() ? kHiddenClassName : pszClassName(), title, style, rect.left,
                       rect.top, rect.Width(), rect.Height(), 0, 0, module, nullptr);
  // If creation failed before the hook ran, the slot is still set, and the thread's next
  // hidden-class window would take this object.
  tCreating = nullptr;
  return window;
}

void CWindowObject::Attach(ui::Hwnd window) noexcept {
  CHwndMap* map = WindowObjectMap();
  if (!map) return;
  try {
    // The map entry comes before the change of procedure, so ObjectWndProc finds the object from
    // its first message. Set may throw when memory runs out; the object then stays unattached.
    map->Set(window, this);
  } catch (...) {
    return;
  }
  window_ = window;
  originalProcedure_ = reinterpret_cast<ui::WindowProc>(
      static_cast<uintptr_t>(ui::SetWindowWord(window, ui::GWL_WNDPROC, ProcedureWord(ObjectWndProc))));
}

void CWindowObject::Detach() noexcept {
  if (!window_) return;
  if (originalProcedure_) ui::SetWindowWord(window_, ui::GWL_WNDPROC, ProcedureWord(originalProcedure_));
  if (CHwndMap* map = WindowObjectMap()) map->Remove(window_);
  window_ = 0;
  originalProcedure_ = nullptr;
}

void CHwndMap::Set(ui::Hwnd window, CWindowObject* object) {
  // Handles that share a remainder share a bucket: 34 and 65 both land in bucket 3. Setting a
  // known handle replaces its object, so a handle has at most one entry.
  Bucket& bucket = buckets_[window % kBucketCount];
  for (auto& entry : bucket)
    if (entry.first == window) {
      entry.second = object;
      return;
    }
  bucket.emplace_back(window, object);
}

void CHwndMap::Remove(ui::Hwnd window) noexcept {
  Bucket& bucket = buckets_[window % kBucketCount];
  std::erase_if(bucket, [window](const auto& entry) { return entry.first == window; });
}

CWindowObject* CHwndMap::pFind(ui::Hwnd window) const noexcept {
  for (const auto& entry : buckets_[window % kBucketCount])
    if (entry.first == window) return entry.second;
  return nullptr;
}

size_t CHwndMap::nCount() const noexcept {
  size_t count = 0;
  for (const Bucket& bucket : buckets_) count += bucket.size();
  return count;
}

// A second call replaces the map and drops its entries. The map holds plain pointers, so the
// objects themselves are not released with it.
void CreateWindowObjectMap() { MapSlot() = std::make_unique<CHwndMap>(); }
void DestroyWindowObjectMap() noexcept { MapSlot().reset(); }
CHwndMap* WindowObjectMap() noexcept { return MapSlot().get(); }

void RegisterHiddenClass(ui::Hinstance module) noexcept { RegisterClassOnce(kHiddenClassName, HookWndProc, module); }
void RegisterObjectClass(ui::Hinstance module) noexcept { RegisterClassOnce(kObjectClassName, ObjectWndProc, module); }

int32_t HookWndProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  CWindowObject* object = tCreating;
  if (!object || !WindowObjectMap()) return ui::DefaultWindowProc(window, message, wParam, lParam);
  // Emptied before the message is handled, so that a window created during that handling does not
  // take the same object.
  tCreating = nullptr;
  object->Attach(window);
  return ObjectWndProc(window, message, wParam, lParam);
}

int32_t ObjectWndProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  CHwndMap* map = WindowObjectMap();
  CWindowObject* object = map ? map->pFind(window) : nullptr;
  if (message == kMessageWindowObject) return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object));
  int32_t result = 0;
  // A handler must return false for WM_NCDESTROY, since true returns before the Detach below.
  if (object && object->bHandleMessage(message, wParam, lParam, &result)) return result;
  const int32_t answer = ui::DefaultWindowProc(window, message, wParam, lParam);
  // WM_NCDESTROY is the last message a window receives, so the binding is undone only after
  // default processing.
  if (object && message == ui::WM_NCDESTROY) object->Detach();
  return answer;
}

}  // namespace launcher
