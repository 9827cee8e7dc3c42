// The virtual machine's object query: what components and hosts obtain from
// it by class id.
#include <cstdint>

#include "common/Export.h"
#include "vm/code/containers/ContainerOperations.h"
#include "vm/variables/timers/ContextPool.h"

// Objects handed out by class id; null for the ids this machine does not serve.
KP_EXPORT void* pQueryProxy(uint32_t classId, uintptr_t, uintptr_t) noexcept {
  switch (classId) {
    case kProxyLibraryContainer:
    case kProxyLibraryContainerToo:
      return pQueryContainerProxy(classId);  // a new container, owned by the caller
    case kProxyContextPool:
      return pQueryContextPool();  // the process-wide pool of lent execution contexts
    default:
      return nullptr;
  }
}
