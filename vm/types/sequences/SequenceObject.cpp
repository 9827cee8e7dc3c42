// Stacks, queues and lists as values of the language: creation from a value
// type, assignment between containers, filling from a list of values, the
// properties of the value, and the variable and element interfaces.
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Accepts a type only if its description names an element type and a kind in the range from
// kSequenceList to kSequenceQueue, which must therefore stay contiguous with those two at its
// ends. Null comes back with an error for a refused type, but without one from here when pCreate
// yields nothing.
CSequenceContainer* CSequenceContainer::pCreateForType(const CValueType& valueType, CXError* pError) noexcept {
  IValueTypeDescription* pDescription = valueType.pDescription();
  const CValueType* pElementType = pDescription ? pDescription->pElementType() : nullptr;
  const uint32_t nKind = pDescription ? pDescription->nKind() : 0;
  if (!pElementType || nKind < kSequenceList || nKind > kSequenceQueue) {
    ReportCodeTooRecent(pError, kSequenceTooRecentPlace);
    return nullptr;
  }
  CSequenceContainer* pContainer = pCreate(int32_t(nKind), *pElementType);
  if (pContainer) pContainer->m_valueType.Assign(valueType);
  return pContainer;
}

int32_t CSequenceContainer::Release() noexcept {
  // fetch_sub answers the count before the drop, hence the extra minus one. The acquire-release
  // order lets the thread that deletes see what others wrote before they dropped their references.
  // The result is kept in a local because the object may be gone by the return.
  const int32_t nLeft = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (nLeft == 0) DeleteThis(true);
  return nLeft;
}

void CSequenceContainer::DeleteThis(bool) noexcept { delete this; }

// The descriptions decide when both sides have one, with pointer equality as the shortcut; if
// either lacks one, the element types are compared instead.
bool CSequenceContainer::bSameType(const CSequenceContainer& other) const noexcept {
  if (m_nKind != other.m_nKind) return false;
  IValueTypeDescription* pMine = m_valueType.pDescription();
  IValueTypeDescription* pTheirs = other.m_valueType.pDescription();
  if (pMine && pTheirs) return pMine == pTheirs || pMine->bEqual(pTheirs);
  return m_elementType.bEqual(other.m_elementType);
}

bool CSequenceContainer::bAssignFrom(CSequenceContainer& other, CExecContext* pContext, CXError* pError) noexcept {
  // Clearing first would empty the very elements to be copied.
  if (&other == this) return true;
  if (!bSameType(other)) {
    SetVmErrorWithTypeName(pError, kErrSequenceMismatch, nullptr, m_valueType);
    return false;
  }
  // Both containers stay locked from the clearing to the end of the copy. The self-assignment test
  // above ensures that these are two different objects. An empty source simply leaves this
  // container empty and succeeds, while a copy that fails does so after the old content has been
  // cleared.
  CSequencePairLock lock(*this, other);
  if (!bClear(pError)) return false;
  return other.m_nCount == 0 || bAppendCopyLocked(other, pContext, pError);
}

// One lock spans the whole run, so the items go in as a block. The loop ends at the first value
// that fails to convert or to be added, and nothing here takes back the earlier ones: if the
// second of three fails, the first has been added and the third is not tried.
bool CSequenceContainer::bAddItems(const CTypedValue* pValues, uint32_t nCount, bool bKeep, CExecContext* pContext,
                                   CXError* pError) noexcept {
  // The answer is that of the last addition: an empty list (the content
  // replaced by nothing) answers false.
  Lock();
  bool bOk = (bKeep || bClear(pError)) && nCount != 0;
  for (uint32_t i = 0; bOk && i < nCount; ++i) {
    CStackEntry entry;
    entry.SetEmpty();
    bOk = entry.bFromTypedValue(pValues[i], pError) && bAddLocked(entry, pContext, pError);
    // Runs after a failed turn too, since the entry may already hold a converted value.
    entry.Clear(pContext);
  }
  Unlock();
  return bOk;
}

