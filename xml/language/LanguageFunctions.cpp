/*
 * Carries out the language functions that load, save, write out, search and validate XML
 * documents. The public handlers read any arguments from a block of untyped pointers and call a
 * shared helper or the document itself. Results go back through the execution context, by access
 * record for methods and by stack position for the load functions; saving gives none. Loading
 * settles the kind of source, parses into a new document, gives its face to the context and then
 * drops its own reference. Many failures set the call's error object and still give a result, such
 * as an empty buffer, document or namespace.
 */
#include "xml/language/LanguageFunctions.h"

#include <libxml/globals.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/DevicePaths.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/types/state/StackEntry.h"
#include "xml/component/HttpGate.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/language/TypeRoutines.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

constexpr uint32_t kErrXmlSourceKind = 40022;  // parameter: the kind
constexpr uint32_t kErrXmlNoNamespaceInScope = 40075;
enum SourceKind : int32_t { kSourceAuto = 0, kSourceText = 1, kSourceFile = 2, kSourceAddress = 3 };
// Automatic detection tries a text as a path up to 259 characters; a longer one that isn't an
// address is taken as XML text without asking the path resolver.
constexpr size_t kLongestPath = 260;

// Takes the address of the value, not the value itself: for objects that is the address of the
// variable holding the face. Without an access record or context nothing is stored and the answer
// is false.
bool Give(SAccessRecord* access, const void* value, uint32_t code) {
  IExecContext* context = access ? static_cast<IExecContext*>(access->pContext) : nullptr;
  return context && context->SetCallResult(access, value, code);
}

bool GiveBool(SAccessRecord* access, bool value) {
  // The result is handed over as a full 32-bit word, so the bool is widened first; passing the
  // address of a bool would let a four-byte read run past it.
  const int32_t word = value ? 1 : 0;
  return Give(access, &word, kTypeBoolean);
}

int32_t nInt(void** arguments, uint32_t i) {
  // A missing argument reads as 0, which means automatic for a source kind and no options for the
  // option words.
  int32_t value = 0;
  if (arguments && arguments[i]) std::memcpy(&value, arguments[i], sizeof value);
  return value;
}

// A text argument (codes 122, 127, 131): the characters of a wide text.
const char16_t* pszText(void** arguments, uint32_t i) {
  // The argument slot holds a pointer to the characters, so it is the pointer that gets copied.
  // The text itself stays where it is and must remain valid while the result is used.
  const char16_t* text = nullptr;
  if (arguments && arguments[i]) std::memcpy(&text, arguments[i], sizeof text);
  return text ? text : u"";
}

// A string-form argument (codes 16, 77, 80): the slot the runtime
// prepared, holding a wide (16) or 8-bit (19) text.
std::u16string SlotText(void** arguments, uint32_t i) {
  const auto* slot = arguments ? static_cast<const CStackEntry*>(arguments[i]) : nullptr;
  // No slot, a kind other than the two text kinds, or a failed conversion all give an empty
  // string, which callers can't tell from an empty argument.
  if (!slot) return {};
  const auto& text = *static_cast<const CRefString*>(slot->pValue());
  if (slot->nKind() == kTypeString) return text.pszGet() ? std::u16string(text.pszGet(), text.nWideLength()) : u"";
  if (slot->nKind() != kTypeAnsiString || !text.pszGetA()) return {};
  CTypedValue value;
  value.SetAnsiText(text.pszGetA());
  // 8-bit text takes two steps, to UTF-8 and then to wide characters, so that it comes out in the
  // same form as a wide argument.
  char* utf8 = pszValueToUtf8(value, kXmlAnsi1252);
  std::u16string wide;
  if (utf8) {
    CRefString converted;
    AssignXmlText(&converted, utf8);
    if (converted.pszGet()) wide.assign(converted.pszGet(), converted.nWideLength());
  }
  // Reached with or without a buffer: xmlFree is free() by default, which accepts null.
  xmlFree(utf8);
  return wide;
}

CXmlDocument* Document(void* object) { return CXmlDocument::pFromFace(object); }
CXmlNode* Node(void* object) { return CXmlNode::pFromFace(object); }

void BuildText(void* object, uint32_t languageOptions, SAccessRecord* access, CXError* error) {
  CRefString text;
  // A null object or a failed build ends in an emptied text, so partial output isn't handed on.
  // The result is given in either case.
  if (!object || !Document(object)->bBuildText(&text, error, nSerializeOptions(languageOptions))) text.Release();
  Give(access, &text, kTypeBuffer);
}

