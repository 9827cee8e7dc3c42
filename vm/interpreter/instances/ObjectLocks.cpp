#include "vm/interpreter/instances/ObjectLocks.h"

#include <new>

std::unique_ptr<CInstanceLock> pNewObjectLock(CInstance* pFirst, CInstance* pSecond) noexcept {
  if (!pFirst && !pSecond) return nullptr;
  // A lock of two would keep an empty place for the missing one.
  CInstanceLock* pLock = pFirst && pSecond ? new (std::nothrow) CInstanceLock(pFirst, pSecond)
                                           : new (std::nothrow) CInstanceLock(pFirst ? pFirst : pSecond);
  return std::unique_ptr<CInstanceLock>(pLock);
}
