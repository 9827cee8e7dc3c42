// The collection members of objects in the XML forms: a member of one
// position or one key, an accessor or an associative member (kinds 4, 8, 13,
// 14 and their second codes) is an element of the member's name holding one
// element per object of the collection, named after the object's class; an
// empty place is an empty element "item". Reading (one position or one key)
// adds one new element to the collection per child element.
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/KeyedListAdapter.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/serialization/CollectionSlots.h"
#include "vm/variables/serialization/HeldObjects.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/variables/serialization/XmlSerializer.h"

namespace {

bool bVisited(const CCollectionMember& member) {
  return !(member.m_nFlags & kCollectionMemberNotVisited) && member.m_bWritten;
}

// Members written through their enumerator: accessor and associative members.
bool bEnumerated(const CCollectionMember& member) {
  const int32_t nKind = member.nKind();
  return bVisited(member) && (nKind == kCollectionAccessor || nKind == kCollectionMap);
}

// Releases a collection table when the scope ends.
template <typename T>
struct CTable {
  T* p = nullptr;
  ~CTable() {
    if (p) p->Release();
  }
};

// Releases an element when the scope ends.
struct CElementRef {
  IElement* p = nullptr;
  ~CElementRef() {
    if (p) p->Release();
  }
};

}  // namespace

bool CXmlSerializer::bWriteCollectionMembers(CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return true;
  // A member that is neither enumerated nor carried is passed over here without an error, while
  // bWriteCollectionMember refuses the same member when it is asked for directly.
  for (const CCollectionMember* pMember : pTable->m_members)
    if ((bEnumerated(*pMember) || bCarriedCollection(*pMember)) &&
        !bWriteCollectionMember(pInstance, *pMember, NameText(pMember->m_name)))
      return false;
  return true;
}

bool CXmlSerializer::bWriteCollectionMember(CInstance* pInstance, const CCollectionMember& member,
                                            std::string_view name) noexcept {
  if (bEnumerated(member)) return bWriteEnumeratedMember(pInstance, member, name);
  if (!bCarriedCollection(member)) return bRefuse(CValueType(kCollectionMemberRefCode, 0));
  CTable<IElementReader> reader{pQueryElementReader(pInstance, &member, pContext(), pError())};
  // An error already set by the query is kept; bFail() answers only when the reader is null
  // without one. The same pattern recurs through the functions below.
  if (!reader.p) return pError()->bIsError() ? false : bFail();
  const int32_t nCount = reader.p->nCount();
  if (nCount <= 0) {
    EmptyElement(name);
    return true;
  }
  StartTag(name, "");
  for (int32_t i = 0; i < nCount; ++i) {
    CElementRef element{reader.p->pElementAt(i, pContext(), pError())};
    // A null element is a failure only if the error is set; otherwise it is an empty place and
    // becomes "item" below, which keeps the positions of the elements after it.
    if (!element.p && pError()->bIsError()) return false;
    CInstance* pItem = element.p ? pElementInstance(element.p) : nullptr;
    if (!pItem || !pItem->pDescription()) {
      EmptyElement("item");
      continue;
    }
    if (!bWriteInlineObject(NameText(pItem->pDescription()->Name()), pItem)) return false;
  }
  EndTag(name);
  return true;
}

bool CXmlSerializer::bWriteEnumeratedMember(CInstance* pInstance, const CCollectionMember& member,
                                            std::string_view name) noexcept {
  // The order of declaration matters: locals are destroyed in reverse, so the enumerator is
  // released before the call block it was made with, and the source goes last.
  CTable<ICollectionSource> source{member.pCollection(pInstance, pContext(), pError())};
  if (!source.p) return false;
  CCallBlock block(pContext());
  CTable<IMemberValueEnumerator> items{static_cast<IAccessorSource*>(source.p)->pEnumerator(&block, pError())};
  if (!items.p) return pError()->bIsError() ? false : bFail();
  // A step of 0 means there is a current value and 1 means the end; any other answer is a failure.
  // An end on the first step gives one empty element, and the loop below must also stop on 1 for
  // the end tag to be written.
  int32_t nStep = items.p->nFirst(&block, pError());
  if (nStep == 1) {
    EmptyElement(name);
    return true;
  }
  StartTag(name, "");
  for (; nStep == 0; nStep = items.p->nNext(&block, pError())) {
    CStackEntry value;
    const bool bRead = items.p->bCurrentValue(&value, &block, pError());
    CInstance* pItem = bRead ? pEntryInstance(value) : nullptr;
    const bool bWritten = !bRead ? false
                          : pItem && pItem->pDescription()
                              ? bWriteInlineObject(NameText(pItem->pDescription()->Name()), pItem)
                              : (EmptyElement("item"), true);
    // pItem was taken from this entry, so the entry is cleared only after the object is written,
    // and before the failure check so that both outcomes clear it.
    value.Clear(pContext());
    if (!bWritten) return pError()->bIsError() ? false : bFail();
  }
  if (nStep != 1) return pError()->bIsError() ? false : bFail();
  EndTag(name);
  return true;
}

