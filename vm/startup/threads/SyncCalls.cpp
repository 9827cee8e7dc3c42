/*
 * Forwards the language's synchronisation calls to the machine's thread list and signal registry.
 * Each routine calls CVM::InitLocks before anything else, then passes its arguments on. The
 * waiting calls and the stop get their outcome through an out flag, not through the callee's
 * return value, which they ignore.
 */
#include "vm/startup/threads/SyncCalls.h"

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LangSignals.h"
#include "vm/startup/threads/LanguageThreads.h"

int32_t nThreadRequest(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept {
  CVM::InitLocks();
  // Starts true, so the answer is 1 unless bStop clears it.
  bool ended = true;
  vm.Threads().bStop(name, timeout, &ended, error);
  return ended ? 1 : 0;
}

bool bWaitThreadSignal(CVM& vm, int32_t timeout) noexcept {
  CVM::InitLocks();
  // Starts false, so a wait that leaves the flag alone counts as not signalled.
  bool signalled = false;
  vm.Threads().bWaitForSignal(timeout, &signalled);
  return signalled;
}

bool bCreateSemaphore(CVM& vm, const char16_t* name, int32_t maximum, int32_t taken, uint32_t flags,
                      CXError* error) noexcept {
  CVM::InitLocks();
  return vm.Signals().bCreateSemaphore(name, maximum, taken, flags, error);
}

bool bWaitSemaphore(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept {
  CVM::InitLocks();
  bool taken = false;
  vm.Signals().bTakeSemaphore(name, timeout, &taken, error);
  return taken;
}

bool bCreateSignal(CVM& vm, const char16_t* name, int32_t mode, int32_t initiallyClear, uint32_t flags,
                   CXError* error) noexcept {
  CVM::InitLocks();
  return vm.Signals().bCreateEvent(name, uint32_t(mode), uint32_t(initiallyClear), flags, error);
}

bool bWaitSignal(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept {
  CVM::InitLocks();
  bool signalled = false;
  vm.Signals().bWaitEvent(name, timeout, &signalled, error);
  return signalled;
}
