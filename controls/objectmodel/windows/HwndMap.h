#pragma once
// CHwndMap: the library-wide map from window handles to the window objects
// that own them, shared by every thread under its own mutex. Made at
// library start (which also registers the creation hook's class) and
// destroyed at its end.
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/containers/HashMap.h"
#include "platform/Modules.h"
#include "platform/ui/Types.h"

class CField;
class CWindowObject;

class CHwndMap final : public CHashMap {
 public:
  static constexpr uint32_t kInitialBuckets = 31;
  static constexpr uint32_t kGrowthFactor = 3;
  static constexpr uint32_t kShrinkFactor = 1;

  // Makes the library's map and registers "KV7Wnd" with the creation hook;
  // the class is registered even when the map cannot be made.
  static void Create(platform::ModuleHandle module) noexcept;
  // Destroys the library's map.
  static void Destroy() noexcept;

  uint32_t nHash(uintptr_t key) override { return uint32_t(key); }
  bool bEqual(uintptr_t key1, uintptr_t key2) override { return key1 == key2; }

  // With an object adds {window, object}; with null removes the window.
  void Set(CWindowObject* object, platform::ui::Hwnd window) noexcept;
  CWindowObject* pLookUp(platform::ui::Hwnd window) noexcept;
  // The windows in the map.
  std::vector<platform::ui::Hwnd> Windows() noexcept;

 private:
  CHwndMap() : CHashMap(kInitialBuckets, kGrowthFactor, kShrinkFactor) {}
  void CollectFrom(platform::ui::Hwnd parent, std::vector<platform::ui::Hwnd>& windows) noexcept;
  std::mutex lock_;
};

// The library's map; null before the start and after the end.
CHwndMap* pHwndMap() noexcept;

// The object of a window; null for no window, a window of another process
// or one without an entry.
CWindowObject* pObjectFromHwnd(platform::ui::Hwnd window) noexcept;
// The field part of the field that owns a window (its object, then the
// field that owns the object); null at any missing step.
CField* pFieldPartFromHwnd(platform::ui::Hwnd window) noexcept;
// The field itself: a field is its own field part.
CField* pFieldFromHwnd(platform::ui::Hwnd window) noexcept;
