// Node objects: finding the one object of a libxml2 node, binding, contexts
// and the provisional and deleted states.
#include "xml/node/NodeLinks.h"
#include "xml/node/XmlNode.h"

#include <libxml/tree.h>

#include <new>

#include "xml/component/XmlModule.h"
#include "xml/document/NodeFreedHook.h"
#include "xml/document/XmlDocument.h"

namespace {

// Gives each libxml2 element, text or CDATA node at most one object, linked through m_pNode and
// the node's _private. Nodes come in through AttachNode or Rebind and go out through ReleaseNode,
// which deletes a provisional node, frees one without a parent and leaves the rest to their tree.
// Confirm turns a provisional node and its provisional ancestors into real ones. The counted
// parent and document contexts are held until the node has been released.
bool bHasObjectKind(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

// The mask combines kind bits: 5 admits elements (1) and CDATA (4) but not text (2). Other node
// types, such as comments, are refused even with -1.
bool bNodeInKindMask(const _xmlNode* node, int32_t kindMask) noexcept {
  if (!node) return false;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return (kindMask & kXmlElement) != 0;
    case XML_TEXT_NODE:
      return (kindMask & kXmlText) != 0;
    case XML_CDATA_SECTION_NODE:
      return (kindMask & kXmlCData) != 0;
    default:
      return false;
  }
}

CXmlNode::CXmlNode(_xmlNode* node, CXmlNode* parentContext, bool inherit) noexcept {
  // Installed before the node gets its _private pointer, so that a later free by libxml2 can be
  // reported to this object.
  InstallNodeFreedHook();
  AttachNode(node);
  SetParentContext(parentContext, inherit);
}

CXmlNode::~CXmlNode() {
  // The contexts are released afterwards, since the last reference to one may take the node's tree
  // with it.
  ReleaseNode();
  if (m_pParent) m_pParent->Release();
  if (m_pDocument) m_pDocument->Release();
}

CXmlNode* CXmlNode::pCreateUnbound() noexcept { return new (std::nothrow) CXmlNode(nullptr, nullptr, false); }

CXmlNode* CXmlNode::pGetNodeObject(CXmlNode* parentContext, _xmlNode* node, bool inherit) noexcept {
  if (!node || !bHasObjectKind(node)) return pCreateUnbound();
  if (auto* existing = static_cast<CXmlNode*>(node->_private)) {
    existing->AddRef();
    // An object found again takes the new context only if it has no parent context yet.
    existing->AdoptParentContext(parentContext, inherit);
    return existing;
  }
  return new (std::nothrow) CXmlNode(node, parentContext, inherit);
}

CXmlNode* CXmlNode::pGetNodeObjectInDocument(CXmlDocument* document, _xmlNode* node) noexcept {
  // An existing object is returned without the document context. This is settled before the call
  // below, after which a found object could not be told from a new one.
  if (node && bHasObjectKind(node) && node->_private) return pGetNodeObject(nullptr, node, false);
  CXmlNode* object = pGetNodeObject(nullptr, node, false);
  if (object && object->m_pNode && document) {
    document->AddRef();
    object->m_pDocument = document;
  }
  return object;
}

// The node must have an object. The deleted state set here keeps a later ReleaseNode from touching
// the freed memory.
void CXmlNode::OnNodeFreed(_xmlNode* node) noexcept {
  auto* object = static_cast<CXmlNode*>(node->_private);
  node->_private = nullptr;
  object->m_pNode = nullptr;
  object->m_nState = kXmlNodeDeleted;
}

// Does not set the state to normal: after replacing a node the object is still marked deleted by
// ReleaseNode. Rebind adds that step.
void CXmlNode::AttachNode(_xmlNode* node) noexcept {
  if (node == m_pNode) return;
  if (m_pNode) ReleaseNode();
  m_pNode = node;
  if (!node) return;
  // A node belongs to one object: another holder of it lets go.
  if (auto* other = static_cast<CXmlNode*>(node->_private); other && other != this) {
    other->m_pNode = nullptr;
    other->m_nState = kXmlNodeDeleted;
  }
  node->_private = this;
}

void CXmlNode::Rebind(_xmlNode* node) noexcept {
  AttachNode(node);
  m_nState = kXmlNodeNormal;
}

// Only cuts the link: the node is not freed and the state stays, so the caller must take care of
// both.
void CXmlNode::Unbind() noexcept {
  if (m_pNode) m_pNode->_private = nullptr;
  m_pNode = nullptr;
}

void CXmlNode::ReleaseNode() noexcept {
  if (m_nState == kXmlNodeDeleted) return;
  const bool provisional = m_nState == kXmlNodeProvisional;
  m_nState = kXmlNodeDeleted;
  xmlNodePtr node = m_pNode;
  // The link is cut before the node is freed, so that freeing it cannot come back to this object.
  Unbind();
  if (!node) return;
  if (provisional) {
    DeleteNode(node);
  } else if (!node->parent) {
    xmlFreeNode(node);
  }
}

void CXmlNode::Confirm() noexcept {
  if (m_nState != kXmlNodeProvisional || !m_pNode) return;
  // A document's _private does not hold a CXmlNode, so the climb stops there. With provisional c
  // under provisional b under normal a, writing into c makes b normal first, then c; a returns at
  // once. An ancestor without an object also ends the climb.
  xmlNodePtr parent = m_pNode->parent;
  if (parent && parent->type != XML_DOCUMENT_NODE && parent->type != XML_HTML_DOCUMENT_NODE && parent->_private &&
      bHasObjectKind(parent))
    static_cast<CXmlNode*>(parent->_private)->Confirm();
  m_nState = kXmlNodeNormal;
}

void CXmlNode::SetParentContext(CXmlNode* parentContext, bool) noexcept {
  if (parentContext == m_pParent) return;
  // The new context is referenced before the former is released, because the former may hold the
  // last reference to it.
  if (parentContext) parentContext->AddRef();
  CXmlNode* former = m_pParent;
  m_pParent = parentContext;
  if (former) former->Release();
}

void CXmlNode::AdoptParentContext(CXmlNode* parentContext, bool inherit) noexcept {
  if (!parentContext || m_pParent) return;
  // A context chain never comes back to this object (no reference cycles).
  for (CXmlNode* p = parentContext; p; p = p->m_pParent) {
    if (p == this) return;
  }
  // The parent context takes the place of the document context unless inherit asks to keep both.
  if (m_pDocument && !inherit) {
    CXmlDocument* document = m_pDocument;
    m_pDocument = nullptr;
    document->Release();
  }
  SetParentContext(parentContext, inherit);
}

_xmlNode* CXmlNode::pNodeOrError(CXError* error) noexcept {
  if (!m_pNode) RecordXmlError(error, kErrXmlUnboundNode);
  return m_pNode;
}

// Null means either an unbound object or a failed copy, which leaves the original bound. The copy
// includes the subtree and has no parent, so the caller has to link it.
_xmlNode* CXmlNode::pMoveIntoDocument(_xmlDoc* document) noexcept {
  if (!m_pNode || m_pNode->doc == document) return m_pNode;
  xmlNodePtr copy = xmlDocCopyNode(m_pNode, document, 1);
  if (!copy) return nullptr;
  xmlNodePtr original = m_pNode;
  Unbind();
  DeleteNode(original);
  // Unbind has emptied m_pNode, so nothing is released here and the state carries over: a
  // provisional node stays provisional.
  AttachNode(copy);
  return copy;
}

int32_t CXmlNode::nInternalKind() const noexcept {
  if (!m_pNode) return kXmlNoNode;
  if (m_pNode->type == XML_TEXT_NODE) return kXmlText;
  if (m_pNode->type == XML_CDATA_SECTION_NODE) return kXmlCData;
  // Elements are the one kind left, because objects are made only for the three kinds.
  return kXmlElement;
}

// Only text has a different number in the language, 8 instead of 2; element 1 and CDATA 4 pass
// through.
int32_t CXmlNode::nGetKind() const noexcept {
  switch (nInternalKind()) {
    case kXmlNoNode:
      return -1;
    case kXmlText:
      return 8;
    default:
      return nInternalKind();
  }
}

bool CXmlNode::bSetKind(int32_t languageKind, CXError* error) noexcept {
  const int32_t kind = languageKind == 1 ? kXmlElement : languageKind == 4 ? kXmlCData : languageKind == 8 ? kXmlText : 0;
  // An unknown kind such as 3 is refused before Confirm, so a provisional node stays provisional.
  if (kind == 0) {
    RecordXmlError(error, kErrXmlUnknownKind);
    return false;
  }
  Confirm();
  if (m_pNode) {
    // The kind of a bound node is fixed: asking for the same one succeeds, another is an error.
    if (nInternalKind() == kind) return true;
    RecordXmlError(error, kErrXmlKindChange);
    return false;
  }
  const xmlChar* empty = reinterpret_cast<const xmlChar*>("");
  xmlNodePtr node = kind == kXmlElement ? xmlNewNode(nullptr, empty)
                    : kind == kXmlText  ? xmlNewText(empty)
                                        : xmlNewCDataBlock(nullptr, empty, 0);
  if (!node) return false;
  // Rebind also lifts a deleted state. The new node has no parent, so it is freed with the object
  // unless it is linked into a tree.
  Rebind(node);
  return true;
}
