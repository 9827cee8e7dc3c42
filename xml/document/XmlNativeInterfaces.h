#pragma once
// The native interfaces of the XML document and node objects, as other
// deliverables call them: operations in declaration order (the order is the
// contract; slot numbers in the comments). Texts are UTF-8 unless the
// argument is a char16_t text; out strings and values receive wide text. Nodes handed
// out carry one reference for the caller.
#include <cstdint>

class CRefString;
class CTypedValue;
class CXError;
class IXStream;
class IXmlAttribute;
class IXmlNamespace;
class IXmlNode;

// Receiver of serialised bytes: operation 1 answers non-zero when it took them.
class IXmlSink {
 public:
  virtual int32_t nVersion() noexcept = 0;                                          // 0
  virtual int32_t bWrite(const uint8_t* bytes, uint32_t length, CXError* error) noexcept = 0;  // 1

 protected:
  ~IXmlSink() = default;
};

// A byte buffer that node operation 56 sizes (operation 1) and then fills.
class IXmlByteBuffer {
 public:
  virtual int32_t nVersion() noexcept = 0;                                   // 0
  virtual int32_t bSetLength(uint32_t length, uintptr_t argument) noexcept = 0;  // 1
  virtual uint8_t* pData() noexcept = 0;                                     // 2

 protected:
  ~IXmlByteBuffer() = default;
};

// One attribute of an element (or a detached one). Texts are UTF-8.
class IXmlAttribute {
 public:
  virtual int32_t nVersion() noexcept = 0;                            // 0: 3
  virtual int32_t AddRef() noexcept = 0;                              // 1
  virtual int32_t Release() noexcept = 0;                             // 2
  virtual const char* pszName() noexcept = 0;                         // 3: null when unbound
  virtual int32_t bGetName(CTypedValue* out) noexcept = 0;            // 4
  virtual int32_t bGetValue(CTypedValue* out) noexcept = 0;           // 5: the whole content
  virtual const char* pszFirstText() noexcept = 0;                    // 6: first text or CDATA child
  virtual int32_t bSetRawValue(const char* text) noexcept = 0;        // 7
  virtual int32_t bSetValue(const CTypedValue* value) noexcept = 0;   // 8
  virtual IXmlNamespace* pNamespace() noexcept = 0;                   // 9

 protected:
  ~IXmlAttribute() = default;
};

// One namespace declaration. Texts are UTF-8 and belong to the declaration.
class IXmlNamespace {
 public:
  virtual int32_t nVersion() noexcept = 0;      // 0: 1
  virtual int32_t AddRef() noexcept = 0;        // 1
  virtual int32_t Release() noexcept = 0;       // 2
  virtual const char* pszPrefix() noexcept = 0; // 3: null when unbound or without prefix
  virtual const char* pszUri() noexcept = 0;    // 4: null when unbound

 protected:
  ~IXmlNamespace() = default;
};

// Options of IXmlDocument::bSerialize.
enum : uint32_t {
  kXmlSaveIndent = 1,
  kXmlSaveNoDeclaration = 2,
  kXmlSaveNoValidation = 4,
  kXmlSaveNoFinalLineBreak = 8,  // becomes save option 0x100
};

class IXmlDocument {
 public:
  virtual int32_t nVersion() noexcept = 0;                                          // 0: 7
  virtual int32_t AddRef() noexcept = 0;                                            // 1
  virtual int32_t Release() noexcept = 0;                                           // 2
  virtual IXmlNode* pTopLevelNode(int32_t index) noexcept = 0;                      // 3
  virtual const char* pszEncoding() noexcept = 0;                                   // 4
  virtual int32_t bSerializeToValue(const CTypedValue* stream, uint32_t options, CXError* error) noexcept = 0;  // 5
  virtual int32_t bAddTopLevelElement(const char* name, IXmlNode** out) noexcept = 0;  // 6
  virtual int32_t bSetEncoding(const char* encoding) noexcept = 0;                  // 7
  virtual int32_t bSetVersion(const char* version) noexcept = 0;                    // 8
  virtual int32_t bSerialize(IXmlSink* sink, uint32_t options, CXError* error) noexcept = 0;  // 9
  virtual int32_t bSerializeToStream(IXStream* stream, uint32_t options, CXError* error) noexcept = 0;  // 10
  virtual IXmlDocument* pCopy() noexcept = 0;                                       // 11
  virtual int32_t bAppendElementCopy(IXmlNode* element, IXmlNode** out) noexcept = 0;  // 12
  virtual int32_t bAddProcessingInstruction(const char16_t* target, const char16_t* content) noexcept = 0;  // 13
  virtual void* pSetStandalone(int32_t standalone) noexcept = 0;                    // 14
  virtual int32_t bAddTopLevelElementWide(const char16_t* name, IXmlNode** out) noexcept = 0;  // 15

 protected:
  ~IXmlDocument() = default;
};

// Node kinds as operation 3 answers them, and as bits of a kind mask.
enum : int32_t { kXmlNoNode = 0, kXmlElement = 1, kXmlText = 2, kXmlCData = 4, kXmlAnyKind = -1 };

