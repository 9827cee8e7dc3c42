/*
 * Answers runtime queries about an instance's collection members by building a short-lived or
 * handed-out adapter over the member's source object and returning one interface of it. Each query
 * first settles on a member, given or default, then switches on its kind, since the kind decides
 * which source type and adapter fit. An adapter that turns out not to support editing is released
 * before null is returned; on success the reference stays with the interface handed out. The
 * queries with a holder also manage the table the caller already has and answer with a small
 * status code instead of a pointer.
 */
#include "vm/variables/collections/CollectionQueries.h"

#include <type_traits>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/GridAdapter.h"
#include "vm/variables/collections/GridEditor.h"
#include "vm/variables/collections/KeyedListAdapter.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/collections/MapAdapter.h"
#include "vm/variables/collections/WrappedNode.h"
#include "vm/variables/instancevalues/VariantMember.h"

namespace {

// A given member wins over the class table. Without one, the table's count default is used, and
// the result is null when the class has no table or no such default, so callers must test it
// before dereferencing.
const CCollectionMember* pChoose(CInstance* pInstance, const CCollectionMember* pMember) noexcept {
  if (pMember) return pMember;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pCountDefault() : nullptr;
}

// The false passed here is also what pEditorMember passes, so reads and editor queries settle on
// the same one-index default.
const CCollectionMember* pOneIndexDefault(CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pOneIndexDefault(false) : nullptr;
}

const CCollectionMember* pTwoIndexDefault(CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  return pTable ? pTable->pTwoIndexDefault() : nullptr;
}

template <class Source>
Source* pSourceOf(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                  CXError* pError) noexcept {
  // The cast is unchecked: Source must be the interface that belongs to the member's kind, so
  // callers look at nKind() before picking a builder.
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
  // Leaving before the reader is queried means no reader is obtained that nothing would take over.
  if (!pSource) return nullptr;
  IElementReader* pReader = nullptr;
  // The default is passed on as a non-null member, so pQueryElementReader uses it as it is and
  // does not fall back to the count default. The reader stays null when there is no one-index
  // default or when that default is neither a list nor a keyed list; the adapter is then built
  // with a null reader.
  if (const CCollectionMember* pDefault = pOneIndexDefault(pInstance))
    pReader = pQueryElementReader(pInstance, pDefault, pContext, pError);
  return CKeyedGridAdapter::pNew(member, pSource, pReader, pContext, pError);
}

CMapAdapter* pMapAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                         CXError* pError) noexcept {
  return CMapAdapter::pNew(member, pSourceOf<IAccessorSource>(pInstance, member, pContext, pError));
}

// Builds the adapter of the member's kind and answers what pick takes from it;
// null when building fails or pick does not read that kind of adapter.
template <class Pick>
auto pFromAdapter(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext, CXError* pError,
                  Pick pick) noexcept {
  using Result = decltype(pick(static_cast<CListAdapter*>(nullptr)));
  // Turns a failed build into a null result, so pick never sees a null adapter. The fixed Result,
  // taken from the list adapter, makes every branch return one type; what pick gets from the other
  // adapters must convert to it.
  auto take = [&](auto* p) -> Result { return p ? pick(p) : nullptr; };
  switch (member.nKind()) {
    case kCollectionList: return take(pListAdapter(pInstance, member, pContext, pError));
    case kCollectionKeyedList: return take(pKeyedListAdapter(pInstance, member, pContext, pError));
    case kCollectionGrid: return take(pGridAdapter(pInstance, member, pContext, pError));
    case kCollectionKeyedGrid: return take(pKeyedGridAdapter(pInstance, member, pContext, pError));
    case kCollectionMap:
      // Tested at compile time because the map adapter need not offer what pick asks for. The
      // callers' lambdas spell out their return type with decltype, which makes them non-invocable
      // for such an adapter; with a deduced return type the test itself would fail to compile. A
      // pick without map support answers null for a map member.
      if constexpr (std::is_invocable_v<Pick, CMapAdapter*>)
        return take(pMapAdapter(pInstance, member, pContext, pError));
      return Result{};
    default: return Result{};
  }
}

// Releases an adapter that cannot edit; else answers it.
template <class Adapter>
Adapter* pWithEditor(Adapter* p) noexcept {
  // Null passes straight through, so a builder call can be wrapped directly. The release matters
  // because the caller gets null back and could no longer free the adapter.
  if (p && !p->bHasEditor()) {
    p->Release();
    return nullptr;
  }
  return p;
}

