#pragma once
// Dates of the calendar as eight-digit texts "YYYYMMDD": the empty text is
// no date, and texts compare in calendar order character by character. The
// holiday rules are texts matched against such dates: a whole date, a
// month and day ("MMDD"), the n-th weekday of a month ("MM-n-w") or a day
// counted from Easter Sunday ("@1" to "@5").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CRefString;

using DateText = std::u16string;

// Today's local date; "19900101" when the clock gives no valid date.
void DateTextToday(DateText& out) noexcept;
// Exactly 8 digits, year 1-9999, month 01-12, day within the month.
bool bIsValidDateText(std::u16string_view text) noexcept;
// Moves the date up to a valid minimum, then down to a valid maximum; true
// when it changed.
bool bClampDateText(DateText& date, std::u16string_view minimum, std::u16string_view maximum) noexcept;
// Signed day, month and year steps; the day is limited to the new month.
// The empty date stays empty; an invalid one is left as it is.
void DateTextAddDays(DateText& date, int32_t days) noexcept;
void DateTextAddMonths(DateText& date, int32_t months) noexcept;
void DateTextAddYears(DateText& date, int32_t years) noexcept;
// The length of the date's month; 31 for a text without a valid month.
int32_t nDaysInMonthOfDateText(std::u16string_view date) noexcept;
int32_t nCompareDateText(std::u16string_view a, std::u16string_view b) noexcept;
// The parts of a valid date text.
void SplitDateText(std::u16string_view date, int32_t* year, int32_t* month, int32_t* day) noexcept;
DateText MakeDateText(int32_t year, int32_t month, int32_t day);
// 0 Sunday ... 6 Saturday of a valid date text.
int32_t nDayOfWeekOfDateText(std::u16string_view date) noexcept;

// Easter Sunday of a year 1583-9999, else the empty text.
void EasterSundayText(int32_t year, DateText& out) noexcept;
bool bIsEasterOffset(std::u16string_view date, int32_t year, int32_t offset) noexcept;
bool bIsNthWeekdayOfMonth(std::u16string_view rule, std::u16string_view date) noexcept;
bool bMatchesHolidayRule(std::u16string_view rule, std::u16string_view date) noexcept;
// 0 when the rule matches the date.
int32_t nHolidayRuleDiffers(std::u16string_view date, std::u16string_view rule) noexcept;
bool bIsHoliday(const std::vector<DateText>& rules, std::u16string_view date) noexcept;
// Appends a text to a counted string; nothing for a null or empty text.
void AppendWideText(CRefString* string, const char16_t* text) noexcept;
