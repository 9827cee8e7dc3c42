/*
 * Compiles an XPath expression once and runs it on documents or from single nodes, keeping the
 * last result for the getters. Both evaluation methods end in bRun, which drops the former result,
 * takes a reference on the document and builds a fresh context with the extra functions and the
 * registered namespaces. Context, result and document are kept together until ClearResult, and
 * bValid requires all three. Node-set items are found by pItem, and the tree's node or attribute
 * objects are then obtained for them.
 */
#include "xml/xpath/XmlXPathQuery.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <new>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNode.h"
#include "xml/xpath/XPathFunctions.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// libxml2's last message, as an error's parameter.
std::u16string LastXmlMessage() {
  // libxml2 keeps its last error until it is reset, so pCompile and bRun reset it before they
  // start; otherwise the message of an earlier failure could be reported. With no error the text
  // is empty.
  const xmlError* last = xmlGetLastError();
  std::string message = last && last->message ? last->message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return Utf8ToUtf16(message);
}

bool bIsNodeItem(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// The object of the item's parent element, when it has one.
CXmlNode* pParentObject(const xmlNode* item) {
  // An attribute's structure starts with the same fields as a node's, parent included, so this
  // serves both. The root element's parent is the document, which gives null.
  xmlNodePtr parent = item->parent;
  return parent && parent->type == XML_ELEMENT_NODE ? static_cast<CXmlNode*>(parent->_private) : nullptr;
}

}  // namespace

CXmlXPathQuery* CXmlXPathQuery::pCompile(const char* expression, CXError* error) noexcept {
  xmlResetLastError();
  xmlXPathCompExprPtr compiled = expression && *expression ? xmlXPathCompile(X(expression)) : nullptr;
  if (!compiled) {
    RecordXmlError(error, kErrXmlXPathCompile, LastXmlMessage().c_str());
    return nullptr;
  }
  auto* query = new (std::nothrow) CXmlXPathQuery(compiled);
  // The compiled expression passes to the query only when the object exists; without one it is
  // freed here.
  if (!query) xmlXPathFreeCompExpr(compiled);
  return query;
}

CXmlXPathQuery::~CXmlXPathQuery() {
  ClearResult();
  xmlXPathFreeCompExpr(m_pCompiled);
}

