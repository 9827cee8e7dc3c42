/*
 * Checks the functions that add an amount in some unit to a time text, a date text, a date-time
 * and a duration. The amount is an optional typed value multiplied by a factor; where it is null,
 * the factor alone counts. The result codes tell an unaccepted unit from a time or date that could
 * not be changed, and a refused value must stay as it was. Times wrap at midnight, while dates are
 * limited to four-digit years. The last test turns arithmetic codes into reported errors.
 */
#include "vm/variables/dateunits/DateUnits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

class DateUnitsTest : public ::testing::Test {
 protected:
  // Runs before the test bodies, and so before they build their typed values.
  void SetUp() override { BindOwnValueOperations(); }
};

// The type is set first, since it decides what pData points to; the milliseconds are then copied
// in as raw bytes.
CTypedValue Duration(int64_t nMs) {
  CTypedValue v;
  v.SetType(kTypeDuration);
  std::memcpy(v.pData(), &nMs, sizeof nMs);
  return v;
}

CTypedValue Real(double d) {
  CTypedValue v;
  v.SetType(kTypeReal64);
  std::memcpy(v.pData(), &d, sizeof d);
  return v;
}

// The date is filled in the order day, month, year, and nothing is checked, so a day such as 72 is
// stored as given.
SDateTime Make(int y, int m, int d, uint32_t ms) {
  SDateTime v{};
  v.date = {uint8_t(d), uint8_t(m), uint16_t(y)};
  v.nTimeMs = ms;
  return v;
}

// Texts are nine digits: hours, minutes, seconds, milliseconds. 23:30 plus 90 minutes gives 01:00,
// and 12:00 minus 36 hours gives 00:00; the days passed over are lost. Minute 60 is refused just
// like hour 24.
TEST_F(DateUnitsTest, TimeTextWrapsAroundMidnightInBothDirections) {
  struct Case {
    const char* text;
    int32_t unit;
    int64_t factor;
    const char* expected;
    int result;
  } cases[] = {
      {"233000000", kUnitMinutes, 90, "010000000", kUnitOk},
      {"000000000", kUnitMilliseconds, -1, "235959999", kUnitOk},
      {"120000000", kUnitHours, -36, "000000000", kUnitOk},
      {"240000000", kUnitMinutes, 1, "240000000", kUnitTimeNotApplied},  // hour 24 refused, unchanged
      {"126000000", kUnitSeconds, 1, "126000000", kUnitTimeNotApplied},
      {"120000000", kUnitDays, 1, "120000000", kUnitNotAccepted},
  };
  for (const Case& c : cases) {
    char text[10];
    std::memcpy(text, c.text, 10);
    EXPECT_EQ(nTimeTextAddUnit(text, c.unit, nullptr, c.factor), c.result) << c.text;
    EXPECT_STREQ(text, c.expected) << c.text;
  }
  char16_t wide[10] = u"233000000";
  EXPECT_EQ(nTimeTextAddUnit(wide, kUnitMinutes, nullptr, 90), kUnitOk);
  EXPECT_EQ(std::u16string(wide), u"010000000");
}

// 36 hours count as one whole day in both directions: the fraction is cut towards zero, so 10
// January minus 1.5 days is the 9th, not the 8th. Under kUnitDuration a plain integer, or a factor
// without an amount, counts as days.
TEST_F(DateUnitsTest, DateTextUnitsAndDurationAmounts) {
  const CTypedValue oneAndHalfDays = Duration(36 * 3600000LL);
  CTypedValue three;
  three.SetInt32(3);
  struct Case {
    const char* text;
    int32_t unit;
    const CTypedValue* amount;
    int64_t factor;
    const char* expected;
    int result;
  } cases[] = {
      {"20240131", kUnitMonths, nullptr, 1, "20240229", kUnitOk},   // day limited to the shorter month
      {"20240229", kUnitYears, nullptr, 1, "20250228", kUnitOk},
      {"20241231", kUnitDays, nullptr, 1, "20250101", kUnitOk},
      {"20240101", kUnitDuration, &oneAndHalfDays, 1, "20240102", kUnitOk},  // whole days only
      {"20240110", kUnitDuration, &oneAndHalfDays, -1, "20240109", kUnitOk},
      {"20240101", kUnitDuration, nullptr, 5, "20240106", kUnitOk},
      {"20240101", kUnitDuration, &three, 1, "20240104", kUnitOk},
      {"20240101", kUnitDays, &three, -1, "20231229", kUnitOk},
      {"99991231", kUnitDays, nullptr, 1, "99991231", kUnitDateOutOfRange},  // no five-digit year
      {"99990115", kUnitYears, nullptr, 1, "99990115", kUnitDateOutOfRange},
      {"2024AB01", kUnitDays, nullptr, 1, "2024AB01", kUnitDateOutOfRange},
      {"20240101", kUnitHours, nullptr, 1, "20240101", kUnitNotAccepted},
  };
  for (const Case& c : cases) {
    char text[10] = {};
    // Only the eight digits are copied; the zeroed buffer supplies the end of the text.
    std::memcpy(text, c.text, 8);
    EXPECT_EQ(nDateTextAddUnit(text, c.unit, c.amount, c.factor), c.result) << c.text << " unit " << c.unit;
    EXPECT_STREQ(text, c.expected) << c.text << " unit " << c.unit;
  }
  char16_t wide[10] = u"20240131";
  EXPECT_EQ(nDateTextAddUnit(wide, kUnitMonths, nullptr, 1), kUnitOk);
  EXPECT_EQ(std::u16string(wide), u"20240229");
}

