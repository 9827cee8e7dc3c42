/*
 * Keeps the process-wide pointer to the automation routines in an atomic; it is null until
 * installed and not owned here.
 */
#include "vm/Source/AutomationObjects.h"

#include <atomic>

namespace {
std::atomic<IAutomationRoutines*> gpRoutines{nullptr};
}  // namespace

void InstallAutomationRoutines(IAutomationRoutines* pRoutines) noexcept { gpRoutines.store(pRoutines); }
IAutomationRoutines* pAutomationRoutines() noexcept { return gpRoutines.load(); }
