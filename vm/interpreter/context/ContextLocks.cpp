// The component lock taken by built-in functions and by the context's lock
// holder record (nothing is taken while the process runs a single thread),
// and the lock holders of class instances components keep.
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/ObjectLocks.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {

bool bSingleThreaded() noexcept { return gbSingleThread.load(std::memory_order_relaxed); }

}  // namespace

void CExecContext::EnterLock() noexcept {
  if (!bSingleThreaded()) m_pfnLockComponentVariables(this);
}

void CExecContext::LeaveLock() noexcept {
  if (!bSingleThreaded()) m_pfnUnlockComponentVariables(this);
}

int32_t CExecContext::bEnterLock() noexcept {
  EnterLock();
  return 1;
}

void CExecContext::EnterObjectLock(SLockHolder* pObject) noexcept {
  if (bSingleThreaded() || !pObject || pObject != m_pLockHolder) return;
  if (!pObject->bWantsLock || pObject->bTaken) return;
  pObject->bTaken = m_pfnLockComponentVariables(this);
}

void CExecContext::LeaveObjectLock(SLockHolder* pObject) noexcept {
  if (bSingleThreaded() || !pObject || pObject != m_pLockHolder || !pObject->bTaken) return;
  m_pfnUnlockComponentVariables(this);
  pObject->bTaken = false;
}

CInstanceLock* CExecContext::pNewObjectLock(CInstance* pFirst, CInstance* pSecond) noexcept {
  return ::pNewObjectLock(pFirst, pSecond).release();
}
