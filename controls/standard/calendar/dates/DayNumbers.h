#pragma once
// Day numbers of dates: a count of days in which 1 January 1800 is day 1,
// so that differences and weekdays are plain arithmetic.
#include <cstdint>

#include "common/datetime/DateTime.h"

// 0 and the day number of a valid date, else 110 (the number untouched).
int32_t nDateToDayNumber(SPackedDate date, int32_t* number) noexcept;
// The day number, or 0 for an invalid date.
int32_t nDayNumberOf(int32_t day, int32_t month, int32_t year) noexcept;
// True and first minus second in days; false when either is invalid (the
// difference is then the first date's day number, or 0).
bool bDaysBetween(SPackedDate first, SPackedDate second, int32_t* difference) noexcept;
// 0 Sunday ... 6 Saturday of a day number.
int32_t nWeekdayOfDayNumber(int32_t number) noexcept;
