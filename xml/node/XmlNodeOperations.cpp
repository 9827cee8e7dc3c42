// Node object operations: name, text, XML source and structure.
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/NamespaceFixups.h"
#include "xml/node/NodeLinks.h"
#include "xml/node/NodeText.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// The type is read without a null test, so callers check the node first.
bool bIsTextLike(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

// Empty text releases the string, which is also what GetText does without a node, so the caller
// cannot tell the two apart.
void AssignUtf8View(CRefString* out, std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  if (wide.empty())
    out->Release();
  else
    out->nAssignWide(wide.data(), int32_t(wide.size()));
}

}  // namespace

void CXmlNode::GetName(CRefString* out) const noexcept {
  if (!m_pNode || bIsTextLike(m_pNode)) {
    out->Release();
    return;
  }
  AssignXmlText(out, C(m_pNode->name));
}

void CXmlNode::SetNameFromValue(const CTypedValue& value) noexcept {
  char* utf8 = pszAnyValueToUtf8(value);
  const std::u16string name = SanitizeXmlName(Utf8ToUtf16(utf8 ? utf8 : ""));
  xmlFree(utf8);
  char* safe = pszWideToUtf8(name.c_str());
  SetName(safe ? safe : "");
  xmlFree(safe);
}

// An unbound object gets a new element and an element is renamed in place. A text or CDATA node is
// wrapped instead: naming the text hi under r as b puts element b in its place with hi inside, and
// the object then stands for b.
void CXmlNode::SetName(const char* name) noexcept {
  if (!name) return;
  Confirm();
  if (!m_pNode) {
    if (xmlNodePtr element = xmlNewNode(nullptr, X(name))) Rebind(element);
    return;
  }
  if (!bIsTextLike(m_pNode)) {
    xmlNodeSetName(m_pNode, X(name));
    return;
  }
  xmlNodePtr text = m_pNode;
  xmlNodePtr element = xmlNewDocNode(text->doc, nullptr, X(name), nullptr);
  if (!element) return;
  Unbind();
  // The element takes over the text's position first, and only then does the text become its
  // child. A detached text has no position to hand over.
  if (text->parent) xmlReplaceNode(text, element);
  xmlAddChild(element, text);
  Rebind(element);
}

void CXmlNode::GetText(CRefString* out, bool keepBlanks) const noexcept {
  // A provisional node is already linked into the tree but still reads as empty here and in
  // ReadableSource.
  if (!m_pNode || m_nState == kXmlNodeProvisional) {
    out->Release();
    return;
  }
  const std::string raw = GetRawText(m_pNode);
  AssignUtf8View(out, keepBlanks ? std::string_view(raw) : TrimXmlText(raw));
}

// On an element only the direct text and CDATA children go; child elements stay and the new text
// lands after them. With children x, element b, y, setting z leaves b, z. Null counts as empty
// text.
void CXmlNode::SetText(const char* text) noexcept {
  const xmlChar* content = X(text ? text : "");
  Confirm();
  if (!m_pNode) {
    if (xmlNodePtr node = xmlNewText(content)) Rebind(node);
    return;
  }
  if (bIsTextLike(m_pNode)) {
    xmlNodeSetContent(m_pNode, content);
    return;
  }
  for (xmlNodePtr child = m_pNode->children; child;) {
    // The successor is read before DeleteNode, since child cannot be used afterwards.
    xmlNodePtr next = child->next;
    if (bIsTextLike(child)) {
      DeleteNode(child);
    }
    child = next;
  }
  xmlNodeAddContent(m_pNode, content);
}

