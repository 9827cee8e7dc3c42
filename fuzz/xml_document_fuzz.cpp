// Parses arbitrary bytes as an XML document, walks the tree through the node
// interface (attributes and namespaces too) and serialises it; namespace
// objects kept past the tree's end must then be unbound: never a crash or a
// leak.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

struct SKept {
  std::vector<IXmlAttribute*> attributes;
  std::vector<IXmlNamespace*> namespaces;
};

void WalkAttributes(IXmlNode* node, SKept& kept) {
  for (int32_t i = 0;; ++i) {
    IXmlAttribute* attribute = node->pAttributeAt(i);
    if (!attribute) break;
    CTypedValue value;
    attribute->bGetValue(&value);
    attribute->pszFirstText();
    IXmlNamespace* ns = attribute->pNamespace();
    if (ns) kept.namespaces.push_back(ns);
    kept.attributes.push_back(attribute);
  }
  if (IXmlNamespace* own = node->pOwnNamespace()) {
    if (own->pszPrefix() && !node->bSetNamespace(own)) own->pszUri();
    kept.namespaces.push_back(own);
  }
}

void Walk(IXmlNode* node, int depth, SKept& kept) {
  WalkAttributes(node, kept);
  CRefString text;
  node->bGetText(&text, 0);
  CTypedValue source;
  node->bGetXmlSource(&source);
  node->pszAttribute("a");
  node->pszFirstText();
  if (depth > 32) return;
  for (int32_t i = 0;; ++i) {
    IXmlNode* child = node->pChild(i);
    if (!child) break;
    Walk(child, depth + 1, kept);
    child->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CXmlDocument* document = CXmlDocument::pCreate();
  if (!document) return 0;
  const uint32_t flags = size > 0 && (data[0] & 1) ? kXmlParseHtml : 0;
  SKept kept;
  if (document->bParse(data, uint32_t(size), nullptr, nullptr, nullptr, flags, nullptr)) {
    for (int32_t i = 0;; ++i) {
      IXmlNode* node = document->pTopLevelNode(i);
      if (!node) break;
      Walk(node, 0, kept);
      node->Release();
    }
    CRefString text;
    document->bBuildText(&text, nullptr, kXmlSaveIndent | kXmlSaveNoFinalLineBreak);
  }
  document->Release();
  // Attribute objects hold the tree through their element; once they are
  // gone the tree is freed, and namespace objects must have let go of it.
  for (IXmlAttribute* attribute : kept.attributes) attribute->Release();
  for (IXmlNamespace* ns : kept.namespaces) {
    if (ns->pszUri()) __builtin_trap();
    ns->Release();
  }
  return 0;
}
