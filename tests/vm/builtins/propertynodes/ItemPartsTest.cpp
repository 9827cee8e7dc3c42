/*
 * Checks how a single part, such as the month or the second, is read from, assigned to and moved
 * within a date, time, duration or date-time value. The helpers build a stack entry in one of
 * those raw forms, the calls under test take a property number and that entry, and DigitsOf or
 * MsOf turns the changed entry back into something to compare. Refusals are checked through the
 * error number, and where an assignment may fail the value is often checked as well, since it must
 * stay as it was.
 */
#include "vm/builtins/propertynodes/ItemParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"

namespace {

// The two refusals mean different things: the first is for a part the value has but a number it
// cannot take, such as day 32, the second for a part the value does not have, such as the hour of
// a date.
constexpr uint32_t kErrOutOfRange = 1095, kErrNotAvailable = 1102;
constexpr int32_t kYear = 73, kMonth = 74, kDay = 75, kHour = 76, kMinute = 77, kSecond = 78, kMs = 79;

// The value of an item in the form its parts are taken from.
CStackEntry Digits(uint16_t code, const std::u16string& digits) {
  // Zero-filled with room for ten units, so nine time digits still end in a zero and a date's
  // eight digits end in two. copy() adds no terminator itself.
  char16_t text[10] = {};
  digits.copy(text, 9);
  CStackEntry entry{};
  entry.SetRaw(code, text, sizeof text, 0);
  return entry;
}
CStackEntry Date(const std::u16string& digits) { return Digits(kTypeDateText, digits); }
CStackEntry Time(const std::u16string& digits) { return Digits(kTypeTimeText, digits); }
CStackEntry Duration(int64_t ms) {
  CStackEntry entry{};
  entry.SetRaw(kTypeDuration, &ms, sizeof ms, 0);
  return entry;
}
CStackEntry DateTime(uint16_t year, uint8_t month, uint8_t day, uint32_t ms) {
  // The braces fill the record in its declared order, day first and year last, so the arguments
  // are turned round here. Swapping them would still compile.
  const SDateTime value{{day, month, year}, ms};
  CStackEntry entry{};
  entry.SetRaw(kTypeDateTime, &value, sizeof value, 0);
  return entry;
}
CStackEntry Number(int32_t n) {
  CStackEntry entry{};
  entry.SetInt32(n);
  return entry;
}
std::u16string DigitsOf(const CStackEntry& entry) {
  // Takes the fixed nine units first and cuts at the first zero, which gives eight digits for a
  // date. A time has no zero among its nine, so find() gives npos and the whole text is kept.
  std::u16string text(static_cast<const char16_t*>(entry.pValue()), 9);
  return text.substr(0, text.find(u'\0'));
}
int64_t MsOf(const CStackEntry& entry) {
  int64_t ms = 0;
  std::memcpy(&ms, entry.pValue(), sizeof ms);
  return ms;
}

// 90,061,000 ms: one day, one hour, one minute and one second.
constexpr int64_t kDayHourMinuteSecond = 90061000;
// 13:45:02.250 as milliseconds since midnight: 825 minutes make 49,502 seconds with the 2 added,
// hence 49,502,250.
constexpr uint32_t kAfternoon = ((13 * 60 + 45) * 60 + 2) * 1000 + 250;

TEST(ItemParts, APartIsReadFromTheFormOfItsItemOrRefused) {
  const struct {
    CStackEntry value;
    int32_t property;
    // Zero is a real answer here, as for the milliseconds of the duration, so only a negative
    // number can stand for a refusal.
    int32_t expected;  // -1: refused
  } rows[] = {
      {Date(u"20240131"), kYear, 2024},      {Date(u"20240131"), kMonth, 1},
      {Date(u"20240131"), kDay, 31},         {Date(u"20240131"), kHour, -1},
      {Date(u"20240131"), kMs, -1},          {Time(u"134502250"), kHour, 13},
      {Time(u"134502250"), kMinute, 45},     {Time(u"134502250"), kSecond, 2},
      {Time(u"134502250"), kMs, 250},        {Time(u"134502250"), kDay, -1},
      {Duration(kDayHourMinuteSecond), kDay, 1}, {Duration(kDayHourMinuteSecond), kHour, 1},
      {Duration(kDayHourMinuteSecond), kMinute, 1}, {Duration(kDayHourMinuteSecond), kSecond, 1},
      {Duration(kDayHourMinuteSecond), kMs, 0},  {Duration(kDayHourMinuteSecond), kYear, -1},
      {Duration(kDayHourMinuteSecond), kMonth, -1}, {DateTime(2024, 1, 31, kAfternoon), kYear, 2024},
      {DateTime(2024, 1, 31, kAfternoon), kDay, 31}, {DateTime(2024, 1, 31, kAfternoon), kHour, 13},
      {DateTime(2024, 1, 31, kAfternoon), kMs, 250}, {Number(5), kYear, -1},
  };
  for (const auto& row : rows) {
    // The pointer difference is the row's index, which is what a failure message shows.
    SCOPED_TRACE(&row - rows);
    CStackEntry out{};
    CXError error;
    const bool read = bReadItemPart(row.property, row.value, &out, &error);
    ASSERT_EQ(read, row.expected >= 0);
    if (read) {
      EXPECT_EQ(out.nKind(), kTypeInt32);
      EXPECT_EQ(out.Get<int32_t>(), row.expected);
    } else {
      EXPECT_EQ(uint32_t(error.nCode), kErrNotAvailable);
    }
  }
}

// Changing the month or year pulls the day back to the last one that exists: 31 January moved to
// month 2 gives the 29th in 2024 and the 28th in 2023. A day given outright is not pulled back, so
// 32 is refused, and years stop at 9999.
TEST(ItemParts, ADatePartStaysInTheMonthAndARangeIsKept) {
  const struct {
    const char16_t* date;
    int32_t property, value;
    const char16_t* expected;  // null: refused, the date unchanged
  } rows[] = {
      {u"20240131", kMonth, 2, u"20240229"}, {u"20230131", kMonth, 2, u"20230228"},
      {u"20240131", kYear, 2023, u"20230131"}, {u"20240229", kYear, 2023, u"20230228"},
      {u"20240110", kDay, 31, u"20240131"},  {u"20240110", kDay, 32, nullptr},
      {u"20240110", kDay, 0, nullptr},        {u"20240110", kMonth, 13, nullptr},
      {u"20240110", kYear, 9999, u"99990110"}, {u"20240110", kYear, 10000, nullptr},
      {u"20240110", kHour, 1, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    CStackEntry value = Date(row.date);
    CXError error;
    ASSERT_EQ(bAssignItemPart(row.property, value, Number(row.value), &error), row.expected != nullptr);
    // Compared for refused rows too, against the starting date, so a half-made change would show.
    EXPECT_EQ(DigitsOf(value), row.expected ? row.expected : row.date);
    const uint32_t refusal = row.property == kHour ? kErrNotAvailable : kErrOutOfRange;
    if (!row.expected) {
      EXPECT_EQ(uint32_t(error.nCode), refusal);
    }
  }
}

TEST(ItemParts, ATimeOrDurationPartReplacesThatPartAlone) {
  CStackEntry duration = Duration(kDayHourMinuteSecond);
  CXError error;
  ASSERT_TRUE(bAssignItemPart(kMinute, duration, Number(30), &error));
  // Minute 1 becomes 30, which adds 29 × 60,000 = 1,740,000 ms to 90,061,000. Setting the day to 0
  // then takes off exactly 86,400,000 and leaves 1 h 30 min 1 s.
  EXPECT_EQ(MsOf(duration), 91801000);
  ASSERT_TRUE(bAssignItemPart(kDay, duration, Number(0), &error));
  EXPECT_EQ(MsOf(duration), 91801000 - 86400000);

  CStackEntry time = Time(u"134502250");
  ASSERT_TRUE(bAssignItemPart(kSecond, time, Number(59), &error));
  EXPECT_EQ(DigitsOf(time), u"134559250");
  // Hours end at 23. The text checked afterwards still holds the 59 seconds of the earlier
  // assignment, so the refusal undid nothing and changed nothing.
  EXPECT_FALSE(bAssignItemPart(kHour, time, Number(24), &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrOutOfRange);
  EXPECT_EQ(DigitsOf(time), u"134559250");
}

TEST(ItemParts, TheDateAndTimePartsAreADateTimesOnly) {
  CStackEntry moment = DateTime(2024, 1, 31, kAfternoon);
  CStackEntry out{};
  CXError error;
  ASSERT_TRUE(bReadItemPart(kItemPartDate, moment, &out, &error));
  EXPECT_EQ(out.nKind(), kTypeDateText);
  EXPECT_EQ(DigitsOf(out), u"20240131");
  ASSERT_TRUE(bReadItemPart(kItemPartTime, moment, &out, &error));
  EXPECT_EQ(out.nKind(), kTypeTimeText);
  EXPECT_EQ(DigitsOf(out), u"134502250");

  // Only the date half is replaced: the day reads 2 afterwards while the hour is still 13.
  ASSERT_TRUE(bAssignItemPart(kItemPartDate, moment, Date(u"20250102"), &error));
  ASSERT_TRUE(bReadItemPart(kDay, moment, &out, &error));
  EXPECT_EQ(out.Get<int32_t>(), 2);
  ASSERT_TRUE(bReadItemPart(kHour, moment, &out, &error)) << "the time stays";
  EXPECT_EQ(out.Get<int32_t>(), 13);
  // Month 13 and day 40 have the right number of digits, so the refusal rests on the calendar and
  // not on the length of the text.
  EXPECT_FALSE(bAssignItemPart(kItemPartDate, moment, Date(u"20251340"), &error)) << "no such date";

  for (CStackEntry other : {Date(u"20240131"), Time(u"134502250"), Duration(1)}) {
    CXError refused;
    EXPECT_FALSE(bReadItemPart(kItemPartTime, other, &out, &refused));
    EXPECT_EQ(uint32_t(refused.nCode), kErrNotAvailable);
    EXPECT_FALSE(bAssignItemPart(kItemPartDate, other, Date(u"20250102"), &refused));
  }
}

// Each step is worked out in the calendar: 40 days from 31 January 2024 are 29 to the end of
// February and 11 into March. A month or year step shortens the day as an assignment does, and a
// time wraps past midnight to zero.
TEST(ItemParts, APartMovesInCalendarStepsOrByMilliseconds) {
  const struct {
    CStackEntry value;
    int32_t property;
    int64_t factor;
    const char16_t* expected;
  } rows[] = {
      {Date(u"20240131"), kDay, 40, u"20240311"}, {Date(u"20240131"), kMonth, 1, u"20240229"},
      {Date(u"20240229"), kYear, -1, u"20230228"}, {Time(u"235959999"), kMs, 1, u"000000000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    CStackEntry value = row.value;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int code = -1;
    CXError error;
    // With no operand the factor alone is the distance moved. Further down the operand 2 is
    // multiplied by the factor -1, which takes two hours off a zero duration and leaves it
    // negative.
    ASSERT_TRUE(bMoveItemPart(row.property, value, nullptr, row.factor, &code, &error));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DigitsOf(value), row.expected);
  }
  CStackEntry duration = Duration(0);
  CTypedValue two;
  two.SetInt32(2);
  int code = -1;
  CXError error;
  ASSERT_TRUE(bMoveItemPart(kHour, duration, &two, -1, &code, &error));
  EXPECT_EQ(MsOf(duration), -7200000);
  CStackEntry date = Date(u"20240131");
  EXPECT_FALSE(bMoveItemPart(kHour, date, nullptr, 1, &code, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrNotAvailable);
}

TEST(ItemParts, AnItemsValueTakesTheFormOfItsStorage) {
  CTypedValue stored;
  stored.SetAnsiText("20240131");
  CStackEntry value{};
  ASSERT_TRUE(value.bFromTypedValue(stored));
  CXError error;
  // The stored value is text, and the storage kind decides that its digits become a date entry.
  // Storage 0 asks for no change, so the number below keeps its kind.
  ASSERT_TRUE(bToPartForm(value, kItemStorageDate, nullptr, &error));
  EXPECT_EQ(value.nKind(), kTypeDateText);
  EXPECT_EQ(DigitsOf(value), u"20240131");
  CStackEntry number = Number(7);
  ASSERT_TRUE(bToPartForm(number, 0, nullptr, &error)) << "other items are left as they are";
  EXPECT_EQ(number.nKind(), kTypeInt32);
}

// Case and accents do not matter, so "année" and "ANNEE" both give 73. An unknown, empty, null or
// overlong name gives -1.
TEST(ItemParts, APropertyIsNamedInEitherLanguage) {
  const struct {
    const char16_t* name;
    int32_t property;
  } rows[] = {
      {u"Year", 73},   {u"année", 73},      {u"ANNEE", 73}, {u"Milliseconde", 79}, {u"TimePart", 81},
      {u"Nul", 92},    {u"Colour", -1},     {u"", -1},      {nullptr, -1},
      {u"YearYearYearYearYearYearYearYearYear", -1},
  };
  for (const auto& row : rows) EXPECT_EQ(nItemPropertyOfName(row.name), row.property) << (&row - rows);
}

}  // namespace
