/*
 * Finds an element or member of an instance from index values or from a name. Index lists enter at
 * pInstanceSubElement, which sends an instance wrapping a variant node to the array it holds, if
 * no member was named, and otherwise goes on to pIndexInstance, where the number of indexes and
 * the member's kind select a lookup. Name lookups choose a member by its accessor kind and reuse
 * the keyed or accessor lookup with the name as the index. Failure is a null result.
 */
#include "vm/variables/collections/InstanceIndexing.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/collections/AccessorElementRef.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/GridPositions.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/collections/WrappedNode.h"
#include "vm/variables/instancevalues/NamedMembers.h"
#include "vm/variables/instancevalues/VariantMember.h"

namespace {

IVariable* pListElement(CInstance* pInstance, const CCollectionMember& member, const CStackEntry& index,
                        CExecContext* pContext, CXError* pError) noexcept {
  int32_t nPosition = 0;
  // The index is converted before the collection is fetched, so a bad index never runs the
  // member's getter. bEntryInt32 takes no error object, so the error is set here.
  if (!bEntryInt32(index, &nPosition, pContext)) {
    SetVmError(pError, kErrNoParameters);
    return nullptr;
  }
  auto* pSource = static_cast<IListSource*>(member.pCollection(pInstance, pContext, pError));
  CListAdapter* pAdapter = CListAdapter::pNew(member, pSource, pContext, pError);
  if (!pAdapter) return nullptr;
  IVariable* p = pElementToInstance(pAdapter->pElementAtPosition(nPosition, pContext, pError));
  // The adapter serves this one lookup and is released whether or not an element was found.
  pAdapter->Release();
  return p;
}

IVariable* pKeyedElement(CInstance* pInstance, const CCollectionMember& member, const CStackEntry& index,
                         CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue key;
  // No error is set here, unlike for a list position, because the conversion receives pError
  // itself.
  if (!bEntryTypedValue(index, &key, pContext, pError)) return nullptr;
  auto* pSource = static_cast<IKeyedListSource*>(member.pCollection(pInstance, pContext, pError));
  if (!pSource) return nullptr;
  CCallBlock block(pContext);
  IVariable* p = pElementToInstance(pSource->pElementByKey(key, &block, pError));
  // The source is released only after the element has been fetched and turned into an instance,
  // and also when that gave null.
  pSource->Release();
  return p;
}

IVariable* pAccessorElement(CInstance* pInstance, const CCollectionMember& member, const CStackEntry& index,
                            CExecContext* pContext, CXError* pError) noexcept {
  auto* pSource = static_cast<IAccessorSource*>(member.pCollection(pInstance, pContext, pError));
  if (!pSource) return nullptr;
  // Map and accessor members share this path and differ only here: a reference into a map member
  // can be written through, one into an accessor member cannot.
  const bool bWritable = member.nKind() == kCollectionMap;
  IVariable* p = CAccessorElementRef::pNew(member, pSource, index, bWritable, pContext, pError);
  pSource->Release();
  return p;
}

IVariable* pGridElement(CInstance* pInstance, const CCollectionMember& member, const CStackEntry* pIndexes,
                        CExecContext* pContext, CXError* pError) noexcept {
  int32_t nRow = 0, nColumn = 0;
  // Both indexes must convert before the collection is fetched. They stay 1-based, since
  // pGridElementAt does the range checks and the step to 0-based.
  if (!bEntryInt32(pIndexes[0], &nRow, pContext) || !bEntryInt32(pIndexes[1], &nColumn, pContext)) {
    SetVmError(pError, kErrNoParameters);
    return nullptr;
  }
  auto* pSource = static_cast<IGridSource*>(member.pCollection(pInstance, pContext, pError));
  if (!pSource) return nullptr;
  IVariable* p = pElementToInstance(pGridElementAt(pSource, nRow, nColumn, pContext, pError));
  pSource->Release();
  return p;
}

IVariable* pKeyedGridElement(CInstance* pInstance, const CCollectionMember& member, const CStackEntry* pIndexes,
                             CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue row, column;
  if (!bEntryTypedValue(pIndexes[0], &row, pContext, pError) ||
      !bEntryTypedValue(pIndexes[1], &column, pContext, pError))
    return nullptr;
  auto* pSource = static_cast<IKeyedGridSource*>(member.pCollection(pInstance, pContext, pError));
  if (!pSource) return nullptr;
  CCallBlock block(pContext);
  // Keys go to the source as they are. There is no range check as for the positional grid, so an
  // unknown key is for the source to answer.
  IVariable* p = pElementToInstance(pSource->pElementByKeys(row, column, &block, pError));
  pSource->Release();
  return p;
}

}  // namespace