bool bIsAddress(const std::u16string& text) {
  auto starts = [&](std::u16string_view scheme) {
    if (text.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? char16_t(text[i] + 32) : text[i];
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return starts(u"http://") || starts(u"https://");
}

// The kind of a source: automatic resolves to address, file or text.
int32_t nSourceKind(int32_t kind, const std::u16string& text, CXError* error) {
  // An explicit kind is taken at its word, without looking at the text. Any other number except 0
  // is an error: kind 7 records 40022 with the parameter "7" and returns -1.
  if (kind == kSourceText || kind == kSourceFile || kind == kSourceAddress) return kind;
  if (kind != kSourceAuto) {
    // Digits and the minus sign are ASCII, so copying each char into a char16_t is a correct
    // conversion.
    const std::string digits = std::to_string(kind);
    RecordXmlError(error, kErrXmlSourceKind, std::u16string(digits.begin(), digits.end()).c_str());
    return -1;
  }
  // Addresses are tested before paths, so one never reaches the path resolver. A path counts only
  // if the file exists; a mistyped file name is therefore treated as XML text and fails in the
  // parser.
  if (bIsAddress(text)) return kSourceAddress;
  platform::HostPath host;
  if (text.size() < kLongestPath && platform::ResolveDevicePath(text, &host) && host.exists) return kSourceFile;
  return kSourceText;
}

bool bReadDeviceFile(const std::u16string& path, std::vector<char>* bytes, CXError* error) {
  platform::HostPath host;
  if (platform::ResolveDevicePath(path, &host) && host.exists) {
    std::ifstream file(host.path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reading through stream buffer iterators leaves the stream's state alone, so this tells
    // whether the file was opened. An empty file counts as read and gives zero bytes.
    if (file.good() || file.eof()) return true;
  }
  if (error) {
    error->SetSystemError(2);
    error->nLevel = kErrorLevelWarning;
  }
  return false;
}

// The encoding a text's declaration names; UTF-8 when it names none.
std::string DeclaredEncoding(const std::u16string& text) {
  // A text shorter than five characters compares unequal too and gets the default.
  if (text.compare(0, 5, u"<?xml") != 0) return "UTF-8";
  const size_t end = text.find(u"?>");
  const size_t key = text.find(u"encoding", 5);
  // The word must lie inside the declaration; an "encoding" found later, in the document's
  // content, is ignored.
  if (end == std::u16string::npos || key == std::u16string::npos || key > end) return "UTF-8";
  size_t open = text.find_first_of(u"\"'", key);
  if (open == std::u16string::npos || open > end) return "UTF-8";
  // Looks for the same quote character that opened the name. In <?xml version="1.0"
  // encoding="ISO-8859-1"?> the quotes are at 29 and 40, and characters 30 to 39 form the name.
  const size_t close = text.find(text[open], open + 1);
  if (close == std::u16string::npos || close > end) return "UTF-8";
  std::string name;
  for (size_t i = open + 1; i < close; ++i) name += text[i] < 128 ? char(text[i]) : '?';
  return name.empty() ? std::string("UTF-8") : name;
}

// A document from a source: null only when no document can be made; a
// source that cannot be read or parsed gives an empty document and the
// error.
CXmlDocument* pLoad(const std::u16string& source, int32_t kind, CXError* error) {
  // An unknown kind stops here, before a document is created; the error is already recorded.
  const int32_t resolved = nSourceKind(kind, source, error);
  if (resolved < 0) return nullptr;
  CXmlDocument* document = CXmlDocument::pCreate();
  if (!document) return nullptr;
  // The parser is told UTF-16LE because the text is in 16-bit units whatever its declaration says;
  // a declared ISO-8859-1 matters just for writing later. The length is in bytes: 10 characters
  // make 20.
  if (resolved == kSourceText) {
    // Text the program holds: read as wide characters, written in the
    // encoding its declaration names.
    if (document->bParse(source.data(), uint32_t(source.size() * sizeof(char16_t)), nullptr, nullptr, error, 0,
                         "UTF-16LE"))
      document->SetEncoding(DeclaredEncoding(source).c_str());
  } else if (resolved == kSourceFile) {
    // File bytes go in with no encoding given, unlike held text, since they are still in the
    // file's own encoding. If the read fails the parse is skipped and the document stays empty.
    std::vector<char> bytes;
    if (bReadDeviceFile(source, &bytes, error))
      document->bParse(bytes.data(), uint32_t(bytes.size()), source.c_str(), nullptr, error, 0, nullptr);
  } else if (void* gate = pGetHttpGate(error)) {
    // Fetching addresses belongs to the communication component's gate.
    ReleaseGate(gate);
    RecordXmlError(error, kErrXmlNoHttpGate);
  }
  // Adds the flag to those already set, whether or not the parse succeeded.
  document->SetFlags(document->nFlags() | kXmlDocumentTemporary);
  return document;
}

void ReturnDocument(CElementCallRecord* call, CXmlDocument* document) {
  IExecContext* context = call ? call->pContext : nullptr;
  void* face = document ? document->pLanguageFace() : nullptr;
  if (context) context->SetStackValue(call->nArgCount, &face, kXmlDocumentCode);
  // Must come after SetStackValue: the face lives inside the document, so dropping the last
  // reference earlier would leave the context reading freed memory. A null document still stores a
  // null face.
  if (document) document->Release();
}

void Save(void* object, const std::u16string& path, uint32_t languageOptions, CXError* error) {
  // An empty path is passed as null, which means the document's own path.
  if (object) Document(object)->bSave(error, path.empty() ? nullptr : path.c_str(), nSerializeOptions(languageOptions));
}

void GiveNamespace(SAccessRecord* access, CXmlNamespace* ns) {
  void* face = ns ? ns->pLanguageFace() : nullptr;
  Give(access, &face, kXmlNamespaceCode);
  if (ns) ns->Release();
}

void NamespaceBy(void* object, void** arguments, SAccessRecord* access, CXError* error, bool byPrefix) {
  if (!object) return;
  CXmlNode* node = Node(object);
  CXmlNamespace* found = nullptr;
  if (node->pNode()) {
    // The temporary string lives until the end of this statement, long enough for the conversion.
    // The returned buffer belongs to this function; the lookup has to be finished before it is
    // freed.
    char* key = pszWideToUtf8(SlotText(arguments, 0).c_str());
    IXmlNamespace* ns = byPrefix ? node->pNamespaceByPrefix(key ? key : "") : node->pNamespaceByUri(key ? key : "");
    xmlFree(key);
    found = ns ? CXmlNamespace::pOf(ns) : nullptr;
    if (!found) RecordXmlError(error, kErrXmlNoNamespaceInScope);
  }
  // A node object with no node behind it gives an empty namespace without an error; a failed
  // search gives one with the error. GiveNamespace releases one reference, so the found and the
  // new namespace must each bring one.
  GiveNamespace(access, found ? found : CXmlNamespace::pCreateForVariable());
}

}  // namespace

void BuildTextMethod(void* object, void**, SAccessRecord* access, CXError* error) { BuildText(object, 0, access, error); }

void BuildTextWithOptionsMethod(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  BuildText(object, uint32_t(nInt(arguments, 0)), access, error);
}

void LoadDocumentHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  CXError* error = library ? library->pGetError() : nullptr;
  ReturnDocument(call, pLoad(SlotText(arguments, 0), kSourceAuto, error));
}

void LoadDocumentOfKindHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  CXError* error = library ? library->pGetError() : nullptr;
  ReturnDocument(call, pLoad(SlotText(arguments, 0), nInt(arguments, 1), error));
}

