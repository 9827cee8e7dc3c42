/*
 * Folds one UTF-16 unit to one unit, so names are compared in place and names of different length
 * can be told apart at once; equality and pattern matching share that fold.
 */
#include "platform/DeviceNames.h"

#include <cstddef>

namespace platform {

char16_t FoldDeviceChar(char16_t c) noexcept {
  if (c >= u'A' && c <= u'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;                      // Latin-1 capitals
  if (c >= 0x100 && c <= 0x17F) {                                     // Latin Extended-A pairs
    // Capitals are even in 0x100-0x137 and 0x14A-0x177 but odd elsewhere: 0x139 folds to 0x13A,
    // while 0x13A stays.
    bool evenIsCapital = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    return (evenIsCapital ? c % 2 == 0 : c % 2 == 1) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;          // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;                        // Cyrillic capitals
  if (c >= 0x400 && c <= 0x40F) return c + 80;                        // Cyrillic capitals with marks
  return c;
}

bool DeviceNamesEqual(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldDeviceChar(a[i]) != FoldDeviceChar(b[i])) return false;
  }
  return true;
}

bool MatchesDevicePattern(std::u16string_view name, std::u16string_view pattern) noexcept {
  if (pattern == u"*.*") return true;
  // Greedy matching with backtracking to the last star: linear in practice,
  // never exponential.
  size_t n = 0, p = 0, starPattern = std::u16string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || FoldDeviceChar(pattern[p]) == FoldDeviceChar(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // The star first matches nothing; on a later mismatch it takes one more character and
      // matching restarts just after it.
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::u16string_view::npos) {
      // For "*.fic" and "a.b.fic", the failure at "b" moves the star's end from 1 to 2, then to 3,
      // where ".fic" fits.
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace platform
