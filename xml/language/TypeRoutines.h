#pragma once
// The routines of the type records of xmlDocument, xmlNoeud, xmlAttribut
// and xmlNamespace: creators (a new object's language face), assignment,
// the run-time type number keepers, and the getters and setters of their
// properties. The runtime gives each routine the object's language face.
#include <cstdint>
#include <span>

struct SAccessRecord;
class CXError;

using XmlGetter = bool (*)(void* object, SAccessRecord* access, CXError* error);
using XmlSetter = bool (*)(void* object, const void* value, uintptr_t unused, CXError* error);
using XmlAssign = bool (*)(void* target, const void* source, SAccessRecord* access, CXError* error);
using XmlCreator = void* (*)();

struct SXmlPropertyRow {
  uint32_t number;     // element number
  uint32_t valueCode;  // the property's value code
  XmlGetter getter;
  XmlSetter setter;    // null: read only
};

// The XML types by their position in the type table (10-13).
enum XmlLanguageType : uint32_t { kXmlDocumentType = 10, kXmlNodeType = 11, kXmlAttributeType = 12, kXmlNamespaceType = 13 };

std::span<const SXmlPropertyRow> XmlTypeProperties(XmlLanguageType type) noexcept;
XmlCreator XmlTypeCreator(XmlLanguageType type) noexcept;
XmlAssign XmlTypeAssign(XmlLanguageType type) noexcept;

// Signature codes of objects of the component's types: 111 with the type's
// place in the descriptor list (from 1) in the high word.
constexpr uint32_t XmlObjectCode(uint32_t descriptorPlace) noexcept { return 0x6F | (descriptorPlace << 16); }
inline constexpr uint32_t kXmlDocumentCode = XmlObjectCode(1), kXmlNodeCode = XmlObjectCode(3),
                          kXmlNamespaceCode = XmlObjectCode(4), kXmlAttributeCode = XmlObjectCode(18);
