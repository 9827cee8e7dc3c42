/*
 * Serves reads, additions and edits by key on a one-key collection, by passing them to its source
 * and, when there is one, its editor. An edit converts the key to a typed value, opens a call
 * block and asks the editor first. If the editor answers kCollectionNotHandled, additions,
 * creations, swaps and moves are retried with instances built or found here. The adapter holds one
 * reference to the source and one to the editor from pNew until Release. Without an editor reading
 * still works and every edit answers kCollectionNotSupported.
 */
#include "vm/variables/collections/KeyedListAdapter.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/ListAdapter.h"

namespace {

// The key as the editor's typed key: done, not supported without an editor,
// failed when the key does not convert.
uint32_t nEditorKey(const IKeyedListEditor* pEditor, const CStackEntry& key, CTypedValue* pOut,
                    CExecContext* pContext, CXError* pError) noexcept {
  // The missing editor is tested before the conversion, so a read-only collection answers not
  // supported even for a key that would not convert.
  if (!pEditor) return kCollectionNotSupported;
  return bEntryTypedValue(key, pOut, pContext, pError) ? kCollectionDone : kCollectionFailed;
}

}  // namespace

// This default and those below let a table implement just the operations it has; the rest answer
// not supported and leave the error object alone.
uint32_t IKeyedArrayEditor::nAddNew(IElement**, void*, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayEditor::nAddValue(const CStackEntry&, void*, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayEditor::nMakeNew(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayEditor::nStoreValue(const CStackEntry&, const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayEditor::nDeleteKey(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayEditor::nDeleteAllKeys(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IKeyedArrayEditor::nSwapOrMoveKeys(const CStackEntry&, const CStackEntry&, uint32_t, CExecContext*,
                                            CXError*) noexcept {
  return kCollectionNotSupported;
}

// A null result always means the caller has nothing left to release: either no source was given,
// or its reference was given up here.
CKeyedListAdapter* CKeyedListAdapter::pNew(const CCollectionMember& member, IKeyedListSource* pSource,
                                           CExecContext* pContext, CXError* pError) noexcept {
  if (!pSource) return nullptr;
  CCallBlock block(pContext);
  IKeyedListEditor* pEditor = pSource->pEditor(&block, pError);
  auto* p = new (std::nothrow) CKeyedListAdapter(member, pSource, pEditor, pContext);
  // The adapter never came to exist, so its Release cannot run; both references it would have held
  // are dropped by hand.
  if (!p) {
    if (pEditor) pEditor->Release();
    pSource->Release();
  }
  return p;
}

// Ends the object: no member may be used afterwards. The editor was obtained from the source and
// is released before it.
void CKeyedListAdapter::Release() noexcept {
  if (m_pEditor) m_pEditor->Release();
  m_pSource->Release();
  delete this;
}

// The interface passes no context, so the one stored by pNew is used; it must therefore live as
// long as the adapter. The null error means a failure shows only in the returned count.
int32_t CKeyedListAdapter::nCount() noexcept {
  CCallBlock block(m_pContext);
  return m_pSource->nCount(&block, nullptr);
}

const CValueType* CKeyedListAdapter::pElementType() noexcept { return &m_member.m_elementType; }

// The index is handed to the source as it is, without a range check.
IElement* CKeyedListAdapter::pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->pElementAt(nIndex, &block, pError);
}

int32_t CKeyedListAdapter::nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return nDescribeAsArray(pTarget, m_member.m_elementType, m_pSource->nCount(&block, pError));
}

uint32_t CKeyedListAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  return nDeleteAllKeys(pContext, pError);
}

uint32_t CKeyedListAdapter::nAddNew(IElement** ppElement, void* pArgument, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  int32_t nPosition = -1;
  uint32_t r = m_pEditor->nAddNew(&nPosition, pArgument, &block, pError);
  // Only kCollectionNotHandled leads to the second attempt; a failure or a refusal by the editor
  // is final. The instance comes from the host and is offered to the editor.
  if (r == kCollectionNotHandled && m_member.bHoldsInstances()) {
    CInstance* pNew = pNewElementInstance(m_member.m_elementType, pContext, pError);
    if (!pNew) return kCollectionFailed;
    r = m_pEditor->nAddInstance(pNew, &nPosition, pArgument, &block, pError);
    // Drops the reference of this method whether or not the editor accepted the instance.
    pNew->Release();
  }
  // The new element is read back at the position the editor wrote. It is fetched before the
  // element the caller held is released, and *ppElement must hold null or a valid element on
  // entry.
  if (r == kCollectionDone && ppElement) {
    IElement* pElement = m_pSource->pElementAt(nPosition, &block, pError);
    if (*ppElement) (*ppElement)->Release();
    *ppElement = pElement;
  }
  return r;
}

// Gives nStoreFitting two ways to store: one for a copied instance, one for a plain value. The
// position is required by the editor calls but is not reported to the caller.
uint32_t CKeyedListAdapter::nAddValue(const CStackEntry& value, void* pArgument, CExecContext* pContext,
                                      CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  int32_t nPosition = -1;
  return nStoreFitting(
      m_member.m_elementType, value, pContext, pError,
      [&](CInstance* pCopy) { return m_pEditor->nAddInstance(pCopy, &nPosition, pArgument, &block, pError); },
      [&] { return m_pEditor->nAddValue(&nPosition, pArgument, &block, pError); });
}

// Creates the element for a key. When the editor leaves it open and the member holds instances, a
// new one is stored under the same typed key; for other members kCollectionNotHandled goes back to
// the caller.
uint32_t CKeyedListAdapter::nMakeNew(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue typedKey;
  if (const uint32_t r = nEditorKey(m_pEditor, key, &typedKey, pContext, pError); r != kCollectionDone) return r;
  CCallBlock block(pContext);
  uint32_t r = m_pEditor->nMakeNew(typedKey, &block, pError);
  if (r != kCollectionNotHandled || !m_member.bHoldsInstances()) return r;
  CInstance* pNew = pNewElementInstance(m_member.m_elementType, pContext, pError);
  if (!pNew) return kCollectionFailed;
  r = m_pEditor->nStoreInstance(typedKey, pNew, &block, pError);
  pNew->Release();
  return r;
}

// The value comes first and the key second. The key is converted before any storing starts, so a
// bad key changes nothing.
uint32_t CKeyedListAdapter::nStoreValue(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                                        CXError* pError) noexcept {
  CTypedValue typedKey;
  if (const uint32_t r = nEditorKey(m_pEditor, key, &typedKey, pContext, pError); r != kCollectionDone) return r;
  CCallBlock block(pContext);
  return nStoreFitting(
      m_member.m_elementType, value, pContext, pError,
      [&](CInstance* pCopy) { return m_pEditor->nStoreInstance(typedKey, pCopy, &block, pError); },
      [&] { return m_pEditor->nStoreValue(typedKey, &block, pError); });
}

uint32_t CKeyedListAdapter::nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue typedKey;
  if (const uint32_t r = nEditorKey(m_pEditor, key, &typedKey, pContext, pError); r != kCollectionDone) return r;
  CCallBlock block(pContext);
  return m_pEditor->nDelete(typedKey, &block, pError);
}

uint32_t CKeyedListAdapter::nDeleteAllKeys(CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteAll(&block, pError);
}

// Any mode other than kCollectionSwap is a move. Both keys are converted before the editor is
// called, so a bad second key leaves the first element untouched.
uint32_t CKeyedListAdapter::nSwapOrMoveKeys(const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                                            CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue keyA, keyB;
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bEntryTypedValue(a, &keyA, pContext, pError) || !bEntryTypedValue(b, &keyB, pContext, pError))
    return kCollectionFailed;
  CCallBlock block(pContext);
  const bool bSwap = nMode == kCollectionSwap;
  const uint32_t r = bSwap ? m_pEditor->nSwap(keyA, keyB, &block, pError) : m_pEditor->nMove(keyA, keyB, &block, pError);
  // The fallback gets the typed keys, so nothing is converted twice.
  return r == kCollectionNotHandled ? nFallbackSwapOrMove(keyA, keyB, bSwap, &block, pError) : r;
}

// Does a swap or move with simpler steps. It uses m_pEditor without a test, which holds because
// nSwapOrMoveKeys has already checked it. The result stays not supported when the elements hold no
// instances or a key finds nothing.
uint32_t CKeyedListAdapter::nFallbackSwapOrMove(const CTypedValue& a, const CTypedValue& b, bool bSwap,
                                                CCallBlock* pBlock, CXError* pError) noexcept {
  IElement* pA = m_pSource->pElementByKey(a, pBlock, pError);
  uint32_t r = kCollectionNotSupported;
  if (bSwap) {
    IElement* pB = m_pSource->pElementByKey(b, pBlock, pError);
    // Exchanges the two instances and leaves the keys where they are. The outcome arrives in r, so
    // the returned bool is not needed.
    bExchangeElementInstances(pA, pB, pBlock->m_pContext, pError, &r);
    if (pB) pB->Release();
  } else if (CInstance* pFirst = pElementInstance(pA)) {
    // pElementInstance gives no reference of its own, and the deletion may drop the collection's.
    // This one keeps the instance alive until it is stored under b.
    pFirst->AddRef();
    r = m_pEditor->nDelete(a, pBlock, pError);
    if (r == kCollectionDone) r = m_pEditor->nStoreInstance(b, pFirst, pBlock, pError);
    pFirst->Release();
  }
  if (pA) pA->Release();
  return r;
}
