#include "vm/interpreter/instances/InstanceSwap.h"

#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceLock.h"

bool bSwapInstances(CExecContext* pContext, CInstance* pFirst, CInstance* pSecond, CXError* pError) noexcept {
  for (CInstance* pInstance : {pFirst, pSecond})
    if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return false;
  if (pFirst == pSecond) return true;
  const CInstanceLock lock(pFirst, pSecond);
  if (!lock.bHeld(pError)) return false;
  CInstance* pCopy = pCloneInstance(pContext, pFirst, pError);
  if (!pCopy) return false;
  const bool bDone =
      bCopyInstance(pContext, pFirst, pSecond, pError) && bCopyInstance(pContext, pSecond, pCopy, pError);
  CInstance::Release(pCopy, 0, nullptr, pContext);
  return bDone;
}
