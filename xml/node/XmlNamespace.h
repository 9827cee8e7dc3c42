#pragma once
// The namespace object: a handle on one libxml2 namespace declaration, found
// again through the declaration's private pointer (one object per
// declaration). libxml2 frees declarations without telling anyone, so the
// element that carries a bound declaration unbinds its objects when it is
// freed (see NodeFreedHook). A detached declaration made by the object itself
// is freed with it.
#include <cstdint>

#include "xml/document/XmlNativeInterfaces.h"
#include "xml/node/CountedObject.h"
#include "xml/language/LanguageFace.h"

struct _xmlNs;
class CRefString;
struct _xmlNode;

// A namespace object that is not bound to a declaration is used where one is needed.
inline constexpr uint32_t kErrXmlUnboundNamespace = 40037;
// The prefix is already declared on the element.
inline constexpr uint32_t kErrXmlPrefixAlreadyDeclared = 40039;

class CXmlNamespace final : public CCountedObject<CXmlNamespace, IXmlNamespace> {
 public:
  // The object of a declaration (a reference added); null gives a new unbound one.
  static CXmlNamespace* pGetNamespaceObject(_xmlNs* declaration) noexcept;
  static CXmlNamespace* pCreateForVariable() noexcept { return pGetNamespaceObject(nullptr); }
  static CXmlNamespace* pOf(IXmlNamespace* ns) noexcept { return static_cast<CXmlNamespace*>(ns); }
  // The element is being freed with its declarations: their objects let go.
  static void OnElementFreed(_xmlNode* element) noexcept;
  // A list of declarations is freed (a document's own, such as the xml prefix's).
  static void OnDeclarationsFreed(_xmlNs* list) noexcept;

  _xmlNs* pDeclaration() const noexcept { return m_pDeclaration; }
  // The face the language runtime holds the namespace by.
  IValueInterface* pLanguageFace() noexcept { return &m_face; }
  static CXmlNamespace* pFromFace(const void* face) noexcept { return CLanguageFace<CXmlNamespace>::pOwnerOf(face); }
  _xmlNs* pDeclarationOrError(CXError* error) const noexcept;
  void Bind(_xmlNs* declaration) noexcept;
  void Unbind() noexcept;

  // The declaration's prefix and URI as language texts (empty when unbound).
  void GetPrefix(CRefString* out) const noexcept;
  void GetUri(CRefString* out) const noexcept;
  void SetPrefix(const char* prefix) noexcept;
  void SetUri(const char* uri) noexcept;
  void Assign(const CXmlNamespace& other) noexcept;
  void Clear() noexcept { Unbind(); }

  // IXmlNamespace.
  int32_t nVersion() noexcept override { return 1; }
  const char* pszPrefix() noexcept override;
  const char* pszUri() noexcept override;

 private:
  friend class CCountedObject<CXmlNamespace, IXmlNamespace>;
  explicit CXmlNamespace(_xmlNs* declaration) noexcept { Bind(declaration); }
  ~CXmlNamespace() { Unbind(); }
  // An unbound object gets a detached declaration of its own first.
  bool bEnsureDeclaration() noexcept;

  _xmlNs* m_pDeclaration = nullptr;
  bool m_bOwned = false;  // the declaration is detached and this object's own
  CLanguageFace<CXmlNamespace> m_face{this};
};
