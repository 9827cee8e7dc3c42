#pragma once
// The records of the component's 19 language types that the virtual
// machine reads through InfoComposante (29 to 32): each with its
// descriptor, its property records and its member records, and for
// xmlDocument, xmlNoeud, xmlAttribut and xmlNamespace their creator,
// assignment and routines. Members of the XML types are the collections of
// CollectionFaces.h. The RSS and web-service types are declared with their
// numbers and descriptors only: their objects are not made here.
#include <cstdint>

// A type record (144 bytes in the 32-bit data model).
struct SXmlTypeRecord {
  uintptr_t number;  // element number + 1
  uint32_t reserved4[2];
  uintptr_t descriptor;  // UTF-8
  uint32_t flags;
  uint32_t word5;
  uint32_t word6;
  uintptr_t assign;
  uintptr_t keepTypeNumber;
  uint32_t reserved36[3];
  uintptr_t constructors;
  uint32_t constructorCount;
  uint32_t reserved56[6];
  uint32_t propertyCount;
  uintptr_t properties;
  uint32_t reserved88[4];
  uint32_t memberCount;
  uintptr_t members;
  uintptr_t secondCreator;
  uint32_t reserved116[5];
  uintptr_t empty;
  uint32_t reserved140;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SXmlTypeRecord) == 144);

// A property record (48 bytes): the getter answers objects too.
struct SXmlPropertyRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t reserved20;
  uint32_t valueCode;
  uintptr_t getter;
  uintptr_t reserved32;
  uintptr_t setter;
  uintptr_t reserved40;
  uint32_t access;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SXmlPropertyRecord) == 48);

// A member record (40 bytes): the accessor of a collection and its kind word.
struct SXmlMemberRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t reserved20;
  uint32_t resultCode;
  uint32_t reserved28;
  uintptr_t accessor;
  uint32_t kindWord;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SXmlMemberRecord) == 40);

inline constexpr uint32_t kXmlTypeCount = 19, kXmlDescriptorCount = 20;

// The records in type order; null when they could not be made.
const SXmlTypeRecord* const* XmlTypeRecords() noexcept;
// The 20 UTF-8 descriptors in the order of the signatures' object codes.
const char* const* XmlTypeDescriptors() noexcept;
// The run-time type number the machine gave a type of the type table (0 before).
uintptr_t nXmlTypeNumber(uint32_t type) noexcept;
// The hash of a member name: equal names (case ignored), equal keys.
uint32_t nXmlNameHash(const char16_t* name) noexcept;
