/*
 * Converts dates to a running day count and back to weekdays, with validity checked before any
 * arithmetic. The differences and the status-returning conversion both rest on nDayNumberOf.
 */
#include "controls/standard/calendar/dates/DayNumbers.h"

namespace {

// The shift is the number of days before 1 January 1800, so that day gets 657072 - 657071 = 1.
constexpr int32_t kInvalidDate = 110, kEpochShift = 657071;
constexpr int32_t kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

// Before the calendar reform (years up to 1582, months up to November,
// days up to the 4th, each tested alone) a Julian correction applies.
int32_t nDayNumberOf(int32_t day, int32_t month, int32_t year) noexcept {
  if (!bIsValidDate(day, month, year)) return 0;
  const int32_t n = year - 1;
  int32_t correction = 0;
  if (year <= 1582 && month <= 11 && day <= 4) {
    const int32_t c = (year - 1500) / 100;
    correction = c / 4 - c + 10;
  }
  // The table holds a common year's days, so the leap day is added from March on.
  const int32_t leapDay = month >= 3 && bIsLeapYear(year) ? 1 : 0;
  return 365 * n + n / 4 - n / 100 + n / 400 + kDaysBefore[month - 1] + leapDay + correction + day - kEpochShift;
}

int32_t nDateToDayNumber(SPackedDate date, int32_t* number) noexcept {
  // The status is separate from the number because 31 December 1799 is a valid date with day
  // number 0.
  if (!bIsValidDate(date.nDay, date.nMonth, date.nYear)) return kInvalidDate;
  *number = nDayNumberOf(date.nDay, date.nMonth, date.nYear);
  return 0;
}

bool bDaysBetween(SPackedDate first, SPackedDate second, int32_t* difference) noexcept {
  int32_t a = 0, b = 0;
  const bool firstValid = nDateToDayNumber(first, &a) == 0;
  const bool secondValid = nDateToDayNumber(second, &b) == 0;
  *difference = firstValid ? a : 0;
  if (!firstValid || !secondValid) return false;
  *difference = a - b;
  return true;
}

// Dates before 1800 can give negative numbers; the second remainder brings the result back into 0
// to 6.
int32_t nWeekdayOfDayNumber(int32_t number) noexcept { return ((number + kEpochShift) % 7 + 7) % 7; }
