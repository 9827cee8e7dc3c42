/*
 * Holds one factory pointer for the whole process; the release store pairs with the acquire load,
 * so a thread that sees a factory also sees what was written before its installation.
 */
#include "vm/variables/instancevalues/AutomationObjects.h"

#include <atomic>

namespace {

std::atomic<PFN_CreateAutomationObject> gpfnCreateAutomationObject{nullptr};

}  // namespace

void SetAutomationObjectFactory(PFN_CreateAutomationObject pfnCreate) noexcept {
  gpfnCreateAutomationObject.store(pfnCreate, std::memory_order_release);
}

PFN_CreateAutomationObject pAutomationObjectFactory() noexcept {
  return gpfnCreateAutomationObject.load(std::memory_order_acquire);
}
