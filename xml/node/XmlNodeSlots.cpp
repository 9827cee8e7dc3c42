// IXmlNode: thin entries onto the node object's operations. Slots that read
// answer null or 0 on an unbound object and leave the tree unchanged.
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/NamespaceFixups.h"
#include "xml/node/NodeLinks.h"
#include "xml/node/NodeText.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

bool bIsTextLike(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

bool bIsElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE; }

// A wide string into a typed value; a value already typed otherwise gets
// the text converted to its type.
int32_t bStoreText(CTypedValue* out, const CRefString& text) {
  if (!out) return 0;
  // The wanted type must be read before SetString replaces it.
  const uint16_t requested = out->nLowType();
  out->SetString(text.bIsNull() ? u"" : text.pszGet());
  if (requested == kTypeEmpty || requested == kTypeString) return 1;
  return out->nConvert(requested, 0, nullptr) == 0 ? 1 : 0;
}

// The child element that slots 28 and 38 create: a prefix and a colon
// select the namespace declared in scope with that prefix.
xmlNodePtr pNewElementFor(xmlNodePtr parent, const char* name) {
  // If p is declared in scope, p:x becomes x in that namespace; if not, the element is literally
  // named p:x and has no namespace. The result is not linked yet, though its namespace may belong
  // to an ancestor of its future position.
  const char* local = name;
  char* prefix = nullptr;
  int32_t hadColon = 0;
  SplitQualifiedName(name, &local, &prefix, &hadColon);
  xmlNsPtr ns = prefix ? xmlSearchNs(parent->doc, parent, X(prefix)) : nullptr;
  xmlFree(prefix);
  return xmlNewDocNode(parent->doc, ns, X(ns ? local : name), nullptr);
}

xmlNodePtr pChildAt(xmlNodePtr parent, int32_t index, int32_t kindMask) {
  if (!parent || index < 0) return nullptr;
  for (xmlNodePtr child = parent->children; child; child = child->next) {
    // The kind test stands first so that index counts down only on nodes the mask accepts. For
    // text, element, element and a mask for elements, index 1 gives the last node.
    if (bNodeInKindMask(child, kindMask) && index-- == 0) return child;
  }
  return nullptr;
}

// The node name carries no namespace prefix. Text nodes are named "text" and comments "comment" by
// libxml2, so those names match them too if the kind mask lets them through.
bool bNameEquals(const xmlNode* node, const std::string& name) {
  return node->name && std::strcmp(C(node->name), name.c_str()) == 0;
}

// Only the space character is cut; tabs and line breaks stay and count in a comparison.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Utf8Of(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string(); }

}  // namespace

IXmlNode* CXmlNode::pChildObject(_xmlNode* node) noexcept { return node ? pGetNodeObject(this, node, false) : nullptr; }

// The element is returned unlinked, and the caller must put it into the tree. Its text is taken as
// raw characters, so markup in it stays text.
_xmlNode* CXmlNode::pNewChildElement(const char* name, const char* text) noexcept {
  if (!bIsElement(m_pNode) || !name || !*name) return nullptr;
  xmlNodePtr element = pNewElementFor(m_pNode, name);
  if (!element) return nullptr;
  if (text && *text) xmlNodeAddContent(element, X(text));
  return element;
}

const char* CXmlNode::pszName() noexcept { return bIsElement(m_pNode) ? C(m_pNode->name) : nullptr; }

int32_t CXmlNode::bGetName(CTypedValue* out) noexcept {
  CRefString name;
  GetName(&name);
  return bStoreText(out, name);
}

int32_t CXmlNode::bGetTrimmedText(CTypedValue* out) noexcept {
  CRefString text;
  GetText(&text, false);
  return bStoreText(out, text);
}

const char* CXmlNode::pszContent() noexcept {
  return m_pNode && bIsTextLike(m_pNode) ? C(m_pNode->content) : nullptr;
}

IXmlNode* CXmlNode::pChildOfKind(int32_t index, int32_t kindMask) noexcept {
  return pChildObject(pChildAt(m_pNode, index, kindMask));
}

// A null value is stored as an empty one, so the attribute exists either way.
int32_t CXmlNode::bSetAttribute(const char* name, const char* value) noexcept {
  if (!bIsElement(m_pNode) || !name || !*name) return 0;
  Confirm();
  return xmlSetProp(m_pNode, X(name), X(value ? value : "")) ? 1 : 0;
}

