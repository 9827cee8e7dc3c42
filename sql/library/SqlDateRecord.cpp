/*
 * Turns digit texts into broken-down dates and computes calendar values from packed ones. A text
 * goes through bParse, which resets the record, fills the date fields and hands the rest to
 * bParseTime; StoreTo then carries the record over to an SDateTime by way of an SSystemTime.
 * bParseNextPrefix raises the prefix first and then uses the same bParse.
 */
#include "sql/library/SqlDateRecord.h"

#include <cstring>

namespace sql {
namespace {

constexpr int32_t kLongestPrefix = 17;

size_t nLength(const char16_t* text) noexcept {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}

// The number of count characters from start; characters past the end count
// as "0" and so does any character that is no digit.
int32_t nField(const char16_t* text, size_t length, size_t start, size_t count) noexcept {
  int32_t value = 0;
  for (size_t i = start; i < start + count; ++i) {
    const char16_t c = i < length ? text[i] : u'0';
    // Each place is counted even without a digit, so a lone "2" read as a two-character field
    // gives 20, not 2.
    value = value * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
  }
  return value;
}

// Whether the digit at index i (0-based, YYYYMMDDHHMMSSmmm) may be raised.
bool bCanRaise(const char16_t* digits, size_t i, int32_t monthLength) noexcept {
  const char16_t d = digits[i];
  // Each case keeps the raised digit within its field, given the digits to its left: after a month
  // tens digit of 1 only 0 and 1 can rise, so 12 is the last month.
  switch (i) {
    case 0: return d != u'9';
    case 4: return d == u'0';
    case 5: return d < u'2' || (digits[4] == u'0' && d < u'9');
    case 6: return d - u'0' < monthLength / 10;
    // In a month of 29 days, 28 can rise but 29 cannot; in one of 31, 29 has no higher unit and
    // the tens digit must rise instead.
    case 7: {
      const int32_t tens = digits[6] - u'0';
      return (tens < monthLength / 10 && d < u'9') || (tens == monthLength / 10 && d - u'0' < monthLength % 10);
    }
    case 8: return d < u'2';
    case 9: return d < (digits[8] == u'2' ? u'3' : u'9');
    case 10: case 12: return d < u'5';
    default: return d < u'9';
  }
}

// Monday 1 to Sunday 7; day 1 of the day numbers (1800-01-01) is a Wednesday.
int32_t nIsoWeekday(int32_t year, int32_t month, int32_t day) noexcept {
  const int32_t n = nDayNumber(year, month, day);
  return ((n + 1) % 7 + 7) % 7 + 1;
}

}  // namespace

void CSqlDateRecord::Reset() noexcept {
  nSeconds = nMinutes = nHours = 0;
  nDay = 1;
  nMonth = 0;
  nYear = -1900;
  nWeekday = nDayOfYear = -1;
  nMilliseconds = 0;
}

bool CSqlDateRecord::GetBrokenDown(SSystemTime* out) const noexcept {
  out->wYear = static_cast<uint16_t>(nYear + 1900);
  out->wMonth = static_cast<uint16_t>(nMonth + 1);
  out->wDayOfWeek = static_cast<uint16_t>(nWeekday);
  out->wDay = static_cast<uint16_t>(nDay);
  out->wHour = static_cast<uint16_t>(nHours);
  out->wMinute = static_cast<uint16_t>(nMinutes);
  out->wSecond = static_cast<uint16_t>(nSeconds);
  out->wMilliseconds = static_cast<uint16_t>(nMilliseconds);
  return true;
}

bool CSqlDateRecord::bParse(const char16_t* text) noexcept {
  Reset();
  const size_t length = nLength(text);
  if (length == 0) return true;
  nYear = nField(text, length, 0, 4) - 1900;
  if (length <= 4) return true;
  const int32_t month = nField(text, length, 4, 2);
  nMonth = month < 1 ? 0 : month - 1;
  if (length <= 6) return true;
  const int32_t day = nField(text, length, 6, 2);
  nDay = day < 1 ? 1 : day;
  if (length <= 8) return true;
  // One space may separate date and time. The length is above 8 here, so text[8] can be read and
  // text + 9 is at most the terminator.
  return bParseTime(text + (text[8] == u' ' ? 9 : 8));
}

bool CSqlDateRecord::bParseTime(const char16_t* text) noexcept {
  nDaylight = -1;
  const size_t length = nLength(text);
  int32_t* const fields[] = {&nHours, &nMinutes, &nSeconds};
  for (size_t i = 0; i < 3 && length > 2 * i; ++i) *fields[i] = nField(text, length, 2 * i, 2);
  if (length > 6) nMilliseconds = nField(text, length, 6, 3);
  return true;
}

bool CSqlDateRecord::bParseNextPrefix(const char16_t* text) noexcept {
  const size_t length = nLength(text);
  if (length == 0 || length > kLongestPrefix) return false;
  char16_t digits[kLongestPrefix + 1] = {};
  std::memcpy(digits, text, length * sizeof(char16_t));
  const int32_t monthLength = nDaysInMonthOfText(digits);
  // Going from the right, the first digit that can rise is raised and what follows it is dropped,
  // so that bParse gives the lower fields their lowest values. "20240229" stops at the month and
  // becomes "202403", March 1; "202309" becomes "20231", which reads as October; "9999" has no
  // digit to raise and gives false.
  for (size_t i = length; i-- > 0;) {
    if (!bCanRaise(digits, i, monthLength)) continue;
    ++digits[i];
    digits[i + 1] = 0;
    return bParse(digits);
  }
  return false;
}

void CSqlDateRecord::StoreTo(SDateTime* out) const noexcept {
  SSystemTime time{};
  GetBrokenDown(&time);
  SetFromBrokenDown(out, time);
}

int32_t nDaysInMonthOfText(const char16_t* text) noexcept {
  const size_t length = nLength(text);
  const int32_t month = length > 4 ? nField(text, length, 4, 2) : 0;
  return nDaysInMonth(month == 0 ? 1 : month, nField(text, length, 0, 4));
}

bool bSetMinutes(SDateTime* value, int32_t minutes) noexcept { return bSetTimeMinute(value, minutes); }
bool bSetSeconds(SDateTime* value, int32_t seconds) noexcept { return bSetTimeSecond(value, seconds); }
bool bSetMilliseconds(SDateTime* value, int32_t milliseconds) noexcept {
  return bSetTimeMillisecond(value, milliseconds);
}

bool SetFromBrokenDown(SDateTime* value, const SSystemTime& time) noexcept {
  bSetDateYear(value, time.wYear);
  bSetDateMonth(value, time.wMonth);
  bSetDateDay(value, time.wDay);
  bSetTimeHour(value, time.wHour);
  bSetTimeMinute(value, time.wMinute);
  bSetTimeSecond(value, time.wSecond);
  return bSetTimeMillisecond(value, time.wMilliseconds);
}

void ClearTimeOfDay(SDateTime* value) noexcept { value->nTimeMs = 0; }

int32_t nDayOfYear(const SDateTime& value) noexcept {
  int32_t day = value.date.nDay;
  for (int32_t month = 1; month < value.date.nMonth; ++month) day += nDaysInMonth(month, value.date.nYear);
  return day;
}

int32_t nIsoWeek(const SDateTime& value, int32_t* weekYear, int32_t* week, int32_t* isoWeekday) noexcept {
  int32_t day = value.date.nDay, month = value.date.nMonth, year = value.date.nYear;
  *isoWeekday = nIsoWeekday(year, month, day);
  // The Thursday of a week decides its ISO year. 2021-01-01 is a Friday (5), so one day is taken
  // off: 2020-12-31 is day 366, and (366 - 1) / 7 + 1 gives week 53 of 2020.
  bDateAddDays(&day, &month, &year, 4 - *isoWeekday);
  SDateTime thursday{};
  thursday.date = SPackedDate{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
  const int32_t dayOfYear = nDayOfYear(thursday);
  *weekYear = year;
  *week = (dayOfYear - 1) / 7 + 1;
  return dayOfYear;
}

int32_t nJulianDay(const SDateTime& value) noexcept {
  const int32_t year = value.date.nYear, month = value.date.nMonth;
  int32_t day = value.date.nDay;
  // Moving to the 15th also makes bGregorian true below, so a skipped day gives 2299161, one more
  // than October 4 gives in the Julian branch.
  if (bInCalendarReformGap(year, month, day)) day = 15;
  // Years are counted from March, so that the leap day ends the year: January and February become
  // months 10 and 11 of the year before. For 2000-01-01, a is 1, y 6799, m 10 and base 2483641,
  // which gives 2451545.
  const int32_t a = (14 - month) / 12;
  const int32_t y = year + 4800 - a;
  const int32_t m = month + 12 * a - 3;
  const int32_t base = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  const bool bGregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  return bGregorian ? base - y / 100 + y / 400 - 32045 : base - 32083;
}

}  // namespace sql
