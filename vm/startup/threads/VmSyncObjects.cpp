// The machine's process locks and the names of its synchronisation objects.
#include <new>

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/values/OperatorErrors.h"

// The locks are built on the first call; the language makes threads that arrive during that
// construction wait for it.
SProcessLocks& CVM::InitLocks() noexcept {
  static SProcessLocks locks;
  return locks;
}

bool bFoldSyncName(const char16_t* name, std::u16string& folded, CXError* error) noexcept {
  try {
    // A null name and an empty one both fold to the empty text and succeed.
    if (!name || !*name) {
      folded.clear();
      return true;
    }
    const CFoldedName text(name);
    folded.assign(text.psz(), size_t(text.nLength()));
    return true;
  } catch (const std::bad_alloc&) {
    // The exception must end here, since leaving a noexcept function would terminate the program.
    SetVmErrorNumber(error, kErrNoMemory);
    return false;
  }
}
