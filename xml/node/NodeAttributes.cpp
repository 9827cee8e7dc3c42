// Attributes made and linked on an element: the provisional attribute that
// reading a missing name creates, and the linking of an attribute object's
// attribute (detached, or taken from another element).
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "common/text/Utf8.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/NamespaceFixups.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNode.h"

namespace {

enum : uint32_t {
  kErrXmlDuplicateAttribute = 40034,  // parameter: the attribute's name
  kErrXmlPrefixNotInScope = 40038,
};

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

bool bSameUri(const xmlNs* a, const xmlNs* b) {
  if (!a || !b) return a == b;
  return a == b || xmlStrEqual(a->href, b->href);
}

}  // namespace

bool CXmlNode::bCreateProvisionalAttribute(const char* name, const char* namespaceUri, CXmlAttribute** out) noexcept {
  *out = nullptr;
  if (!m_pNode || m_pNode->type != XML_ELEMENT_NODE || !name || !*name) return false;
  xmlAttrPtr attribute = xmlNewNsProp(m_pNode, nullptr, X(name), nullptr);
  if (!attribute) return false;
  EnsureNamespace(reinterpret_cast<xmlNodePtr>(attribute), namespaceUri);
  *out = CXmlAttribute::pGetAttributeObject(this, attribute);
  if (!*out) {
    xmlRemoveProp(attribute);
    return false;
  }
  (*out)->SetState(kXmlNodeProvisional);
  return true;
}

bool CXmlNode::bAddAttribute(CXmlAttribute* attribute, CXError* error, _xmlAttr* before) noexcept {
  xmlNodePtr element = pNodeOrError(error);
  if (!element) return false;
  if (element->type != XML_ELEMENT_NODE) {
    RecordXmlError(error, kErrXmlChildOfText);
    return false;
  }
  xmlAttrPtr item = attribute ? attribute->pAttributeOrError(error) : nullptr;
  if (!item) return false;
  if (item->parent == element) return true;  // already one of this element's
  for (xmlAttrPtr other = element->properties; other; other = other->next)
    if (xmlStrEqual(other->name, item->name) && bSameUri(other->ns, item->ns)) {
      RecordXmlError(error, kErrXmlDuplicateAttribute, Utf8ToUtf16(C(item->name)).c_str());
      return false;
    }
  xmlNsPtr declaration = nullptr;
  if (item->ns) {
    declaration = xmlSearchNs(element->doc, element, item->ns->prefix);
    if (!declaration || !xmlStrEqual(declaration->href, item->ns->href)) {
      RecordXmlError(error, kErrXmlPrefixNotInScope);
      return false;
    }
  }
  // An attribute of another document (in its tree, or a detached copy made
  // from it) is copied into this document: its names may live in the other
  // document's dictionary.
  xmlAttrPtr linked = item;
  if (item->doc && item->doc != element->doc) {
    linked = reinterpret_cast<xmlAttrPtr>(xmlDocCopyNode(reinterpret_cast<xmlNodePtr>(item), element->doc, 1));
    if (!linked) {
      RecordXmlError(error, kErrXmlNotLinked);
      return false;
    }
  } else if (item->parent) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(item));
  }
  xmlNodePtr result = before ? xmlAddPrevSibling(reinterpret_cast<xmlNodePtr>(before), reinterpret_cast<xmlNodePtr>(linked))
                             : xmlAddChild(element, reinterpret_cast<xmlNodePtr>(linked));
  if (!result) {
    if (linked != item) xmlFreeProp(linked);
    RecordXmlError(error, kErrXmlNotLinked);
    return false;
  }
  linked->ns = declaration;
  attribute->AttachAttribute(linked);
  Confirm();
  return true;
}

bool CXmlNode::bSetAttributeFromStrings(const char16_t* name, const char16_t* value) noexcept {
  if (!m_pNode || m_pNode->type != XML_ELEMENT_NODE || !name || !*name) return false;
  Confirm();
  const std::string utf8Name = Utf16ToUtf8(name);
  const std::string utf8Value = Utf16ToUtf8(value ? value : u"");
  return xmlSetNsProp(m_pNode, nullptr, X(utf8Name.c_str()), X(utf8Value.c_str())) != nullptr;
}
