// Application procedures called back on array elements: the element (or
// several values) is handed over as a variable on its storage, so the
// procedure reads and may change it in place; the procedure answers an
// integer.
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/interpreter/procedures/CallbackProcedures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Pushes the element's variable as a variable reference (the slot owns
// it): a parameter passed by reference is the element while the call runs.
bool bPushView(CExecContext* p, const CValueType& type, uint8_t* pElement) noexcept {
  if (p->nEnsureStackRoom(1) != 0) return false;
  IVariable* pView = pElementVariable(type, pElement, nullptr, &p->m_clError);
  if (!pView) return false;
  (p->m_pStackTop++)->SetRaw(kSlotVariableRef, &pView, sizeof pView, 1);
  return true;
}

}  // namespace

bool CExecContext::bPushVariableViews(uint32_t nCount, const SVariableView* pViews) noexcept {
  const uint32_t nDepth = nStackDepth();
  bool bPushed = bPushEmpty(&m_clError);
  for (uint32_t i = 0; bPushed && i < nCount; ++i) bPushed = bPushView(this, pViews[i].type, pViews[i].pElement);
  if (!bPushed && nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);
  return bPushed;
}

bool CExecContext::bCallElementProcedure(const SCallbackProcedure* pRecord, uint8_t* pElement,
                                         const CValueType& elementType, const CStackEntry* pExtra, uint32_t nCount,
                                         int32_t* pnOut) noexcept {
  if (!pRecord || !pRecord->pProcedure) {
    SetVmError(&m_clError, kErrCompareResult, u"");
    return false;
  }
  const SVariableView view{elementType, pElement};
  if (!bPushVariableViews(1, &view)) return false;
  if (nEnsureStackRoom(nCount + 1) != 0) {
    PopN(2);
    return false;
  }
  for (uint32_t i = 0; i < nCount; ++i) (m_pStackTop++)->Duplicate(pExtra[i]);
  SObjectHolder pending = pRecord->pending;
  return bCallIntProcedure(pending.nKind ? &pending : nullptr, pRecord->pProcedure, nCount + 1, pnOut);
}
