/*
 * Owns one libxml2 tree and carries it from parsing through editing to validated output. The
 * tree's _private field points back to its document, and AttachTree and ReleaseTree keep the two
 * in step, so a tree should change hands only through them. Parsing gathers messages on the
 * document and turns them into an error when no tree results. All saving runs through bSerialize,
 * which checks the attached description, builds the whole text and hands it to a sink. Most
 * editing methods create an empty tree first when there is none.
 */
#include "xml/document/XmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/entities.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/streams/IXStream.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "xml/component/XmlModule.h"
#include "xml/document/DocumentText.h"
#include "xml/document/EntityLoader.h"
#include "xml/document/NodeFreedHook.h"
#include "xml/document/ParseMessages.h"
#include "xml/node/NodeLinks.h"
#include "xml/node/NodeText.h"
#include "xml/node/XmlNode.h"
#include "xml/schema/XmlSchemaDescription.h"
#include "xml/text/XmlText.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const char* C(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// Comments, processing instructions and the DTD are also children of the document, but they do not
// count as top-level nodes here.
bool bIsTopLevelKind(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// Replaces a document field (encoding, version) by a copy of the text.
void ReplaceDocumentText(xmlDocPtr tree, const xmlChar** field, const char* text) {
  // Strings the parser interned belong to the tree's dictionary and go with it; freeing one here
  // would corrupt the heap.
  if (*field && !(tree->dict && xmlDictOwns(tree->dict, *field))) xmlFree(const_cast<xmlChar*>(*field));
  *field = text ? xmlStrdup(X(text)) : nullptr;
}

// A sink that appends to an 8-bit string, or writes to a stream.
class CTextSink final : public IXmlSink {
 public:
  explicit CTextSink(CRefString* out) : m_pOut(out) {}
  int32_t nVersion() noexcept override { return 1; }
  int32_t bWrite(const uint8_t* bytes, uint32_t length, CXError* error) noexcept override {
    // The bytes replace what the string held. That fits bSerialize, which delivers the whole text
    // in a single call.
    if (m_pOut->nAssignBytes(bytes, int32_t(length)) == 0) return 1;
    if (error) {
      error->Reset();
      error->SetSystemError(25193);
    }
    return 0;
  }

 private:
  CRefString* m_pOut;
};

class CStreamSink final : public IXmlSink {
 public:
  explicit CStreamSink(IXStream* stream) : m_pStream(stream) {}
  int32_t nVersion() noexcept override { return 1; }
  int32_t bWrite(const uint8_t* bytes, uint32_t length, CXError* error) noexcept override {
    uint32_t written = 0;
    // A write that succeeds but takes fewer bytes than given counts as a failure too.
    if (m_pStream->bWrite(bytes, length, &written) && written == length) return 1;
    if (error && m_pStream->pGetError()) error->CopyFrom(*m_pStream->pGetError());
    return 0;
  }

 private:
  IXStream* m_pStream;
};

// Text that entity references of a tree stand for, counted through
// nested references; stops counting past the bound.
uint64_t nExpandedEntityText(const xmlNode* node, uint64_t bound, int depth = 0) {
  // The total covers this node and its following siblings; each nested call gets only what is left
  // of the bound, so the walk ends soon after the bound is passed.
  uint64_t total = 0;
  for (; node && total <= bound; node = node->next) {
    if (node->type == XML_ENTITY_REF_NODE) {
      const auto* entity = reinterpret_cast<const xmlEntity*>(node->children);
      if (entity && entity->type == XML_ENTITY_DECL) {
        // The length is added at each reference, not once per entity: a 1,000-byte entity
        // referenced 50 times adds 50,000.
        total += uint64_t(entity->length > 0 ? entity->length : 0);
        // Beyond 40 nested entities the content is no longer followed, which ends the recursion
        // for entities that refer to each other.
        if (depth < 40) total += nExpandedEntityText(entity->children, bound - std::min(total, bound), depth + 1);
      }
    } else if (node->type == XML_ELEMENT_NODE) {
      total += nExpandedEntityText(node->children, bound - std::min(total, bound), depth);
    }
  }
  return total;
}

// A document whose entity references stand for much more text than it
// holds itself is refused, as libxml2 refuses it when it substitutes them.
bool bAmplified(const xmlDoc* tree, uint32_t length) {
  // The floor is 4,194,304 bytes. A document of 100,000 bytes gets that floor, since ten times its
  // length is less; one of 1,000,000 bytes may expand to 10,000,000.
  constexpr uint64_t kFloor = 4u << 20, kFactor = 10;
  const uint64_t bound = std::max<uint64_t>(kFloor, uint64_t(length) * kFactor);
  return tree && nExpandedEntityText(tree->children, bound) > bound;
}

}  // namespace

