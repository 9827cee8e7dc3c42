#pragma once
// The language types the database component publishes to the machine
// (InfoComposante 29 to 32): the descriptors of its eleven types, and type
// records for the record type and the record item type, each named by a
// number of the component's names block after the functions' numbers.
#include <cstdint>

#include "database/language/FunctionRows.h"
#include "vm/types/dictionary/ComponentType.h"

// The protocol the component answers (InfoComposante 0): its type records
// come as a table of pointers and its descriptors are UTF-8.
constexpr uint32_t kDatabaseProtocol = 10;

constexpr uint32_t kDatabaseDescriptorCount = 11;
constexpr uint32_t kDatabaseTypeCount = 2;
constexpr uint32_t kRecordTypeNameNumber = kDatabaseFunctionCount + 1;
constexpr uint32_t kRecordItemTypeNameNumber = kDatabaseFunctionCount + 2;
constexpr uint32_t kDatabaseNameCount = kDatabaseFunctionCount + kDatabaseTypeCount;

// Descriptors in publishing order (InfoComposante 31, 32 entries), UTF-8.
const char* const* DatabaseTypeDescriptors() noexcept;
// The type records of the first two descriptors (InfoComposante 29, 30
// entries).
const STypeRecord* const* DatabaseTypeRecords() noexcept;
