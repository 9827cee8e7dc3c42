/*
 * Ties a window's life to its object, from creation through message dispatch to destruction. With
 * the library's class, nCreateWindow leaves a record in a thread slot, and HookWndProc takes it on
 * the window's first message and attaches the object; with a native class the object is attached
 * after creation returns. Both ways enter the handle in the map and install FieldWndProc, which
 * finds the object again for each message. WM_DESTROY undoes this through ForgetDestroyedWindow,
 * which may also drop a reference and so delete the object.
 */
#include "controls/objectmodel/windows/WindowObject.h"

#include <algorithm>
#include <cstdint>

#include "common/text/TextCompare.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

std::atomic<uint32_t> gWindowObjectIds{0};

// The record a creator leaves in the thread's creation slot while its
// window is being made with the library's class.
struct CreationRecord {
  // Set to null once HookWndProc has taken the object, so that one record attaches one window.
  CWindowObject* object;
  uint32_t reserved;
  uint32_t done;
};

// Window class names are compared without regard to case, as Windows does.
bool bSameName(const char16_t* a, const char16_t* b) {
  return nCompareWideFlags(a, -1, b, -1, kCmpIgnoreCase) == 0;
}

}  // namespace

const char16_t* IFieldWindowPart::pszWindowClassName() noexcept { return kFieldClassName; }

CWindowObject::CWindowObject() noexcept : objectId_(gWindowObjectIds.fetch_add(1, std::memory_order_relaxed)) {}

CWindowObject::~CWindowObject() {
  if (window_ && ui::IsWindow(window_)) CWindowObject::DestroyOwnWindow();
  // Destroying the window normally brings WM_DESTROY, which clears window_. A handle still held
  // here loses its map entry, so the map does not keep a pointer to a deleted object.
  if (window_ && pHwndMap()) pHwndMap()->Set(nullptr, window_);
}

// A bare window object has no interface object to hand out.
ILanguageObject* CWindowObject::pGetLanguageObject() noexcept { return nullptr; }

void CWindowObject::AddReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }

