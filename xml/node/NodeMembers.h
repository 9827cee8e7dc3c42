#pragma once
// The collection members a document or a node embeds: records without
// storage of their own that offer the collections of ChildCollection,
// AttributeCollection, NamespaceCollection and SameNamedSiblings through
// the runtime's interface tables, counting on their owner.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "xml/node/AttributeCollection.h"
#include "xml/node/ChildCollection.h"
#include "xml/node/MemberInterfaces.h"
#include "xml/node/NamespaceCollection.h"
#include "xml/node/SameNamedSiblings.h"

class CXmlDocument;
class CXmlNode;

// Children of a node or top-level nodes of a document, with their named
// access; a node's children also give a named child's same-named siblings.
template <class TOwner>
class CChildMember final : public IXmlCollection,
                           public IXmlNamedAccess,
                           public IXmlEditableArray,
                           public IXmlMemberHeader {
 public:
  explicit CChildMember(TOwner* owner) noexcept : m_owner(owner), m_children(owner) {}
  CChildMember(const CChildMember&) = delete;
  CChildMember& operator=(const CChildMember&) = delete;

  IXmlCollection* pCollection() noexcept { return this; }
  IXmlNamedAccess* pNamed() noexcept { return this; }
  // With a reference on the owner, let go through slot 0.
  IXmlEditableArray* pEditor() noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nCount() noexcept override { return m_children.nCount(); }
  void* pItemByKey(const CTypedValue& key, CXError* error) noexcept override;
  void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept override;
  bool bItemName(int32_t index, CRefString* out, CXError* error) noexcept override {
    return m_children.bItemName(index, out, error);
  }
  IXmlMemberHeader* pHeader() noexcept override;
  int32_t nHasNamedView() noexcept override;
  IXmlSameNamedSiblings* pNamedView(const char16_t* name, CXError* error) noexcept override;

  void* pByName(const char16_t* name, uint32_t flags, CXError* error) noexcept override;

  void DestroyEditor() noexcept override { Release(); }
  uint32_t nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept override;
  uint32_t nInsert(const CTypedValue& position, void* item, CXError* error) noexcept override;
  uint32_t nDelete(const CTypedValue& key, CXError* error) noexcept override { return m_children.nDelete(key, error); }
  uint32_t nDeleteAll() noexcept override { return m_children.nDeleteAll(); }
  uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override {
    return m_children.nSwap(a, b, error);
  }
  uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override {
    return m_children.nMove(a, b, error);
  }

  void Destroy() noexcept override { Release(); }
  void* pFirstItem(CXError* error) noexcept override { return m_children.pFirstItem(error); }
  bool bAccepts(const void* item) noexcept override;
  void* pItemObject(int32_t index, CXError* error) noexcept override { return pItemAt(index, false, error); }

 private:
  TOwner* m_owner;
  CChildCollection m_children;
};

// The attributes of an element, with their named access.
class CAttributeMember final : public IXmlCollection,
                               public IXmlNamedAccess,
                               public IXmlEditableArray,
                               public IXmlMemberHeader {
 public:
  explicit CAttributeMember(CXmlNode* owner) noexcept : m_owner(owner), m_attributes(owner) {}
  CAttributeMember(const CAttributeMember&) = delete;
  CAttributeMember& operator=(const CAttributeMember&) = delete;

  IXmlCollection* pCollection() noexcept { return this; }
  IXmlNamedAccess* pNamed() noexcept { return this; }
  IXmlEditableArray* pEditor() noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nCount() noexcept override { return m_attributes.nCount(); }
  void* pItemByKey(const CTypedValue& key, CXError* error) noexcept override;
  void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept override;
  bool bItemName(int32_t index, CRefString* out, CXError* error) noexcept override {
    return m_attributes.bItemName(index, out, error);
  }
  IXmlMemberHeader* pHeader() noexcept override;

  void* pByName(const char16_t* name, uint32_t flags, CXError* error) noexcept override;

  void DestroyEditor() noexcept override { Release(); }
  uint32_t nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept override;
  uint32_t nInsert(const CTypedValue& position, void* item, CXError* error) noexcept override;
  uint32_t nDelete(const CTypedValue& key, CXError* error) noexcept override {
    return m_attributes.nDelete(key, error);
  }
  uint32_t nDeleteAll() noexcept override { return m_attributes.nDeleteAll(); }
  uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override {
    return m_attributes.nSwap(a, b, error);
  }
  uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override {
    return m_attributes.nMove(a, b, error);
  }

  void Destroy() noexcept override { Release(); }
  void* pFirstItem(CXError* error) noexcept override { return m_attributes.pFirstItem(error); }
  bool bAccepts(const void* item) noexcept override { return item != nullptr; }
  void* pItemObject(int32_t index, CXError* error) noexcept override { return pItemAt(index, false, error); }

 private:
  CXmlNode* m_owner;
  CAttributeCollection m_attributes;
};