// Probes by building an adapter and releasing it at once, so nothing is kept from the answer. The
// member must be a grid or a keyed grid: any kind other than a grid is treated as a keyed grid and
// its source is cast accordingly.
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
  // The trailing decltype lets pFromAdapter find out whether the map adapter has pInfo without
  // compiling the body.
  return pFromAdapter(pInstance, *pMember, pContext, pError,
                      [](auto* p) -> decltype(p->pInfo()) { return p->pInfo(); });
}

IElementReader* pQueryElementReader(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  // Only the two kinds of list yield a reader; grids and maps answer null. No editor is required
  // here, since reading does not need one.
  if (pMember->nKind() == kCollectionKeyedList) {
    CKeyedListAdapter* p = pKeyedListAdapter(pInstance, *pMember, pContext, pError);
    return p ? p->pReader() : nullptr;
  }
  if (pMember->nKind() != kCollectionList) return nullptr;
  CListAdapter* p = pListAdapter(pInstance, *pMember, pContext, pError);
  return p ? p->pReader() : nullptr;
}

IArrayFunctions* pQueryArrayFunctions(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                      CXError* pError) noexcept {
  // With no member given, the two-index default comes first, but only if it can be edited;
  // otherwise the one-index default is taken. For example, a class with a read-only grid and an
  // editable list gets the functions of the list. A member that was given is never replaced this
  // way, so a read-only grid passed explicitly answers null.
  if (!pMember) {
    const CCollectionMember* pGrid = pTwoIndexDefault(pInstance);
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
      // The probe's adapter is already released, so a new one is built here. Grids have an editor
      // adapter class of their own, which is why no pWithEditor call appears in this case.
      CGridEditorAdapter* p = CGridEditorAdapter::pNew(
          pSourceOf<IGridSource>(pInstance, *pMember, pContext, pError), pContext, pError);
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionKeyedGrid: {
      CKeyedGridAdapter* p = pWithEditor(pKeyedGridAdapter(pInstance, *pMember, pContext, pError));
      return p ? p->pFunctions() : nullptr;
    }
    case kCollectionMap: {
      // Maps skip the editor test that the list and keyed kinds go through.
      CMapAdapter* p = pMapAdapter(pInstance, *pMember, pContext, pError);
      return p ? p->pFunctions() : nullptr;
    }
    default: return nullptr;
  }
}

IBulkInsert* pQueryBulkInsert(CInstance* pInstance, const CCollectionMember* pMember, const CStackEntry& argument,
                              CExecContext* pContext, CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  // The slot kind is tested before the pointer is read as an IVariable, and the variable's kind
  // below before it is read as a member reference. Each cast relies on the test ahead of it, so
  // the order must stay.
  if (!pMember || pMember->nKind() != kCollectionList || argument.nKind() != kSlotVariable || !argument.pPointer())
    return nullptr;
  auto* pVariable = static_cast<IVariable*>(argument.pPointer());
  // Members are compared by address, after pChoose has filled in the default. The bulk interface
  // is thus given only when the argument refers to the very member being queried; a reference to
  // another list of the same class answers null.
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
  // *pnAnswer is written only in the one case that ends the query, so the caller must set it
  // beforehand. A null result with the answer untouched means the class has members but no
  // one-index default.
  if (pMember) return pMember;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable || pTable->m_members.empty()) *pnAnswer = 2;
  return pTable ? pTable->pOneIndexDefault(false) : nullptr;
}

// The holder protocol of the editor queries: 2 when the class has no
// collection member; a member of a kind the query does not accept leaves the
// holder as it is (1 when it holds a table, else 0); otherwise the held table
// is released and make(member) gives the new one (1, or 0 when it failed).
template <class Table, class Accepts, class Make>
int32_t nFillEditorHolder(CInstance* pInstance, Table** ppHolder, const CCollectionMember* pMember, Accepts accepts,
                          Make make, CExecContext* pContext, CXError* pError) noexcept {
  // MembreVariant: the node joins its tree (an array node when it holds
  // nothing) and the query goes on to the wrapped value (answer 2).
  if (!pMember && bWrapsVariantNode(pInstance)) {
    // The answer is 2 even when no node could be prepared, and the holder is not touched. An
    // explicit member skips this branch altogether.
    if (CVariantMember* pNode = pPrepareWrappedNode(pInstance, pContext, pError)) pNode->Attach();
    return 2;
  }
  int32_t nAnswer = 0;
  pMember = pEditorMember(pInstance, pMember, &nAnswer);
  if (nAnswer == 2) return 2;
  // Here 1 says only that the holder still has a table, not that it belongs to the member asked
  // for. For example, a holder filled from a list and then queried with a member of an unaccepted
  // kind keeps the list's table and answers 1; an empty holder answers 0.
  if (!pMember || !accepts(pMember->nKind())) return *ppHolder ? 1 : 0;
  // The old table is given up before the new one is made, and the assignment below overwrites the
  // holder even on failure. After a failed make the holder is therefore null and the earlier table
  // is gone.
  if (*ppHolder) (*ppHolder)->Release();
  *ppHolder = make(*pMember);
  return *ppHolder ? 1 : 0;
}

}  // namespace

