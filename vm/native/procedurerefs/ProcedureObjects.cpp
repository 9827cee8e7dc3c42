#include "vm/native/procedurerefs/ProcedureObjects.h"

#include "common/errors/CXError.h"
#include "vm/Source/CallsByNameContext.h"
#include "vm/Source/ElementCallErrors.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProcedureReferences.h"
#include "vm/Source/ProcedureSearch.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

int32_t nMethodModeOf(int32_t nKind) noexcept {
  if (nKind == kProcedureRefClassLevel) return kMethodClassLevel;
  if (nKind == kProcedureRefMethod) return kMethodOnCurrentObject;
  return kMethodPlain;
}

const SProcedureReference* pReferenceOfSlot(const CStackEntry& slot) noexcept {
  return slot.nCode() == kSlotProcedureReference ? static_cast<const SProcedureReference*>(slot.pPointer()) : nullptr;
}

// The call's frame under the reference: the count is the top slot.
bool bFrame(CExecContext* p, CStackEntry** ppFirst, uint32_t* pn) noexcept {
  int32_t n = 0;
  if (!p->bGetInt32At(0, &n) || n < 0 || uint32_t(n) + 2 > p->nStackDepth()) return false;
  *pn = uint32_t(n);
  *ppFirst = p->m_pStackTop - 1 - n;
  return true;
}

}  // namespace

bool CreateProcedureReference(CExecContext* pContext, const char16_t* pszName, int32_t nKind, uint32_t nSlotOffset,
                              bool bKeep, CXError* pError) noexcept {
  CXError* pErrorTo = pError ? pError : &pContext->m_clError;
  if (nSlotOffset >= pContext->nStackDepth()) {
    SetVmError(pErrorTo, kErrNoProcedureReference);
    return false;
  }
  SProcedureRefRequest request;
  request.pszName = pszName ? pszName : u"";
  request.nMethodMode = nMethodModeOf(nKind);
  SProcedureReference* pReference = pContext->pProcedureRef(request, bKeep ? 0u : uint32_t(kRefNew), pErrorTo);
  if (!pReference) return false;
  CStackEntry& slot = pContext->m_pStackTop[-1 - int32_t(nSlotOffset)];
  slot.Clear(pContext);
  slot.SetRaw(kSlotProcedureReference, &pReference, sizeof pReference, 0);
  return true;
}

bool CallProcedureObject(CExecContext* pContext, uint32_t nFlags) noexcept {
  const SProcedureReference* pReference =
      pContext->nStackDepth() > 0 ? pReferenceOfSlot(pContext->m_pStackTop[-1]) : nullptr;
  if (!pReference || !pReference->pProcedure) {
    SetVmError(&pContext->m_clError, kErrNoProcedureReference);
    return false;
  }
  pContext->Pop();
  CStackEntry* pFirst = nullptr;
  uint32_t n = 0;
  if (!bFrame(pContext, &pFirst, &n)) {
    SetVmError(&pContext->m_clError, kErrNoProcedureReference);
    return false;
  }
  CStackEntry* pResult = pFirst - 1;
  const bool bWantsResult = (nFlags & kProcedureCallKeepsResult) != 0;
  SObjectHolder object = pReference->object;
  const int32_t nStatus =
      pContext->nCallProcedureFor(pReference->pProcedure, SArgumentCopier{pFirst, n}, pResult,
                                  object.pObject ? &object : nullptr, pReference->pOwnerElement, 0,
                                  pReference->pContext);
  pContext->PopN(n + 1);
  bool bDone = nStatus < kNameCallFailed;
  if (bDone && bWantsResult && pResult->nCode() == 0) {
    SetVmError(&pContext->m_clError, kErrFunctionGaveNoValue);
    bDone = false;
  }
  if (!bWantsResult) pContext->Pop();
  return bDone;
}
