/*
 * Turns calendar dates into consecutive day numbers and back, Julian up to 1582-10-04 and
 * Gregorian from 1582-10-15, and builds date-time arithmetic on them. Adding days and taking
 * differences go through the day number, while adding months or years changes the fields and then
 * limits the day to the month length. The packed forms unpack to integers, call the plain calendar
 * functions and store the result only on success. Milliseconds are added to the time first, and
 * whole days are then carried into the date. No state is kept between calls. Automation dates take
 * a separate, purely Gregorian path.
 */
#include "common/datetime/DateTime.h"

#include <cmath>

namespace {

// Counts for a common year; nDayNumber adds the leap day itself from March on.
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int32_t kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days before 1800-01-01 in the Gregorian count: 1799 * 365 + 449 - 17 + 4 = 657071, so that this
// date gets number 1.
constexpr int32_t kDayNumberOffset = 657071;
constexpr int32_t kMsPerHour = 3600000;
constexpr int32_t kMsPerMinute = 60000;
constexpr int32_t kMsPerSecond = 1000;

// Thursday 1582-10-04 (Julian) was followed by Friday 1582-10-15 (Gregorian).
constexpr int32_t kReformYear = 1582;
constexpr int32_t kReformMonth = 10;
constexpr int32_t kLastJulianDay = 4;
constexpr int32_t kReformGap = 10;

// Packed as YYYYMMDD so that one comparison orders whole dates.
constexpr int32_t nDateKey(int32_t nYear, int32_t nMonth, int32_t nDay) {
  return nYear * 10000 + nMonth * 100 + nDay;
}
constexpr int32_t kLastJulianKey = nDateKey(kReformYear, kReformMonth, kLastJulianDay);
// 15821004 + 10 + 1 = 15821015. The sum works on the packed key only because both dates lie in the
// same month.
constexpr int32_t kFirstGregorianKey = kLastJulianKey + kReformGap + 1;

bool bIsJulian(int32_t nYear, int32_t nMonth, int32_t nDay) {
  return nDateKey(nYear, nMonth, nDay) <= kLastJulianKey;
}

// Days the Julian calendar lags behind the proleptic Gregorian count of the
// day-number formula, so that Julian dates get consecutive day numbers.
int32_t nJulianCorrection(int32_t nYear) {
  // Adding this cancels the century terms of nDayNumber and leaves the Julian count less 2. For
  // 1582 it is 15 - 3 - 2 = 10, which makes 1582-10-04 and 1582-10-15 neighbours; for year 1 it is
  // -2.
  const int32_t nPast = nYear - 1;
  return nPast / 100 - nPast / 400 - 2;
}

// Narrows without checking, so callers must pass parts that fit the fields or accept the cut
// value.
void StoreDate(SPackedDate* pDate, int32_t nDay, int32_t nMonth, int32_t nYear) {
  pDate->nDay = static_cast<uint8_t>(nDay);
  pDate->nMonth = static_cast<uint8_t>(nMonth);
  pDate->nYear = static_cast<uint16_t>(nYear);
}

// The calendar functions need 32-bit variables to write to, so the parts are copied out and packed
// again. On failure the packed date is left untouched.
bool bAddToPackedDate(SPackedDate* pDate, int32_t n,
                      bool (*add)(int32_t*, int32_t*, int32_t*, int32_t) noexcept) {
  int32_t nDay = pDate->nDay, nMonth = pDate->nMonth, nYear = pDate->nYear;
  if (!add(&nDay, &nMonth, &nYear, n)) return false;
  StoreDate(pDate, nDay, nMonth, nYear);
  return true;
}

// Replaces one part of the time by adding the difference between new and old, which leaves the
// other parts alone. nSpanMs is the length of the next larger unit. Setting minute 45 in 10:20:30
// (37230000 ms): 37230000 / 60000 % 60 = 20, and 25 * 60000 more gives 38730000, which is
// 10:45:30.
bool bSetTimePart(SDateTime* pValue, int32_t nPart, int32_t nMax, int32_t nUnitMs, int32_t nSpanMs) {
  if (nPart < 0 || nPart > nMax) return false;
  const int32_t nTime = static_cast<int32_t>(pValue->nTimeMs);
  const int32_t nOld = nTime / nUnitMs % (nSpanMs / nUnitMs);
  // A damaged time beyond the day wraps as the stored word does, without overflow.
  pValue->nTimeMs = static_cast<uint32_t>(int64_t(nTime) + int64_t(nPart - nOld) * nUnitMs);
  return true;
}

}  // namespace