// The last argument limits the digits written. Nine still gives the eight of a date and cuts off
// the old ninth character; six gives 1 February as "202402", without the day.
TEST_F(DateUnitsTest, DateTextDaysWritesTheAskedDigitsAndEndsTheText) {
  char text[10] = "202401019";  // a ninth character after the date
  EXPECT_TRUE(bDateTextAddDays(text, 1, 9));
  EXPECT_STREQ(text, "20240102");
  char16_t wide[10] = u"20240101";
  EXPECT_TRUE(bDateTextAddDays(wide, 31, 6));
  EXPECT_EQ(std::u16string(wide), u"202402");
}

// Unlike the time text, a date-time carries into the date: one second past midnight minus two
// hours is 22:00:01 on the day before. A duration unit needs a real duration here, so the integer
// 2 is refused.
TEST_F(DateUnitsTest, DateTimeUnits) {
  CTypedValue two;
  two.SetInt32(2);
  const CTypedValue oneDay = Duration(kMsPerDay + 1);
  struct Case {
    int32_t unit;
    const CTypedValue* amount;
    int64_t factor;
    SDateTime expected;
    int result;
  } cases[] = {
      {kUnitYears, &two, 1, Make(2026, 3, 15, 1000), kUnitOk},
      {kUnitMonths, &two, -1, Make(2024, 1, 15, 1000), kUnitOk},
      {kUnitDays, nullptr, 20, Make(2024, 4, 4, 1000), kUnitOk},
      {kUnitHours, &two, -1, Make(2024, 3, 14, 1000 + 22 * 3600000u), kUnitOk},
      {kUnitMilliseconds, nullptr, 5000000000LL, Make(2024, 3, 15 + 57, 1000), kUnitOk},
      {kUnitDuration, &oneDay, 1, Make(2024, 3, 16, 1001), kUnitOk},
      {kUnitDuration, &oneDay, 0, Make(2024, 3, 14, 999), kUnitOk},  // factor 0 subtracts
      {kUnitDuration, &two, 1, Make(2024, 3, 15, 1000), kUnitNotAccepted},
      {7, nullptr, 1, Make(2024, 3, 15, 1000), kUnitNotAccepted},
      {kUnitRealDays, nullptr, 1, Make(2024, 3, 15, 1000), kUnitNotAccepted},  // real units: durations only
  };
  for (const Case& c : cases) {
    SDateTime value = Make(2024, 3, 15, 1000);
    EXPECT_EQ(nDateTimeAddUnit(&value, c.unit, c.amount, c.factor), c.result) << "unit " << c.unit;
    // 5,000,000,000 ms does not fit in 32 bits. It is 57 days of 86,400,000 ms plus 75,200,000 ms,
    // which leads from 15 March to 11 May. The table's day 72 is no calendar date, so this row is
    // compared with literals.
    if (c.unit == kUnitMilliseconds) {  // 57 days, 20:53:20 later
      EXPECT_EQ(value.date.nMonth, 5);
      EXPECT_EQ(value.date.nDay, 11);
      EXPECT_EQ(value.nTimeMs, 1000u + 75200000u);
      continue;
    }
    EXPECT_EQ(value.date.nYear, c.expected.date.nYear) << "unit " << c.unit;
    EXPECT_EQ(value.date.nMonth, c.expected.date.nMonth) << "unit " << c.unit;
    EXPECT_EQ(value.date.nDay, c.expected.date.nDay) << "unit " << c.unit;
    EXPECT_EQ(value.nTimeMs, c.expected.nTimeMs) << "unit " << c.unit;
  }
  SDateTime last = Make(9999, 12, 31, 0);
  EXPECT_EQ(nDateTimeAddUnit(&last, kUnitDays, nullptr, 1), kUnitDateOutOfRange);
  // Crossing the last day by hours gives a different code from crossing it by days or by a
  // duration. The three calls share one value, so each relies on the refusal before it having
  // changed nothing.
  EXPECT_EQ(nDateTimeAddUnit(&last, kUnitHours, nullptr, 24), kUnitTimeNotApplied);
  EXPECT_EQ(nDateTimeAddUnit(&last, kUnitDuration, &oneDay, 1), kUnitDateOutOfRange);
  EXPECT_EQ(last.date.nYear, 9999);  // unchanged
}

