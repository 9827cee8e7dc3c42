#pragma once
#include <cstdint>

// Packed date: day 1-31, month 1-12, year 1-9999; all zeros is the empty
// date. Read as one little-endian 32-bit word it orders by year, month, day.
struct SPackedDate {
  uint8_t nDay;
  uint8_t nMonth;
  uint16_t nYear;
};
static_assert(sizeof(SPackedDate) == 4);

// Date-time of typed value 26: the packed date, then milliseconds since
// midnight (0-86399999).
struct SDateTime {
  SPackedDate date;
  uint32_t nTimeMs;
};
static_assert(sizeof(SDateTime) == 8);

// The broken-down time record of the device (16 bytes).
struct SSystemTime {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek;
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};
static_assert(sizeof(SSystemTime) == 16);

// Durations (typed value 27) are signed 64-bit millisecond counts.
constexpr int64_t kMsPerDay = 86400000;
// Day numbers count 1800-01-01 as day 1.
constexpr int32_t kMaxDayNumber = 2994989;

uint32_t nPackedDateWord(SPackedDate date) noexcept;
SPackedDate PackedDateFromWord(uint32_t word) noexcept;
bool bIsEmptyDate(SPackedDate date) noexcept;

// Leap years: divisible by 4, except years after 1582 divisible by 100 that
// are not divisible by 400.
bool bIsLeapYear(int32_t nYear) noexcept;
int32_t nDaysInMonth(int32_t nMonth, int32_t nYear) noexcept;
// The day limited to the month length; a zero day, month or year is
// returned as it is.
int32_t nClampDayOfMonth(int32_t nDay, int32_t nMonth, int32_t nYear) noexcept;
// Year 1-9999, month 1-12, day within the month.
bool bIsValidDate(int32_t nDay, int32_t nMonth, int32_t nYear) noexcept;

// The ten days 1582-10-05 to 1582-10-14 that the calendar reform skipped.
bool bInCalendarReformGap(int32_t nYear, int32_t nMonth, int32_t nDay) noexcept;

// Day number of a date (no validation); dates up to 1582-10-04 are Julian,
// and 1582-10-15 has the next day number.
int32_t nDayNumber(int32_t nYear, int32_t nMonth, int32_t nDay) noexcept;
// False above kMaxDayNumber or before 0001-01-01.
bool bDayNumberToDate(int32_t nDayNumber, int32_t* pDay, int32_t* pMonth, int32_t* pYear) noexcept;

// Checked setters. The date setters store the part in every case and answer
// false when it is out of range (the day is limited to the month length);
// the time setters change nothing and answer false when out of range.
bool bSetDateYear(SDateTime* pValue, int32_t nYear) noexcept;
bool bSetDateMonth(SDateTime* pValue, int32_t nMonth) noexcept;
bool bSetDateDay(SDateTime* pValue, int32_t nDay) noexcept;
bool bSetTimeHour(SDateTime* pValue, int32_t nHour) noexcept;
bool bSetTimeMinute(SDateTime* pValue, int32_t nMinute) noexcept;
bool bSetTimeSecond(SDateTime* pValue, int32_t nSecond) noexcept;
bool bSetTimeMillisecond(SDateTime* pValue, int32_t nMillisecond) noexcept;
void DateTimeFromSystemTime(SDateTime* pValue, const SSystemTime& time) noexcept;
// An automation date (days since 1899-12-30; the fraction, taken positive,
// is the time of day) as a time record rounded to the second; false outside
// the years 100-9999 or for a value that is no number.
bool bAutomationDateToSystemTime(double dDate, SSystemTime* pOut) noexcept;

// Calendar arithmetic on (day, month, year) in place; false and unchanged
// for an invalid date or a result outside the calendar.
bool bDateAddYears(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept;
bool bDateAddMonths(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept;
bool bDateAddDays(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept;
// The same on a packed date; adding days to the empty date keeps it empty.
bool bDateValueAddYears(SPackedDate* pDate, int32_t n) noexcept;
bool bDateValueAddMonths(SPackedDate* pDate, int32_t n) noexcept;
bool bDateValueAddDays(SPackedDate* pDate, int32_t n) noexcept;
// Adds signed milliseconds with carries into the date; false when the date
// leaves the calendar (the value is then unchanged).
bool DateTimeAddMs(SDateTime* pValue, int64_t nMs) noexcept;
// 64-bit addition, wrapping.
void DurationAddMs(int64_t* pDuration, int64_t nMs) noexcept;
// a - b in milliseconds; 110 when either date is invalid, else 0.
int nDateTimeDifference(const SDateTime& a, const SDateTime& b, int64_t* pDuration) noexcept;

// Parts of a millisecond count (truncating, negative for a negative value).
int32_t nGetHourOfDay(int64_t nMs) noexcept;
int32_t nGetMinuteOfHour(int64_t nMs) noexcept;
int32_t nGetSecondOfMinute(int64_t nMs) noexcept;

// Three-way comparisons (-1, 0, 1).
int nCompareDateTime(const SDateTime& a, const SDateTime& b) noexcept;
int nCompareInt64(int64_t a, int64_t b) noexcept;
