#pragma once
// What the serializers and the debugger description ask of the layer that
// owns enumeration (135) and combination (136) values: the names a stored
// value stands for, and a stored value rebuilt from names. That layer
// installs its part at start-up; without it these values cannot be written
// or read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CValueType;
class IValueDescription;

// The names of a combination that its type does not have are passed over
// (the serializers read so) instead of refusing the text.
constexpr uint32_t kValueTextSkipUnknown = 0x1;

struct SValueSetServices {
  // The names of the value at pStorage: one for an enumeration, one per
  // option for a combination (an option without a name gives an empty
  // text); false when the value cannot be named.
  bool (*bValueNames)(const uint8_t* pStorage, const CValueType& type, std::vector<std::u16string>* pNames) noexcept;
  // Stores the value of the type's set named by the text (a combination:
  // names joined with "+"); false when the text names no value. Options:
  // kValueTextSkipUnknown.
  bool (*bAssignFromText)(uint8_t* pStorage, const CValueType& type, std::u16string_view text,
                          uint32_t nOptions) noexcept;
  // Stores the set's first value (enumeration) or no option (combination).
  bool (*bAssignDefault)(uint8_t* pStorage, const CValueType& type) noexcept;
  // The set named by the type formats the value into the description.
  bool (*bDescribe)(IValueDescription& description, const uint8_t* pStorage, const CValueType& type) noexcept;
  // Stores a value of the type itself (an evaluation-stack value, which the
  // storage does not hold a reference on); false when it cannot be kept.
  bool (*bAssignValue)(uint8_t* pStorage, const CValueType& type, const void* pValue) noexcept;
};

// Installs the services (null: none); members left null are not used.
void SetValueSetServices(const SValueSetServices* pServices) noexcept;
const SValueSetServices* pValueSetServices() noexcept;

// The value's names joined with the separator, empty names replaced by
// pszMissing; false when the value cannot be named.
bool bValueSetText(const uint8_t* pStorage, const CValueType& type, std::u16string_view separator,
                   std::u16string_view missing, std::u16string* pText) noexcept;