IVariable* pIndexInstance(CInstance* pInstance, const CStackEntry* pIndexes, uint32_t nIndexes,
                          const CCollectionMember* pMember, CExecContext* pContext, CXError* pError) noexcept {
  if (nIndexes == 0) {
    SetVmError(pError, kErrNoIndex, pMember ? pMember->m_name.c_str() : u"");
    return nullptr;
  }
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  // A member given by the caller wins over the defaults. Any count other than 1 looks up the
  // two-index default, so three indexes get that far too, but then match neither branch below and
  // end in kErrIndexNoMember.
  if (!pMember && pTable) pMember = nIndexes == 1 ? pTable->pOneIndexDefault(true) : pTable->pTwoIndexDefault();
  // Kind 0 stands for no member. The branches below dereference pMember once a kind matches, so no
  // kind constant handled there may be 0.
  const int32_t nKind = pMember ? pMember->nKind() : 0;
  if (nIndexes == 1) {
    switch (nKind) {
      case kCollectionList: return pListElement(pInstance, *pMember, pIndexes[0], pContext, pError);
      case kCollectionKeyedList: return pKeyedElement(pInstance, *pMember, pIndexes[0], pContext, pError);
      case kCollectionAccessor:
      case kCollectionMap: return pAccessorElement(pInstance, *pMember, pIndexes[0], pContext, pError);
      default: break;
    }
  } else if (nIndexes == 2) {
    if (nKind == kCollectionGrid) return pGridElement(pInstance, *pMember, pIndexes, pContext, pError);
    if (nKind == kCollectionKeyedGrid) return pKeyedGridElement(pInstance, *pMember, pIndexes, pContext, pError);
  }
  // This is reached when there is no member and also when the member's kind does not suit the
  // number of indexes, such as two indexes on a list member.
  SetVmError(pError, kErrIndexNoMember);
  return nullptr;
}

namespace {

// A MembreVariant instance indexed without a member: the indexes designate
// an element of the array its node holds, and the node joins its tree. Null
// with the error set (1151 when the node holds no array).
IVariable* pIndexWrappedNode(CInstance* pInstance, const CStackEntry& indexList, CExecContext* pContext,
                             CXError* pError) noexcept {
  CVariantMember* pNode = pPrepareWrappedNode(pInstance, pContext, pError);
  if (!pNode) return nullptr;
  CTypedValue held;
  pNode->GetValue(&held);
  CArray* pArray = CArray::pFromTypedValue(held);
  // The whole index list goes to the array, not single entries, so the array decides how many
  // indexes it accepts.
  IVariable* pElement = pArray ? pArray->pGetSubElement(indexList, pContext, pError) : nullptr;
  if (!pArray) SetVmError(pError, kErrIndexNoMember);
  // The node is attached on both paths, even if it held no array or the element was not found.
  pNode->Attach();
  return pElement;
}

}  // namespace

IVariable* pInstanceSubElement(CInstance* pInstance, const CStackEntry& indexList, const CCollectionMember* pMember,
                               CExecContext* pContext, CXError* pError) noexcept {
  // Naming a member skips the wrapped node, so such an instance can still be indexed through its
  // collection members.
  if (!pMember && bWrapsVariantNode(pInstance))
    return pIndexWrappedNode(pInstance, indexList, pContext, pError);
  const CStackEntry* pItems = nullptr;
  uint32_t nItems = 0;
  // A list that cannot be read is passed on as no indexes at all, so pIndexInstance reports
  // kErrNoIndex for it.
  if (!bIndexEntries(indexList, &pItems, &nItems)) pItems = nullptr;
  return pIndexInstance(pInstance, pItems, pItems ? nItems : 0, pMember, pContext, pError);
}

