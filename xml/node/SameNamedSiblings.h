#pragma once
// The siblings that share a node's kind, name and namespace URI: what a
// member access by a child's name yields, so that an index selects among
// the children of that name. Reading past the last one adds a provisional
// sibling, which vanishes unless the program writes into it.
#include <cstdint>

#include "xml/node/CollectionKeys.h"

class CXError;
class CXmlNode;
struct _xmlNode;

class CSameNamedSiblings {
 public:
  explicit CSameNamedSiblings(CXmlNode* owner) noexcept : m_owner(owner) {}

  // 0 for a provisional owner (unless asked) or one without a name; an
  // unbound owner records error 40026.
  int32_t nCount(bool includeProvisional, CXError* error) const noexcept;
  // The index-th sibling of the name (a reference). None: error 40025 stays
  // recorded and a new provisional sibling is returned; when none can be
  // made, with makeEmpty a new unbound object unless the error's level is 3.
  CXmlNode* pItemAt(int32_t index, bool makeEmpty, CXError* error) const noexcept;

 private:
  CXmlNode* m_owner;
};

// Whether the item has the node's kind, name and namespace URI.
bool bIsSameNamed(const _xmlNode* node, const _xmlNode* item) noexcept;
// The first node of the node's sibling list.
_xmlNode* pFirstSibling(_xmlNode* node) noexcept;
