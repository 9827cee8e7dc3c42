#pragma once
// What both forms of the archive functions supply for an argument a call
// leaves out, and the reading of a path mode given as text.
#include <cstdint>
#include <string>

namespace archives {

inline constexpr uint32_t kOpenDefaultOptions = 3;
inline constexpr uint32_t kDefaultPathMode = 2;
// A mode text that is a folder selects this mode, the folder as base.
inline constexpr uint32_t kBaseFolderMode = 18;
inline constexpr uint32_t kListDefaultOptions = 15;
// The volume size of a split when the call gives none.
inline constexpr uint64_t kCallVolumeSize = 1457660;

// A mode text of exactly one character "0", "1" or "2" stands for that
// mode; false for any other text.
inline bool bModeDigit(const std::u16string& text, uint32_t* mode) {
  if (text.size() != 1 || text[0] < u'0' || text[0] > u'2') return false;
  *mode = uint32_t(text[0] - u'0');
  return true;
}

}  // namespace archives
