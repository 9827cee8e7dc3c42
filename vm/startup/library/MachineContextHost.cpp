#include "vm/startup/library/MachineContextHost.h"

#include "vm/Source/ContextTableHost.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"

namespace {

// Places of the machine's interface the contexts hand requests to.
enum : uint32_t {
  kPlaceRequest = 9,
  kPlaceOptionBits = 12,
  kPlaceNumberedQuery = 13,
  kPlace14 = 14,
  kPlace15 = 15,
  kPlace20 = 20,
  kPlace21 = 21,
  kPlace22 = 22,
};

class CMachineContextHost final : public IContextTableHost {
 public:
  // Only the numbered query takes words (number, argument); the other
  // places' operations take none yet.
  uintptr_t nMachineOperation(uint32_t nPlace, const uintptr_t* pWords, uint32_t nCount) noexcept override {
    CVM* vm = CVM::pGet();
    if (!vm) return 0;
    IVirtualMachine& machine = *vm;
    switch (nPlace) {
      case kPlaceRequest:
        return machine.nElementRequest9();
      case kPlaceOptionBits:
        return machine.nOptionBits();
      case kPlaceNumberedQuery:
        return pWords && nCount >= 2 ? machine.pNumberedQuery(uint32_t(pWords[0]), pWords[1]) : 0;
      case kPlace14:
        return machine.nSlot14();
      case kPlace15:
        return machine.nElementRequest15();
      case kPlace20:
        return machine.nForwarder20();
      case kPlace21:
        return machine.nForwarder21();
      case kPlace22:
        return machine.nForwarder22();
      default:
        return 0;
    }
  }

  // The component's library object, loaded when needed; null with the
  // machine's error set.
  void* pComponentObject(uint32_t nComponent) noexcept override {
    CVM* vm = CVM::pGet();
    return vm ? vm->pLoadComponent(nComponent, 0, nullptr) : nullptr;
  }
};

CMachineContextHost g_machineHost;

}  // namespace

void InstallMachineContextHost() noexcept { InstallContextTableHost(&g_machineHost); }
void RemoveMachineContextHost() noexcept { InstallContextTableHost(nullptr); }
