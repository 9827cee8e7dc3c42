#include "vm/collections/CollectionQueries.h"

#include "vm/Source/StackEntry.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionMemberRef.h"
#include "vm/collections/ListAdapter.h"

namespace {

const CCollectionMember* pChoose(CInstance* pInstance, const CCollectionMember* pMember) noexcept {
  if (pMember) return pMember;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pCountDefault() : nullptr;
}

// A list adapter over a member of kind 4; null for other kinds.
CListAdapter* pListAdapter(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                           CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember || pMember->nKind() != kCollectionList) return nullptr;
  auto* pSource = static_cast<IListSource*>(pMember->pCollection(pInstance, pContext, pError));
  return CListAdapter::pNew(*pMember, pSource, pContext, pError);
}

}  // namespace

ICollectionInfo* pQueryCollectionInfo(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  CListAdapter* p = pListAdapter(pInstance, pMember, pContext, pError);
  return p ? p->pInfo() : nullptr;
}

IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  CListAdapter* p = pListAdapter(pInstance, pMember, pContext, pError);
  return p ? p->pReader() : nullptr;
}

namespace {

CListAdapter* pEditingAdapter(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                              CXError* pError) noexcept {
  CListAdapter* p = pListAdapter(pInstance, pMember, pContext, pError);
  if (p && !p->bHasEditor()) {
    p->Release();
    return nullptr;
  }
  return p;
}

}  // namespace

IArrayFunctions* pQueryArrayFunctions(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  CListAdapter* p = pEditingAdapter(pInstance, pMember, pContext, pError);
  return p ? p->pFunctions() : nullptr;
}

IBulkInsert* pQueryBulkInsert(CInstance* pInstance, const CCollectionMember* pMember, const CStackEntry& argument,
                              CExecContext* pContext, CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember || argument.nKind() != kSlotVariable || !argument.pPointer()) return nullptr;
  auto* pVariable = static_cast<IVariable*>(argument.pPointer());
  if (pVariable->nGetKind() != kVariableKindMemberRef ||
      static_cast<CCollectionMemberRef*>(pVariable)->pMember() != pMember)
    return nullptr;
  CListAdapter* p = pEditingAdapter(pInstance, pMember, pContext, pError);
  return p ? p->pBulk() : nullptr;
}

int32_t pQueryArrayEditor(CInstance* pInstance, IArrayEditor** ppHolder, const CCollectionMember* pMember,
                          CExecContext* pContext, CXError* pError) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pMember && (!pTable || pTable->m_members.empty())) return 2;
  if (!pMember) pMember = pTable->pOneIndexDefault(false);
  if (!pMember || pMember->nKind() != kCollectionList) return *ppHolder ? 1 : 0;
  if (*ppHolder) (*ppHolder)->Release();
  CListAdapter* p = pEditingAdapter(pInstance, pMember, pContext, pError);
  *ppHolder = p ? p->pEditorTable() : nullptr;
  return *ppHolder ? 1 : 0;
}
