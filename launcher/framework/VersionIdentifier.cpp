#include "launcher/framework/VersionIdentifier.h"

#include <algorithm>
#include <vector>

#include "platform/VersionResources.h"

namespace launcher {

namespace {

constexpr size_t kComparedFrom = 3;
constexpr size_t kComparedChars = 6;
constexpr size_t kMaxIdentifierChars = 19;
constexpr uint32_t kFallbackTranslation = 0x040904E4;
constexpr char16_t kVersionValueName[] = u"VersionVI";

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

std::u16string ComparedPart(std::u16string_view normalized) {
  std::u16string part(normalized.substr(std::min(kComparedFrom, normalized.size()), kComparedChars));
  std::transform(part.begin(), part.end(), part.begin(), FoldAscii);
  return part;
}

}  // namespace

std::u16string NormalizeVersionIdentifier(std::u16string_view text) {
  std::u16string normalized(TrimTrailingBlanks(text));
  std::erase(normalized, u'#');
  return normalized;
}

bool bVersionCheckDisabled(std::u16string_view normalized) {
  return !normalized.empty() && FoldAscii(normalized.front()) == u'X';
}

bool bInstalledVersionOlder(std::u16string_view installed, std::u16string_view required) {
  const std::u16string have = NormalizeVersionIdentifier(installed);
  const std::u16string need = NormalizeVersionIdentifier(required);
  if (bVersionCheckDisabled(have) || bVersionCheckDisabled(need)) return false;
  return ComparedPart(have) < ComparedPart(need);
}

std::u16string VersionFromFourthCharacter(std::u16string_view required) {
  const std::u16string_view trimmed = TrimTrailingBlanks(required);
  return trimmed.size() > kComparedFrom ? std::u16string(trimmed.substr(kComparedFrom)) : std::u16string();
}

bool bReadVersionIdentifier(const std::string& hostPath, std::u16string* identifier) {
  std::vector<platform::VersionValue> values;
  if (!platform::ReadFileVersionValues(hostPath, &values) || values.empty()) return false;
  for (uint32_t translation : {values.front().translation, kFallbackTranslation}) {
    for (const platform::VersionValue& value : values) {
      if (value.translation == translation && value.name == kVersionValueName) {
        *identifier = value.value.substr(0, kMaxIdentifierChars);
        return true;
      }
    }
  }
  return false;
}

}  // namespace launcher
