#include "vm/native/parameters/ParameterReferences.h"

#include <algorithm>
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

const CRunningCode* pCurrentCode(const CExecContext* p) noexcept {
  if (p->m_pCodeInstance) return p->m_pCodeInstance;
  return p->m_pCaller ? p->m_pCaller->m_pCodeInstance : nullptr;
}

uint32_t nParameterCount(const CRunningCode& code) noexcept {
  const CCodeInstance* pInstance = code.m_pInstance;
  if (!pInstance) return 0;
  const uint32_t nDeclared = pInstance->pModule() ? pInstance->pModule()->nDeclared() : 0;
  return std::min(std::max(pInstance->nArgCount(), nDeclared), code.nLocalCount());
}

IVariable* pReferenced(IVariable* pVariable) noexcept {
  pVariable->AddRef();
  return pVariable;
}

// The local among the first nCount that is pObject, with a reference.
IVariable* pAmongLocals(const CRunningCode* pCode, uint32_t nCount, IVariable* pObject) noexcept {
  for (uint32_t i = 0; pCode && i < nCount; ++i) {
    IVariable* pLocal = pCode->pLocal(i);
    if (pLocal && pLocal == pObject) return pReferenced(pLocal);
  }
  return nullptr;
}

}  // namespace

IVariable* pParameterReference(CExecContext* pContext, IVariable* pObject) noexcept {
  const CRunningCode* pCode = pCurrentCode(pContext);
  if (!pObject || !pCode) return nullptr;
  return pAmongLocals(pCode, nParameterCount(*pCode), pObject);
}

IVariable* pVariableReference(CExecContext* pContext, IVariable* pObject) noexcept {
  if (!pObject) return nullptr;
  const CRunningCode* pCode = pCurrentCode(pContext);
  if (IVariable* pLocal = pAmongLocals(pCode, pCode ? pCode->nLocalCount() : 0, pObject)) return pLocal;
  const CVariableFrame& globals = pContext->m_pDefaultInstance->frame;
  for (uint32_t i = 0; i < globals.nCount(); ++i) {
    IVariable* pGlobal = globals.pAt(i);
    if (pGlobal && pGlobal == pObject) return pReferenced(pGlobal);
  }
  return nullptr;
}
