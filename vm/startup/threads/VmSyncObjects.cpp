// The machine's process locks and its operations on the language's
// critical sections.
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/dictionary/FoldedName.h"

SProcessLocks& CVM::InitLocks() noexcept {
  static SProcessLocks locks;
  return locks;
}

std::u16string FoldedSyncName(const char16_t* name) {
  if (!name || !*name) return {};
  const CFoldedName folded(name);
  return std::u16string(folded.psz(), size_t(folded.nLength()));
}

bool CVM::bEnterCriticalSection(const char16_t* name, CXError* error) noexcept {
  return m_criticalSections.bEnter(name, error);
}

bool CVM::bLeaveCriticalSection(const char16_t* name, CXError* error) noexcept {
  return m_criticalSections.bLeave(name, error);
}
