/*
 * Exercises date and time arithmetic done directly on digit texts, in narrow and wide characters.
 * Dates are eight digits, year first; times are hours, minutes, seconds and then a fraction. A
 * refused text must come back unchanged, so the tables give the expected text for failures too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vm/types/values/DateTextArithmetic.h"

namespace {

TEST(DateTextArithmetic, AddsDaysInPlace) {
  const struct {
    const char* pText;
    int32_t nDays;
    bool bOk;
    const char* pResult;
  } cases[] = {
      {"20240228", 1, true, "20240229"},  {"20241231", 1, true, "20250101"}, {"20240301", -1, true, "20240229"},
      {"99991231", 1, false, "99991231"}, {"20240230", 1, false, "20240230"}, {"2024x228", 1, false, "2024x228"},
      {"2024", 1, false, "2024"},
  };
  for (const auto& c : cases) {
    char text[12] = {};
    std::strcpy(text, c.pText);
    EXPECT_EQ(AddDaysToDateText(text, c.nDays), c.bOk) << c.pText;
    EXPECT_STREQ(text, c.pResult);
  }
  // 365 days lead to 18010101, and the 366th to the day after.
  char16_t wide[] = u"18000101";
  ASSERT_TRUE(AddDaysToWideDateText(wide, 366));
  EXPECT_EQ(std::u16string(wide), u"18010102");  // 1800 is not a leap year
}

TEST(DateTextArithmetic, AddsMillisecondsWrappingAtMidnight) {
  // Whole days cancel out: three days plus 1500 ms move noon by 1.5 seconds. Hour 24 and minute 60
  // are refused with result 0.
  const struct {
    const char* pText;
    int64_t nMs;
    int nResult;
    const char* pAfter;
  } cases[] = {
      {"235959999", 1, 1, "000000000"},
      {"000000000", -1, 1, "235959999"},
      {"120000000", 3 * 86400000LL + 1500, 1, "120001500"},
      {"120000000", -86400000LL * 1000, 1, "120000000"},
      {"240000000", 1, 0, "240000000"},
      {"126000000", 1, 0, "126000000"},
  };
  for (const auto& c : cases) {
    char text[10];
    std::strcpy(text, c.pText);
    EXPECT_EQ(AddMsToTimeText(text, c.nMs), c.nResult) << c.pText;
    EXPECT_STREQ(text, c.pAfter);
  }
  char16_t wide[] = u"000000500";
  EXPECT_EQ(AddMsToWideTimeText(wide, 500), 1);
  EXPECT_EQ(std::u16string(wide), u"000001000");
}

// Here 0 means success, unlike in the adding functions. Day 1 is 1 January 1800, and an impossible
// date also sets the number to 0.
TEST(DateTextArithmetic, DayNumbersAndHundredths) {
  int32_t n = -1;
  EXPECT_EQ(nDateTextToDayNumber("18000101", &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(nWideDateTextToDayNumber(u"20000301", &n), 0);
  EXPECT_EQ(n, 73109);  // python3: (date(2000, 3, 1) - date(1800, 1, 1)).days + 1
  EXPECT_EQ(nDateTextToDayNumber("20230229", &n), 110);
  EXPECT_EQ(n, 0);
  // The last digit is cut, not rounded: 678 ms count as 67 hundredths.
  EXPECT_EQ(nTimeTextToHundredths("012345678", &n), 0);
  EXPECT_EQ(n, 360000 + 23 * 6000 + 45 * 100 + 67);
  EXPECT_EQ(nWideTimeTextToHundredths(u"0000015", &n), 0);  // one digit: tenths
  EXPECT_EQ(n, 150);
}

}  // namespace
