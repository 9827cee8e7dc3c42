#include "xml/node/NodeText.h"

#include <libxml/globals.h>
#include <libxml/tree.h>

namespace {

bool bIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void AppendContent(std::string* out, const xmlChar* content) {
  if (content) out->append(reinterpret_cast<const char*>(content));
}

void AppendExpanded(std::string* out, const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  AppendContent(out, content);
  xmlFree(content);
}

bool bNameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         (c >= 192 && c <= 255 && c != 215 && c != 247) || c > 255;
}

bool bNameChar(char16_t c) { return bNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'); }

}  // namespace

std::string GetRawText(const _xmlNode* node) {
  std::string text;
  if (!node) return text;
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      AppendContent(&text, node->content);
      return text;
    case XML_ENTITY_REF_NODE:
      AppendExpanded(&text, node);
      return text;
    case XML_NAMESPACE_DECL:
      AppendContent(&text, reinterpret_cast<const xmlNs*>(node)->href);
      return text;
    default:
      break;
  }
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
      AppendContent(&text, child->content);
    else if (child->type == XML_ENTITY_REF_NODE)
      AppendExpanded(&text, child);
  }
  return text;
}

std::string_view TrimXmlText(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && bIsBlank(text[first])) ++first;
  if (first == text.size()) return {};
  const size_t lineFeed = text.rfind('\n', first);
  const size_t start = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
  size_t end = text.size();
  while (end > first && bIsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::u16string SanitizeXmlName(std::u16string_view name) {
  std::u16string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    if (!(i == 0 ? bNameStart(out[i]) : bNameChar(out[i]))) out[i] = u'_';
  }
  return out;
}

char* pszOuterXml(_xmlNode* node) {
  if (!node) return nullptr;
  xmlIndentTreeOutput = 1;
  xmlDocPtr temporary = node->doc ? nullptr : xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlDocPtr document = temporary ? temporary : node->doc;
  if (!document) return nullptr;
  xmlNodePtr copy = xmlDocCopyNode(node, document, 1);
  xmlChar* text = nullptr;
  if (copy) {
    xmlNodePtr former = xmlDocSetRootElement(document, copy);
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &text, &size, "UTF-8", 258);
    if (former)
      xmlDocSetRootElement(document, former);
    else
      xmlUnlinkNode(copy);
    xmlFreeNode(copy);
  }
  if (temporary) xmlFreeDoc(temporary);
  return reinterpret_cast<char*>(text);
}
