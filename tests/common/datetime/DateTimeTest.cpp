/*
 * Checks the calendar arithmetic on day, month and year, and the date-time values built on it. Day
 * numbers count from 1800-01-01 as 1, over a calendar that is Julian up to 1582-10-04 and
 * Gregorian from 1582-10-15. Conversion is tested in both directions, first against a reference
 * table, then by walking through the calendar. The additions work in place and leave the value
 * alone when they refuse, whereas the checked date setters may store a value they report as bad.
 * Automation dates are the exception to the calendar, being Gregorian throughout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/datetime/DateTime.h"

namespace {

// Fields run year, month, day, like the arguments of nDayNumber; bDayNumberToDate hands its
// results back as day, month, year. Dates before 1800 have a day number of zero or less.
struct SDayCase {
  int32_t nYear, nMonth, nDay, nDayNumber;
};

// Generated once with python3: (date(y, m, d) - date(1800, 1, 1)).days + 1
// for fixed edge dates and random dates from 1583 to 9999.
const SDayCase kDayNumbers[] = {
    {1800, 1, 1, 1},
    {1799, 12, 31, 0},
    {1800, 2, 28, 59},
    {1800, 3, 1, 60},
    {1900, 2, 28, 36583},
    {1900, 3, 1, 36584},
    {2000, 2, 29, 73108},
    {2000, 3, 1, 73109},
    {2024, 2, 29, 81874},
    {9999, 12, 31, 2994988},
    {1583, 1, 1, -79257},
    {1700, 3, 1, -36464},
    {6189, 1, 6, 1603056},
    {9135, 6, 25, 2679229},
    {7030, 1, 4, 1910222},
    {9460, 12, 4, 2798096},
    {6959, 2, 24, 1884341},
    {3219, 2, 5, 518315},
    {8913, 11, 3, 2598277},
    {9262, 1, 26, 2725466},
    {3818, 2, 21, 737111},
    {2491, 12, 10, 252727},
    {3498, 1, 14, 620196},
    {3221, 10, 24, 519307},
    {6077, 11, 26, 1562473},
    {7405, 5, 20, 2047324},
    {6291, 2, 5, 1640340},
    {8793, 10, 9, 2554423},
    {5555, 5, 5, 1371610},
    {3307, 4, 14, 550524},
    {4522, 2, 23, 994244},
    {8190, 2, 2, 2333933},
    {2898, 4, 15, 401142},
    {9364, 6, 6, 2762852},
    {9645, 3, 10, 2865397},
    {6612, 5, 7, 1757674},
    {3130, 4, 24, 485886},
    {5261, 8, 3, 1264320},
    {6820, 6, 12, 1833681},
    {6928, 5, 5, 1873089},
    {7547, 8, 9, 2099269},
    {9716, 12, 26, 2891620},
    {3311, 3, 20, 551960},
    {9119, 5, 11, 2673340},
    {2228, 2, 1, 156355},
    {5628, 5, 22, 1398291},
    {9227, 8, 18, 2712886},
    {6530, 4, 30, 1727717},
    {6964, 9, 9, 1886365},
    {2650, 9, 17, 310716},
    {8287, 1, 25, 2369353},
    {7047, 12, 3, 1916764},
    {1680, 4, 8, -43730},
    {3792, 5, 16, 727700},
    {9349, 4, 13, 2757319},
    {5747, 4, 22, 1441724},
    {7288, 5, 17, 2004589},
    {8198, 1, 5, 2336827},
    {1902, 7, 11, 37446},
    {9941, 1, 19, 2973458},
};

// Each row is checked both ways, so a pair of errors that cancel out in a round trip still shows
// against the table.
TEST(DayNumber, MatchesReferenceTable) {
  for (const SDayCase& c : kDayNumbers) {
    SCOPED_TRACE(testing::Message() << c.nYear << "-" << c.nMonth << "-" << c.nDay);
    EXPECT_EQ(nDayNumber(c.nYear, c.nMonth, c.nDay), c.nDayNumber);
    int32_t nDay = 0, nMonth = 0, nYear = 0;
    ASSERT_TRUE(bDayNumberToDate(c.nDayNumber, &nDay, &nMonth, &nYear));
    EXPECT_EQ(nYear, c.nYear);
    EXPECT_EQ(nMonth, c.nMonth);
    EXPECT_EQ(nDay, c.nDay);
  }
}

// Every date of the calendar, Julian ones included, gets the next day
// number and converts back to itself; the reform skips 1582-10-05 to -14.
TEST(DayNumber, WholeCalendarIsConsecutiveAndRoundTrips) {
  // The walk takes its starting number from the code under test; the absolute position is pinned
  // by the reference table above.
  int32_t nExpected = nDayNumber(1, 1, 1);
  for (int32_t nYear = 1; nYear <= 9999; ++nYear)
    for (int32_t nMonth = 1; nMonth <= 12; ++nMonth)
      for (int32_t nDay = 1; nDay <= nDaysInMonth(nMonth, nYear); ++nDay) {
        // Jumps over the dropped days inside the loop while nExpected goes on by one: the 4th has
        // -79336 and the 15th has -79335.
        if (nYear == 1582 && nMonth == 10 && nDay == 5) nDay = 15;
        const int32_t n = nDayNumber(nYear, nMonth, nDay);
        int32_t d = 0, m = 0, y = 0;
        // The order matters: d, m and y are filled by the conversion before they are compared. If
        // the day number itself is wrong, the conversion is skipped and the message shows zeros
        // for the way back.
        if (n != nExpected || !bDayNumberToDate(n, &d, &m, &y) || d != nDay || m != nMonth || y != nYear) {
          // FAIL leaves the test at the first bad date, so one error does not produce a message
          // for millions of days.
          FAIL() << nYear << "-" << nMonth << "-" << nDay << " has day number " << n << ", expected " << nExpected
                 << ", back to " << y << "-" << m << "-" << d;
        }
        ++nExpected;
      }
  // After the loop nExpected is one past 9999-12-31, that is 2994989. The largest day number thus
  // stands for 10000-01-01, and the first one refused is the number after it.
  EXPECT_EQ(nExpected, kMaxDayNumber);
  int32_t d = 0, m = 0, y = 0;
  EXPECT_FALSE(bDayNumberToDate(kMaxDayNumber + 1, &d, &m, &y));
  // The lower bound is strict: there is no day before 0001-01-01.
  EXPECT_FALSE(bDayNumberToDate(nDayNumber(1, 1, 1) - 1, &d, &m, &y));
}

// Thursday 1582-10-04 (Julian) was followed by Friday 1582-10-15; the dates
// between the reform and 1582-11-04 are Gregorian (reference day numbers
// from the astronomical day count: 1582-10-15 is 79336 days before 1800-01-01).
TEST(DayNumber, CalendarReformIsOnFifteenthOfOctober1582) {
  const SDayCase cases[] = {
      {1582, 10, 4, -79336}, {1582, 10, 15, -79335}, {1582, 10, 31, -79319},
      {1582, 11, 4, -79315}, {1582, 11, 5, -79314},  {1582, 11, 15, -79304},
  };
  for (const SDayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nYear << "-" << c.nMonth << "-" << c.nDay);
    EXPECT_EQ(nDayNumber(c.nYear, c.nMonth, c.nDay), c.nDayNumber);
  }
  int32_t d = 0, m = 0, y = 0;
  // An assignment yields the variable itself in C++, so each argument sets the start value and
  // passes its address in one go.
  ASSERT_TRUE(bDateAddDays(&(d = 4), &(m = 10), &(y = 1582), 1));
  EXPECT_EQ(y * 10000 + m * 100 + d, 15821015);
  ASSERT_TRUE(bDateAddDays(&(d = 15), &(m = 10), &(y = 1582), -1));
  EXPECT_EQ(y * 10000 + m * 100 + d, 15821004);
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(bIsLeapYear(1900));
  EXPECT_TRUE(bIsLeapYear(2000));
  EXPECT_TRUE(bIsLeapYear(1500));  // before the reform every fourth year
  EXPECT_FALSE(bIsLeapYear(2023));
  EXPECT_EQ(nDaysInMonth(2, 2024), 29);
  EXPECT_EQ(nDaysInMonth(2, 1900), 28);
  EXPECT_EQ(nDaysInMonth(4, 2023), 30);
  EXPECT_EQ(nClampDayOfMonth(31, 4, 2023), 30);
  // Month 0 has no length to limit by, so the day comes back unchanged.
  EXPECT_EQ(nClampDayOfMonth(31, 0, 2023), 31);
  // Limiting works from above only; a day of 0 is not raised to 1.
  EXPECT_EQ(nClampDayOfMonth(0, 2, 2023), 0);
}

TEST(Calendar, AddsYearsMonthsDaysWithCarries) {
  const struct {
    int32_t d, m, y;
    // Chooses the function: y adds years, m adds months, and d adds days.
    char kind;
    int32_t n;
    bool bOk;
    // Expected date afterwards. In the refused rows it repeats the input, since a failed addition
    // must not leave a half-changed date. Years and months limit the day to the new month:
    // 2023-12-31 plus 14 months is February 2025, so day 28.
    int32_t d2, m2, y2;
  } cases[] = {
      {29, 2, 2024, 'y', 1, true, 28, 2, 2025},
      {31, 1, 2023, 'm', 1, true, 28, 2, 2023},
      {15, 1, 2023, 'm', -1, true, 15, 12, 2022},
      {15, 1, 2023, 'm', -13, true, 15, 12, 2021},
      {31, 12, 2023, 'm', 14, true, 28, 2, 2025},
      {15, 6, 2023, 'm', -18, true, 15, 12, 2021},
      {31, 12, 2023, 'd', 1, true, 1, 1, 2024},
      {1, 3, 2024, 'd', -1, true, 29, 2, 2024},
      {31, 12, 9999, 'd', 1, true, 1, 1, 10000},  // the largest day number
      {31, 12, 9999, 'd', 2, false, 31, 12, 9999},
      {1, 1, 1, 'd', -1, false, 1, 1, 1},
      {31, 12, 9999, 'y', 1, false, 31, 12, 9999},
      {15, 13, 2023, 'm', 1, false, 15, 13, 2023},
      {30, 2, 2023, 'd', 1, false, 30, 2, 2023},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.kind << c.n);
    int32_t d = c.d, m = c.m, y = c.y;
    const bool bOk = c.kind == 'y'   ? bDateAddYears(&d, &m, &y, c.n)
                     : c.kind == 'm' ? bDateAddMonths(&d, &m, &y, c.n)
                                     : bDateAddDays(&d, &m, &y, c.n);
    EXPECT_EQ(bOk, c.bOk);
    EXPECT_EQ(d, c.d2);
    EXPECT_EQ(m, c.m2);
    EXPECT_EQ(y, c.y2);
  }
  SPackedDate empty = {0, 0, 0};
  // An empty date counts as success and stays empty instead of turning into a real day.
  EXPECT_TRUE(bDateValueAddDays(&empty, 5));
  EXPECT_TRUE(bIsEmptyDate(empty));
  SPackedDate date = {31, 1, 2024};
  EXPECT_TRUE(bDateValueAddMonths(&date, 1));
  EXPECT_EQ(date.nDay, 29);
  // 2028 is a leap year too, so 29 February needs no limiting here.
  EXPECT_TRUE(bDateValueAddYears(&date, 4));
  EXPECT_EQ(date.nYear, 2028);
}

TEST(DateTime, AddsMillisecondsAcrossMidnight) {
  SDateTime value = {{1, 3, 2024}, 0};
  // One millisecond before midnight borrows a day, and from 1 March 2024 that leads to 29
  // February.
  ASSERT_TRUE(DateTimeAddMs(&value, -1));
  EXPECT_EQ(value.date.nDay, 29);
  EXPECT_EQ(value.date.nMonth, 2);
  EXPECT_EQ(value.nTimeMs, 86399999u);
  ASSERT_TRUE(DateTimeAddMs(&value, 1));
  EXPECT_EQ(value.date.nMonth, 3);
  EXPECT_EQ(value.nTimeMs, 0u);
  ASSERT_TRUE(DateTimeAddMs(&value, 3 * kMsPerDay + 5));
  EXPECT_EQ(value.date.nDay, 4);
  EXPECT_EQ(value.nTimeMs, 5u);
  SDateTime last = {{31, 12, 9999}, 86399999};
  // One day more would still be accepted, as 10000-01-01 has a day number; two days are not. Both
  // the date and the time must stay as they were.
  EXPECT_FALSE(DateTimeAddMs(&last, 2 * kMsPerDay));
  EXPECT_EQ(last.date.nYear, 9999);
  EXPECT_EQ(last.nTimeMs, 86399999u);
  // The day count in INT64_MAX milliseconds is far beyond the calendar and must be refused, not
  // cut down to a small number that looks valid.
  EXPECT_FALSE(DateTimeAddMs(&last, INT64_MAX));
  int64_t nDuration = INT64_MAX;
  // Durations have no such limit: the sum wraps around from the largest to the smallest value.
  DurationAddMs(&nDuration, 1);
  EXPECT_EQ(nDuration, INT64_MIN);
}

TEST(DateTime, DifferenceAndComparisons) {
  const SDateTime a = {{1, 3, 2024}, 1000};
  const SDateTime b = {{28, 2, 2024}, 86399000};
  int64_t nDuration = 0;
  ASSERT_EQ(nDateTimeDifference(a, b, &nDuration), 0);
  // From 28 February 23:59:59 to 1 March 00:00:01 in a leap year: two seconds around midnight plus
  // the whole of the 29th.
  EXPECT_EQ(nDuration, kMsPerDay + 2000);
  ASSERT_EQ(nDateTimeDifference(b, a, &nDuration), 0);
  EXPECT_EQ(nDuration, -kMsPerDay - 2000);
  const SDateTime invalid = {{30, 2, 2024}, 0};
  // A day that does not exist yields error 110 instead of a difference.
  EXPECT_EQ(nDateTimeDifference(a, invalid, &nDuration), 110);
  EXPECT_EQ(nCompareDateTime(a, b), 1);
  EXPECT_EQ(nCompareDateTime(b, a), -1);
  EXPECT_EQ(nCompareDateTime(a, a), 0);
  const SDateTime later = {{1, 3, 2024}, 1001};
  EXPECT_EQ(nCompareDateTime(a, later), -1);
  EXPECT_EQ(nCompareInt64(-1, 1), -1);
  // Subtracting these two would overflow and could give the wrong sign, so the order has to come
  // from comparing.
  EXPECT_EQ(nCompareInt64(INT64_MIN, INT64_MAX), -1);
  EXPECT_EQ(nCompareInt64(5, 5), 0);
  // With the year on top, then month, then day, packed words sort in the same order as their
  // dates.
  EXPECT_EQ(nPackedDateWord({2, 1, 2024}), 0x07E80102u);
}

TEST(DateTime, CheckedSetters) {
  SDateTime value = {{31, 1, 2024}, 0};
  EXPECT_TRUE(bSetDateMonth(&value, 2));
  // Changing the month or year pulls the day back to the end of the month, and this still counts
  // as success.
  EXPECT_EQ(value.date.nDay, 29);
  EXPECT_TRUE(bSetDateYear(&value, 2023));
  EXPECT_EQ(value.date.nDay, 28);
  EXPECT_FALSE(bSetDateMonth(&value, 13));
  EXPECT_EQ(value.date.nMonth, 13);  // stored, not limited
  value = {{15, 4, 2023}, 0};
  EXPECT_TRUE(bSetDateDay(&value, 31));
  // Day 31 is possible in some month, so it is limited to April's 30; day 32 below is possible in
  // none and is reported.
  EXPECT_EQ(value.date.nDay, 30);
  EXPECT_FALSE(bSetDateDay(&value, 32));
  EXPECT_FALSE(bSetDateYear(&value, 10000));
  EXPECT_EQ(value.date.nYear, 10000);

  value = {{1, 1, 2024}, 0};
  EXPECT_TRUE(bSetTimeHour(&value, 23));
  EXPECT_TRUE(bSetTimeMinute(&value, 59));
  EXPECT_TRUE(bSetTimeSecond(&value, 58));
  EXPECT_TRUE(bSetTimeMillisecond(&value, 999));
  // Each setter replaces its own part and keeps the others: 23:59:58.999 is 82800000 + 3540000 +
  // 58000 + 999.
  EXPECT_EQ(value.nTimeMs, 86398999u);
  EXPECT_TRUE(bSetTimeHour(&value, 1));
  EXPECT_EQ(value.nTimeMs, 3600000u + 3598999u);
  EXPECT_FALSE(bSetTimeHour(&value, 24));
  EXPECT_FALSE(bSetTimeMinute(&value, 60));
  EXPECT_FALSE(bSetTimeSecond(&value, -1));
  EXPECT_FALSE(bSetTimeMillisecond(&value, 1000));
  // Unlike the date setters above, a refused time part changes nothing.
  EXPECT_EQ(value.nTimeMs, 3600000u + 3598999u);
  // A time word beyond the day, as a damaged value may hold, takes the part
  // without overflowing (second 38 into 2147461545 ms, whose second is 1).
  value = {{1, 1, 2024}, 2147461545u};
  EXPECT_TRUE(bSetTimeSecond(&value, 38));
  // The sum, 2147498545, is above INT32_MAX, so signed 32-bit arithmetic would not hold it.
  EXPECT_EQ(value.nTimeMs, 2147461545u + 37000u);
  value.nTimeMs = 0xFFFFFFFFu;
  EXPECT_TRUE(bSetTimeHour(&value, 23));

  SDateTime fromSystem = {{1, 1, 2000}, 0};
  // The system time lists year, month, day of week, day: the 4 is Thursday and the 29 is the day.
  DateTimeFromSystemTime(&fromSystem, {2024, 2, 4, 29, 13, 14, 15, 16});
  EXPECT_EQ(nPackedDateWord(fromSystem.date), nPackedDateWord({29, 2, 2024}));
  EXPECT_EQ(fromSystem.nTimeMs, ((13u * 60 + 14) * 60 + 15) * 1000 + 16);
}

TEST(DateTime, PartsOfMilliseconds) {
  const int64_t n = 2 * kMsPerDay + 5 * 3600000 + 7 * 60000 + 9 * 1000 + 11;
  // Whole days drop out first, so the result is 5 and not 53.
  EXPECT_EQ(nGetHourOfDay(n), 5);
  EXPECT_EQ(nGetMinuteOfHour(n), 7);
  EXPECT_EQ(nGetSecondOfMinute(n), 9);
  // A negative duration gives negative parts, as C++ division truncates toward zero; callers that
  // print parts must handle the sign themselves.
  EXPECT_EQ(nGetHourOfDay(-n), -5);
  EXPECT_EQ(nGetSecondOfMinute(-n), -9);
}

}  // namespace

namespace {

// Automation dates are days since 1899-12-30 in the Gregorian calendar; the
// fraction, taken positive, is the time of day.
TEST(AutomationDate, BecomesATimeRecordRoundedToTheSecond) {
  struct Row {
    // For negative dates the whole part counts days back while the fraction still runs forward:
    // -1.25 is one day before 1899-12-30, at 06:00.
    double date;
    uint16_t year, month, day, hour, minute, second;
  };
  const Row rows[] = {
      {0.0, 1899, 12, 30, 0, 0, 0},
      {1.5, 1899, 12, 31, 12, 0, 0},
      {-1.25, 1899, 12, 29, 6, 0, 0},        // the day counts back, the time does not
      {45000.75, 2023, 3, 15, 18, 0, 0},
      {36525.9999999, 2000, 1, 1, 0, 0, 0},  // rounds up into the next day
      {-657434.0, 100, 1, 1, 0, 0, 0},       // first day of the range
      {-109206.0, 1600, 12, 31, 0, 0, 0},    // Gregorian before the reform too
      {2958465.5, 9999, 12, 31, 12, 0, 0},
  };
  for (const Row& row : rows) {
    SSystemTime time{};
    ASSERT_TRUE(bAutomationDateToSystemTime(row.date, &time)) << row.date;
    // Comparing the six parts as one array prints them all when a row fails.
    EXPECT_EQ((std::array<uint16_t, 6>{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond}),
              (std::array<uint16_t, 6>{row.year, row.month, row.day, row.hour, row.minute, row.second}))
        << row.date;
    EXPECT_EQ(time.wMilliseconds, 0);
  }
  SSystemTime time{};
  EXPECT_FALSE(bAutomationDateToSystemTime(-657435.0, &time));
  EXPECT_FALSE(bAutomationDateToSystemTime(2958466.0, &time));
  // The fraction is within 0.001 s of midnight, so rounding to the second carries into the year
  // 10000. The range therefore has to hold after rounding as well as before.
  EXPECT_FALSE(bAutomationDateToSystemTime(2958465.99999999, &time)) << "rounds past 9999-12-31";
  // NaN fails every ordered comparison, so a check that merely looks for values outside the bounds
  // would let it through.
  EXPECT_FALSE(bAutomationDateToSystemTime(std::nan(""), &time));
}

}  // namespace
