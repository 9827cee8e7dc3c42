#include "vm/Source/InstanceSwap.h"

#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceLock.h"

namespace {

bool bCopy(CInstance* pTarget, CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept {
  return nCheckAndCopy(pTarget, nullptr, pSource, nullptr, pContext, pError, nullptr) == kCopyDone;
}

}  // namespace

bool bSwapInstances(CExecContext* pContext, CInstance* pFirst, CInstance* pSecond, CXError* pError) noexcept {
  for (CInstance* pInstance : {pFirst, pSecond})
    if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return false;
  if (pFirst == pSecond) return true;
  const CInstanceLock lock(pFirst, pSecond);
  if (!lock.bHeld(pError)) return false;
  CInstance* pCopy = CInstance::pCreate(pFirst->pDescription(), pContext, u"", pError);
  if (!pCopy) return false;
  const bool bDone = bCopy(pCopy, pFirst, pContext, pError) && bCopy(pFirst, pSecond, pContext, pError) &&
                     bCopy(pSecond, pCopy, pContext, pError);
  CInstance::Release(pCopy, 0, nullptr, pContext);
  return bDone;
}
