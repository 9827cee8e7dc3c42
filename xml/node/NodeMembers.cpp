// The members' interface tables: counting on the owner, items handed out
// as their native interfaces, and the edits passed to the collections.
#include "xml/node/NodeMembers.h"

#include <type_traits>

#include "xml/document/XmlDocument.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"

namespace {

void* Handed(CXmlNode* node) noexcept { return node ? static_cast<IXmlNode*>(node) : nullptr; }
void* Handed(CXmlAttribute* attribute) noexcept { return attribute ? static_cast<IXmlAttribute*>(attribute) : nullptr; }
void* Handed(CXmlNamespace* ns) noexcept { return ns ? static_cast<IXmlNamespace*>(ns) : nullptr; }

CXmlNode* NodeItem(void* item) noexcept { return item ? CXmlNode::pOf(static_cast<IXmlNode*>(item)) : nullptr; }
CXmlAttribute* AttributeItem(void* item) noexcept {
  return item ? CXmlAttribute::pOf(static_cast<IXmlAttribute*>(item)) : nullptr;
}
CXmlNamespace* NamespaceItem(void* item) noexcept {
  return item ? CXmlNamespace::pOf(static_cast<IXmlNamespace*>(item)) : nullptr;
}

// A namespace position: an integer from 0; -1 (never valid) otherwise.
int32_t nPosition(const CTypedValue& key) noexcept {
  int32_t n = -1;
  if (!bIsIntegerKey(key.nLowType()) || key.nGetInt32(&n) != kResultOk) return -1;
  return n;
}

}  // namespace

template <class TOwner>
IXmlEditableArray* CChildMember<TOwner>::pEditor() noexcept {
  AddRef();
  return this;
}

template <class TOwner>
int32_t CChildMember<TOwner>::AddRef() noexcept {
  return m_owner->AddRef();
}

template <class TOwner>
int32_t CChildMember<TOwner>::Release() noexcept {
  return m_owner->Release();
}

template <class TOwner>
void* CChildMember<TOwner>::pItemByKey(const CTypedValue& key, CXError* error) noexcept {
  return Handed(m_children.pItemByKey(key, error));
}

template <class TOwner>
void* CChildMember<TOwner>::pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept {
  return Handed(m_children.pItemAt(index, makeEmpty, error));
}

template <class TOwner>
IXmlMemberHeader* CChildMember<TOwner>::pHeader() noexcept {
  AddRef();
  return this;
}

// Only a node's children give a named child's same-named siblings.
template <class TOwner>
int32_t CChildMember<TOwner>::nHasNamedView() noexcept {
  return std::is_same_v<TOwner, CXmlNode> ? 1 : 0;
}

template <class TOwner>
IXmlSameNamedSiblings* CChildMember<TOwner>::pNamedView(const char16_t* name, CXError* error) noexcept {
  if constexpr (std::is_same_v<TOwner, CXmlNode>) {
    CXmlNode* child = m_children.pByName(name, 0, error);
    // The child's reference stays with the view handed out.
    return child ? &child->Members().siblings : nullptr;
  } else {
    return nullptr;
  }
}

template <class TOwner>
void* CChildMember<TOwner>::pByName(const char16_t* name, uint32_t flags, CXError* error) noexcept {
  return Handed(m_children.pByName(name, flags, error));
}

template <class TOwner>
uint32_t CChildMember<TOwner>::nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept {
  return m_children.nAdd(NodeItem(item), count, name, error);
}

template <class TOwner>
uint32_t CChildMember<TOwner>::nInsert(const CTypedValue& position, void* item, CXError* error) noexcept {
  return m_children.nInsert(position, NodeItem(item), error);
}

template <class TOwner>
bool CChildMember<TOwner>::bAccepts(const void* item) noexcept {
  return item && m_children.bAccepts(static_cast<const _xmlNode*>(item));
}

template class CChildMember<CXmlNode>;
template class CChildMember<CXmlDocument>;

IXmlEditableArray* CAttributeMember::pEditor() noexcept {
  AddRef();
  return this;
}
int32_t CAttributeMember::AddRef() noexcept { return m_owner->AddRef(); }
int32_t CAttributeMember::Release() noexcept { return m_owner->Release(); }
void* CAttributeMember::pItemByKey(const CTypedValue& key, CXError* error) noexcept {
  return Handed(m_attributes.pItemByKey(key, error));
}
void* CAttributeMember::pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept {
  return Handed(m_attributes.pItemAt(index, makeEmpty, error));
}
IXmlMemberHeader* CAttributeMember::pHeader() noexcept {
  AddRef();
  return this;
}
void* CAttributeMember::pByName(const char16_t* name, uint32_t flags, CXError* error) noexcept {
  return Handed(m_attributes.pByName(name, flags, error));
}
uint32_t CAttributeMember::nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept {
  return m_attributes.nAdd(AttributeItem(item), count, name, error);
}
uint32_t CAttributeMember::nInsert(const CTypedValue& position, void* item, CXError* error) noexcept {
  return m_attributes.nInsert(position, AttributeItem(item), error);
}

IXmlEditableArray* CNamespaceMember::pEditor() noexcept {
  AddRef();
  return this;
}
int32_t CNamespaceMember::AddRef() noexcept { return m_owner->AddRef(); }
int32_t CNamespaceMember::Release() noexcept { return m_owner->Release(); }
void* CNamespaceMember::pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept {
  return Handed(m_declarations.pItemAt(index, makeEmpty, error));
}
IXmlMemberHeader* CNamespaceMember::pHeader() noexcept {
  AddRef();
  return this;
}
uint32_t CNamespaceMember::nAdd(void* item, int32_t* count, CRefString*, CXError* error) noexcept {
  return m_declarations.nAdd(NamespaceItem(item), count, error);
}
uint32_t CNamespaceMember::nInsert(const CTypedValue& position, void* item, CXError* error) noexcept {
  return m_declarations.nInsert(nPosition(position), NamespaceItem(item), error);
}
uint32_t CNamespaceMember::nDelete(const CTypedValue& key, CXError* error) noexcept {
  return m_declarations.nDelete(nPosition(key), error);
}
uint32_t CNamespaceMember::nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept {
  return m_declarations.nSwap(nPosition(a), nPosition(b), error);
}
uint32_t CNamespaceMember::nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept {
  return m_declarations.nMove(nPosition(a), nPosition(b), error);
}

int32_t CSiblingMember::AddRef() noexcept { return m_owner->AddRef(); }
int32_t CSiblingMember::Release() noexcept { return m_owner->Release(); }
void* CSiblingMember::pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept {
  return Handed(m_siblings.pItemAt(index, makeEmpty, error));
}
void* CSiblingMember::pFirstItem(CXError* error) noexcept {
  _xmlNode* node = m_owner->pNodeOrError(error);
  return node ? pFirstSibling(node) : nullptr;
}
bool CSiblingMember::bAccepts(const void* item) noexcept {
  _xmlNode* node = m_owner->pNode();
  return node && item && bIsSameNamed(node, static_cast<const _xmlNode*>(item));
}