int32_t CXmlNode::bAddChildValue(const char* name, const CTypedValue* text, IXmlNode** out) noexcept {
  char* utf8 = text ? pszAnyValueToUtf8(*text) : nullptr;
  const int32_t done = bAddChild(name, utf8, out);
  xmlFree(utf8);
  return done;
}

IXmlNode* CXmlNode::pChildElement(const char* name, int32_t index) noexcept {
  return pChildObject(pFindChildElement(name, index));
}

int32_t CXmlNode::bGetAttributeValue(CTypedValue* out, const char* name) noexcept {
  const char* value = pszAttributeValue(name);
  // A missing attribute leaves out untouched and gives 0, while an empty one stores an empty
  // string and goes through the type conversion.
  if (!value) return 0;
  CRefString text;
  AssignXmlText(&text, value);
  return bStoreText(out, text);
}

IXmlNamespace* CXmlNode::pNamespaceByUri(const char* uri) noexcept {
  if (!m_pNode || !uri) return nullptr;
  xmlNsPtr ns = xmlSearchNsByHref(m_pNode->doc, m_pNode, X(uri));
  return ns ? CXmlNamespace::pGetNamespaceObject(ns) : nullptr;
}

IXmlNamespace* CXmlNode::pNamespaceByPrefix(const char* prefix) noexcept {
  if (!m_pNode) return nullptr;
  // An empty or null prefix asks for the default namespace, which libxml2 looks up under a null
  // prefix.
  xmlNsPtr ns = xmlSearchNs(m_pNode->doc, m_pNode, prefix && *prefix ? X(prefix) : nullptr);
  return ns ? CXmlNamespace::pGetNamespaceObject(ns) : nullptr;
}

IXmlNamespace* CXmlNode::pOwnNamespace() noexcept { return GetNamespace(); }

IXmlAttribute* CXmlNode::pAttributeAt(int32_t index) noexcept {
  xmlAttrPtr attribute = pAttributeAtIndex(m_pNode, index);
  return attribute ? CXmlAttribute::pGetAttributeObject(this, attribute) : nullptr;
}

IXmlAttribute* CXmlNode::pAttributeWide(const char16_t* name) noexcept {
  // The temporary UTF-8 string lives until the call has returned, which is as long as the name is
  // needed.
  return pAttribute(name ? Utf16ToUtf8(name).c_str() : nullptr);
}

IXmlAttribute* CXmlNode::pNsAttribute(const char* name, const char* uri) noexcept {
  if (!bIsElement(m_pNode) || !name) return nullptr;
  // An empty or null uri looks for an attribute without a namespace. The type test below drops
  // defaults that come from the DTD.
  xmlAttrPtr attribute = xmlHasNsProp(m_pNode, X(name), uri && *uri ? X(uri) : nullptr);
  return attribute && attribute->type == XML_ATTRIBUTE_NODE ? CXmlAttribute::pGetAttributeObject(this, attribute)
                                                            : nullptr;
}

// Read-only access by name: a missing attribute gives an unbound object.
IXmlAttribute* CXmlNode::pAttribute(const char* name) noexcept {
  return CXmlAttribute::pGetAttributeObject(this, pAttributeByKey(m_pNode, name));
}

int32_t CXmlNode::bSetNamespace(IXmlNamespace* ns) noexcept {
  return bSetNamespace(ns ? CXmlNamespace::pOf(ns) : nullptr, nullptr) ? 1 : 0;
}

// The declaration in scope with the object's prefix becomes the node's
// namespace; no object removes it.
bool CXmlNode::bSetNamespace(CXmlNamespace* ns, CXError* error) noexcept {
  Confirm();
  xmlNsPtr wanted = ns ? ns->pDeclaration() : nullptr;
  // The first condition that holds decides the error. A null ns is no error: it passes through
  // with a null declaration and xmlSetNs clears the node's namespace.
  uint32_t refusal = ns && !wanted ? kErrXmlUnboundNamespace
                     : !m_pNode     ? kErrXmlUnboundNode
                     : bIsTextLike(m_pNode) ? kErrXmlNamespaceOfText
                                            : 0;
  // The lookup goes by prefix from this node upwards, so the node refers to a declaration on
  // itself or an ancestor, which need not be the object's own xmlNs.
  xmlNsPtr declaration = refusal || !wanted ? nullptr : xmlSearchNs(m_pNode->doc, m_pNode, wanted->prefix);
  if (!refusal && wanted && !declaration) refusal = kErrXmlNoDeclarationInScope;
  if (refusal) {
    RecordXmlError(error, refusal);
    return false;
  }
  xmlSetNs(m_pNode, declaration);
  return true;
}

