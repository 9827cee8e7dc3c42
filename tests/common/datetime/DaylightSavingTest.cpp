#include <gtest/gtest.h>

#include "common/datetime/DaylightSaving.h"
#include "platform/LastError.h"

namespace {

using platform::SystemTime;
using platform::TimeZoneInformation;

SystemTime Rule(uint16_t month, uint16_t dayOfWeek, uint16_t week, uint16_t hour) {
  SystemTime t{};
  t.month = month;
  t.dayOfWeek = dayOfWeek;
  t.day = week;
  t.hour = hour;
  return t;
}

uint64_t Utc(uint16_t y, uint16_t mo, uint16_t d, uint16_t h, uint16_t mi) {
  SystemTime t{y, mo, 0, d, h, mi, 0, 0};
  uint64_t n = 0;
  EXPECT_TRUE(platform::SystemTimeToFileTime(t, &n));
  return n;
}

// UTC+1 with summer time from the last Sunday of March, 02:00, to the last
// Sunday of October, 03:00.
TimeZoneInformation CentralEurope() {
  TimeZoneInformation z{};
  z.bias = -60;
  z.daylightBias = -60;
  z.daylightDate = Rule(3, 0, 5, 2);
  z.standardDate = Rule(10, 0, 5, 3);
  return z;
}

// UTC+10 with summer time from the first Sunday of October, 02:00, to the
// first Sunday of April, 03:00.
TimeZoneInformation EasternAustralia() {
  TimeZoneInformation z{};
  z.bias = -600;
  z.daylightBias = -60;
  z.daylightDate = Rule(10, 0, 1, 2);
  z.standardDate = Rule(4, 0, 1, 3);
  return z;
}

// A UTC time is compared in the local time of each rule; a local time as
// it stands (summer time from 02:00 standard time, back at 03:00 summer
// time).
TEST(DaylightSaving, StatesAroundTheSwitchesOfBothHemispheres) {
  const TimeZoneInformation europe = CentralEurope(), australia = EasternAustralia();
  constexpr bool kUtc = false, kLocal = true;
  const struct {
    const TimeZoneInformation* zone;
    uint64_t time;
    bool local;
    int32_t state;
  } cases[] = {
      {&europe, Utc(2024, 1, 15, 12, 0), kUtc, 1},       {&europe, Utc(2024, 3, 31, 0, 59), kUtc, 1},
      {&europe, Utc(2024, 3, 31, 1, 0), kUtc, 2},        {&europe, Utc(2024, 7, 1, 12, 0), kUtc, 2},
      {&europe, Utc(2024, 10, 27, 0, 59), kUtc, 2},      {&europe, Utc(2024, 10, 27, 1, 0), kUtc, 1},
      {&europe, Utc(2024, 12, 31, 23, 30), kUtc, 1},     {&australia, Utc(2024, 1, 15, 12, 0), kUtc, 2},
      {&australia, Utc(2024, 4, 6, 15, 59), kUtc, 2},    {&australia, Utc(2024, 4, 6, 16, 0), kUtc, 1},
      {&australia, Utc(2024, 7, 1, 12, 0), kUtc, 1},     {&australia, Utc(2024, 10, 5, 15, 59), kUtc, 1},
      {&australia, Utc(2024, 10, 5, 16, 0), kUtc, 2},    {&australia, Utc(2025, 1, 1, 0, 0), kUtc, 2},
      {&europe, Utc(2024, 3, 31, 1, 59), kLocal, 1},     {&europe, Utc(2024, 3, 31, 2, 0), kLocal, 2},
      {&europe, Utc(2024, 10, 27, 2, 59), kLocal, 2},    {&europe, Utc(2024, 10, 27, 3, 0), kLocal, 1},
      {&europe, Utc(2024, 12, 31, 23, 30), kLocal, 1},   {&australia, Utc(2024, 4, 7, 2, 59), kLocal, 2},
      {&australia, Utc(2024, 4, 7, 3, 0), kLocal, 1},    {&australia, Utc(2024, 10, 6, 1, 59), kLocal, 1},
      {&australia, Utc(2024, 10, 6, 2, 0), kLocal, 2},   {&australia, Utc(2025, 1, 1, 0, 0), kLocal, 2},
  };
  for (const auto& c : cases) {
    SystemTime t;
    platform::FileTimeToSystemTime(c.time, &t);
    SCOPED_TRACE(testing::Message() << (c.zone == &europe ? "europe " : "australia ") << (c.local ? "local " : "UTC ")
                                    << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute);
    EXPECT_EQ(nDaylightState(*c.zone, c.time, c.local), c.state);
  }
}

TEST(DaylightSaving, ZonesWithoutOrWithMalformedRules) {
  TimeZoneInformation none{};
  EXPECT_EQ(nDaylightState(none, Utc(2024, 7, 1, 0, 0), false), 0);
  const struct {
    uint16_t standardMonth, standardWeek, daylightWeek;
  } bad[] = {{0, 5, 5}, {10, 0, 5}, {10, 6, 5}, {10, 5, 0}, {10, 5, 6}};
  for (const auto& b : bad) {
    TimeZoneInformation z = CentralEurope();
    z.standardDate.month = b.standardMonth;
    z.standardDate.day = b.standardWeek;
    z.daylightDate.day = b.daylightWeek;
    platform::SetLastError(0);
    EXPECT_EQ(nDaylightState(z, Utc(2024, 7, 1, 0, 0), false), -1);
    EXPECT_EQ(platform::GetLastError(), uint32_t(platform::kErrorInvalidParameter));
  }
}

TEST(DaylightSaving, TransitionRuleDays) {
  // Wednesday 2023-02-15: Sundays fall on 5, 12, 19, 26; the fifth is the last.
  const SystemTime wednesday{2023, 2, 3, 15, 10, 0, 0, 0};
  const struct {
    SystemTime rule;
    int32_t expected;
  } cases[] = {
      {Rule(2, 0, 2, 10), 1},   // 12th
      {Rule(2, 0, 3, 10), -1},  // 19th
      {Rule(2, 3, 3, 10), 0},   // the third Wednesday is the 15th, at 10:00
      {Rule(2, 3, 3, 9), 1},
      {Rule(2, 0, 5, 0), -1},   // the last Sunday, the 26th
      {Rule(2, 7, 15, 10), 0},  // day of week above 6: wDay is the day
      {Rule(2, 7, 16, 0), -1},
      {Rule(1, 0, 1, 0), 1},    // months decide first
      {Rule(3, 0, 1, 0), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nCompareWithTransitionRule(wednesday, c.rule), c.expected)
        << c.rule.month << " " << c.rule.dayOfWeek << " " << c.rule.day << " " << c.rule.hour;
}

}  // namespace
