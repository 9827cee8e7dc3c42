/*
 * Classifies value type codes, turns a value into a position or a UTF-8 name, and formats either
 * for error messages. The conversion runs on a copy, so the caller's value keeps its type and
 * content.
 */
#include "xml/node/CollectionKeys.h"

#include <libxml/tree.h>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/node/XmlNode.h"

bool bIsIntegerKey(uint16_t code) noexcept { return (code >= 2 && code <= 9) || code == 14; }

bool bIsStringKey(uint16_t code) noexcept {
  return (code >= 16 && code <= 23) || code == 81 || code == 110 || code == 134;
}

std::u16string DecimalText(int32_t n) { return Utf8ToUtf16(std::to_string(n)); }

std::u16string SCollectionKey::Shown() const { return isPosition ? DecimalText(position) : Utf8ToUtf16(text); }

bool bReadCollectionKey(const CTypedValue& key, SCollectionKey* out, CXError* error) noexcept {
  CTypedValue copy(key);
  if (bIsIntegerKey(key.nLowType())) {
    out->isPosition = true;
    if (copy.nGetInt32(&out->position) == 0) return true;
  } else {
    const char16_t* text = nullptr;
    // Conversion runs only when the type is not already 16, and the text is fetched only after an
    // answer below 100. Null text becomes an empty name and still succeeds.
    if ((copy.nLowType() == 16 || copy.nConvert(16, 0, nullptr) < 100) && copy.nGetTextW(&text) == 0) {
      out->text = Utf16ToUtf8(text ? text : u"");
      return true;
    }
  }
  RecordXmlError(error, kErrXmlKeyNotConverted);
  return false;
}

_xmlNode* pOwnerElement(CXmlNode* owner, CXError* error) noexcept {
  xmlNodePtr node = owner ? owner->pNode() : nullptr;
  if (!node) RecordXmlError(error, kErrXmlUnboundOwner);
  // A bound node that is no element gives null without recording an error.
  return node && node->type == XML_ELEMENT_NODE ? node : nullptr;
}
