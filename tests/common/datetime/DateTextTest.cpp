/*
 * Checks the conversions between date-times or millisecond durations and their fixed-width digit
 * texts, in both character widths and through CRefString. Wide results go through Narrow so that
 * they compare with plain literals. The tables for reading start from a non-zero value, so a field
 * the parser leaves alone can be told from one it clears. A date-time text is up to 17 digits:
 * eight for the date, nine for the time of day. A duration text puts a day count of free length in
 * front of the time.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/datetime/DateText.h"
#include "common/strings/CRefString.h"

namespace {

// Keeps the low byte of a character, so the result is exact for ASCII only. The full-width signs
// in the duration table come out mangled, which touches the trace label and no comparison.
std::string Narrow(const char16_t* p) {
  std::string s;
  for (; *p; ++p) s += static_cast<char>(*p);
  return s;
}

TEST(DateText, WritesDigitTexts) {
  // Eight date digits, nine time digits and the terminator make 18.
  char16_t wide[18];
  // The last argument cuts the text to six digits, so day 7 does not appear.
  FormatDateDigits(wide, 2024, 3, 7, 6);
  EXPECT_EQ(Narrow(wide), "202403");
  // A packed date is initialised as day, month, year; the year 987 is padded to four digits.
  FormatDateYYYYMMDD(wide, {7, 3, 987});
  EXPECT_EQ(Narrow(wide), "09870307");
  char ansi[18];
  FormatDateTextA(ansi, {31, 12, 9999});
  EXPECT_STREQ(ansi, "99991231");
  FormatTimeOfDay(ansi, 86399999);
  EXPECT_STREQ(ansi, "235959999");
  FormatTimeOfDay(ansi, 0);
  EXPECT_STREQ(ansi, "000000000");
  FormatTimeTextW(wide, 1, 2, 3, 4);
  EXPECT_EQ(Narrow(wide), "010203004");
  // 45296789 ms is 12:34:56.789: 43200000 + 2040000 + 56000 + 789.
  FormatDateTimeDigits({{29, 2, 2024}, 45296789}, wide);
  EXPECT_EQ(Narrow(wide), "20240229123456789");

  CRefString text;
  ASSERT_EQ(nDateTimeToRefString({{29, 2, 2024}, 45296789}, &text, kDateFlagWide), 0);
  // The length counts bytes without the terminator: 17 characters of two bytes, against 17 bytes
  // in the narrow form below.
  EXPECT_EQ(text.nByteLength(), 34u);
  EXPECT_EQ(Narrow(text.pszGet()), "20240229123456789");
  ASSERT_EQ(nDateTimeToRefString({{29, 2, 2024}, 45296789}, &text, 0), 0);
  EXPECT_EQ(text.nByteLength(), 17u);
  EXPECT_STREQ(text.pszGetA(), "20240229123456789");
}

TEST(DateText, ReadsDigitTexts) {
  const struct {
    const char16_t* pText;
    // Year in the upper 16 bits, then month, then day: 0x07E8 is 2024, 0x02 is February, 0x1D is
    // 29.
    uint32_t nDate;  // packed word
    uint32_t nTime;
  } cases[] = {
      {u"20240229123456789", 0x07E8021D, 45296789},
      {u"20240229123456", 0x07E8021D, 45296000},
      {u"2024022912345612", 0x07E8021D, 45296120},  // two digits are hundreds and tens
      {u"202402291234561", 0x07E8021D, 45296100},
      {u"20240229", 0x07E8021D, 0},
      {u"2024", 0x07E80000, 0},
      {u"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pText));
    // Starting from 0001-01-01 and 5 ms shows that parts absent from the text are set to zero, not
    // kept.
    SDateTime value = {{1, 1, 1}, 5};
    TextToDateTime(&value, c.pText);
    EXPECT_EQ(nPackedDateWord(value.date), c.nDate);
    EXPECT_EQ(value.nTimeMs, c.nTime);
  }
  SDateTime value = {};
  TextToTime(&value, "123456");
  EXPECT_EQ(value.nTimeMs, 45296000u);

  CRefString wide;
  // 22 digits: the first 17 end in 789, and the rest must not disturb the milliseconds.
  ASSERT_EQ(wide.nAssignWideZ(u"2024022912345678999999"), 0);
  ASSERT_EQ(nRefStringToDateTime(&value, wide, kDateFlagWide), 0);
  EXPECT_EQ(value.nTimeMs, 45296789u);  // at most 17 characters read
  CRefString ansi;
  ASSERT_EQ(ansi.nAssignAnsi("19991231235959", -1), 0);
  ASSERT_EQ(nRefStringToDateTime(&value, ansi, 0), 0);
  EXPECT_EQ(nPackedDateWord(value.date), nPackedDateWord({31, 12, 1999}));
  EXPECT_EQ(value.nTimeMs, 86399000u);
}

TEST(DurationText, WritesBothForms) {
  const struct {
    // The milliseconds form ends in hhmmss and three digits, the hundredths form in hhmmss and
    // two. Hundredths are rounded to nearest: 1234 ms gives 123, while 86399995 ms rounds up to a
    // whole day, hence 1 followed by eight zeros.
    int64_t nDuration;
    const char* pMs;
    const char* pHundredths;
  } cases[] = {
      {-(kMsPerDay + 1), "-1000000001", "-100000000"},
      {0, "0000000000", "000000000"},
      {1234, "0000001234", "000000123"},
      {1995, "0000001995", "000000200"},  // rounding carries into the seconds
      {86399995, "0235959995", "100000000"},
      {400 * kMsPerDay + 3723004, "400010203004", "40001020300"},
  };
  for (const auto& c : cases) {
    char16_t buffer[kDurationTextSize];
    FormatDurationText(c.nDuration, buffer, kDurationFormMs, kDurationTextSize);
    EXPECT_EQ(Narrow(buffer), c.pMs);
    FormatDurationText(c.nDuration, buffer, kDurationFormHundredths, kDurationTextSize);
    EXPECT_EQ(Narrow(buffer), c.pHundredths);
  }
  char16_t buffer[kDurationTextSize];
  FormatDurationText(INT64_MIN, buffer, kDurationFormMs, kDurationTextSize);
  // The magnitude of INT64_MIN does not fit in int64_t, yet it must be written in full:
  // 106751991167 days and 07:12:55.808.
  EXPECT_EQ(Narrow(buffer), "-106751991167071255808");
  // With room for four characters, the text 0000001234 is cut to three digits and the terminator.
  FormatDurationText(1234, buffer, kDurationFormMs, 4);
  EXPECT_EQ(Narrow(buffer), "000");

  CRefString text;
  ASSERT_EQ(nDurationToRefString(-5, &text, kDateFlagWide), 0);
  EXPECT_EQ(Narrow(text.pszGet()), "-0000000005");
  ASSERT_EQ(nDurationToRefString(-5, &text, 0), 0);
  EXPECT_STREQ(text.pszGetA(), "-0000000005");
}

TEST(DurationText, Parses) {
  const struct {
    const char16_t* pText;
    int nResult;
    int64_t nDuration;
  } cases[] = {
      {u"0000000001", 0, 1},
      {u"-1000000001", 0, -(kMsPerDay + 1)},
      {u"\uFF0D1000000001", 0, -(kMsPerDay + 1)},
      {u"+400010203004", 0, 400 * kMsPerDay + 3723004},
      {u"\uFF0B0000001000", 0, 1000},
      {u"000", 112, 7},
      {u"-000000001", 112, 7},
      {u"", 112, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pText));
    // The 7 must survive in the rows that return 112: a refused text leaves the output alone. Nine
    // digits after the sign are too few, ten are enough: one for the days and nine for the time.
    int64_t n = 7;
    EXPECT_EQ(ParseDurationText(&n, c.pText), c.nResult);
    EXPECT_EQ(n, c.nDuration);
  }
  CRefString ansi;
  ASSERT_EQ(ansi.nAssignAnsi("-1000000001", -1), 0);
  int64_t n = 0;
  ASSERT_EQ(nRefStringToDuration(&n, ansi, 0), 0);
  EXPECT_EQ(n, -(kMsPerDay + 1));
}

// Replacement loader that maps messages 28577 to 28581 to the letters D, H, M, S and L. It returns
// the number of characters written, or 0 for another message or a buffer without room for letter
// and terminator.
uint32_t LoadEnglishLetters(uint32_t nMessage, char16_t* pBuffer, uint32_t nSize) {
  static const char16_t kLetters[] = u"DHMSL";
  if (nSize < 2 || nMessage < 28577 || nMessage > 28581) return 0;
  pBuffer[0] = kLetters[nMessage - 28577];
  pBuffer[1] = 0;
  return 1;
}

TEST(DurationText, ParsesByMask) {
  int64_t n = 0;
  // Fields are matched from the right: 3, 01, 02, 03, 004 is three days and 3723004 ms. A longer
  // day count therefore needs no separator.
  ParseDurationByMask(&n, u"3010203004");
  EXPECT_EQ(n, 3 * kMsPerDay + 3723004);
  ParseDurationByMask(&n, u"12010203004");
  EXPECT_EQ(n, 12 * kMsPerDay + 3723004);
  ParseDurationByMask(&n, u"0203004");  // no days
  EXPECT_EQ(n, 2 * 60000 + 3004);
  // With other letters, the built-in day position is skipped.
  ParseDurationByMask(&n, u"3010203004", LoadEnglishLetters);
  EXPECT_EQ(n, 3723004);
}

TEST(DateText, SubstringsAndTimeFields) {
  EXPECT_EQ(nSubstringToInt(u"20240229", 4, 2, false), 2);
  EXPECT_EQ(nSubstringToInt(u"2024", 2, 4, false), 0);
  // The flag decides what a range past the end yields: the two characters left, 24, are read as if
  // filled up with zeros to four digits. Without the flag the result is 0.
  EXPECT_EQ(nSubstringToInt(u"2024", 2, 4, true), 2400);
  EXPECT_EQ(nSubstringToInt(u"2024", 4, 2, true), 0);
  EXPECT_EQ(nSubstringToInt(nullptr, 0, 2, true), 0);
  EXPECT_EQ(nSubstringToIntAnsi("123", 1, 2, false), 23);
  char time[10] = "123456789";
  // Offset 2, width 2, value 7: the minutes 34 become 07 and the other digits stay.
  SetTimeTextField(time, 2, 2, 7);
  EXPECT_STREQ(time, "120756789");
  // Four digits from offset 6 would pass the end of the nine-digit text. The three remaining
  // digits become zeros and the 12 is not written.
  SetTimeTextField(time, 6, 4, 12);
  EXPECT_STREQ(time, "120756000");
  char16_t wide[10] = u"123456789";
  SetTimeTextFieldW(wide, 0, 2, 5);
  EXPECT_EQ(Narrow(wide), "053456789");
}

// Exactly eight digits naming a day that exists. 1500 is a leap year under the Julian rule and
// 1900 is not under the Gregorian one; the ten days dropped in October 1582 are refused.
TEST(DateText, ValidatesDateTexts) {
  const struct {
    const char16_t* pText;
    bool bValid;
  } cases[] = {
      {u"20240229", true},  {u"20230229", false}, {u"19000229", false}, {u"15000229", true},
      {u"15821004", true},  {u"15821005", false}, {u"15821014", false}, {u"15821015", true},
      {u"15821105", true},  {u"15821114", true},
      {u"00000101", false}, {u"20241301", false}, {u"2024010", false},  {u"202401011", false},
      {u"2024a101", false}, {u"20240100", false},
  };
  for (const auto& c : cases) {
    int32_t y = 0, m = 0, d = 0;
    EXPECT_EQ(bParseDateText(c.pText, &y, &m, &d), c.bValid) << Narrow(c.pText);
  }
  int32_t y = 0, m = 0, d = 0;
  ASSERT_TRUE(bParseDateText(u"20240229", &y, &m, &d));
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
}

TEST(DateText, ComparesByCommonPrefix) {
  // Only the common length counts, so a bare year equals a date within it. An empty or null text
  // is the exception and sorts before a non-empty one.
  EXPECT_EQ(nCompareDateText(u"2024", u"20240315"), 0);
  EXPECT_EQ(nCompareDateText(u"", u""), 0);
  EXPECT_EQ(nCompareDateText(u"", u"2024"), -1);
  EXPECT_EQ(nCompareDateText(u"2024", nullptr), 1);
  EXPECT_EQ(nCompareDateText(u"20240315", u"20240316"), -1);
  EXPECT_EQ(nCompareDateTextA("2025", "20241231"), 1);
  // Eight digits compare the date alone; with the 17-digit text below, one millisecond past
  // midnight makes the date-time greater.
  EXPECT_EQ(nCompareDateTimeWithText({{15, 3, 2024}, 0}, u"20240315"), 0);
  EXPECT_EQ(nCompareDateTimeWithText({{15, 3, 2024}, 1}, u"20240315000000000"), 1);
}

}  // namespace
