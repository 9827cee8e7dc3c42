#include "database/language/LanguageTypes.h"

#include <array>

namespace {

constexpr const char* kDescriptors[kDatabaseTypeCount] = {
    "+:007:7:ND:Enregistrement",
    "+:007:8:ND:RubriqueEnregistrement",
};

constexpr uint32_t kRecordClassFlags = 0xeb200010;
constexpr uint32_t kRecordItemClassFlags = 0xeb200011;

constexpr STypeRecord TypeRecord(uint32_t nameNumber, const char* descriptor, uint32_t flags) noexcept {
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
