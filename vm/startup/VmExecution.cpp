// The virtual machine's Execution entry: the door through which components
// reach back into it (code 3053 with a service number), announce their own
// threads and ask for the end of the project.
#include <cstdint>

#include "common/component/ProtocolRecords.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/ComponentTable.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

enum : uint32_t {
  kExecEndProject = 3052,
  kExecRecognised = 3184,
  kExecThreadStarts = 3645,
  kExecThreadEnds = 3795,
};
enum : uint32_t { kServiceBridgeInUse = 6, kServiceSmartphone = 11 };

// Service 6: a managed-code bridge that the project uses.
uintptr_t nBridgeInUse() noexcept {
  const CVM* vm = CVM::pGet();
  const CComponentManager* manager = vm ? vm->pManager() : nullptr;
  if (!manager) return 0;
  for (int32_t number : {kBridgeVersion1, kBridgeVersion2, kBridgeVersion4}) {
    const CComponentRecord* record = manager->pRecordAt(number);
    if (record && (record->flags & kComponentUsedByProject)) return 1;
  }
  return 0;
}

uintptr_t nService(uintptr_t number) noexcept {
  switch (number) {
    case kServiceBridgeInUse:
      return nBridgeInUse();
    case kServiceSmartphone:
      return 0;  // no device of this kind runs the machine
    default:
      return nVmServiceExecution(kExecutionGetService, number, 0);
  }
}

}  // namespace

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t argument, uintptr_t) noexcept {
  switch (code) {
    case kExecutionGetService:
      return nService(argument);
    case kExecEndProject:
      // Nothing before a project is open. The run's teardown still calls
      // into the components (their objects, the project's links), so it
      // goes first; the manager then unloads them, refused while a call
      // into a component is still running.
      if (CVM* vm = CVM::pGet(); vm && vm->bProjectOpen) {
        vm->Terminate();
        vm->bEndComponentManager();
      }
      return 1;
    case kExecThreadStarts:
      pGetThreadPools();
      return 1;
    case kExecThreadEnds:
      FreeThreadPools();
      return 1;
    case kExecAttach:
    case kExecDetach:
      return 1;
    case kExecRecognised:
    default:
      return 0;
  }
}