void CWindowObject::Release() noexcept {
  // The count starts at 1 for the creator. The acquire and release ordering lets the deleting
  // thread see what other threads wrote before giving up their references.
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool CWindowObject::bWindowOfOtherThread() const noexcept {
  return window_ && ui::WindowThread(window_) != platform::CurrentThreadId();
}

void CWindowObject::DestroyOwnWindow() noexcept {
  if (!window_) return;
  // Windows lets only the creating thread destroy a window, so another thread has to ask by
  // message.
  if (bWindowOfOtherThread()) ui::SendMessage(window_, ui::WM_CLOSE, 0, 0);
  else ui::DestroyWindow(window_);
}

const char16_t* CWindowObject::pszWindowClassName() noexcept { return kFieldClassName; }

void CWindowObject::DrawFocusRectangle(ui::Hdc dc, int32_t inset) noexcept {
  ui::Rect client{};
  if (!window_ || !ui::ClientRect(window_, &client)) return;
  // The inset shrinks all four sides: a client area of 100 by 40 with inset 3 gives 3, 3, 97, 37.
  platform::gdi::DrawFocusRect(dc, {client.left + inset, client.top + inset, client.right - inset,
                                    client.bottom - inset});
}

void CWindowObject::Invalidate(const ui::Rect* rect, uint32_t flags) noexcept {
  constexpr uint32_t kEraseBackground = 1;
  if (window_) ui::InvalidateRect(window_, rect, (flags & kEraseBackground) != 0);
}

int32_t CWindowObject::nDefaultProcessing(ui::Hwnd window, uint32_t message, uint32_t wParam,
                                          int32_t lParam) noexcept {
  if (previous_) return ui::CallWindowProcedure(previous_, window, message, wParam, lParam);
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

void CWindowObject::Attach(ui::Hwnd window) noexcept {
  // Has to be read before FieldWndProc is installed below. One of the library's own procedures is
  // not kept, because nDefaultProcessing would then call back into FieldWndProc without end.
  previous_ = reinterpret_cast<ui::WindowProc>(uintptr_t(ui::WindowWord(window, ui::GWL_WNDPROC)));
  if (bIsLibraryProcedure(previous_)) previous_ = nullptr;
  window_ = window;
  // The entry is made before the procedure changes, so FieldWndProc can find the object from its
  // first message on.
  if (CHwndMap* map = pHwndMap()) map->Set(this, window);
  ui::SetWindowWord(window, ui::GWL_WNDPROC, uint32_t(reinterpret_cast<uintptr_t>(&FieldWndProc)));
}

void CWindowObject::Detach() noexcept {
  if (!window_) return;
  if (CHwndMap* map = pHwndMap()) map->Set(nullptr, window_);
  // With no previous procedure kept, the window is left with the system's default one.
  ui::SetWindowWord(window_, ui::GWL_WNDPROC,
                    uint32_t(reinterpret_cast<uintptr_t>(previous_ ? previous_ : &ui::DefaultWindowProc)));
  window_ = 0;
  previous_ = nullptr;
}

uint32_t CWindowObject::nCreateWindow(const char16_t* title, uint32_t style, int32_t left, int32_t top,
                                      int32_t right, int32_t bottom, ui::Hwnd parent, uint32_t menuOrId,
                                      ui::Hinstance instance) noexcept {
  // A window whose creation fails is destroyed at once, and may give back the
  // reference it held: the object stays alive until this call ends.
  AddReference();
  uint32_t exStyle = 0;
  AdjustStyles(&style, &exStyle);
  // Subtracting in 64 bits avoids overflow: left -2000000000 and right 2000000000 differ by
  // 4000000000, which is clamped to 2147483647.
  const int32_t width = int32_t(std::clamp<int64_t>(int64_t(right) - left, INT32_MIN, INT32_MAX));
  const int32_t height = int32_t(std::clamp<int64_t>(int64_t(bottom) - top, INT32_MIN, INT32_MAX));
  const bool libraryClass = bUsesLibraryClass(width, height);
  CreationRecord record{this, 1, 0};
  void* outer = nullptr;
  const platform::ThreadSlot slot = nCreationSlot();
  if (libraryClass) {
    // Creations can nest, as a handler running during this one may make another window on the same
    // thread. The outer record is saved here and put back afterwards.
    outer = platform::GetThreadSlotValue(slot);
    platform::SetThreadSlotValue(slot, &record);
  }
  // Cleared so that an error left by an earlier call is not reported as this creation's.
  platform::SetLastError(0);
  creating_ = true;
  const ui::Hwnd window = ui::CreateWindow(exStyle, libraryClass ? kHookClassName : pszWindowClassName(), title, style,
                                           left, top, width, height, parent, menuOrId, instance,
                                           pCreationParameter());
  creating_ = false;
  // Read at once, before the calls below can change the thread's last error.
  const uint32_t error = platform::GetLastError();
  if (libraryClass) {
    // Still 1 only when the hook never took the record, as when creation failed before any message
    // arrived.
    if (record.reserved) record = {nullptr, 0, record.done};
    platform::SetThreadSlotValue(slot, outer);
  } else if (window) {
    // Messages sent during the creation of a native window went to its class's own procedure; the
    // object sees messages only from here on.
    Attach(window);
    AfterAttach();
    uint32_t flag = 1;
    AfterCreate(&flag, 0, 0);
  }
  // May delete the object, so only the local error is used after it.
  Release();
  return error;
}

void CWindowObject::AttachNewWindow(ui::Hwnd window) noexcept {
  window_ = window;
  const ui::WindowProc previous = pPreviousProcedureFor(pszWindowClassName());
  if (CHwndMap* map = pHwndMap()) map->Set(this, window);
  // A null previous procedure also passes this test: FieldWndProc is installed and unhandled
  // messages go to the default procedure.
  if (previous != &FieldWndProc) {
    previous_ = previous;
    ui::SetWindowWord(window, ui::GWL_WNDPROC, uint32_t(reinterpret_cast<uintptr_t>(&FieldWndProc)));
  }
}

void CWindowObject::ForgetDestroyedWindow() noexcept {
  // The handle is the map's key, so the entry has to go before window_ is cleared.
  if (CHwndMap* map = pHwndMap()) map->Set(nullptr, window_);
  window_ = 0;
  previous_ = nullptr;
  if (!releaseOnDestroy_) return;
  // Cleared before Release, which may delete the object; no member may be touched after that call.
  releaseOnDestroy_ = false;
  Release();
}

// The address is compared whole: a procedure is the library's only when it
// is one of its own functions.
bool bIsLibraryProcedure(ui::WindowProc procedure) noexcept {
  return procedure == &FieldWndProc || procedure == &HookWndProc || procedure == &DefaultWndProc;
}

ui::WindowProc pPreviousProcedureFor(const char16_t* className) noexcept {
  if (!className || bSameName(className, kFieldClassName)) return nullptr;
  ui::WindowClassSpec spec{};
  // A class that cannot be found, or that already uses a library procedure, has nothing to pass
  // messages on to.
  if (!ui::FindWindowClass(nullptr, className, &spec) || bIsLibraryProcedure(spec.procedure)) return nullptr;
  return spec.procedure;
}

int32_t HookWndProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  auto* record = static_cast<CreationRecord*>(platform::GetThreadSlotValue(nCreationSlot()));
  if (!record || !record->object) return ui::DefaultWindowProc(window, message, wParam, lParam);
  // The record is emptied before attaching, so a window made meanwhile on this thread cannot take
  // the same object.
  CWindowObject* object = record->object;
  *record = {nullptr, 0, 1};
  object->AttachNewWindow(window);
  // Attaching has replaced the window's procedure. The first message is passed on to the new one
  // so that the object sees it too, and later messages no longer come through the hook.
  auto procedure = reinterpret_cast<ui::WindowProc>(uintptr_t(ui::WindowWord(window, ui::GWL_WNDPROC)));
  return ui::CallWindowProcedure(procedure, window, message, wParam, lParam);
}

int32_t DefaultWndProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

int32_t FieldWndProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  CWindowObject* object = pObjectFromHwnd(window);
  // Also the path for messages that follow WM_DESTROY, such as WM_NCDESTROY, since the map entry
  // is gone by then.
  if (!object) return ui::DefaultWindowProc(window, message, wParam, lParam);
  // Answered before PreTranslate, so an object cannot intercept the query.
  if (message == kMsgQueryObject) return int32_t(reinterpret_cast<uintptr_t>(object));
  int32_t result = 0, handled = 0;
  object->PreTranslate(message, wParam, lParam, &result, &handled);
  if (handled) return result;
  WindowHandler handler = object->pGetWindowHandlerFor(message);
  if (message == ui::WM_DESTROY) {
    // The handler runs while the object still has its handle and map entry. The result is kept in
    // a local because the next call may delete the object.
    result = handler ? handler(object, wParam, lParam) : object->nDefaultProcessing(window, message, wParam, lParam);
    object->ForgetDestroyedWindow();
    return result;
  }
  return handler ? handler(object, wParam, lParam) : object->nDefaultProcessing(window, message, wParam, lParam);
}
