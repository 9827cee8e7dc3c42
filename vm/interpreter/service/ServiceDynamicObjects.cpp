// Sub-operation 93 of the service instruction: a new empty dynamic object.
// A dynamic object is the root of a variant member tree marked as an object
// (it has members, none yet); the class instance that stands for it is
// pushed as an object reference.
#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The instance of a new empty object root (one count); null with the error set.
CInstance* pNewEmptyObjectInstance(CExecContext* p) noexcept {
  IVariantHost* pHost = pVariantHost();
  CVariantMember* pRoot = pHost ? CVariantMember::pNewRoot() : nullptr;
  if (!pRoot) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return nullptr;
  }
  pRoot->MarkAsObject();
  CInstance* pInstance = pHost->pInstanceForNode(*pRoot, p, &p->m_clError);
  pRoot->Release();  // the instance holds the root from here
  return pInstance;
}

}  // namespace

void PushNewDynamicObject(CExecContext* p) noexcept {
  CInstance* pInstance = pNewEmptyObjectInstance(p);
  const bool bPushed = pInstance && p->bPushEmpty(&p->m_clError);
  if (bPushed) p->m_pStackTop[-1].SetObject(pInstance);
  if (pInstance) CInstance::Release(pInstance, 0, nullptr, p);
  if (!bPushed) p->RaiseFatal();
}
