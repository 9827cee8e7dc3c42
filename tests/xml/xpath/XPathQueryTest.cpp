// XPath queries reached through the shared manager, on a document with a
// default and a prefixed namespace: each expression of the table gives
// the same nodes, attributes and values as lxml's xpath() on the same text.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "xml/component/XmlManager.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNode.h"
#include "xml/xpath/XmlXPathQuery.h"

namespace {

// Each query is compiled through the manager, given its prefixes where it uses any, evaluated on
// this small document and then read. OwnAnswer and ScalarLine flatten a result into one line of
// text, so node sets, numbers, strings and booleans all compare as strings. For the first test
// LxmlAnswer runs a Python script that prints the same line format, so a change to the format has
// to be made on both sides. The other tests compare with fixed answers, error codes, node counts
// and object identity.
const char kDocument[] =
    "<?xml version=\"1.0\"?>\n"
    "<shop xmlns=\"urn:shop\" xmlns:p=\"urn:price\" open=\"yes\">"
    "<item id=\"1\" kind=\"book\"><name>Été</name><p:cost>12.5</p:cost></item>"
    "<item id=\"2\" kind=\"pen\"><name>ete</name><p:cost>-3</p:cost></item>"
    "<item id=\"3\"><name>Zoo</name><p:cost>x</p:cost><![CDATA[raw]]></item>"
    "<!-- note --></shop>";

// Results as one line: node paths, "@name=value" attributes, or a scalar.
std::string Line(const std::string& kind, const std::string& items) { return kind + ":" + items; }

// The format equals the script's '%.6g', so 3.0 reads "3" and 12.5 reads "12.5" on both sides. NaN
// is spelled out because printf's own spelling of it differs between libraries and may carry a
// sign.
std::string Number(double value) {
  if (std::isnan(value)) return "NaN";
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// lxml's answer for the expression on the same text, prefixes s and p bound.
std::string LxmlAnswer(const std::string& expression) {
  // mkstemp replaces the six X's in place, which is why this is a writable array and not a pointer
  // to a literal.
  char path[] = "/tmp/xpath_doc_XXXXXX";
  const int fd = mkstemp(path);
  // The size leaves out the literal's closing NUL, which is not part of the XML. "no file" has no
  // kind prefix, so it cannot equal a line built by OwnAnswer.
  if (fd < 0 || write(fd, kDocument, sizeof kDocument - 1) != ssize_t(sizeof kDocument - 1)) return "no file";
  close(fd);
  // lxml returns attribute values and texts alike as kinds of str, so is_attribute has to be
  // tested before the str check. A text is named by its parent's path plus /text(), and comments
  // are skipped because the query hands out no node for them.
  const std::string script =
      "import sys, math\n"
      "from lxml import etree\n"
      "t = etree.parse(sys.argv[1])\n"
      "r = t.xpath(sys.argv[2], namespaces={'s': 'urn:shop', 'p': 'urn:price'})\n"
      "def num(v):\n"
      "  return 'NaN' if math.isnan(v) else '%.6g' % v\n"
      "if isinstance(r, bool): print('boolean:' + str(r).lower())\n"
      "elif isinstance(r, float): print('number:' + num(r))\n"
      "elif isinstance(r, str): print('string:' + r)\n"
      "else:\n"
      "  out = []\n"
      "  for x in r:\n"
      "    if isinstance(x, etree._Comment): continue\n"
      "    if getattr(x, 'is_attribute', False): out.append('@' + x.attrname + '=' + x)\n"
      "    elif isinstance(x, str): out.append(t.getpath(x.getparent()) + '/text()')\n"
      "    else: out.append(t.getpath(x))\n"
      "  print('nodes:' + ' '.join(out))\n";
  const std::string command = "/usr/bin/python3 -c \"$XPATH_SCRIPT\" " + std::string(path) + " '" + expression + "'";
  // Set before popen, because the child takes its copy of the environment when it starts. Passing
  // the script this way spares its quotes and line breaks any escaping in the command.
  setenv("XPATH_SCRIPT", script.c_str(), 1);
  std::string answer;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) answer += buffer;
    // Waits for python to end, so the document file is no longer needed when it is unlinked below.
    pclose(pipe);
  }
  unlink(path);
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

std::string ScalarLine(IXmlXPathQuery* query) {
  CTypedValue value;
  if (!query->bGetScalarResult(&value)) return "no scalar";
  // The value's type picks the line's prefix, matching the script's boolean, number and string
  // cases; whatever is neither boolean nor real is read as text.
  switch (value.nLowType()) {
    case kTypeBoolean: {
      int32_t flag = 0;
      value.nGetInt32(&flag);
      return Line("boolean", flag ? "true" : "false");
    }
    case kTypeReal64: {
      double number = 0;
      // Copying the bytes makes no assumption about the alignment of the value's storage.
      std::memcpy(&number, value.pData(), sizeof number);
      return Line("number", Number(number));
    }
    default: {
      CRefString text;
      // A null text pointer is turned into an empty one below, so an empty string result reads
      // "string:".
      value.nGetRefString(&text);
      return Line("string", Utf16ToUtf8(text.pszGet() ? text.pszGet() : u""));
    }
  }
}

// Our answer: node paths in document order (elements, texts, CDATA), then
// the attributes, as lxml lists them.
std::string OwnAnswer(IXmlXPathQuery* query) {
  // Must come first: a scalar result is read through another call and has no nodes to list.
  if (query->bHasScalarResult()) return ScalarLine(query);
  std::string items;
  for (int32_t i = 0; i < query->nNodeCount(); ++i) {
    IXmlNode* node = query->pNodeAt(i);
    xmlNodePtr bound = CXmlNode::pOf(node)->pNode();
    xmlChar* nodePath = xmlGetNodePath(bound->type == XML_ELEMENT_NODE ? bound : bound->parent);
    items += (items.empty() ? "" : " ") + std::string(reinterpret_cast<char*>(nodePath)) +
             (bound->type == XML_ELEMENT_NODE ? "" : "/text()");
    // xmlGetNodePath returns allocated memory that the caller frees, here after the path has been
    // copied into items.
    xmlFree(nodePath);
    node->Release();
  }
  // Attributes follow all the nodes, whatever their place in the document. That agrees with lxml's
  // document order as long as no expression in the table selects both kinds. "//@id" gives
  // "nodes:@id=1 @id=2 @id=3".
  for (int32_t i = 0; i < query->nAttributeCount(); ++i) {
    IXmlAttribute* attribute = query->pAttributeAt(i);
    const char* text = attribute->pszFirstText();
    items += (items.empty() ? "@" : " @") + std::string(attribute->pszName()) + "=" + (text ? text : "");
    attribute->Release();
  }
  return Line("nodes", items);
}

struct Released {
  void operator()(CXmlManager* m) const { m->Release(); }
  void operator()(CXmlDocument* d) const { d->Release(); }
  void operator()(IXmlXPathQuery* q) const { q->Release(); }
};

// Gives every test a freshly parsed document. A failed assertion in SetUp keeps the test body from
// running, so the tests use document_ without checking it.
class XPathQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CXError error;
    document_.reset(static_cast<CXmlDocument*>(manager_->pParseBuffer(kDocument, sizeof kDocument - 1, 0, &error)));
    ASSERT_TRUE(document_);
  }
  // A refused expression comes back as an empty pointer with the reason in error. The converted
  // text is a local that outlives the call.
  std::unique_ptr<IXmlXPathQuery, Released> Compile(const char* expression, CXError* error) {
    const std::u16string wide = Utf8ToUtf16(expression);
    return std::unique_ptr<IXmlXPathQuery, Released>(manager_->pCompileQuery(wide.c_str(), error));
  }
  // Declared before document_, so it is ready when SetUp parses and is released only after the
  // document.
  std::unique_ptr<CXmlManager, Released> manager_{pGetXmlManager()};
  std::unique_ptr<CXmlDocument, Released> document_;
};

