// Attribute objects: binding, the provisional and deleted states, names,
// values and namespaces, and the lookups of an element's attributes.
#include "xml/node/XmlAttribute.h"

#include <libxml/tree.h>

#include <new>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/node/NodeText.h"
#include "xml/node/XmlNamespace.h"
#include "xml/text/XmlText.h"

namespace {

// Ties one counted object to one libxml2 attribute by two pointers, m_pAttribute in the object and
// _private in the attribute, which AttachAttribute sets together. ReleaseAttribute cuts the link
// and frees the attribute when it is provisional or has no element; otherwise the tree keeps it.
// The main writers call Confirm first, then change the bound attribute or make a detached one
// through CreateDetached. An attribute on an element uses a declaration in scope there, while a
// detached one refers to a private copy in m_pOwnDeclaration.
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// libxml2 lays out the leading fields of xmlAttr like those of xmlNode, so its node functions
// accept an attribute through this cast and tell it apart by its type.
xmlNodePtr AsNode(xmlAttrPtr attribute) { return reinterpret_cast<xmlNodePtr>(attribute); }

}  // namespace

// The index is counted down along the list: with index 1 the first attribute sees 1 and the second
// sees 0 and is returned. Namespace declarations sit in the element's nsDef list and are not
// counted.
_xmlAttr* pAttributeAtIndex(const _xmlNode* element, int32_t index) noexcept {
  if (!element || element->type != XML_ELEMENT_NODE || index < 0) return nullptr;
  for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
    if (index-- == 0) return attribute;
  }
  return nullptr;
}

_xmlAttr* pAttributeByKey(const _xmlNode* element, const char* key) noexcept {
  if (!element || element->type != XML_ELEMENT_NODE || !key) return nullptr;
  const char* local = key;
  char* prefix = nullptr;
  // Keeps ":name" distinct from "name", since neither has a prefix to compare.
  int32_t hadColon = 0;
  SplitQualifiedName(key, &local, &prefix, &hadColon);
  xmlAttrPtr found = nullptr;
  for (xmlAttrPtr attribute = element->properties; attribute && !found; attribute = attribute->next) {
    if (bNameMatches(local, prefix, C(attribute->name), attribute->ns, hadColon)) found = attribute;
  }
  // The split hands over the prefix as a libxml2 allocation, so it is released on the found and
  // the not found path alike.
  xmlFree(prefix);
  return found;
}

CXmlAttribute::CXmlAttribute(_xmlAttr* attribute, CXmlNode* parentContext) noexcept {
  AttachAttribute(attribute);
  if (parentContext) parentContext->AddRef();
  // The parent context is fixed here and counted, so it stays alive as long as this object.
  m_pParent = parentContext;
}

CXmlAttribute::~CXmlAttribute() {
  ReleaseAttribute();
  // The parent goes last: this may be its final reference, and freeing a parentless element takes
  // its attributes along.
  if (m_pParent) m_pParent->Release();
}

// The caller receives a reference either way, or null when memory runs out. An object that already
// exists keeps its own parent context; the argument is used only for a new one.
CXmlAttribute* CXmlAttribute::pGetAttributeObject(CXmlNode* parentContext, _xmlAttr* attribute) noexcept {
  if (attribute && attribute->type != XML_ATTRIBUTE_NODE) attribute = nullptr;
  if (attribute && attribute->_private) {
    auto* existing = static_cast<CXmlAttribute*>(attribute->_private);
    existing->AddRef();
    return existing;
  }
  return new (std::nothrow) CXmlAttribute(attribute, parentContext);
}

// The attribute must have an object, as _private is used unchecked. m_pAttribute is cleared before
// FreeOwnDeclaration so that the dying attribute is no longer touched, and the deleted state makes
// a later ReleaseAttribute do nothing.
void CXmlAttribute::OnAttributeFreed(_xmlAttr* attribute) noexcept {
  auto* object = static_cast<CXmlAttribute*>(attribute->_private);
  attribute->_private = nullptr;
  object->m_pAttribute = nullptr;
  object->m_nState = kXmlNodeDeleted;
  object->FreeOwnDeclaration();
}

_xmlAttr* CXmlAttribute::pAttributeOrError(CXError* error) const noexcept {
  if (!m_pAttribute) RecordXmlError(error, kErrXmlUnboundAttribute);
  return m_pAttribute;
}

_xmlNode* CXmlAttribute::pElement() const noexcept { return m_pAttribute ? m_pAttribute->parent : nullptr; }

// Attaching the attribute already held changes nothing, not even the state. Otherwise the former
// one is released first, which leaves the state deleted; that is why the state is set to normal
// afterwards, also for a null attribute, which yields a plain unbound object.
void CXmlAttribute::AttachAttribute(_xmlAttr* attribute) noexcept {
  if (attribute == m_pAttribute) return;
  ReleaseAttribute();
  m_nState = kXmlNodeNormal;
  if (!attribute) return;
  // Only one object may hold an attribute. The former holder is marked deleted, so its destructor
  // will not free what now belongs to this object.
  if (auto* other = static_cast<CXmlAttribute*>(attribute->_private); other && other != this) {
    other->m_pAttribute = nullptr;
    other->m_nState = kXmlNodeDeleted;
  }
  m_pAttribute = attribute;
  attribute->_private = this;
}

