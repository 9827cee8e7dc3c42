#include "database/language/LanguageTypes.h"

#include <array>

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

STypeRecord TypeRecord(uint32_t nameNumber, const char* descriptor, uint32_t flags) noexcept {
  STypeRecord record{};
  record.name = nameNumber;
  record.descriptor = reinterpret_cast<uintptr_t>(descriptor);
  record.flags = flags;
  record.flags2 = 1;
  record.reserved24[0] = 2;
  return record;
}

const std::array<STypeRecord, kDatabaseTypeCount> kRecords = {
    TypeRecord(kRecordTypeNameNumber, kDescriptors[0], kRecordClassFlags),
    TypeRecord(kRecordItemTypeNameNumber, kDescriptors[1], kRecordItemClassFlags),
};

const std::array<const STypeRecord*, kDatabaseTypeCount> kRecordTable = {&kRecords[0], &kRecords[1]};

}  // namespace

const char* const* DatabaseTypeDescriptors() noexcept { return kDescriptors; }

const STypeRecord* const* DatabaseTypeRecords() noexcept { return kRecordTable.data(); }