int32_t CXmlXPathQuery::AddRef() noexcept { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CXmlXPathQuery::Release() noexcept {
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

void CXmlXPathQuery::ClearResult() noexcept {
  // The context and a node-set result point into the document's tree, so the document's reference
  // is given up last. Setting the fields to null makes a second call harmless and bValid false.
  if (m_pContext) xmlXPathFreeContext(m_pContext);
  if (m_pResult) xmlXPathFreeObject(m_pResult);
  if (m_pDocument) m_pDocument->Release();
  m_pContext = nullptr;
  m_pResult = nullptr;
  m_pDocument = nullptr;
}

bool CXmlXPathQuery::bRun(CXmlDocument* document, _xmlNode* contextNode, CXError* error) noexcept {
  // Done before anything can fail, so a failed run leaves no older result to be read.
  ClearResult();
  if (!document) return false;
  document->AddRef();
  m_pDocument = document;
  xmlResetLastError();
  // A document without a tree gets no context and takes the error path below.
  m_pContext = document->pTree() ? xmlXPathNewContext(document->pTree()) : nullptr;
  if (m_pContext) {
    RegisterXmlXPathFunctions(m_pContext);
    // The context is new for each run, so the stored pairs are registered again each time. A pair
    // added after a run counts from the next one, and for a repeated prefix the last pair wins.
    for (const auto& [prefix, uri] : m_namespaces) xmlXPathRegisterNs(m_pContext, X(prefix.c_str()), X(uri.c_str()));
    // Relative paths then start at this node; absolute ones still start at the document's root.
    if (contextNode) m_pContext->node = contextNode;
    m_pResult = xmlXPathCompiledEval(m_pCompiled, m_pContext);
  }
  if (m_pResult) return true;
  RecordXmlError(error, kErrXmlXPathEvaluate, LastXmlMessage().c_str());
  // Also drops the context and the document reference taken above, once the message has been read.
  ClearResult();
  return false;
}

int32_t CXmlXPathQuery::bEvaluate(IXmlDocument* document, CXError* error) noexcept {
  return bRun(static_cast<CXmlDocument*>(document), nullptr, error) ? 1 : 0;
}

int32_t CXmlXPathQuery::bEvaluateOnNode(IXmlNode* node, CXError* error) noexcept {
  xmlNodePtr bound = node ? CXmlNode::pOf(node)->pNode() : nullptr;
  CXmlDocument* document = bound ? CXmlDocument::pOfTree(bound->doc) : nullptr;
  if (!document) {
    // bRun is not reached on this path, so the former result has to be dropped here.
    ClearResult();
    // Two cases meet here: the node object has no tree node (or is null), or its tree has no
    // document object.
    RecordXmlError(error, bound ? uint32_t(kErrXmlXPathEvaluate) : uint32_t(kErrXmlUnboundNode));
    return 0;
  }
  return bRun(document, bound, error) ? 1 : 0;
}

int32_t CXmlXPathQuery::bRegisterNamespace(const char* prefix, const char* uri) noexcept {
  if (!prefix || !*prefix || !uri || !*uri) return 0;
  // The method is noexcept, so an exception from building the strings or growing the vector would
  // end the program; it becomes a 0 result instead.
  try {
    m_namespaces.emplace_back(prefix, uri);
  } catch (...) {
    return 0;
  }
  return 1;
}

int32_t CXmlXPathQuery::bHasScalarResult() noexcept {
  if (!bValid()) return 0;
  const xmlXPathObjectType type = m_pResult->type;
  return type == XPATH_BOOLEAN || type == XPATH_NUMBER || type == XPATH_STRING;
}

int32_t CXmlXPathQuery::bGetScalarResult(CTypedValue* out) noexcept {
  if (!bValid() || !out) return 0;
  switch (m_pResult->type) {
    case XPATH_BOOLEAN:
      out->SetBoolean(m_pResult->boolval != 0);
      return 1;
    case XPATH_NUMBER:
      out->SetType(kTypeReal64);
      out->nSetRaw(&m_pResult->floatval);
      out->ClearMarkerBits();
      return 1;
    case XPATH_STRING: {
      const std::u16string text = Utf8ToUtf16(reinterpret_cast<const char*>(m_pResult->stringval));
      out->SetString(text.c_str());
      return 1;
    }
    default:
      return 0;
  }
}

_xmlNode* CXmlXPathQuery::pItem(int32_t index, bool attributes) const noexcept {
  // Scalar results, a null node set and negative indexes all count as "no such item".
  if (!bValid() || m_pResult->type != XPATH_NODESET || !m_pResult->nodesetval || index < 0) return nullptr;
  const xmlNodeSetPtr set = m_pResult->nodesetval;
  for (int i = 0; i < set->nodeNr; ++i) {
    xmlNodePtr item = set->nodeTab[i];
    // The type is read before anything else: a set may hold namespace nodes, which are a different
    // structure that shares the place of this field.
    const bool wanted = attributes ? item->type == XML_ATTRIBUTE_NODE : bIsNodeItem(item);
    // The index goes down on wanted items alone. For element A, a comment, an attribute and text
    // B, index 1 without attributes drops to 0 at A, passes over the next two and returns B.
    if (wanted && index-- == 0) return item;
  }
  return nullptr;
}

int32_t CXmlXPathQuery::nItems(bool attributes) const noexcept {
  // Counts by asking pItem for rising indexes until it gives null, so the count and the valid
  // indexes (0 to n - 1) follow the same filter. Each question walks the set from its start; keep
  // the count in a variable rather than asking again in a loop.
  int32_t n = 0;
  while (pItem(n, attributes)) ++n;
  return n;
}

int32_t CXmlXPathQuery::nNodeCount() noexcept { return nItems(false); }

int32_t CXmlXPathQuery::nAttributeCount() noexcept { return nItems(true); }

IXmlNode* CXmlXPathQuery::pNodeAt(int32_t index) noexcept {
  xmlNodePtr node = pItem(index, false);
  return node ? CXmlNode::pGetNodeObject(pParentObject(node), node, false) : nullptr;
}

IXmlNode* CXmlXPathQuery::pNodeInDocumentAt(int32_t index) noexcept {
  xmlNodePtr node = pItem(index, false);
  // A non-null item implies bValid, so m_pDocument is set here. Unlike pNodeAt, this passes the
  // document and not the parent's object.
  return node ? CXmlNode::pGetNodeObjectInDocument(m_pDocument, node) : nullptr;
}

IXmlAttribute* CXmlXPathQuery::pAttributeAt(int32_t index) noexcept {
  xmlNodePtr item = pItem(index, true);
  // pItem returned an item of type XML_ATTRIBUTE_NODE, which is what makes the cast to xmlAttrPtr
  // right.
  return item ? CXmlAttribute::pGetAttributeObject(pParentObject(item), reinterpret_cast<xmlAttrPtr>(item)) : nullptr;
}
