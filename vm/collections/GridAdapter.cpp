/*
 * Presents a grid's row count as a collection count; the adapter owns its source reference from
 * pNew until Release.
 */
#include "vm/collections/GridAdapter.h"

#include <new>

template <class Source>
CGridAdapter<Source>* CGridAdapter<Source>::pNew(Source* pSource, CExecContext* pContext) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CGridAdapter(pSource, pContext);
  // pNew has taken over the reference, so it is dropped on failure too.
  if (!p) pSource->Release();
  return p;
}

template <class Source>
void CGridAdapter<Source>::Release() noexcept {
  m_pSource->Release();
  delete this;
}

template <class Source>
int32_t CGridAdapter<Source>::nCount() noexcept {
  CCallBlock block(m_pContext);
  return m_pSource->nRowCount(&block, nullptr);
}

// These match the extern template declarations in the header, which keep other files from
// instantiating the members.
template class CGridAdapter<IGridSource>;
template class CGridAdapter<IKeyedGridSource>;
