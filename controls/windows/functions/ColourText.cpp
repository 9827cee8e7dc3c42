#include "controls/windows/functions/ColourText.h"

#include <cstdio>

namespace {

// Sorted ascending for the binary search; the letters in the same order.
constexpr int32_t kColours[16] = {0x000000, 0x000080, 0x0000FF, 0x008000, 0x008080, 0x00FF00, 0x00FFFF, 0x800000,
                                  0x800080, 0x808000, 0x808080, 0xC0C0C0, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr char16_t kLetters[] = u"NrRvjVJbmcgGBMCW";

const char16_t* Letter(char16_t letter, char16_t* buffer) {
  buffer[0] = letter;
  buffer[1] = 0;
  return buffer;
}

}  // namespace

const char16_t* pszColourText(int32_t colour, char16_t* buffer) {
  if (colour == -1) return Letter(u'T', buffer);
  if (colour == -2) return Letter(u'S', buffer);
  int low = 0, high = 15;
  while (low != high) {
    const int middle = (low + high) / 2;
    if (colour > kColours[middle]) low = middle + 1;
    else high = middle;
  }
  if (colour == kColours[low]) return Letter(kLetters[low], buffer);
  char narrow[kColourTextSize];
  const int length = std::snprintf(narrow, sizeof narrow, "RVB(%d,%d,%d)", colour & 0xFF, (colour >> 8) & 0xFF,
                                   (colour >> 16) & 0xFF);
  int at = 0;
  for (; at < length && at < kColourTextSize - 1; ++at) buffer[at] = char16_t(narrow[at]);
  buffer[at] = 0;
  return buffer;
}
