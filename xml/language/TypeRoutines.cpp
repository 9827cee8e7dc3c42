/*
 * Answers the runtime's reads and writes of the four XML types: each routine gets an object's
 * language face, turns it back into the C++ object with pFromFace and calls that object. Getters
 * put their result into the access record through the Give helpers; setters take the address of a
 * value already prepared in the property's value code. The tables join element numbers, value
 * codes and routines, and the three functions at the end pick a table, creator or assignment by
 * type. A routine answers false when it gets a null object, and node and attribute routines that
 * need a live item first check for deletion, which records an error.
 */
#include "xml/language/TypeRoutines.h"

#include <libxml/globals.h>

#include <cstring>
#include <iterator>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "xml/component/XmlModule.h"
#include "xml/document/XmlDocument.h"
#include "xml/node/SameNamedSiblings.h"
#include "xml/node/XmlAttribute.h"
#include "xml/node/XmlNamespace.h"
#include "xml/node/XmlNode.h"
#include "xml/text/XmlText.h"

namespace {

// The code given with a result tells how the bytes behind the value pointer are to be read, so the
// C++ type passed to Give must fit it: CRefString for text, a 32-bit word for integers and
// booleans, CTypedValue for kAnyCode.
constexpr uint32_t kTextCode = kTypeString, kIntCode = kTypeInt32, kBoolCode = kTypeBoolean, kAnyCode = kTypeVariant;
// The document's encoding and version use this code in place of kTextCode, both in their table
// rows and in their getters.
constexpr uint32_t kCountedTextCode = kTypeText1252;

// Every getter's result ends here. The value goes by address and is in most callers a local
// variable, so it lives only until the getter returns. Without an access record or a context
// nothing is stored and the answer is false.
bool Give(SAccessRecord* access, const void* value, uint32_t code) {
  IExecContext* context = access ? static_cast<IExecContext*>(access->pContext) : nullptr;
  return context && context->SetCallResult(access, value, code);
}

// Hands over a CRefString of its own, so the caller's text is not the one exposed to the runtime.
bool GiveText(SAccessRecord* access, const CRefString& text) {
  CRefString copy;
  copy.Assign(text);
  return Give(access, &copy, kTextCode);
}

bool GiveInt(SAccessRecord* access, int32_t value) { return Give(access, &value, kIntCode); }

// Widens the bool to a full 32-bit 0 or 1 first, because the value is passed by address and a
// one-byte bool would leave the other bytes undefined.
bool GiveBool(SAccessRecord* access, bool value) {
  const int32_t word = value ? 1 : 0;
  return Give(access, &word, kBoolCode);
}

// An object of one of the types (the slot takes a count of its own).
bool GiveObject(SAccessRecord* access, IValueInterface* face, uint32_t code) {
  // The runtime wants the address of a word that holds the object, not the object's own address. A
  // null face is passed on as a word holding null, which is how "no object" is answered.
  void* word = face;
  const bool given = Give(access, &word, code);
  // Gives up the caller's reference whether or not the result was taken, so callers must not
  // release the face again.
  if (face) face->Release();
  return given;
}

// A text setter's value: the counted text the runtime prepared.
const CRefString& TextOf(const void* value) { return *static_cast<const CRefString*>(value); }

// The buffer belongs to the caller, who releases it with xmlFree once the object has used it.
char* pszUtf8Of(const void* value) { return pszStringToUtf8(TextOf(value)); }

// Copies the bytes instead of casting the pointer, so the value needs no particular alignment.
int32_t IntOf(const void* value) {
  int32_t word = 0;
  std::memcpy(&word, value, sizeof word);
  return word;
}

// These four conversions take the word of the row or table that led here: a face of another type
// would be read as the wrong class. The callers test for null before using the result.
CXmlDocument* Document(const void* object) { return CXmlDocument::pFromFace(object); }
CXmlNode* Node(const void* object) { return CXmlNode::pFromFace(object); }
CXmlAttribute* Attribute(const void* object) { return CXmlAttribute::pFromFace(object); }
CXmlNamespace* Namespace(const void* object) { return CXmlNamespace::pFromFace(object); }

// ---- xmlDocument ----

bool bGetEncoding(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  CRefString text;
  Document(object)->GetEncoding(&text);
  // Does not go through GiveText, which would label the text with kTextCode instead of the code in
  // this property's row.
  return Give(access, &text, kCountedTextCode);
}

bool bSetEncoding(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  char* text = pszUtf8Of(value);
  Document(object)->SetEncoding(text);
  // The converted text is freed right after the call, so it is only lent to the document for the
  // length of SetEncoding.
  xmlFree(text);
  return true;
}

bool bGetVersion(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  CRefString text;
  Document(object)->GetVersion(&text);
  return Give(access, &text, kCountedTextCode);
}

bool bSetVersion(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  char* text = pszUtf8Of(value);
  Document(object)->SetVersion(text);
  xmlFree(text);
  return true;
}

// Each row's value code must agree with what its getter gives and its setter reads. Changing a
// code here alone would make the two sides read the same bytes differently.
const SXmlPropertyRow kDocumentProperties[] = {
    {178, kCountedTextCode, bGetEncoding, bSetEncoding},
    {179, kCountedTextCode, bGetVersion, bSetVersion},
};

// Returns the language face, not the C++ pointer, since that is what every other routine here
// expects to get back as its object. Null means the object could not be made.
void* pNewDocument() {
  CXmlDocument* document = CXmlDocument::pCreate();
  return document ? document->pLanguageFace() : nullptr;
}

bool bAssignDocument(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  Document(target)->Assign(Document(source));
  return true;
}

// ---- xmlNoeud ----

// A property of a deleted node: 40061 and no value.
bool bDeleted(const CXmlNode* node, CXError* error) {
  if (node->nState() != kXmlNodeDeleted) return false;
  RecordXmlError(error, kErrXmlDeletedNode);
  return true;
}

bool bGetNodeValue(void* object, SAccessRecord* access, CXError* error) {
  if (!object) return false;
  CXmlNode* node = Node(object);
  if (bDeleted(node, error)) return false;
  CRefString text;
  node->GetText(&text, false);
  // The property can hold any type, so the text is wrapped in a typed value. A null text pointer
  // becomes an empty string.
  CTypedValue value;
  value.SetString(text.pszGet() ? text.pszGet() : u"");
  return Give(access, &value, kAnyCode);
}

bool bSetNodeValue(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value) return false;
  CXmlNode* node = Node(object);
  if (bDeleted(node, error)) return false;
  // The value may be of any type and is converted to UTF-8 text here. When the conversion gives
  // null, the node gets an empty text rather than a null pointer.
  char* text = pszAnyValueToUtf8(*static_cast<const CTypedValue*>(value));
  node->SetText(text ? text : "");
  xmlFree(text);
  return true;
}

