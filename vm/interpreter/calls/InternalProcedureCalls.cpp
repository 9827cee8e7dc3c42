// Internal procedures: the numbered blocks nested in a code module, run as
// procedures of the code that calls them, on its own object.
#include <mutex>

#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The nested module of the index, loaded once and kept by its module.
// Several threads may run the same code: the load is made under the lock.
CCodeModule* pInternalModule(CExecContext* p, CCodeModule& module, uint32_t nIndex) noexcept {
  const std::lock_guard<std::recursive_mutex> lock(CodeLock());
  return module.pNestedModule(nIndex, &p->m_clError);
}

}  // namespace

int32_t CExecContext::CallInternalProcedure(uint32_t nIndex, uint32_t n, uint32_t nCallFlags) noexcept {
  CRunningCode* pCode = m_pCodeInstance;
  CCodeModule* pModule = pCode ? pCode->m_pBlock->pModule : nullptr;
  CCodeModule* pInternal = pModule ? pInternalModule(this, pModule->InternalProcedureOwner(), nIndex) : nullptr;
  if (!pModule) SetVmError(&m_clError, kErrProcedureNotFound, u"");
  int32_t nStatus = kCallFailed;
  CCodeInstance* pInstance = nullptr;
  if (pInternal && pInternal->nCodeLength() == 0) {
    nStatus = kCallNothingRun;
  } else if (pInternal) {
    pInstance = m_pCodeHost ? CCodeInstance::pNew(pInternal, m_pCodeHost) : nullptr;
    if (pInstance)
      nStatus = kCallDone;
    else
      SetVmError(&m_clError, kErrNoMemory, uint32_t(sizeof(CCodeInstance)));
  }
  // The calling code's own object and procedure (for names and errors).
  SObjectHolder self = pRunningSelf() ? *pRunningSelf() : SObjectHolder{};
  SObjectHolder* pSelf = self.pObject ? &self : nullptr;
  CCodeEntry* pProcedure = pModule ? pModule->pOwnerEntry() : nullptr;
  const bool bWithResult = (nCallFlags & kCallWithResultBit) != 0;
  return RunProcedureInstance(nStatus, pSelf, pInstance, pProcedure, n, bWithResult, nCallFlags) < kCallFailed ? 1
                                                                                                              : 0;
}
