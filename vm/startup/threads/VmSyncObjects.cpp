// The machine's process locks and its operations on the language's
// critical sections.
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/ProcessLocks.h"

SProcessLocks& CVM::InitLocks() noexcept {
  static SProcessLocks locks;
  return locks;
}

bool CVM::bEnterCriticalSection(const char16_t* name, CXError* error) noexcept {
  return m_criticalSections.bEnter(name, error);
}

bool CVM::bLeaveCriticalSection(const char16_t* name, CXError* error) noexcept {
  return m_criticalSections.bLeave(name, error);
}
