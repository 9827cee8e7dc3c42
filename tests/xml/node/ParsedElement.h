// Test support for the node collections: a document parsed from text with
// its root element at hand, its libxml2 serialisation, and collection keys.
#pragma once

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlNode.h"

namespace xmlnodetest {

struct Parsed {
  explicit Parsed(const std::string& text) {
    EXPECT_TRUE(doc->bParse(text.data(), uint32_t(text.size()), nullptr, nullptr, nullptr, 0, nullptr));
    root = CXmlNode::pOf(doc->pTopLevelNode(0));
  }
  ~Parsed() {
    if (root) root->Release();
    doc->Release();
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
  std::string Dump() const {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, root->pNode()->doc, root->pNode(), 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return out;
  }
  CXmlDocument* doc = CXmlDocument::pCreate();
  CXmlNode* root = nullptr;
};

inline CTypedValue Position(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

inline CTypedValue Name(const char16_t* name) {
  CTypedValue v;
  v.SetString(name);
  return v;
}

}  // namespace xmlnodetest
