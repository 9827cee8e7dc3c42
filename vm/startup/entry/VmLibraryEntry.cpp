// Loading kp200vm.so starts the library, unloading it stops it. Linked after
// the machine's other objects, so it runs after their initialisers. Only the
// deliverable carries this: test programs that link the machine's objects
// start and stop it themselves.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "common/OwnModule.h"
#include "vm/startup/components/VmExports.h"
#include "vm/startup/embedding/ApiState.h"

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

// A process that exits with the library loaded has destroyed the library's
// statics before the unload runs. When a host left the machine it started
// running (it never called the end), the stop would end that machine over
// freed statics and free them again: the exit is left to end the process.
// An unload by the host runs the stop before the statics go; the exit
// handler, registered at load, runs only after it there.
std::atomic<bool> gbProcessExiting{false};

void NoteProcessExit() noexcept { gbProcessExiting.store(true); }

__attribute__((constructor)) void StartLibraryAtLoad() {
  if (DllMain(OwnModuleHandle(), kProcessAttach)) std::atexit(NoteProcessExit);
}
__attribute__((destructor)) void StopLibraryAtUnload() {
  if (gbProcessExiting.load() && embedding::ApiState().startCount.load() > 0) return;
  DllMain(OwnModuleHandle(), kProcessDetach);
}

}  // namespace
