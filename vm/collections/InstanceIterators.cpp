#include "vm/collections/InstanceIterators.h"

#include <new>

#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/collections/CollectionErrors.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionProtocol.h"
#include "vm/collections/ListAdapter.h"

namespace {

// Walks a one-position collection by 0-based position, either way.
class CListIterator final : public IInstanceIterator {
 public:
  CListIterator(IListSource* pSource, bool bAscending) noexcept : m_pSource(pSource), m_bAscending(bAscending) {}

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

  IListSource* m_pSource;
  bool m_bAscending;
  IVariable* m_pCurrent = nullptr;
  int32_t m_nPosition = -1;
  int32_t m_nLast = -1;
};

bool bWalkable(int32_t nKind) noexcept { return nKind == kCollectionList; }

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
  auto* pSource = static_cast<IListSource*>(pMember->pCollection(pInstance, pContext, pError));
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CListIterator(pSource, (request.nOptions & 1) != 0);
  if (!p) pSource->Release();
  return p;
}
