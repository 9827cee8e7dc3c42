#include "vm/variables/instancevalues/InstanceCells.h"

#include <cstring>

#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"

CInstance* pCellInstance(const uint8_t* pCell) noexcept {
  CInstance* p = nullptr;
  std::memcpy(&p, pCell, sizeof p);
  return p;
}

bool bSetInstanceRef(uint8_t* pCell, CInstance* pInstance, CExecContext* pContext) noexcept {
  CInstance* pOld = pCellInstance(pCell);
  if (pInstance) pInstance->AddRef();  // first, so that storing the held one again keeps it
  std::memcpy(pCell, &pInstance, sizeof pInstance);
  if (pOld) CInstance::Release(pOld, 0, nullptr, pContext);
  return true;
}

bool bAssignInstance(uint8_t* pCell, CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept {
  if (CInstance::nCheckObjectValid(pSource, kCheckAcceptNull, nullptr, pError) != kInstanceUsable)
    return bSetInstanceRef(pCell, nullptr, pContext);
  CInstance* pTarget = pCellInstance(pCell);
  if (CInstance::nCheckObjectValid(pTarget, kCheckAcceptNull, nullptr, nullptr) != kInstanceUsable) return false;
  if (pTarget == pSource) return true;
  return nCheckAndCopy(pTarget, nullptr, pSource, nullptr, pContext, pError, nullptr) == kCopyDone;
}
