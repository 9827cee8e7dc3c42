#pragma once
// The text the benchmarks of text walks share.
#include <cstdint>
#include <string>

// About 100 KB of 16-bit text: words of 3 to 9 letters separated by ';'.
inline std::u16string HundredKilobytes() {
  std::u16string text;
  uint32_t seed = 7;
  while (text.size() * 2 < 100 * 1024) {
    seed = seed * 1103515245 + 12345;
    const int length = 3 + int(seed >> 16) % 7;
    for (int i = 0; i < length; ++i) text.push_back(char16_t(u'a' + (seed >> (i + 3)) % 26));
    text.push_back(u';');
  }
  return text;
}
