/*
 * Pairs start and end through an atomic flag, so repeated calls neither obtain nor release the
 * font link twice.
 */
#include "pcl/component/PclLibrary.h"

#include <atomic>

#include "pcl/text/FontLink.h"

namespace {

std::atomic<bool> gStarted{false};
std::atomic<void*> gModule{nullptr};

}  // namespace

bool bStartPclLibrary(void* module) noexcept {
  if (gStarted.exchange(true)) return true;
  gModule.store(module);
  ObtainFontLink();
  return true;
}

void EndPclLibrary() noexcept {
  if (!gStarted.exchange(false)) return;
  ReleaseFontLink();
}
