// Parses arbitrary bytes as an XML document, walks the tree through the node
// interface and serialises it: never a crash or a leak.
#include <cstddef>
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlNode.h"

namespace {

void Walk(IXmlNode* node, int depth) {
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
    Walk(child, depth + 1);
    child->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CXmlDocument* document = CXmlDocument::pCreate();
  if (!document) return 0;
  const uint32_t flags = size > 0 && (data[0] & 1) ? kXmlParseHtml : 0;
  if (document->bParse(data, uint32_t(size), nullptr, nullptr, nullptr, flags, nullptr)) {
    for (int32_t i = 0;; ++i) {
      IXmlNode* node = document->pTopLevelNode(i);
      if (!node) break;
      Walk(node, 0);
      node->Release();
    }
    CRefString text;
    document->bBuildText(&text, nullptr, kXmlSaveIndent | kXmlSaveNoFinalLineBreak);
  }
  document->Release();
  return 0;
}
