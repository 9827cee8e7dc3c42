#include "vm/Source/InstanceCreation.h"

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceLock.h"
#include "vm/variables/model/VariableErrors.h"

CInstance* pNewDefaultInstance(CExecContext* pContext, CClassDescription* pClass, CXError* pError) noexcept {
  if (!pClass) {
    SetVmError(pError, kErrNoDescription, u"");
    return nullptr;
  }
  return CInstance::pCreate(pClass, pContext, pClass->Name().c_str(), pError);
}

CInstance* pCloneInstance(CExecContext* pContext, CInstance* pInstance, CXError* pError) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return nullptr;
  const CInstanceLock lock(pInstance);
  if (!lock.bHeld(pError)) return nullptr;
  CInstance* pClone = pNewDefaultInstance(pContext, pInstance->pDescription(), pError);
  if (pClone && !bCopyInstance(pContext, pClone, pInstance, pError)) {
    CInstance::Release(pClone, 0, nullptr, pContext);
    return nullptr;
  }
  return pClone;
}

bool bCopyInstance(CExecContext* pContext, CInstance* pDestination, CInstance* pSource, CXError* pError) noexcept {
  if (pDestination == pSource) return true;
  if (CInstance::nCheckValid(pSource, 0, nullptr, pError) != kInstanceUsable) return false;
  const CInstanceLock lock(pDestination, pSource);
  if (!lock.bHeld(pError)) return false;
  return nCheckAndCopy(pDestination, nullptr, pSource, nullptr, pContext, pError, nullptr) == kCopyDone;
}
