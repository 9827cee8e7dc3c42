/*
 * Gives access by position to a list collection and holds the instance helpers that the keyed
 * adapters share. Most calls take 1-based positions, pass bCheckPosition, then reach the source or
 * editor with the position less one. Creating and storing run through nCreateElement and
 * nStoreValue, where a negative insertion index means append. When the editor answers
 * kCollectionNotHandled, creation, swap and move fall back to instances. Each adapter owns one
 * reference to its source and, if present, its editor, from pNew to Release.
 */
#include "vm/variables/collections/ListAdapter.h"

#include <new>
#include <vector>

#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/instances/InstanceEntry.h"

// Consumes the caller's reference to the element, which must not be used afterwards. The variable
// returned is for the caller to release; null in gives null out.
IVariable* pElementToInstance(IElement* pElement) noexcept {
  if (!pElement) return nullptr;
  IVariable* pObject = pElement->piGetVariable();
  pElement->Release();
  return pObject;
}

// Unlike pElementToInstance, leaves the element with the caller. The instance is returned without
// a reference of its own, so the caller keeps the element until it is done, or calls AddRef before
// removing it from the collection.
CInstance* pElementInstance(IElement* pElement) noexcept {
  if (!pElement || pElement->nGetElementKind() != kElementKindInstance) return nullptr;
  IVariable* pVariable = pElement->piGetVariable();
  if (!pVariable) return nullptr;
  CInstance* pInstance = pVariable->pGetObject();
  pVariable->Release();
  return pInstance;
}

namespace {

// The instance a value holds (111 or 37 entries, a value object, or the
// variable a reference designates).
CInstance* pValueInstance(const CStackEntry& value) noexcept {
  // The direct instance entry is tried first, then the value object, then the variable a reference
  // designates. The result is borrowed from the value and must not be released.
  if (CInstance* p = pEntryInstance(value)) return p;
  IVariable* pVariable = value.pValueObjectOrNull();
  if (!pVariable) pVariable = value.pReferencedObjectOrNull();
  return pVariable ? pVariable->pGetObject() : nullptr;
}

// Appends, releasing the instance when no memory is left.
bool bPush(std::vector<CInstance*>& list, CInstance* pInstance) noexcept {
  // push_back may throw when the vector grows. The instance is released in that case, so after the
  // call the caller no longer owns it, whatever the result.
  try {
    list.push_back(pInstance);
    return true;
  } catch (...) {
    pInstance->Release();
    return false;
  }
}

}  // namespace

// The host makes the instance from the element type's parameters. Null without a host or when
// creation fails; otherwise the caller owns one reference.
CInstance* pNewElementInstance(const CValueType& elementType, CExecContext* pContext, CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  return pHost ? pHost->pNewInstance(elementType.nParameters(), pContext, pError) : nullptr;
}

// Two results are told apart by pbFits: null with false means the value is no fitting instance and
// may be stored another way, null with true means the copy itself failed.
CInstance* pCopyOfFittingInstance(const CValueType& elementType, const CStackEntry& value, bool* pbFits,
                                  CExecContext* pContext, CXError* pError) noexcept {
  ICollectionHost* pHost = pCollectionHost();
  // The mask clears bit 0x100 of the type code, so 111 and 367 (111 + 256) both pass. For other
  // codes the value is not searched for an instance.
  CInstance* pGiven = (elementType.nCode() & 0xfeff) == 111 ? pValueInstance(value) : nullptr;
  *pbFits = pGiven && pHost && pHost->bInstanceFits(pGiven, elementType);
  return *pbFits ? pHost->pCopyInstance(pGiven, pContext, pError) : nullptr;
}

// Returns true when an exchange was attempted, even if it failed; *pnResult tells done from
// failed. False means an instance or the host was absent, with *pnResult set to not supported.
// Null elements are accepted.
bool bExchangeElementInstances(IElement* pA, IElement* pB, CExecContext* pContext, CXError* pError,
                               uint32_t* pnResult) noexcept {
  CInstance* pFirst = pElementInstance(pA);
  CInstance* pSecond = pElementInstance(pB);
  ICollectionHost* pHost = pCollectionHost();
  if (!pFirst || !pSecond || !pHost) {
    *pnResult = kCollectionNotSupported;
    return false;
  }
  *pnResult = pHost->bExchangeInstances(pFirst, pSecond, pContext, pError) ? kCollectionDone : kCollectionFailed;
  return true;
}

// Takes over the reference to pSource in every case. A null result leaves the caller nothing to
// release.
CListAdapter* CListAdapter::pNew(const CCollectionMember& member, IListSource* pSource, CExecContext* pContext,
                                 CXError* pError) noexcept {
  if (!pSource) return nullptr;
  CCallBlock block(pContext);
  IListEditor* pEditor = pSource->pEditor(&block, pError);
  auto* p = new (std::nothrow) CListAdapter(member, pSource, pEditor, pContext);
  // No adapter exists to release the two references later, so they are dropped here.
  if (!p) {
    if (pEditor) pEditor->Release();
    pSource->Release();
  }
  return p;
}

