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

void SerializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments);
void DeserializeVariable(SBuiltinCall* call, CComponentBase* library, void** arguments);
