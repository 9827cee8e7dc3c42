#pragma once
// The children of a node, or the top-level nodes of a document, as the
// language's collection: elements, text and CDATA nodes (filtered by a kind
// mask), counted and indexed from 0, found by position (from 1) or by an
// element's name, and edited. Comments and processing instructions take no
// position. Every call walks the list. Reading a missing key creates a
// provisional child (for a document: a top-level element, by name only).
#include <cstdint>

#include "xml/node/CollectionKeys.h"

class CRefString;
class CTypedValue;
class CXError;
class CXmlDocument;
class CXmlNode;
struct _xmlNode;

inline constexpr uint32_t kErrXmlNoTree = 40024;
inline constexpr uint32_t kErrXmlNoTopLevelNamed = 40041;  // parameter: the key as text

class CChildCollection {
 public:
  explicit CChildCollection(CXmlNode* owner, int32_t kindMask = -1) noexcept : m_owner(owner), m_kindMask(kindMask) {}
  explicit CChildCollection(CXmlDocument* document, int32_t kindMask = -1) noexcept
      : m_document(document), m_kindMask(kindMask) {}

  // The start of the walk (40024 for a document without tree, 40065 for an
  // unbound owner) and whether an item of it belongs to the collection.
  _xmlNode* pFirstItem(CXError* error) const noexcept;
  bool bAccepts(const _xmlNode* item) const noexcept;

  int32_t nCount() const noexcept;
  // The index-th child's object (a reference). None: error 40025; then,
  // with makeEmpty, a new unbound object unless the error's level is 3.
  CXmlNode* pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept;
  // Not found: error 40026 with the key.
  _xmlNode* pFindByKey(const CTypedValue& key, CXError* error) const noexcept;
  // pFindByKey, else a provisional empty text (integer key) or element (string key).
  CXmlNode* pItemByKey(const CTypedValue& key, CXError* error) const noexcept;
  bool bItemName(int32_t index, CRefString* out, CXError* error) const noexcept;
  // Access by name (kXmlByNameReadOnly: a missing name is not created; an
  // unbound object is returned instead, or null when the error's level is 3).
  CXmlNode* pByName(const char16_t* name, uint32_t flags, CXError* error) const noexcept;

  // Editing (kXmlEdit* answers).
  uint32_t nAdd(CXmlNode* item, int32_t* count, CRefString* name, CXError* error) const noexcept;
  uint32_t nInsert(const CTypedValue& position, CXmlNode* item, CXError* error) const noexcept;
  uint32_t nDelete(const CTypedValue& key, CXError* error) const noexcept;
  uint32_t nDeleteAll() const noexcept;
  uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept;
  // a goes immediately after b when b follows it, else immediately before b.
  uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) const noexcept;

 private:
  // The owner node, or the document's tree seen as the parent of its top level.
  _xmlNode* pOwnerNode(CXError* error) const noexcept;
  CXmlNode* pObjectOf(_xmlNode* node) const noexcept;
  bool bLink(CXmlNode* item, CXError* error, _xmlNode* before) const noexcept;
  CXmlNode* pCreateNamed(const char* key) const noexcept;
  _xmlNode* pAccepted(int32_t index) const noexcept;
  uint32_t nReorder(const CTypedValue& a, const CTypedValue& b, bool swap, CXError* error) const noexcept;

  CXmlNode* m_owner = nullptr;
  CXmlDocument* m_document = nullptr;
  int32_t m_kindMask;
};
