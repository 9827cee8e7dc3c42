/*
 * Parses compact date-time text into SDateTime, shifts and compares such values, and converts a
 * broken-down local time to seconds since 1970. Parsing rests on Digits, whose -1 marks missing or
 * non-digit characters, so the fields are read first and judged together in one test. Month and
 * year shifts share one helper that is handed the calendar routine to apply.
 */
#include "database/foundation/DateTimeText.h"

#include <string_view>

#include "common/datetime/DateTime.h"
#include "database/foundation/EngineTime.h"
#include "platform/Clock.h"

namespace {

// The number of `count` digits at `at`, or -1.
int32_t Digits(std::u16string_view text, size_t at, size_t count) noexcept {
  if (at + count > text.size()) return -1;
  int32_t value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

void SetEmpty(SDateTime* out) noexcept {
  out->date = SPackedDate{1, 1, 0};
  out->nTimeMs = 0;
}

}  // namespace

bool bReadDateTimeText(SDateTime* out, const char16_t* text, int32_t length) noexcept {
  // The empty value is stored before the checks, so each refusal below leaves it in place; out
  // itself must not be null.
  SetEmpty(out);
  if (!text) return false;
  std::u16string_view view = length < 0 ? std::u16string_view(text) : std::u16string_view(text, size_t(length));
  if (view.size() < 16) return false;
  const int32_t year = Digits(view, 0, 4), month = Digits(view, 4, 2), day = Digits(view, 6, 2);
  size_t at = view[8] == u' ' ? 9 : 8;
  const int32_t hour = Digits(view, at, 2), minute = Digits(view, at + 2, 2), second = Digits(view, at + 4, 2);
  at += 6;
  // "20240131 13454512" has the space, so the time starts at 9 and two characters remain from 15
  // on: 12 hundredths become 120 ms.
  const size_t rest = view.size() - at;
  int32_t milliseconds = 0;
  if (rest == 2)
    milliseconds = Digits(view, at, 2) * 10;
  else if (rest == 3)
    milliseconds = Digits(view, at, 3);
  else if (rest != 0)
    return false;
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || milliseconds < 0 ||
      !bIsValidDate(day, month, year) || hour > 23 || minute > 59 || second > 59)
    return false;
  out->date = SPackedDate{uint8_t(day), uint8_t(month), uint16_t(year)};
  out->nTimeMs = uint32_t(((hour * 60 + minute) * 60 + second) * 1000 + milliseconds);
  return true;
}

namespace {

bool bMoveDate(SDateTime* value, int32_t n, bool (*add)(int32_t*, int32_t*, int32_t*, int32_t) noexcept) noexcept {
  int32_t day = value->date.nDay, month = value->date.nMonth, year = value->date.nYear;
  // The routine works on local copies, so value stays untouched when it refuses or when the year
  // does not fit the 16-bit field.
  if (!add(&day, &month, &year, n) || year < 0 || year > 0xFFFF) return false;
  value->date = SPackedDate{uint8_t(day), uint8_t(month), uint16_t(year)};
  return true;
}

}  // namespace

bool bDateValueAddMonths(SDateTime* value, int32_t months) noexcept { return bMoveDate(value, months, bDateAddMonths); }
bool bDateValueAddYears(SDateTime* value, int32_t years) noexcept { return bMoveDate(value, years, bDateAddYears); }

bool bIsNotBefore(const SDateTime& a, const SDateTime& b) noexcept {
  // A time of day is at most 86,399,999 ms, below 2^27, so in a valid date-time the day from bit
  // 27, the month from bit 32 and the year from bit 40 do not overlap, and one integer comparison
  // orders the two.
  const uint64_t left = uint64_t(a.date.nYear) << 40 | uint64_t(a.date.nMonth) << 32 | uint64_t(a.date.nDay) << 27 | a.nTimeMs;
  const uint64_t right = uint64_t(b.date.nYear) << 40 | uint64_t(b.date.nMonth) << 32 | uint64_t(b.date.nDay) << 27 | b.nTimeMs;
  return left >= right;
}

int64_t nUtcSecondsSince1970(const SUnixTm& local) noexcept {
  const int64_t days = nDayNumber(local.year + 1900, local.month + 1, local.day) - nDayNumber(1970, 1, 1);
  platform::TimeZoneInformation zone{};
  platform::GetTimeZone(&zone);
  // Both biases are minutes and are added: 1970-01-02 01:00 local with a total of -60 gives 86400
  // + 3600 - 3600 = 86400.
  const int64_t bias = int64_t(zone.bias) + zone.standardBias;
  return days * 86400 + local.hour * 3600 + local.minute * 60 + local.second + bias * 60;
}
