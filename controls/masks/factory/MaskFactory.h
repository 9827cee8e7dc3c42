#pragma once
// The choice of a field's mask from what its value is and the mask value
// it names: a predefined number, "regexp:" and an expression, or a mask
// text read by the kind of the value.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/masks/base/InputMask.h"

class CTypedValue;

// What a field's value is, as the field answers it.
enum MaskCategory : int32_t {
  kCategoryText = 0,
  kCategoryNumber = 1,
  kCategoryDate = 2,
  kCategoryTime = 3,
  kCategoryDuration = 5,
};

// Null when the value names no mask (an empty text of a text or number
// field); `error` gets 10138 for a refused expression.
std::unique_ptr<CInputMask> CreateMask(int32_t category, const CTypedValue& mask, const std::u16string& storage,
                                       uint32_t* error) noexcept;
// The mask value is a predefined mask number.
bool bIsPredefinedNumber(const CTypedValue& mask) noexcept;