void CXmlAttribute::ReleaseAttribute() noexcept {
  if (m_nState == kXmlNodeDeleted) return;
  // Read before the state is overwritten, because it decides below whether the attribute is
  // removed.
  const bool provisional = m_nState == kXmlNodeProvisional;
  m_nState = kXmlNodeDeleted;
  xmlAttrPtr attribute = m_pAttribute;
  xmlNsPtr own = m_pOwnDeclaration;
  // Taken out of the member before Unbind, which would otherwise free it at once; the declaration
  // is freed only after the attribute that refers to it.
  m_pOwnDeclaration = nullptr;
  Unbind();
  // A provisional attribute is removed; a detached one belongs to this object.
  if (attribute && (provisional || !attribute->parent)) {
    // Unlinking takes a provisional attribute out of its element's list before the memory goes;
    // for a detached one there is nothing to unlink.
    xmlUnlinkNode(AsNode(attribute));
    xmlFreeProp(attribute);
  }
  if (own) xmlFreeNs(own);
}

// Cuts the link without freeing the attribute or changing the state; the caller settles both.
void CXmlAttribute::Unbind() noexcept {
  if (m_pAttribute) m_pAttribute->_private = nullptr;
  m_pAttribute = nullptr;
  FreeOwnDeclaration();
}

void CXmlAttribute::FreeOwnDeclaration() noexcept {
  if (!m_pOwnDeclaration) return;
  // Cleared only when the attribute refers to this very declaration; one found in scope belongs to
  // the tree and stays.
  if (m_pAttribute && m_pAttribute->ns == m_pOwnDeclaration) m_pAttribute->ns = nullptr;
  xmlFreeNs(m_pOwnDeclaration);
  m_pOwnDeclaration = nullptr;
}

void CXmlAttribute::Confirm() noexcept {
  if (m_nState != kXmlNodeProvisional) return;
  // Writing into an attribute makes its element real too. If element and attribute were both
  // provisional, both end up normal, and the element's object passes the confirmation on to its
  // ancestors.
  if (xmlNodePtr element = pElement(); element && element->_private)
    static_cast<CXmlNode*>(element->_private)->Confirm();
  m_nState = kXmlNodeNormal;
}

// Without an element, xmlNewProp returns an attribute with no parent, which ReleaseAttribute later
// frees. Attaching also brings a deleted object back to the normal state. When the allocation
// fails the object stays as it was.
void CXmlAttribute::CreateDetached(const char* name, const char* value) noexcept {
  xmlAttrPtr attribute = xmlNewProp(nullptr, X(name ? name : ""), value ? X(value) : nullptr);
  if (!attribute) return;
  AttachAttribute(attribute);
}

void CXmlAttribute::GetName(CRefString* out) const noexcept {
  AssignXmlText(out, m_pAttribute ? C(m_pAttribute->name) : nullptr);
}

void CXmlAttribute::SetName(const char16_t* name) noexcept {
  Confirm();
  const std::string utf8 = Utf16ToUtf8(SanitizeXmlName(name ? name : u""));
  if (m_pAttribute)
    xmlNodeSetName(AsNode(m_pAttribute), X(utf8.c_str()));
  else
    CreateDetached(utf8.c_str(), nullptr);
}

// Fails only for a deleted attribute; an unbound or provisional one succeeds with a null text
// passed on.
bool CXmlAttribute::bGetValue(CRefString* out, CXError* error) const noexcept {
  if (m_nState == kXmlNodeDeleted) {
    RecordXmlError(error, kErrXmlDeletedAttribute);
    return false;
  }
  const char* text = nullptr;
  if (m_pAttribute && m_nState == kXmlNodeNormal) {
    // Takes the first text or CDATA child that has content. For a value stored as text "a", an
    // entity reference and text "b" this gives "a", whereas the CTypedValue overload collects the
    // whole content.
    for (xmlNodePtr child = m_pAttribute->children; child && !text; child = child->next) {
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) text = C(child->content);
    }
  }
  AssignXmlText(out, text);
  return true;
}

// An unbound object gets a detached attribute with an empty name, which SetName can fill in later.
void CXmlAttribute::SetRawValue(const char* text) noexcept {
  Confirm();
  if (m_pAttribute)
    xmlNodeSetContent(AsNode(m_pAttribute), X(text ? text : ""));
  else
    CreateDetached("", text ? text : "");
}

CXmlNamespace* CXmlAttribute::GetNamespace() noexcept {
  return CXmlNamespace::pGetNamespaceObject(m_pAttribute ? m_pAttribute->ns : nullptr);
}

