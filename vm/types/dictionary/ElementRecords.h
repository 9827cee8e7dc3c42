#pragma once
// The constant tables a component library publishes through InfoComposante
// for the language dictionary: element records (functions, constants,
// built-in variables, properties), overload entries, and the query numbers.
// These are in-memory records of the 32-bit data model; address words are
// uintptr_t so the layout stays 32 bytes there.
#include <cstdint>

// InfoComposante queries read by the dictionary.
enum : uint32_t {
  kInfoProtocol = 0,
  kInfoSettingsText = 4,
  kInfoAvailability = 13,
  kInfoAvailabilityRowLength = 14,
  kInfoConstants = 23,
  kInfoConstantCount = 24,
  kInfoVariables = 25,
  kInfoVariableCount = 26,
  kInfoTypeRecords = 29,
  kInfoTypeRecordCount = 30,
  kInfoTypeDescriptors = 31,
  kInfoTypeDescriptorCount = 32,
  kInfoFunctions = 33,
  kInfoFunctionCount = 34,
  kInfoProperties = 35,
  kInfoPropertyCount = 36,
  kInfoNamesBlock = 40,
  kInfoNamesBlockSize = 41,
};

// The two bits of an availability byte (one byte per property and object
// type) that the machine tests, one per direction of access.
enum : uint8_t { kAvailableToRead = 8, kAvailableToWrite = 4 };

// One element of a function, constant, variable or property table.
struct SElementRecord {
  // Names-block index (1-based); in the in-record form the address of the
  // column-0 narrow name, and the next two words those of columns 1 and 2.
  uintptr_t name;
  uintptr_t word4;   // constant: value word kept in the entry; in-record: column-1 name
  uintptr_t word8;   // in-record: column-2 name
  uint32_t word12;   // reserved
  uint32_t flags;
  uint32_t flags2;
  // Functions and variables: the element id (see kElementId*); constants:
  // the first value word; properties: the value type word.
  uint32_t id;
  // Functions: address of the first overload entry; constants: second value
  // word; properties: component << 16 | member index.
  uintptr_t word28;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SElementRecord) == 32);

// Fields of a function's or a variable's element id.
inline uint32_t nElementOverloadCount(uint32_t id) { return id >> 24; }
inline uint32_t nElementComponent(uint32_t id) { return (id >> 16) & 0xFF; }
inline uint32_t nElementIndex(uint32_t id) { return id & 0xFFFF; }
constexpr uint32_t kVariableUnavailable = 0xFF;  // top byte of a variable's id

// One syntax of a function.
struct SOverloadEntry {
  uintptr_t handler;  // 0: this syntax is absent from this build
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;  // 0x82 is the common value
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SOverloadEntry) == 24);

// Language columns of names.
enum : int32_t {
  kColumnFrench = 0,
  kColumnEnglish = 1,
  kColumnChinese = 2,
  kColumnCount = 3,
  kColumnOfRun = -1,   // the column of the run's language
  kColumnEvery = 254,  // a name valid in every column
};

// Element flags the dictionary acts on.
enum : uint32_t {
  kElementHidden = 0x800,
  kElementColumn0Only = 0x400000,
  kElementColumn1Only = 0x800000,
};