std::string CXmlNode::ReadableSource() const {
  std::string source;
  if (!m_pNode || m_nState == kXmlNodeProvisional) return source;
  const char* content = C(m_pNode->content);
  if (m_pNode->type == XML_TEXT_NODE) {
    // Text is returned as stored, without escaping, so an ampersand stays a bare ampersand.
    source = content ? content : "";
  } else if (m_pNode->type == XML_CDATA_SECTION_NODE) {
    source = std::string("<![CDATA[") + (content ? content : "") + "]]>";
  } else if (m_pNode->type == XML_ELEMENT_NODE) {
    char* outer = pszOuterXml(m_pNode);
    if (outer) source = outer;
    xmlFree(outer);
  }
  return source;
}

void CXmlNode::GetXmlSource(CRefString* out) const noexcept { AssignUtf8View(out, ReadableSource()); }

// Except for a text node given empty source, which is just cleared, the bound node is deleted
// before parsing starts. A parse that fails therefore leaves the object without its former node,
// and empty source does so with a result of true.
bool CXmlNode::bSetXmlSource(const char* text, CXError* error) noexcept {
  if (m_pNode && bIsTextLike(m_pNode) && (!text || !*text)) {
    xmlNodeSetContent(m_pNode, nullptr);
    return true;
  }
  if (xmlNodePtr node = m_pNode) {
    Unbind();
    DeleteNode(node);
  }
  m_nState = kXmlNodeNormal;
  if (!text || !*text) return true;
  CXmlDocument* parsed = CXmlDocument::pCreate();
  if (!parsed) return false;
  bool done = parsed->bParse(text, uint32_t(std::strlen(text)), nullptr, nullptr, error, 0, nullptr);
  xmlNodePtr first = nullptr;
  if (done) {
    for (xmlNodePtr child = parsed->pTree()->children; child && !first; child = child->next) {
      if (bNodeInKindMask(child, kXmlAnyKind)) first = child;
    }
    if (!first) RecordXmlError(error, kErrXmlSourceWithoutNode);
  }
  // The node belongs to the temporary document, so the object gets a deep copy that can outlive
  // the release below.
  xmlNodePtr copy = first ? xmlCopyNode(first, 1) : nullptr;
  if (copy) Rebind(copy);
  parsed->Release();
  return copy != nullptr;
}

bool CXmlNode::bInsertChild(CXmlNode* child, CXError* error, _xmlNode* before) noexcept {
  xmlNodePtr own = child ? child->pNodeOrError(error) : nullptr;
  if (!own) {
    if (!child) RecordXmlError(error, kErrXmlUnboundNode);
    return false;
  }
  xmlNodePtr linked = nullptr;
  if (before) {
    linked = LinkBefore(child->pMoveIntoDocument(before->doc), before);
  } else {
    if (!pNodeOrError(error)) return false;
    if (bIsTextLike(m_pNode)) {
      RecordXmlError(error, kErrXmlChildOfText);
      return false;
    }
    // Linking a node under itself or one of its descendants would close a loop in the tree.
    own = bIsSelfOrAncestor(own, m_pNode) ? nullptr : child->pMoveIntoDocument(m_pNode->doc);
    if (own) {
      // xmlAddChildList follows the next pointers, so a node still linked to its siblings would
      // bring them along.
      xmlUnlinkNode(own);
      linked = xmlAddChildList(m_pNode, own);
    }
  }
  if (!linked) {
    RecordXmlError(error, kErrXmlNotLinked);
    return false;
  }
  Confirm();
  // The linked node can differ from the one passed in: libxml2 merges a text into an adjoining
  // text and frees the added one.
  child->Rebind(linked);
  return true;
}

bool CXmlNode::bCreateProvisionalText(CXmlNode** out) noexcept {
  *out = nullptr;
  if (!m_pNode || bIsTextLike(m_pNode)) return false;
  xmlNodePtr text = xmlNewDocText(m_pNode->doc, X(""));
  if (!text) return false;
  // Linked by hand: xmlAddChild would merge it into a last text child and free it.
  text->parent = m_pNode;
  // The old last child has to be read before last moves on to the new text. In a parent without
  // children it is null, and the text becomes the first child too.
  text->prev = m_pNode->last;
  if (m_pNode->last) m_pNode->last->next = text;
  else m_pNode->children = text;
  m_pNode->last = text;
  *out = pGetNodeObject(this, text, false);
  if (*out) (*out)->m_nState = kXmlNodeProvisional;
  return *out != nullptr;
}

