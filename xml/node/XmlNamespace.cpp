// Namespace objects: binding to declarations, detached declarations of
// their own, and the prefix and URI.
#include "xml/node/XmlNamespace.h"

#include <libxml/tree.h>

#include <new>

#include "xml/component/XmlModule.h"
#include "xml/text/XmlText.h"

namespace {

// Links one counted object to one libxml2 namespace declaration, through m_pDeclaration on one
// side and _private on the other, with Bind and Unbind keeping both in step. m_bOwned tells a
// detached declaration, which Unbind frees, from one that belongs to a tree and is merely let go.
// The setters and Assign make owned declarations when they need one, and OnDeclarationsFreed must
// run while the list can still be read.
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

// The caller gets a reference to the existing or the new object, or null when memory runs out.
CXmlNamespace* CXmlNamespace::pGetNamespaceObject(_xmlNs* declaration) noexcept {
  if (declaration && declaration->_private) {
    auto* existing = static_cast<CXmlNamespace*>(declaration->_private);
    existing->AddRef();
    return existing;
  }
  return new (std::nothrow) CXmlNamespace(declaration);
}

void CXmlNamespace::OnDeclarationsFreed(_xmlNs* list) noexcept {
  // Reading ns->next after Unbind relies on listed declarations not being owned by their objects,
  // since Unbind frees an owned one.
  for (xmlNsPtr ns = list; ns; ns = ns->next) {
    if (auto* object = static_cast<CXmlNamespace*>(ns->_private)) object->Unbind();
  }
}

void CXmlNamespace::OnElementFreed(_xmlNode* element) noexcept { OnDeclarationsFreed(element->nsDef); }

_xmlNs* CXmlNamespace::pDeclarationOrError(CXError* error) const noexcept {
  if (!m_pDeclaration) RecordXmlError(error, kErrXmlUnboundNamespace);
  return m_pDeclaration;
}

// Leaves m_bOwned false, so a caller that hands over ownership must set the flag after this call.
void CXmlNamespace::Bind(_xmlNs* declaration) noexcept {
  if (declaration == m_pDeclaration) return;
  Unbind();
  if (!declaration) return;
  if (auto* other = static_cast<CXmlNamespace*>(declaration->_private); other && other != this) other->Unbind();
  m_pDeclaration = declaration;
  declaration->_private = this;
}

void CXmlNamespace::Unbind() noexcept {
  xmlNsPtr declaration = m_pDeclaration;
  // Cleared first, so the object no longer refers to the declaration when it is freed below.
  m_pDeclaration = nullptr;
  if (!declaration) return;
  declaration->_private = nullptr;
  if (m_bOwned) xmlFreeNs(declaration);
  // Reset so that a tree's declaration bound next is not freed by this object.
  m_bOwned = false;
}

bool CXmlNamespace::bEnsureDeclaration() noexcept {
  if (m_pDeclaration) return true;
  // Without an element, xmlNewNs puts the declaration in no list, so nothing but this object would
  // free it.
  xmlNsPtr ns = xmlNewNs(nullptr, nullptr, nullptr);  // detached
  if (!ns) return false;
  Bind(ns);
  m_bOwned = true;
  return true;
}

// On a declaration that belongs to a tree this changes the prefix for every node that refers to
// it.
void CXmlNamespace::SetPrefix(const char* prefix) noexcept {
  if (!bEnsureDeclaration()) return;
  xmlFree(const_cast<xmlChar*>(m_pDeclaration->prefix));
  // An empty prefix is stored as null, which is how libxml2 marks a default namespace. SetUri
  // differs: it keeps an empty URI as an empty string.
  m_pDeclaration->prefix = prefix && *prefix ? xmlStrdup(X(prefix)) : nullptr;
}

void CXmlNamespace::SetUri(const char* uri) noexcept {
  if (!bEnsureDeclaration()) return;
  xmlFree(const_cast<xmlChar*>(m_pDeclaration->href));
  m_pDeclaration->href = uri ? xmlStrdup(X(uri)) : nullptr;
}

void CXmlNamespace::Assign(const CXmlNamespace& other) noexcept {
  // Going on with itself would unbind the source before it is copied.
  if (&other == this) return;
  Unbind();
  if (!other.m_pDeclaration) return;
  // A copy keeps later changes to either object apart. If the other is unbound or the copy fails,
  // this object ends up unbound.
  xmlNsPtr copy = xmlCopyNamespace(other.m_pDeclaration);
  if (!copy) return;
  Bind(copy);
  m_bOwned = true;
}

const char* CXmlNamespace::pszPrefix() noexcept { return m_pDeclaration ? C(m_pDeclaration->prefix) : nullptr; }
const char* CXmlNamespace::pszUri() noexcept { return m_pDeclaration ? C(m_pDeclaration->href) : nullptr; }

void CXmlNamespace::GetPrefix(CRefString* out) const noexcept {
  AssignXmlText(out, m_pDeclaration ? reinterpret_cast<const char*>(m_pDeclaration->prefix) : nullptr);
}

void CXmlNamespace::GetUri(CRefString* out) const noexcept {
  AssignXmlText(out, m_pDeclaration ? reinterpret_cast<const char*>(m_pDeclaration->href) : nullptr);
}
