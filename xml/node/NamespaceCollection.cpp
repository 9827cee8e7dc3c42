// The namespace-declaration collection of an element: walks of the
// singly linked declaration list, editing, and the clearing of the
// references a removed declaration leaves behind.
#include "xml/node/NamespaceCollection.h"

#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "common/errors/CXError.h"
#include "xml/component/XmlModule.h"
#include "xml/node/CollectionKeys.h"
#include "xml/node/ListOrder.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

// Declarations have no prev link, so edits are made on this snapshot and written back by Relink.
std::vector<xmlNsPtr> DeclarationList(xmlNodePtr element) {
  std::vector<xmlNsPtr> list;
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) list.push_back(ns);
  return list;
}

// Rewrites the head and each next link from the vector. It allocates nothing, so it cannot stop
// halfway. With B erased from A, B, C, the vector is A, C: A's next becomes C, C's next null, and
// nsDef A.
void Relink(xmlNodePtr element, const std::vector<xmlNsPtr>& list) noexcept {
  for (size_t i = 0; i < list.size(); ++i) list[i]->next = i + 1 < list.size() ? list[i + 1] : nullptr;
  element->nsDef = list.empty() ? nullptr : list.front();
}

// The element, its attributes and its descendants stop using the declaration.
void ClearReferences(xmlNodePtr element, xmlNsPtr ns) noexcept {
  // Walks the subtree in document order without recursion, so deep trees use no extra stack.
  xmlNodePtr node = element;
  while (node) {
    if (node->ns == ns) node->ns = nullptr;
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns == ns) a->ns = nullptr;
    }
    // Only elements are descended into; the children of an entity reference belong to the entity's
    // declaration, not to this subtree.
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node != element && !node->next) node = node->parent;
    // The climb stops at the starting element, which ends the walk before its own siblings are
    // reached.
    node = node == element ? nullptr : node->next;
  }
}

// Unused and unlinked: its object lets go of it, then it is freed.
void FreeDeclaration(xmlNodePtr element, xmlNsPtr ns) noexcept {
  // References must go first, or nodes would keep pointers to freed memory.
  ClearReferences(element, ns);
  // Cut off from the list, so that following next from here cannot reach the declarations behind
  // it.
  ns->next = nullptr;
  CXmlNamespace::OnDeclarationsFreed(ns);
  xmlFreeNs(ns);
}

}  // namespace

_xmlNode* CNamespaceCollection::pElement(CXError* error) const noexcept {
  return pOwnerElement(m_owner, error);
}

_xmlNs* CNamespaceCollection::pAt(_xmlNode* element, int32_t index, CXError* error) const noexcept {
  // A negative index skips the walk and ends like one past the end. With two declarations, index 2
  // steps twice to null and the error shows 3. A null element records nothing here.
  xmlNsPtr ns = element && index >= 0 ? element->nsDef : nullptr;
  for (int32_t i = 0; ns && i < index; ++i) ns = ns->next;
  if (!ns && element) RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
  return ns;
}

_xmlNs* CNamespaceCollection::pFirstItem(CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  return element ? element->nsDef : nullptr;
}

int32_t CNamespaceCollection::nCount() const noexcept {
  xmlNodePtr element = pElement(nullptr);
  return element ? nListLength(element->nsDef) : 0;
}

CXmlNamespace* CNamespaceCollection::pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  if (xmlNsPtr ns = pAt(element, index, error)) return CXmlNamespace::pGetNamespaceObject(ns);
  // A null error does not block the empty object, and an owner without an element can also reach
  // this point.
  if (!makeEmpty || (error && error->nLevel == kErrorLevelError)) return nullptr;
  return CXmlNamespace::pCreateForVariable();
}

uint32_t CNamespaceCollection::nLink(int32_t index, CXmlNamespace* item, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  if (!element || !item) return kXmlEditFailed;
  // An index equal to the count is valid and means append: with three declarations 0 to 3 pass,
  // and 3 leaves before null.
  if (index < 0 || index > nCount()) {
    RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
    return kXmlEditFailed;
  }
  xmlNsPtr before = index < nCount() ? pAt(element, index, error) : nullptr;
  return m_owner->bAddNamespace(item, error, before) ? kXmlEditDone : kXmlEditFailed;
}

uint32_t CNamespaceCollection::nAdd(CXmlNamespace* item, int32_t* count, CXError* error) const noexcept {
  // Without an element the count is 0 and nLink refuses, so the caller's count stays untouched.
  const uint32_t answer = nLink(nCount(), item, error);
  if (answer == kXmlEditDone && count) *count = nCount();
  return answer;
}

uint32_t CNamespaceCollection::nInsert(int32_t index, CXmlNamespace* item, CXError* error) const noexcept {
  return nLink(index, item, error);
}

uint32_t CNamespaceCollection::nDelete(int32_t index, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  xmlNsPtr ns = pAt(element, index, error);
  if (!ns) return kXmlEditFailed;
  // Building the vector can throw, and this method is noexcept. The allocation comes before
  // Relink, so a failure leaves the element's list as it was.
  try {
    std::vector<xmlNsPtr> list = DeclarationList(element);
    // The find cannot miss, because pAt took ns from this same list.
    list.erase(std::find(list.begin(), list.end(), ns));
    Relink(element, list);
  } catch (...) {
    return kXmlEditFailed;
  }
  FreeDeclaration(element, ns);
  return kXmlEditDone;
}

uint32_t CNamespaceCollection::nDeleteAll() const noexcept {
  xmlNodePtr element = pElement(nullptr);
  if (!element) return kXmlEditFailed;
  xmlNsPtr ns = element->nsDef;
  // The list is detached first; each next is then saved before FreeDeclaration resets it and frees
  // the declaration.
  element->nsDef = nullptr;
  while (ns) {
    xmlNsPtr next = ns->next;
    FreeDeclaration(element, ns);
    ns = next;
  }
  return kXmlEditDone;
}

uint32_t CNamespaceCollection::nReorder(int32_t a, int32_t b, bool swap, CXError* error) const noexcept {
  xmlNodePtr element = pElement(error);
  xmlNsPtr first = pAt(element, a, error);
  // Skipped when the first lookup failed, so at most one missing index is recorded.
  xmlNsPtr second = first ? pAt(element, b, error) : nullptr;
  if (!second) return kXmlEditFailed;
  if (first == second) return kXmlEditDone;
  try {
    std::vector<xmlNsPtr> list = DeclarationList(element);
    // For A, B, C, moving 0 to 2 gives B, C, A, and moving 2 to 0 gives C, A, B; swapping 0 and 2
    // gives C, B, A.
    ReorderItems(list, first, second, swap);
    Relink(element, list);
  } catch (...) {
    return kXmlEditFailed;
  }
  return kXmlEditDone;
}

uint32_t CNamespaceCollection::nSwap(int32_t a, int32_t b, CXError* error) const noexcept {
  return nReorder(a, b, true, error);
}

uint32_t CNamespaceCollection::nMove(int32_t a, int32_t b, CXError* error) const noexcept {
  return nReorder(a, b, false, error);
}
