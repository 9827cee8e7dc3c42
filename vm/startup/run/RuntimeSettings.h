#pragma once
// The application's run-time settings: a profile text file beside the
// program file, with the program's name and the extension ".wx", read and
// written by section and key.
#include <cstdint>
#include <string>

// Size of the settings path and of the normalised base name, in characters.
constexpr uint32_t kRuntimeSettingsPathSize = 260;
// The default that tells an absent integer key from every stored value.
constexpr int32_t kSettingAbsentMarker = int32_t(0x8F8F8F8Fu);

class CRuntimeSettings {
 public:
  // The settings path made from the program path (its extension replaced by
  // ".wx", or ".wx" added), and the program's base name, normalised for
  // comparison. A program path longer than 260 characters gives no base
  // name; one that does not fit the settings path gives no path.
  void SetApplicationPath(const char16_t* programPath) noexcept;
  bool bSettingsFileExists() const noexcept;

  // The key's value (or the default) into the buffer of size characters;
  // answers its length, 0 without a path.
  uint32_t nGetString(const char16_t* section, const char16_t* key, const char16_t* defaultValue, char16_t* buffer,
                      uint32_t size) const noexcept;
  // The first key's value when it is not empty, else the fallback key's
  // value or the fallback default.
  uint32_t nGetStringWithFallback(const char16_t* section, const char16_t* key, const char16_t* fallbackSection,
                                  const char16_t* fallbackKey, const char16_t* fallbackDefault, char16_t* buffer,
                                  uint32_t size) const noexcept;
  // The key's integer value, or the default; 0 without a path.
  int32_t nGetInt(const char16_t* section, const char16_t* key, int32_t defaultValue) const noexcept;
  // The first key's value, else (the key absent or holding the absent
  // marker) the fallback key's value or the default.
  int32_t nGetIntWithFallback(const char16_t* section, const char16_t* key, const char16_t* fallbackSection,
                              const char16_t* fallbackKey, int32_t defaultValue) const noexcept;
  bool bSetString(const char16_t* section, const char16_t* key, const char16_t* value) const noexcept;
  bool bSetInt(const char16_t* section, const char16_t* key, int32_t value) const noexcept;

  const std::u16string& Path() const noexcept { return m_path; }
  const std::u16string& BaseName() const noexcept { return m_baseName; }
  const std::u16string& NormalisedBaseName() const noexcept { return m_normalisedName; }

 private:
  std::u16string m_path;
  std::u16string m_baseName;
  std::u16string m_normalisedName;
};
