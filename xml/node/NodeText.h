#pragma once
// Texts of nodes as the node objects read them, and names made safe for XML.
#include <string>
#include <string_view>

struct _xmlNode;

// The text of a node for reading: the content of text, CDATA, comment and
// processing-instruction nodes; for elements, attributes and documents the
// contents of their text and CDATA children (entity references expanded).
std::string GetRawText(const _xmlNode* node);

// Blank-only text becomes empty; otherwise the start is cut after the last
// line feed before the first non-blank character, and trailing blanks go.
std::string_view TrimXmlText(std::string_view text);

// Every character that may not stand at its place in an XML name becomes "_".
std::u16string SanitizeXmlName(std::u16string_view name);

// A complete document (declaration included, indented) whose root is a copy
// of the element; free with xmlFree. Null when it cannot be made.
char* pszOuterXml(_xmlNode* node);
