#pragma once
// The handlers of the component's language functions that act on the XML
// types. Function forms receive the call record, the library object (whose
// error object takes the call's error) and the argument block; method forms
// the object's language face, the block of the arguments after it, the
// access record of the result and the call's error object.
#include <cstdint>

class CComponentBase;
class CXError;
struct CElementCallRecord;
struct SAccessRecord;

using XmlFunctionHandler = void (*)(CElementCallRecord* call, CComponentBase* library, void** arguments);
using XmlMethodHandler = void (*)(void* object, void** arguments, SAccessRecord* access, CXError* error);

// 29: the XML text of a document (a buffer in its encoding), options 8
// indent, 2 no declaration, 4 no validation.
void BuildTextMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
void BuildTextWithOptionsMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
// 43: a document loaded from a source: its text, a file, or an address
// (kind 0 automatic, 1 text, 2 file, 3 address).
void LoadDocumentHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void LoadDocumentOfKindHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// 44: saves a document to its own path or to a path, with options.
template <bool WithPath, bool WithOptions>
void SaveMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
// 45, 46: the namespace in scope at a node with a prefix, with a URI.
void NamespaceOfPrefixMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
void NamespaceOfUriMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
// 50: validates a document (against its description or an XSD file).
void ValidateMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
void ValidateWithPathMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
// 51: validates a node against its description.
void ValidateNodeMethod(void* object, void** arguments, SAccessRecord* access, CXError* error);
