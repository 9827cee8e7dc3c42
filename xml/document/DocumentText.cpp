/*
 * Saves a libxml2 tree through an output callback that appends each piece to a CRefString. The
 * text is complete only after xmlSaveClose, which flushes what libxml2 still buffers, so the
 * optional trimming of the last line break comes after it.
 */
#include "xml/document/DocumentText.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <strings.h>

#include "common/strings/CRefString.h"

namespace {

int OnSaveBytes(void* context, const char* bytes, int length) {
  auto* out = static_cast<CRefString*>(context);
  // libxml2 takes the returned count as bytes written and a negative answer as a failed write.
  return out->nAppendBytes(bytes, length) == 0 ? length : -1;
}

// Only the start of the name is compared, without regard to case, so "utf-16le" counts as well; a
// null encoding does not.
bool bIsSixteenBit(const char* encoding) {
  return encoding && (strncasecmp(encoding, "UTF-16", 6) == 0 || strncasecmp(encoding, "UTF16", 5) == 0 ||
                      strncasecmp(encoding, "UCS-2", 5) == 0 || strncasecmp(encoding, "UNICODE", 7) == 0);
}

// libxml2 ends every top-level node with a line break; the option drops the
// last one, in the width the encoding gives it.
void DropFinalLineBreak(CRefString* out, const char* encoding) {
  const uint32_t n = out->nByteLength();
  const uint8_t* bytes = out->pBytes();
  if (bIsSixteenBit(encoding)) {
    // Both byte orders are tried: 0A 00 is a little-endian line break, 00 0A a big-endian one.
    // Cutting one byte only would leave half a code unit.
    if (n >= 2 && ((bytes[n - 2] == '\n' && bytes[n - 1] == 0) || (bytes[n - 2] == 0 && bytes[n - 1] == '\n')))
      out->nSetLength(int32_t(n - 2));
  } else if (n >= 1 && bytes[n - 1] == '\n') {
    out->nSetLength(int32_t(n - 1));
  }
}

}  // namespace

bool SerializeDocumentToText(_xmlDoc* document, CRefString* out, uint32_t flags) noexcept {
  out->Release();
  if (!document) return false;
  int options = XML_SAVE_AS_XML;
  if (flags & kXmlSaveIndent) options |= XML_SAVE_FORMAT;
  if (flags & kXmlSaveNoDeclaration) options |= XML_SAVE_NO_DECL;
  const char* encoding = reinterpret_cast<const char*>(document->encoding);
  xmlSaveCtxtPtr context = xmlSaveToIO(OnSaveBytes, nullptr, out, encoding, options);
  if (!context) return false;
  const bool saved = xmlSaveDoc(context, document) >= 0;
  const bool closed = xmlSaveClose(context) >= 0;
  if (!saved || !closed) {
    out->Release();
    return false;
  }
  if (flags & kXmlSaveNoFinalLineBreak) DropFinalLineBreak(out, encoding);
  return true;
}
