#pragma once
// The XML node object: a handle on one libxml2 element, text or CDATA node.
// Each libxml2 node has at most one object, found through the node's private
// pointer, so every way to a node gives the same object. The native
// interface IXmlNode is a thin layer over the operations below.
#include <cstdint>
#include <string>

#include "xml/document/XmlNativeInterfaces.h"
#include "xml/node/CountedObject.h"
#include "xml/language/LanguageFace.h"
#include "xml/node/NodeMembers.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
class CXmlAttribute;
class CXmlNamespace;
struct _xmlNs;
class CXmlDocument;

// Object states.
enum XmlNodeState : int16_t { kXmlNodeNormal = 0, kXmlNodeProvisional = 1, kXmlNodeDeleted = 2 };

class CXmlNode final : public CCountedObject<CXmlNode, IXmlNode> {
 public:
  // The object of a node (a reference added), made on first request; for a
  // node that is not an element, text or CDATA (or null), a new unbound one.
  static CXmlNode* pGetNodeObject(CXmlNode* parentContext, _xmlNode* node, bool inherit) noexcept;
  static CXmlNode* pGetNodeObjectInDocument(CXmlDocument* document, _xmlNode* node) noexcept;
  static CXmlNode* pCreateUnbound() noexcept;
  // The object behind an interface this library handed out.
  static CXmlNode* pOf(IXmlNode* node) noexcept { return static_cast<CXmlNode*>(node); }
  // libxml2 frees the node: the object is unbound and reports "deleted".
  static void OnNodeFreed(_xmlNode* node) noexcept;

  _xmlNode* pNode() const noexcept { return m_pNode; }
  XmlNodeState nState() const noexcept { return m_nState; }
  void SetState(XmlNodeState state) noexcept { m_nState = state; }
  CXmlNode* pParentContext() const noexcept { return m_pParent; }
  CXmlDocument* pDocumentContext() const noexcept { return m_pDocument; }

  // Binding and lifetime of the bound node.
  void AttachNode(_xmlNode* node) noexcept;
  void Rebind(_xmlNode* node) noexcept;
  void ReleaseNode() noexcept;
  void Unbind() noexcept;
  void Confirm() noexcept;
  void SetParentContext(CXmlNode* parentContext, bool inherit) noexcept;
  void AdoptParentContext(CXmlNode* parentContext, bool inherit) noexcept;
  _xmlNode* pNodeOrError(CXError* error) noexcept;
  // Makes the bound node one of that document: a node of another document
  // is replaced by a copy (its names may live in the other one's dictionary).
  _xmlNode* pMoveIntoDocument(_xmlDoc* document) noexcept;

  // Kind: internal 0, 1, 2, 4; the language's 1 element, 8 text, 4 CDATA, -1 none.
  int32_t nInternalKind() const noexcept;
  int32_t nGetKind() const noexcept;
  bool bSetKind(int32_t languageKind, CXError* error) noexcept;
  bool bExists() const noexcept { return m_nState == kXmlNodeNormal; }
  // The collection members the runtime drives the node through.
  SNodeMembers& Members() noexcept { return m_members; }
  // The face the language runtime holds the node by.
  IValueInterface* pLanguageFace() noexcept { return &m_face; }
  static CXmlNode* pFromFace(const void* face) noexcept { return CLanguageFace<CXmlNode>::pOwnerOf(face); }

  void GetName(CRefString* out) const noexcept;
  void SetNameFromValue(const CTypedValue& value) noexcept;
  void SetName(const char* name) noexcept;
  void GetText(CRefString* out, bool keepBlanks) const noexcept;
  void SetText(const char* text) noexcept;
  void GetXmlSource(CRefString* out) const noexcept;
  bool bSetXmlSource(const char* text, CXError* error) noexcept;

  // The language's assignment: this node becomes a copy of the other's (in
  // place, when it sits in a tree); an unbound other lets go of the node.
  void AssignFrom(CXmlNode& other) noexcept;