bool CXmlAttribute::bSetNamespace(CXmlNamespace* ns, CXError* error) noexcept {
  Confirm();
  if (!pAttributeOrError(error)) return false;
  xmlNsPtr declaration = ns ? ns->pDeclaration() : nullptr;
  // A null argument and an unbound namespace object both mean removal.
  if (!declaration) {
    FreeOwnDeclaration();
    m_pAttribute->ns = nullptr;
    return true;
  }
  if (xmlNodePtr element = pElement()) {
    // The lookup goes by prefix alone. If the object pairs p with one URI but p stands for another
    // on this element, the element's declaration is used. When nothing is found the attribute
    // keeps its former namespace.
    xmlNsPtr inScope = xmlSearchNs(element->doc, element, declaration->prefix);
    if (!inScope) {
      RecordXmlError(error, kErrXmlNoDeclarationInScope);
      return false;
    }
    FreeOwnDeclaration();
    m_pAttribute->ns = inScope;
    return true;
  }
  // No element can hold the declaration here, so the attribute gets a copy of its own. Copying
  // before the old one is freed leaves the attribute unchanged if memory runs out.
  xmlNsPtr copy = xmlCopyNamespace(declaration);
  if (!copy) return false;
  FreeOwnDeclaration();
  m_pOwnDeclaration = copy;
  m_pAttribute->ns = copy;
  return true;
}

void CXmlAttribute::Clear() noexcept {
  if (!m_pAttribute) return;
  xmlNodeSetContent(AsNode(m_pAttribute), nullptr);
  xmlNodeSetName(AsNode(m_pAttribute), X(""));
  FreeOwnDeclaration();
  // FreeOwnDeclaration resets the pointer only for an own declaration; this also drops one found
  // in scope. The attribute itself stays bound.
  m_pAttribute->ns = nullptr;
}

void CXmlAttribute::AssignFrom(const CXmlAttribute& other) noexcept {
  if (&other == this) return;
  if (!other.m_pAttribute) {
    ReleaseAttribute();
    // Assigning an unbound object leaves this one unbound but not deleted, so reading its value
    // afterwards records no error.
    m_nState = kXmlNodeNormal;
    return;
  }
  const XmlNodeState state = m_nState == kXmlNodeDeleted ? kXmlNodeNormal : m_nState;
  xmlNodePtr element = pElement();
  // Given an element, xmlCopyProp sets the copy's parent and finds or declares a matching
  // namespace there, but does not link the copy into the list. Without an element the copy has no
  // namespace.
  xmlAttrPtr copy = xmlCopyProp(element, other.m_pAttribute);
  if (!copy) return;
  xmlAttrPtr old = m_pAttribute;
  if (element && old) {
    // The copy takes the old attribute's place; the old one is freed.
    Unbind();
    // The object has let go of the old attribute by now, so freeing that one cannot reach back
    // through _private.
    xmlReplaceNode(AsNode(old), AsNode(copy));
    xmlFreeProp(old);
  } else {
    ReleaseAttribute();
  }
  m_nState = kXmlNodeNormal;
  AttachAttribute(copy);
  // Supplies the namespace that xmlCopyProp leaves out when there is no element.
  if (!element && other.m_pAttribute->ns) {
    m_pOwnDeclaration = xmlCopyNamespace(other.m_pAttribute->ns);
    copy->ns = m_pOwnDeclaration;
  }
  // Attaching has set the state to normal, and Confirm would then return at once. Putting a
  // provisional state back lets it confirm the element's object as well.
  m_nState = state;
  Confirm();
  m_nState = kXmlNodeNormal;
}

const char* CXmlAttribute::pszName() noexcept { return m_pAttribute ? C(m_pAttribute->name) : nullptr; }

int32_t CXmlAttribute::bGetName(CTypedValue* out) noexcept {
  if (!out) return 0;
  CRefString name;
  GetName(&name);
  out->SetString(name.bIsNull() ? u"" : name.pszGet());
  return 1;
}

int32_t CXmlAttribute::bGetValue(CTypedValue* out) noexcept {
  if (!out) return 0;
  // The content comes back as a new string that must be freed here. The state is not checked, so a
  // deleted attribute, being unbound, reads as an empty text.
  xmlChar* content = m_pAttribute ? xmlNodeGetContent(AsNode(m_pAttribute)) : nullptr;
  CRefString text;
  AssignXmlText(&text, C(content));
  xmlFree(content);
  out->SetString(text.bIsNull() ? u"" : text.pszGet());
  return 1;
}

// The pointer leads into the tree and is valid only until the value changes or the attribute is
// freed.
const char* CXmlAttribute::pszFirstText() noexcept {
  if (!m_pAttribute) return nullptr;
  for (xmlNodePtr child = m_pAttribute->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) return C(child->content);
  }
  return nullptr;
}

IXmlNamespace* CXmlAttribute::pNamespace() noexcept { return GetNamespace(); }

int32_t CXmlAttribute::bSetRawValue(const char* text) noexcept {
  SetRawValue(text);
  // Reports whether an attribute is bound afterwards: 0 means that an unbound object could not get
  // a detached one.
  return m_pAttribute ? 1 : 0;
}

int32_t CXmlAttribute::bSetValue(const CTypedValue* value) noexcept {
  if (!value) return 0;
  char* utf8 = pszAnyValueToUtf8(*value);
  // A value without a UTF-8 form is written as an empty text.
  SetRawValue(utf8 ? utf8 : "");
  xmlFree(utf8);
  return m_pAttribute ? 1 : 0;
}
