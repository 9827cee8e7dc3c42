#pragma once
// The parser's warnings and errors, collected on the document being parsed.
#include <string>

struct _xmlParserCtxt;
class CXmlDocument;

// Routes the context's messages to the document (none: they are dropped);
// validity messages go there too for a validating parse, else they are dropped.
void RouteParserMessages(_xmlParserCtxt* context, CXmlDocument* document, bool validating) noexcept;
// One message line: the text, with its place when line and column are known.
std::u16string FormatParseMessage(const char16_t* message, int32_t line, int32_t column);
