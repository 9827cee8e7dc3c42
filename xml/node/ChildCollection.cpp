// The child collection of a node: walks of the child list filtered by kind,
// lookups by position and name, create-on-read, and the editing operations.
#include "xml/node/ChildCollection.h"

#include <libxml/tree.h>


#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/ListOrder.h"
#include "xml/node/NodeLinks.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// The element child whose name matches the key ("prefix:name" needs that
// prefix, ":name" none, a plain name any).
xmlNodePtr pChildByName(xmlNodePtr parent, const char* key, int32_t kindMask) {
  const char* local = key;
  char* prefix = nullptr;
  int32_t hadColon = 0;
  SplitQualifiedName(key, &local, &prefix, &hadColon);
  xmlNodePtr found = nullptr;
  for (xmlNodePtr child = parent->children; child && !found; child = child->next)
    if (child->type == XML_ELEMENT_NODE && bNodeInKindMask(child, kindMask) &&
        bNameMatches(local, prefix, C(child->name), child->ns, hadColon))
      found = child;
  // Freed only after the loop, since each comparison reads the prefix.
  xmlFree(prefix);
  return found;
}

// Lets a failed read still yield a usable object, unless the record holds an error of the failing
// level. A null record counts as no failure.
CXmlNode* pEmptyUnlessFailed(CXError* error) {
  if (error && error->nLevel == kErrorLevelError) return nullptr;
  return CXmlNode::pCreateUnbound();
}

}  // namespace

// The one place where the two kinds of owner meet: the other methods walk whatever node this
// returns.
_xmlNode* CChildCollection::pOwnerNode(CXError* error) const noexcept {
  if (m_document) {
    xmlDocPtr tree = m_document->pEnsureTree();
    if (!tree) RecordXmlError(error, kErrXmlNoTree);
    // The cast works because libxml2 gives xmlDoc and xmlNode the same leading fields, among them
    // children, last and doc. Only those shared fields may be read through this pointer when the
    // owner is a document.
    return reinterpret_cast<xmlNodePtr>(tree);
  }
  xmlNodePtr node = m_owner ? m_owner->pNode() : nullptr;
  if (!node) RecordXmlError(error, kErrXmlUnboundOwner);
  return node;
}

// Expects a node from this collection's own list, and a caller that does not pass the object on
// has to release it, as bItemName does.
CXmlNode* CChildCollection::pObjectOf(_xmlNode* node) const noexcept {
  return m_document ? CXmlNode::pGetNodeObjectInDocument(m_document, node)
                    : CXmlNode::pGetNodeObject(m_owner, node, false);
}

// A null before means the end of the list. All adding and inserting passes through here, so the
// document's and the node's own rules for new children are applied by their methods.
bool CChildCollection::bLink(CXmlNode* item, CXError* error, _xmlNode* before) const noexcept {
  if (!item) return false;
  if (m_document) return m_document->bInsertTopLevelNode(item, error, before);
  return m_owner && m_owner->bInsertChild(item, error, before);
}

CXmlNode* CChildCollection::pCreateNamed(const char* key) const noexcept {
  // Asks without an error record: the caller already holds the error of the failed lookup and
  // decides whether to clear it.
  xmlNodePtr node = pOwnerNode(nullptr);
  if (!node) return nullptr;
  const char* local = key;
  char* prefix = nullptr;
  int32_t hadColon = 0;
  SplitQualifiedName(key, &local, &prefix, &hadColon);
  // Looked up in scope; at the top level only the predefined xml prefix is.
  xmlNsPtr ns = prefix ? xmlSearchNs(node->doc, node, X(prefix)) : nullptr;
  CXmlNode* made = nullptr;
  // An undeclared prefix makes nothing, and null is returned. A name without a prefix is created
  // without a namespace address.
  if (!prefix || ns) {
    const char* uri = ns ? C(ns->href) : nullptr;
    // The creators' answers are not read, as made stays null unless one of them fills it. Without
    // a document, m_owner is known to be set here, because pOwnerNode found its node.
    if (m_document) m_document->bCreateTopLevelElement(local, uri, &made);
    else m_owner->bCreateProvisionalElement(local, uri, &made);
  }
  xmlFree(prefix);
  return made;
}

