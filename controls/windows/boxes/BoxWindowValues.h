#pragma once
// What the box windows are asked with: their parameters as values, and
// whether the running project knows a window of a name.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

inline CTypedValue TextValue(const std::u16string& text) noexcept {
  CTypedValue value;
  value.SetUnicodeString(text.c_str());
  return value;
}

inline CTypedValue NumberValue(int32_t number) noexcept {
  CTypedValue value;
  value.SetInt32(number);
  return value;
}

// True when the machine's project (or a library attached to it) holds a
// window element of that name.
bool bWindowElementKnown(void* machine, const char16_t* name) noexcept;
