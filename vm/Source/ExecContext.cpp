/*
 * Guards component variables with one process-wide lock and reads a context's option words, giving
 * null or 0 without a context.
 */
#include "vm/Source/ExecContext.h"

#include <mutex>

#include "vm/native/OperatorErrors.h"
#include "vm/variables/VariableErrors.h"

namespace {

// Recursive, so a thread holding the lock may take it again; each successful lock needs its own
// unlock.
std::recursive_mutex& ComponentVariablesLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

bool bLockComponentVariables(CExecContext* pContext) noexcept {
  try {
    ComponentVariablesLock().lock();
    return true;
  } catch (...) {
    // Only a lock taken too often by one thread is refused.
    SetVmError(pContext ? pContext->m_pError : nullptr, kErrNoMemory);
    return false;
  }
}

void UnlockComponentVariables(CExecContext*) noexcept { ComponentVariablesLock().unlock(); }

const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept {
  return pContext ? pContext->m_anOperationOptions : nullptr;
}

uint32_t nOperationFlags(const CExecContext* pContext) noexcept {
  const uint32_t* pOptions = pGetOperationOptions(pContext);
  return pOptions ? pOptions[1] : 0;
}