bool bGetNodeName(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bDeleted(Node(object), error)) return false;
  CRefString name;
  Node(object)->GetName(&name);
  return GiveText(access, name);
}

bool bSetNodeName(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bDeleted(Node(object), error)) return false;
  // SetNameFromValue takes a typed value, so the plain text is wrapped, with a null text pointer
  // turned into an empty string.
  CTypedValue name;
  name.SetString(TextOf(value).pszGet() ? TextOf(value).pszGet() : u"");
  Node(object)->SetNameFromValue(name);
  return true;
}

bool bGetNodeSource(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bDeleted(Node(object), error)) return false;
  CRefString source;
  Node(object)->GetXmlSource(&source);
  return GiveText(access, source);
}

bool bGetNodeKind(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bDeleted(Node(object), error)) return false;
  return GiveInt(access, Node(object)->nGetKind());
}

bool bSetNodeKind(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bDeleted(Node(object), error)) return false;
  // Whether the new kind is acceptable is decided by bSetKind, which also gets the error record;
  // its answer goes back unchanged.
  return Node(object)->bSetKind(IntOf(value), error);
}

bool bGetNodeNamespace(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bDeleted(Node(object), error)) return false;
  // A node without a namespace is not a failure: a null object is given. The release of the face
  // is left to GiveObject.
  CXmlNamespace* ns = Node(object)->GetNamespace();
  return GiveObject(access, ns ? ns->pLanguageFace() : nullptr, kXmlNamespaceCode);
}

