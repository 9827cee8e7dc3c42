// Loading kp200vm.so starts the library, unloading it stops it. Linked after
// the machine's other objects, so it runs after their initialisers. Only the
// deliverable carries this: test programs that link the machine's objects
// start and stop it themselves.
#include <cstdint>

#include "common/OwnModule.h"
#include "vm/startup/components/VmExports.h"

namespace {

enum : uint32_t { kProcessDetach = 0, kProcessAttach = 1 };

// The loader's notice: process attach starts the library, process detach
// stops it; thread notices do nothing (a thread's pools are made on its
// first pooled allocation).
bool DllMain(void* module, uint32_t reason) noexcept {
  if (reason == kProcessAttach) return bInitLibrary(module);
  if (reason == kProcessDetach) TermLibrary();
  return true;
}

__attribute__((constructor)) void StartLibraryAtLoad() { DllMain(OwnModuleHandle(), kProcessAttach); }
__attribute__((destructor)) void StopLibraryAtUnload() { DllMain(OwnModuleHandle(), kProcessDetach); }

}  // namespace
