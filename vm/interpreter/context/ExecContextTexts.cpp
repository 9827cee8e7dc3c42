// The text classifier of execution contexts. A text names a file when it
// is a path and its last part is a file name with an extension:
// - it holds a folder separator ('\' or '/') or starts with a drive
//   ("C:"), so a plain word with a dot ("v1.2", "Hello.") is not taken;
// - it is at most 260 characters long and holds no control character and
//   none of < > " | ? *; a ':' may only follow the drive letter;
// - after the last separator (or the drive) comes a stem, a dot and an
//   extension: neither empty, the extension without blanks.
#include <algorithm>

#include "vm/interpreter/context/ExecContext.h"

namespace {

constexpr size_t kMaxPathLength = 260;

bool bIsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool bHasDrive(std::u16string_view text) {
  if (text.size() < 2 || text[1] != u':') return false;
  const char16_t c = text[0] | 0x20;
  return c >= u'a' && c <= u'z';
}

bool bValidPathCharacter(char16_t c) {
  return c >= 32 && std::u16string_view(u"<>\"|?*:").find(c) == std::u16string_view::npos;
}

bool bIsFileName(std::u16string_view name) {
  const size_t nDot = name.rfind(u'.');
  if (nDot == std::u16string_view::npos || nDot == 0 || nDot + 1 == name.size()) return false;
  return name.find(u' ', nDot) == std::u16string_view::npos;
}

}  // namespace

int32_t CExecContext::nClassifyText(std::u16string_view text) const noexcept {
  if (text.empty() || text.size() > kMaxPathLength) return kTextPlain;
  const bool bDrive = bHasDrive(text);
  const std::u16string_view path = bDrive ? text.substr(2) : text;
  if (!std::all_of(path.begin(), path.end(), bValidPathCharacter)) return kTextPlain;
  const auto itSeparator = std::find_if(path.rbegin(), path.rend(), bIsSeparator);
  if (!bDrive && itSeparator == path.rend()) return kTextPlain;
  const std::u16string_view name = path.substr(size_t(path.rend() - itSeparator));
  return bIsFileName(name) ? kTextFileName : kTextPlain;
}
