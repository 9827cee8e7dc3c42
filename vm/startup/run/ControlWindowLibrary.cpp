// The control library as the window opening needs it: started when
// needed, its object of the calling thread, and the operations of its
// application object that the opening calls by their places.
#include "vm/startup/run/ControlWindowLibrary.h"

#include "common/component/ApplicationCompanion.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/events/ProjectWindows.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// The control library's object of a thread, made on first use: the word
// into which the owner-window operation (20) stores the owner.
struct SControlThreadObject {
  uintptr_t nOwnerWindow = 0;
};
thread_local SControlThreadObject tThreadObject;

class CControlWindowLibrary final : public IWindowLibrary {
 public:
  // Starts the control library when needed, as a component load does.
  bool bReady(CXError* pError) noexcept override {
    CVM* vm = CVM::pGet();
    if (vm && vm->bInitControlLibrary()) return true;
    if (vm && pError && pError != &vm->Error()) pError->CopyFrom(vm->Error());
    return false;
  }

  void* pThreadObject(CExecContext*) noexcept override { return &tThreadObject; }

  uintptr_t nGate(uint32_t nOperation, uintptr_t a, uintptr_t b) noexcept override {
    CVM* vm = CVM::pGet();
    IApplicationCompanion* application = vm ? vm->pTakeApplication() : nullptr;
    if (!application) return 0;
    switch (nOperation) {
      case kGateOpenParameter: application->SetHostWindow(a); break;
      case kGateOwnerWindow: application->StoreWord(reinterpret_cast<uintptr_t*>(a), b); break;
      case kGateDatabaseContext: application->SetHostObject(a); break;
      case kGateResetFirst: application->SetHostInteger(a); break;
      case kGateResetSecond: application->StoreHostInteger(a); break;
      default: break;
    }
    application->nReleaseReference();
    return 0;
  }
};

CControlWindowLibrary gLibrary;

}  // namespace

void InstallControlWindowLibrary() noexcept { SetWindowLibrary(&gLibrary); }

void RemoveControlWindowLibrary() noexcept {
  if (pInstalledWindowLibrary() == &gLibrary) SetWindowLibrary(nullptr);
}