// This adds a declaration but does not move the node into the namespace. xmlNewNs returns null
// when the node itself already declares the prefix, and the answer is then 0.
int32_t CXmlNode::bDeclareNamespace(const char* prefix, const char* uri, IXmlNamespace** out) noexcept {
  if (out) *out = nullptr;
  if (!bIsElement(m_pNode) || !uri || !*uri) return 0;
  Confirm();
  xmlNsPtr ns = xmlNewNs(m_pNode, X(uri), prefix && *prefix ? X(prefix) : nullptr);
  if (!ns) return 0;
  if (out) *out = CXmlNamespace::pGetNamespaceObject(ns);
  return 1;
}

int32_t CXmlNode::bSetTextValue(const CTypedValue* text) noexcept {
  // SetText would give an unbound object a new text node, so a deleted object has to be turned
  // away here. An unbound object that was not deleted does get its node this way.
  if (!text || m_nState == kXmlNodeDeleted) return 0;
  char* utf8 = pszAnyValueToUtf8(*text);
  SetText(utf8);
  xmlFree(utf8);
  return m_pNode ? 1 : 0;
}

int32_t CXmlNode::bGetXmlSource(CTypedValue* out) noexcept {
  if (m_nState == kXmlNodeDeleted) return 0;
  CRefString source;
  GetXmlSource(&source);
  return bStoreText(out, source);
}

int32_t CXmlNode::bSetNameFromValue(const CTypedValue* name) noexcept {
  if (!name || m_nState == kXmlNodeDeleted) return 0;
  SetNameFromValue(*name);
  return m_pNode ? 1 : 0;
}

int32_t CXmlNode::bSetName(const char* name) noexcept {
  // As with text, SetName creates an element for an unbound object, so the deleted state must be
  // tested first.
  if (!name || !*name || m_nState == kXmlNodeDeleted) return 0;
  SetName(name);
  return m_pNode ? 1 : 0;
}

// The index counts only children that match the name, whereas bDeleteChild counts children of
// every kind in kXmlAnyKind.
int32_t CXmlNode::bDeleteChildElement(const char* name, int32_t index) noexcept {
  xmlNodePtr child = pFindChildElement(name, index);
  if (!child) return 0;
  Confirm();
  DeleteNode(child);
  return 1;
}

int32_t CXmlNode::bDeleteChild(int32_t index) noexcept {
  xmlNodePtr child = pChildAt(m_pNode, index, kXmlAnyKind);
  if (!child) return 0;
  Confirm();
  DeleteNode(child);
  return 1;
}

int32_t CXmlNode::bInsertChildElement(const char* name, const CTypedValue* text, int32_t index,
                                      IXmlNode** out) noexcept {
  if (out) *out = nullptr;
  if (!bIsElement(m_pNode) || index < 0) return 0;
  // Before the index-th child of any kind; an index one past the last appends.
  xmlNodePtr before = m_pNode->children;
  // With two children, index 2 ends on null and appends, while index 3 finds null at the start of
  // its third step and fails. No kind filter applies, and nothing has been created yet that would
  // need freeing.
  for (int32_t i = 0; i < index; ++i) {
    if (!before) return 0;
    before = before->next;
  }
  char* utf8 = text ? pszAnyValueToUtf8(*text) : nullptr;
  xmlNodePtr element = pNewChildElement(name, utf8);
  xmlFree(utf8);
  if (!element) return 0;
  Confirm();
  if (before)
    xmlAddPrevSibling(before, element);
  else
    xmlAddChild(m_pNode, element);
  if (out) *out = pChildObject(element);
  return 1;
}

// Index counts comments only. The pointer leads into the tree and is good only while that comment
// and its content stay unchanged.
const char* CXmlNode::pszComment(int32_t index) noexcept {
  if (!bIsElement(m_pNode) || index < 0) return nullptr;
  for (xmlNodePtr child = m_pNode->children; child; child = child->next) {
    if (child->type == XML_COMMENT_NODE && index-- == 0) return C(child->content);
  }
  return nullptr;
}

int32_t CXmlNode::bAddCommentValue(const CTypedValue* text) noexcept {
  char* utf8 = text ? pszAnyValueToUtf8(*text) : nullptr;
  const int32_t done = bAddComment(utf8 ? utf8 : "");
  xmlFree(utf8);
  return done;
}

