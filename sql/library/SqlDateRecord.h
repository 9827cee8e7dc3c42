#pragma once
// Dates and times as SQL receives them: digit texts (YYYYMMDD,
// YYYYMMDDHHMMSSmmm) parsed into a broken-down record, the first date-time
// after every one that starts with a digit prefix (the upper bound of a
// prefix range), and the fields of a packed date-time that the SQL date
// functions change or print (day of the year, ISO week, Julian day).
#include <cstdint>

#include "common/datetime/DateTime.h"

namespace sql {

class CSqlDateRecord {
 public:
  CSqlDateRecord() noexcept { Reset(); }

  // Midnight of January 1 of the year 0.
  void Reset() noexcept;
  // Year and month as written (month 1-12), the other fields as kept.
  bool GetBrokenDown(SSystemTime* out) const noexcept;
  // A digit text, a missing digit counting as "0" at the right of its
  // field; the values are not validated.
  bool bParse(const char16_t* text) noexcept;
  // HHMMSSmmm, each field only when the text reaches it.
  bool bParseTime(const char16_t* text) noexcept;
  // The first date-time after the range of the digit prefix (1 to 17
  // digits); false when there is none.
  bool bParseNextPrefix(const char16_t* text) noexcept;
  void StoreTo(SDateTime* out) const noexcept;

  int32_t nSeconds = 0;
  int32_t nMinutes = 0;
  int32_t nHours = 0;
  int32_t nDay = 1;
  int32_t nMonth = 0;  // 0-11
  int32_t nYear = 0;   // years since 1900
  int32_t nWeekday = -1;
  int32_t nDayOfYear = -1;
  int32_t nDaylight = 0;  // -1 once a time was parsed
  int32_t nMilliseconds = 0;
};

// The length of the month of a digit text (YYYY then MM, a missing or zero
// month counting as January).
int32_t nDaysInMonthOfText(const char16_t* text) noexcept;

// Replace one field of the time; false and no change when out of range.
bool bSetMinutes(SDateTime* value, int32_t minutes) noexcept;
bool bSetSeconds(SDateTime* value, int32_t seconds) noexcept;
bool bSetMilliseconds(SDateTime* value, int32_t milliseconds) noexcept;
// Year, month, day, hour, minute, second and milliseconds set in that
// order; the answer of the milliseconds' setter.
bool SetFromBrokenDown(SDateTime* value, const SSystemTime& time) noexcept;
void ClearTimeOfDay(SDateTime* value) noexcept;

// 1-366.
int32_t nDayOfYear(const SDateTime& value) noexcept;
// The ISO 8601 week of the date: its year and number, and the ISO weekday
// (1 Monday to 7 Sunday); answers the day of the year of the week's Thursday.
int32_t nIsoWeek(const SDateTime& value, int32_t* weekYear, int32_t* week, int32_t* isoWeekday) noexcept;
// The Julian day number; the days skipped by the calendar reform count as
// its first Gregorian day.
int32_t nJulianDay(const SDateTime& value) noexcept;

}  // namespace sql