bool CXmlNode::bCreateProvisionalElement(const char* localName, const char* namespaceUri, CXmlNode** out) noexcept {
  *out = nullptr;
  if (!m_pNode || bIsTextLike(m_pNode) || !localName || !*localName) return false;
  xmlNodePtr element = xmlNewDocNode(m_pNode->doc, nullptr, X(localName), nullptr);
  if (!element) return false;
  xmlAddChildList(m_pNode, element);
  // The element is linked by now, so declarations on its ancestors can be reached through its
  // parent.
  EnsureNamespace(element, namespaceUri);
  *out = pGetNodeObject(this, element, false);
  if (*out) (*out)->m_nState = kXmlNodeProvisional;
  return *out != nullptr;
}

// Index counts matching elements only: among b, c, b, index 1 gives the second b. A name without a
// prefix matches in whatever namespace the child has.
_xmlNode* CXmlNode::pFindChildElement(const char* name, int32_t index) const noexcept {
  if (!m_pNode || m_pNode->type != XML_ELEMENT_NODE || !name || index < 0) return nullptr;
  const char* local = name;
  char* prefix = nullptr;
  int32_t hadColon = 0;
  SplitQualifiedName(name, &local, &prefix, &hadColon);
  xmlNsPtr ns = prefix ? xmlSearchNs(m_pNode->doc, m_pNode, X(prefix)) : nullptr;
  xmlFree(prefix);
  // With p declared, p:b looks for b in that very declaration, compared by pointer. With p
  // undeclared, the whole string p:b is compared with the node name.
  const char* wanted = ns ? local : name;
  for (xmlNodePtr child = m_pNode->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || std::strcmp(C(child->name), wanted) != 0) continue;
    if (ns && child->ns != ns) continue;
    if (index-- == 0) return child;
  }
  return nullptr;
}

const char* CXmlNode::pszAttributeValue(const char* name) const noexcept {
  if (!m_pNode || m_pNode->type != XML_ELEMENT_NODE || !name) return nullptr;
  xmlAttrPtr attribute = xmlHasProp(m_pNode, X(name));
  // xmlHasProp can also answer with a default declared in the DTD, which is not an attribute node
  // and has no value children to walk.
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE) return nullptr;
  for (xmlNodePtr child = attribute->children; child; child = child->next) {
    if (bIsTextLike(child)) return C(child->content);
  }
  return "";
}

bool CXmlNode::bHasElementChildren() const noexcept {
  if (!m_pNode) return false;
  for (xmlNodePtr child = m_pNode->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

// Namespace declarations are held apart from properties, so an element with nothing but an xmlns
// declaration answers false.
bool CXmlNode::bHasAttributes() const noexcept {
  return m_pNode && m_pNode->type == XML_ELEMENT_NODE && m_pNode->properties;
}

void CXmlNode::AssignFrom(CXmlNode& other) noexcept {
  if (&other == this) return;
  if (!other.m_pNode) {
    ReleaseNode();
    m_nState = kXmlNodeNormal;
    return;
  }
  xmlDocPtr document = m_pNode ? m_pNode->doc : nullptr;
  // Copying comes first, so if it fails the object keeps its node and state.
  xmlNodePtr copy = xmlDocCopyNode(other.m_pNode, document, 1);
  if (!copy) return;
  const XmlNodeState state = m_nState;
  xmlNodePtr former = m_pNode;
  if (former && former->parent) {
    Unbind();
    xmlReplaceNode(former, copy);
    xmlFreeNode(former);
  }
  AttachNode(copy);
  // Confirm has to see the state the object had before the copy was attached.
  m_nState = state;
  Confirm();
  m_nState = kXmlNodeNormal;
}
