#pragma once
// A libxml2 document as XML text in the document's own encoding.
#include <cstdint>

#include "xml/document/XmlNativeInterfaces.h"

class CRefString;
struct _xmlDoc;

// Flags kXmlSaveIndent, kXmlSaveNoDeclaration and kXmlSaveNoFinalLineBreak;
// others are ignored. *out is emptied first and left empty on failure.
bool SerializeDocumentToText(_xmlDoc* document, CRefString* out, uint32_t flags) noexcept;
