/*
 * Checks the calendar's date calculations on two forms of a date: a text of eight digits, year
 * first, and a running day number in which 1 January 1800 is 1. The text tests go from validity
 * through clamping and moving to Easter and the holiday rules, some of which count from Easter.
 * The day-number tests tie dates to numbers and numbers to weekdays, then take differences.
 * Several functions change an argument in place, so the tests also pin down what that argument
 * holds after invalid input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/strings/CRefString.h"

#include "controls/standard/calendar/dates/DateTexts.h"
#include "controls/standard/calendar/dates/DayNumbers.h"

namespace {

// Up to 1582 every fourth year is a leap year, so 29 February 1500 is valid. After that, century
// years need to divide by 400: 2000 passes and 1900 fails. Years run from 1 to 9999, and
// "2008-231" fails although it has eight characters.
TEST(DateTexts, ValidityFollowsTheLeapRuleOfEachEra) {
  struct Row {
    const char16_t* text;
    bool valid;
  } rows[] = {
      {u"20080229", true},  {u"20090229", false}, {u"15000229", true},  {u"19000229", false},
      {u"20000229", true},  {u"00010101", true},  {u"00000101", false}, {u"99991231", true},
      {u"20081301", false}, {u"20080001", false}, {u"20080100", false}, {u"20080131", true},
      {u"20080431", false}, {u"2008123", false},  {u"200812311", false}, {u"2008-231", false},
      {u"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(bIsValidDateText(row.text), row.valid) << std::u16string(row.text).size();
}

TEST(DateTexts, ClampingAndArithmeticKeepEightDigits) {
  DateText date = u"20081215";
  // The result tells whether the date was moved: 20081215 lies below the minimum, so it becomes
  // 20090101. An empty limit leaves that side open.
  EXPECT_TRUE(bClampDateText(date, u"20090101", u""));
  EXPECT_EQ(date, u"20090101");
  EXPECT_FALSE(bClampDateText(date, u"20090101", u"20090101")) << "the exact bound is inside";
  EXPECT_TRUE(bClampDateText(date, u"", u"20081231"));
  EXPECT_EQ(date, u"20081231");
  EXPECT_FALSE(bClampDateText(date, u"garbage", u"2008")) << "invalid limits are no limits";
  struct Row {
    const char16_t* start;
    int32_t days, months, years;
    const char16_t* result;
  } rows[] = {
      {u"20090131", 0, 1, 0, u"20090228"},  {u"20090115", 0, -1, 0, u"20081215"}, {u"20080229", 0, 0, 1, u"20090228"},
      {u"20081231", 1, 0, 0, u"20090101"},  {u"20090301", -1, 0, 0, u"20090228"}, {u"20080301", -1, 0, 0, u"20080229"},
      {u"", 5, 0, 0, u""},                 {u"20081215", 0, 25, 0, u"20110115"},  {u"99991231", 1, 0, 0, u"99991231"},
  };
  // Each row has at most one step that is not zero, so the order of the three calls does not
  // affect the results. A day missing from the target month drops to its last day: 20090131 plus
  // one month gives 20090228. An empty date stays empty, and a step past 99991231 leaves the date
  // alone.
  for (const Row& row : rows) {
    DateText moved = row.start;
    DateTextAddDays(moved, row.days);
    DateTextAddMonths(moved, row.months);
    DateTextAddYears(moved, row.years);
    EXPECT_EQ(moved, row.result) << std::u16string(row.start).size() << " +" << row.days << "d " << row.months << "m";
  }
  EXPECT_EQ(nDaysInMonthOfDateText(u"20080201"), 29);
  EXPECT_EQ(nDaysInMonthOfDateText(u"20090201"), 28);
  // Without a date the month counts as 31 days.
  EXPECT_EQ(nDaysInMonthOfDateText(u""), 31);
  EXPECT_LT(nCompareDateText(u"20081231", u"20090101"), 0);
}

TEST(DateTexts, AppendedTextsGrowACountedString) {
  CRefString text;
  text.nAssignWideZ(u"20081201");
  AppendWideText(&text, u"-20081231");
  AppendWideText(&text, u"");
  // A null text adds nothing and a null target is ignored, so the string keeps just the one
  // appended part.
  AppendWideText(&text, nullptr);
  AppendWideText(nullptr, u"ignored");
  EXPECT_EQ(std::u16string(text.pszGet()), u"20081201-20081231");
}

TEST(DateTexts, TodayIsAValidDate) {
  DateText today;
  DateTextToday(today);
  EXPECT_TRUE(bIsValidDateText(today));
}

TEST(DateTexts, EasterSundayAndTheDaysCountedFromIt) {
  struct Row {
    int32_t year;
    const char16_t* easter;
  } rows[] = {{2008, u"20080323"}, {2009, u"20090412"}, {2024, u"20240331"}, {1583, u"15830410"},
              {9999, u"99990328"}, {1582, u""},         {10000, u""}};
  for (const Row& row : rows) {
    DateText easter;
    EasterSundayText(row.year, easter);
    EXPECT_EQ(easter, row.easter) << row.year;
  }
  // Easter 2009 falls on 12 April. Against it @2 is 39 days later, @3 is 50 days later, @4 is two
  // days before and @5 is the day after.
  EXPECT_TRUE(bMatchesHolidayRule(u"@2", u"20090521"));
  EXPECT_TRUE(bMatchesHolidayRule(u"@1", u"20090412"));
  EXPECT_TRUE(bMatchesHolidayRule(u"@3", u"20090601"));
  EXPECT_TRUE(bMatchesHolidayRule(u"@4", u"20090410"));
  EXPECT_TRUE(bMatchesHolidayRule(u"@5", u"20090413"));
  EXPECT_FALSE(bMatchesHolidayRule(u"@6", u"20090412"));
  EXPECT_FALSE(bMatchesHolidayRule(u"@1", u"15000412")) << "no Easter before the Gregorian years";
}

// The rule's length picks its form: four digits are month and day in any year, eight a single
// date, six characters month, occurrence and weekday with Sunday as 0. So 11-4-4 is the fourth
// Thursday of November, the 27th in 2008. Lengths three and seven match nothing.
TEST(DateTexts, HolidayRulesOfEachLength) {
  struct Row {
    const char16_t* rule;
    const char16_t* date;
    bool matches;
  } rows[] = {
      {u"11-4-4", u"20081127", true},  {u"11-4-4", u"20081120", false}, {u"11/4/4", u"20091126", true},
      {u"11-1-0", u"20081102", true},  {u"11-1-0", u"20081109", false}, {u"1225", u"20081225", true},
      {u"1225", u"20081226", false},   {u"20081225", u"20081225", true}, {u"20081225", u"20091225", false},
      {u"122", u"20081225", false},    {u"1225xyz", u"20081225", false}, {u"0101", u"00000101", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(bMatchesHolidayRule(row.rule, row.date), row.matches)
        << std::string(std::u16string(row.rule).begin(), std::u16string(row.rule).end());
  const std::vector<DateText> list = {u"0501", u"@1", u"11-4-4"};
  EXPECT_TRUE(bIsHoliday(list, u"20080501"));
  EXPECT_TRUE(bIsHoliday(list, u"20080323"));
  EXPECT_FALSE(bIsHoliday(list, u"20080502"));
  // Zero means a match here, the reverse of bMatchesHolidayRule, and the date comes before the
  // rule.
  EXPECT_EQ(nHolidayRuleDiffers(u"20081127", u"11-4-4"), 0);
}

}  // namespace

namespace {

SPackedDate Packed(int day, int month, int year) { return {uint8_t(day), uint8_t(month), uint16_t(year)}; }

// Numbers go on below 1, so 31 December 1799 is 0. The change of calendar leaves no gap in them: 4
// October 1582 is -79336 and the next day, 15 October, is -79335.
TEST(DayNumbers, CountFromTheFirstDayOf1800) {
  struct Row {
    int32_t day, month, year, number, weekday;
  } rows[] = {
      {1, 1, 2000, 73049, 6}, {1, 1, 1800, 1, 3},     {31, 12, 1799, 0, 2},  {29, 2, 2000, 73108, 2},
      {1, 3, 1900, 36584, 4}, {15, 10, 1582, -79335, 5}, {4, 10, 1582, -79336, 4}, {31, 12, 9999, 2994988, 5},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(nDayNumberOf(row.day, row.month, row.year), row.number) << row.day << "." << row.month << "." << row.year;
    EXPECT_EQ(nWeekdayOfDayNumber(row.number), row.weekday) << row.year;
  }
  // Zero is also the number of 31 December 1799, so this result alone cannot tell an invalid date
  // from that day.
  EXPECT_EQ(nDayNumberOf(29, 2, 1900), 0) << "invalid";
  int32_t number = -7;
  EXPECT_EQ(nDateToDayNumber(Packed(29, 2, 1900), &number), 110);
  EXPECT_EQ(number, -7) << "untouched";
  EXPECT_EQ(nDateToDayNumber(Packed(1, 1, 2000), &number), 0);
  EXPECT_EQ(number, 73049);
  int32_t difference = 0;
  // The second date is taken from the first: 1 March minus 1 February 2008 is 29. On failure the
  // output is still written, as the next checks show.
  EXPECT_TRUE(bDaysBetween(Packed(1, 3, 2008), Packed(1, 2, 2008), &difference));
  EXPECT_EQ(difference, 29);
  EXPECT_FALSE(bDaysBetween(Packed(1, 1, 2000), Packed(31, 2, 2000), &difference));
  EXPECT_EQ(difference, 73049) << "the first date's number";
  EXPECT_FALSE(bDaysBetween(Packed(0, 1, 2000), Packed(1, 1, 2000), &difference));
  EXPECT_EQ(difference, 0);
}

}  // namespace
