/*
 * Checks the conversion of a day, month and year into a running day number and its weekday, and
 * the conversion between eight-digit dates, year first, and texts shaped by a mask. Each call
 * stands alone, so the rows of the tables can be changed or reordered freely.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/masks/dates/CompactDates.h"

namespace {

TEST(CompactDates, DayNumbersCountFromTheFirstOf1800) {
  struct Row {
    int32_t day, month, year;
    bool valid;
    int32_t number;
  } rows[] = {
      {1, 1, 1800, true, 1},      {1, 1, 2000, true, 73049}, {31, 12, 1800, true, 365},
      {29, 2, 2000, true, 73108}, {29, 2, 2024, true, 81874}, {29, 2, 1900, false, 0},
      {29, 2, 2023, false, 0},    {0, 1, 2000, false, 0},     {32, 1, 2000, false, 0},
      {1, 0, 2000, false, 0},     {1, 13, 2000, false, 0},    {1, 1, 0, false, 0},
      {31, 4, 2000, false, 0},    {30, 4, 2000, true, 73108 + 61},
  };
  for (const Row& row : rows) {
    // Starts at -1 so that the 0 expected for a refused date proves that the function wrote it.
    int32_t number = -1;
    EXPECT_EQ(DayNumber(row.day, row.month, row.year, &number), row.valid) << row.day << "/" << row.month << "/" << row.year;
    EXPECT_EQ(number, row.number) << row.day << "/" << row.month << "/" << row.year;
  }
  int32_t saturday = 0;
  ASSERT_TRUE(DayNumber(1, 1, 2000, &saturday));
  EXPECT_EQ(nDayOfWeek(saturday), 6);
  // Day -5 lies 73054 days before that Saturday, day 73049. That is 10436 weeks and 2 days, so the
  // weekday is 6 - 2 = 4.
  EXPECT_EQ(nDayOfWeek(-5), 4) << "never negative";
}

TEST(CompactDates, PartsAreCopiedAndReadByTheMaskTokens) {
  EXPECT_EQ(FormatCompactDate(u"20240229", u"JJ/MM/AAAA"), u"29/02/2024");
  EXPECT_EQ(FormatCompactDate(u"20240229", u"dd.mm.yy"), u"29.02.24");
  EXPECT_EQ(FormatCompactDate(u"2024", u"AAAA-MM"), u"2024-00") << "a short date is filled with zeros";
  struct Row {
    const char16_t* text;
    const char16_t* mask;
    const char16_t* expected;
  } rows[] = {
      {u"29/02/2024", u"JJ/MM/AAAA", u"20240229"},
      {u"99", u"AA", u"19990000"},
      {u"07", u"AA", u"20070000"},
      {u"50", u"AA", u"20500000"},
      {u"51", u"YY", u"19510000"},
      {u"x7", u"AA", u""},               // not a number below 100
      {u"0712", u"AAMM", u"20071200"},
      {u"00", u"JJ", u""},               // a day of 0
      {u"2", u"JJ", u""},                // one character short
      {u"202", u"AAAA", u""},
      {u"1224", u"MMJJ", u"00001224"},
  };
  // Two-digit years up to 50 fall in the 2000s and those from 51 in the 1900s. Parts the mask does
  // not name are filled with zeros, and a text that cannot be read gives an empty result.
  for (const Row& row : rows) EXPECT_EQ(ReadCompactDate(row.text, row.mask), row.expected);
}

}  // namespace