// Built with shifts, so the value does not depend on the byte order of the machine. 2024-02-29
// gives 0x07E8021D.
uint32_t nPackedDateWord(SPackedDate date) noexcept {
  return date.nDay | (static_cast<uint32_t>(date.nMonth) << 8) | (static_cast<uint32_t>(date.nYear) << 16);
}

SPackedDate PackedDateFromWord(uint32_t word) noexcept {
  SPackedDate date;
  StoreDate(&date, static_cast<int32_t>(word & 0xff), static_cast<int32_t>((word >> 8) & 0xff),
            static_cast<int32_t>(word >> 16));
  return date;
}

bool bIsEmptyDate(SPackedDate date) noexcept { return nPackedDateWord(date) == 0; }

bool bIsLeapYear(int32_t nYear) noexcept {
  if (nYear % 4 != 0) return false;
  // The century exception starts only after the reform: 1500 is a leap year, 1700 is not, 2000 is.
  if (nYear > kReformYear && nYear % 100 == 0) return nYear % 400 == 0;
  return true;
}

int32_t nDaysInMonth(int32_t nMonth, int32_t nYear) noexcept {
  // A month outside 1-12 has length 0, which also keeps the table index in range.
  if (nMonth < 1 || nMonth > 12) return 0;
  return kMonthLength[nMonth - 1] + (nMonth == 2 && bIsLeapYear(nYear) ? 1 : 0);
}

int32_t nClampDayOfMonth(int32_t nDay, int32_t nMonth, int32_t nYear) noexcept {
  // Partly filled dates pass through, so the parts can be set one after another before the date is
  // complete.
  if (nDay == 0 || nMonth == 0 || nYear == 0) return nDay;
  const int32_t nLength = nDaysInMonth(nMonth, nYear);
  return nDay > nLength ? nLength : nDay;
}

bool bInCalendarReformGap(int32_t nYear, int32_t nMonth, int32_t nDay) noexcept {
  const int32_t nKey = nDateKey(nYear, nMonth, nDay);
  return nKey > kLastJulianKey && nKey < kFirstGregorianKey;
}

// Days in the reform gap pass this test; bInCalendarReformGap is the separate check for them.
bool bIsValidDate(int32_t nDay, int32_t nMonth, int32_t nYear) noexcept {
  return nYear >= 1 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 &&
         nDay <= nDaysInMonth(nMonth, nYear);
}

int32_t nDayNumber(int32_t nYear, int32_t nMonth, int32_t nDay) noexcept {
  const int32_t nPast = nYear - 1;
  // Days of all completed years by the Gregorian rule; Julian dates are corrected below.
  int32_t n = nPast * 365 + nPast / 4 - nPast / 100 + nPast / 400;
  if (nMonth >= 1 && nMonth <= 12) n += kDaysBeforeMonth[nMonth - 1];
  if (nMonth >= 3 && bIsLeapYear(nYear)) n += 1;
  if (bIsJulian(nYear, nMonth, nDay)) n += nJulianCorrection(nYear);
  return n + nDay - kDayNumberOffset;
}