// Writes the object in place, without asking the reference table here. Its collection members lead
// back to this function, so objects that contain each other through collections would recurse
// without end; the nesting limit stops them. The guard counts this call first, so a depth of
// exactly kMaxNesting still passes and the next one is refused.
bool CXmlSerializer::bWriteInlineObject(std::string_view name, CInstance* pInstance) noexcept {
  CDepthGuard depth(m_nNesting);
  if (depth.bTooDeep(kMaxNesting)) return bRefuse(CValueType(kVtNamedType, 0));
  CClassDescription* pClass = pInstance->pDescription();
  const uint8_t* pData = pInstanceData(pInstance);
  std::string attributes;
  // Attributes belong inside the start tag, so they are gathered before it is written. In the
  // simple form the body then takes mode 2, the members that are not attributes; otherwise mode 0
  // writes every member as an element.
  if (bSimpleForm() && !bWriteAttributes(pClass, pData, &attributes)) return false;
  StartTag(name, attributes);
  if (!bWriteMembers(pClass, pData, bSimpleForm() ? 2 : 0) || !bWriteCollectionMembers(pInstance)) return false;
  EndTag(name);
  return true;
}

bool CXmlSerializer::bReadMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept {
  // The root element itself stands for the member, so its child elements are the collection's
  // items.
  if (bCarriedCollection(member)) return bReadCollection(m_pRoot, pInstance, member);
  SetSerializerError(pError(), kErrSerializeBadRoot);
  return false;
}

// Counterpart of bWriteCollectionMembers for carried members: each is looked up by name, so their
// order in the input does not matter.
bool CXmlSerializer::bReadCollectionMembers(IXmlNode* pElement, CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return true;
  for (const CCollectionMember* pMember : pTable->m_members) {
    if (!bCarriedCollection(*pMember)) continue;
    IXmlNode* pList = pChildNamed(pElement, pMember->m_name);
    if (!pList) continue;  // a member missing from the input keeps its elements
    const bool bRead = bReadCollection(pList, pInstance, *pMember);
    // The list node is released before the result is tested, so a failed read does not leak it.
    pList->Release();
    if (!bRead) return false;
  }
  return true;
}

bool CXmlSerializer::bReadCollection(IXmlNode* pList, CInstance* pInstance, const CCollectionMember& member) noexcept {
  // The collection's elements are replaced by those of the input.
  CCollectionFiller filler(pInstance, member, pContext(), pError());
  if (!filler.bBegin()) return pError()->bIsError() ? false : bFail();
  for (IXmlNode* pChild = pList->pChildOfKind(0, kXmlElement); pChild;) {
    // Each child element adds an object, whatever its name: the tag is not compared with the
    // object's class here. An empty "item" adds one too, so a list written with three places, the
    // second empty, asks for three new objects.
    CInstance* pItem = filler.pAddNew();
    const bool bRead = pItem && bReadMembers(pChild, pItem->pDescription(), pInstanceData(pItem)) &&
                       bReadCollectionMembers(pChild, pItem);
    // The sibling is fetched while pChild is still held, since the release below may end the node.
    // After a failure no sibling is fetched, so nothing is left to release.
    IXmlNode* pNext = bRead ? pChild->pNextSibling(kXmlElement, nullptr) : nullptr;
    pChild->Release();
    if (!bRead) return pError()->bIsError() ? false : bFail();
    pChild = pNext;
  }
  return true;
}
