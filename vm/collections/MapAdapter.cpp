/*
 * Forwards the delete-all request of the array interfaces to an associative source, whose
 * reference the adapter holds from pNew until Release.
 */
#include "vm/collections/MapAdapter.h"

#include <new>

CMapAdapter* CMapAdapter::pNew(IAccessorSource* pSource) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CMapAdapter(pSource);
  if (!p) pSource->Release();
  return p;
}

void CMapAdapter::Release() noexcept {
  // The source goes first, because its pointer is lost with the adapter.
  m_pSource->Release();
  delete this;
}

uint32_t CMapAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->nDeleteAllKeys(&block, pError);
}
