#pragma once
// CFilterBounds: the filter a data source was given last, as values: the
// condition text with its option word, and, while bounds are set, the key
// they apply to and the lower and upper bound. The properties of the
// filter answer from it.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

struct CFilterBounds {
  std::u16string condition;
  uint32_t option = 0;
  bool active = false;  // lower and upper bound are set
  CTypedValue lower, upper;
  std::u16string keyName;

  // Bounds given (a missing end becomes the wide character 0 below or
  // 255 above) make the bounds active on the key; none make them
  // inactive. The condition and the option are kept either way.
  void Store(const CTypedValue* low, const CTypedValue* high, const std::u16string& conditionText,
             uint32_t optionWord, const std::u16string& key);
};
