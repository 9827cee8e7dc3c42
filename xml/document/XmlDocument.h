#pragma once
// The XML document object: one libxml2 tree, its parse messages, the path
// it came from, and the native interface IXmlDocument over it. The tree's
// private pointer leads back to this object while the tree is attached.
#include <atomic>
#include <cstdint>

#include "common/strings/CRefString.h"
#include "xml/document/XmlNativeInterfaces.h"
#include "xml/language/LanguageFace.h"
#include "xml/node/NodeMembers.h"

struct _xmlDoc;
struct _xmlNode;
class CXmlNode;
class CXmlSchemaDescription;

// Parse flags of bParse.
enum : uint32_t { kXmlParseValidate = 1, kXmlParseHtml = 2, kXmlParseEntities = 4 };
// The language's save and text options as bSerialize's.
uint32_t nSerializeOptions(uint32_t languageOptions) noexcept;

// Document flag: a temporary result whose tree an assignment takes over.
constexpr uint32_t kXmlDocumentTemporary = 1;

class CXmlDocument final : public IXmlDocument {
 public:
  static CXmlDocument* pCreate() noexcept;
  // The document a tree is attached to, or null.
  static CXmlDocument* pOfTree(const _xmlDoc* tree) noexcept;

  int32_t nVersion() noexcept override { return 7; }
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  IXmlNode* pTopLevelNode(int32_t index) noexcept override;
  const char* pszEncoding() noexcept override;
  int32_t bSerializeToValue(const CTypedValue* stream, uint32_t options, CXError* error) noexcept override;
  int32_t bAddTopLevelElement(const char* name, IXmlNode** out) noexcept override;
  int32_t bSetEncoding(const char* encoding) noexcept override;
  int32_t bSetVersion(const char* version) noexcept override;
  int32_t bSerialize(IXmlSink* sink, uint32_t options, CXError* error) noexcept override;
  int32_t bSerializeToStream(IXStream* stream, uint32_t options, CXError* error) noexcept override;
  IXmlDocument* pCopy() noexcept override;
  int32_t bAppendElementCopy(IXmlNode* element, IXmlNode** out) noexcept override;
  int32_t bAddProcessingInstruction(const char16_t* target, const char16_t* content) noexcept override;
  void* pSetStandalone(int32_t standalone) noexcept override;
  int32_t bAddTopLevelElementWide(const char16_t* name, IXmlNode** out) noexcept override;

  // Parses XML (or HTML with kXmlParseHtml) from memory; the encoding, when
  // given, overrides the document's declaration. On failure the document is
  // empty and error 40057 carries the parse messages as its detail text.
  bool bParse(const void* buffer, uint32_t length, const char16_t* path, const char16_t* validationBase,
              CXError* error, uint32_t flags, const char* encoding) noexcept;
  void AddParseMessage(const char16_t* message, int32_t line, int32_t column) noexcept;

  void ReleaseTree() noexcept;
  void Clear() noexcept { ReleaseTree(); }
  void AttachTree(_xmlDoc* tree) noexcept;
  void NewTree(const char* version, const char* encoding) noexcept;
  _xmlDoc* pEnsureTree() noexcept;
  void Assign(CXmlDocument* source) noexcept;

  void GetEncoding(CRefString* out) const noexcept;
  void SetEncoding(const char* encoding) noexcept;
  void GetVersion(CRefString* out) const noexcept;
  void SetVersion(const char* version) noexcept;

  // Validation against the description compiled from the XSD file of the
  // path, or (no path) against the document's own description (40100 when
  // it has none): 40101 with the messages when the tree does not satisfy it.
  bool bValidate(CXError* error, const char16_t* xsdPath) noexcept;
  bool bValidateAgainst(const CXmlSchemaDescription* description, CXError* error) noexcept;
  // The description the document is bound to (a reference taken; null unbinds).
  void SetDescription(CXmlSchemaDescription* description) noexcept;
  CXmlSchemaDescription* pDescription() const noexcept { return m_pDescription; }

  // Writes the text to the device file of the path, or (none) to the
  // document's own path, which then becomes the path: 40074 when the top
  // level holds more than one element or text, 40059 without any path.
  bool bSave(CXError* error, const char16_t* path, uint32_t options) noexcept;

  // The XML text (8-bit, in the document's encoding) into *out; options as
  // bSerialize's.
  bool bBuildText(CRefString* out, CXError* error, uint32_t options) noexcept;

  // Links a node object's node at the top level, before `before` or at the
  // end; the object is rebound to the result.
  bool bInsertTopLevelNode(CXmlNode* node, CXError* error, _xmlNode* before) noexcept;
  // A new top-level element, declaring the namespace URI as default when
  // one is given; with out, its (provisional) node object.
  bool bCreateTopLevelElement(const char* localName, const char* namespaceUri, CXmlNode** out) noexcept;

  _xmlDoc* pTree() const noexcept { return m_pTree; }
  const CRefString& ParseMessages() const noexcept { return m_parseMessages; }
  int32_t nLastParseError() const noexcept { return m_nLastParseError; }
  const CRefString& Path() const noexcept { return m_path; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  void SetFlags(uint32_t flags) noexcept { m_nFlags = flags; }
  // The top-level nodes and named top-level elements as the runtime drives them.
  CChildMember<CXmlDocument>& TopLevelMember() noexcept { return m_topLevel; }
  // The face the language runtime holds the document by.
  IValueInterface* pLanguageFace() noexcept { return &m_face; }
  static CXmlDocument* pFromFace(const void* face) noexcept { return CLanguageFace<CXmlDocument>::pOwnerOf(face); }

 private:
  CXmlDocument() noexcept;
  ~CXmlDocument();
  bool bParseXml(const void* buffer, uint32_t length, CXError* error, uint32_t flags, const char* encoding) noexcept;
  void ParseHtml(const void* buffer, uint32_t length) noexcept;
  // The top-level node of that index among elements, text and CDATA.
  _xmlNode* pTopLevelAt(int32_t index) const noexcept;

  std::atomic<int32_t> m_nRefs{1};
  _xmlDoc* m_pTree = nullptr;
  CRefString m_parseMessages;
  int32_t m_nLastParseError = 0;
  CRefString m_path;
  uint32_t m_nFlags = 0;
  CXmlSchemaDescription* m_pDescription = nullptr;  // counted
  CChildMember<CXmlDocument> m_topLevel{this};
  CLanguageFace<CXmlDocument> m_face{this};
};

// The error numbers of the document and node objects.
enum : uint32_t {
  kErrXmlSaveWithoutPath = 40059,
  kErrXmlSeveralTopLevelNodes = 40074,
  kErrXmlUnknownKind = 40028,
  kErrXmlKindChange = 40029,
  kErrXmlNotLinked = 40030,
  kErrXmlUnboundNode = 40031,
  kErrXmlChildOfText = 40033,
  kErrXmlNamespaceOfText = 40035,
  kErrXmlSerialize = 40040,
  kErrXmlParse = 40057,
  kErrXmlDeletedNode = 40061,
  kErrXmlSourceWithoutNode = 40095,
};
