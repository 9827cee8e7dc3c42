#pragma once
// The attribute object: a handle on one libxml2 attribute, found again
// through the attribute's private pointer (one object per attribute). It may
// be unbound, or bound to a detached attribute of its own (no element) that
// is freed with it. A provisional attribute (made by reading a missing name)
// vanishes when it is released before anything was written into it.
#include <cstdint>

#include "xml/document/XmlNativeInterfaces.h"
#include "xml/node/CountedObject.h"
#include "xml/language/LanguageFace.h"
#include "xml/node/XmlNode.h"

struct _xmlAttr;
struct _xmlNs;
class CXmlNamespace;

// Errors of attribute objects.
enum : uint32_t {
  kErrXmlUnboundAttribute = 40032,
  kErrXmlNoDeclarationInScope = 40036,
  kErrXmlDeletedAttribute = 40060,
};

class CXmlAttribute final : public CCountedObject<CXmlAttribute, IXmlAttribute> {
 public:
  // The object of an attribute (a reference added), made on first request;
  // a null or non-attribute item gives a new unbound object.
  static CXmlAttribute* pGetAttributeObject(CXmlNode* parentContext, _xmlAttr* attribute) noexcept;
  static CXmlAttribute* pCreateForVariable() noexcept { return pGetAttributeObject(nullptr, nullptr); }
  static CXmlAttribute* pOf(IXmlAttribute* attribute) noexcept { return static_cast<CXmlAttribute*>(attribute); }
  // libxml2 frees the attribute: the object is unbound and reports "deleted".
  static void OnAttributeFreed(_xmlAttr* attribute) noexcept;

  _xmlAttr* pAttribute() const noexcept { return m_pAttribute; }
  // The face the language runtime holds the attribute by.
  IValueInterface* pLanguageFace() noexcept { return &m_face; }
  static CXmlAttribute* pFromFace(const void* face) noexcept { return CLanguageFace<CXmlAttribute>::pOwnerOf(face); }
  XmlNodeState nState() const noexcept { return m_nState; }
  void SetState(XmlNodeState state) noexcept { m_nState = state; }
  bool bStateFlag() const noexcept { return m_nState != kXmlNodeNormal; }
  _xmlAttr* pAttributeOrError(CXError* error) const noexcept;

  void AttachAttribute(_xmlAttr* attribute) noexcept;
  // Lets go of the attribute: a provisional one is removed, a detached one freed.
  void ReleaseAttribute() noexcept;
  void Unbind() noexcept;
  void Confirm() noexcept;
  void CreateDetached(const char* name, const char* value) noexcept;

  void GetName(CRefString* out) const noexcept;
  void SetName(const char16_t* name) noexcept;
  bool bGetValue(CRefString* out, CXError* error) const noexcept;
  void SetRawValue(const char* text) noexcept;
  CXmlNamespace* GetNamespace() noexcept;
  bool bSetNamespace(CXmlNamespace* ns, CXError* error) noexcept;
  void Clear() noexcept;
  void AssignFrom(const CXmlAttribute& other) noexcept;

  // IXmlAttribute.
  int32_t nVersion() noexcept override { return 3; }
  const char* pszName() noexcept override;
  int32_t bGetName(CTypedValue* out) noexcept override;
  int32_t bGetValue(CTypedValue* out) noexcept override;
  const char* pszFirstText() noexcept override;
  int32_t bSetRawValue(const char* text) noexcept override;
  int32_t bSetValue(const CTypedValue* value) noexcept override;
  IXmlNamespace* pNamespace() noexcept override;

 private:
  friend class CCountedObject<CXmlAttribute, IXmlAttribute>;
  CXmlAttribute(_xmlAttr* attribute, CXmlNode* parentContext) noexcept;
  ~CXmlAttribute();
  void FreeOwnDeclaration() noexcept;
  // The element that carries the attribute, or null when it is detached.
  _xmlNode* pElement() const noexcept;

  _xmlAttr* m_pAttribute = nullptr;
  XmlNodeState m_nState = kXmlNodeNormal;
  CXmlNode* m_pParent = nullptr;  // counted
  _xmlNs* m_pOwnDeclaration = nullptr;
  CLanguageFace<CXmlAttribute> m_face{this};
};

// The index-th attribute of an element (from 0), or null.
_xmlAttr* pAttributeAtIndex(const _xmlNode* element, int32_t index) noexcept;
// The first attribute that matches a key: "prefix:name" needs that prefix,
// ":name" no prefix, a plain name any namespace.
_xmlAttr* pAttributeByKey(const _xmlNode* element, const char* key) noexcept;
