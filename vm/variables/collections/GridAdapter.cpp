/*
 * Forwards the counting, describing, clearing and row swapping of two-index members to their
 * collection objects, wrapping the execution context in a new call block for each operation. An
 * adapter owns the references handed to pNew until its Release gives them back and destroys it.
 */
#include "vm/variables/collections/GridAdapter.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "vm/variables/collections/CollectionMember.h"

// The source is consumed on every path, so the caller must not release it after a null answer.
CGridAdapter* CGridAdapter::pNew(const CCollectionMember& member, IGridSource* pSource,
                                 CExecContext* pContext) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CGridAdapter(member, pSource, pContext);
  if (!p) pSource->Release();
  return p;
}

void CGridAdapter::Release() noexcept {
  m_pSource->Release();
  delete this;
}

int32_t CGridAdapter::nCount() noexcept {
  CCallBlock block(m_pContext);
  return m_pSource->nRowCount(&block, nullptr);
}

namespace {

template <class Source>
int32_t nDescribeGrid(Source* pSource, const CValueType& elementType, STypeTarget* pTarget, CExecContext* pContext,
                      CXError* pError) noexcept {
  CCallBlock block(pContext);
  const int32_t nRows = pSource->nRowCount(&block, pError);
  // Columns are not asked for once the row count has failed; -1 is then passed on for both.
  const int32_t nColumns = nRows < 0 ? -1 : pSource->nColumnCount(&block, pError);
  return nDescribeAsGrid(pTarget, elementType, nRows, nColumns);
}

}  // namespace

int32_t CGridAdapter::nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept {
  return nDescribeGrid(m_pSource, m_member.m_elementType, pTarget, pContext, pError);
}

// A source without an editor still gives an adapter: it counts and describes, while nDeleteAll
// answers kCollectionNotSupported and bSwapRows false.
CKeyedGridAdapter* CKeyedGridAdapter::pNew(const CCollectionMember& member, IKeyedGridSource* pSource,
                                           IElementReader* pReader, CExecContext* pContext,
                                           CXError* pError) noexcept {
  if (!pSource) {
    if (pReader) pReader->Release();
    return nullptr;
  }
  CCallBlock block(pContext);
  IKeyedGridEditor* pEditor = pSource->pEditor(&block, pError);
  auto* p = new (std::nothrow) CKeyedGridAdapter(member, pSource, pReader, pEditor, pContext);
  if (!p) {
    if (pEditor) pEditor->Release();
    if (pReader) pReader->Release();
    pSource->Release();
  }
  return p;
}

void CKeyedGridAdapter::Release() noexcept {
  // The editor was obtained from the source and is given back before it.
  if (m_pEditor) m_pEditor->Release();
  if (m_pReader) m_pReader->Release();
  m_pSource->Release();
  delete this;
}

int32_t CKeyedGridAdapter::nCount() noexcept {
  CCallBlock block(m_pContext);
  return m_pSource->nRowCount(&block, nullptr);
}

int32_t CKeyedGridAdapter::nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept {
  return nDescribeGrid(m_pSource, m_member.m_elementType, pTarget, pContext, pError);
}

uint32_t CKeyedGridAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteAll(&block, pError);
}

bool CKeyedGridAdapter::bSwapRows(int32_t i, int32_t j, CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return false;
  CTypedValue a, b;
  // Positions 0 and 2 are sent as the keys 1 and 3.
  a.SetInt32(i + 1);
  b.SetInt32(j + 1);
  CCallBlock block(pContext);
  return m_pEditor->nSwapRows(a, b, &block, pError) == kCollectionDone;
}