// The editor came from the source and goes first. The object is gone after this call.
void CListAdapter::Release() noexcept {
  if (m_pEditor) m_pEditor->Release();
  m_pSource->Release();
  delete this;
}

int32_t CListAdapter::nSourceCount(CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->nCount(&block, pError);
}

// Uses the context stored at creation because the interface passes none, and reports no error.
int32_t CListAdapter::nCount() noexcept { return nSourceCount(m_pContext, nullptr); }

const CValueType* CListAdapter::pElementType() noexcept { return &m_member.m_elementType; }

// Checks a 1-based position and returns 1 if it may be used. With three elements, 1 to 3 pass and
// 5 is refused; 4 depends on the growth mode. This is more than a test: in append mode it adds the
// element, so call it only when the position is about to be used.
int32_t CListAdapter::bCheckPosition(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
  if (nPosition <= 0) {
    SetVmError(pError, kErrNoParameters);
    return 0;
  }
  CCallBlock block(pContext);
  const int32_t nVersion = m_pSource->nVersion();
  // Sources of version 2 and up can accept any positive position, in which case the count is not
  // read at all.
  if (nVersion >= 2 && m_pSource->nAnyPosition(&block, pError)) return 1;
  const int32_t nCount = m_pSource->nCount(&block, pError);
  // A negative count is a failure of the source, not a range error, so no position error is set
  // over it.
  if (nCount < 0) return 0;
  if (nPosition <= nCount) return 1;
  // Only the place just after the end can grow the list, and only from version 5. An empty list is
  // included: count 0 and position 1.
  if (nPosition - 1 == nCount && nVersion >= 5) {
    const int32_t nMode = m_pSource->nGrowthMode(&block, pError);
    if (nMode == kGrowAccept) return 1;
    // An editor is required because nCreateElement calls it without a test. The new element lands
    // at the end, which is the position asked for, so nNew is not needed.
    if (nMode == kGrowAppend && m_pEditor) {
      int32_t nNew = -1;
      return nCreateElement(-1, &nNew, pContext, pError) == kCollectionDone ? 1 : 0;
    }
  }
  SetVmError(pError, kErrPositionRange, nPosition, nCount);
  return 0;
}

// The 1-based way in. In append mode, reading one past the end creates the element and then
// returns it.
IElement* CListAdapter::pElementAtPosition(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckPosition(nPosition, pContext, pError)) return nullptr;
  return pElementAtZero(nPosition - 1, pContext, pError);
}

// Takes an index from 0 and checks nothing; meant for positions already checked or just given by
// the editor.
IElement* CListAdapter::pElementAtZero(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->pElementAt(nIndex, &block, pError);
}

uint32_t CListAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteAll(&block, pError);
}

// nInsertAt is a 0-based index, or negative to append. pnPosition is used only when appending, so
// insertions may pass null. The caller must have checked m_pEditor.
uint32_t CListAdapter::nCreateElement(int32_t nInsertAt, int32_t* pnPosition, CExecContext* pContext,
                                      CXError* pError) noexcept {
  CCallBlock block(pContext);
  uint32_t r = nInsertAt < 0 ? m_pEditor->nAddNew(pnPosition, &block, pError)
                             : m_pEditor->nInsertNew(nInsertAt, &block, pError);
  // The editor did not take the job, so for members that hold instances a new one is made and
  // added. Any other answer is final.
  if (r != kCollectionNotHandled || !m_member.bHoldsInstances()) return r;
  CInstance* pNew = pNewElementInstance(m_member.m_elementType, pContext, pError);
  if (!pNew) return kCollectionFailed;
  r = nInsertAt < 0 ? m_pEditor->nAddInstance(pNew, pnPosition, &block, pError)
                    : m_pEditor->nInsertInstance(nInsertAt, pNew, &block, pError);
  // The creation reference is released on success and on failure alike.
  pNew->Release();
  return r;
}

