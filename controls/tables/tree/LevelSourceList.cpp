// Reading the level source list of a hierarchical table.
#include "controls/tables/tree/LevelSourceList.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::u16string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

}  // namespace

int32_t CLevelSourceList::nLevelCount() const noexcept {
  if (bUniform()) return kUniformLevels;
  return int32_t(std::count(text.begin(), text.end(), u'\t'));
}

std::u16string CLevelSourceList::ItemName(const std::u16string& field) {
  const size_t colon = field.rfind(u':');
  return colon == std::u16string::npos ? field : field.substr(colon + 1);
}

bool CLevelSourceList::GetEntry(int32_t index, std::u16string* fields[kFields]) const noexcept {
  if (text.empty() || index < 0) return false;
  try {
    const std::vector<std::u16string> entries = Split(bUniform() ? text.substr(1) : text, u'\t');
    if (size_t(index) >= entries.size()) return false;
    const std::vector<std::u16string> parts = Split(entries[size_t(index)], u';');
    bool complete = true;
    for (int32_t f = 0; f < kFields; ++f) {
      if (!fields[f]) continue;
      if (size_t(f) >= parts.size()) {
        fields[f]->clear();
        complete = false;
        continue;
      }
      const bool qualified = (f == 1 || f == 2) && !parts[size_t(f)].empty() && parts[size_t(f)].front() == u':';
      *fields[f] = qualified ? parts[0] + parts[size_t(f)] : parts[size_t(f)];
    }
    return complete;
  } catch (...) {
    return false;
  }
}