// The real units take fractions: 1.5 days is 129,600,000 ms, and 1.5 hours with factor -1 is
// -5,400,000 ms. Years are refused and add nothing.
TEST_F(DateUnitsTest, DurationUnitsIncludingRealAmounts) {
  const CTypedValue oneAndHalf = Real(1.5);
  const CTypedValue hour = Duration(3600000);
  CTypedValue two;
  two.SetInt32(2);
  CTypedValue list;  // no number
  list.SetType(kTypeValueArray);
  struct Case {
    int32_t unit;
    const CTypedValue* amount;
    int64_t factor;
    int64_t added;
    int result;
  } cases[] = {
      {kUnitRealDays, &oneAndHalf, 1, 129600000, kUnitOk},
      {kUnitRealHours, &oneAndHalf, -1, -5400000, kUnitOk},
      {kUnitRealSeconds, nullptr, 2, 2000, kUnitOk},
      {kUnitDays, nullptr, 2, 2 * kMsPerDay, kUnitOk},
      {kUnitMinutes, &two, 1, 120000, kUnitOk},
      {kUnitMilliseconds, nullptr, 5000000000LL, 5000000000LL, kUnitOk},
      {kUnitDurationMs, nullptr, -7, -7, kUnitOk},
      {kUnitDuration, &hour, -1, -3600000, kUnitOk},
      {kUnitYears, nullptr, 1, 0, kUnitNotAccepted},
  };
  for (const Case& c : cases) {
    // Starting from 1000 and not 0 shows that the amount is added to the duration and does not
    // replace it.
    int64_t nDuration = 1000;
    EXPECT_EQ(nDurationAddUnit(&nDuration, c.unit, c.amount, c.factor), c.result) << "unit " << c.unit;
    EXPECT_EQ(nDuration, 1000 + c.added) << "unit " << c.unit;
  }
  int64_t nDuration = 0;
  const int nFailure = nDurationAddUnit(&nDuration, kUnitSeconds, &list, 1);
  // An amount that is no number is answered with a code from 100 upwards, apart from the unit
  // results, and the duration stays untouched.
  EXPECT_GE(nFailure, 100);
  EXPECT_EQ(nDuration, 0);
}

// Codes 0 and 1 both count as success: the answer is 1 and no error is set. Code 105 reports 1041,
// the same number that is passed in, while 104, 110, 111 and 115 give numbers of their own.
TEST_F(DateUnitsTest, ReportTurnsCodesIntoErrors) {
  CTypedValue source;
  source.SetString(u"x");
  struct Case {
    int code;
    int answer;
    int32_t error;
  } cases[] = {{0, 1, 0}, {1, 1, 0}, {105, 0, 1041}, {110, 0, 1103}, {111, 0, 1104}, {115, 0, 1105}, {104, 0, 1021}};
  for (const Case& c : cases) {
    CXError error;
    EXPECT_EQ(nReportArithmeticCode(c.code, 1041, u"p", &source, kTypeDuration, &error), c.answer) << c.code;
    EXPECT_EQ(error.bIsError(), c.error != 0) << c.code;
    if (c.error) {
      EXPECT_EQ(error.nCode, c.error) << c.code;
    }
  }
}

}  // namespace
