#pragma once
// The XPath query object: one compiled XPath 1.0 expression and the result
// of its last evaluation on a document (or from a node of one). Node-set
// results come back as the node and attribute objects of the tree, in
// document order; other node kinds in the set are skipped.
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xml/document/XmlNativeInterfaces.h"

struct _xmlXPathCompExpr;
struct _xmlXPathContext;
struct _xmlXPathObject;
struct _xmlNode;
class CXmlDocument;

enum : uint32_t {
  kErrXmlXPathCompile = 40108,   // parameter: libxml2's message
  kErrXmlXPathEvaluate = 40109,  // parameter: libxml2's message
};

class CXmlXPathQuery final : public IXmlXPathQuery {
 public:
  // The query of the UTF-8 expression with one reference, or null with
  // error 40108.
  static CXmlXPathQuery* pCompile(const char* expression, CXError* error) noexcept;

  int32_t nVersion() noexcept override { return 1; }
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t bEvaluate(IXmlDocument* document, CXError* error) noexcept override;
  int32_t bHasScalarResult() noexcept override;
  int32_t bGetScalarResult(CTypedValue* out) noexcept override;
  int32_t nNodeCount() noexcept override;
  IXmlNode* pNodeAt(int32_t index) noexcept override;
  int32_t nAttributeCount() noexcept override;
  IXmlAttribute* pAttributeAt(int32_t index) noexcept override;
  IXmlNode* pNodeInDocumentAt(int32_t index) noexcept override;
  int32_t bEvaluateOnNode(IXmlNode* node, CXError* error) noexcept override;
  int32_t bRegisterNamespace(const char* prefix, const char* uri) noexcept override;

  void ClearResult() noexcept;

 private:
  explicit CXmlXPathQuery(_xmlXPathCompExpr* compiled) noexcept : m_pCompiled(compiled) {}
  ~CXmlXPathQuery();
  bool bValid() const noexcept { return m_pContext && m_pResult && m_pDocument; }
  bool bRun(CXmlDocument* document, _xmlNode* contextNode, CXError* error) noexcept;
  // The index-th item of a node-set result that is (or is not) an attribute.
  _xmlNode* pItem(int32_t index, bool attributes) const noexcept;
  int32_t nItems(bool attributes) const noexcept;

  std::atomic<int32_t> m_nRefs{1};
  _xmlXPathCompExpr* m_pCompiled;
  _xmlXPathContext* m_pContext = nullptr;
  _xmlXPathObject* m_pResult = nullptr;
  CXmlDocument* m_pDocument = nullptr;  // counted
  std::vector<std::pair<std::string, std::string>> m_namespaces;
};
