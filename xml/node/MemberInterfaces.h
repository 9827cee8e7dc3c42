#pragma once
// The interface tables through which the language runtime drives the node
// collections of documents and nodes, in the runtime's slot order. Items
// are handed out as the item object's native interface (IXmlNode,
// IXmlAttribute or IXmlNamespace) with one reference. Reference counting
// of every table is the owner's (the node or document the member lives in).
#include <cstdint>

class CRefString;
class CTypedValue;
class CXError;
class IXmlSameNamedSiblings;

// Answer of the slots a member does not support.
inline constexpr uint32_t kXmlNotSupported = 0x80000003;

// The member's own operations.
class IXmlMemberHeader {
 public:
  virtual void Destroy() noexcept = 0;  // 0: lets go of the owner reference slot 11 took
  // 1: the libxml2 item the walk starts at (errors 40024, 40065).
  virtual void* pFirstItem(CXError* error) noexcept = 0;
  virtual bool bAccepts(const void* item) noexcept = 0;                        // 2
  virtual void* pItemObject(int32_t index, CXError* error) noexcept = 0;      // 3

 protected:
  ~IXmlMemberHeader() = default;
};

// Top-level nodes, children and attributes.
class IXmlCollection {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 0
  virtual int32_t Release() noexcept = 0;  // 1
  virtual int32_t nCollectionZero2() noexcept { return 0; }
  virtual int32_t nCollectionOne3() noexcept { return 1; }
  virtual IXmlCollection* pCollectionSelf4() noexcept { return this; }
  virtual IXmlCollection* pCollectionSelf5() noexcept { return this; }
  virtual int32_t nCollectionKind() noexcept { return 4; }  // 6
  virtual int32_t nCount() noexcept = 0;                     // 7
  virtual void* pItemByKey(const CTypedValue& key, CXError* error) noexcept = 0;                  // 8
  virtual void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept = 0;              // 9
  virtual bool bItemName(int32_t index, CRefString* out, CXError* error) noexcept = 0;            // 10
  virtual IXmlMemberHeader* pHeader() noexcept = 0;                                               // 11
  virtual uint32_t nCollectionNotSupported12() noexcept { return kXmlNotSupported; }
  virtual int32_t nCollectionZero13() noexcept { return 0; }
  virtual int32_t nCollectionOne14() noexcept { return 1; }
  virtual int32_t nHasNamedView() noexcept { return 0; }  // 15: 1 for children
  // 16: the named child (found or created on read) as its same-named
  // siblings, with a reference; null for the members without that view.
  virtual IXmlSameNamedSiblings* pNamedView(const char16_t*, CXError*) noexcept { return nullptr; }

 protected:
  ~IXmlCollection() = default;
};

// An element's namespace declarations.
class IXmlNamespaceCollection {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 0
  virtual int32_t Release() noexcept = 0;  // 1
  virtual int32_t nNamespacesZero2() noexcept { return 0; }
  virtual int32_t nNamespacesOne3() noexcept { return 1; }
  virtual IXmlNamespaceCollection* pNamespacesSelf4() noexcept { return this; }
  virtual IXmlNamespaceCollection* pNamespacesSelf5() noexcept { return this; }
  virtual int32_t nNamespacesKind() noexcept { return 7; }  // 6
  virtual int32_t nCount() noexcept = 0;                     // 7
  virtual void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept = 0;  // 8
  virtual int32_t nNamespacesZero9() noexcept { return 0; }
  virtual IXmlMemberHeader* pHeader() noexcept = 0;  // 10
  virtual uint32_t nNamespacesNotSupported11() noexcept { return kXmlNotSupported; }
  virtual int32_t nNamespacesZero12() noexcept { return 0; }
  virtual int32_t nNamespacesOne13() noexcept { return 1; }
  virtual int32_t nNamespacesOne14() noexcept { return 1; }
  virtual int32_t nNamespacesZero15() noexcept { return 0; }
  virtual int32_t nNamespacesZero16() noexcept { return 0; }
  virtual int32_t nNamespacesZero17() noexcept { return 0; }
  virtual int32_t nNamespacesZero18() noexcept { return 0; }
  virtual int32_t nNamespacesOne19() noexcept { return 1; }

 protected:
  ~IXmlNamespaceCollection() = default;
};

