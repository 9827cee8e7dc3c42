#pragma once
// What the project's regional settings give the input fields the
// components make: the code page of the settings' character set and the
// default masks of numbers, dates, times and currencies, in the language's
// mask notation, each at most 200 characters and always terminated.
#include <cstdint>

struct SRegionalInputMasks {
  static constexpr uint32_t kMaskLength = 200;
  uint32_t codePage = 0;
  char16_t numberMask[kMaskLength + 1] = {};
  char16_t dateMask[kMaskLength + 1] = {};
  char16_t timeMask[kMaskLength + 1] = {};
  char16_t currencyMask[kMaskLength + 1] = {};
};
