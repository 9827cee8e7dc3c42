/*
 * Keeps one map from window handles to their owning objects and answers lookups from any thread
 * under the map's mutex. Create has to run before entries can be kept, and pObjectFromHwnd answers
 * null while there is no map. The field lookups build on pObjectFromHwnd and then ask the object
 * for its field.
 */
#include "controls/objectmodel/windows/HwndMap.h"

#include <unistd.h>

#include <new>

#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace {
CHwndMap* gMap = nullptr;
}  // namespace

void CHwndMap::Create(platform::ModuleHandle module) noexcept {
  gMap = new (std::nothrow) CHwndMap;
  // A map without buckets is dropped, so gMap is either null or ready for use.
  if (gMap && !gMap->bAllocBuckets()) {
    delete gMap;
    gMap = nullptr;
  }
  bRegisterWindowClass(kHookClassName, HookWndProc, module);
}

void CHwndMap::Destroy() noexcept {
  delete gMap;
  gMap = nullptr;
}

void CHwndMap::Set(CWindowObject* object, platform::ui::Hwnd window) noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  if (object) bAdd(window, reinterpret_cast<uintptr_t>(object));
  else bRemove(window);
}

CWindowObject* CHwndMap::pLookUp(platform::ui::Hwnd window) noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  uintptr_t object = 0;
  return bFindInt(window, &object) ? reinterpret_cast<CWindowObject*>(object) : nullptr;
}

// Walks the window tree from the desktop, parents before their children.
void CHwndMap::CollectFrom(platform::ui::Hwnd parent, std::vector<platform::ui::Hwnd>& windows) noexcept {
  // The caller holds lock_. Windows without an entry are still descended into, so a library window
  // inside a foreign one is found.
  for (platform::ui::Hwnd child = platform::ui::RelatedWindow(parent, platform::ui::GW_CHILD); child;
       child = platform::ui::RelatedWindow(child, platform::ui::GW_HWNDNEXT)) {
    uintptr_t object = 0;
    if (bFindInt(child, &object)) windows.push_back(child);
    CollectFrom(child, windows);
  }
}

std::vector<platform::ui::Hwnd> CHwndMap::Windows() noexcept {
  std::vector<platform::ui::Hwnd> windows;
  // The lock is held for the whole walk. It is not recursive, which is why CollectFrom calls
  // bFindInt and not pLookUp.
  std::lock_guard<std::mutex> guard(lock_);
  CollectFrom(platform::ui::DesktopWindow(), windows);
  return windows;
}

CHwndMap* pHwndMap() noexcept { return gMap; }

CWindowObject* pObjectFromHwnd(platform::ui::Hwnd window) noexcept {
  if (!window || !gMap) return nullptr;
  uint32_t process = 0;
  // Asks the system for the window's process before the map is consulted, so a handle that no
  // longer names a window also ends here with null.
  if (!platform::ui::WindowThread(window, &process) || process != uint32_t(getpid())) return nullptr;
  return gMap->pLookUp(window);
}

CField* pFieldPartFromHwnd(platform::ui::Hwnd window) noexcept {
  CWindowObject* object = pObjectFromHwnd(window);
  return object ? object->pOwningField() : nullptr;
}

CField* pFieldFromHwnd(platform::ui::Hwnd window) noexcept { return pFieldPartFromHwnd(window); }
