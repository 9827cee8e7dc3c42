#include "vm/startup/run/RuntimeSettings.h"

#include <cstdio>

#include "common/profile/ProfileFile.h"
#include "common/text/TextService.h"
#include "platform/Files.h"

namespace {

constexpr char16_t kSettingsExtension[] = u".wx";
// Normalisation of the base name: upper case, accents and ignorable
// characters dropped, in the French locale.
constexpr uint32_t kBaseNameFolding = kTextUpperCase | kTextIgnoreAccents | kTextIgnoreIgnorable;
constexpr size_t kIntegerText = 16;

std::u16string SettingsPathOf(const std::u16string& program) {
  const size_t separator = program.rfind(u'\\');
  const size_t dot = program.rfind(u'.');
  const bool hasExtension = dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator);
  return program.substr(0, hasExtension ? dot : program.size()) + kSettingsExtension;
}

std::u16string BaseNameOf(const std::u16string& program) {
  if (program.size() > kRuntimeSettingsPathSize) return {};
  const size_t separator = program.find_last_of(u"\\:");
  const std::u16string file = separator == std::u16string::npos ? program : program.substr(separator + 1);
  const size_t dot = file.rfind(u'.');
  return dot == std::u16string::npos ? file : file.substr(0, dot);
}

std::u16string Normalised(const std::u16string& name) {
  if (name.empty()) return {};
  char16_t folded[kRuntimeSettingsPathSize] = {};
  const int32_t length = pTextService()->nMapWide(kTextLocaleFrench, kBaseNameFolding, folded,
                                                  int32_t(kRuntimeSettingsPathSize - 1), name.c_str(),
                                                  int32_t(name.size()));
  return std::u16string(folded, length > 0 ? size_t(length) : 0);
}

}  // namespace

void CRuntimeSettings::SetApplicationPath(const char16_t* programPath) noexcept {
  try {
    const std::u16string program = programPath ? programPath : u"";
    m_path = program.empty() ? std::u16string() : SettingsPathOf(program);
    if (m_path.size() >= kRuntimeSettingsPathSize) m_path.clear();
    m_baseName = BaseNameOf(program);
    m_normalisedName = Normalised(m_baseName);
  } catch (...) {
    m_path.clear();
    m_baseName.clear();
    m_normalisedName.clear();
  }
}

bool CRuntimeSettings::bSettingsFileExists() const noexcept {
  if (m_path.empty()) return false;
  const uint32_t attributes = platform::GetFileAttributes(m_path);
  return attributes != platform::kInvalidFileAttributes && !(attributes & platform::kFileAttributeDirectory);
}

uint32_t CRuntimeSettings::nGetString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                      char16_t* buffer, uint32_t size) const noexcept {
  if (!buffer || !size) return 0;
  buffer[0] = 0;
  if (m_path.empty()) return 0;
  return nGetProfileString(section, key, defaultValue ? defaultValue : u"", buffer, size, m_path.c_str());
}

uint32_t CRuntimeSettings::nGetStringWithFallback(const char16_t* section, const char16_t* key,
                                                  const char16_t* fallbackSection, const char16_t* fallbackKey,
                                                  const char16_t* fallbackDefault, char16_t* buffer,
                                                  uint32_t size) const noexcept {
  const uint32_t length = nGetString(section, key, u"", buffer, size);
  if (length > 0) return length;
  return nGetString(fallbackSection, fallbackKey, fallbackDefault, buffer, size);
}

int32_t CRuntimeSettings::nGetInt(const char16_t* section, const char16_t* key, int32_t defaultValue) const noexcept {
  if (m_path.empty()) return 0;
  return nGetProfileInt(section, key, defaultValue, m_path.c_str());
}

int32_t CRuntimeSettings::nGetIntWithFallback(const char16_t* section, const char16_t* key,
                                              const char16_t* fallbackSection, const char16_t* fallbackKey,
                                              int32_t defaultValue) const noexcept {
  const int32_t value = nGetInt(section, key, kSettingAbsentMarker);
  return value == kSettingAbsentMarker ? nGetInt(fallbackSection, fallbackKey, defaultValue) : value;
}

bool CRuntimeSettings::bSetString(const char16_t* section, const char16_t* key, const char16_t* value) const noexcept {
  if (m_path.empty() || !key) return false;
  return bWriteProfileString(section, key, value ? value : u"", m_path.c_str());
}

bool CRuntimeSettings::bSetInt(const char16_t* section, const char16_t* key, int32_t value) const noexcept {
  char text[kIntegerText];
  const int length = std::snprintf(text, sizeof text, "%d", int(value));
  char16_t wide[kIntegerText] = {};
  for (int i = 0; i < length; ++i) wide[i] = char16_t(text[i]);
  return bSetString(section, key, wide);
}
