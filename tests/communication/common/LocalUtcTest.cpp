// Local time and UTC under time-zone descriptions, checked against python's
// zoneinfo around daylight-saving changes and month and year ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "communication/common/time/LocalUtc.h"
#include "tests/communication/common/PythonPeer.h"

namespace {

using platform::SystemTime;
using platform::TimeZoneInformation;

// A yearly rule: month, day of week, week of the month (5 the last), hour.
SystemTime Rule(uint16_t month, uint16_t dayOfWeek, uint16_t week, uint16_t hour) {
  return SystemTime{0, month, dayOfWeek, week, hour, 0, 0, 0};
}

TimeZoneInformation Zone(int32_t bias, SystemTime standard, SystemTime daylight, int32_t daylightBias) {
  TimeZoneInformation zone{};
  zone.bias = bias;
  zone.standardDate = standard;
  zone.daylightDate = daylight;
  zone.daylightBias = daylightBias;
  return zone;
}

struct SZone {
  const char* name;
  TimeZoneInformation description;
};

const SZone kZones[] = {
    {"Europe/Paris", Zone(-60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2), -60)},
    {"America/New_York", Zone(300, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2), -60)},
    {"Australia/Sydney", Zone(-600, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2), -60)},
    {"Asia/Tokyo", Zone(-540, Rule(0, 0, 0, 0), Rule(0, 0, 0, 0), 0)},
};

// UTC instants (seconds since 1970) around the 2024 changes, month and year ends.
const long kInstants[] = {
    1711846799, 1711846800, 1711850400,  // Paris spring change
    1729990799, 1729990800, 1729994400,  // Paris autumn change
    1710053999, 1710054000,              // New York spring change
    1730613599, 1730613600, 1730617200,  // New York autumn change
    1712419199, 1712419200,              // Sydney April change
    1727971199, 1727971200,              // Sydney October change
    1704067199, 1704067200, 1735689599,  // year ends
    1709251199, 1709251200, 1706745599,  // February 29 and month ends
};

SystemTime FromEpoch(long seconds) {
  uint64_t fileTime = uint64_t(seconds + 11644473600LL) * 10000000ull;
  SystemTime time{};
  platform::FileTimeToSystemTime(fileTime, &time);
  return time;
}

std::string Text(const SystemTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::vector<std::string> PythonLocalTimes(const char* zone) {
  std::string script = "from datetime import datetime\nfrom zoneinfo import ZoneInfo\nz = ZoneInfo('";
  script += zone;
  script += "')\nfor t in [";
  for (long t : kInstants) script += std::to_string(t) + ",";
  script += "]:\n  d = datetime.fromtimestamp(t, z)\n"
            "  twice = d.replace(fold=0).timestamp() != d.replace(fold=1).timestamp()\n"
            "  print(d.strftime('%Y-%m-%d_%H:%M:%S') + ('*' if twice else ''))\n";
  std::vector<std::string> lines;
  std::istringstream in(RunPython(script));
  for (std::string line; in >> line;) {
    line[10] = ' ';
    lines.push_back(line);
  }
  return lines;
}

TEST(LocalUtc, UtcToLocalAgreesWithZoneinfo) {
  for (const SZone& zone : kZones) {
    const std::vector<std::string> python = PythonLocalTimes(zone.name);
    ASSERT_EQ(python.size(), std::size(kInstants)) << "python3 with zoneinfo";
    for (size_t i = 0; i < std::size(kInstants); ++i) {
      // A "*" marks a local time that the autumn change gives twice.
      const bool twice = python[i].back() == '*';
      const std::string expected = twice ? python[i].substr(0, python[i].size() - 1) : python[i];
      SystemTime local{};
      ASSERT_TRUE(bUtcToLocalTz(&zone.description, FromEpoch(kInstants[i]), &local));
      EXPECT_EQ(Text(local), expected) << zone.name << " at " << kInstants[i];
      SystemTime utc{};
      ASSERT_TRUE(bLocalToUtcTz(&zone.description, local, &utc));
      if (!twice) EXPECT_EQ(Text(utc), Text(FromEpoch(kInstants[i]))) << zone.name << " back";
    }
  }
}

TEST(LocalUtc, TheEdgesOfThePart) {
  const TimeZoneInformation east = Zone(-60, Rule(0, 0, 0, 0), Rule(0, 0, 0, 0), 0);
  const SystemTime local{2024, 1, 1, 1, 0, 30, 0, 0};
  SystemTime utc{};
  ASSERT_TRUE(bLocalToUtcTz(&east, local, &utc));
  EXPECT_EQ(Text(utc), "2023-12-31 23:30:00") << "back over the year's end";
  SystemTime untouched{1, 2, 3, 4, 5, 6, 7, 8};
  const SystemTime badMonth{2024, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(bLocalToUtcTz(&east, badMonth, &untouched));
  EXPECT_EQ(untouched.year, 1) << "nothing written on failure";
  TimeZoneInformation badRule = kZones[0].description;
  badRule.daylightDate.day = 9;  // no ninth week
  EXPECT_FALSE(bUtcToLocalTz(&badRule, FromEpoch(1711846800), &untouched));
  SystemTime current{};
  EXPECT_TRUE(bUtcToLocal(FromEpoch(1711846800), &current)) << "under the device's own zone";
  EXPECT_TRUE(bLocalToUtc(current, &utc));
}

}  // namespace
