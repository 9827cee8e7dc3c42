#include "vm/interpreter/instances/AttachedInstances.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The list of the holder's instance when it has one (never made here).
const std::vector<CInstance*>* pExistingList(const SObjectHolder* pOwn) noexcept {
  CInstance* pInstance = pOwn ? pHeldInstance(*pOwn) : nullptr;
  CInstanceExtensions* pExtensions = pInstance ? pInstance->pExtensions() : nullptr;
  return pExtensions ? &pExtensions->attached : nullptr;
}

// Pushes an empty slot and lets the operation fill it; a failure pops it
// and raises.
template <class Fill>
void PushFilled(CExecContext* p, Fill fill) noexcept {
  CStackEntry* pSlot = p->m_pStackTop++;
  pSlot->SetEmpty();
  if (!fill(pSlot)) {
    p->Pop();
    p->RaiseFatal();
    return;
  }
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

}  // namespace

std::vector<CInstance*>* pAttachedInstanceList(CInstance* pInstance) noexcept {
  CInstanceExtensions* pExtensions = pInstance ? pInstance->Extensions() : nullptr;
  return pExtensions ? &pExtensions->attached : nullptr;
}

bool bAttachInstance(CInstance* pInstance, CInstance* pAttached) noexcept {
  std::vector<CInstance*>* pList = pAttachedInstanceList(pInstance);
  if (!pList || !pAttached) return false;
  try {
    pList->push_back(pAttached);
  } catch (...) {
    return false;
  }
  pAttached->AddRef();
  return true;
}

bool NewAttachedInstanceArray(const SObjectHolder* pOwn, CStackEntry* pSlot, CExecContext* pContext,
                              CXError* pError) noexcept {
  const std::vector<CInstance*>* pList = pExistingList(pOwn);
  const auto nCount = int32_t(pList ? pList->size() : 0);
  CArray* pArray = pNewArray(kArrayInstantiated, CValueType(CInstance::kInstanceTypeCode, 0));
  if (!pArray) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  bool bDone = pArray->bInitDimensions(1, &nCount, kArrayInstantiated, nullptr, pContext, pError);
  for (int32_t i = 0; bDone && i < nCount; ++i)
    bSetInstanceRef(pArray->pElementAtLinear(uint32_t(i)), (*pList)[size_t(i)], pContext);
  if (bDone) pArray->StoreInStackEntry(pSlot);
  pArray->Release(pContext);
  return bDone;
}

bool bSelectAttachedInstance(const SObjectHolder* pOwn, int32_t nIndex, uint32_t, CStackEntry* pSlot,
                             CXError* pError) noexcept {
  const std::vector<CInstance*>* pList = pExistingList(pOwn);
  if (!pList || pList->empty()) {
    SetVmError(pError, kErrNoAttachedInstance);
    return false;
  }
  const auto nCount = int32_t(pList->size());
  if (nIndex < 0 || nIndex >= nCount) {
    SetVmError(pError, kErrAttachedIndexRange, 1, nCount, nIndex + 1);
    return false;
  }
  SetClassInstance(pSlot, (*pList)[size_t(nIndex)], nullptr);
  return true;
}

void PushOnlyAttachedInstance(CExecContext* p) noexcept {
  const SObjectHolder* pOwn = p->pRunningSelf();
  const std::vector<CInstance*>* pList = pExistingList(pOwn);
  const size_t nCount = pList ? pList->size() : 0;
  if (nCount != 1) {
    SetVmError(&p->m_clError, nCount ? kErrSeveralAttachedInstances : kErrNoAttachedInstance);
    p->RaiseFatal();
    return;
  }
  PushFilled(p, [&](CStackEntry* pSlot) { return bSelectAttachedInstance(pOwn, 0, 0, pSlot, &p->m_clError); });
}

void PushAttachedInstanceArray(CExecContext* p) noexcept {
  PushFilled(p, [&](CStackEntry* pSlot) {
    return NewAttachedInstanceArray(p->pRunningSelf(), pSlot, p, &p->m_clError);
  });
}

void PushAttachedInstanceCount(CExecContext* p) noexcept {
  const std::vector<CInstance*>* pList = pExistingList(p->pRunningSelf());
  PushFilled(p, [&](CStackEntry* pSlot) {
    pSlot->SetInt32(int32_t(pList ? pList->size() : 0));
    return true;
  });
}

void SelectAttachedInstance(CExecContext* p) noexcept {
  int32_t nIndex = 0;
  if (!p->bGetInt32At(0, &nIndex)) {
    p->RaiseFatal();
    return;
  }
  CStackEntry selected{};
  if (!bSelectAttachedInstance(p->pRunningSelf(), nIndex - 1, 0, &selected, &p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  p->Pop();
  (p->m_pStackTop++)->Move(selected);
}