int32_t pQueryArrayEditor(CInstance* pInstance, IArrayEditor** ppHolder, const CCollectionMember* pMember,
                          CExecContext* pContext, CXError* pError) noexcept {
  // Both lists and maps can serve as plain array editors. The lambda names its return type so that
  // its two branches agree on IArrayEditor*.
  return nFillEditorHolder(
      pInstance, ppHolder, pMember, [](int32_t nKind) { return nKind == kCollectionList || nKind == kCollectionMap; },
      [&](const CCollectionMember& member) -> IArrayEditor* {
        if (member.nKind() == kCollectionMap) {
          CMapAdapter* p = pMapAdapter(pInstance, member, pContext, pError);
          return p ? p->pEditorTable() : nullptr;
        }
        CListAdapter* p = pWithEditor(pListAdapter(pInstance, member, pContext, pError));
        return p ? p->pEditorTable() : nullptr;
      },
      pContext, pError);
}

int32_t pQueryKeyedArrayEditor(CInstance* pInstance, IKeyedArrayEditor** ppHolder, const CCollectionMember* pMember,
                               CExecContext* pContext, CXError* pError) noexcept {
  // A plain list is not accepted here, so querying one leaves the holder unchanged.
  return nFillEditorHolder(
      pInstance, ppHolder, pMember, [](int32_t nKind) { return nKind == kCollectionKeyedList; },
      [&](const CCollectionMember& member) -> IKeyedArrayEditor* {
        CKeyedListAdapter* p = pWithEditor(pKeyedListAdapter(pInstance, member, pContext, pError));
        return p ? p->pEditorTable() : nullptr;
      },
      pContext, pError);
}

IArrayRowEditor* pQueryGridEditor(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                  CXError* pError) noexcept {
  // Falls back to the two-index default, unlike the holder queries, which use the one-index
  // default. No holder or status is involved: null covers a missing member, another kind and a
  // failed build alike.
  if (!pMember) pMember = pTwoIndexDefault(pInstance);
  if (!pMember || pMember->nKind() != kCollectionGrid) return nullptr;
  CGridEditorAdapter* p =
      CGridEditorAdapter::pNew(pSourceOf<IGridSource>(pInstance, *pMember, pContext, pError), pContext, pError);
  return p ? p->pEditorTable() : nullptr;
}

IKeyedArrayRowEditor* pQueryKeyedGridEditor(CInstance* pInstance, const CCollectionMember* pMember,
                                            CExecContext* pContext, CXError* pError) noexcept {
  if (!pMember) pMember = pTwoIndexDefault(pInstance);
  // A plain grid is turned away here just as pQueryGridEditor turns away a keyed one, so a caller
  // that does not know the kind has to try both.
  if (!pMember || pMember->nKind() != kCollectionKeyedGrid) return nullptr;
  CKeyedGridAdapter* p = pWithEditor(pKeyedGridAdapter(pInstance, *pMember, pContext, pError));
  return p ? p->pEditorTable() : nullptr;
}

int32_t pQueryAssociativeEditor(CInstance* pInstance, IAssociativeEditor** ppHolder, const CCollectionMember* pMember,
                                CExecContext* pContext, CXError* pError) noexcept {
  // Only maps are accepted. The map adapter is the same one that pQueryArrayEditor builds, but a
  // different interface of it goes into the holder.
  return nFillEditorHolder(
      pInstance, ppHolder, pMember, [](int32_t nKind) { return nKind == kCollectionMap; },
      [&](const CCollectionMember& member) -> IAssociativeEditor* {
        CMapAdapter* p = pMapAdapter(pInstance, member, pContext, pError);
        return p ? p->pAssociativeEditor() : nullptr;
      },
      pContext, pError);
}

ITypeDescriber* pQueryTypeDescriber(CInstance* pInstance, const CCollectionMember* pMember, CExecContext* pContext,
                                    CXError* pError) noexcept {
  pMember = pChoose(pInstance, pMember);
  if (!pMember) return nullptr;
  // Works for read-only collections too, because pFromAdapter makes no editor test. A map member
  // gets a describer only if its adapter has pDescriber.
  return pFromAdapter(pInstance, *pMember, pContext, pError,
                      [](auto* p) -> decltype(p->pDescriber()) { return p->pDescriber(); });
}
