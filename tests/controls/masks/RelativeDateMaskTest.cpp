/*
 * Checks how stored dates and moments are turned into words relative to a clock, such as
 * "yesterday" or "in 2 weeks". The fixture switches the process to UTC and puts the former zone
 * back; its tests then install a clock at a fixed moment, build a mask and format values through
 * one shared helper. One test lets a client supply texts of its own. The last test needs neither
 * clock nor zone, as it splits the span between two given dates into months and days.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "controls/masks/dates/RelativeDateMask.h"
#include "platform/Clock.h"

namespace {

uint64_t FileTimeOf(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second) {
  platform::SystemTime time{year, month, 0, day, hour, minute, second, 0};
  uint64_t fileTime = 0;
  EXPECT_TRUE(platform::SystemTimeToFileTime(time, &fileTime));
  return fileTime;
}

// The present is a Thursday, 18 June 2026 at noon, in a zone without offset.
class RelativeDates : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // The text is copied before setenv below, which may invalidate the pointer that getenv
    // returned. The flag keeps an unset TZ apart from an empty one.
    if (zone) zone_ = zone, hadZone_ = true;
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the changed TZ at once; TearDown does the same after putting
    // the old value back.
    tzset();
  }
  void TearDown() override {
    if (hadZone_) setenv("TZ", zone_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string zone_;
  bool hadZone_ = false;
};

std::u16string Shown(CRelativeDateMask& mask, const std::u16string& value) {
  std::u16string out;
  mask.FormatForDisplay(value, &out);
  return out;
}

// Holds its own texts for two indexes: 6 is used below for a date three days back, 16 for one two
// days ahead.
class OwnTexts : public IMaskClient {
 public:
  int32_t nVersion() noexcept override { return 7; }
  std::u16string RelativeDateText(int32_t index) noexcept override {
    return index == 6 ? u"RJJ day(s) ago at HH:mm" : index == 16 ? u"RWW RJJ" : u"";
  }
};

TEST_F(RelativeDates, EachDifferenceChoosesItsTextUnderTheClock) {
  platform::TestClock clock(FileTimeOf(2026, 6, 18, 12, 0, 0));
  platform::ScopedClock installed(clock);
  struct Row {
    // The calendar day decides before the hours do: 23:00 of the day before is 13 hours back, yet
    // "yesterday". Units are cut, not rounded: 23:59:59 is 11:59:59 ahead and shows 11 hours. The
    // month goes by its number too: 6 July is 18 days ahead, but "in a month".
    const char16_t* value;
    const char16_t* shown;
  } rows[] = {
      {u"20260617230000", u"yesterday"},
      {u"20260617000000", u"yesterday"},
      {u"20260619010000", u"tomorrow"},
      {u"20260618120000", u"now"},
      {u"20260618115958", u"2 seconds ago"},
      {u"20260618115959", u"1 second ago"},
      {u"20260618115900", u"1 minute ago"},
      {u"20260618090000", u"3 hours ago"},
      {u"20260618120030", u"in 30 seconds"},
      {u"20260618124500", u"in 45 minutes"},
      {u"20260618235959", u"in 11 hours"},
      {u"20260615120000", u"3 days ago"},
      {u"20260614120000", u"a week ago"},  // Sunday: the week before by the weeks' starts
      {u"20260601120000", u"2 weeks ago"},
      {u"20260518120000", u"a month ago"},
      {u"20260410120000", u"2 months ago"},
      {u"20250601120000", u"a year ago"},
      // Weeks count by each date's own day of the year: a year back on the
      // same week day is no week away, and shows as days.
      {u"20250618120000", u"365 days ago"},
      {u"20230101120000", u"3 years ago"},
      {u"20260620120000", u"in 2 days"},
      {u"20260622120000", u"in a week"},
      {u"20260629120000", u"in 2 weeks"},
      {u"20260706120000", u"in a month"},
      {u"20260818120000", u"in 2 months"},
      {u"20280710120000", u"in 2 years"},
      {u"abc", u"abc"},              // not a date: shown as it is
      {u"20261340120000", u"20261340120000"},
  };
  for (const Row& row : rows) {
    CRelativeDateMask mask(u"JJ/MM/AAAA", u"AAAAMMJJHHmmSS");
    mask.Attach(nullptr, 0, 0);
    EXPECT_EQ(Shown(mask, row.value), row.shown) << std::string(row.value, row.value + 14);
  }
}

TEST_F(RelativeDates, ADateAloneOfTodayIsTodayAndTheCalendarDayComesFirst) {
  // One second past midnight, 23:59:58 of the evening before is three seconds back but on another
  // day.
  platform::TestClock clock(FileTimeOf(2026, 6, 18, 0, 0, 1));
  platform::ScopedClock installed(clock);
  CRelativeDateMask dates(u"JJ/MM/AAAA", u"AAAAMMJJ");
  EXPECT_EQ(Shown(dates, u"20260618"), u"today");
  EXPECT_EQ(Shown(dates, u"20260617"), u"yesterday");
  CRelativeDateMask moments(u"JJ/MM/AAAA", u"AAAAMMJJHHmmSS");
  EXPECT_EQ(Shown(moments, u"20260617235958"), u"yesterday") << "two seconds before midnight";
  EXPECT_EQ(Shown(moments, u"20260618000001"), u"now");
}

TEST_F(RelativeDates, TheClientsTextsTakeCountsAndDateTokens) {
  platform::TestClock clock(FileTimeOf(2026, 6, 18, 12, 0, 0));
  platform::ScopedClock installed(clock);
  // Declared before the mask, so that it is destroyed after the mask it is attached to.
  OwnTexts client;
  CRelativeDateMask mask(u"JJ/MM/AAAA", u"AAAAMMJJHHmmSS");
  mask.Attach(&client, 0, 0);
  EXPECT_EQ(Shown(mask, u"20260615083000"), u"3 days ago at 08:30");
  EXPECT_EQ(Shown(mask, u"20260620120000"), u"0 2") << "weeks and days of the day difference";
  EXPECT_EQ(Shown(mask, u"20260617083000"), u"yesterday") << "one day: the text of yesterday";
  EXPECT_EQ(mask.GetPredefinedId(), 74);
}

TEST(RelativeDateSplits, MonthsAndDaysBetweenTwoDates) {
  struct Row {
    const char16_t* earlier;
    const char16_t* later;
    int64_t months, days;
  } rows[] = {
      {u"20260115", u"20260310", 1, 26},
      {u"20260105", u"20260310", 2, 5},
      {u"20260110", u"20260310", 2, 0},
      {u"20260110", u"20260125", 0, 15},
      {u"20251231", u"20260101", 0, 1},
      {u"2026011", u"20260101", 0, 0},  // one character short
  };
  for (const Row& row : rows) {
    // Starting at -1 shows that both outputs are written even where 0 is expected, as for the text
    // that is too short. In the first row 10 is less than 15, so one of the two months is given up
    // and 31 - 15 + 10 = 26 days remain.
    int64_t months = -1, days = -1;
    SplitMonthsAndDays(row.earlier, row.later, &months, &days);
    EXPECT_EQ(months, row.months);
    EXPECT_EQ(days, row.days);
  }
}

}  // namespace