int32_t CXmlNode::bAddComment(const char* text) noexcept {
  // Null is refused but empty text is allowed, which is why bAddCommentValue turns a missing value
  // into an empty string.
  if (!bIsElement(m_pNode) || !text) return 0;
  xmlNodePtr comment = xmlNewDocComment(m_pNode->doc, X(text));
  if (!comment) return 0;
  Confirm();
  xmlAddChild(m_pNode, comment);
  return 1;
}

int32_t CXmlNode::bRemoveAttribute(const char* name) noexcept {
  if (!bIsElement(m_pNode) || !name) return 0;
  xmlAttrPtr attribute = xmlHasProp(m_pNode, X(name));
  // xmlRemoveProp unlinks and frees a real attribute, so a DTD default found by xmlHasProp must
  // not reach it.
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE) return 0;
  Confirm();
  return xmlRemoveProp(attribute) == 0 ? 1 : 0;
}

int32_t CXmlNode::bDelete() noexcept {
  xmlNodePtr node = m_pNode;
  if (!node) return 0;
  Unbind();
  // This state is what tells a deleted object from one that never had a node; the setters for text
  // and name refuse the former and create a node for the latter.
  m_nState = kXmlNodeDeleted;
  DeleteNode(node);
  return 1;
}

// The deep copy is bound to the target's tree but has no parent there, so it is not yet part of
// the content. Until an object takes it, this method must free it.
IXmlNode* CXmlNode::pCopyForDocument(IXmlDocument* document, CXError* error) noexcept {
  if (!pNodeOrError(error) || !document) return nullptr;
  auto* target = static_cast<CXmlDocument*>(document);
  xmlDocPtr tree = target->pEnsureTree();
  xmlNodePtr copy = tree ? xmlDocCopyNode(m_pNode, tree, 1) : nullptr;
  if (!copy) return nullptr;
  CXmlNode* object = pGetNodeObjectInDocument(target, copy);
  if (!object) xmlFreeNode(copy);
  return object;
}

int32_t CXmlNode::bMoveToNextSibling(int32_t kindMask, int32_t deleteCurrent) noexcept {
  if (!m_pNode) return 0;
  // The sibling must be found before the current node is let go, because deleting that node ends
  // access to its links. If none fits the mask, the object still lets go of its node and the
  // answer is 0.
  xmlNodePtr next = m_pNode->next;
  while (next && !bNodeInKindMask(next, kindMask)) next = next->next;
  xmlNodePtr current = m_pNode;
  Unbind();
  // A detached node belongs to its object: letting go of it frees it.
  if (deleteCurrent || !current->parent) {
    DeleteNode(current);
  }
  // The sibling's own object, if any, lets go of it (one object per node).
  if (next) Rebind(next);
  return next ? 1 : 0;
}

// The node leaves its parent and siblings but is not freed, and the object stays bound to it.
void CXmlNode::Unlink() noexcept {
  if (m_pNode) xmlUnlinkNode(m_pNode);
}

int32_t CXmlNode::bAddChild(const char* name, const char* text, IXmlNode** out) noexcept {
  if (out) *out = nullptr;
  xmlNodePtr element = pNewChildElement(name, text);
  if (!element) return 0;
  Confirm();
  xmlAddChild(m_pNode, element);
  // Elements are not merged on adding as texts are, so the pointer is still the linked node.
  if (out) *out = pChildObject(element);
  return 1;
}

int32_t CXmlNode::bSetAttributeValue(const char* name, const CTypedValue* value) noexcept {
  char* utf8 = value ? pszAnyValueToUtf8(*value) : nullptr;
  const int32_t done = bSetAttribute(name, utf8 ? utf8 : "");
  xmlFree(utf8);
  return done;
}

IXmlNode* CXmlNode::pChildElementByValue(const CTypedValue* name, int32_t index) noexcept {
  char* utf8 = name ? pszAnyValueToUtf8(*name) : nullptr;
  IXmlNode* child = utf8 ? pChildElement(utf8, index) : nullptr;
  xmlFree(utf8);
  return child;
}

int32_t CXmlNode::bSetAttributeWide(const char16_t* name, const char16_t* value) noexcept {
  return bSetAttributeFromStrings(name, value) ? 1 : 0;
}