class IXmlNode {
 public:
  virtual int32_t nVersion() noexcept = 0;                                          // 0: 24
  virtual int32_t AddRef() noexcept = 0;                                            // 1
  virtual int32_t Release() noexcept = 0;                                           // 2
  virtual int32_t nKind() noexcept = 0;                                             // 3
  virtual const char* pszName() noexcept = 0;                                       // 4
  virtual int32_t bGetName(CTypedValue* out) noexcept = 0;                          // 5
  // A value already typed in *out receives the text converted to its type.
  virtual int32_t bGetTrimmedText(CTypedValue* out) noexcept = 0;                   // 6
  virtual const char* pszContent() noexcept = 0;                                    // 7
  virtual const char* pszAttribute(const char* name) noexcept = 0;                  // 8
  virtual IXmlNode* pChild(int32_t index) noexcept = 0;                             // 9
  virtual IXmlAttribute* pAttributeAt(int32_t index) noexcept = 0;                  // 10
  virtual IXmlNode* pChildOfKind(int32_t index, int32_t kindMask) noexcept = 0;     // 11
  virtual int32_t bSetAttribute(const char* name, const char* value) noexcept = 0;  // 12
  virtual int32_t bAppendCopy(IXmlNode* node, IXmlNode** out) noexcept = 0;        // 13
  virtual int32_t bAddChildValue(const char* name, const CTypedValue* text, IXmlNode** out) noexcept = 0;  // 14
  virtual IXmlNode* pChildElement(const char* name, int32_t index) noexcept = 0;    // 15
  virtual int32_t bGetAttributeValue(CTypedValue* out, const char* name) noexcept = 0;  // 16
  virtual IXmlNamespace* pNamespaceByUri(const char* uri) noexcept = 0;             // 17
  virtual IXmlNamespace* pNamespaceByPrefix(const char* prefix) noexcept = 0;       // 18
  virtual IXmlNamespace* pOwnNamespace() noexcept = 0;                              // 19
  virtual int32_t bSetNamespace(IXmlNamespace* ns) noexcept = 0;                    // 20
  virtual int32_t bDeclareNamespace(const char* prefix, const char* uri, IXmlNamespace** out) noexcept = 0;  // 21
  virtual int32_t bSetTextValue(const CTypedValue* text) noexcept = 0;              // 22
  virtual int32_t bGetXmlSource(CTypedValue* out) noexcept = 0;                     // 23
  virtual int32_t bSetNameFromValue(const CTypedValue* name) noexcept = 0;          // 24
  virtual int32_t bSetName(const char* name) noexcept = 0;                          // 25
  virtual int32_t bDeleteChildElement(const char* name, int32_t index) noexcept = 0;  // 26
  virtual int32_t bDeleteChild(int32_t index) noexcept = 0;                         // 27
  virtual int32_t bInsertChildElement(const char* name, const CTypedValue* text, int32_t index,
                                      IXmlNode** out) noexcept = 0;                 // 28
  virtual const char* pszComment(int32_t index) noexcept = 0;                       // 29
  virtual int32_t bAddCommentValue(const CTypedValue* text) noexcept = 0;           // 30
  virtual int32_t bAddComment(const char* text) noexcept = 0;                       // 31
  virtual int32_t bRemoveAttribute(const char* name) noexcept = 0;                  // 32
  virtual int32_t bAddEmptyChild(const char* name, IXmlNode** out) noexcept = 0;    // 33
  virtual int32_t bDelete() noexcept = 0;                                           // 34
  virtual IXmlNode* pCopyForDocument(IXmlDocument* document, CXError* error) noexcept = 0;  // 35
  virtual int32_t bMoveToNextSibling(int32_t kindMask, int32_t deleteCurrent) noexcept = 0;  // 36
  virtual void Unlink() noexcept = 0;                                               // 37
  virtual int32_t bAddChild(const char* name, const char* text, IXmlNode** out) noexcept = 0;  // 38
  virtual int32_t bSetAttributeValue(const char* name, const CTypedValue* value) noexcept = 0;  // 39
  virtual IXmlNode* pChildElementByValue(const CTypedValue* name, int32_t index) noexcept = 0;  // 40
  virtual int32_t bSetAttributeWide(const char16_t* name, const char16_t* value) noexcept = 0;  // 41
  virtual int32_t bAddChildWide(const char16_t* name, const char16_t* text, IXmlNode** out) noexcept = 0;  // 42
  virtual int32_t bGetText(CRefString* out, int32_t keepBlanks) noexcept = 0;       // 43
  virtual const char* pszFirstText() noexcept = 0;                                  // 44
  virtual int32_t bAppendNode(IXmlNode* node, int32_t move, IXmlNode** out) noexcept = 0;  // 45
  virtual IXmlAttribute* pAttributeWide(const char16_t* name) noexcept = 0;         // 46
  virtual int32_t bGetPath(CRefString* out) noexcept = 0;                           // 47
  virtual IXmlNode* pNextSibling(int32_t kindMask, const char16_t* name) noexcept = 0;  // 48
  virtual IXmlNode* pPreviousSibling(int32_t kindMask, const char16_t* name) noexcept = 0;  // 49
  virtual IXmlNode* pLastChild() noexcept = 0;                                      // 50
  virtual IXmlNode* pParent() noexcept = 0;                                         // 51
  virtual IXmlNode* pChildNamedTrimmed(const char16_t* name) noexcept = 0;          // 52
  // The format holds one "%d" (and no other directive); out gets 8-bit text.
  virtual int32_t bMakeFreshPrefix(const char* format, CRefString* out) noexcept = 0;  // 53
  // The caller frees the result with xmlFree.
  virtual char* pszNsAttribute(const char* name, const char* uri) noexcept = 0;    // 54
  virtual IXmlAttribute* pNsAttribute(const char* name, const char* uri) noexcept = 0;  // 55
  virtual void WriteXmlBytes(IXmlByteBuffer* buffer, uintptr_t argument) noexcept = 0;  // 56
  virtual IXmlAttribute* pAttribute(const char* name) noexcept = 0;                 // 57
  virtual int32_t bInsertBefore(IXmlNode* node, int32_t move, IXmlNode** out) noexcept = 0;  // 58

