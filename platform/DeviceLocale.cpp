/*
 * Turns a requested locale name into ICU's underscore form and accepts it when ICU has data for
 * its language, falling back to the default otherwise.
 */
#include "platform/DeviceLocale.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool bLanguageAvailable(const char* language) {
  for (int32_t i = 0, count = uloc_countAvailable(); i < count; ++i)
    if (std::strcmp(uloc_getAvailable(i), language) == 0) return true;
  return false;
}

}  // namespace

std::string KnownLocaleName(const char* name) {
  if (!name || !*name) return {};
  char id[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode error = U_ZERO_ERROR;
  int32_t parsed = 0;
  uloc_forLanguageTag(name, id, sizeof id, &parsed, &error);
  // Not a language tag: perhaps already an underscore name ("de_DE").
  if (U_FAILURE(error) || parsed != int32_t(std::strlen(name)) || !*id) {
    error = U_ZERO_ERROR;
    uloc_canonicalize(name, id, sizeof id, &error);
  }
  // ICU reports a result that exactly fills the buffer as a warning, which U_FAILURE lets through,
  // so the missing terminator is tested separately.
  if (U_FAILURE(error) || error == U_STRING_NOT_TERMINATED_WARNING || !*id) return {};
  char language[ULOC_LANG_CAPACITY] = {};
  uloc_getLanguage(id, language, sizeof language, &error);
  if (U_FAILURE(error) || error == U_STRING_NOT_TERMINATED_WARNING || !*language) return {};
  // The region is not checked: "fr_XX" passes because "fr" is available.
  return bLanguageAvailable(language) ? std::string(id) : std::string();
}

std::string DeviceLocaleName() {
  std::string known = KnownLocaleName(std::getenv("KP_DEVICE_LOCALE"));
  return known.empty() ? kDefaultDeviceLocale : known;
}

}  // namespace platform
