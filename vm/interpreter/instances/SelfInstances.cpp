// The instance the language's "self" keyword stands for: the code instance
// of the nearest object the running code belongs to, searched from the
// context through its caller and its owner context.
#include "common/errors/CXError.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

void* pSearchSelf(CExecContext* pContext, IEventElementServices* pServices) noexcept;

void* pSearchFrom(CExecContext* pContext, IEventElementServices* pServices) noexcept {
  if (void* pInstance = pServices ? pServices->pHostInstance(pContext) : nullptr) return pInstance;
  if (pContext->m_pOwnerElement && !pContext->m_CurrentObject.pObject && pContext->m_pCaller)
    return pSearchSelf(pContext->m_pCaller, pServices);
  return pContext->m_pOwnerContext ? pSearchSelf(pContext->m_pOwnerContext, pServices) : nullptr;
}

// The contexts this thread is searching, innermost first. The chain is the
// thread's own: a search on another thread neither sees nor disturbs it.
struct SSearching {
  const CExecContext* pContext;
  const SSearching* pOuter;
};
thread_local const SSearching* t_pSearching = nullptr;

bool bBeingSearched(const CExecContext* pContext) noexcept {
  for (const SSearching* pAt = t_pSearching; pAt; pAt = pAt->pOuter)
    if (pAt->pContext == pContext) return true;
  return false;
}

// A context this thread is already searching is not searched again, so that
// contexts that name each other as caller or owner end the search.
void* pSearchSelf(CExecContext* pContext, IEventElementServices* pServices) noexcept {
  if (bBeingSearched(pContext)) return nullptr;
  const SSearching link{pContext, t_pSearching};
  t_pSearching = &link;
  void* pInstance = pSearchFrom(pContext, pServices);
  t_pSearching = link.pOuter;
  return pInstance;
}

}  // namespace

void* CExecContext::pFindSelfInstance(CXError* pError) noexcept {
  if (void* pInstance = pSearchSelf(this, pElementServices())) return pInstance;
  SetVmError(pError, kErrNoSelfInstance);
  return nullptr;
}

uintptr_t CExecContext::nSelfInstanceOperation() noexcept {
  void* pInstance = pFindSelfInstance(nullptr);
  if (!pInstance) return 0;
  IEventElementServices* pServices = pElementServices();
  const uintptr_t nAnswer = pServices->nSelfOperation(pInstance);
  pServices->ReleaseInstance(pInstance);
  return nAnswer;
}
