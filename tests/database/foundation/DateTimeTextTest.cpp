// Date-time texts of server requests, their order, and seconds since 1970
// from a local time.
#include <gtest/gtest.h>

#include "common/datetime/DateTime.h"
#include "database/foundation/DateTimeText.h"
#include "database/foundation/EngineTime.h"

namespace {

// Checks the reading, ordering and shifting of SDateTime values and the count of seconds from a
// broken-down time, using leap-day and month-end dates where a wrong rule gives another result.
TEST(DateTimeText, ReadsTheCompactForms) {
  const struct {
    const char16_t* text;
    bool read;
    uint16_t year;
    uint8_t month, day;
    // Milliseconds since midnight. 13:14:15 is 46800 + 840 + 15 = 47655 seconds, so 12 hundredths
    // give 47655120 and 123 milliseconds give 47655123. Two of the accepted texts have 17
    // characters; the space after the date tells hundredths from milliseconds.
    uint32_t time;
  } cases[] = {
      {u"20240229 131415", false, 0, 1, 1, 0},      // 15 characters: too short
      {u"2024022913141512", true, 2024, 2, 29, 47655120},   // hundredths
      {u"20240229 13141512", true, 2024, 2, 29, 47655120},  // with the space
      {u"20240229131415123", true, 2024, 2, 29, 47655123},  // milliseconds
      {u"202402291314151234", false, 0, 1, 1, 0},  // four more characters
      {u"20230229131415123", false, 0, 1, 1, 0},   // no 29 February in 2023
      {u"2024022925141512", false, 0, 1, 1, 0},    // hour 25
      {u"2024x22913141512", false, 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    // The value starts with nines so that a refused text must be seen to write: it leaves day 1,
    // month 1, year 0 and time 0, not the old content.
    SDateTime value{{9, 9, 9}, 9};
    EXPECT_EQ(bReadDateTimeText(&value, c.text, -1), c.read) << std::string(c.text, c.text + 8);
    EXPECT_EQ(value.date.nYear, c.year);
    EXPECT_EQ(value.date.nMonth, c.month);
    EXPECT_EQ(value.date.nDay, c.day);
    EXPECT_EQ(value.nTimeMs, c.time);
  }
  SDateTime value{};
  // With length 16 the trailing xyz is not looked at. The length -1 used above takes the text up
  // to its terminator.
  EXPECT_TRUE(bReadDateTimeText(&value, u"2024022913141512xyz", 16)) << "a length given";
}

TEST(DateTimeText, OrdersDateTimes) {
  // A date is written day, month, year. early is the last millisecond of 1999 and late the one
  // after it, so the year has to count before the day, the month and the time, all of which are
  // greater in early.
  const SDateTime early{{31, 12, 1999}, 86399999}, late{{1, 1, 2000}, 0}, sameDay{{1, 1, 2000}, 1};
  EXPECT_TRUE(bIsNotBefore(late, early));
  EXPECT_FALSE(bIsNotBefore(early, late));
  EXPECT_TRUE(bIsNotBefore(late, late));
  EXPECT_TRUE(bIsNotBefore(sameDay, late));
  EXPECT_FALSE(bIsNotBefore(late, sameDay)) << "milliseconds last";
}

TEST(DateTimeText, CountsSecondsFromALocalTime) {
  const SUnixTm epoch{70, 0, 1, 0, 0, 0};
  // The year counts from 1900 and the month from 0, so this is 29 February 2024, 13:14:15. It lies
  // 19782 days after the epoch: 19782 * 86400 + 47655 = 1709212455.
  const SUnixTm later{124, 1, 29, 13, 14, 15};
  EXPECT_EQ(nUtcSecondsSince1970(later) - nUtcSecondsSince1970(epoch), 1709212455) << "the bias cancels out";
}

}  // namespace

namespace {

TEST(DateTimeText, AddsMonthsAndYearsWithinTheMonth) {
  SDateTime value{{31, 1, 2024}, 5};
  // 31 January plus one month would be 31 February, so the day is cut to 29, the last day of
  // February 2024.
  ASSERT_TRUE(bDateValueAddMonths(&value, 1));
  EXPECT_EQ(value.date.nDay, 29);
  EXPECT_EQ(value.date.nMonth, 2);
  EXPECT_EQ(value.nTimeMs, 5u) << "the time stays";
  // Fourteen months back from February 2024 crosses two year ends: two months lead to December
  // 2023 and twelve more to December 2022.
  ASSERT_TRUE(bDateValueAddMonths(&value, -14));
  EXPECT_EQ(value.date.nYear, 2022);
  EXPECT_EQ(value.date.nMonth, 12);
  ASSERT_TRUE(bDateValueAddYears(&value, 2));
  EXPECT_EQ(value.date.nYear, 2024);
}

}  // namespace
