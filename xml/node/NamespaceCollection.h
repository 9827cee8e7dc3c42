#pragma once
// The namespace declarations of an element as the language's collection:
// counted and indexed from 0 (every operation, insertion included, takes
// positions from 0), edited in the element's declaration list. Removing a
// declaration leaves the element, its attributes and its descendants that
// used it without namespace.
#include <cstdint>

class CXError;
class CXmlNamespace;
class CXmlNode;
struct _xmlNode;
struct _xmlNs;

class CNamespaceCollection {
 public:
  explicit CNamespaceCollection(CXmlNode* owner) noexcept : m_owner(owner) {}

  // The element's first declaration (40065 for an unbound owner).
  _xmlNs* pFirstItem(CXError* error) const noexcept;

  // 0 when the owner has no element.
  int32_t nCount() const noexcept;
  // The index-th declaration's object (a reference). None: error 40025; then,
  // with makeEmpty, a new unbound object unless the error's level is 3.
  CXmlNamespace* pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept;

  // Editing (kXmlEdit* answers). The item's declaration joins the list (a
  // copy of it when it already belongs to an element); the object then
  // stands for the element's declaration.
  uint32_t nAdd(CXmlNamespace* item, int32_t* count, CXError* error) const noexcept;
  // Before the declaration at the index; the count appends.
  uint32_t nInsert(int32_t index, CXmlNamespace* item, CXError* error) const noexcept;
  uint32_t nDelete(int32_t index, CXError* error) const noexcept;
  uint32_t nDeleteAll() const noexcept;
  uint32_t nSwap(int32_t a, int32_t b, CXError* error) const noexcept;
  // a goes immediately after b when b follows it, else immediately before b.
  uint32_t nMove(int32_t a, int32_t b, CXError* error) const noexcept;

 private:
  _xmlNode* pElement(CXError* error) const noexcept;
  _xmlNs* pAt(_xmlNode* element, int32_t index, CXError* error) const noexcept;
  uint32_t nLink(int32_t index, CXmlNamespace* item, CXError* error) const noexcept;
  uint32_t nReorder(int32_t a, int32_t b, bool swap, CXError* error) const noexcept;

  CXmlNode* m_owner;
};
