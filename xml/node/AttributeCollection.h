#pragma once
// The attributes of an element as the language's collection: counted and
// indexed from 0, found by position (from 1) or by name, edited, and reached
// by name. It has no storage of its own: every call walks the element's
// attribute list. Reading a name that is missing creates a provisional
// attribute, which vanishes unless something is written into it.
#include <cstdint>

#include "xml/node/CollectionKeys.h"

class CRefString;
class CTypedValue;
class CXError;
class CXmlAttribute;
class CXmlNode;
struct _xmlAttr;
struct _xmlNode;

class CAttributeCollection {
 public:
  explicit CAttributeCollection(CXmlNode* owner) noexcept : m_owner(owner) {}

  // The element's first attribute (40065 for an unbound owner).
  _xmlAttr* pFirstItem(CXError* error) const noexcept;

  // 0 when the owner has no element.
  int32_t nCount() const noexcept;
  // The index-th attribute's object (a reference). None: error 40025; then,
  // with makeEmpty, a new unbound object unless the error's level is 3.
  CXmlAttribute* pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept;
  // An integer key is a position from 1; any other key a name ("prefix:name"
  // needs that prefix, ":name" none, a plain name any). None: error 40026.
  _xmlAttr* pFindByKey(const CTypedValue& key, CXError* error) const noexcept;
  // pFindByKey, else a provisional attribute for a string key.
  CXmlAttribute* pItemByKey(const CTypedValue& key, CXError* error) const noexcept;
  bool bItemName(int32_t index, CRefString* out, CXError* error) const noexcept;
  // Access by name with the kXmlByName* flags; error 40098 for a missing name.
  CXmlAttribute* pByName(const char16_t* name, uint32_t flags, CXError* error) const noexcept;

  // Editing (kXmlEdit* answers). Add and insert link the item's attribute.
  uint32_t nAdd(CXmlAttribute* item, int32_t* count, CRefString* name, CXError* error) const noexcept;
  // An integer position equal to the count plus 1 appends; otherwise the
  // item goes before the attribute the position finds.
  uint32_t nInsert(const CTypedValue& position, CXmlAttribute* item, CXError* error) const noexcept;
  uint32_t nDelete(const CTypedValue& key, CXError* error) const noexcept;
  uint32_t nDeleteAll() const noexcept;
  uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept;
  // a goes immediately after b when b follows it, else immediately before b.
  uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept;

 private:
  _xmlNode* pElement(CXError* error) const noexcept;
  // After a failed lookup: a provisional attribute of the name; else an
  // unbound object, or null when the error's level is 3.
  CXmlAttribute* pCreateOnRead(const char* name, bool create, CXError* error) const noexcept;
  uint32_t nReorder(const CTypedValue& a, const CTypedValue& b, bool swap, CXError* error) const noexcept;

  CXmlNode* m_owner;
};
