// The machine's process locks and the names of its synchronisation objects.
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
