#pragma once
// Locale information of the device: the number, currency, date and time
// conventions of the device's locale (platform/DeviceLocale.h), read from
// the locale data; the host's own locale settings never count.
#include <cstdint>

#include "platform/Export.h"

namespace platform {

inline constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 0x800;

inline constexpr uint32_t LOCALE_SDECIMAL = 0x0E;
inline constexpr uint32_t LOCALE_STHOUSAND = 0x0F;
inline constexpr uint32_t LOCALE_IDIGITS = 0x11;
inline constexpr uint32_t LOCALE_SCURRENCY = 0x14;
inline constexpr uint32_t LOCALE_ICURRDIGITS = 0x19;
inline constexpr uint32_t LOCALE_ICURRENCY = 0x1B;
inline constexpr uint32_t LOCALE_SSHORTDATE = 0x1F;
inline constexpr uint32_t LOCALE_STIMEFORMAT = 0x1003;
// Day names, Monday (1) to Sunday (7); month names and their
// abbreviations, January (1) to December (12).
inline constexpr uint32_t LOCALE_SDAYNAME1 = 0x2A, LOCALE_SDAYNAME7 = 0x30;
inline constexpr uint32_t LOCALE_SMONTHNAME1 = 0x38, LOCALE_SMONTHNAME12 = 0x43;
inline constexpr uint32_t LOCALE_SABBREVMONTHNAME1 = 0x44, LOCALE_SABBREVMONTHNAME12 = 0x4F;

// Writes the item's text with its terminator into the buffer and answers
// the characters written, terminator included; with a length of 0 answers
// the length needed. 0 on failure: error 87 for an unknown item or a null
// buffer, 122 for a buffer too short, 50 when the locale gives no value for
// the item. Date and time formats come as pictures ("dd/MM/yyyy",
// "HH:mm:ss"); a format that has no picture form gives error 50. Names
// are those a date is written with ("janvier", "janv.", "lundi"). The
// no-break spaces of the locale data come as plain spaces. LOCALE_IDIGITS
// is the count of decimals a number always shows, LOCALE_ICURRDIGITS that
// of money; LOCALE_ICURRENCY places the symbol: 0 before, 1 after, 2
// before with a space, 3 after with a space.
KP_PLATFORM_API int32_t GetLocaleInfoW(uint32_t locale, uint32_t item, char16_t* buffer, int32_t length) noexcept;

}  // namespace platform
