// The walk over the fields of a window that a name selects.
#include <string>
#include <vector>

#include "common/text/TextCompare.h"
#include "controls/windows/window/Window.h"

namespace {

// Names compare with case and accents ignored.
constexpr uint32_t kNameComparison = 3;

bool bSelected(CField& field, const std::u16string& pattern) {
  if (pattern.empty()) return true;
  const char16_t* name = field.pszGetName();
  return name && nCompareText(name, pattern.c_str(), kNameComparison) == 0;
}

}  // namespace

bool CWindow::bForEachMatchingField(std::u16string_view pattern, const std::function<bool(CField&)>& step) noexcept {
  try {
    const std::u16string wanted(pattern);
    for (CField* field : std::vector<CField*>(Fields))
      if (bSelected(*field, wanted) && !step(*field)) return false;
  } catch (...) {
    return false;
  }
  return true;
}
