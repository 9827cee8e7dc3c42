#pragma once
// Small date routines of the masks: the day number of a date, and the
// copying of the parts of a compact "AAAAMMJJ" date into a text and back
// by a mask of "AAAA"/"YYYY", "AA"/"YY", "MM" and "JJ"/"DD" tokens.
#include <cstdint>
#include <string>

// True and the day number (1 January 1800 is day 1) of a valid date;
// false and 0 for a year below 1, a month outside 1-12 or a day outside the
// month.
bool DayNumber(int32_t day, int32_t month, int32_t year, int32_t* number) noexcept;
// 0 Sunday to 6 Saturday.
int32_t nDayOfWeek(int32_t dayNumber) noexcept;
// The parts of a compact date written by a mask; other characters copied.
std::u16string FormatCompactDate(const std::u16string& compact, const std::u16string& mask);
// The compact date a text gives when read by a mask ("" when the text is
// too short for a token); a two-digit year reads as 20xx up to 50, else
// 19xx.
std::u16string ReadCompactDate(const std::u16string& text, const std::u16string& mask);
