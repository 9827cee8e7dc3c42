#pragma once
// CFieldGroup43: the field group of control type 43. It is a field group
// (type 40) that can present itself under type 42, raises event 234 among
// its events, and accepts a validation only when every child accepts it,
// running its event 0 the first time they all do.
#include <cstdint>

#include "controls/standard/fieldgroup/FieldGroupField.h"

class CFieldGroup43 final : public CFieldGroupField {
 public:
  static constexpr uint32_t kControlType = 43, kPresentedType = 42;
  static constexpr uint32_t kKindNameMessage = kTypeNameFieldGroup43;
  static const int32_t kEvents[];

  uint32_t nGetControlType() noexcept override { return answerType42 ? kPresentedType : kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  const int32_t* pGetEventList() const noexcept { return kEvents; }
  bool bIsGroupVariant() noexcept override { return true; }
  // Every child is asked in turn; the first refusal is the group's.
  bool bCheckAgainst(void* context, std::u16string* refusal, std::u16string* description) noexcept override;

  int32_t answerType42 = 0;
  int32_t validated = 0;
};

// Installs the creator of type 43 in the control factory.
void InstallFieldGroup43Kind() noexcept;
