// Requests through the procedure collections of the running code and of
// the callers it was called from.
#include "vm/interpreter/calls/CollectionCalls.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"

uintptr_t CRunningCode::nCallCollection(ICollectionCallback& callback, uint32_t a, uint32_t b, uint32_t c,
                                        void* pData) const noexcept {
  IProcedureCollection* pCollection = m_pBlock->pCollection;
  if (!pCollection) return callback.nAnswer(0, 0);
  return pCollection->nRunRequest(callback, a, b, c, pData);
}

bool CExecContext::bFindInCallChain(ICollectionCallback& request, uint32_t nKind, CXError* pError) noexcept {
  if (!m_pCodeInstance) return false;
  CXError searches;  // what the searches report, kept from the caller until none answers
  const auto bAnswers = [&](const CRunningCode* pCode) {
    return pCode && pCode->nCallCollection(request, nKind, kCollectionSearchFlag, 0, &searches) != 0;
  };
  if (bAnswers(m_pCodeInstance)) return true;
  for (const SCallSave* pSave = m_pCallSave; pSave; pSave = pSave->pPrevious)
    if (bAnswers(pSave->pCode)) return true;
  if (pError) pError->CopyFrom(searches);
  return false;
}
