/*
 * Gives a node a namespace by URI, reusing a declaration in scope or adding one under a generated
 * prefix, and folds an element's own prefixed declaration into an outer one for the same URI.
 * Folding redirects the references in the element's subtree before it unlinks and frees the
 * declaration.
 */
#include "xml/node/NamespaceFixups.h"

#include <libxml/tree.h>

#include <cstdint>

#include "xml/node/XmlNamespace.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// "%d" filled with the number; any other directive makes the format unusable.
bool bFillNumberFormat(const char* format, int32_t number, std::string* out) {
  out->clear();
  bool filled = false;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out->push_back(*p);
    } else if (p[1] == '%') {
      out->push_back('%');
      ++p;
    } else if (p[1] == 'd' && !filled) {
      *out += std::to_string(number);
      filled = true;
      ++p;
    } else {
      return false;
    }
  }
  // Without a number each attempt would yield the same prefix, so such a format fails. "ns%d" with
  // 3 gives "ns3".
  return filled;
}

// Every reference to `from` in the node, its attributes and descendants
// becomes `to`.
void ReplaceNamespace(xmlNodePtr node, xmlNsPtr from, xmlNsPtr to) {
  // Covers the given node and its following siblings, so callers pass a first child to stay within
  // one element.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (node->ns == from) node->ns = to;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
      if (attribute->ns == from) attribute->ns = to;
    ReplaceNamespace(node->children, from, to);
  }
}

// The outer declaration of the URI with a prefix other than the own one's.
xmlNsPtr pOuterDeclaration(xmlNodePtr parent, const xmlNs* own) {
  if (!parent || parent->type != XML_ELEMENT_NODE) return nullptr;
  // Searching from the parent keeps the element's own declaration out of the result.
  xmlNsPtr outer = xmlSearchNsByHref(parent->doc, parent, own->href);
  // A default declaration is refused because attributes cannot take their namespace from it.
  return outer && outer->prefix ? outer : nullptr;
}

}  // namespace

std::string MakeFreshPrefix(const _xmlNode* node, const char* format) {
  std::string prefix;
  if (!format) return prefix;
  // With ns1 and ns2 in scope the answer is ns3; without a node the first candidate wins.
  for (int32_t n = 1; n < 1000000; ++n) {
    if (!bFillNumberFormat(format, n, &prefix)) return {};
    if (!node || !xmlSearchNs(node->doc, const_cast<xmlNodePtr>(node), X(prefix.c_str()))) return prefix;
  }
  return {};
}

_xmlNode* EnsureNamespace(_xmlNode* node, const char* uri) {
  if (!node || !uri || !*uri) return node;
  const bool attribute = node->type == XML_ATTRIBUTE_NODE;
  xmlNodePtr element = attribute ? node->parent : node;
  if (!element || element->type != XML_ELEMENT_NODE) return node;
  xmlNsPtr ns = xmlSearchNsByHref(element->doc, element, X(uri));
  // A default declaration cannot serve an attribute, nor an element for which a different default
  // is in scope; a prefixed one is then added.
  if (ns && !ns->prefix && (attribute || ns != xmlSearchNs(element->doc, element, nullptr))) ns = nullptr;
  if (!ns) {
    const std::string prefix = MakeFreshPrefix(element, "ns%d");
    ns = prefix.empty() ? nullptr : xmlNewNs(element, X(uri), X(prefix.c_str()));
  }
  if (ns) xmlSetNs(node, ns);
  return node;
}

void CollapseNamespaceDeclaration(_xmlNode* node) {
  if (!node || node->type != XML_ELEMENT_NODE) return;
  xmlNsPtr own = node->ns;
  if (!own || !own->prefix || !own->href) return;
  // If an ancestor declares the namespace, the search ends at null and nothing is changed.
  xmlNsPtr* link = &node->nsDef;
  while (*link && *link != own) link = &(*link)->next;
  xmlNsPtr outer = *link ? pOuterDeclaration(node->parent, own) : nullptr;
  if (!outer) return;
  node->ns = outer;
  for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
    if (attribute->ns == own) attribute->ns = outer;
  ReplaceNamespace(node->children, own, outer);
  *link = own->next;
  own->next = nullptr;
  CXmlNamespace::OnDeclarationsFreed(own);
  xmlFreeNs(own);
}