template <bool WithPath, bool WithOptions>
void SaveMethod(void* object, void** arguments, SAccessRecord*, CXError* error) {
  const std::u16string path = WithPath ? SlotText(arguments, 0) : std::u16string();
  // Arguments are counted after the object, so the options move with the path: SaveMethod<true,
  // true> reads them at 1, SaveMethod<false, true> at 0.
  const uint32_t options = WithOptions ? uint32_t(nInt(arguments, WithPath ? 1 : 0)) : 0;
  Save(object, path, options, error);
}

// The template's body is visible only in this source file, while the element table takes the
// addresses of these four forms; without the instantiations they would not link.
template void SaveMethod<false, false>(void*, void**, SAccessRecord*, CXError*);
template void SaveMethod<true, false>(void*, void**, SAccessRecord*, CXError*);
template void SaveMethod<true, true>(void*, void**, SAccessRecord*, CXError*);
template void SaveMethod<false, true>(void*, void**, SAccessRecord*, CXError*);

void NamespaceOfPrefixMethod(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  NamespaceBy(object, arguments, access, error, true);
}

void NamespaceOfUriMethod(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  NamespaceBy(object, arguments, access, error, false);
}

void ValidateMethod(void* object, void**, SAccessRecord* access, CXError* error) {
  GiveBool(access, object && Document(object)->bValidate(error, nullptr));
}

void ValidateWithPathMethod(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  // A missing path arrives as an empty string, not as the null that ValidateMethod passes. A null
  // object gives false and records no error.
  GiveBool(access, object && Document(object)->bValidate(error, pszText(arguments, 0)));
}

void ValidateNodeMethod(void* object, void**, SAccessRecord* access, CXError* error) {
  // A node has a description only when its document or variable was bound
  // to one; none is bound here.
  if (object) RecordXmlError(error, 40102);
  GiveBool(access, false);
}
