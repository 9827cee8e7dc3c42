/*
 * Keeps up to eight callbacks in a fixed array, where an atomic counter hands out the places and
 * the run follows their order.
 */
#include "vm/startup/LibraryEndHooks.h"

#include <atomic>
#include <cstddef>

namespace {

// Hooks are installed by library-load constructors: a few places suffice.
constexpr size_t kMaxHooks = 8;
LibraryEndHook gapfnHooks[kMaxHooks] = {};
std::atomic<size_t> gnHooks{0};

}  // namespace

bool bAddLibraryEndHook(LibraryEndHook pfnHook) noexcept {
  const size_t n = gnHooks.fetch_add(1);
  if (n >= kMaxHooks) {
    gnHooks.fetch_sub(1);
    return false;
  }
  gapfnHooks[n] = pfnHook;
  return true;
}

void RunLibraryEndHooks() noexcept {
  const size_t n = gnHooks.load();
  // The count rises before the pointer is stored and can briefly exceed eight, hence both the
  // bound and the null test.
  for (size_t i = 0; i < n && i < kMaxHooks; ++i)
    if (gapfnHooks[i]) gapfnHooks[i]();
}
