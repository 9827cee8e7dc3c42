#pragma once
// The language functions that serialize a variable into a buffer variable
// and read it back, in the binary, XML or JSON form that the format flags
// choose.
#include <cstdint>

#include "vm/builtins/frame/BuiltinFrame.h"

// Format flags: bits 0xFF00 choose the form; the others go to the
// serializer.
enum : uint32_t {
  kSerializeFormMask = 0xFF00,
  kSerializeCompatible16 = 0x20000,
};
// The error of the serialization functions.
constexpr uint32_t kErrSerializationFailed = 2601;

// The type code of a value's JSON text (8-bit text).
constexpr uint16_t kJsonTextCode = 19;

class CExecContext;
class CRefString;
class IJsonFactory;
struct CStackEntry;

// The JSON text of a value (a variable by reference, or a plain value)
// through a writer of the factory; false when it cannot be written (the
// error says why).
bool bValueToJson(IJsonFactory& factory, const CStackEntry& value, CExecContext& context, CXError* error,
                  CRefString* out) noexcept;
// Element 324: the value's JSON text; the empty text without the XML
// component (its error stays).
void ValueToJson(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The dynamic value a JSON text stands for, into out (left empty when the
// text cannot be read: the error says why). The factory is freed here.
bool bJsonToValue(IJsonFactory* factory, const CRefString* text, CExecContext& context, CXError* error,
                  CStackEntry* out) noexcept;
// Element 325: the dynamic value of a JSON text; the empty value without
// the XML component or when the text is refused (the error stays).
void JsonToValue(SBuiltinCall* call, CComponentBase* library, void** arguments);

void SerializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments);
void DeserializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments);
