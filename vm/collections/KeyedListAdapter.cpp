/*
 * Presents a one-key collection source through the counting and reading interfaces by forwarding
 * each call to it inside a call block. The adapter owns one reference to the source, given back on
 * release, but only borrows the member and the context, so both must outlive it.
 */
#include "vm/collections/KeyedListAdapter.h"

#include <new>

#include "vm/collections/CollectionMember.h"

CKeyedListAdapter* CKeyedListAdapter::pNew(const CCollectionMember& member, IKeyedListSource* pSource,
                                           CExecContext* pContext) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CKeyedListAdapter(member, pSource, pContext);
  if (!p) pSource->Release();
  return p;
}

void CKeyedListAdapter::Release() noexcept {
  m_pSource->Release();
  delete this;
}

int32_t CKeyedListAdapter::nCount() noexcept {
  // Counting gets no context argument, so the one stored at creation serves here; pElementAt uses
  // its caller's.
  CCallBlock block(m_pContext);
  return m_pSource->nCount(&block, nullptr);
}

const CValueType* CKeyedListAdapter::pElementType() noexcept { return &m_member.m_elementType; }

IElement* CKeyedListAdapter::pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->pElementAt(nIndex, &block, pError);
}