bool CSequenceContainer::bAddOne(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nKind == kSequenceList) {
    return static_cast<CListContainer*>(this)->nAdd(value, nullptr, pContext, pError) == kSequenceOk;
  }
  return nPush(value, pContext, pError) == kSequenceOk;
}

bool CSequenceContainer::bWriteProperty(int32_t nProperty, const CStackEntry& value, CExecContext* pContext,
                                        CXError* pError) noexcept {
  if (m_nKind != kSequenceList && nProperty == kPropEnded) return bSetProperty(nProperty, value, pContext, pError);
  ReportPropertyNotAvailable(pError, nProperty, m_valueType);
  return false;
}

// Stacks and queues try bGetProperty first; count and empty are then answered here for whichever
// kind is left, lists included.
bool CSequenceContainer::bReadProperty(int32_t nProperty, CStackEntry* pOut, CExecContext* pContext,
                                       CXError* pError) noexcept {
  if (m_nKind != kSequenceList && bGetProperty(nProperty, pOut, pContext, pError)) return true;
  if (nProperty == kPropCount || nProperty == kPropEmpty) {
    const uint32_t n = nCount();
    if (nProperty == kPropCount) {
      pOut->SetInt32(int32_t(n));
    } else {
      pOut->SetBoolean(n == 0);
    }
    return true;
  }
  ReportPropertyNotAvailable(pError, nProperty, m_valueType);
  return false;
}

// With a single reference the container itself goes into the value; otherwise a clone does, so
// that other holders don't share later changes. Either way this function holds one reference of
// its own on pStored, which it drops after the store.
bool CSequenceContainer::bStoreInValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CSequenceContainer* pStored = this;
  if (nRefCount() == 1) {
    AddRef();
  } else if (!(pStored = pClone(pContext, pError))) {
    // Reports lack of memory only if the clone left no error, so a more precise one survives.
    if (pError && !pError->bIsError()) SetVmError(pError, kErrNoMemory);
    return false;
  }
  StoreElementInTypedValue(pOut, &pStored->m_valueRef);
  pStored->Release(pContext, pError);
  return true;
}

void CSequenceContainer::GetValue(CStackEntry* pOut) noexcept {
  AddRef();
  pOut->SetEmpty();
  // Stored as IVariable* because the slot's readers cast the raw pointer back to exactly that
  // type, and another base's address could differ.
  pOut->Put<IVariable*>(this);
  pOut->m_type.Assign(m_valueType);
  // Must follow Assign, so that the slot carries this code rather than the value type's own.
  pOut->m_type.SetCode(kSequenceValueCode);
  // The slot now owns the reference taken by AddRef above, and clearing the slot gives it back.
  pOut->m_nOwns = 1;
}

bool CSequenceContainer::bIndexToCurrentObject(SObjectHolder*, const CStackEntry&, CExecContext*,
                                                CXError* pError) noexcept {
  SetVmError(pError, kErrNotAvailableOnType);
  return false;
}

// A visitor that declines the specific form gets the general visit of CVariableObject; any answer
// other than done or not handled counts as failure.
bool CSequenceContainer::bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pVisitor) return false;
  int32_t nAnswer = kVisitorNotHandled;
  switch (m_nKind) {
    case kSequenceStack: nAnswer = pVisitor->nVisitStack(*this, pArgument); break;
    case kSequenceQueue: nAnswer = pVisitor->nVisitQueue(*this, pArgument); break;
    default: nAnswer = pVisitor->nVisitOwnForm(*this, pArgument); break;
  }
  switch (nAnswer) {
    case kVisitorDone: return true;
    case kVisitorNotHandled: return CVariableObject::bVisit(pVisitor, pArgument);
    default: return false;
  }
}

// The caller receives a reference of its own and must release it.
IElement* CSequenceContainer::pGetElement() noexcept {
  AddRef();
  return this;
}

IElement* CSequenceContainer::pGetValueElement() noexcept { return pGetElement(); }

IVariable* CSequenceContainer::piGetVariable() noexcept {
  AddRef();
  return this;
}