// Editing of top-level nodes, children, attributes and namespace
// declarations: 0 success, 0x80000001 failure, 0x80000003 not supported.
// Keys are positions from 1 or names; namespace declarations take integer
// positions from 0.
class IXmlEditableArray {
 public:
  virtual void DestroyEditor() noexcept = 0;  // 0: lets go of the owner reference
  virtual int32_t nEditorOne1() noexcept { return 1; }
  // 2: the item object (IXmlNode, IXmlAttribute or IXmlNamespace).
  virtual uint32_t nAdd(void* item, int32_t* count, CRefString* name, CXError* error) noexcept = 0;
  virtual uint32_t nEditorNotSupported3() noexcept { return kXmlNotSupported; }
  virtual uint32_t nEditorNotSupported4() noexcept { return kXmlNotSupported; }
  virtual uint32_t nInsert(const CTypedValue& position, void* item, CXError* error) noexcept = 0;  // 5
  virtual uint32_t nEditorNotSupported6() noexcept { return kXmlNotSupported; }
  virtual uint32_t nEditorNotSupported7() noexcept { return kXmlNotSupported; }
  virtual uint32_t nDelete(const CTypedValue& key, CXError* error) noexcept = 0;  // 8
  virtual uint32_t nDeleteAll() noexcept = 0;                                     // 9
  virtual uint32_t nSwap(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept = 0;  // 10
  virtual uint32_t nMove(const CTypedValue& a, const CTypedValue& b, CXError* error) noexcept = 0;  // 11

 protected:
  ~IXmlEditableArray() = default;
};

// Named top-level elements, named children and named attributes.
class IXmlNamedAccess {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 0
  virtual int32_t Release() noexcept = 0;  // 1
  virtual int32_t nNamedZero2() noexcept { return 0; }
  virtual int32_t nNamedOne3() noexcept { return 1; }
  virtual IXmlNamedAccess* pNamedSelf4() noexcept { return this; }
  virtual IXmlNamedAccess* pNamedSelf5() noexcept { return this; }
  virtual int32_t nNamedKind() noexcept { return 2; }  // 6
  // 7: flags kXmlByNameReadOnly, kXmlByNameNoError (attributes).
  virtual void* pByName(const char16_t* name, uint32_t flags, CXError* error) noexcept = 0;
  virtual uint32_t nNamedNotSupported8() noexcept { return kXmlNotSupported; }
  virtual uint32_t nNamedNotSupported9() noexcept { return kXmlNotSupported; }

 protected:
  ~IXmlNamedAccess() = default;
};

// The siblings that share a node's name: what a member access by a child's
// name yields.
class IXmlSameNamedSiblings {
 public:
  virtual int32_t AddRef() noexcept = 0;   // 0
  virtual int32_t Release() noexcept = 0;  // 1
  // 2: the member's language-object interface, with a reference; null
  // while the component offers none.
  virtual void* pLanguageObject() noexcept { return nullptr; }
  virtual int32_t nSiblingsOne3() noexcept { return 1; }
  virtual IXmlSameNamedSiblings* pSiblingsSelf4() noexcept { return this; }
  virtual IXmlSameNamedSiblings* pSiblingsSelf5() noexcept { return this; }
  virtual int32_t nSiblingsKind() noexcept { return 7; }  // 6
  virtual int32_t nCount() noexcept = 0;                   // 7, provisional owners included
  virtual void* pItemAt(int32_t index, bool makeEmpty, CXError* error) noexcept = 0;  // 8
  virtual int32_t nSiblingsZero9() noexcept { return 0; }
  virtual int32_t nSiblingsZero10() noexcept { return 0; }
  virtual uint32_t nSiblingsNotSupported11() noexcept { return kXmlNotSupported; }
  virtual int32_t nSiblingsZero12() noexcept { return 0; }
  virtual int32_t nSiblingsOne13() noexcept { return 1; }
  virtual int32_t nSiblingsTwo14() noexcept { return 2; }
  virtual int32_t nSiblingsZero15() noexcept { return 0; }
  virtual int32_t nSiblingsZero16() noexcept { return 0; }
  virtual int32_t nSiblingsZero17() noexcept { return 0; }
  virtual int32_t nSiblingsZero18() noexcept { return 0; }

 protected:
  ~IXmlSameNamedSiblings() = default;
};