CXmlDocument::CXmlDocument() noexcept { InstallNodeFreedHook(); }

// The tree goes first, while the document's other members still exist; the description's reference
// is dropped after it.
CXmlDocument::~CXmlDocument() {
  ReleaseTree();
  SetDescription(nullptr);
}

void CXmlDocument::SetDescription(CXmlSchemaDescription* description) noexcept {
  if (description == m_pDescription) return;
  // The new reference is taken before the old one is dropped, so the document never points at a
  // description it does not hold.
  if (description) description->AddRef();
  if (m_pDescription) m_pDescription->Release();
  m_pDescription = description;
}

// A schema path given by the caller wins over the attached description. Both branches leave one
// reference in hand, which the single Release at the end gives back.
bool CXmlDocument::bValidate(CXError* error, const char16_t* xsdPath) noexcept {
  CXmlSchemaDescription* description = nullptr;
  if (xsdPath && *xsdPath) {
    description = CXmlSchemaDescription::pLoad(xsdPath, error);
    if (!description) return false;
  } else if (m_pDescription) {
    description = m_pDescription;
    description->AddRef();
  } else {
    RecordXmlError(error, kErrXmlNoDescription);
    return false;
  }
  const bool valid = bValidateAgainst(description, error);
  description->Release();
  return valid;
}

bool CXmlDocument::bValidateAgainst(const CXmlSchemaDescription* description, CXError* error) noexcept {
  if (!description) {
    RecordXmlError(error, kErrXmlNoDescription);
    return false;
  }
  return description->bValidateTree(m_pTree, error);
}

CXmlDocument* CXmlDocument::pCreate() noexcept { return new (std::nothrow) CXmlDocument; }

// Works only for trees that went through AttachTree, which fills _private; otherwise the answer is
// whatever that field holds, null for a fresh libxml2 tree.
CXmlDocument* CXmlDocument::pOfTree(const _xmlDoc* tree) noexcept {
  return tree ? static_cast<CXmlDocument*>(tree->_private) : nullptr;
}

