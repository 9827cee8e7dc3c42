#pragma once
// The component's types as InfoComposante hands them out: the 33 type
// descriptors that signatures name by position (query 31) and the 13 type
// records of the types the component implements or binds (query 29), with
// their property and collection records. The records are read in place by
// the machine, so their layouts are fixed: 144, 48 and 40 bytes. A type's
// routines (create, copy, clear, accessors) come from the code of the type,
// which registers them with a CTypeRoutines object.
#include <cstdint>

namespace com {

inline constexpr uint32_t kTypeDescriptorCount = 33;
inline constexpr uint32_t kTypeRecordCount = 13;

// Positions (from 1) in the descriptor list of the types signatures name.
enum ComTypePosition : uint32_t {
  kTypeEmail = 1,
  kTypeEmailAttache = 7,
  kTypeGeoPosition = 25,
};
// The signature code of an object of the type at a list position.
constexpr uint32_t nObjectCode(uint32_t position) noexcept { return position << 16 | 0x6F; }

struct STypeRecordWords {
  uint32_t serial;
  uint32_t reserved1[2];
  uintptr_t descriptor;
  uint32_t flags;
  uint32_t word5;
  uint32_t word6;
  uintptr_t copy;
  uintptr_t typeHandle;
  uint32_t reserved9[3];
  uintptr_t constructors;
  uint32_t constructorCount;
  uint32_t reserved14[6];
  uint32_t propertyCount;
  uintptr_t properties;
  uint32_t reserved22[4];
  uint32_t collectionCount;
  uintptr_t collections;
  uintptr_t answersZero;
  uint32_t reserved29[5];
  uintptr_t clear;
  uint32_t reserved35;
};

struct SPropertyRecordWords {
  uint32_t serial;
  uint32_t key;
  uint32_t reserved[2];
  uint32_t flags;
  uint32_t word5;
  uint32_t code;
  uintptr_t getter;
  uintptr_t indexedGetter;
  uintptr_t setter;
  uintptr_t secondSetter;
  uint32_t access;
};

struct SCollectionRecordWords {
  uint32_t serial;
  uint32_t key;
  uint32_t reserved[2];
  uint32_t flags;
  uint32_t word5;
  uint32_t elementCode;
  uint32_t reserved7;
  uintptr_t accessor;
  uint32_t access;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(STypeRecordWords) == 144);
static_assert(sizeof(SPropertyRecordWords) == 48);
static_assert(sizeof(SCollectionRecordWords) == 40);
#endif

// The routines of one type, at the type's row in the record list (0-12).
struct STypeRoutines {
  uint32_t row;
  uintptr_t create;  // the constructor entry's handler
  uintptr_t copy;
  uintptr_t clear;
  // Per property: getter, indexed getter, setter, second setter.
  const uintptr_t (*properties)[4];
  uint32_t propertyCount;
  const uintptr_t* collections;  // per collection: its accessor
  uint32_t collectionCount;
};

class CTypeRoutines {
 public:
  explicit CTypeRoutines(const STypeRoutines& routines) noexcept;
  const STypeRoutines& routines;
  const CTypeRoutines* next = nullptr;
};

const char* const* TypeDescriptors() noexcept;
// The pointers to the 13 records; null when memory ran out.
const STypeRecordWords* const* TypeRecords() noexcept;
// The handle the machine gave the type of a record row when it registered
// it (0 before).
uintptr_t nTypeHandle(uint32_t row) noexcept;

}  // namespace com
