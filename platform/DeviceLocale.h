#pragma once
// The device's regional settings: which locale the device runs with. The
// host's own locale settings never count; a deployment (or a test) chooses
// the device's locale with KP_DEVICE_LOCALE, a locale name such as "en-US"
// or "de_DE". Without the setting, or when it names no locale the locale
// data knows, the device runs with kDefaultDeviceLocale.
#include <string>

namespace platform {

inline constexpr char kDefaultDeviceLocale[] = "fr_FR";

// The device's locale name in the locale data's form ("fr_FR").
std::string DeviceLocaleName();
// The name in that form when the locale data knows its language, else "".
std::string KnownLocaleName(const char* name);

}  // namespace platform
