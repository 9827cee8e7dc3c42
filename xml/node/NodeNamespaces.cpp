// A node's own namespace and the declarations added to it.
#include <libxml/tree.h>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

// Moves the last declaration of the element's list in front of `before`.
void MoveLastBefore(xmlNodePtr element, xmlNsPtr made, xmlNsPtr before) {
  xmlNsPtr* link = &element->nsDef;
  while (*link && *link != made) link = &(*link)->next;
  if (!*link) return;
  *link = made->next;
  xmlNsPtr* at = &element->nsDef;
  while (*at && *at != before) at = &(*at)->next;
  made->next = *at;
  *at = made;
}

}  // namespace

bool CXmlNode::bAddNamespace(CXmlNamespace* ns, CXError* error, _xmlNs* before) noexcept {
  xmlNodePtr element = pNodeOrError(error);
  if (!element) return false;
  xmlNsPtr source = ns ? ns->pDeclarationOrError(error) : nullptr;
  if (!ns) RecordXmlError(error, kErrXmlUnboundNamespace);
  if (!source) return false;
  if (element->type != XML_ELEMENT_NODE) {
    RecordXmlError(error, kErrXmlChildOfText);
    return false;
  }
  xmlNsPtr made = xmlNewNs(element, source->href, source->prefix);
  if (!made) {
    const char* uri = reinterpret_cast<const char*>(source->href);
    RecordXmlError(error, kErrXmlPrefixAlreadyDeclared, Utf8ToUtf16(uri ? uri : "").c_str());
    return false;
  }
  if (before) MoveLastBefore(element, made, before);
  ns->Bind(made);
  Confirm();
  return true;
}

CXmlNamespace* CXmlNode::GetNamespace() const noexcept {
  const bool element = m_pNode && m_pNode->type == XML_ELEMENT_NODE;
  return CXmlNamespace::pGetNamespaceObject(element ? m_pNode->ns : nullptr);
}

const char* CXmlNode::pszNamespaceUri() const noexcept {
  const bool element = m_pNode && m_pNode->type == XML_ELEMENT_NODE;
  return element && m_pNode->ns ? reinterpret_cast<const char*>(m_pNode->ns->href) : nullptr;
}
