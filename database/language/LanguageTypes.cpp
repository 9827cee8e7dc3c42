/*
 * Builds the constant tables that describe the component's types to the machine. Type records
 * start from one shared base, and the record type's own gains its routines, its creator and its
 * member access on top. These links are addresses held as integers, so what they point at has
 * static storage and lives as long as the records. The accessors at the end hand out the tables
 * themselves, not copies.
 */
#include "database/language/LanguageTypes.h"

#include <array>
#include <type_traits>

#include "database/language/RecordTypeRoutines.h"

namespace {

// The value type words of the function signatures name these by position
// (1 first); the types after the first two are known by descriptor only.
constexpr const char* kDescriptors[kDatabaseDescriptorCount] = {
    "+:007:7:ND:Enregistrement",        "+:007:8:ND:RubriqueEnregistrement",
    "+:007:1:ND:hDescriptionSauvegarde", "+:007:2:ND:hTâchePlanifiée",
    "+:007:0:ND:IndexFullText",          "+:007:4:ND:hOptimisationPlanifiée",
    "+:007:6:ND:hRSConfig",              "+:007:9:ND:hPlanificationVueMatérialisée",
    "+:000:6:VM:Définition",             "+:007:3:ND:hPlanification",
    "+:007:5:ND:hParamètreFichier",
};

constexpr uint32_t kRecordClassFlags = 0xeb200010;
constexpr uint32_t kRecordItemClassFlags = 0xeb200011;

// The braces zero the fields not set here, so a type starts with null routine addresses and zero
// counts. The descriptor is kept by address and must outlive the record.
STypeRecord TypeRecord(uint32_t nameNumber, const char* descriptor, uint32_t flags) noexcept {
  STypeRecord record{};
  record.name = nameNumber;
  record.descriptor = reinterpret_cast<uintptr_t>(descriptor);
  record.flags = flags;
  record.flags2 = 1;
  record.reserved24[0] = 2;
  return record;
}

// The record type is made empty and takes its items from the records it
// is given; its one member-access entry hands out its items by name.
constexpr uint32_t kCreatorFlags = 0x200;
constexpr uint32_t kCreatorSignature[] = {0, 0};
constexpr uint8_t kMemberAccessKind = 6;
// Casting a routine to an integer drops its signature, so a changed parameter list would still
// compile. These checks stop the build instead.
static_assert(std::is_same_v<decltype(&nRecordVariableMember), NamedMemberRoutine>);
static_assert(std::is_same_v<decltype(&nSerializeRecordVariable), ObjectSerializeRoutine>);
static_assert(std::is_same_v<decltype(&nDeserializeRecordVariable), ObjectSerializeRoutine>);
const SOverloadEntry kRecordCreator = {reinterpret_cast<uintptr_t>(pNewRecordVariable), {0, 0, 0},
                                       reinterpret_cast<uintptr_t>(kCreatorSignature), kCreatorFlags};

SOperationMemberRecord RecordMemberAccess() noexcept {
  SOperationMemberRecord access{};
  access.flags = kRecordClassFlags;
  access.flags2 = 1;
  access.handler = reinterpret_cast<uintptr_t>(nRecordVariableMember);
  access.kind = kMemberAccessKind;
  return access;
}
const SOperationMemberRecord kRecordMemberAccess = RecordMemberAccess();

// Each count of 1 matches the single object its address points at. A second creator or operation
// needs an array there and a higher count.
STypeRecord RecordTypeRecord() noexcept {
  STypeRecord record = TypeRecord(kRecordTypeNameNumber, kDescriptors[0], kRecordClassFlags);
  record.assign = reinterpret_cast<uintptr_t>(bAssignRecordVariable);
  record.serialize = reinterpret_cast<uintptr_t>(nSerializeRecordVariable);
  record.deserialize = reinterpret_cast<uintptr_t>(nDeserializeRecordVariable);
  record.creators = reinterpret_cast<uintptr_t>(&kRecordCreator);
  record.creatorCount = 1;
  record.operationCount = 1;
  record.operations = reinterpret_cast<uintptr_t>(&kRecordMemberAccess);
  return record;
}

// The order follows the descriptors: entry 0 pairs with kDescriptors[0], entry 1 with
// kDescriptors[1]. The item type keeps the base fields only.
const std::array<STypeRecord, kDatabaseTypeCount> kRecords = {
    RecordTypeRecord(),
    TypeRecord(kRecordItemTypeNameNumber, kDescriptors[1], kRecordItemClassFlags),
};

// A type added to kRecords needs its address here too; an entry left out would be a null pointer.
const std::array<const STypeRecord*, kDatabaseTypeCount> kRecordTable = {&kRecords[0], &kRecords[1]};

}  // namespace

const char* const* DatabaseTypeDescriptors() noexcept { return kDescriptors; }

const STypeRecord* const* DatabaseTypeRecords() noexcept { return kRecordTable.data(); }
