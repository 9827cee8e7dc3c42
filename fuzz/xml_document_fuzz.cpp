// Parses arbitrary bytes as an XML document, queries it with XPath, edits
// it, walks the tree through the node
// interface (attributes and namespaces too), reorders and reads through the
// attribute and child collections, and serialises it; namespace
// objects kept past the tree's end must then be unbound: never a crash or a
// leak. The first byte's low bits choose HTML, validation and entity
// substitution; external content can only come from a device root of its
// own, which stays empty.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "platform/DevicePaths.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/AttributeCollection.h"
#include "xml/node/ChildCollection.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"
#include "xml/xpath/XmlXPathQuery.h"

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

CTypedValue Position(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

// Reorders the first and last items of both collections, and reads a
// missing attribute and a missing child: the provisional items vanish again.
void ExerciseCollections(CXmlNode* node) {
  CAttributeCollection attributes(node);
  const int32_t nAttributes = attributes.nCount();
  attributes.nSwap(Position(1), Position(nAttributes), nullptr);
  attributes.nMove(Position(nAttributes), Position(1), nullptr);
  if (CXmlAttribute* made = attributes.pByName(u"fuzzmissing", 0, nullptr)) made->Release();
  CChildCollection children(node);
  const int32_t nChildren = children.nCount();
  children.nMove(Position(1), Position(nChildren), nullptr);
  children.nSwap(Position(nChildren), Position(1), nullptr);
  if (CXmlNode* made = children.pItemByKey(Position(nChildren + 1), nullptr)) made->Release();
  if (attributes.nCount() != nAttributes || children.nCount() != nChildren) __builtin_trap();
}

void Walk(IXmlNode* node, int depth, SKept& kept) {
  ExerciseCollections(CXmlNode::pOf(node));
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

// Queries on the tree: a few fixed ones, the component's own functions
// among them, and one made of the input's first bytes.
void Query(CXmlDocument* document, const uint8_t* data, size_t size) {
  static const char* const kExpressions[] = {
      "//*", "//@*", "count(//*)", "//*[1]/text()", "string(/*)", "max(//@*)", "min(//*)",
      "equal(name(/*), 'a')", "start(string(/*), 'x', 0)", "compare(local-name(/*), 'b')", "//*[@a]/..",
  };
  std::vector<std::string> expressions(std::begin(kExpressions), std::end(kExpressions));
  expressions.emplace_back(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
  for (const std::string& expression : expressions) {
    CXmlXPathQuery* query = CXmlXPathQuery::pCompile(expression.c_str(), nullptr);
    if (!query) continue;
    query->bRegisterNamespace("p", "urn:p");
    if (query->bEvaluate(document, nullptr)) {
      CTypedValue value;
      query->bGetScalarResult(&value);
      for (int32_t i = 0; i < query->nNodeCount() && i < 8; ++i)
        if (IXmlNode* node = query->pNodeAt(i)) node->Release();
      for (int32_t i = 0; i < query->nAttributeCount() && i < 8; ++i)
        if (IXmlAttribute* attribute = query->pAttributeAt(i)) attribute->Release();
    }
    query->Release();
  }
}

// Edits the root: a child added and renamed, an attribute set, the first
// child moved into its own subtree (refused) and after the added one,
// then deleted: the tree stays whole.
void Edit(CXmlDocument* document) {
  IXmlNode* root = document->pTopLevelNode(0);
  if (!root) return;
  IXmlNode* added = nullptr;
  if (root->bAddChild("fuzzadded", "t", &added) && added) {
    added->bSetAttribute("k", "v");
    added->bSetName("fuzzrenamed");
    if (IXmlNode* first = root->pChild(0)) {
      if (added->bAppendNode(root, 1, nullptr)) __builtin_trap();  // a node into its own subtree
      added->bAppendNode(first, 0, nullptr);
      first->Release();
    }
    CChildCollection children(CXmlNode::pOf(root));
    children.nMove(Position(1), Position(children.nCount()), nullptr);
    added->bDelete();
    added->Release();
  }
  root->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CXmlDocument* document = CXmlDocument::pCreate();
  if (!document) return 0;
  static const bool bRooted = [] {
    char folder[] = "/tmp/kp-xml-fuzz-XXXXXX";
    if (mkdtemp(folder)) platform::SetDeviceRoot(folder);
    return true;
  }();
  (void)bRooted;
  const uint32_t flags = size > 0 ? data[0] & (kXmlParseValidate | kXmlParseHtml | kXmlParseEntities) : 0;
  SKept kept;
  if (document->bParse(data, uint32_t(size), nullptr, nullptr, nullptr, flags, nullptr)) {
    for (int32_t i = 0;; ++i) {
      IXmlNode* node = document->pTopLevelNode(i);
      if (!node) break;
      Walk(node, 0, kept);
      node->Release();
    }
    Query(document, data, size);
    Edit(document);
    Query(document, data, size);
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
