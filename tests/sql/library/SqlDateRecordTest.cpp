// Digit texts parsed into date records, the next date-time after a digit
// prefix, single time fields changed, and the day of the year, ISO week and
// Julian day of packed dates, each over its boundary rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sql/library/SqlDateRecord.h"

namespace {

// "YYYY-MM-DD hh:mm:ss.mmm" of a record.
std::string Shown(const sql::CSqlDateRecord& record) {
  // Zeroed so that the text below has defined values even when the breakdown fails, which
  // EXPECT_TRUE reports without stopping.
  SSystemTime t{};
  EXPECT_TRUE(record.GetBrokenDown(&t));
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond, t.wMilliseconds);
  return text;
}

// Builds a packed date without validating it; the casts cut values down to the field widths, and
// ms counts from midnight.
SDateTime Date(int year, int month, int day, uint32_t ms = 0) {
  SDateTime value{};
  value.date = SPackedDate{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
  value.nTimeMs = ms;
  return value;
}

// Digits are taken by position: four for the year, two each for month, day, hour, minute and
// second, three for milliseconds. Missing digits count as 0, so "2" is the year 2000, a ninth
// digit 1 is hour 10 and a last 5 is 500 ms. A month or day of 0 becomes 1.
TEST(SqlDateRecord, Parse) {
  struct Case {
    const char16_t* text;
    const char* shown;
  } cases[] = {
      {u"", "0000-01-01 00:00:00.000"},
      {u"2", "2000-01-01 00:00:00.000"},
      {u"2015", "2015-01-01 00:00:00.000"},
      {u"20150", "2015-01-01 00:00:00.000"},    // month 00 counts as January
      {u"201512", "2015-12-01 00:00:00.000"},
      {u"2015120", "2015-12-01 00:00:00.000"},  // day 00 counts as the first
      {u"20150231", "2015-02-31 00:00:00.000"}, // not validated
      {u"201502281", "2015-02-28 10:00:00.000"},
      {u"20150228 2359", "2015-02-28 23:59:00.000"},
      {u"20150228235958", "2015-02-28 23:59:58.000"},
      {u"201502282359585", "2015-02-28 23:59:58.500"},
      {u"20150228235958123", "2015-02-28 23:59:58.123"},
      {u"20x5", "2005-01-01 00:00:00.000"},     // what is no digit counts 0
  };
  for (const Case& c : cases) {
    sql::CSqlDateRecord record;
    EXPECT_TRUE(record.bParse(c.text));
    EXPECT_EQ(Shown(record), c.shown);
  }
  sql::CSqlDateRecord record;
  // A null text parses like the empty one.
  EXPECT_TRUE(record.bParse(nullptr));
  EXPECT_EQ(Shown(record), "0000-01-01 00:00:00.000");
  EXPECT_EQ(record.nDaylight, 0);
  record.bParse(u"201501011");
  // nDaylight stays 0 for a text without time digits; the ninth digit here starts the hour and
  // turns it to -1.
  EXPECT_EQ(record.nDaylight, -1) << "a time was parsed";
}

// The result is the first date-time past every one that starts with the prefix. The last unit
// given is raised and carries upward when it overflows: after "201512" comes January 2016, and
// after hour 23 the next day. A cut unit is raised at its tens digit, so "2015013" would lead to
// day 40 and moves on to 1 February.
TEST(SqlDateRecord, NextAfterPrefix) {
  struct Case {
    const char16_t* prefix;
    // No result exists for the empty prefix, past year 9999 or for more than 17 digits.
    const char* shown;  // null: there is none
  } cases[] = {
      {u"2015", "2016-01-01 00:00:00.000"},
      {u"2019", "2020-01-01 00:00:00.000"},
      {u"9999", nullptr},
      {u"9", nullptr},
      {u"8", "9000-01-01 00:00:00.000"},
      {u"201502", "2015-03-01 00:00:00.000"},
      {u"201509", "2015-10-01 00:00:00.000"},
      {u"201512", "2016-01-01 00:00:00.000"},
      {u"2015013", "2015-02-01 00:00:00.000"},
      {u"20150129", "2015-01-30 00:00:00.000"},
      {u"20150130", "2015-01-31 00:00:00.000"},
      {u"20150131", "2015-02-01 00:00:00.000"},
      {u"20150228", "2015-03-01 00:00:00.000"},
      {u"20160228", "2016-02-29 00:00:00.000"},
      {u"20151231", "2016-01-01 00:00:00.000"},
      {u"2015010109", "2015-01-01 10:00:00.000"},
      {u"2015010119", "2015-01-01 20:00:00.000"},
      {u"2015010123", "2015-01-02 00:00:00.000"},
      {u"201501012359", "2015-01-02 00:00:00.000"},
      {u"20150101235958", "2015-01-01 23:59:59.000"},
      {u"20150101235959999", "2015-01-02 00:00:00.000"},
      {u"20150101235959998", "2015-01-01 23:59:59.999"},
      {u"", nullptr},
      {u"201501012359599990", nullptr},  // one digit too many
  };
  for (const Case& c : cases) {
    sql::CSqlDateRecord record;
    // The prefix's length is printed on failure to tell the rows apart.
    EXPECT_EQ(record.bParseNextPrefix(c.prefix), c.shown != nullptr) << std::u16string(c.prefix).size();
    // The record is compared only when a next date-time is expected.
    if (c.shown) {
      EXPECT_EQ(Shown(record), c.shown);
    }
  }
}

// The month is read from digits five and six; when they are missing or 00 the answer is 31.
// February follows the Gregorian leap rule: 1900 has 28 days, 2000 has 29.
TEST(SqlDateRecord, MonthLengthOfText) {
  struct Case {
    const char16_t* text;
    int32_t days;
  } cases[] = {{u"2015", 31}, {u"201500", 31}, {u"201502", 28}, {u"201602", 29}, {u"190002", 28},
               {u"200002", 29}, {u"201504", 30}, {u"2015121", 31}};
  for (const Case& c : cases) EXPECT_EQ(sql::nDaysInMonthOfText(c.text), c.days);
}

TEST(SqlDateRecord, StoreAndChangeFields) {
  sql::CSqlDateRecord record;
  ASSERT_TRUE(record.bParse(u"20240229235958123"));
  SDateTime stored{};
  record.StoreTo(&stored);
  EXPECT_EQ(stored.date.nYear, 2024);
  EXPECT_EQ(stored.date.nMonth, 2);
  EXPECT_EQ(stored.date.nDay, 29);
  // 23 * 3600000 + 59 * 60000 + 58 * 1000 + 123 = 86398123.
  EXPECT_EQ(stored.nTimeMs, 86398123u);

  struct Case {
    bool (*set)(SDateTime*, int32_t);
    int32_t value;
    bool bSet;
    // Setting one field leaves the others: minute 0 takes 59 * 60000 from 86398123 and gives
    // 82858123. A refused value, such as minute 60, leaves the time as it was.
    uint32_t timeMs;
  } cases[] = {
      {sql::bSetMinutes, 0, true, 82858123u},   {sql::bSetMinutes, 59, true, 86398123u},
      {sql::bSetMinutes, 60, false, 86398123u}, {sql::bSetSeconds, 0, true, 86340123u},
      {sql::bSetSeconds, 60, false, 86398123u}, {sql::bSetMilliseconds, 999, true, 86398999u},
      {sql::bSetMilliseconds, 1000, false, 86398123u},
  };
  for (const Case& c : cases) {
    // Every row starts from a fresh copy, so one change does not feed into the next.
    SDateTime value = stored;
    EXPECT_EQ(c.set(&value, c.value), c.bSet) << c.value;
    EXPECT_EQ(value.nTimeMs, c.timeMs) << c.value;
  }
  // Clears the time and leaves the date.
  sql::ClearTimeOfDay(&stored);
  EXPECT_EQ(stored.nTimeMs, 0u);
  EXPECT_EQ(stored.date.nDay, 29);
}

TEST(SqlDateRecord, DayOfYearAndIsoWeek) {
  EXPECT_EQ(sql::nDayOfYear(Date(2015, 1, 1)), 1);
  EXPECT_EQ(sql::nDayOfYear(Date(2015, 12, 31)), 365);
  EXPECT_EQ(sql::nDayOfYear(Date(2016, 12, 31)), 366);
  // In a leap year 31 + 29 days come before 1 March, which makes it day 61.
  EXPECT_EQ(sql::nDayOfYear(Date(2016, 3, 1)), 61);
  struct Case {
    int year, month, day;
    // Weekdays run from Monday 1 to Sunday 7, and a week belongs to the year of its Thursday.
    // Monday 29 December 2008 has its Thursday on 1 January 2009, so it is in week 1 of 2009,
    // while Sunday 3 January 2010 still falls in week 53 of 2009.
    int32_t weekYear, week, weekday;
  } cases[] = {
      {2010, 1, 7, 2010, 1, 4},   {2010, 1, 3, 2009, 53, 7}, {2010, 1, 4, 2010, 1, 1},
      {2008, 12, 29, 2009, 1, 1}, {2020, 12, 31, 2020, 53, 4}, {2021, 1, 3, 2020, 53, 7},
      {2024, 12, 30, 2025, 1, 1},
  };
  for (const Case& c : cases) {
    int32_t weekYear = 0, week = 0, weekday = 0;
    sql::nIsoWeek(Date(c.year, c.month, c.day), &weekYear, &week, &weekday);
    EXPECT_EQ(weekYear, c.weekYear) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(week, c.week) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(weekday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(SqlDateRecord, JulianDay) {
  struct Case {
    int year, month, day;
    // 4 October 1582 was followed by 15 October. Day numbers run on without a gap, 2299160 then
    // 2299161, and the skipped dates tested here, 5 and 14 October, get the number of the 15th.
    // Earlier dates are counted in the Julian calendar.
    int32_t julian;
  } cases[] = {
      {2000, 1, 1, 2451545}, {1582, 10, 15, 2299161}, {1582, 10, 14, 2299161}, {1582, 10, 5, 2299161},
      {1582, 10, 4, 2299160}, {1970, 1, 1, 2440588},   {1, 1, 1, 1721424},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sql::nJulianDay(Date(c.year, c.month, c.day)), c.julian) << c.year << "-" << c.month << "-" << c.day;
}

}  // namespace
