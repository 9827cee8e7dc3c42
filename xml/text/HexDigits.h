#pragma once
// Hexadecimal digits of the component's text readers.
#include <cstdint>

// The value of the four hexadecimal characters at `digits` (digits, or
// letters of either case), which the caller has checked.
inline int32_t nParseHex4(const char16_t* digits) noexcept {
  int32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    char16_t c = digits[i];
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    value = value << 4 | (c <= u'9' ? c - u'0' : c - u'A' + 10);
  }
  return value;
}
