#include "vm/builtins/strings/StringPrimitives.h"

#include "common/strings/CRefString.h"
#include "vm/builtins/text/TextUnits.h"

namespace {

// The last occurrence from a start outside the text is searched from its
// last unit.
template <typename Unit>
int32_t nFindBackward(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(searched);
  if (start < 0 || start > s.n) start = s.n - 1;
  return nExactBackward(s, UnitsOf<Unit>(pattern), start);
}

}  // namespace

int32_t nFind(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  return nExactForward(WideUnits(searched), WideUnits(pattern), start);
}
int32_t nFindAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  return nExactForward(AnsiUnits(searched), AnsiUnits(pattern), start);
}
int32_t nFindLast(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  return nFindBackward<char16_t>(searched, pattern, start);
}
int32_t nFindLastAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  return nFindBackward<char>(searched, pattern, start);
}
