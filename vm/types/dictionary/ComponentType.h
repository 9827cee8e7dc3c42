#pragma once
// Types that component libraries implement natively: the records they
// publish (type record, property and operation member records), the type
// description the dictionary builds from them, its member entries per
// language column, and descriptor strings ("+:070:0:MODEL:RendezVous").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/valuetypes/ValueType.h"

// Type record (query 29); the words not named belong to the type's users.
struct STypeRecord {
  uintptr_t name;  // names-block index
  uint32_t reserved4[2];
  uintptr_t descriptor;  // narrow descriptor string
  uint32_t flags;        // kTypeNoMembers
  uint32_t flags2;
  uint32_t reserved24[1];
  uintptr_t assign;      // gives one object the value of another of the type, or 0
  uintptr_t registered;  // function called with the new type entry, or 0
  uintptr_t serialize;    // ObjectSerializeRoutine writing an object, or 0
  uintptr_t deserialize;  // ObjectSerializeRoutine reading an object back, or 0
  uint32_t reserved44;
  uintptr_t creators;     // SOverloadEntry[creatorCount]: handlers make a new object
  uint32_t creatorCount;
  uint32_t reserved56[6];
  uint32_t propertyCount;
  uintptr_t properties;  // SPropertyMemberRecord[propertyCount]
  uint32_t reserved88[4];
  uint32_t operationCount;
  uintptr_t operations;  // SOperationMemberRecord[operationCount]
  uint32_t reserved112[2];
  uint8_t optionalBlock[16];  // used when its word at offset 128 is not 0
  uintptr_t release;  // frees an object a creator made, or 0
  uint32_t optional140;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(STypeRecord) == 144);
constexpr uint32_t kTypeNoMembers = 0x20;

struct SPropertyMemberRecord {
  uintptr_t name;  // names-block index
  uint32_t memberNumber;
  uint32_t reserved8[2];
  uint32_t flags;  // kElementHidden
  uint32_t flags2;
  uint32_t valueType;
  uintptr_t getter;  // 0: cannot be read
  uint32_t reserved32;
  uintptr_t setter;  // 0: cannot be written
  uintptr_t textSetter;  // a setter that takes the value as a text, when there is no setter
  uint8_t reserved44;
  uint8_t bits;  // kProperty*
  uint8_t reserved46[2];
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SPropertyMemberRecord) == 48);
enum : uint8_t { kPropertyDefault = 0x1, kPropertyShown = 0x2, kPropertyReadable = 0x4, kPropertyWritable = 0x8 };

struct SOperationMemberRecord {
  uintptr_t name;
  uint32_t memberNumber;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t flags2;
  uint32_t valueType;
  uint32_t reserved28;
  uintptr_t handler;  // the method's handler (the machine's own types), or 0
  uint8_t kind;
  uint8_t bits;   // 0x1 static, 0x2 and 0x4 access
  uint8_t bits2;  // 0x2 shown, kOperationPreferred
  uint8_t reserved39;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SOperationMemberRecord) == 40);
constexpr uint8_t kOperationPreferred = 0x4;

class CComponentType;

// A member of a component type made from one record for some columns.
struct CComponentMemberEntry {
  virtual ~CComponentMemberEntry() { valueType.Release(); }
  CComponentType* owner = nullptr;
  int32_t kind = 0;  // 8 property, 11 operation
  std::u16string name, lookupName;
  uint8_t flagsByte = 0;
  CValueType valueType;
  int32_t position = 0;
  uint32_t memberNumber = 0;
  uint32_t columnBits = 0;  // bit c: serves column c
  uint32_t flags = 0, flags2 = 0;
};
struct CComponentPropertyEntry : CComponentMemberEntry {
  uint8_t getterLevel = 8, setterLevel = 8;  // 2 accessible, 8 not
  uint8_t readWrite = 0;                     // bit 0 readable, bit 1 writable
};
struct CComponentOperationEntry : CComponentMemberEntry {
  uint8_t operationKind = 0;
};

// Description of a component type (the object of its code-111 value type).
class CComponentType : public INamedType {
public:
  const char16_t* pszName(uint32_t index) noexcept override { return index == 0 ? name.c_str() : key.c_str(); }

  const STypeRecord* record = nullptr;  // none for a type known only by its descriptor
  std::u16string descriptor, key, name;
  int32_t component = -1, typeIndex = -1;
  std::u16string firstName[kColumnCount], secondName[kColumnCount], extraName[kColumnCount];
  std::string plainName[kColumnCount];  // UTF-8, accents removed
  uint8_t optionalBlock[16] = {};
  bool hasOptionalBlock = false;
  uint32_t optional136 = 0, optional140 = 0;
  uint32_t flags = 0, flags2 = 0;
  bool hasDescriptionNames = false;
  CComponentType* genericForm2 = nullptr;  // two-parameter generic form

  // Member entries in list order and per column (slot = record position).
  bool membersBuilt = false;
  std::vector<std::unique_ptr<CComponentPropertyEntry>> properties;
  std::vector<std::unique_ptr<CComponentOperationEntry>> namedItems;
  std::vector<CComponentPropertyEntry*> propertyTable[kColumnCount];
  std::vector<CComponentOperationEntry*> operationTable[kColumnCount];
  CComponentPropertyEntry* defaultMember = nullptr;
};

// The value type of a registered or referenced type (kept in the type list).
struct CTypeEntry {
  CValueType valueType;  // code 111, object: the CComponentType
  CComponentType* pDescription() const { return static_cast<CComponentType*>(valueType.pNamedType()); }
};

// Parse of a descriptor: key "+:070:0" (or the whole text without three
// ":"), component number and type index (left as preset when absent).
struct STypeDescriptor {
  std::u16string key;
  int32_t component = -1;
  int32_t typeIndex = -1;
};
STypeDescriptor ParseTypeDescriptor(std::u16string_view text);
// "+:%03d:%d"
std::u16string TypeKey(int32_t component, int32_t typeIndex);
// Description name of a type name in a column; kind 0 singular, 1 with
// article, 2 plural.
std::u16string TypeDescriptionName(int32_t column, std::u16string_view name, int32_t kind);

// Special operations of a component type.
CComponentOperationEntry* pFindOperationOfKind(const CComponentType& type, uint8_t kind);
CComponentOperationEntry* pFindOneIndexOperation(const CComponentType& type, bool preferFlagged);
CComponentOperationEntry* pFindTwoIndexOperation(const CComponentType& type);
