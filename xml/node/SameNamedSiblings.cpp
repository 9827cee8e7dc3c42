// Same-named siblings: counted and indexed from the start of the owner's
// sibling list; provisional siblings made past the last one.
#include "xml/node/SameNamedSiblings.h"

#include <libxml/tree.h>

#include "common/errors/CXError.h"
#include "xml/component/XmlModule.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

}  // namespace

bool bIsSameNamed(const _xmlNode* node, const _xmlNode* item) noexcept {
  return item->type == node->type && bSameQualifiedName(C(node->name), node->ns, C(item->name), item->ns);
}

_xmlNode* pFirstSibling(_xmlNode* node) noexcept {
  if (node->parent) return node->parent->children;
  while (node->prev) node = node->prev;
  return node;
}

int32_t CSameNamedSiblings::nCount(bool includeProvisional, CXError* error) const noexcept {
  xmlNodePtr node = m_owner ? m_owner->pNode() : nullptr;
  if (!node) {
    RecordXmlError(error, kErrXmlNoItemNamed);
    return 0;
  }
  if ((m_owner->nState() == kXmlNodeProvisional && !includeProvisional) || !node->name) return 0;
  int32_t n = 0;
  for (xmlNodePtr item = pFirstSibling(node); item; item = item->next)
    if (bIsSameNamed(node, item)) ++n;
  return n;
}

CXmlNode* CSameNamedSiblings::pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept {
  xmlNodePtr node = m_owner ? m_owner->pNode() : nullptr;
  int32_t left = index;
  for (xmlNodePtr item = node && index >= 0 ? pFirstSibling(node) : nullptr; item; item = item->next)
    if (bIsSameNamed(node, item) && left-- == 0) return CXmlNode::pGetNodeObject(m_owner->pParentContext(), item, true);
  RecordXmlError(error, kErrXmlNoItemAtIndex, DecimalText(index + 1).c_str());
  CXmlNode* made = nullptr;
  int32_t madeIndex = 0;
  if (m_owner && m_owner->bCreateProvisionalSibling(&made, &madeIndex)) return made;
  if (!makeEmpty || (error && error->nLevel == kErrorLevelError)) return nullptr;
  return CXmlNode::pCreateUnbound();
}

bool CXmlNode::bCreateProvisionalSibling(CXmlNode** out, int32_t* index) noexcept {
  *out = nullptr;
  if (!m_pNode || m_pNode->type != XML_ELEMENT_NODE || m_nState == kXmlNodeProvisional || !m_pNode->name) return false;
  xmlNodePtr sibling = xmlNewDocNode(m_pNode->doc, m_pNode->ns, m_pNode->name, nullptr);
  if (!sibling) return false;
  if (!xmlAddSibling(m_pNode, sibling)) {
    xmlFreeNode(sibling);
    return false;
  }
  *index = 0;
  for (xmlNodePtr item = pFirstSibling(m_pNode); item && item != sibling; item = item->next)
    if (bIsSameNamed(m_pNode, item)) ++*index;
  *out = pGetNodeObject(m_pParent, sibling, true);
  if (*out) (*out)->m_nState = kXmlNodeProvisional;
  return *out != nullptr;
}
