// The virtual machine's object query: what components and hosts obtain from
// it by class id.
#include <cstdint>

#include "common/Export.h"
#include "common/text/TextService.h"
#include "vm/code/containers/ContainerOperations.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/components/ConversionObject.h"
#include "vm/startup/components/ProjectInterface.h"
#include "vm/startup/components/SmallInterface.h"
#include "vm/startup/components/VmExports.h"
#include "vm/startup/components/VmLibraryFactory.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/variables/timers/ContextPool.h"

namespace {
PFN_NewVmLibraryObject gpfnNewLibraryObject = nullptr;
}  // namespace

void SetVmLibraryObjectFactory(PFN_NewVmLibraryObject factory) noexcept { gpfnNewLibraryObject = factory; }

CComponentBase* pNewVmLibraryObject() noexcept { return gpfnNewLibraryObject ? gpfnNewLibraryObject() : nullptr; }

// Objects handed out by class id; null for the ids this machine does not serve.
KP_EXPORT void* pQueryProxy(uint32_t classId, uintptr_t, uintptr_t) noexcept {
  CVM* vm = CVM::pGet();
  switch (classId) {
    case kProxyVirtualMachine:
      return vm ? static_cast<IVirtualMachine*>(vm) : nullptr;
    case kProxyMainContext:
      return pGetCurrentExecContext(nullptr);
    case kProxyProject:
      return vm ? &VmProjectInterface() : nullptr;
    case kProxyComponentManager:
      return vm && vm->pManager() ? static_cast<IComponentManager*>(vm->pManager()) : nullptr;
    case kProxyLibraryContainer:
    case kProxyLibraryContainerToo:
      return pQueryContainerProxy(classId);  // a new container, owned by the caller
    case kProxyVmLibraryObject:
      return pNewVmLibraryObject();  // a new library object, owned by the caller
    case kProxyContextPool:
      return pQueryContextPool();  // the process-wide locked list of lent execution contexts
    case kProxyTextService:
      return pTextService();
    case kProxyProjectService:
      return &VmHostServices();
    case kProxyConversion:
      return &VmConversionObject();
    default:
      return nullptr;
  }
}

void* pQueryVmObject(uint32_t classId) noexcept { return pQueryProxy(classId, 0, 0); }
