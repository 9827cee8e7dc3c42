#pragma once
#include <cstdint>

// Day and time arithmetic on the digit texts of dates (YYYYMMDD) and times
// (HHMMSSmmm) that typed values of codes 24, 25, 128 and 129 hold.

// Adds days by the calendar and writes the eight digits back in place;
// false (text unchanged) when the date is invalid or leaves the calendar.
bool AddDaysToDateText(char* pText, int32_t nDays, uint32_t nLength = 8) noexcept;
bool AddDaysToWideDateText(char16_t* pText, int32_t nDays) noexcept;
// Adds milliseconds, wrapping around midnight; 0 and unchanged when a part
// is out of range, else 1.
int AddMsToTimeText(char* pText, int64_t nMs) noexcept;
int AddMsToWideTimeText(char16_t* pText, int64_t nMs) noexcept;
// Day number (1800-01-01 is day 1); 110 for an invalid date (out 0), else 0.
int nDateTextToDayNumber(const char* pText, int32_t* pOut) noexcept;
int nWideDateTextToDayNumber(const char16_t* pText, int32_t* pOut) noexcept;
// HH × 360000 + MM × 6000 + SS × 100 + hundredths; 0.
int nTimeTextToHundredths(const char* pText, int32_t* pOut) noexcept;
int nWideTimeTextToHundredths(const char16_t* pText, int32_t* pOut) noexcept;
