// The machine's CommandeComposante, and the exports through which a library
// loaded by someone else joins the current component manager.
#include "common/component/ProtocolRecords.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/VmExports.h"
#include "vm/startup/messages/VmMessages.h"

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t argument) noexcept {
  return nVmComponentCommand(command, argument);
}

KP_EXPORT uint32_t InitDLLEx(platform::ModuleHandle module, uint32_t flags, uintptr_t) noexcept {
  CComponentManager* manager = CComponentManager::pCurrent();
  return manager && manager->bAttachForeign(module, flags) ? 1 : 0;
}

KP_EXPORT uint32_t InitDLL(platform::ModuleHandle module) noexcept { return InitDLLEx(module, 0, 0); }

KP_EXPORT uintptr_t TermDLL(platform::ModuleHandle module) noexcept {
  auto execution = module ? reinterpret_cast<ExecutionFn>(platform::GetModuleExport(module, "Execution")) : nullptr;
  return execution ? execution(kExecDetach, 0, 0) : 0;
}