int32_t CXmlDocument::AddRef() noexcept { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CXmlDocument::Release() noexcept {
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// Also empties the parse messages, even when there is no tree.
void CXmlDocument::ReleaseTree() noexcept {
  m_parseMessages.Release();
  if (!m_pTree) return;
  xmlDocPtr tree = m_pTree;
  // Both links are cut before xmlFreeDoc, because freeing calls the node hook for each node and
  // nothing reached from there should find a document with a half-freed tree.
  m_pTree = nullptr;
  tree->_private = nullptr;
  // The hook is kept per thread, and the freeing thread need not be the one that built the
  // document.
  InstallNodeFreedHook();
  xmlFreeDoc(tree);
}

void CXmlDocument::AttachTree(_xmlDoc* tree) noexcept {
  // This return also serves a failed parse: null is attached to null, ReleaseTree does not run,
  // and the collected messages survive for the error text. Attaching a real tree empties them.
  if (tree == m_pTree) return;
  ReleaseTree();
  m_pTree = tree;
  if (tree) tree->_private = this;
}

// libxml2 takes a null version as "1.0". When no tree can be made, the present one stays in place.
void CXmlDocument::NewTree(const char* version, const char* encoding) noexcept {
  xmlDocPtr tree = xmlNewDoc(version ? X(version) : nullptr);
  if (!tree) return;
  tree->encoding = xmlStrdup(X(encoding && *encoding ? encoding : "UTF-8"));
  AttachTree(tree);
}

// The answer can still be null when memory runs out, so callers test it.
_xmlDoc* CXmlDocument::pEnsureTree() noexcept {
  if (!m_pTree) NewTree(nullptr, nullptr);
  return m_pTree;
}

void CXmlDocument::Assign(CXmlDocument* source) noexcept {
  if (!source || source == this) return;
  ReleaseTree();
  if (!source->m_pTree) return;
  // The tree of a temporary source is moved, not copied. The source's pointer is cleared first so
  // that its destructor does not free the tree, and AttachTree points _private at the new owner.
  // The path comes along only in this case.
  if (source->m_nFlags & kXmlDocumentTemporary) {
    xmlDocPtr tree = source->m_pTree;
    source->m_pTree = nullptr;
    AttachTree(tree);
    m_path = source->m_path;
    return;
  }
  AttachTree(xmlCopyDoc(source->m_pTree, 1));
}

// Replaces the tree, path and messages by those of the new parse. ParseHtml and bParseXml leave
// their result in m_pTree; a missing tree is reported here, unless bParseXml answered false, which
// means it dealt with the error itself.
bool CXmlDocument::bParse(const void* buffer, uint32_t length, const char16_t* path, const char16_t*,
                          CXError* error, uint32_t flags, const char* encoding) noexcept {
  if (path && *path)
    m_path.nAssignWideZ(path);
  else
    m_path.Release();
  m_nLastParseError = 0;
  // Has to come before the parse: it empties the old messages and leaves m_pTree null, on which
  // the early return in AttachTree relies.
  ReleaseTree();
  // libxml2 refuses a null buffer outright; an empty one is an empty document.
  static const char kEmpty[1] = {0};
  if (!buffer) {
    buffer = kEmpty;
    length = 0;
  }
  if (flags & kXmlParseHtml)
    ParseHtml(buffer, length);
  else if (!bParseXml(buffer, length, error, flags, encoding))
    return false;
  if (m_pTree) return true;
  if (error) {
    RecordXmlError(error, kErrXmlParse);
    if (!m_parseMessages.bIsNull()) error->AddText(m_parseMessages.pszGet());
  }
  return false;
}

void CXmlDocument::ParseHtml(const void* buffer, uint32_t length) noexcept {
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  if (!context) return;
  // With no document the callbacks drop every message, so an HTML parse that yields no tree
  // reports its error without message text.
  RouteParserMessages(context, nullptr, false);
  InstallEntityLoader();
  AttachTree(
      htmlCtxtReadMemory(context, static_cast<const char*>(buffer), int(length), nullptr, nullptr, HTML_PARSE_NONET));
  htmlFreeParserCtxt(context);
}

// False means that the error was handled here: no context could be made, or the document is not
// valid. Any other parse failure answers true with no tree, and bParse reports it.
bool CXmlDocument::bParseXml(const void* buffer, uint32_t length, CXError* error, uint32_t flags,
                             const char* encoding) noexcept {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    RecordXmlError(error, kErrXmlParse);
    return false;
  }
  RouteParserMessages(context, this, (flags & kXmlParseValidate) != 0);
  // Never the network; a DTD or an external entity only when asked for, and
  // then only from the device root (EntityLoader.h).
  InstallEntityLoader();
  int options = XML_PARSE_NONET;
  if (flags & kXmlParseValidate) options |= XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID;
  if (flags & kXmlParseEntities) options |= XML_PARSE_NOENT;
  xmlCtxtUseOptions(context, XML_PARSE_NOBLANKS);
  bool invalid = false;
  xmlDocPtr tree = xmlCtxtReadMemory(context, static_cast<const char*>(buffer), int(length), nullptr, encoding, options);
  // The tree may have been left in the context; it is taken out and the context's pointer cleared,
  // so that only this function decides whether it is freed or attached.
  if (!tree) tree = context->myDoc;
  context->myDoc = nullptr;
  if (!context->wellFormed) {
    // Input of zero length is not a failure: it ends as a document without nodes, version "1.0"
    // unless the context knows one, encoding UTF-8.
    if (context->errNo == XML_ERR_DOCUMENT_EMPTY) {
      if (!tree) tree = xmlNewDoc(context->version ? context->version : X("1.0"));
      if (tree) {
        ReplaceDocumentText(tree, &tree->encoding, "UTF-8");
      }
    } else {
      m_nLastParseError = context->errNo;
      if (tree) xmlFreeDoc(tree);
      tree = nullptr;
    }
  } else if (bAmplified(tree, length)) {
    AddParseMessage(u"Detected an entity reference amplification", -1, -1);
    m_nLastParseError = XML_ERR_ENTITY_LOOP;
    xmlFreeDoc(tree);
    tree = nullptr;
  } else if ((flags & kXmlParseValidate) && !context->valid) {
    // A validating parse of a document its declaration refuses hands out no tree.
    if (tree) xmlFreeDoc(tree);
    tree = nullptr;
    invalid = true;
  }
  // By now the tree is either accepted or null, since each refusal above freed it.
  AttachTree(tree);
  xmlFreeParserCtxt(context);
  if (!invalid) return true;
  if (error) {
    RecordXmlError(error, kErrXmlNotValid);
    if (!m_parseMessages.bIsNull()) error->AddText(m_parseMessages.pszGet());
  }
  return false;
}

void CXmlDocument::AddParseMessage(const char16_t* message, int32_t line, int32_t column) noexcept {
  const std::u16string text = FormatParseMessage(message, line, column);
  // The line break goes between messages, so the first has none before it and the last none after
  // it.
  if (!m_parseMessages.bIsNull()) m_parseMessages.nAppendWideZ(u"\r\n");
  m_parseMessages.nAppend(text.data(), int32_t(text.size()));
}

void CXmlDocument::GetEncoding(CRefString* out) const noexcept {
  // A document without a declared encoding is UTF-8.
  if (!m_pTree || !m_pTree->encoding) {
    out->nAssignWideZ(u"UTF-8");
    return;
  }
  AssignXmlText(out, C(m_pTree->encoding));
}

// Without a tree a null or empty name gives a new document UTF-8. With one, null clears the field,
// which GetEncoding then reports as UTF-8.
void CXmlDocument::SetEncoding(const char* encoding) noexcept {
  if (!m_pTree) {
    NewTree(nullptr, encoding);
    return;
  }
  ReplaceDocumentText(m_pTree, &m_pTree->encoding, encoding);
}

void CXmlDocument::GetVersion(CRefString* out) const noexcept {
  if (!m_pTree) {
    out->nAssignWideZ(u"1.0");
    return;
  }
  AssignXmlText(out, C(m_pTree->version));
}

void CXmlDocument::SetVersion(const char* version) noexcept {
  if (!m_pTree) {
    NewTree(version, nullptr);
    return;
  }
  ReplaceDocumentText(m_pTree, &m_pTree->version, version);
}

// Answers 0 on failure, including when there is no tree or no sink. The text is complete before
// the sink is called, so a failed validation or save writes nothing to it.
int32_t CXmlDocument::bSerialize(IXmlSink* sink, uint32_t options, CXError* error) noexcept {
  if (!m_pTree || !sink) return 0;
  // A document without a description is written unchecked; kXmlSaveNoValidation skips the check
  // for one that has it.
  if (!(options & kXmlSaveNoValidation) && m_pDescription && !bValidateAgainst(m_pDescription, error)) return 0;
  CRefString text;
  if (SerializeDocumentToText(m_pTree, &text, options)) return sink->bWrite(text.pBytes(), text.nByteLength(), error);
  if (error) {
    const xmlError* last = xmlGetLastError();
    const bool hasMessage = last && last->message && *last->message;
    // The detail is built to follow the error's own text: a message "x" becomes a full stop, a
    // line break, then "x" and a full stop.
    const std::u16string detail = hasMessage ? u".\n" + Utf8ToUtf16(last->message) + u"." : std::u16string();
    RecordXmlError(error, kErrXmlSerialize, detail.c_str());
  }
  return 0;
}

// Translates the language's bits to the save flags: 10 (8 + 2) gives indentation without a
// declaration. Bits other than 2, 4 and 8 are dropped.
uint32_t nSerializeOptions(uint32_t languageOptions) noexcept {
  return (languageOptions & 8 ? kXmlSaveIndent : 0) | (languageOptions & 2 ? kXmlSaveNoDeclaration : 0) |
         (languageOptions & 4 ? kXmlSaveNoValidation : 0);
}

// An explicit path wins over the one remembered from the last parse or save; with neither, nothing
// is written.
bool CXmlDocument::bSave(CXError* error, const char16_t* path, uint32_t options) noexcept {
  if (m_topLevel.nCount() > 1) {
    RecordXmlError(error, kErrXmlSeveralTopLevelNodes);
    return false;
  }
  const std::u16string target = path && *path ? std::u16string(path)
                                : m_path.pszGet() ? std::u16string(m_path.pszGet(), m_path.nWideLength())
                                                  : std::u16string();
  if (target.empty()) {
    RecordXmlError(error, kErrXmlSaveWithoutPath);
    return false;
  }
  CRefString text;
  // The text is built before the file is opened, because opening truncates it: a document that
  // fails validation leaves the existing file as it was.
  if (!bBuildText(&text, error, options)) return false;
  platform::HostPath host;
  bool written = platform::ResolveDevicePath(target, &host) && host.parentExists;
  if (written) {
    std::ofstream file(host.path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(text.pBytes()), std::streamsize(text.nByteLength()));
    written = bool(file);
  }
  if (!written) {
    if (error) {
      error->Reset();
      error->SetSystemError(5);
      error->nLevel = kErrorLevelWarning;
    }
    return false;
  }
  // Remembered only after a successful write, so a failed save to a new path does not redirect
  // later saves.
  m_path.nAssignWideZ(target.c_str());
  return true;
}

bool CXmlDocument::bBuildText(CRefString* out, CXError* error, uint32_t options) noexcept {
  // Emptied first, so the string is empty when validation or serialization fails.
  out->Release();
  CTextSink sink(out);
  return bSerialize(&sink, options, error) != 0;
}

int32_t CXmlDocument::bSerializeToStream(IXStream* stream, uint32_t options, CXError* error) noexcept {
  if (!stream) return 0;
  CStreamSink sink(stream);
  return bSerialize(&sink, options, error);
}

// Values do not carry streams of this library yet: nothing is written.
int32_t CXmlDocument::bSerializeToValue(const CTypedValue*, uint32_t, CXError*) noexcept { return 0; }

_xmlNode* CXmlDocument::pTopLevelAt(int32_t index) const noexcept {
  if (!m_pTree || index < 0) return nullptr;
  for (xmlNodePtr child = m_pTree->children; child; child = child->next) {
    // The index is lowered only for nodes that count. In a document holding a comment, element a
    // and a second comment, index 0 is a and index 1 is null.
    if (bIsTopLevelKind(child) && index-- == 0) return child;
  }
  return nullptr;
}

IXmlNode* CXmlDocument::pTopLevelNode(int32_t index) noexcept {
  xmlNodePtr node = pTopLevelAt(index);
  return node ? CXmlNode::pGetNodeObjectInDocument(this, node) : nullptr;
}

// The pointer is the tree's own string: it lasts until the encoding is replaced or the tree freed.
// Unlike GetEncoding, it is null for a tree without an encoding.
const char* CXmlDocument::pszEncoding() noexcept { return m_pTree ? C(m_pTree->encoding) : "UTF-8"; }

int32_t CXmlDocument::bAddTopLevelElement(const char* name, IXmlNode** out) noexcept {
  // Cleared before the checks, so the caller sees null on each failure path.
  if (out) *out = nullptr;
  if (!name || !*name || !pEnsureTree()) return 0;
  xmlNodePtr element = xmlNewChild(reinterpret_cast<xmlNodePtr>(m_pTree), nullptr, X(name), nullptr);
  if (!element) return 0;
  if (out) *out = CXmlNode::pGetNodeObjectInDocument(this, element);
  return 1;
}

int32_t CXmlDocument::bAddTopLevelElementWide(const char16_t* name, IXmlNode** out) noexcept {
  char* utf8 = pszWideToUtf8(SanitizeXmlName(name ? name : u"").c_str());
  const int32_t done = bAddTopLevelElement(utf8, out);
  xmlFree(utf8);
  return done;
}

int32_t CXmlDocument::bSetEncoding(const char* encoding) noexcept {
  SetEncoding(encoding);
  return 1;
}

int32_t CXmlDocument::bSetVersion(const char* version) noexcept {
  SetVersion(version);
  return 1;
}

// Only the tree is copied, in depth; path, description and messages do not come along. A document
// without a tree gives an empty copy.
IXmlDocument* CXmlDocument::pCopy() noexcept {
  CXmlDocument* copy = pCreate();
  if (!copy) return nullptr;
  if (m_pTree) {
    copy->AttachTree(xmlCopyDoc(m_pTree, 1));
    if (!copy->m_pTree) {
      copy->Release();
      return nullptr;
    }
  }
  return copy;
}

int32_t CXmlDocument::bAppendElementCopy(IXmlNode* element, IXmlNode** out) noexcept {
  if (out) *out = nullptr;
  if (!element || element->nKind() != kXmlElement || !pEnsureTree()) return 0;
  // The element is copied with its whole subtree and for this document, so the source may belong
  // to another one and stays unchanged.
  xmlNodePtr copy = xmlDocCopyNode(CXmlNode::pOf(element)->pNode(), m_pTree, 1);
  if (!copy) return 0;
  if (!xmlAddChild(reinterpret_cast<xmlNodePtr>(m_pTree), copy)) {
    // Until it is linked the copy belongs to this function; once linked, it goes with the tree.
    xmlFreeNode(copy);
    return 0;
  }
  if (out) *out = CXmlNode::pGetNodeObjectInDocument(this, copy);
  return 1;
}

int32_t CXmlDocument::bAddProcessingInstruction(const char16_t* target, const char16_t* content) noexcept {
  if (!pEnsureTree()) return 0;
  char* name = pszWideToUtf8(target);
  char* text = pszWideToUtf8(content);
  xmlNodePtr instruction = name ? xmlNewDocPI(m_pTree, X(name), X(text)) : nullptr;
  if (instruction && !xmlAddChild(reinterpret_cast<xmlNodePtr>(m_pTree), instruction)) xmlFreeNode(instruction);
  // libxml2 made its own copies of both strings, so they can go once the instruction exists.
  xmlFree(name);
  xmlFree(text);
  return instruction ? 1 : 0;
}

void* CXmlDocument::pSetStandalone(int32_t standalone) noexcept {
  if (!pEnsureTree()) return nullptr;
  // Any value other than 0 is stored as 1. The returned tree serves as a sign of success.
  m_pTree->standalone = standalone ? 1 : 0;
  return m_pTree;
}

// Moves a node into the document, before the given node or at the end. The node object has to be
// bound already; a missing object and one without a node both fail with nothing changed.
bool CXmlDocument::bInsertTopLevelNode(CXmlNode* node, CXError* error, _xmlNode* before) noexcept {
  xmlNodePtr own = node ? node->pNodeOrError(error) : nullptr;
  if (!own) {
    if (!node) RecordXmlError(error, kErrXmlUnboundNode);
    return false;
  }
  xmlNodePtr linked = nullptr;
  if (before) {
    own = node->pMoveIntoDocument(before->doc);
    linked = LinkBefore(own, before);
  } else if (pEnsureTree() && (own = node->pMoveIntoDocument(m_pTree))) {
    // xmlAddChildList takes the node together with the siblings that follow it, so the node is cut
    // loose first to move alone.
    xmlUnlinkNode(own);
    linked = xmlAddChildList(reinterpret_cast<xmlNodePtr>(m_pTree), own);
  }
  if (!linked) {
    RecordXmlError(error, kErrXmlNotLinked);
    return false;
  }
  // Linking may merge a text node into its neighbour and free the one passed in, so the object is
  // bound to the node that the link call answered.
  node->Rebind(linked);
  return true;
}

// Unlike bAddTopLevelElement this needs an existing tree and does not create one.
bool CXmlDocument::bCreateTopLevelElement(const char* localName, const char* namespaceUri, CXmlNode** out) noexcept {
  if (out) *out = nullptr;
  if (!m_pTree || !localName || !*localName) return false;
  xmlNodePtr element = xmlNewDocNode(m_pTree, nullptr, X(localName), nullptr);
  if (!element) return false;
  xmlAddChildList(reinterpret_cast<xmlNodePtr>(m_pTree), element);
  // The null prefix declares the URI as the default namespace on the element itself, so children
  // added under it can use the same declaration.
  if (namespaceUri && *namespaceUri) xmlSetNs(element, xmlNewNs(element, X(namespaceUri), nullptr));
  if (out) {
    *out = CXmlNode::pGetNodeObjectInDocument(this, element);
    // The state is set only when the caller asked for the node object; otherwise none is made and
    // there is nothing to mark.
    if (*out) (*out)->SetState(kXmlNodeProvisional);
  }
  return true;
}