// The index counts only children the mask accepts, as it goes down only after the mask test
// passes. With a comment, A and B and a mask that refuses comments, index 1 skips the comment,
// drops to 0 at A and returns B.
_xmlNode* CChildCollection::pAccepted(int32_t index) const noexcept {
  xmlNodePtr node = pOwnerNode(nullptr);
  if (!node || index < 0) return nullptr;
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (bNodeInKindMask(child, m_kindMask) && index-- == 0) return child;
  return nullptr;
}

// Gives the first child of any kind, not the first accepted one. A caller walking on from here has
// to test each node with bAccepts.
_xmlNode* CChildCollection::pFirstItem(CXError* error) const noexcept {
  xmlNodePtr parent = pOwnerNode(error);
  return parent ? parent->children : nullptr;
}

bool CChildCollection::bAccepts(const _xmlNode* item) const noexcept { return bNodeInKindMask(item, m_kindMask); }

// Uses the same filter as pAccepted, so the valid positions run from 1 to this count. It is 0 when
// the owner has no node.
int32_t CChildCollection::nCount() const noexcept {
  xmlNodePtr node = pOwnerNode(nullptr);
  int32_t n = 0;
  for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next)
    if (bNodeInKindMask(child, m_kindMask)) ++n;
  return n;
}

CXmlNode* CChildCollection::pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept {
  // The owner is checked first with the error record, because pAccepted looks it up again
  // silently.
  if (xmlNodePtr found = pOwnerNode(error) ? pAccepted(index) : nullptr)
    return pObjectOf(found);
  RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
  return makeEmpty ? pEmptyUnlessFailed(error) : nullptr;
}

_xmlNode* CChildCollection::pFindByKey(const CTypedValue& key, CXError* error) const noexcept {
  xmlNodePtr node = pOwnerNode(error);
  SCollectionKey k;
  if (!node || !bReadCollectionKey(key, &k, error)) return nullptr;
  // Position 1 is index 0. Position 0 becomes -1, which pAccepted refuses, so it ends as a missing
  // item. A document owner reports a missing item with its own error.
  xmlNodePtr found = k.isPosition ? pAccepted(k.position - 1) : pChildByName(node, k.text.c_str(), m_kindMask);
  if (!found) RecordXmlError(error, m_document ? kErrXmlNoTopLevelNamed : kErrXmlNoItemNamed, k.Shown().c_str());
  return found;
}

CXmlNode* CChildCollection::pItemByKey(const CTypedValue& key, CXError* error) const noexcept {
  if (xmlNodePtr found = pFindByKey(key, error)) return pObjectOf(found);
  CXmlNode* made = nullptr;
  SCollectionKey k;
  // A missing position under a node creates a provisional text, whatever the number was. In a
  // document a position creates nothing, since XML allows no text at the top level; a string key
  // can create an element under either owner.
  if (!m_document && m_owner && m_owner->pNode() && bIsIntegerKey(key.nLowType()))
    m_owner->bCreateProvisionalText(&made);
  else if (bIsStringKey(key.nLowType()) && bReadCollectionKey(key, &k, nullptr))
    made = pCreateNamed(k.text.c_str());
  if (made) {
    // Clears the error that pFindByKey recorded, as the read has now produced an item.
    if (error) error->Reset();
    return made;
  }
  return error ? pEmptyUnlessFailed(error) : CXmlNode::pCreateUnbound();
}

CXmlNode* CChildCollection::pByName(const char16_t* name, uint32_t flags, CXError* error) const noexcept {
  CTypedValue key;
  key.SetString(name ? name : u"");
  // Without the read-only flag, access by name is the same as access by a string key, creation
  // included. No other flag is looked at here.
  if (!(flags & kXmlByNameReadOnly)) return pItemByKey(key, error);
  // The read-only path stops at the search: a missing name keeps its error and creates nothing in
  // the tree.
  if (xmlNodePtr found = pFindByKey(key, error)) return pObjectOf(found);
  return error ? pEmptyUnlessFailed(error) : CXmlNode::pCreateUnbound();
}