// An object property's setter takes the word that holds the object.
CXmlNamespace* NamespaceIn(const void* value) {
  // Value is the address of a word holding a face, so there are two levels to test. Both a null
  // address and a word holding null give null.
  void* face = nullptr;
  if (value) std::memcpy(&face, value, sizeof face);
  return face ? Namespace(face) : nullptr;
}

bool bSetNodeNamespace(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bDeleted(Node(object), error)) return false;
  // A null value address is refused above, but a null object inside it still reaches bSetNamespace
  // as a null namespace.
  return Node(object)->bSetNamespace(NamespaceIn(value), error);
}

// Has no deletion check, unlike the value and name getters, so no deleted-node error is recorded
// here. The count is worked out anew at each read.
bool bGetNodeOccurrence(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  return GiveInt(access, CSameNamedSiblings(Node(object)).nCount(false, nullptr));
}

// Must also answer for a deleted node, since existence is the very question, so it skips bDeleted
// and records no error.
bool bGetNodeExists(void* object, SAccessRecord* access, CXError*) {
  return object && GiveBool(access, Node(object)->bExists());
}

// The source, occurrence and existence rows have no setter, which makes them read only. A caller
// must test for a null setter before calling it.
const SXmlPropertyRow kNodeProperties[] = {
    {183, kAnyCode, bGetNodeValue, bSetNodeValue},
    {184, kTextCode, bGetNodeName, bSetNodeName},
    {185, kTextCode, bGetNodeSource, nullptr},
    {186, kIntCode, bGetNodeKind, bSetNodeKind},
    {187, kXmlNamespaceCode, bGetNodeNamespace, bSetNodeNamespace},
    {188, kIntCode, bGetNodeOccurrence, nullptr},
    {189, kBoolCode, bGetNodeExists, nullptr},
};

// The new node stands for no tree node yet; it is bound later, for instance by an assignment.
void* pNewNode() {
  CXmlNode* node = CXmlNode::pCreateUnbound();
  return node ? node->pLanguageFace() : nullptr;
}

// Source and target are both language faces of nodes. What is shared or copied is settled by
// AssignFrom; only null faces are refused here.
bool bAssignNode(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  Node(target)->AssignFrom(*Node(source));
  return true;
}

// ---- xmlAttribut ----

bool bAttributeDeleted(const CXmlAttribute* attribute, CXError* error) {
  if (attribute->nState() != kXmlNodeDeleted) return false;
  RecordXmlError(error, kErrXmlDeletedAttribute);
  return true;
}

bool bGetAttributeName(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bAttributeDeleted(Attribute(object), error)) return false;
  CRefString name;
  Attribute(object)->GetName(&name);
  return GiveText(access, name);
}

bool bSetAttributeName(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bAttributeDeleted(Attribute(object), error)) return false;
  // SetName is given an empty string when the text has no buffer, so it never gets a null pointer
  // from here.
  Attribute(object)->SetName(TextOf(value).pszGet() ? TextOf(value).pszGet() : u"");
  return true;
}

bool bGetAttributeValue(void* object, SAccessRecord* access, CXError* error) {
  if (!object) return false;
  CRefString text;
  // The error record goes to bGetValue, which can refuse the read itself; that is why
  // bAttributeDeleted is not called first as in the other getters.
  if (!Attribute(object)->bGetValue(&text, error)) return false;
  CTypedValue value;
  value.SetString(text.pszGet() ? text.pszGet() : u"");
  return Give(access, &value, kAnyCode);
}

bool bSetAttributeValue(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bAttributeDeleted(Attribute(object), error)) return false;
  char* text = pszAnyValueToUtf8(*static_cast<const CTypedValue*>(value));
  // As for a node's value, a conversion that gives null is written as an empty text, and the
  // buffer is freed after the call.
  Attribute(object)->SetRawValue(text ? text : "");
  xmlFree(text);
  return true;
}

