#pragma once
// The records of the archive component's two language types, zipArchive
// and zipFichierArchivé, that the machine reads through InfoComposante
// (29 to 32): each with its creator, its property records and their
// routines, its assign and release routines and the routine that keeps
// the type's handle the machine gives it. The member of zipArchive is its
// file collection.
#include <cstdint>

#include "vm/interpreter/members/AccessRecord.h"

class CXError;

namespace archives {

// A type record (144 bytes in the 32-bit data model).
struct ArchiveTypeRecord {
  uintptr_t number;
  uint32_t reserved4[2];
  uintptr_t descriptor;  // UTF-8
  uint32_t flags;
  uint32_t marker1, marker2;
  uintptr_t assign;
  uintptr_t typeHandle;
  uint32_t reserved36[3];
  uintptr_t creators;
  uint32_t creatorCount;
  uint32_t reserved56[6];
  uint32_t propertyCount;
  uintptr_t properties;
  uint32_t reserved88[4];
  uint32_t memberCount;
  uintptr_t members;
  uintptr_t hook;
  uint32_t reserved116[5];
  uintptr_t release;
  uint32_t reserved140;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ArchiveTypeRecord) == 144);

// A property record (48 bytes): its element number, the hash of its name,
// its value type and its routines (no setter: read-only).
struct ArchivePropertyRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t marker;
  uint32_t typeCode;
  uintptr_t getter;
  uint32_t reserved32;
  uintptr_t setter;
  uint32_t reserved40;
  uint32_t marker44;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ArchivePropertyRecord) == 48);

// The member record of the file collection (40 bytes).
struct ArchiveMemberRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t marker;
  uint32_t typeCode;
  uint32_t reserved28;
  uintptr_t accessor;
  uint32_t memberFlags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ArchiveMemberRecord) == 40);

// The routines the records name.
using PropertyGetter = bool (*)(void* object, SAccessRecord* access, CXError* error);
using PropertySetter = bool (*)(void* object, const void* value, uintptr_t ignored, CXError* error);
using TypeAssign = bool (*)(void* target, const void* source, SAccessRecord* access, CXError* error);
using TypeCreator = void* (*)();
using TypeRelease = void (*)(void* object);
using MemberAccessor = void* (*)(void* object);

inline constexpr uint32_t kArchiveTypeCount = 2;
// The element numbers of the types (their names in the names block).
inline constexpr uint32_t kArchiveTypeNumber = 68, kArchivedFileTypeNumber = 77;

// The records in type order; null when they could not be made.
const ArchiveTypeRecord* const* ArchiveTypeRecords() noexcept;
// The UTF-8 descriptors in type order.
const char* const* ArchiveTypeDescriptors() noexcept;
// The hash of a member name: equal names (case ignored), equal keys.
uint32_t nMemberNameHash(const char16_t* name) noexcept;

}  // namespace archives