  // Structure.
  bool bInsertChild(CXmlNode* child, CXError* error, _xmlNode* before) noexcept;
  bool bCreateProvisionalText(CXmlNode** out) noexcept;
  bool bCreateProvisionalElement(const char* localName, const char* namespaceUri, CXmlNode** out) noexcept;
  // A new element of this element's name and namespace after the last
  // sibling, its object provisional; *index receives the number of earlier
  // siblings of that name.
  bool bCreateProvisionalSibling(CXmlNode** out, int32_t* index) noexcept;
  // A new attribute without value (namespace by URI in scope, or none) whose
  // object, returned with a reference, is provisional.
  bool bCreateProvisionalAttribute(const char* name, const char* namespaceUri, CXmlAttribute** out) noexcept;
  // Links the attribute object's attribute to this element, before `before`
  // or at the end, and rebinds the object to it.
  bool bAddAttribute(CXmlAttribute* attribute, CXError* error, _xmlAttr* before) noexcept;
  // Declares the namespace object's prefix and URI on this element, before
  // `before` in its declaration list or at the end, and rebinds the object
  // to the new declaration.
  bool bAddNamespace(CXmlNamespace* ns, CXError* error, _xmlNs* before) noexcept;
  // The object of the node's namespace; an unbound one when it has none.
  CXmlNamespace* GetNamespace() const noexcept;
  // The URI of the node's namespace, or null.
  const char* pszNamespaceUri() const noexcept;
  _xmlNode* pFindChildElement(const char* name, int32_t index) const noexcept;
  const char* pszAttributeValue(const char* name) const noexcept;
  // Sets the attribute without namespace, both texts converted to UTF-8.
  bool bSetAttributeFromStrings(const char16_t* name, const char16_t* value) noexcept;
  bool bHasElementChildren() const noexcept;
  bool bHasAttributes() const noexcept;