bool bGetAttributeNamespace(void* object, SAccessRecord* access, CXError* error) {
  if (!object || bAttributeDeleted(Attribute(object), error)) return false;
  CXmlNamespace* ns = Attribute(object)->GetNamespace();
  return GiveObject(access, ns ? ns->pLanguageFace() : nullptr, kXmlNamespaceCode);
}

bool bSetAttributeNamespace(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value || bAttributeDeleted(Attribute(object), error)) return false;
  // Works like the node's setter: NamespaceIn unpacks the object, and a null one is passed on for
  // bSetNamespace to deal with.
  return Attribute(object)->bSetNamespace(NamespaceIn(value), error);
}

// Reports the attribute's state flag without a deletion check, so the question can be asked of any
// attribute without an error.
bool bGetAttributeMissing(void* object, SAccessRecord* access, CXError*) {
  return object && GiveBool(access, Attribute(object)->bStateFlag());
}

// Only the last row is read only. The namespace row carries an object code, so its setter gets a
// word holding a face, not a text.
const SXmlPropertyRow kAttributeProperties[] = {
    {197, kTextCode, bGetAttributeName, bSetAttributeName},
    {198, kAnyCode, bGetAttributeValue, bSetAttributeValue},
    {199, kXmlNamespaceCode, bGetAttributeNamespace, bSetAttributeNamespace},
    {200, kBoolCode, bGetAttributeMissing, nullptr},
};

void* pNewAttribute() {
  CXmlAttribute* attribute = CXmlAttribute::pCreateForVariable();
  return attribute ? attribute->pLanguageFace() : nullptr;
}

bool bAssignAttribute(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  Attribute(target)->AssignFrom(*Attribute(source));
  return true;
}

// ---- xmlNamespace ----

bool bGetPrefix(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  CRefString text;
  Namespace(object)->GetPrefix(&text);
  return GiveText(access, text);
}

bool bSetPrefix(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  // The prefix is converted to UTF-8 for the call and freed straight after it.
  char* text = pszUtf8Of(value);
  Namespace(object)->SetPrefix(text);
  xmlFree(text);
  return true;
}

bool bGetUri(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  CRefString text;
  Namespace(object)->GetUri(&text);
  return GiveText(access, text);
}

bool bSetUri(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  char* text = pszUtf8Of(value);
  Namespace(object)->SetUri(text);
  xmlFree(text);
  return true;
}

const SXmlPropertyRow kNamespaceProperties[] = {
    {202, kTextCode, bGetPrefix, bSetPrefix},
    {203, kTextCode, bGetUri, bSetUri},
};

void* pNewNamespace() {
  CXmlNamespace* ns = CXmlNamespace::pCreateForVariable();
  return ns ? ns->pLanguageFace() : nullptr;
}

bool bAssignNamespace(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  Namespace(target)->Assign(*Namespace(source));
  return true;
}

}  // namespace

// The span views a static table, so it stays valid for the whole run and carries the row count,
// for instance 7 for a node. Any value other than 10, 11 or 12 gets the namespace rows, so callers
// must pass only the four XML types.
std::span<const SXmlPropertyRow> XmlTypeProperties(XmlLanguageType type) noexcept {
  switch (type) {
    case kXmlDocumentType: return kDocumentProperties;
    case kXmlNodeType: return kNodeProperties;
    case kXmlAttributeType: return kAttributeProperties;
    default: return kNamespaceProperties;
  }
}

// Uses the same type choice and the same fallback as XmlTypeProperties. A new XML type needs a
// case in all three functions, or it would be treated as a namespace.
XmlCreator XmlTypeCreator(XmlLanguageType type) noexcept {
  switch (type) {
    case kXmlDocumentType: return pNewDocument;
    case kXmlNodeType: return pNewNode;
    case kXmlAttributeType: return pNewAttribute;
    default: return pNewNamespace;
  }
}

// The assignment must belong to the same type as the creator, because it converts both faces with
// that type's pFromFace.
XmlAssign XmlTypeAssign(XmlLanguageType type) noexcept {
  switch (type) {
    case kXmlDocumentType: return bAssignDocument;
    case kXmlNodeType: return bAssignNode;
    case kXmlAttributeType: return bAssignAttribute;
    default: return bAssignNamespace;
  }
}