bool CChildCollection::bItemName(int32_t index, CRefString* out, CXError* error) const noexcept {
  xmlNodePtr found = pOwnerNode(error) ? pAccepted(index) : nullptr;
  if (!found) {
    RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
    return false;
  }
  CXmlNode* item = pObjectOf(found);
  if (!item) return false;
  item->GetName(out);
  // The object was needed only to read the name, so its reference is given back at once.
  item->Release();
  return true;
}

uint32_t CChildCollection::nAdd(CXmlNode* item, int32_t* count, CRefString* name, CXError* error) const noexcept {
  if (!bLink(item, error, nullptr)) return kXmlEditFailed;
  // Counted after the link, so a merged text node does not raise the number.
  if (count) *count = nCount();
  // The last child: the one added, unless its text merged into a previous text node.
  if (name && !bItemName(nCount() - 1, name, error)) return kXmlEditFailed;
  return kXmlEditDone;
}

uint32_t CChildCollection::nInsert(const CTypedValue& position, CXmlNode* item, CXError* error) const noexcept {
  if (!item) return kXmlEditFailed;
  SCollectionKey k;
  // The position just past the last accepted child has no node to go before, so it is caught here
  // and appended. With 2 accepted children, position 3 appends and position 4 fails in pFindByKey.
  if (bIsIntegerKey(position.nLowType()) && bReadCollectionKey(position, &k, nullptr) && k.position == nCount() + 1)
    return bLink(item, error, nullptr) ? kXmlEditDone : kXmlEditFailed;
  xmlNodePtr before = pFindByKey(position, error);
  // Any other key names the child the item goes before; a key that finds none fails with
  // pFindByKey's error and links nothing.
  return before && bLink(item, error, before) ? kXmlEditDone : kXmlEditFailed;
}

uint32_t CChildCollection::nDelete(const CTypedValue& key, CXError* error) const noexcept {
  xmlNodePtr found = pFindByKey(key, error);
  if (!found) return kXmlEditFailed;
  // Removal is left to DeleteNode, so the node pointer must not be used afterwards.
  DeleteNode(found);
  return kXmlEditDone;
}

uint32_t CChildCollection::nDeleteAll() const noexcept {
  xmlNodePtr node = pOwnerNode(nullptr);
  if (!node) return kXmlEditFailed;
  // The mask is not passed on: unlike nCount, this does not work by accepted kinds. A node without
  // children also answers kXmlEditDone.
  DeleteChildren(node);
  return kXmlEditDone;
}

uint32_t CChildCollection::nReorder(const CTypedValue& a, const CTypedValue& b, bool swap,
                                    CXError* error) const noexcept {
  xmlNodePtr first = pFindByKey(a, error);
  // Both keys are resolved before anything moves, so the second position refers to the order
  // before the edit.
  xmlNodePtr second = first ? pFindByKey(b, error) : nullptr;
  if (!second) return kXmlEditFailed;
  if (first == second) return kXmlEditDone;
  // Every child keeps its place, comments and instructions included.
  xmlNodePtr parent = first->parent;
  // Unlike attributes, children have a last link, which must follow when the end of the list
  // changes or later appends would go wrong. With A, a refused comment and B, swapping 1 and 2
  // gives B, comment, A, while moving 1 to 2 gives comment, B, A.
  if (swap)
    SwapSiblings(&parent->children, &parent->last, first, second);
  else  // after b when b follows, else before it
    MoveSibling(&parent->children, &parent->last, first, second, !bComesAfter(first, second));
  return kXmlEditDone;
}

uint32_t CChildCollection::nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept {
  return nReorder(a, b, true, error);
}

uint32_t CChildCollection::nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept {
  return nReorder(a, b, false, error);
}