// The namespace declarations of an element.
class CNamespaceMember final : public IXmlNamespaceCollection, public IXmlEditableArray, public IXmlMemberHeader {
 public:
  explicit CNamespaceMember(CXmlNode* owner) noexcept : m_owner(owner), m_declarations(owner) {}
  CNamespaceMember(const CNamespaceMember&) = delete;
  CNamespaceMember& operator=(const CNamespaceMember&) = delete;

  IXmlNamespaceCollection* pCollection() noexcept { return this; }
  IXmlEditableArray* pEditor() noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nCount() noexcept override { return m_declarations.nCount(); }
  void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept override;
  IXmlMemberHeader* pHeader() noexcept override;

  void DestroyEditor() noexcept override { Release(); }
  // Positions are integers from 0 (other keys fail with 40025).
  uint32_t nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept override;
  uint32_t nInsert(const CTypedValue& position, void* item, CXError* error) noexcept override;
  uint32_t nDelete(const CTypedValue& key, CXError* error) noexcept override;
  uint32_t nDeleteAll() noexcept override { return m_declarations.nDeleteAll(); }
  uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override;
  uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept override;

  void Destroy() noexcept override { Release(); }
  void* pFirstItem(CXError* error) noexcept override { return m_declarations.pFirstItem(error); }
  bool bAccepts(const void* item) noexcept override { return item != nullptr; }
  void* pItemObject(int32_t index, CXError* error) noexcept override { return pItemAt(index, false, error); }

 private:
  CXmlNode* m_owner;
  CNamespaceCollection m_declarations;
};

// The siblings that share the owner's kind, name and namespace.
class CSiblingMember final : public IXmlSameNamedSiblings, public IXmlMemberHeader {
 public:
  explicit CSiblingMember(CXmlNode* owner) noexcept : m_owner(owner), m_siblings(owner) {}
  CSiblingMember(const CSiblingMember&) = delete;
  CSiblingMember& operator=(const CSiblingMember&) = delete;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nCount() noexcept override { return m_siblings.nCount(true, nullptr); }
  void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept override;

  void Destroy() noexcept override { Release(); }
  void* pFirstItem(CXError* error) noexcept override;
  bool bAccepts(const void* item) noexcept override;
  void* pItemObject(int32_t index, CXError* error) noexcept override { return pItemAt(index, false, error); }

 private:
  CXmlNode* m_owner;
  CSameNamedSiblings m_siblings;
};

// All members of a node.
struct SNodeMembers {
  explicit SNodeMembers(CXmlNode* owner) noexcept
      : children(owner), attributes(owner), namespaces(owner), siblings(owner) {}
  CChildMember<CXmlNode> children;
  CAttributeMember attributes;
  CNamespaceMember namespaces;
  CSiblingMember siblings;
};

extern template class CChildMember<CXmlNode>;
extern template class CChildMember<CXmlDocument>;