TEST_F(XPathQueryTest, GivesTheNodesAndValuesLxmlGives) {
  // XPath 1.0 has no default namespace, so even the unprefixed elements of the document need the s
  // prefix. The sum covers the two items with a kind, 12.5 + -3 = 9.5. In the p:cost > 0 row only
  // id 1 remains, since -3 is too small and "x" converts to NaN, which compares false.
  const char* const kExpressions[] = {
      "/s:shop/s:item",                       // a node set in a default namespace
      "//s:item[@kind]/s:name",               // a predicate on an attribute
      "//s:item[2]/p:cost",                   // a prefixed namespace and a position
      "//@id",                                // attributes
      "/s:shop/@*",                           // the root's attributes
      "//s:name/text()",                      // text nodes
      "//s:item[3]/text()",                   // a CDATA section
      "count(//s:item)",                      // a number
      "sum(//s:item[@kind]/p:cost)",          // arithmetic over nodes
      "string(//s:item[1]/s:name)",           // a string
      "//s:item[last()]/@id = '3'",           // a boolean
      "boolean(//s:missing)",                 // false
      "/s:shop/comment()",                    // a comment only: no node for us
      "//s:item[p:cost > 0]/@id",             // number comparison on prefixed children
      "concat(name(/*), '-', local-name(//p:cost))",
  };
  for (const char* expression : kExpressions) {
    SCOPED_TRACE(expression);
    CXError error;
    auto query = Compile(expression, &error);
    ASSERT_TRUE(query);
    // Bound after compiling but before evaluating, which is when prefixes are looked up: an
    // unbound one compiles and then fails, as the //q:item row further down shows.
    ASSERT_TRUE(query->bRegisterNamespace("s", "urn:shop"));
    ASSERT_TRUE(query->bRegisterNamespace("p", "urn:price"));
    ASSERT_TRUE(query->bEvaluate(document_.get(), &error));
    EXPECT_EQ(OwnAnswer(query.get()), LxmlAnswer(expression));
  }
}