// Same index convention as nCreateElement. nStoreFitting is given both ways to store, as an
// instance copy or as a plain value.
uint32_t CListAdapter::nStoreValue(const CStackEntry& value, int32_t nInsertAt, int32_t* pnPosition,
                                   CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  auto storeInstance = [&](CInstance* pCopy) {
    return nInsertAt < 0 ? m_pEditor->nAddInstance(pCopy, pnPosition, &block, pError)
                         : m_pEditor->nInsertInstance(nInsertAt, pCopy, &block, pError);
  };
  auto storeValue = [&]() -> uint32_t {
    if (nInsertAt >= 0) return m_pEditor->nInsertValue(nInsertAt, &block, pError);
    const uint32_t r = m_pEditor->nAddValue(pnPosition, &block, pError);
    // When appending a plain value, not supported is turned into a conversion error naming the
    // value's kind and the element type, and the call counts as failed. Insertions return the
    // editor's answer unchanged.
    if (r != kCollectionNotSupported) return r;
    ReportConversionFailure(pError, value.nKind(), m_member.m_elementType.nCode());
    return kCollectionFailed;
  };
  return nStoreFitting(m_member.m_elementType, value, pContext, pError, storeInstance, storeValue);
}

// Appends a new element and can return both the element and its 1-based position: an editor
// position of 4 gives 5.
uint32_t CListAdapter::nAdd(CStackEntry* pResult, IElement** ppElement, CExecContext* pContext,
                            CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  int32_t nPosition = -1;
  const uint32_t r = nCreateElement(-1, &nPosition, pContext, pError);
  if (r != kCollectionDone) return r;
  if (ppElement) {
    // The new element is read before the caller's old one is released. *ppElement must be null or
    // a held element on entry.
    IElement* pElement = pElementAtZero(nPosition, pContext, pError);
    if (*ppElement) (*ppElement)->Release();
    *ppElement = pElement;
  }
  if (pResult) pResult->SetInt32(nPosition + 1);
  return r;
}

// On anything but done the result entry is left as it was.
uint32_t CListAdapter::nAddValue(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                                 CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  int32_t nPosition = -1;
  const uint32_t r = nStoreValue(value, -1, &nPosition, pContext, pError);
  if (r == kCollectionDone && pResult) pResult->SetInt32(nPosition + 1);
  return r;
}

// The position is checked before the insertion, then becomes an index: position 1 inserts at index
// 0, before the first element.
uint32_t CListAdapter::nInsert(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bCheckPosition(nPosition, pContext, pError)) return kCollectionFailed;
  return nCreateElement(nPosition - 1, nullptr, pContext, pError);
}

uint32_t CListAdapter::nInsertValue(const CStackEntry& value, int32_t nPosition, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bCheckPosition(nPosition, pContext, pError)) return kCollectionFailed;
  return nStoreValue(value, nPosition - 1, nullptr, pContext, pError);
}

