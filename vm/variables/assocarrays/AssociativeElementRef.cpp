/*
 * Carries out reads, writes, steps and further indexing on one associative array element that is
 * named by key, not by address. The factory parses an index list into a new reference, and each
 * operation then looks the element up again in the owning array, so the reference holds no slot
 * pointer that could go stale when entries move. Reads go to the array's value getters. Writes and
 * steps first resolve to a temporary element variable, which is released straight after use. The
 * array stays alive through the count each reference holds on it.
 */
#include "vm/variables/assocarrays/AssociativeElementRef.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNewFeatureUel = 3;

// The element designated; the operation; the element released.
template <class Operation>
bool bOnElement(CVariable* pVariable, Operation operation) {
  // A null here means the resolver failed and has already reported why, so no second error is set.
  if (!pVariable) return false;
  const bool bDone = operation(pVariable);
  pVariable->Release();
  return bDone;
}

// Converts a copy, since the index belongs to the caller, and clears that copy on success and
// failure alike. The generic conversion error is added only when no more precise one was set on
// the way.
bool bReadInt32(const CStackEntry& index, int32_t* pOut, CExecContext* pContext, CXError* pError) {
  CStackEntry copy{};
  copy.Duplicate(index);
  CTypedValue number;
  const bool bDone = copy.bToTypedValue(&number, 0, pContext, pError) &&
                     !IsFailure(number.nConvert(kTypeInt32, 0, nullptr)) && !IsFailure(number.nGetInt32(pOut));
  copy.Clear(pContext);
  if (!bDone && pError && !pError->bIsError()) ReportConversionFailure(pError, index.nCode(), kTypeInt32);
  return bDone;
}

}  // namespace

CAssociativeElementRef::CAssociativeElementRef(CAssociativeArray* pArray, int32_t nOccurrence,
                                               int32_t nProperty) noexcept
    : m_nProperty(nProperty), m_nOccurrence(nOccurrence), m_pOwner(pArray) {
  pArray->AddRef();
}

CAssociativeElementRef::~CAssociativeElementRef() { m_pOwner->Release(); }

CAssociativeElementRef* CAssociativeElementRef::pNewEmpty(CAssociativeArray* pArray, int32_t nOccurrence,
                                                          int32_t nProperty) noexcept {
  // The block comes from a pool and the object is built in place, which is why deletion goes
  // through DeleteThis and not through a plain delete.
  void* pBlock = pPoolTake(kPooledAssociativeElementRef, sizeof(CAssociativeElementRef));
  return pBlock ? new (pBlock) CAssociativeElementRef(pArray, nOccurrence, nProperty) : nullptr;
}

CAssociativeElementRef* CAssociativeElementRef::pNew(CAssociativeArray* pArray, const CTypedValue& key,
                                                     const CTypedValue& givenKey, int32_t nOccurrence,
                                                     int32_t nProperty) noexcept {
  CAssociativeElementRef* pRef = pNewEmpty(pArray, nOccurrence, nProperty);
  if (pRef) {
    pRef->m_key = key;
    pRef->m_givenKey = givenKey;
  }
  return pRef;
}

// Runs the destructor by hand, which lets go of the array, and gives the block back to the pool
// only when bFree is set. The pool identifier must match the one used in pNewEmpty.
void CAssociativeElementRef::DeleteThis(bool bFree) noexcept {
  this->~CAssociativeElementRef();
  if (bFree) PoolGive(kPooledAssociativeElementRef, this);
}

IVariable* CAssociativeElementRef::pGetElementRef(CAssociativeArray* pArray, const SIndexList& list,
                                                  CExecContext* pContext, CXError* pError) noexcept {
  // The keys are read straight into the reference: they are not copied.
  CAssociativeElementRef* pRef = pNewEmpty(pArray, -1, -1);
  if (!pRef) {
    SetAssocError(pError, kErrAssocNoMemory);
    return nullptr;
  }
  const int r = nParseIndexes(*pArray, list, &pRef->m_key, &pRef->m_givenKey, &pRef->m_nOccurrence, pContext, pError);
  if (r == kIndexesFailed) {
    pRef->Release();
    return nullptr;
  }
  if (r == kIndexesDesignate) return pRef;
  // Index 0 is the key, and index 1 is used up as well when an occurrence was parsed. For a[k, 2,
  // x] the remaining indexes therefore start at 2, and without an occurrence they start at 1.
  IVariable* pResult = pRef->pApplyIndexes(list, pRef->m_nOccurrence >= 0 ? 2 : 1, pContext, pError);
  // Drops the creation count. The result stays valid because pApplyIndexes took a count of its
  // own, even when it returns this same reference.
  pRef->Release();
  return pResult;
}

IVariable* CAssociativeElementRef::pApplyIndexes(const SIndexList& list, uint32_t nFirst, CExecContext* pContext,
                                                 CXError* pError) noexcept {
  // The extra count lets the loop release every intermediate variable the same way, this reference
  // included. The caller gets one count on whatever is returned.
  AddRef();
  IVariable* pCurrent = this;
  for (uint32_t i = nFirst; i < list.nCount && pCurrent; ++i) {
    CStackEntry index{};
    GetIndex(list, i, &index);
    IVariable* pNext = pCurrent->pGetSubElement(index, pContext, pError);
    index.Clear(pContext);
    // Released only after the next variable was obtained from it. A null pNext then ends the loop
    // and is returned as the failure.
    pCurrent->Release();
    pCurrent = pNext;
  }
  return pCurrent;
}

void CAssociativeElementRef::GetValueType(CValueType* pOut, CExecContext*) noexcept {
  pOut->Assign(m_pOwner->ElementType());
  // Clears bit 8 of the code, as nGetTypeCode does, so that both report the same type. Assign has
  // to come first because it sets the whole type, code included.
  pOut->SetCode(m_pOwner->ElementType().nCode() & 0xfeff);
}

