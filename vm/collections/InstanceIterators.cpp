#include "vm/collections/InstanceIterators.h"

#include <new>

#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/collections/CollectionErrors.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionProtocol.h"
#include "vm/collections/ListAdapter.h"

namespace {

// Walks a one-position (IListSource) or one-key (IKeyedListSource, by
// position) collection by 0-based position, either way.
template <class Source>
class CListIterator final : public IInstanceIterator {
 public:
  CListIterator(Source* pSource, bool bAscending) noexcept : m_pSource(pSource), m_bAscending(bAscending) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    if (m_bAscending) return nFetch(0, pContext, pError);
    CCallBlock block(pContext);
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    return nFetch(nCount - 1, pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    if (m_nPosition < 0) return kIterOver;
    return nFetch(m_bAscending ? m_nPosition + 1 : m_nPosition - 1, pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_pCurrent; }
  int32_t nPosition() noexcept override { return m_nLast + 1; }
  void Delete() noexcept override {
    SetCurrent(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  ~CListIterator() = default;
  void SetCurrent(IVariable* p) noexcept {
    if (m_pCurrent) m_pCurrent->Release();
    m_pCurrent = p;
  }
  int32_t nFetch(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    if (nPosition < 0 || nPosition >= nCount) {
      m_nPosition = -1;
      SetCurrent(nullptr);
      return kIterOver;
    }
    IVariable* pObject = pElementToObject(m_pSource->pElementAt(nPosition, &block, pError));
    if (!pObject) return kIterFailed;
    SetCurrent(pObject);
    m_nPosition = m_nLast = nPosition;
    return kIterElement;
  }

  Source* m_pSource;
  bool m_bAscending;
  IVariable* m_pCurrent = nullptr;
  int32_t m_nPosition = -1;
  int32_t m_nLast = -1;
};

// Walks a two-position (IGridSource) or two-key (IKeyedGridSource) collection
// row by row; the position is the number of elements delivered so far.
template <class Source>
class CGridIterator final : public IInstanceIterator {
 public:
  CGridIterator(Source* pSource, bool bAscending) noexcept : m_pSource(pSource), m_bAscending(bAscending) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    m_nRows = m_pSource->nRowCount(&block, pError);
    m_nColumns = m_pSource->nColumnCount(&block, pError);
    m_nDelivered = 0;
    if (m_nRows < 0 || m_nColumns < 0) return kIterFailed;
    if (m_nRows == 0 || m_nColumns == 0) return kIterOver;
    m_nRow = m_bAscending ? 0 : m_nRows - 1;
    m_nColumn = m_bAscending ? 0 : m_nColumns - 1;
    return nFetch(pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    if (m_nRow < 0 || m_nRow >= m_nRows) return kIterOver;
    if (m_bAscending && ++m_nColumn == m_nColumns) m_nColumn = 0, ++m_nRow;
    if (!m_bAscending && --m_nColumn < 0) m_nColumn = m_nColumns - 1, --m_nRow;
    if (m_nRow < 0 || m_nRow >= m_nRows) {
      SetCurrent(nullptr);
      return kIterOver;
    }
    return nFetch(pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_pCurrent; }
  int32_t nPosition() noexcept override { return m_nDelivered; }
  void Delete() noexcept override {
    SetCurrent(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  ~CGridIterator() = default;
  void SetCurrent(IVariable* p) noexcept {
    if (m_pCurrent) m_pCurrent->Release();
    m_pCurrent = p;
  }
  int32_t nFetch(CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    IVariable* pObject = pElementToObject(m_pSource->pElementAt(m_nRow, m_nColumn, &block, pError));
    if (!pObject) return kIterFailed;
    SetCurrent(pObject);
    ++m_nDelivered;
    return kIterElement;
  }

  Source* m_pSource;
  bool m_bAscending;
  IVariable* m_pCurrent = nullptr;
  int32_t m_nDelivered = 0;
  int32_t m_nRow = -1, m_nRows = -1, m_nColumn = -1, m_nColumns = -1;
};

bool bWalkable(int32_t nKind) noexcept {
  return nKind == kCollectionList || nKind == kCollectionKeyedList || nKind == kCollectionGrid ||
         nKind == kCollectionKeyedGrid;
}

template <template <class> class Iterator, class Source>
IInstanceIterator* pIteratorOver(ICollectionSource* pCollection, bool bAscending) noexcept {
  auto* pSource = static_cast<Source*>(pCollection);
  auto* p = new (std::nothrow) Iterator<Source>(pSource, bAscending);
  if (!p) pSource->Release();
  return p;
}

bool bFits(const CCollectionMember& member, const SForEachRequest& request) noexcept {
  return !request.pLoopType || request.pLoopType->bCompatible(member.m_elementType);
}

const char16_t* pszClassName(CInstance* pInstance) noexcept {
  return pInstance && pInstance->pDescription() ? pInstance->pDescription()->pszName() : u"";
}

const CCollectionMember* pChooseMember(CInstance* pInstance, const SForEachRequest& request) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return nullptr;
  for (const CCollectionMember* p : pTable->m_members)
    if (bWalkable(p->nKind()) && bFits(*p, request)) return p;
  return nullptr;
}

}  // namespace

IInstanceIterator* pCreateInstanceIterator(CInstance* pInstance, const SForEachRequest* pRequest,
                                           const CCollectionMember* pMember, CExecContext* pContext,
                                           CXError* pError) noexcept {
  const SForEachRequest request = pRequest ? *pRequest : SForEachRequest{};
  if (!pMember) pMember = pChooseMember(pInstance, request);
  if (!pMember || !bWalkable(pMember->nKind())) {
    if (request.pLoopType)
      SetVmErrorWithTypeName(pError, kErrLoopNoTypedMember, nullptr, *request.pLoopType);
    else
      SetVmError(pError, kErrLoopNoMember, pszClassName(pInstance));
    return nullptr;
  }
  if (!bFits(*pMember, request)) {
    SetVmErrorWithTypeName(pError, kErrLoopTypeMismatch, nullptr, pMember->m_elementType);
    return nullptr;
  }
  ICollectionSource* pCollection = pMember->pCollection(pInstance, pContext, pError);
  if (!pCollection) return nullptr;
  const bool bAscending = (request.nOptions & 1) != 0;
  switch (pMember->nKind()) {
    case kCollectionKeyedList: return pIteratorOver<CListIterator, IKeyedListSource>(pCollection, bAscending);
    case kCollectionGrid: return pIteratorOver<CGridIterator, IGridSource>(pCollection, bAscending);
    case kCollectionKeyedGrid: return pIteratorOver<CGridIterator, IKeyedGridSource>(pCollection, bAscending);
    default: return pIteratorOver<CListIterator, IListSource>(pCollection, bAscending);
  }
}
