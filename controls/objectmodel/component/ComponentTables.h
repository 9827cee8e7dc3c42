#pragma once
// The answers of the control library's InfoComposante beyond the glue's own
// (questions 0 to 4 and 39): its tables of elements, properties and types.
#include <cstdint>

// Questions of InfoComposante that the library answers.
enum ControlsInfoQuestion : uint32_t {
  kInfoAvailability = 13,
  kInfoAvailabilityRowLength = 14,
  kInfoConstants = 23,
  kInfoConstantCount = 24,
  kInfoThirdTable = 25,
  kInfoThirdTableCount = 26,
  kInfoTypeRecords = 29,
  kInfoTypeDescriptors = 31,
  kInfoTypeDescriptorCount = 32,
  kInfoFunctions = 33,
  kInfoFunctionCount = 34,
  kInfoProperties = 35,
  kInfoPropertyCount = 36,
  kInfoPerTypeTable = 37,
  kInfoPerTypeCount = 38,
  kInfoNamesBlock = 40,
  kInfoNamesBlockSize = 41,
};

// One entry of the per-type table (question 37).
struct PerTypeRecord {
  uint16_t kind;
  uint16_t number;
  uint32_t reserved;
};
static_assert(sizeof(PerTypeRecord) == 8);

// Kinds of per-type records.
enum PerTypeKind : uint16_t {
  kPerTypeNone = 0,
  kPerTypeLanguageType = 111,  // number: 1-based position in the type descriptor list
  kPerTypeControlType = 813,   // number: a control type code
};

inline constexpr uint32_t kTypeDescriptorCount = 9;
// Position (0-based) of the positioned-value type in the descriptor list.
inline constexpr uint32_t kPositionTypeDescriptor = 2;

const char* const* TypeDescriptorList() noexcept;
const PerTypeRecord* const* PerTypeTable() noexcept;

uintptr_t nControlsInfo(uint32_t question, uint32_t index) noexcept;