int32_t CXmlNode::bAddChildWide(const char16_t* name, const char16_t* text, IXmlNode** out) noexcept {
  // The name is made fit for XML only on this wide path; bAddChild takes its name as given.
  const std::string element = Utf16ToUtf8(SanitizeXmlName(name ? name : u""));
  return bAddChild(element.c_str(), Utf8Of(text).c_str(), out);
}

int32_t CXmlNode::bGetText(CRefString* out, int32_t keepBlanks) noexcept {
  if (!out) return 0;
  GetText(out, keepBlanks != 0);
  return m_pNode ? 1 : 0;
}

const char* CXmlNode::pszFirstText() noexcept {
  if (!m_pNode) return nullptr;
  if (bIsTextLike(m_pNode)) return C(m_pNode->content);
  // Only direct children are looked at: text inside a child element is passed over in favour of a
  // later text child of this node.
  for (xmlNodePtr child = m_pNode->children; child; child = child->next) {
    if (bIsTextLike(child)) return C(child->content);
  }
  return nullptr;
}

// With move the other object's own node changes place; without it a deep copy is added and the
// other object keeps its node. Nothing can be appended to a text or CDATA node.
int32_t CXmlNode::bAppendNode(IXmlNode* node, int32_t move, IXmlNode** out) noexcept {
  if (out) *out = nullptr;
  CXmlNode* other = node ? pOf(node) : nullptr;
  if (!m_pNode || bIsTextLike(m_pNode) || !other || !other->m_pNode) return 0;
  xmlNodePtr added = nullptr;
  if (move) {
    // Moving a node under itself or its own descendant would cut the subtree off in a loop. A copy
    // has no such limit, as it is complete before it is linked.
    if (bIsSelfOrAncestor(other->m_pNode, m_pNode)) return 0;
    added = other->pMoveIntoDocument(m_pNode->doc);
    // Clears the old parent and sibling links, so that the add starts from a free-standing node.
    if (added) xmlUnlinkNode(added);
  } else {
    added = xmlDocCopyNode(other->m_pNode, m_pNode->doc, 1);
  }
  if (!added) return 0;
  Confirm();
  // The result replaces the pointer because a text added after a text is merged into it and freed;
  // the objects below must be bound to the survivor.
  added = xmlAddChild(m_pNode, added);
  if (move && added) other->Rebind(added);
  if (out && added) *out = pChildObject(added);
  return added ? 1 : 0;
}

int32_t CXmlNode::bGetPath(CRefString* out) noexcept {
  if (!out || !m_pNode) return 0;
  xmlChar* path = xmlGetNodePath(m_pNode);
  AssignXmlText(out, C(path));
  xmlFree(path);
  // The path is already freed here; its pointer is only tested for null.
  return path ? 1 : 0;
}

// A null name accepts every node the mask allows. The object comes through this node's parent
// object if there is one, otherwise through the document, since a sibling is not a child of this
// object.
IXmlNode* CXmlNode::pNextSibling(int32_t kindMask, const char16_t* name) noexcept {
  if (!m_pNode) return nullptr;
  const std::string wanted = Utf8Of(name);
  for (xmlNodePtr sibling = m_pNode->next; sibling; sibling = sibling->next) {
    if (bNodeInKindMask(sibling, kindMask) && (!name || bNameEquals(sibling, wanted)))
      return m_pParent ? pGetNodeObject(m_pParent, sibling, false) : pGetNodeObjectInDocument(m_pDocument, sibling);
  }
  return nullptr;
}

IXmlNode* CXmlNode::pPreviousSibling(int32_t kindMask, const char16_t* name) noexcept {
  if (!m_pNode) return nullptr;
  const std::string wanted = Utf8Of(name);
  // The walk runs backwards, so the nearest earlier match wins.
  for (xmlNodePtr sibling = m_pNode->prev; sibling; sibling = sibling->prev) {
    if (bNodeInKindMask(sibling, kindMask) && (!name || bNameEquals(sibling, wanted)))
      return m_pParent ? pGetNodeObject(m_pParent, sibling, false) : pGetNodeObjectInDocument(m_pDocument, sibling);
  }
  return nullptr;
}

IXmlNode* CXmlNode::pLastChild() noexcept {
  if (!m_pNode) return nullptr;
  xmlNodePtr last = m_pNode->last;
  // Only the very last node is considered. If the mask rejects it, the caller gets an unbound
  // object instead of null, and earlier siblings are not tried.
  return bNodeInKindMask(last, kXmlAnyKind) ? pChildObject(last) : pCreateUnbound();
}