bool bDayNumberToDate(int32_t nDayNumber, int32_t* pDay, int32_t* pMonth, int32_t* pYear) noexcept {
  // Both limits are tested before anything is written, so the outputs keep their values on
  // failure.
  if (nDayNumber > kMaxDayNumber || nDayNumber < ::nDayNumber(1, 1, 1)) return false;
  // Dividing by 365 ignores leap days, so the estimate usually lands on or after the right year;
  // the two loops then settle it in either direction.
  int32_t nYear = (nDayNumber + kDayNumberOffset) / 365 + 1;
  while (::nDayNumber(nYear, 1, 1) > nDayNumber) --nYear;
  // Early Julian years run ahead of the estimate.
  while (::nDayNumber(nYear + 1, 1, 1) <= nDayNumber) ++nYear;
  int32_t nMonth = 12;
  while (::nDayNumber(nYear, nMonth, 1) > nDayNumber) --nMonth;
  // In October 1582 this counts existing days only: 1582-10-15 comes out as 5, and the gap of 10
  // is added afterwards.
  int32_t nDay = nDayNumber - ::nDayNumber(nYear, nMonth, 1) + 1;
  // The first Gregorian day follows the last Julian one.
  if (nYear == kReformYear && nMonth == kReformMonth && nDay > kLastJulianDay) nDay += kReformGap;
  *pDay = nDay;
  *pMonth = nMonth;
  *pYear = nYear;
  return true;
}

bool bSetDateYear(SDateTime* pValue, int32_t nYear) noexcept {
  pValue->date.nYear = static_cast<uint16_t>(nYear);
  if (nYear < 1 || nYear > 9999) return false;
  // A new year can shorten February: the 29th becomes the 28th when the year is not a leap year.
  pValue->date.nDay = static_cast<uint8_t>(nClampDayOfMonth(pValue->date.nDay, pValue->date.nMonth, nYear));
  return true;
}

bool bSetDateMonth(SDateTime* pValue, int32_t nMonth) noexcept {
  pValue->date.nMonth = static_cast<uint8_t>(nMonth);
  if (nMonth < 1 || nMonth > 12) return false;
  pValue->date.nDay = static_cast<uint8_t>(nClampDayOfMonth(pValue->date.nDay, nMonth, pValue->date.nYear));
  return true;
}

bool bSetDateDay(SDateTime* pValue, int32_t nDay) noexcept {
  pValue->date.nDay = static_cast<uint8_t>(nDay);
  if (nDay < 1 || nDay > 31) return false;
  // The range test only rules out days that no month has. This step fits the day to the stored
  // month and year, so 31 becomes 30 in April.
  pValue->date.nDay = static_cast<uint8_t>(nClampDayOfMonth(nDay, pValue->date.nMonth, pValue->date.nYear));
  return true;
}

bool bSetTimeHour(SDateTime* pValue, int32_t nHour) noexcept {
  return bSetTimePart(pValue, nHour, 23, kMsPerHour, static_cast<int32_t>(kMsPerDay));
}
bool bSetTimeMinute(SDateTime* pValue, int32_t nMinute) noexcept {
  return bSetTimePart(pValue, nMinute, 59, kMsPerMinute, kMsPerHour);
}
bool bSetTimeSecond(SDateTime* pValue, int32_t nSecond) noexcept {
  return bSetTimePart(pValue, nSecond, 59, kMsPerSecond, kMsPerMinute);
}
bool bSetTimeMillisecond(SDateTime* pValue, int32_t nMillisecond) noexcept {
  return bSetTimePart(pValue, nMillisecond, 999, 1, kMsPerSecond);
}

// The day is set after year and month so that it is limited by the new month, not by the one
// stored before. The setters' answers are ignored: a time part out of range leaves the old part in
// place.
void DateTimeFromSystemTime(SDateTime* pValue, const SSystemTime& time) noexcept {
  bSetDateYear(pValue, time.wYear);
  bSetDateMonth(pValue, time.wMonth);
  bSetDateDay(pValue, time.wDay);
  bSetTimeHour(pValue, time.wHour);
  bSetTimeMinute(pValue, time.wMinute);
  bSetTimeSecond(pValue, time.wSecond);
  bSetTimeMillisecond(pValue, time.wMilliseconds);
}

