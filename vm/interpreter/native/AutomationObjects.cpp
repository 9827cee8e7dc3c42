#include "vm/interpreter/native/AutomationObjects.h"

#include <atomic>

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/types/state/StackEntry.h"

namespace {
std::atomic<IAutomationRoutines*> gpRoutines{nullptr};
}  // namespace

void InstallAutomationRoutines(IAutomationRoutines* pRoutines) noexcept { gpRoutines.store(pRoutines); }
IAutomationRoutines* pAutomationRoutines() noexcept { return gpRoutines.load(); }

void PutAutomationObject(CExecContext* pContext, CStackEntry& slot, IAutomationObject* pObject) noexcept {
  ClearIfOwned(pContext, slot);
  void* pInterface = pObject;
  slot.SetRaw(kAutomationObjectSlot, &pInterface, sizeof pInterface, 1);
}
