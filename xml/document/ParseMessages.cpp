/*
 * Turns libxml2's printf-style callbacks into message lines on a CXmlDocument. RouteParserMessages
 * has to run on a context before its parse; each callback then finds the document through the
 * context's _private field, formats the text and passes it with line and column to
 * AddParseMessage.
 */
#include "xml/document/ParseMessages.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "common/text/Utf8.h"
#include "xml/document/XmlDocument.h"

namespace {

void IgnoreMessage(void*, const char*, ...) {}

// Zero and below become -1, the mark for an unknown place.
int32_t nPositive(int value) { return value > 0 ? value : -1; }

// The format is libxml2's own, never outside data.
void OnXmlParserMessage(void* data, const char* format, ...) {
  auto* context = static_cast<xmlParserCtxtPtr>(data);
  if (!context || !context->_private) return;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // A message longer than 1023 bytes is cut to fit the buffer with its terminator.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string_view message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
  const int32_t line = context->input ? nPositive(context->input->line) : -1;
  const int32_t column = context->input ? nPositive(context->input->col) : -1;
  const std::u16string wide = Utf8ToUtf16(message);
  static_cast<CXmlDocument*>(context->_private)->AddParseMessage(wide.c_str(), line, column);
}

std::u16string Number(int32_t value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars always has room.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::u16string(digits, end);
}

}  // namespace

void RouteParserMessages(_xmlParserCtxt* context, CXmlDocument* document, bool validating) noexcept {
  context->sax->warning = OnXmlParserMessage;
  context->sax->error = OnXmlParserMessage;
  context->sax->fatalError = OnXmlParserMessage;
  // libxml2 prefers a structured handler to the three set above, so it must be cleared for them to
  // be called.
  context->sax->serror = nullptr;
  context->_private = document;
  context->vctxt.error = validating ? OnXmlParserMessage : IgnoreMessage;
  context->vctxt.warning = validating ? OnXmlParserMessage : IgnoreMessage;
  // Validity callbacks receive this pointer as their data, and OnXmlParserMessage casts it to a
  // parser context.
  context->vctxt.userData = context;
}

std::u16string FormatParseMessage(const char16_t* message, int32_t line, int32_t column) {
  std::u16string text(message ? message : u"");
  if (line > 0 && column > 0) text += u" (line " + Number(line) + u", column " + Number(column) + u")";
  return text;
}
