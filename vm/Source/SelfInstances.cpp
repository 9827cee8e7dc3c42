// The instance the language's "self" keyword stands for: the code instance
// of the nearest object the running code belongs to, searched from the
// context through its caller and its owner context.
#include "common/errors/CXError.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ReferenceServices.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

void* pSearchSelf(CExecContext* pContext, IReferenceServices* pServices) noexcept;

void* pSearchFrom(CExecContext* pContext, IReferenceServices* pServices) noexcept {
  if (void* pInstance = pServices ? pServices->pHostInstance(pContext) : nullptr) return pInstance;
  if (pContext->m_pOwnerElement && !pContext->m_CurrentObject.pObject && pContext->m_pCaller)
    return pSearchSelf(pContext->m_pCaller, pServices);
  return pContext->m_pOwnerContext ? pSearchSelf(pContext->m_pOwnerContext, pServices) : nullptr;
}

// A context already being searched is not searched again, so that contexts
// that name each other as caller or owner end the search.
void* pSearchSelf(CExecContext* pContext, IReferenceServices* pServices) noexcept {
  if (pContext->m_bFindingSelf) return nullptr;
  pContext->m_bFindingSelf = true;
  void* pInstance = pSearchFrom(pContext, pServices);
  pContext->m_bFindingSelf = false;
  return pInstance;
}

}  // namespace

void* CExecContext::pFindSelfInstance(CXError* pError) noexcept {
  if (void* pInstance = pSearchSelf(this, pReferenceServices())) return pInstance;
  SetVmError(pError, kErrNoSelfInstance);
  return nullptr;
}

uintptr_t CExecContext::nSelfInstanceOperation() noexcept {
  void* pInstance = pFindSelfInstance(nullptr);
  if (!pInstance) return 0;
  IReferenceServices* pServices = pReferenceServices();
  const uintptr_t nAnswer = pServices->nSelfOperation(pInstance);
  pServices->ReleaseInstance(pInstance);
  return nAnswer;
}
