// The device's locale setting on arbitrary texts: every locale item is read
// under the named locale (an unknown one gives the default). No name may
// crash, and every answer fits the length the same call announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (name.find('\0') != std::string::npos) return 0;
  setenv("KP_DEVICE_LOCALE", name.c_str(), 1);
  for (uint32_t item : {platform::LOCALE_SDECIMAL, platform::LOCALE_STHOUSAND, platform::LOCALE_IDIGITS,
                        platform::LOCALE_SCURRENCY, platform::LOCALE_ICURRDIGITS, platform::LOCALE_ICURRENCY,
                        platform::LOCALE_SSHORTDATE, platform::LOCALE_STIMEFORMAT}) {
    char16_t buffer[256];
    const int32_t needed = platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, item, nullptr, 0);
    if (needed > 256) std::abort();
    if (needed > 0 && platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, item, buffer, needed) != needed)
      std::abort();
  }
  return 0;
}
