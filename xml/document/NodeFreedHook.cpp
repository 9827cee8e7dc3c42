#include "xml/document/NodeFreedHook.h"

#include <libxml/globals.h>
#include <libxml/tree.h>

#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

void OnXmlNodeFreed(xmlNodePtr node) {
  if (!node) return;
  // Declarations go with their element without a callback of their own.
  if (node->type == XML_ELEMENT_NODE) CXmlNamespace::OnElementFreed(node);
  // The document's own declarations (the xml prefix's) go with it.
  if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
    CXmlNamespace::OnDeclarationsFreed(reinterpret_cast<xmlDocPtr>(node)->oldNs);
  if (!node->_private) return;
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
      CXmlAttribute::OnAttributeFreed(reinterpret_cast<xmlAttrPtr>(node));
      break;
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      CXmlNode::OnNodeFreed(node);
      break;
    default:  // the document's pointer is cleared before it is freed
      break;
  }
}

thread_local bool tInstalled = false;

}  // namespace

void InstallNodeFreedHook() noexcept {
  if (tInstalled) return;
  tInstalled = true;
  xmlThrDefDeregisterNodeDefault(OnXmlNodeFreed);
  xmlDeregisterNodeDefault(OnXmlNodeFreed);
}
