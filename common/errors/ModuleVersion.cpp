/*
 * Reads a module file's version values and copies the one asked for into the caller's buffer. On
 * failure the buffer is left untouched.
 */
#include "common/errors/ModuleVersion.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/HostText.h"
#include "platform/VersionResources.h"

namespace {

constexpr size_t kMaxValueName = 50;
constexpr uint32_t kDefaultTranslation = 0x040904E4;

const std::u16string* pFindValue(const std::vector<platform::VersionValue>& values, uint32_t translation,
                                 std::u16string_view name) {
  for (const platform::VersionValue& entry : values)
    if (entry.translation == translation && entry.name == name) return &entry.value;
  return nullptr;
}

}  // namespace

bool bGetModuleVersionString(const char16_t* modulePath, const char16_t* valueName, char16_t* buffer,
                             uint32_t length) noexcept {
  if (!modulePath || !valueName || !buffer || length == 0) return false;
  try {
    std::u16string_view name(valueName);
    // A name of 50 characters still passes, 51 does not.
    if (name.size() > kMaxValueName) return false;
    std::vector<platform::VersionValue> values;
    if (!platform::ReadFileVersionValues(platform::ToHostText(modulePath), &values) || values.empty())
      return false;
    // The translation of the first entry is preferred; the default one is tried only when the name
    // is missing there.
    const std::u16string* value = pFindValue(values, values.front().translation, name);
    if (!value) value = pFindValue(values, kDefaultTranslation, name);
    if (!value) return false;
    // One place is kept for the terminator: length 4 cuts "20.0.1" to "20.".
    size_t copied = value->copy(buffer, length - 1);
    buffer[copied] = u'\0';
    return true;
  } catch (...) {
    // Exceptions, such as a failed allocation, end here as a plain false, since the function is
    // noexcept.
    return false;
  }
}