  // IXmlNode.
  int32_t nVersion() noexcept override { return 24; }
  int32_t nKind() noexcept override { return nInternalKind(); }
  const char* pszName() noexcept override;
  int32_t bGetName(CTypedValue* out) noexcept override;
  int32_t bGetTrimmedText(CTypedValue* out) noexcept override;
  const char* pszContent() noexcept override;
  const char* pszAttribute(const char* name) noexcept override { return pszAttributeValue(name); }
  IXmlNode* pChild(int32_t index) noexcept override { return pChildOfKind(index, kXmlAnyKind); }
  IXmlAttribute* pAttributeAt(int32_t index) noexcept override;
  IXmlNode* pChildOfKind(int32_t index, int32_t kindMask) noexcept override;
  int32_t bSetAttribute(const char* name, const char* value) noexcept override;
  int32_t bAppendCopy(IXmlNode* node, IXmlNode** out) noexcept override { return bAppendNode(node, 0, out); }
  int32_t bAddChildValue(const char* name, const CTypedValue* text, IXmlNode** out) noexcept override;
  IXmlNode* pChildElement(const char* name, int32_t index) noexcept override;
  int32_t bGetAttributeValue(CTypedValue* out, const char* name) noexcept override;
  IXmlNamespace* pNamespaceByUri(const char* uri) noexcept override;
  IXmlNamespace* pNamespaceByPrefix(const char* prefix) noexcept override;
  IXmlNamespace* pOwnNamespace() noexcept override;
  int32_t bSetNamespace(IXmlNamespace* ns) noexcept override;
  // Sets the node's namespace from a namespace object (null removes it);
  // false with the error when the object is unbound (40037), the node
  // does not exist (40031), is text (40035) or no declaration with the
  // object's prefix is in scope (40036).
  bool bSetNamespace(CXmlNamespace* ns, CXError* error) noexcept;
  int32_t bDeclareNamespace(const char* prefix, const char* uri, IXmlNamespace** out) noexcept override;
  int32_t bSetTextValue(const CTypedValue* text) noexcept override;
  int32_t bGetXmlSource(CTypedValue* out) noexcept override;
  int32_t bSetNameFromValue(const CTypedValue* name) noexcept override;
  int32_t bSetName(const char* name) noexcept override;
  int32_t bDeleteChildElement(const char* name, int32_t index) noexcept override;
  int32_t bDeleteChild(int32_t index) noexcept override;
  int32_t bInsertChildElement(const char* name, const CTypedValue* text, int32_t index, IXmlNode** out) noexcept override;
  const char* pszComment(int32_t index) noexcept override;
  int32_t bAddCommentValue(const CTypedValue* text) noexcept override;
  int32_t bAddComment(const char* text) noexcept override;
  int32_t bRemoveAttribute(const char* name) noexcept override;
  int32_t bAddEmptyChild(const char* name, IXmlNode** out) noexcept override { return bAddChild(name, nullptr, out); }
  int32_t bDelete() noexcept override;
  IXmlNode* pCopyForDocument(IXmlDocument* document, CXError* error) noexcept override;
  int32_t bMoveToNextSibling(int32_t kindMask, int32_t deleteCurrent) noexcept override;
  void Unlink() noexcept override;
  int32_t bAddChild(const char* name, const char* text, IXmlNode** out) noexcept override;
  int32_t bSetAttributeValue(const char* name, const CTypedValue* value) noexcept override;
  IXmlNode* pChildElementByValue(const CTypedValue* name, int32_t index) noexcept override;
  int32_t bSetAttributeWide(const char16_t* name, const char16_t* value) noexcept override;
  int32_t bAddChildWide(const char16_t* name, const char16_t* text, IXmlNode** out) noexcept override;
  int32_t bGetText(CRefString* out, int32_t keepBlanks) noexcept override;
  const char* pszFirstText() noexcept override;
  int32_t bAppendNode(IXmlNode* node, int32_t move, IXmlNode** out) noexcept override;
  IXmlAttribute* pAttributeWide(const char16_t* name) noexcept override;
  int32_t bGetPath(CRefString* out) noexcept override;
  IXmlNode* pNextSibling(int32_t kindMask, const char16_t* name) noexcept override;
  IXmlNode* pPreviousSibling(int32_t kindMask, const char16_t* name) noexcept override;
  IXmlNode* pLastChild() noexcept override;
  IXmlNode* pParent() noexcept override;
  IXmlNode* pChildNamedTrimmed(const char16_t* name) noexcept override;
  int32_t bMakeFreshPrefix(const char* format, CRefString* out) noexcept override;
  char* pszNsAttribute(const char* name, const char* uri) noexcept override;
  IXmlAttribute* pNsAttribute(const char* name, const char* uri) noexcept override;
  void WriteXmlBytes(IXmlByteBuffer* buffer, uintptr_t argument) noexcept override;
  IXmlAttribute* pAttribute(const char* name) noexcept override;
  int32_t bInsertBefore(IXmlNode* node, int32_t move, IXmlNode** out) noexcept override;

 private:
  friend class CCountedObject<CXmlNode, IXmlNode>;
  CXmlNode(_xmlNode* node, CXmlNode* parentContext, bool inherit) noexcept;
  ~CXmlNode();
  // A child object of this node (this node as its parent context).
  IXmlNode* pChildObject(_xmlNode* node) noexcept;
  // The element a slot creates under this node, or null when it cannot.
  _xmlNode* pNewChildElement(const char* name, const char* text) noexcept;
  // The node's own content, or the serialised element, for reading.
  std::string ReadableSource() const;

  XmlNodeState m_nState = kXmlNodeNormal;
  CXmlNode* m_pParent = nullptr;        // counted
  CXmlDocument* m_pDocument = nullptr;  // counted
  _xmlNode* m_pNode = nullptr;
  SNodeMembers m_members{this};
  CLanguageFace<CXmlNode> m_face{this};
};

// Whether a libxml2 node is one of the kinds in the mask (1, 2, 4; -1 all).
bool bNodeInKindMask(const _xmlNode* node, int32_t kindMask) noexcept;