namespace {

const CCollectionMember* pFirstOfAccessorKind(CInstance* pInstance, uint8_t nAccessorKind) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return nullptr;
  // Table order decides: if several members have the same accessor kind, only the first is ever
  // used by the name lookups.
  for (const CCollectionMember* p : pTable->m_members)
    if (p->m_nAccessorKind == nAccessorKind) return p;
  return nullptr;
}

// The element whose key is the name in a member keyed by text.
IVariable* pElementNamed(CInstance* pInstance, const CCollectionMember& member, const char16_t* pszName,
                         CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry name;
  CRefString text;
  // This failure returns null without setting an error, so the callers go on as if the name had
  // not been found.
  if (text.nAssignWide(pszName, -1) != 0) return nullptr;
  name.SetString(text);
  // pKeyedElement casts the collection to a keyed list without looking at the member's kind, so
  // the accessor kinds that lead here must belong to keyed list members.
  IVariable* p = pKeyedElement(pInstance, member, name, pContext, pError);
  // The temporary entry holds the text and is cleared only after the lookup, which reads its key
  // from it.
  name.Clear(pContext);
  return p;
}

// The named element reference of a member of accessor kind 10: its
// collection object (one reference) and the name, as the key of an
// accessor element reference (writable for a map member).
IVariable* pNamedElementRef(CInstance* pInstance, const CCollectionMember& member, const char16_t* pszName,
                            CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry name;
  CRefString text;
  if (text.nAssignWide(pszName, -1) != 0) return nullptr;
  name.SetString(text);
  IVariable* p = pAccessorElement(pInstance, member, name, pContext, pError);
  // As in pElementNamed, the entry must outlive the call that reads it and is cleared on success
  // and failure alike.
  name.Clear(pContext);
  return p;
}

}  // namespace

IVariable* pFindMemberByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                             CXError* pError) noexcept {
  // A null name is searched for as empty text, so the lookups and the error message below always
  // have a string.
  if (!pszName) pszName = u"";
  // The first lookup gets its own error object because its failure is not final: the ordinary
  // members and the named element are still to be tried, and pError should not carry this refusal
  // if one of them succeeds.
  CXError keyedError;
  if (const CCollectionMember* pKeyed = pFirstOfAccessorKind(pInstance, kAccessorTextKeys)) {
    // A text key is tried before the ordinary members, so an element whose key equals a member's
    // name hides that member.
    if (IVariable* p = pElementNamed(pInstance, *pKeyed, pszName, pContext, &keyedError)) return p;
  }
  if (IVariable* p = pGetMemberByName(pInstance, pszName, pContext, pError)) return p;
  // This comes last, so a named element reference is made only for names that no ordinary member
  // answers to.
  if (const CCollectionMember* pNamed = pFirstOfAccessorKind(pInstance, kAccessorNamedElement)) {
    if (IVariable* p = pNamedElementRef(pInstance, *pNamed, pszName, pContext, pError)) return p;
  }
  // The text-keyed member's own refusal (a node holding a plain value has
  // no members) says more than a member not found.
  if (!keyedError.bIsError())
    SetVmError(pError, kErrMemberNotFound, pszName);
  else if (pError)
    pError->CopyFrom(keyedError);
  return nullptr;
}

IVariable* pFindElementByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                              CXError* pError) noexcept {
  if (!pszName) pszName = u"";
  if (const CCollectionMember* pMember = pFirstOfAccessorKind(pInstance, kAccessorElementByName)) {
    // The lookup's own error is discarded by passing null. Whatever the cause, the caller sees
    // kErrMemberNotFound with the name, unlike in pFindMemberByName, which keeps the keyed
    // refusal.
    if (IVariable* p = pElementNamed(pInstance, *pMember, pszName, pContext, nullptr)) return p;
  }
  SetVmError(pError, kErrMemberNotFound, pszName);
  return nullptr;
}