IXmlNode* CXmlNode::pParent() noexcept {
  xmlNodePtr parent = m_pNode ? m_pNode->parent : nullptr;
  if (!bNodeInKindMask(parent, kXmlAnyKind)) return nullptr;
  // For a in r/a, the parent r hangs directly on the document node and its object comes from the
  // document. For b in r/a/b, the parent a gets its object without a parent object.
  if (parent->parent && parent->parent->type == XML_DOCUMENT_NODE)
    return pGetNodeObjectInDocument(CXmlDocument::pOfTree(parent->doc), parent);
  return pGetNodeObject(nullptr, parent, false);
}

IXmlNode* CXmlNode::pChildNamedTrimmed(const char16_t* name) noexcept {
  if (!m_pNode || !name) return nullptr;
  const std::string name8 = Utf16ToUtf8(name);
  const std::string_view wanted = TrimSpaces(name8);
  for (xmlNodePtr child = m_pNode->children; child; child = child->next) {
    // Both sides are trimmed, so a search for item with spaces around it finds a child named item.
    // Case still counts.
    if (bNodeInKindMask(child, kXmlAnyKind) && child->name && TrimSpaces(C(child->name)) == wanted)
      return pChildObject(child);
  }
  return nullptr;
}

int32_t CXmlNode::bMakeFreshPrefix(const char* format, CRefString* out) noexcept {
  if (!format || !out) return 0;
  const std::string prefix = MakeFreshPrefix(m_pNode, format);
  // An empty result means that no prefix was made, and out keeps what it held.
  if (prefix.empty()) return 0;
  out->nAssignBytes(prefix.data(), int32_t(prefix.size()));
  return 1;
}

// The string is newly allocated by libxml2 and the caller must release it with xmlFree. Unlike
// pNsAttribute, this can also return a default value declared in the DTD.
char* CXmlNode::pszNsAttribute(const char* name, const char* uri) noexcept {
  if (!bIsElement(m_pNode) || !name) return nullptr;
  return reinterpret_cast<char*>(xmlGetNsProp(m_pNode, X(name), uri ? X(uri) : nullptr));
}

void CXmlNode::WriteXmlBytes(IXmlByteBuffer* buffer, uintptr_t argument) noexcept {
  // The buffer is emptied before the node is tested, so an unbound object or an unsupported kind
  // leaves it empty, not filled with earlier bytes.
  if (!buffer || !buffer->bSetLength(0, argument) || !m_pNode) return;
  std::string bytes;
  if (bIsTextLike(m_pNode)) {
    // CDATA is written as bare content here, without the markers that ReadableSource puts around
    // it.
    bytes = C(m_pNode->content) ? C(m_pNode->content) : "";
  } else if (m_pNode->type == XML_ELEMENT_NODE) {
    char* outer = pszOuterXml(m_pNode);
    if (outer) bytes = outer;
    xmlFree(outer);
  } else {
    return;
  }
  // The data pointer is requested only after the buffer has its final length. That length is the
  // exact byte count, with no terminating zero.
  if (bytes.empty() || !buffer->bSetLength(uint32_t(bytes.size()), argument) || !buffer->pData()) return;
  std::memcpy(buffer->pData(), bytes.data(), bytes.size());
}

int32_t CXmlNode::bInsertBefore(IXmlNode* node, int32_t move, IXmlNode** out) noexcept {
  if (out) *out = nullptr;
  CXmlNode* other = node ? pOf(node) : nullptr;
  // A node without a parent has no sibling list to insert into.
  if (!m_pNode || !m_pNode->parent || !other || !other->m_pNode) return 0;
  xmlNodePtr inserted = nullptr;
  if (move) {
    // This also refuses to move a node in front of itself.
    if (bIsSelfOrAncestor(other->m_pNode, m_pNode)) return 0;
    inserted = LinkBefore(other->pMoveIntoDocument(m_pNode->doc), m_pNode);
    if (inserted) other->Rebind(inserted);
  } else {
    xmlNodePtr copy = xmlDocCopyNode(other->m_pNode, m_pNode->doc, 1);
    inserted = copy ? LinkBefore(copy, m_pNode) : nullptr;
    // A copy that could not be linked has no other owner, so it is freed here.
    if (copy && !inserted) xmlFreeNode(copy);
  }
  if (!inserted) return 0;
  if (out) *out = m_pParent ? pGetNodeObject(m_pParent, inserted, false) : pGetNodeObjectInDocument(m_pDocument, inserted);
  return 1;
}
