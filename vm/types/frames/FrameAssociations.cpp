// Associations of class instances with a call's owner for the time of the
// call.
#include "vm/types/frames/FrameAssociations.h"

#include "vm/types/classes/Instance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr int32_t kHoldsInstance = 3;  // object state of a variable holding a usable instance

}  // namespace

bool CFrameAssociations::bAssociate(CVariable& caller, IInstanceHolder* pHolder, CXError* pError) noexcept {
  void* pObject = nullptr;
  if (caller.nGetObjectState(&pObject, nullptr) != kHoldsInstance) return true;
  auto* pInstance = static_cast<CInstance*>(pObject);
  const uint32_t nBefore = pInstance->nAssociation();
  if (!pInstance->SetAssociation(pHolder, pError)) return false;
  // An association that was already there (an outer call of the same owner
  // made it) is left for its maker to undo.
  if (nBefore != 0) return true;
  try {
    m_instances.push_back(pInstance);
  } catch (...) {
    pInstance->ClearAssociation();
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  // The instance is kept, not the variable: the callee may store another
  // instance into the caller's variable.
  pInstance->AddStorageRef();
  m_nIdentifier = pInstance->nAssociation();
  return true;
}

void CFrameAssociations::Undo() noexcept {
  for (CInstance* pInstance : m_instances) {
    if (pInstance->nAssociation() == m_nIdentifier) pInstance->ClearAssociation();
    pInstance->ReleaseStorage();
  }
  m_instances.clear();
  m_nIdentifier = 0;
}
