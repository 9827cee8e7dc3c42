#pragma once
// The record of the language type CodeBarres that the machine reads
// through InfoComposante (29 to 32): its descriptor, its constructor, its
// six properties with their routines, its copy and the hook that keeps the
// type entry the machine gives it.
#include <cstdint>

#include "vm/interpreter/members/AccessRecord.h"

class CXError;

namespace barcodes {

// The type record (144 bytes in the 32-bit data model).
struct BarcodeTypeRecord {
  uintptr_t number;
  uint32_t reserved4[2];
  uintptr_t descriptor;  // UTF-8
  uint32_t flags;
  uint32_t flags2;
  uint32_t valueSize;
  uintptr_t copy;
  uintptr_t registered;
  uint32_t reserved36[3];
  uintptr_t constructors;
  uint32_t constructorCount;
  uint32_t reserved56[6];
  uint32_t propertyCount;
  uintptr_t properties;
  uint32_t reserved88[14];
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(BarcodeTypeRecord) == 144);

// A property record (48 bytes); the text property's setter is one word
// later, where it takes a text.
struct BarcodePropertyRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t marker;
  uint32_t typeCode;
  uintptr_t getter;
  uintptr_t reserved32;
  uintptr_t setter;
  uintptr_t textSetter;
  uint32_t marker44;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(BarcodePropertyRecord) == 48);

// The routines the record names; the object is a CBarcodeValue.
using BarcodeGetter = bool (*)(void* object, SAccessRecord* access, CXError* error);
using BarcodeSetter = bool (*)(void* object, const void* value, uintptr_t ignored, CXError* error);
using BarcodeCopy = bool (*)(void* target, const void* source, SAccessRecord* access, CXError* error);
using BarcodeConstructor = void* (*)();

inline constexpr uint32_t kBarcodeTypeCount = 1;
// A CodeBarres value in a signature: code 111 with the type's descriptor
// position (1) in the high word.
inline constexpr uint32_t kCodeBarresCode = 0x1006f;
inline constexpr uint32_t kBarcodeTypeNumber = 56;
inline constexpr uint32_t kBarcodePropertyCount = 6;

// The registration record: its first word is the type record, which is
// what the machine reads of it; null when it could not be made.
const BarcodeTypeRecord* const* BarcodeRegistrationRecord() noexcept;
// The descriptors in type order.
const char* const* BarcodeTypeDescriptors() noexcept;
// The type entry the machine gave the type when it registered it (0 before).
uintptr_t nBarcodeTypeEntry() noexcept;

}  // namespace barcodes
