#include "controls/windows/opening/ModelessWindows.h"

#include <algorithm>
#include <vector>

#include "controls/windows/window/Window.h"

namespace {

std::vector<CWindow*>& Kept() {
  static std::vector<CWindow*> kept;
  return kept;
}

bool bGone(CWindow* window) noexcept { return window->bDestroyed || !window->hWnd(); }

}  // namespace

void KeepModelessWindow(CWindow* window) noexcept {
  ReleaseClosedModelessWindows();
  try {
    Kept().push_back(window);
  } catch (...) {
    window->DestroyOwnWindow();
    window->nReleaseReference();
  }
}

void ReleaseClosedModelessWindows() noexcept {
  std::vector<CWindow*>& kept = Kept();
  const auto gone = std::stable_partition(kept.begin(), kept.end(), [](CWindow* window) { return !bGone(window); });
  std::vector<CWindow*> released(gone, kept.end());
  kept.erase(gone, kept.end());
  for (CWindow* window : released) window->nReleaseReference();
}

void ReleaseAllModelessWindows() noexcept {
  std::vector<CWindow*> kept;
  kept.swap(Kept());
  for (CWindow* window : kept) {
    window->DestroyOwnWindow();
    window->nReleaseReference();
  }
}