uint16_t CAssociativeElementRef::nGetTypeCode(CExecContext*) noexcept {
  return m_pOwner->ElementType().nCode() & 0xfeff;
}

// Without an occurrence, an absent key is added when a context is given. With one, the entry must
// already exist, as an occurrence never creates anything.
CVariable* CAssociativeElementRef::pResolve(CExecContext* pContext, CXError* pError) noexcept {
  if (m_nOccurrence < 0) return m_pOwner->pGetOrAddElement(m_key, m_givenKey, pContext, pError);
  return m_pOwner->pGetElement(m_key, m_nOccurrence, pError);
}

CVariable* CAssociativeElementRef::pResolveForWrite(CExecContext* pContext, CXError* pError) noexcept {
  // A bound property is read-only, so a write such as a[k].property = v fails before the array is
  // touched and adds no key.
  if (m_nProperty != -1) {
    ReportPropertyNotAvailable(pError, m_nProperty, CValueType(kVtArray, 0));
    return nullptr;
  }
  if (m_nOccurrence < 0) return m_pOwner->pSetElement(m_key, m_givenKey, pContext, pError);
  return m_pOwner->pGetElementAt(m_key, m_nOccurrence, pError);
}

bool CAssociativeElementRef::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                           uint32_t nFlags) noexcept {
  return bOnElement(pResolveForWrite(pContext, pError),
                    [&](CVariable* p) { return p->bSetPropriete(source, pContext, pError, nFlags); });
}

bool CAssociativeElementRef::bSetByReference(const CStackEntry& source, CExecContext* pContext,
                                             CXError* pError) noexcept {
  return bOnElement(pResolveForWrite(pContext, pError),
                    [&](CVariable* p) { return p->bSetByReference(source, pContext, pError); });
}

bool CAssociativeElementRef::bSetFromVariant(const CStackEntry& source, CExecContext* pContext,
                                             CXError* pError) noexcept {
  return bOnElement(pResolveForWrite(pContext, pError),
                    [&](CVariable* p) { return p->bSetFromVariant(source, pContext, pError); });
}

bool CAssociativeElementRef::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                           uint32_t) noexcept {
  // The occurrence is tested before the property. A read by key alone leaves the array unchanged,
  // unlike the steps below, which go through pResolve.
  if (m_nOccurrence >= 0) return m_pOwner->bGetValueAt(pOut, m_key, m_nOccurrence, pContext, pError);
  if (m_nProperty == -1) return m_pOwner->bGetValue(pOut, m_key, pContext, pError);
  if (m_nProperty == kAssocPropertyCount) {
    pOut->SetInt32(m_pOwner->nCountAt(m_key));
    return true;
  }
  if (m_nProperty == kAssocPropertyAbsent) {
    pOut->SetBoolean(m_pOwner->nCountAt(m_key) == 0);
    return true;
  }
  if (m_nProperty >= 0 && m_nProperty <= kAssocLastKnownProperty) {
    ReportPropertyNotAvailable(pError, m_nProperty, CValueType(kVtArray, 0));
    return false;
  }
  // Reached for numbers outside 0 to 38, for instance 39. Known numbers that do not apply to an
  // element were refused just above with another error.
  ReportCodeTooRecent(pError, kNewFeatureUel);
  return false;
}

// The element must exist to be stepped, so an absent key is first added with its empty value. An
// array with duplicate keys needs an occurrence here, otherwise pGetOrAddElement refuses.
bool CAssociativeElementRef::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bOnElement(pResolve(pContext, pError), [&](CVariable* p) { return p->bIncrement(pContext, pError); });
}

bool CAssociativeElementRef::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bOnElement(pResolve(pContext, pError), [&](CVariable* p) { return p->bDecrement(pContext, pError); });
}

bool CAssociativeElementRef::bBindProperty(int32_t nProperty, CXError* pError) noexcept {
  // A property can be bound once, and only to a plain a[k]. The reference is left as it was on
  // refusal.
  if (m_nProperty != -1 || m_nOccurrence != -1) {
    SetAssocError(pError, kErrAssocPropertyBound);
    return false;
  }
  m_nProperty = nProperty;
  return true;
}

IVariable* CAssociativeElementRef::pDuplicate() noexcept {
  return pNew(m_pOwner, m_key, m_givenKey, m_nOccurrence, m_nProperty);
}

IVariable* CAssociativeElementRef::pGetSubElement(const CStackEntry& member, CExecContext* pContext,
                                                  CXError* pError) noexcept {
  const uint8_t nLow = LowType(m_pOwner->ElementType().nCode());
  // With unique keys and an element whose low type is 34 or 62, the next index belongs to the
  // element. In the other cases a first index after the key selects an occurrence.
  const bool bElementTakesIt = !m_pOwner->bAllowsDuplicates() && (nLow == 34 || nLow == 62);
  if (m_nProperty != -1 || m_nOccurrence != -1 || bElementTakesIt) {
    // The element itself is indexed.
    CVariable* pElement = pResolve(pContext, pError);
    if (!pElement) return nullptr;
    IVariable* pSub = pElement->pGetSubElement(member, pContext, pError);
    pElement->Release();
    return pSub;
  }
  int32_t nOccurrence = 0;
  if (!bReadInt32(member, &nOccurrence, pContext, pError)) return nullptr;
  // Occurrences are written from 1 and kept from 0, so a[k][3] gives a new reference with
  // occurrence 2. Whether that entry exists is checked only when the reference is used.
  return pNew(m_pOwner, m_key, m_givenKey, nOccurrence - 1, -1);
}