TEST_F(XPathQueryTest, ExtensionFunctionsCompareTextsAsTheLanguageDoes) {
  struct Row {
    const char* expression;
    const char* answer;
  };
  // Without a third argument case and accents are ignored; 0 makes both count, so 'Été' no longer
  // equals 'ete'. For max and min the cost "x" is passed over instead of turning the result into
  // NaN, and an empty node set gives 0. The rows use local-name() because no prefix is registered
  // here.
  const Row kRows[] = {
      {"equal('Été', 'ete')", "boolean:true"},
      {"equal('Été', 'ete', 0)", "boolean:false"},
      {"equal('ABC', 'abc', 1)", "boolean:true"},
      {"start('abc', '')", "boolean:true"},
      {"start('Été long', 'ETE')", "boolean:true"},
      {"start('ab', 'abc', 0)", "boolean:false"},
      {"compare('a', 'b', 0) < 0", "boolean:true"},
      {"compare('b', 'a', 0) > 0", "boolean:true"},
      {"compare('Zoo', 'zoo')", "number:0"},
      {"max(//*[local-name()='cost'])", "number:12.5"},
      {"min(//*[local-name()='cost'])", "number:-3"},
      {"min(//*[local-name()='missing'])", "number:0"},
      {"max(//@id)", "number:3"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.expression);
    CXError error;
    auto query = Compile(row.expression, &error);
    ASSERT_TRUE(query);
    ASSERT_TRUE(query->bEvaluate(document_.get(), &error));
    EXPECT_EQ(OwnAnswer(query.get()), row.answer);
  }
}

TEST_F(XPathQueryTest, RefusesBadExpressionsUnboundPrefixesAndWrongArguments) {
  struct Row {
    const char* expression;
    uint32_t compileError;  // 0: compiles
    uint32_t evaluationError;
  };
  // Syntax errors are caught when compiling. An unknown prefix, a wrong number of arguments or an
  // argument of the wrong type shows only when the expression is evaluated.
  const Row kRows[] = {
      {"//item[", kErrXmlXPathCompile, 0},
      {"", kErrXmlXPathCompile, 0},
      {"1 +", kErrXmlXPathCompile, 0},
      {"//q:item", 0, kErrXmlXPathEvaluate},
      {"equal('a')", 0, kErrXmlXPathEvaluate},
      {"equal('a', 'b', 'c')", 0, kErrXmlXPathEvaluate},
      {"equal(1, 'b')", 0, kErrXmlXPathEvaluate},
      {"max('x')", 0, kErrXmlXPathEvaluate},
      {"min()", 0, kErrXmlXPathEvaluate},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.expression);
    CXError error;
    auto query = Compile(row.expression, &error);
    if (row.compileError) {
      EXPECT_FALSE(query);
      EXPECT_EQ(error.nCode, int32_t(row.compileError));
      continue;
    }
    ASSERT_TRUE(query);
    EXPECT_FALSE(query->bEvaluate(document_.get(), &error));
    EXPECT_EQ(error.nCode, int32_t(row.evaluationError));
    // A failed evaluation leaves neither nodes nor a scalar to read.
    EXPECT_EQ(query->nNodeCount(), 0);
    EXPECT_FALSE(query->bHasScalarResult());
  }
}

TEST_F(XPathQueryTest, KeepsOneObjectPerNodeAndFollowsTheLastDocument) {
  CXError error;
  auto query = Compile("//*[local-name()='item']", &error);
  ASSERT_TRUE(query && query->bEvaluate(document_.get(), &error));
  EXPECT_EQ(query->nNodeCount(), 3);
  EXPECT_EQ(query->nAttributeCount(), 0);
  // The index counts from 0, so this is the item with id 2. The three calls return the same object
  // but each adds a reference, hence the three releases below.
  IXmlNode* first = query->pNodeAt(1);
  IXmlNode* again = query->pNodeAt(1);
  IXmlNode* inDocument = query->pNodeInDocumentAt(1);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, inDocument);
  // One past the last of three nodes gives null rather than an error.
  EXPECT_EQ(query->pNodeAt(3), nullptr);
  // From a node: the context node is that item.
  auto relative = Compile("string(@id)", &error);
  ASSERT_TRUE(relative && relative->bEvaluateOnNode(first, &error));
  EXPECT_EQ(ScalarLine(relative.get()), "string:2");
  first->Release();
  again->Release();
  inDocument->Release();
  // A second document replaces the first one's result.
  std::unique_ptr<CXmlDocument, Released> other(
      static_cast<CXmlDocument*>(manager_->pParseBuffer("<a><item/></a>", 14, 0, &error)));
  // The compiled query is used again as it is; the count drops from 3 to 1 because the old result
  // is replaced, not added to.
  ASSERT_TRUE(query->bEvaluate(other.get(), &error));
  EXPECT_EQ(query->nNodeCount(), 1);
  // A null document is refused, and the refusal also clears the result of the evaluation before
  // it.
  EXPECT_FALSE(query->bEvaluate(nullptr, &error));
  EXPECT_EQ(query->nNodeCount(), 0);
}

}  // namespace
