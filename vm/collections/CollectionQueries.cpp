/*
 * Turns a collection member descriptor into one interface of a newly made adapter. Each query
 * settles on a member, tests its kind, fetches the collection through the member and wraps it in
 * the adapter for that kind. The interface handed back belongs to that adapter, so the adapter
 * lives until the caller releases the interface. Editing queries filter adapters through
 * pWithEditor, except for grids, which have an editor adapter of their own, and maps. Queries with
 * a holder also manage the table kept there from an earlier call.
 */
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

// A given member wins; otherwise the class's count default is used. Null covers a class without a
// member table, so callers test the result before reading its kind.
const CCollectionMember* pChoose(CInstance* pInstance, const CCollectionMember* pMember) noexcept {
  if (pMember) return pMember;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pCountDefault() : nullptr;
}

const CCollectionMember* pOneIndexDefault(CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pOneIndexDefault(false) : nullptr;
}

// The cast is unchecked, so Source has to match the member's kind; callers settle the kind first.
// A failed fetch comes back as null and stays null through the cast.
template <class Source>
Source* pSourceOf(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                  CXError* pError) noexcept {
  return static_cast<Source*>(member.pCollection(pInstance, pContext, pError));
}

CListAdapter* pListAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                           CXError* pError) noexcept {
  return CListAdapter::pNew(member, pSourceOf<IListSource>(pInstance, member, pContext, pError), pContext, pError);
}

CKeyedListAdapter* pKeyedListAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                                     CXError* pError) noexcept {
  return CKeyedListAdapter::pNew(member, pSourceOf<IKeyedListSource>(pInstance, member, pContext, pError), pContext,
                                 pError);
}

CGridAdapter* pGridAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                           CXError* pError) noexcept {
  return CGridAdapter::pNew(member, pSourceOf<IGridSource>(pInstance, member, pContext, pError), pContext);
}

// A keyed grid reads its rows through the instance's one-index default.
CKeyedGridAdapter* pKeyedGridAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                                     CXError* pError) noexcept {
  auto* pSource = pSourceOf<IKeyedGridSource>(pInstance, member, pContext, pError);
  // Leaving here means that no reader is made without a source to go with it, and nothing is held
  // yet that would need releasing.
  if (!pSource) return nullptr;
  // The reader stays null when the class has no one-index default or when that default is neither
  // a list nor a keyed list; the adapter is still requested then. The default is passed on
  // explicitly and pQueryElementReader builds no grid adapters, so the call cannot lead back here.
  IElementReader* pReader = nullptr;
  if (const CCollectionMember* pDefault = pOneIndexDefault(pInstance))
    pReader = pQueryElementReader(pInstance, pDefault, pContext, pError);
  return CKeyedGridAdapter::pNew(member, pSource, pReader, pContext, pError);
}

CMapAdapter* pMapAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                         CXError* pError) noexcept {
  return CMapAdapter::pNew(member, pSourceOf<IAccessorSource>(pInstance, member, pContext, pError));
}

// Releases an adapter that cannot edit; else answers it.
template <class Adapter>
Adapter* pWithEditor(Adapter* p) noexcept {
  // Null passes straight through, so callers need a single null test for both "no adapter" and "no
  // editor".
  if (p && !p->bHasEditor()) {
    p->Release();
    return nullptr;
  }
  return p;
}

// Finds out by building the adapter and releasing it again, so the collection is fetched just for
// this answer and once more when the member is then used. Every kind but a grid is treated as a
// keyed grid, so the member has to be a two-index one, as the class default passed by
// pQueryArrayFunctions is.
bool bHasEditor(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                CXError* pError) noexcept {
  if (member.nKind() == kCollectionGrid) {
    CGridEditorAdapter* p = CGridEditorAdapter::pNew(pSourceOf<IGridSource>(pInstance, member, pContext, pError),
                                                     pContext, pError);
    if (p) p->Release();
    return p != nullptr;
  }
  CKeyedGridAdapter* p = pWithEditor(pKeyedGridAdapter(pInstance, member, pContext, pError));
  if (p) p->Release();
  return p != nullptr;
}

}  // namespace

ICollectionInfo* pQueryCollectionInfo(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  switch (pMember->nKind()) {
    case kCollectionList: {
      CListAdapter* p = pListAdapter(pInstance, *pMember, pContext, pError);
      // The adapter is not released here: the caller's Release on the returned interface ends it.
      return p ? p->pInfo() : nullptr;
    }
    case kCollectionKeyedList: {
      CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pInfo() : nullptr;
    }
    case kCollectionGrid: {
      CGridAdapter* p = pGridAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pInfo() : nullptr;
    }
    case kCollectionKeyedGrid: {
      CKeyedGridAdapter* p = pKeyedGridAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pInfo() : nullptr;
    }
    // Maps, accessors and enumerable-only members are not served by the counting interface.
    default: return nullptr;
  }
}

IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  if (pMember->nKind() == kCollectionKeyedList) {
    CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
    return p ? p->pReader() : nullptr;
  }
  // Grids of both sorts end here with null, since the reader is offered for lists and keyed lists
  // alone.
  if (pMember->nKind() != kCollectionList) return nullptr;
  CListAdapter* p = pListAdapter(pInstance, *pMember, pContext, pError);
  return p ? p->pReader() : nullptr;
}

IArrayFunctions* pQueryArrayFunctions(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  // Without a given member the two-index default comes first, provided that its collection can be
  // edited; otherwise the one-index default is taken. For a class with a read-only grid and an
  // editable list, bHasEditor answers false and the list is served. A given member has no such
  // fallback: if it is a read-only list, the answer is null.
  if (!pMember) {
    const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
    const CCollectionMember* pGrid = pTable ? pTable->pTwoIndexDefault() : nullptr;
    pMember = pGrid && bHasEditor(pInstance, *pGrid, pContext, pError) ? pGrid : pOneIndexDefault(pInstance);
  }
  if (!pMember) return nullptr;
  switch (pMember->nKind()) {
    case kCollectionList: {
      CListAdapter* p = pWithEditor(pListAdapter(pInstance, *pMember, pContext, pError));
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionKeyedList: {
      CKeyedListAdapter* p = pWithEditor(pKeyedListAdapter(pInstance, *pMember, pContext, pError));
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionGrid: {
      // A null editor adapter counts as "no editor", just as in bHasEditor, so pWithEditor is not
      // needed.
      CGridEditorAdapter* p = CGridEditorAdapter::pNew(
          pSourceOf<IGridSource>(pInstance, *pMember, pContext, pError), pContext, pError);
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionKeyedGrid: {
      CKeyedGridAdapter* p = pWithEditor(pKeyedGridAdapter(pInstance, *pMember, pContext, pError));
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionMap: {
      CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pFunctions() : nullptr;
    }
    default: return nullptr;
  }
}

IBulkInsert* pQueryBulkInsert(CInstance* pInstance, const CCollectionMember* pMember, const CStackEntry& argument,
                              CExecContext* pContext, CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  // The slot has to hold a variable and a non-null pointer before the pointer may be cast to
  // IVariable below.
  if (!pMember || pMember->nKind() != kCollectionList || argument.nKind() != kSlotVariable || !argument.pPointer())
    return nullptr;
  auto* pVariable = static_cast<IVariable*>(argument.pPointer());
  // The variable's kind is tested first because the cast to CCollectionMemberRef is valid for that
  // kind alone. Members are compared by address, so a different member of the same kind and
  // element type does not match.
  if (pVariable->nGetKind() != kVariableKindMemberRef ||
      static_cast<CCollectionMemberRef*>(pVariable)->pMember() != pMember)
    return nullptr;
  CListAdapter* p = pWithEditor(pListAdapter(pInstance, *pMember, pContext, pError));
  return p ? p->pBulk() : nullptr;
}

namespace {

// The member an editor query works on: the given one, else the one-index
// default; null with *pnAnswer 2 when the class has no collection member.
const CCollectionMember* pEditorMember(CInstance* pInstance, const CCollectionMember* pMember,
                                       int32_t* pnAnswer) noexcept {
  // *pnAnswer is written in one case only, so callers set it to 0 beforehand. A class that has
  // members but no one-index default gives null with the answer still 0, which callers treat like
  // a kind that does not fit.
  if (pMember) return pMember;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable || pTable->m_members.empty()) *pnAnswer = 2;
  return pTable ? pTable->pOneIndexDefault(false) : nullptr;
}

}  // namespace

int32_t pQueryArrayEditor(CInstance* pInstance, IArrayEditor** ppHolder, const CCollectionMember* pMember,
                          CExecContext* pContext, CXError* pError) noexcept {
  int32_t nAnswer = 0;
  pMember = pEditorMember(pInstance, pMember, &nAnswer);
  // Returns before the holder is touched, so a table from an earlier call stays in it.
  if (nAnswer == 2) return 2;
  // Kind 0 stands for "no member" and matches neither kind tested below.
  const int32_t nKind = pMember ? pMember->nKind() : 0;
  // A kind not served here leaves the holder alone; the answer then tells whether it already held
  // a table, 1 for yes and 0 for no.
  if (nKind != kCollectionList && nKind != kCollectionMap) return *ppHolder ? 1 : 0;
  // From here on the old table is given up even if no new one can be made. Both branches assign
  // the holder, with null on failure, so the released pointer does not remain in it after the
  // return and the answer is then 0.
  if (*ppHolder) (*ppHolder)->Release();
  if (nKind == kCollectionMap) {
    CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
    *ppHolder = p ? p->pEditorTable() : nullptr;
  } else {
    CListAdapter* p = pWithEditor(pListAdapter(pInstance, *pMember, pContext, pError));
    *ppHolder = p ? p->pEditorTable() : nullptr;
  }
  return *ppHolder ? 1 : 0;
}

int32_t pQueryKeyedArrayEditor(CInstance* pInstance, IKeyedArrayEditor** ppHolder, const CCollectionMember* pMember,
                               CExecContext* pContext, CXError* pError) noexcept {
  int32_t nAnswer = 0;
  pMember = pEditorMember(pInstance, pMember, &nAnswer);
  if (nAnswer == 2) return 2;
  // Same contract as in pQueryArrayEditor, but for keyed lists: a plain list leaves the holder and
  // its table as they were.
  if (!pMember || pMember->nKind() != kCollectionKeyedList) return *ppHolder ? 1 : 0;
  if (*ppHolder) (*ppHolder)->Release();
  CKeyedListAdapter* p = pWithEditor(pKeyedListAdapter(pInstance, *pMember, pContext, pError));
  *ppHolder = p ? p->pEditorTable() : nullptr;
  return *ppHolder ? 1 : 0;
}

IArrayRowEditor* pQueryGridEditor(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                  CXError* pError) noexcept {
  if (!pMember) {
    const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
    pMember = pTable ? pTable->pTwoIndexDefault() : nullptr;
  }
  // The two-index default may also be a keyed grid. That gives null here and is served by
  // pQueryKeyedGridEditor instead.
  if (!pMember || pMember->nKind() != kCollectionGrid) return nullptr;
  CGridEditorAdapter* p =
      CGridEditorAdapter::pNew(pSourceOf<IGridSource>(pInstance, *pMember, pContext, pError), pContext, pError);
  return p ? p->pEditorTable() : nullptr;
}

IKeyedArrayRowEditor* pQueryKeyedGridEditor(CInstance* pInstance, const CCollectionMember* pMember,
                                            CExecContext* pContext, CXError* pError) noexcept {
  if (!pMember) {
    const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
    pMember = pTable ? pTable->pTwoIndexDefault() : nullptr;
  }
  if (!pMember || pMember->nKind() != kCollectionKeyedGrid) return nullptr;
  // Keyed grids use one adapter type for reading and editing, so the editor has to be tested for
  // separately, unlike with plain grids.
  CKeyedGridAdapter* p = pWithEditor(pKeyedGridAdapter(pInstance, *pMember, pContext, pError));
  return p ? p->pEditorTable() : nullptr;
}

int32_t pQueryAssociativeEditor(CInstance* pInstance, IAssociativeEditor** ppHolder, const CCollectionMember* pMember,
                                CExecContext* pContext, CXError* pError) noexcept {
  int32_t nAnswer = 0;
  pMember = pEditorMember(pInstance, pMember, &nAnswer);
  if (nAnswer == 2) return 2;
  // Maps are served both here and by pQueryArrayEditor; the two differ in which table of the map
  // adapter they store. The holder is replaced by the same steps as there.
  if (!pMember || pMember->nKind() != kCollectionMap) return *ppHolder ? 1 : 0;
  if (*ppHolder) (*ppHolder)->Release();
  CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
  *ppHolder = p ? p->pAssociativeEditor() : nullptr;
  return *ppHolder ? 1 : 0;
}

ITypeDescriber* pQueryTypeDescriber(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  // A description needs no editor, so read-only collections are served too, and the plain
  // CGridAdapter is enough for a grid.
  switch (pMember->nKind()) {
    case kCollectionList: {
      CListAdapter* p = pListAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pDescriber() : nullptr;
    }
    case kCollectionKeyedList: {
      CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pDescriber() : nullptr;
    }
    case kCollectionGrid: {
      CGridAdapter* p = pGridAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pDescriber() : nullptr;
    }
    case kCollectionKeyedGrid: {
      CKeyedGridAdapter* p = pKeyedGridAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pDescriber() : nullptr;
    }
    case kCollectionMap: {
      CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pDescriber() : nullptr;
    }
    default: return nullptr;
  }
}
