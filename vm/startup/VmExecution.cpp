// The virtual machine's Execution entry, through which component libraries
// ask for its numbered services (code 3053) at their first attach.
#include <cstdint>

#include "common/Export.h"
#include "vm/startup/components/VmServices.h"

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t argument, uintptr_t extra) noexcept {
  return nVmServiceExecution(code, argument, extra);
}
