/*
 * Pins down the platform clock: conversion between 64-bit file times and broken-down dates, the
 * real clock against the host's, and local time under given TZ rules. Tests that need a fixed
 * moment build a TestClock and install it with a ScopedClock, and free functions such as
 * TickCount() then read it until the scope ends. The zone tests change the TZ variable of the
 * whole process, so their fixture saves and restores it.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/LastError.h"
#include "platform/Threads.h"

namespace platform {
namespace {

constexpr uint64_t kTicksPerSecond = 10000000;

// dayOfWeek comes last here, though it is the third field of SystemTime, so that dates whose
// weekday does not matter can leave it out. The default 0 means Sunday, and ExpectSame() does
// compare it.
SystemTime Make(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                uint16_t second = 0, uint16_t milliseconds = 0, uint16_t dayOfWeek = 0) {
  return SystemTime{year, month, dayOfWeek, day, hour, minute, second, milliseconds};
}

void ExpectSame(const SystemTime& actual, const SystemTime& expected) {
  EXPECT_EQ(actual.year, expected.year);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.dayOfWeek, expected.dayOfWeek);
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.hour, expected.hour);
  EXPECT_EQ(actual.minute, expected.minute);
  EXPECT_EQ(actual.second, expected.second);
  EXPECT_EQ(actual.milliseconds, expected.milliseconds);
}

// File times computed independently with Python's datetime.
struct DateCase {
  SystemTime time;  // with its day of week
  uint64_t fileTime;
};
const DateCase kDates[] = {
    {Make(1601, 1, 1, 0, 0, 0, 0, 1), 0},
    {Make(1900, 3, 1, 1, 2, 3, 4, 4), 94405861230040000},
    {Make(1970, 1, 1, 0, 0, 0, 0, 4), 116444736000000000},
    {Make(2000, 2, 29, 23, 59, 59, 999, 2), 125963423999990000},
    {Make(2024, 7, 14, 12, 34, 56, 789, 0), 133654340967890000},
    {Make(2038, 1, 19, 3, 14, 8, 0, 2), 137919572480000000},
    {Make(9999, 12, 31, 23, 59, 59, 999, 5), 2650467743999990000},
};

TEST(FileTimeTest, ConvertsKnownDatesBothWays) {
  for (const DateCase& date : kDates) {
    SCOPED_TRACE(date.fileTime);
    SystemTime time{};
    ASSERT_TRUE(FileTimeToSystemTime(date.fileTime, &time));
    ExpectSame(time, date.time);
    SystemTime withWrongWeekday = date.time;
    withWrongWeekday.dayOfWeek = 6;  // never read
    // Starts at 1 because the first row expects 0, which an output left unwritten would otherwise
    // match.
    uint64_t fileTime = 1;
    ASSERT_TRUE(SystemTimeToFileTime(withWrongWeekday, &fileTime));
    EXPECT_EQ(fileTime, date.fileTime);
  }
}

// The odd step varies date, time of day and sub-millisecond remainder over some 43,000 samples.
// The first, 12345 ticks, is 1 ms with 2345 ticks over, so 10000 comes back.
TEST(FileTimeTest, RoundTripsToTheMillisecond) {
  // Sub-millisecond ticks are dropped by the broken-down form.
  for (uint64_t fileTime = 12345; fileTime < 0x7FFF000000000000ull; fileTime += 0x0000C0FFEE123457ull) {
    SystemTime time{};
    uint64_t back = 0;
    ASSERT_TRUE(FileTimeToSystemTime(fileTime, &time));
    ASSERT_TRUE(SystemTimeToFileTime(time, &back));
    EXPECT_EQ(back, fileTime - fileTime % kFileTicksPerMillisecond);
  }
  SystemTime last{};
  // The largest signed 64-bit value is the last file time that converts. It falls in 30828, a year
  // that the other direction refuses as input.
  EXPECT_TRUE(FileTimeToSystemTime(0x7FFFFFFFFFFFFFFFull, &last));
  EXPECT_EQ(last.year, 30828);
}

// A refused conversion has to set the last error and leave the output as it was, here 77. Among
// the rows, 2023 is no leap year, and neither is 1900, which divides by 100 but not by 400.
TEST(FileTimeTest, RefusesOutOfRangeValues) {
  const SystemTime kInvalid[] = {
      Make(1600, 12, 31), Make(30828, 1, 1), Make(2024, 0, 1),         Make(2024, 13, 1),
      Make(2024, 1, 0),   Make(2023, 2, 29), Make(1900, 2, 29),        Make(2024, 4, 31),
      Make(2024, 1, 1, 24), Make(2024, 1, 1, 0, 60), Make(2024, 1, 1, 0, 0, 60), Make(2024, 1, 1, 0, 0, 0, 1000),
  };
  for (const SystemTime& time : kInvalid) {
    SCOPED_TRACE(testing::Message() << time.year << "-" << time.month << "-" << time.day << " " << time.hour
                                    << ":" << time.minute << ":" << time.second << "." << time.milliseconds);
    uint64_t fileTime = 77;
    SetLastError(kErrorSuccess);
    EXPECT_FALSE(SystemTimeToFileTime(time, &fileTime));
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
    EXPECT_EQ(fileTime, 77u);
  }
  uint64_t fileTime = 0;
  EXPECT_TRUE(SystemTimeToFileTime(Make(2000, 2, 29), &fileTime));  // leap day of a 400-year
  SystemTime time{};
  EXPECT_FALSE(FileTimeToSystemTime(0x8000000000000000ull, &time));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

TEST(RealClockTest, FollowsTheHostClock) {
  // 116444736000000000 is the file time of 1970-01-01, as in kDates, and moves the host's Unix
  // seconds to the 1601 origin.
  uint64_t hostNow = static_cast<uint64_t>(::time(nullptr)) * kTicksPerSecond + 116444736000000000ull;
  uint64_t now = CurrentUtcFileTime();
  // The smaller value is taken from the larger, since an unsigned difference would wrap.
  EXPECT_LT(now > hostNow ? now - hostNow : hostNow - now, 5 * kTicksPerSecond);
  uint32_t tick = TickCount();
  uint64_t counter = PerformanceCounter();
  struct timespec pause = {0, 20 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  uint32_t elapsed = TickCount() - tick;
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 1000u);
  EXPECT_EQ(PerformanceFrequency(), kTicksPerSecond);
  // A fiftieth of a second is 200000 ticks; less one millisecond of leeway, at least 190000 must
  // have passed.
  EXPECT_GE(PerformanceCounter() - counter, PerformanceFrequency() / 50 - PerformanceFrequency() / 1000);
}

TEST(TestClockTest, FixesAndAdvancesTheTime) {
  // Monotonic start just below 2^32 ms, so the tick count wraps.
  TestClock clock(133654340967890000, (0xFFFFFFFFull - 5) * kFileTicksPerMillisecond);
  {
    ScopedClock installed(clock);
    EXPECT_EQ(CurrentUtcFileTime(), 133654340967890000u);
    ExpectSame(CurrentUtcTime(), Make(2024, 7, 14, 12, 34, 56, 789, 0));
    EXPECT_EQ(TickCount(), 0xFFFFFFFFu - 5);
    // The milliseconds go from 0xFFFFFFFA to 0x100000004, of which the 32-bit TickCount() keeps 4,
    // while PerformanceCounter() keeps the whole value.
    clock.Advance(10 * kFileTicksPerMillisecond);
    EXPECT_EQ(TickCount(), 4u);
    EXPECT_EQ(CurrentUtcFileTime(), 133654340967890000u + 10 * kFileTicksPerMillisecond);
    EXPECT_EQ(PerformanceCounter(), (0xFFFFFFFFull + 5) * kFileTicksPerMillisecond);
    clock.SetUtcFileTime(0);
    ExpectSame(CurrentUtcTime(), Make(1601, 1, 1, 0, 0, 0, 0, 1));
  }
  EXPECT_GT(CurrentUtcFileTime(), 133654340967890000u);  // the real clock again
}

// A TestClock stands still by default while Sleep() really waits. With SetAdvancesOnSleep(true) a
// sleep moves the clock by its own length, here from 1000 to 1250, until the setting is turned off
// again.
TEST(TestClockTest, TakesSleepsItselfOnlyWhenAsked) {
  TestClock clock(0, 1000 * kFileTicksPerMillisecond);
  ScopedClock installed(clock);
  Sleep(2);
  EXPECT_EQ(TickCount(), 1000u) << "a real sleep leaves a test clock standing";
  clock.SetAdvancesOnSleep(true);
  Sleep(250);
  EXPECT_EQ(TickCount(), 1250u);
  Sleep(0);
  EXPECT_EQ(TickCount(), 1250u);
  clock.SetAdvancesOnSleep(false);
  Sleep(1);
  EXPECT_EQ(TickCount(), 1250u);
}

// Sets TZ for one test and puts the old value back.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied, since the pointer from getenv() may not outlive a later setenv(). The
    // optional tells an unset TZ from an empty one.
    if (const char* old = std::getenv("TZ")) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Only the variable changes, without tzset(), so the tests rely on the zone calls to take up the
  // new value.
  static void UseZone(const char* zone) { setenv("TZ", zone, 1); }

  std::optional<std::string> saved_;
};

// Biases are the minutes to add to local time to reach UTC, so zones east of Greenwich are
// negative. daylightBias comes on top of bias: CET has -60, CEST -60 - 60 = -120.
struct RuleCase {
  const char* zone;
  uint64_t utcNow;
  TimeZoneState state;
  int32_t bias;
  int32_t daylightBias;
  const char16_t* standardName;
  const char16_t* daylightName;
  SystemTime daylightDate;  // month, day of week, week, hour
  SystemTime standardDate;
};

// In the rule dates year 0 marks a yearly rule and the day field holds the week of the month, 5
// being the last. A TZ rule without a time switches at 02:00, so M3.5.0 becomes month 3, Sunday,
// week 5, hour 2, and a trailing /3 makes it hour 3.
TEST_F(TimeZoneTest, DerivesTheYearlyRulesOfTheHostZone) {
  const uint64_t kJuly2024 = 133654340967890000;
  // 190 days before 14 July 2024 is 6 January.
  const uint64_t kJanuary2024 = 133654340967890000 - 190ull * 86400 * kTicksPerSecond;
  const RuleCase kCases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly2024, kTimeZoneDaylight, -60, -60, u"CET", u"CEST",
       SystemTime{0, 3, 0, 5, 2, 0, 0, 0}, SystemTime{0, 10, 0, 5, 3, 0, 0, 0}},
      {"EST5EDT,M3.2.0,M11.1.0", kJanuary2024, kTimeZoneStandard, 300, -60, u"EST", u"EDT",
       SystemTime{0, 3, 0, 2, 2, 0, 0, 0}, SystemTime{0, 11, 0, 1, 2, 0, 0, 0}},
      // Southern hemisphere: daylight time spans the turn of the year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", kJanuary2024, kTimeZoneDaylight, -600, -60, u"AEST", u"AEDT",
       SystemTime{0, 10, 0, 1, 2, 0, 0, 0}, SystemTime{0, 4, 0, 1, 3, 0, 0, 0}},
      {"UTC0", kJuly2024, kTimeZoneUnknown, 0, 0, u"UTC", u"", SystemTime{}, SystemTime{}},
      {"IST-5:30", kJuly2024, kTimeZoneUnknown, -330, 0, u"IST", u"", SystemTime{}, SystemTime{}},
  };
  for (const RuleCase& rule : kCases) {
    SCOPED_TRACE(rule.zone);
    UseZone(rule.zone);
    TestClock clock(rule.utcNow);
    ScopedClock installed(clock);
    TimeZoneInformation zone{};
    EXPECT_EQ(GetTimeZone(&zone), rule.state);
    EXPECT_EQ(zone.bias, rule.bias);
    EXPECT_EQ(zone.standardBias, 0);
    EXPECT_EQ(zone.daylightBias, rule.daylightBias);
    EXPECT_EQ(std::u16string(zone.standardName), rule.standardName);
    EXPECT_EQ(std::u16string(zone.daylightName), rule.daylightName);
    ExpectSame(zone.daylightDate, rule.daylightDate);
    ExpectSame(zone.standardDate, rule.standardDate);
  }
}

TEST_F(TimeZoneTest, LocalTimeFollowsTheZoneAtThatMoment) {
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct {
    uint64_t utc;
    SystemTime local;
  } const kCases[] = {
      {133654340967890000, Make(2024, 7, 14, 14, 34, 56, 789, 0)},
      // 2024-03-31 01:00 UTC is the switch to daylight time.
      {133563204000000000 - kTicksPerSecond, Make(2024, 3, 31, 1, 59, 59, 0, 0)},
      {133563204000000000, Make(2024, 3, 31, 3, 0, 0, 0, 0)},
      // 2024-10-27 01:00 UTC is the switch back: 02:59:59 daylight, then 02:00 standard.
      {133744644000000000 - kTicksPerSecond, Make(2024, 10, 27, 2, 59, 59, 0, 0)},
      {133744644000000000, Make(2024, 10, 27, 2, 0, 0, 0, 0)},
      // Beyond the host's 32-bit time range the nearest offset applies.
      {2650467743999990000, Make(10000, 1, 1, 0, 59, 59, 999, 6)},
  };
  for (const auto& sample : kCases) {
    SCOPED_TRACE(sample.utc);
    TestClock clock(sample.utc);
    ScopedClock installed(clock);
    ExpectSame(CurrentLocalTime(), sample.local);
  }
  // 1601 lies before the 32-bit range as well and gets the standard offset of CET, one hour.
  EXPECT_EQ(UtcToLocalFileTime(0), 3600 * kTicksPerSecond);
}

}  // namespace
}  // namespace platform