bool bAutomationDateToSystemTime(double dDate, SSystemTime* pOut) noexcept {
  // The automation range: 0100-01-01 to 9999-12-31 (its last second).
  constexpr double kFirst = -657434.0, kAfterLast = 2958466.0;
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
  if (!(dDate >= kFirst && dDate < kAfterLast)) return false;
  double dDays = std::trunc(dDate);
  // The fraction counts forward from midnight even for negative dates: -1.25 is day -1
  // (1899-12-29) at 0.25 * 86400 = 21600 seconds, 06:00.
  int64_t nSeconds = std::llround(std::fabs(dDate - dDays) * 86400.0);
  if (nSeconds == 86400) {
    // A time that rounds up to midnight is the next day's (away from day 0).
    dDays += dDate < 0 ? -1.0 : 1.0;
    nSeconds = 0;
  }
  // Automation dates count in the Gregorian calendar throughout: the civil
  // date of days since 1970-01-01 (1899-12-30 is day -25569).
  const int64_t nEpochDay = int64_t(dDays) - 25569 + 719468;
  // From here days count from 0000-03-01 in cycles of 400 years (146097 days). Years starting in
  // March put the leap day last, so month lengths follow one formula. Day 0 gives 693899: cycle 4,
  // year 299 of it, day 304 of that year, hence 1899-12-30.
  const int64_t nEra = (nEpochDay >= 0 ? nEpochDay : nEpochDay - 146096) / 146097;
  const int64_t nDayOfEra = nEpochDay - nEra * 146097;
  const int64_t nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
  const int64_t nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
  const int64_t nShiftedMonth = (5 * nDayOfYear + 2) / 153;
  const int32_t nDay = int32_t(nDayOfYear - (153 * nShiftedMonth + 2) / 5 + 1);
  const int32_t nMonth = int32_t(nShiftedMonth < 10 ? nShiftedMonth + 3 : nShiftedMonth - 9);
  const int32_t nYear = int32_t(nYearOfEra + nEra * 400 + (nMonth <= 2 ? 1 : 0));
  if (nYear > 9999) return false;  // the last second rounded past the range
  *pOut = {};
  // The day of the week and the milliseconds stay at the zero set by the clearing above.
  pOut->wYear = uint16_t(nYear);
  pOut->wMonth = uint16_t(nMonth);
  pOut->wDay = uint16_t(nDay);
  pOut->wHour = uint16_t(nSeconds / 3600);
  pOut->wMinute = uint16_t(nSeconds / 60 % 60);
  pOut->wSecond = uint16_t(nSeconds % 60);
  return true;
}

