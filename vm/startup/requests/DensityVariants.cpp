#include "vm/startup/requests/DensityVariants.h"

#include "vm/code/containers/LibraryContainer.h"

namespace {

struct SNameParts {
  std::u16string folder;  // with its separator
  std::u16string base;    // before the "@"
  std::u16string extension;
  bool marked = false;
};

SNameParts Split(const std::u16string& name) {
  SNameParts parts;
  const size_t slash = name.find_last_of(u"\\/");
  const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || dot < start) dot = name.size();
  const std::u16string stem = name.substr(start, dot - start);
  const size_t at = stem.rfind(u'@');
  if (at == std::u16string::npos) return parts;
  for (const char16_t* mark : kDensityMarks) {
    if (bSameText(stem.substr(at).c_str(), mark)) parts.marked = true;
  }
  parts.folder = name.substr(0, start);
  parts.base = stem.substr(0, at);
  parts.extension = name.substr(dot);
  return parts;
}

}  // namespace

bool bRequestByDensity(const std::u16string& name, uint32_t& densityIndex, std::u16string& foundName,
                       const ElementFileRequest& request) {
  const SNameParts parts = Split(name);
  if (parts.marked) {
    const uint32_t first = densityIndex < kDensityMarks.size() ? densityIndex : kDensityMarks.size() - 1;
    for (uint32_t index = first + 1; index-- > 0;) {
      std::u16string variant = parts.folder + parts.base + kDensityMarks[index] + parts.extension;
      if (!request(variant)) continue;
      densityIndex = index;
      foundName = std::move(variant);
      return true;
    }
  }
  if (!request(name)) return false;
  foundName = name;
  return true;
}
