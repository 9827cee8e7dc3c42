#pragma once
// Reading the date texts (YYYYMMDD) and time texts (HHMMSSmmm) that the
// storage forms 24, 25 (wide) and 128, 129 (8-bit) hold.
#include <cstdint>

// Day number of a zero-terminated date text (1800-01-01 is day 1). Answers
// 0, or 110 when the text is not a valid date; a field beyond the end of the
// text reads 0.
int nDateTextToDay(const char16_t* pszText, int32_t* pnDay) noexcept;
int nDateTextToDayA(const char* pszText, int32_t* pnDay) noexcept;
// Hundredths of a second since midnight of a zero-terminated time text;
// missing digits read 0, and a text of seven characters counts the seventh
// as tenths. Always answers 0.
int nTimeTextToHundredths(const char16_t* pszText, int32_t* pnHundredths) noexcept;
int nTimeTextToHundredthsA(const char* pszText, int32_t* pnHundredths) noexcept;