bool bDateAddYears(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept {
  if (*pYear < 1 || *pYear > 9999) return false;
  // The sum is taken in 64 bits because n may be any 32-bit value.
  const int64_t nYear = static_cast<int64_t>(*pYear) + n;
  if (nYear < 1 || nYear > 9999) return false;
  *pYear = static_cast<int32_t>(nYear);
  *pDay = nClampDayOfMonth(*pDay, *pMonth, *pYear);
  return true;
}

bool bDateAddMonths(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept {
  if (*pMonth < 1 || *pMonth > 12 || *pYear < 1 || *pYear > 9999) return false;
  // The remainder has the sign of n, so the month lands between -10 and 23 and one carry of 12 is
  // enough. January less 1 month gives 0, which becomes December with one year less.
  int32_t nMonth = *pMonth + n % 12;
  int32_t nYears = n / 12;
  if (nMonth < 1) {
    nMonth += 12;
    --nYears;
  } else if (nMonth > 12) {
    nMonth -= 12;
    ++nYears;
  }
  int32_t nDay = *pDay, nYear = *pYear;
  // The new month is passed in, so the day is limited by the target month: 2024-02-29 plus 13
  // months is 2025-03-29, not the 28th. Working on copies keeps the caller's date unchanged on
  // failure.
  if (!bDateAddYears(&nDay, &nMonth, &nYear, nYears)) return false;
  *pMonth = nMonth;
  *pYear = nYear;
  *pDay = nClampDayOfMonth(nDay, nMonth, nYear);
  return true;
}

bool bDateAddDays(int32_t* pDay, int32_t* pMonth, int32_t* pYear, int32_t n) noexcept {
  if (!bIsValidDate(*pDay, *pMonth, *pYear)) return false;
  const int64_t nTarget = static_cast<int64_t>(nDayNumber(*pYear, *pMonth, *pDay)) + n;
  // This only makes the cast below possible without loss; the lower end of the calendar is checked
  // by bDayNumberToDate.
  if (nTarget > kMaxDayNumber || nTarget < INT32_MIN) return false;
  return bDayNumberToDate(static_cast<int32_t>(nTarget), pDay, pMonth, pYear);
}

bool bDateValueAddYears(SPackedDate* pDate, int32_t n) noexcept {
  return bAddToPackedDate(pDate, n, bDateAddYears);
}
bool bDateValueAddMonths(SPackedDate* pDate, int32_t n) noexcept {
  return bAddToPackedDate(pDate, n, bDateAddMonths);
}
bool bDateValueAddDays(SPackedDate* pDate, int32_t n) noexcept {
  if (bIsEmptyDate(*pDate)) return true;
  return bAddToPackedDate(pDate, n, bDateAddDays);
}

bool DateTimeAddMs(SDateTime* pValue, int64_t nMs) noexcept {
  // Division truncates toward zero, so a negative nMs leaves a negative remainder. Adding -1 at
  // midnight gives 0 days and time -1, corrected to 86399999 and -1 day. One correction suffices
  // while the stored time is below a full day.
  int64_t nDays = nMs / kMsPerDay;
  int64_t nTime = static_cast<int64_t>(pValue->nTimeMs) + nMs % kMsPerDay;
  if (nTime < 0) {
    nTime += kMsPerDay;
    --nDays;
  } else if (nTime >= kMsPerDay) {
    nTime -= kMsPerDay;
    ++nDays;
  }
  if (nDays != 0) {
    if (nDays > INT32_MAX || nDays < INT32_MIN) return false;
    SPackedDate date = pValue->date;
    // An empty date counts as success and stays empty, so the carried days are dropped and only
    // the time of day changes.
    if (!bDateValueAddDays(&date, static_cast<int32_t>(nDays))) return false;
    pValue->date = date;
  }
  // Stored last, after the date has succeeded, so that a failure leaves both halves as they were.
  pValue->nTimeMs = static_cast<uint32_t>(nTime);
  return true;
}

void DurationAddMs(int64_t* pDuration, int64_t nMs) noexcept {
  *pDuration = static_cast<int64_t>(static_cast<uint64_t>(*pDuration) + static_cast<uint64_t>(nMs));
}

int nDateTimeDifference(const SDateTime& a, const SDateTime& b, int64_t* pDuration) noexcept {
  if (!bIsValidDate(a.date.nDay, a.date.nMonth, a.date.nYear) ||
      !bIsValidDate(b.date.nDay, b.date.nMonth, b.date.nYear))
    return 110;
  // Day numbers run on across the reform, so 1582-10-15 less 1582-10-04 at equal times is one day,
  // 86400000 ms.
  const int64_t nA = static_cast<int64_t>(nDayNumber(a.date.nYear, a.date.nMonth, a.date.nDay)) * kMsPerDay + a.nTimeMs;
  const int64_t nB = static_cast<int64_t>(nDayNumber(b.date.nYear, b.date.nMonth, b.date.nDay)) * kMsPerDay + b.nTimeMs;
  *pDuration = nA - nB;
  return 0;
}

// These parts take the sign of the count: -5400000 ms gives hour -1 and minute -30.
int32_t nGetHourOfDay(int64_t nMs) noexcept { return static_cast<int32_t>(nMs % kMsPerDay / kMsPerHour); }
int32_t nGetMinuteOfHour(int64_t nMs) noexcept { return static_cast<int32_t>(nMs % kMsPerHour / kMsPerMinute); }
int32_t nGetSecondOfMinute(int64_t nMs) noexcept {
  return static_cast<int32_t>(nMs % kMsPerMinute / kMsPerSecond);
}

int nCompareDateTime(const SDateTime& a, const SDateTime& b) noexcept {
  // The year sits in the high bits and the day in the low ones, so one comparison orders dates,
  // with the empty date first. The time decides only between equal dates.
  const uint32_t nA = nPackedDateWord(a.date), nB = nPackedDateWord(b.date);
  if (nA != nB) return nA < nB ? -1 : 1;
  if (a.nTimeMs != b.nTimeMs) return a.nTimeMs < b.nTimeMs ? -1 : 1;
  return 0;
}

// Compares instead of subtracting, since a difference of two 64-bit values can overflow.
int nCompareInt64(int64_t a, int64_t b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }
