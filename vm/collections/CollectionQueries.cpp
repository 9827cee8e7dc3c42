#include "vm/collections/CollectionQueries.h"

#include "vm/Source/StackEntry.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionMemberRef.h"
#include "vm/collections/GridAdapter.h"
#include "vm/collections/GridEditor.h"
#include "vm/collections/KeyedListAdapter.h"
#include "vm/collections/ListAdapter.h"
#include "vm/collections/MapAdapter.h"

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

CKeyedListAdapter* pKeyedListAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                                     CXError* pError) noexcept {
  return CKeyedListAdapter::pNew(
      member, static_cast<IKeyedListSource*>(member.pCollection(pInstance, pContext, pError)), pContext);
}

CMapAdapter* pMapAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                         CXError* pError) noexcept {
  return CMapAdapter::pNew(static_cast<IAccessorSource*>(member.pCollection(pInstance, pContext, pError)));
}

}  // namespace

ICollectionInfo* pQueryCollectionInfo(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  switch (pMember->nKind()) {
    case kCollectionList: {
      CListAdapter* p = pListAdapter(pInstance, pMember, pContext, pError);
      return p ? p->pInfo() : nullptr;
    }
    case kCollectionKeyedList: {
      CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pInfo() : nullptr;
    }
    case kCollectionGrid:
      return CGridAdapter<IGridSource>::pNew(
          static_cast<IGridSource*>(pMember->pCollection(pInstance, pContext, pError)), pContext);
    case kCollectionKeyedGrid:
      return CGridAdapter<IKeyedGridSource>::pNew(
          static_cast<IKeyedGridSource*>(pMember->pCollection(pInstance, pContext, pError)), pContext);
    default: return nullptr;
  }
}

IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (pMember && pMember->nKind() == kCollectionKeyedList) {
    CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
    return p ? p->pReader() : nullptr;
  }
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
  // Without a member: two-position members offer no editing adapter, so the
  // one-index default serves.
  if (!pMember) {
    const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
    pMember = pTable ? pTable->pOneIndexDefault(false) : nullptr;
  }
  if (pMember && pMember->nKind() == kCollectionMap) {
    CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
    return p ? p->pFunctions() : nullptr;
  }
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
  const int32_t nKind = pMember ? pMember->nKind() : 0;
  if (nKind != kCollectionList && nKind != kCollectionMap) return *ppHolder ? 1 : 0;
  if (*ppHolder) (*ppHolder)->Release();
  if (nKind == kCollectionMap) {
    CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
    *ppHolder = p ? p->pEditorTable() : nullptr;
  } else {
    CListAdapter* p = pEditingAdapter(pInstance, pMember, pContext, pError);
    *ppHolder = p ? p->pEditorTable() : nullptr;
  }
  return *ppHolder ? 1 : 0;
}

IArrayRowEditor* pQueryGridEditor(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                  CXError* pError) noexcept {
  if (!pMember) {
    const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
    pMember = pTable ? pTable->pTwoIndexDefault() : nullptr;
  }
  if (!pMember || pMember->nKind() != kCollectionGrid) return nullptr;
  return CGridEditorAdapter::pNew(static_cast<IGridSource*>(pMember->pCollection(pInstance, pContext, pError)),
                                  pContext, pError);
}
