#pragma once
// Text and dates in zip records: entry names and comments in UTF-8 or in
// the device's OEM code page, the archive comment in code page 1252, and
// the MS-DOS date-time of an entry.
#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

inline constexpr uint32_t kOemCodePage = 437;
inline constexpr uint32_t kAnsiCodePage = 1252;

// Stored bytes to UTF-16 (UTF-8 when `utf8`, else the OEM code page), cut
// to `maxChars` characters.
std::u16string DecodeStoredText(std::string_view bytes, bool utf8, uint32_t maxChars);
// UTF-16 to stored bytes: UTF-8, or the OEM form (through the ANSI code
// page, with the ANSI 0x80 kept as 0x80).
std::string EncodeStoredText(std::u16string_view text, bool utf8);
// The OEM form of a text (`CZipEngine::ToOemText`).
std::string ToOemText(std::u16string_view text);
// The archive comment as code page 1252 text.
std::u16string DecodeAnsiText(std::string_view bytes);

// Decoded DOS date-time.
struct DosDateTime {
  int32_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 1980;
};
DosDateTime DecodeDosDateTime(uint32_t value) noexcept;
// Years outside 1980-2107 are clamped to that range.
uint32_t EncodeDosDateTime(const DosDateTime& time) noexcept;
// A file time (UTC ticks) as local DOS date-time, and the current local time.
uint32_t DosDateTimeFromFileTime(uint64_t utcFileTime) noexcept;
uint32_t CurrentDosDateTime() noexcept;

}  // namespace zip
