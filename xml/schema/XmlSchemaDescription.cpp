/*
 * Turns XSD text into a counted libxml2 schema and checks document trees against it. pLoad reads a
 * device file's bytes and passes them to pFromText, which compiles them and wraps the schema in an
 * object holding one reference. Both parsing and validation collect libxml2's messages in a local
 * string through CollectMessage. On failure the error is recorded first, and the collected
 * messages are then added to it as detail.
 */
#include "xml/schema/XmlSchemaDescription.h"

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "xml/component/XmlModule.h"
#include "xml/document/EntityLoader.h"

namespace {

// libxml2's schema messages end with a line feed: they are appended as they come.
void CollectMessage(void* collector, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf ends the text within the buffer, so a message longer than 1023 bytes is cut there.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  static_cast<std::string*>(collector)->append(text);
}

void SetDetail(CXError* error, const std::string& messages) {
  if (error && !messages.empty()) error->AddText(WithCarriageReturns(messages).c_str());
}

}  // namespace

std::u16string WithCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    // At i == 0 there is no previous character to look at, hence the first test. "a\nb\r\n"
    // becomes "a\r\nb\r\n": the first line feed gains a return, the second already has one.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return Utf8ToUtf16(out);
}

CXmlSchemaDescription* CXmlSchemaDescription::pFromText(const char* text, uint32_t length, CXError* error) noexcept {
  InstallEntityLoader();
  std::string messages;
  xmlSchemaParserCtxtPtr parser = text ? xmlSchemaNewMemParserCtxt(text, int(length)) : nullptr;
  xmlSchemaPtr schema = nullptr;
  if (parser) {
    // Has to come before the parse, or its messages would not reach the string.
    xmlSchemaSetParserErrors(parser, CollectMessage, CollectMessage, &messages);
    schema = xmlSchemaParse(parser);
    // The compiled schema stands on its own, so the parser context can go whether or not parsing
    // succeeded.
    xmlSchemaFreeParserCtxt(parser);
  }
  auto* description = schema ? new (std::nothrow) CXmlSchemaDescription(schema) : nullptr;
  if (!description) {
    // Reached with a schema when the object could not be allocated: no destructor will free it, so
    // it is freed here.
    if (schema) xmlSchemaFree(schema);
    RecordXmlError(error, kErrXmlDescriptionLoad);
    SetDetail(error, messages);
  }
  return description;
}

CXmlSchemaDescription* CXmlSchemaDescription::pLoad(const char16_t* devicePath, CXError* error) noexcept {
  platform::HostPath host;
  std::vector<char> bytes;
  if (devicePath && *devicePath && platform::ResolveDevicePath(devicePath, &host) && host.exists) {
    std::ifstream file(host.path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // An unresolved path, an unreadable file and an empty one all end here, with the path as
  // parameter and no detail text.
  if (bytes.empty()) {
    RecordXmlError(error, kErrXmlDescriptionLoad, devicePath ? devicePath : u"");
    return nullptr;
  }
  return pFromText(bytes.data(), uint32_t(bytes.size()), error);
}

CXmlSchemaDescription::~CXmlSchemaDescription() { xmlSchemaFree(m_pSchema); }

int32_t CXmlSchemaDescription::AddRef() noexcept { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CXmlSchemaDescription::Release() noexcept {
  // fetch_sub returns the count before the decrement. Acquire-release order lets the thread that
  // reaches zero see the other holders' writes before it deletes.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

bool CXmlSchemaDescription::bValidateTree(_xmlDoc* tree, CXError* error) const noexcept {
  std::string messages;
  xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(m_pSchema);
  if (!context) {
    RecordXmlError(error, kErrXmlNotValid);
    return false;
  }
  xmlSchemaSetValidErrors(context, CollectMessage, CollectMessage, &messages);
  // A missing tree counts as a failed validation. libxml2 gives 0 for a valid document, a positive
  // code for an invalid one and -1 for an internal error, so only 0 passes.
  const int result = tree ? xmlSchemaValidateDoc(context, tree) : -1;
  xmlSchemaFreeValidCtxt(context);
  if (result == 0) return true;
  RecordXmlError(error, kErrXmlNotValid);
  SetDetail(error, messages);
  return false;
}
