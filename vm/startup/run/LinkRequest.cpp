// The link request of the development environment and the check of the
// folders it names.
#include <algorithm>

#include "platform/DevicePaths.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/TestLink.h"

namespace {

constexpr char16_t kDebuggerForm[] = u"_DBG";
constexpr int32_t kLargestNumber = 100000000;


}  // namespace

int32_t ParseLinkRequest(const std::u16string& text, std::u16string* blockName, std::u16string* debuggerName,
                         int32_t* number) {
  const size_t colon = text.find(u':');
  if (colon == std::u16string::npos) return kLinkRefused;
  const std::u16string word = text.substr(0, colon);
  const std::u16string rest = text.substr(colon + 1);
  if (word.empty()) {
    *blockName = rest;
    return kLinkPlain;
  }
  if (word != kDebuggerForm) {
    *blockName = rest;
    return kLinkRefused;
  }
  const size_t comma = rest.find(u',');
  if (comma == std::u16string::npos) return kLinkRefused;
  *debuggerName = rest.substr(0, comma);
  const size_t end = rest.find_first_of(u",:", comma + 1);
  if (end == std::u16string::npos || rest[end] != u':') return kLinkRefused;
  int32_t value = 0;
  for (size_t i = comma + 1; i < end; ++i) {
    if (rest[i] < u'0' || rest[i] > u'9') return kLinkRefused;
    value = value * 10 + (rest[i] - u'0');
    if (value > kLargestNumber) return kLinkRefused;
  }
  *number = value;
  *blockName = rest.substr(end + 1);
  return kLinkDebugger;
}

bool bFolderInsideFramework(const std::u16string& folder, const std::u16string& framework) {
  std::u16string inner, outer;
  if (framework.empty() || !platform::NormalizeDevicePath(folder, &inner) ||
      !platform::NormalizeDevicePath(framework, &outer))
    return false;
  if (inner.size() < outer.size()) return false;
  auto same = [](char16_t a, char16_t b) { return AsciiUpper(a) == AsciiUpper(b); };
  if (!std::equal(outer.begin(), outer.end(), inner.begin(), same)) return false;
  return inner.size() == outer.size() || outer == u"\\" || inner[outer.size()] == u'\\';
}

