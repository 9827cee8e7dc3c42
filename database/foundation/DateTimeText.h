#pragma once
// Date-times of the engine's server requests: read from their compact text
// ("YYYYMMDD HHMMSS" with hundredths or milliseconds), ordered, and turned
// into seconds since 1970 from local time.
#include <cstdint>

struct SDateTime;
struct SUnixTm;

// Four digits of year, two of month and of day, an optional space, two
// digits each of hour, minute and second, then hundredths when exactly two
// characters remain or milliseconds when three remain. Length -1: up to
// the terminator. Fewer than 16 characters, or anything else: false and
// the empty date-time (year 0, 1 January, midnight).
bool bReadDateTimeText(SDateTime* out, const char16_t* text, int32_t length) noexcept;
// Adds a signed number of months (or years) to the date of a date-time,
// the day kept within the new month; false (unchanged) out of range.
bool bDateValueAddMonths(SDateTime* value, int32_t months) noexcept;
bool bDateValueAddYears(SDateTime* value, int32_t years) noexcept;
// True when a is not before b.
bool bIsNotBefore(const SDateTime& a, const SDateTime& b) noexcept;
// Seconds since 1970-01-01 00:00 of a broken-down local time, with the
// device's time-zone bias (and its standard bias) added.
int64_t nUtcSecondsSince1970(const SUnixTm& local) noexcept;