 protected:
  ~IXmlNode() = default;
};

// A compiled XPath 1.0 expression and the result of its last evaluation,
// as the manager (operation 14) hands it out with one reference.
class IXmlXPathQuery {
 public:
  virtual int32_t nVersion() noexcept = 0;                                          // 0: 1
  virtual int32_t AddRef() noexcept = 0;                                            // 1
  virtual int32_t Release() noexcept = 0;                                           // 2
  // Evaluates on the document's tree (40109 when it gives no result).
  virtual int32_t bEvaluate(IXmlDocument* document, CXError* error) noexcept = 0;  // 3
  virtual int32_t bHasScalarResult() noexcept = 0;                                  // 4
  // A boolean, double or string value.
  virtual int32_t bGetScalarResult(CTypedValue* out) noexcept = 0;                  // 5
  // Elements, text and CDATA nodes of a node-set result, in document order.
  virtual int32_t nNodeCount() noexcept = 0;                                        // 6
  virtual IXmlNode* pNodeAt(int32_t index) noexcept = 0;                            // 7
  virtual int32_t nAttributeCount() noexcept = 0;                                   // 8
  virtual IXmlAttribute* pAttributeAt(int32_t index) noexcept = 0;                  // 9
  virtual IXmlNode* pNodeInDocumentAt(int32_t index) noexcept = 0;                  // 10
  // Evaluates with the node as the context node.
  virtual int32_t bEvaluateOnNode(IXmlNode* node, CXError* error) noexcept = 0;     // 11
  // Binds a prefix to a URI for the next evaluations (UTF-8; false when
  // either is empty).
  virtual int32_t bRegisterNamespace(const char* prefix, const char* uri) noexcept = 0;  // 12

 protected:
  ~IXmlXPathQuery() = default;
};

// The shared XML manager ("GestionnaireXML", class 10), called by slot
// order from other deliverables.
class IXmlManager {
 public:
  virtual void* pReserved0() noexcept = 0;   // 0
  virtual void* pReserved1() noexcept = 0;   // 1
  virtual void* pReserved2() noexcept = 0;   // 2
  virtual void* pReserved3() noexcept = 0;   // 3
  virtual void* pReserved4() noexcept = 0;   // 4
  virtual void* pReserved5() noexcept = 0;   // 5
  virtual int32_t Release() noexcept = 0;    // 6
  virtual int32_t AddRef() noexcept = 0;     // 7
  // The bytes of a read-only stream parsed into a new document.
  virtual IXmlDocument* pParseStream(IXStream* stream, int32_t mode, uint32_t flags, uintptr_t reserved,
                                     CXError* error) noexcept = 0;  // 8
  // The XSD description compiled from the file a string value names (a
  // CXmlSchemaDescription with one reference), or null with the error.
  virtual void* pLoadDescription(const void* path, int32_t mode, void* context, uint32_t flags,
                                 CXError* error) noexcept = 0;      // 9
  virtual void* pReserved10() noexcept = 0;  // 10
  virtual void* pReserved11() noexcept = 0;  // 11
  virtual IXmlDocument* pNewDocument() noexcept = 0;  // 12
  virtual void* pReserved13() noexcept = 0;  // 13
  // A compiled XPath query (40108 when the expression does not compile).
  virtual IXmlXPathQuery* pCompileQuery(const char16_t* expression, CXError* error) noexcept = 0;  // 14
  // A UTF-8 (or self-declared) buffer parsed into a new document; null and
  // error 40057 (level 2) when it is not well formed.
  virtual IXmlDocument* pParseBuffer(const void* bytes, uint32_t length, uint32_t flags,
                                     CXError* error) noexcept = 0;  // 15
  virtual void* pReserved16() noexcept = 0;  // 16
  virtual void* pReserved17() noexcept = 0;  // 17
  virtual void* pReserved18() noexcept = 0;  // 18
  virtual void* pReserved19() noexcept = 0;  // 19
  // A streaming text writer.
  virtual void* pNewTextWriter(void* sink) noexcept = 0;  // 20

 protected:
  ~IXmlManager() = default;
};
