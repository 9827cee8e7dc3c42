/*
 * Implements extra XPath functions on libxml2's value stack. During an evaluation libxml2 calls a
 * wrapper with the argument count; the arguments lie on the stack with the last on top, so they
 * are popped in reverse. CompareTexts and Extreme check count and types, free what they pop and
 * push one result, or raise an XPath error and push nothing. The functions must be registered in a
 * context before an expression using them is evaluated there.
 */
#include "xml/xpath/XPathFunctions.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <string>

#include "common/text/TextCompare.h"
#include "common/text/Utf8.h"

namespace {

// Comparison flags when the call gives none: case and accents ignored.
constexpr int kDefaultFlags = 3;

// kEqual and kCompare run the same comparison and differ in what is pushed: a boolean or the
// number itself.
enum class TextTest { kEqual, kCompare, kStart };

const char* C(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// Flags 0: the UTF-8 bytes; otherwise the language's text comparison.
int nCompare(const xmlChar* a, const xmlChar* b, int flags, TextTest test) {
  // kStart compares as many bytes as b has: "abcdef" against "abc" looks at 3 bytes and gives 0, a
  // match.
  if (flags == 0) return test == TextTest::kStart ? xmlStrncmp(a, b, xmlStrlen(b)) : xmlStrcmp(a, b);
  const std::u16string wideA = Utf8ToUtf16(C(a));
  const std::u16string wideB = Utf8ToUtf16(C(b));
  if (test == TextTest::kStart) {
    // An empty start text matches every text, as it does in the byte comparison, where zero bytes
    // are compared.
    if (wideB.empty()) return 0;
    return nCompareTextN(wideA.c_str(), wideB.c_str(), int32_t(wideB.size()), uint32_t(flags));
  }
  return nCompareText(wideA.c_str(), wideB.c_str(), uint32_t(flags));
}

// Pops (a, b[, flags]) and pushes the test's result; an argument error is
// raised without a result.
void CompareTexts(xmlXPathParserContextPtr parser, int count, TextTest test) {
  if (count != 2 && count != 3) {
    xmlXPathErr(parser, XPATH_INVALID_ARITY);
    return;
  }
  int flags = kDefaultFlags;
  if (count == 3) {
    // The flags are the last argument and so on top. Types are checked, not converted: a node set
    // passed as a text is refused too, so an expression has to write string(@a) rather than @a.
    if (!parser->value || parser->value->type != XPATH_NUMBER) {
      xmlXPathErr(parser, XPATH_INVALID_TYPE);
      return;
    }
    const double given = parser->value->floatval;
    // NaN has no integer value and is taken as 0, the byte comparison. Fractions are dropped: 1.9
    // becomes 1.
    flags = std::isnan(given) ? 0 : int(given);
    xmlXPathFreeObject(valuePop(parser));
  }
  if (!parser->value || parser->value->type != XPATH_STRING) {
    xmlXPathErr(parser, XPATH_INVALID_TYPE);
    return;
  }
  xmlXPathObjectPtr b = valuePop(parser);
  if (!parser->value || parser->value->type != XPATH_STRING) {
    // b has left the stack and belongs to this function, so it must be freed before the error
    // return. What is still on the stack stays with libxml2.
    xmlXPathFreeObject(b);
    xmlXPathErr(parser, XPATH_INVALID_TYPE);
    return;
  }
  xmlXPathObjectPtr a = valuePop(parser);
  const int result = nCompare(a->stringval, b->stringval, flags, test);
  xmlXPathFreeObject(a);
  xmlXPathFreeObject(b);
  // "compare" hands back the number, 0 for equal texts; "equal" and "start" are true exactly when
  // it is 0.
  if (test == TextTest::kCompare)
    valuePush(parser, xmlXPathNewFloat(double(result)));
  else
    valuePush(parser, xmlXPathNewBoolean(result == 0));
}

void XPathEqual(xmlXPathParserContextPtr parser, int count) { CompareTexts(parser, count, TextTest::kEqual); }
void XPathStart(xmlXPathParserContextPtr parser, int count) { CompareTexts(parser, count, TextTest::kStart); }
void XPathCompare(xmlXPathParserContextPtr parser, int count) { CompareTexts(parser, count, TextTest::kCompare); }

// The running result starts at 0; a NaN never replaces it.
void Extreme(xmlXPathParserContextPtr parser, int count, bool largest) {
  if (count != 1) {
    xmlXPathErr(parser, XPATH_INVALID_ARITY);
    return;
  }
  if (!parser->value || (parser->value->type != XPATH_NODESET && parser->value->type != XPATH_XSLT_TREE)) {
    xmlXPathErr(parser, XPATH_INVALID_TYPE);
    return;
  }
  xmlXPathObjectPtr set = valuePop(parser);
  // An empty set, or one without numbers, gives 0. The 0 also takes part in the comparison: the
  // largest of -5 and -2 comes out as 0, the smallest of -5 and 3 as -5.
  double result = 0;
  const xmlNodeSetPtr nodes = set->nodesetval;
  // libxml2 may represent an empty set by a null nodesetval, so the pointer is tested along with
  // the index.
  for (int i = 0; nodes && i < nodes->nodeNr; ++i) {
    // Takes the node's text content as a number; text that is not numeric gives NaN and is
    // skipped.
    const double value = xmlXPathCastNodeToNumber(nodes->nodeTab[i]);
    if (std::isnan(value)) continue;
    if (largest ? value > result : value < result) result = value;
  }
  xmlXPathFreeObject(set);
  valuePush(parser, xmlXPathNewFloat(result));
}

void XPathMax(xmlXPathParserContextPtr parser, int count) { Extreme(parser, count, true); }
void XPathMin(xmlXPathParserContextPtr parser, int count) { Extreme(parser, count, false); }

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

void RegisterXmlXPathFunctions(_xmlXPathContext* context) noexcept {
  if (!context) return;
  xmlXPathRegisterFunc(context, X("equal"), XPathEqual);
  xmlXPathRegisterFunc(context, X("start"), XPathStart);
  xmlXPathRegisterFunc(context, X("max"), XPathMax);
  xmlXPathRegisterFunc(context, X("min"), XPathMin);
  xmlXPathRegisterFunc(context, X("compare"), XPathCompare);
}