uint32_t CListAdapter::nDelete(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bCheckPosition(nPosition, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pEditor->nDelete(nPosition - 1, &block, pError);
}

// Both positions are checked before anything is exchanged or moved. Modes other than
// kCollectionSwap are moves. The fallback runs only on kCollectionNotHandled and gets 0-based
// indexes.
uint32_t CListAdapter::nSwapOrMove(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                                   CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bCheckPosition(nA, pContext, pError) || !bCheckPosition(nB, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  const bool bSwap = nMode == kCollectionSwap;
  const uint32_t r = bSwap ? m_pEditor->nSwap(nA - 1, nB - 1, &block, pError)
                           : m_pEditor->nMove(nA - 1, nB - 1, &block, pError);
  return r == kCollectionNotHandled ? nFallbackSwapOrMove(nA - 1, nB - 1, bSwap, &block, pError) : r;
}

// Does the work with single deletes and inserts, or an exchange of instances. Elements that hold
// no instance give not supported, with the list unchanged. Expects a non-null editor.
uint32_t CListAdapter::nFallbackSwapOrMove(int32_t nA, int32_t nB, bool bSwap, CCallBlock* pBlock,
                                           CXError* pError) noexcept {
  IElement* pA = m_pSource->pElementAt(nA, pBlock, pError);
  CInstance* pFirst = pElementInstance(pA);
  uint32_t r = kCollectionNotSupported;
  if (bSwap) {
    IElement* pB = m_pSource->pElementAt(nB, pBlock, pError);
    bExchangeElementInstances(pA, pB, pBlock->m_pContext, pError, &r);
    if (pB) pB->Release();
  } else if (pFirst) {
    // Deleting the element may drop the list's reference to the instance, and pFirst is only
    // borrowed. The extra reference carries it from the delete to the insert.
    pFirst->AddRef();
    r = m_pEditor->nDelete(nA, pBlock, pError);
    // nB is used as it is after the removal, so it is the final index. In A B C D, moving 1 to 3
    // deletes B, leaving A C D, and inserts it at 3: A C D B.
    if (r == kCollectionDone) r = m_pEditor->nInsertInstance(nB, pFirst, pBlock, pError);
    pFirst->Release();
  }
  if (pA) pA->Release();
  return r;
}

namespace {

// The list source of a reference to the same member, or null.
IListSource* pSameMemberSource(const CStackEntry& value, const CCollectionMember& member) noexcept {
  // The kind is tested before each cast, because the casts themselves check nothing. Members are
  // compared by address, and that match is what makes the cast of the collection to a list source
  // valid. The source is borrowed from the reference and is not released by the callers.
  if (value.nKind() != kSlotVariable || !value.pPointer()) return nullptr;
  auto* pVariable = static_cast<IVariable*>(value.pPointer());
  if (pVariable->nGetKind() != kVariableKindMemberRef) return nullptr;
  auto* pRef = static_cast<CCollectionMemberRef*>(pVariable);
  if (pRef->pMember() != &member) return nullptr;
  return static_cast<IListSource*>(pRef->pCollection());
}

}  // namespace

// Adds copies of the other list's instances at the end and returns the new number of elements, not
// a position. Instances are copied, so the two lists share none.
uint32_t CListAdapter::nAppend(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                               CXError* pError) noexcept {
  IListSource* pOther = pSameMemberSource(value, m_member);
  ICollectionHost* pHost = pCollectionHost();
  if (!pOther || !m_pEditor || !pHost) return kCollectionNotSupported;
  CCallBlock block(pContext);
  const int32_t nCount = pOther->nCount(&block, pError);
  if (nCount < 0) return kCollectionFailed;
  // The count is read once before the loop. If both are the same list of three, only the first
  // three are copied and it ends with six; reading the count each time would never end.
  for (int32_t i = 0; i < nCount; ++i) {
    IElement* pElement = pOther->pElementAt(i, &block, pError);
    CInstance* pInstance = pElementInstance(pElement);
    CInstance* pCopy = pInstance ? pHost->pCopyInstance(pInstance, pContext, pError) : nullptr;
    // Tells an element without an instance (not supported) from a copy that failed.
    uint32_t r = !pInstance ? kCollectionNotSupported : !pCopy ? kCollectionFailed : kCollectionDone;
    int32_t nPosition = -1;
    if (pCopy) r = m_pEditor->nAddInstance(pCopy, &nPosition, &block, pError);
    if (pCopy) pCopy->Release();
    // Released after the copy, since pInstance is borrowed from this element.
    if (pElement) pElement->Release();
    // Stops at the first element that cannot be added; copies added before it stay in the list.
    if (r != kCollectionDone) return r;
  }
  const int32_t nNewCount = m_pSource->nCount(&block, pError);
  if (nNewCount < 0) return kCollectionFailed;
  if (pResult) pResult->SetInt32(nNewCount);
  return kCollectionDone;
}

uint32_t CListAdapter::nInsert(const CStackEntry& value, int32_t nPosition, CStackEntry*, CExecContext* pContext,
                               CXError* pError) noexcept {
  IListSource* pOther = pSameMemberSource(value, m_member);
  ICollectionHost* pHost = pCollectionHost();
  if (!pOther || !m_pEditor || !pHost) return kCollectionNotSupported;
  // Runs before the other list is counted, because the check can itself add an element in append
  // mode.
  if (!bCheckPosition(nPosition, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  const int32_t nCount = pOther->nCount(&block, pError);
  if (nCount < 0) return kCollectionFailed;
  // Copies first (the other collection may be this one), then from the last
  // to the first, each at the same place: they keep their order.
  std::vector<CInstance*> copies;
  uint32_t r = kCollectionDone;
  // Nothing is inserted until every copy is made, so a failure here leaves the insertions undone.
  for (int32_t i = 0; i < nCount && r == kCollectionDone; ++i) {
    IElement* pElement = pOther->pElementAt(i, &block, pError);
    CInstance* pInstance = pElementInstance(pElement);
    CInstance* pCopy = pInstance ? pHost->pCopyInstance(pInstance, pContext, pError) : nullptr;
    r = !pInstance ? kCollectionNotSupported : !pCopy ? kCollectionFailed : kCollectionDone;
    // bPush has already released the copy when it returns false, so it must not be released again.
    if (pCopy && !bPush(copies, pCopy)) r = kCollectionFailed;
    if (pElement) pElement->Release();
  }
  // Inserting X Y at position 2 of A B puts Y at index 1, then X at index 1: A X Y B. After a
  // failure the loop still runs to release the remaining copies but inserts no more. The test
  // comes before the decrement takes effect in the body, so the unsigned index is valid even for
  // an empty vector.
  for (size_t i = copies.size(); i-- > 0;) {
    if (r == kCollectionDone) r = m_pEditor->nInsertInstance(nPosition - 1, copies[i], &block, pError);
    copies[i]->Release();
  }
  return r;
}

// The count in the description is the one at the time of the call; it does not follow later
// changes to the list.
int32_t CListAdapter::nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept {
  return nDescribeAsArray(pTarget, m_member.m_elementType, nSourceCount(pContext, pError));
}
