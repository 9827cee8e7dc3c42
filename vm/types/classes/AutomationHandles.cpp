/*
 * Holds the one installed handle service in an atomic pointer, null until a service is set.
 */
#include "vm/types/classes/AutomationHandles.h"

#include <atomic>

namespace {
std::atomic<IAutomationHandles*> gpBridge{nullptr};
}

void SetAutomationHandles(IAutomationHandles* bridge) noexcept { gpBridge.store(bridge, std::memory_order_release); }

IAutomationHandles* pAutomationHandles() noexcept { return gpBridge.load(std::memory_order_acquire); }
