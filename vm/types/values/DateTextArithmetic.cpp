/*
 * Calculates on dates and times held as fixed-width digit texts, without needing a terminator
 * after them. One template per operation serves both character widths, and the public functions at
 * the end choose the width. The adding functions read and check the parts, calculate, format into
 * a local buffer and copy back last, so a refused input leaves the text as it was. The hundredths
 * reading makes no range check of its own.
 */
#include "vm/types/values/DateTextArithmetic.h"

#include "common/datetime/DateText.h"

namespace {

// Gives -1 at the first character that is not a digit; real values cannot be negative, so the two
// never mix. For "20240315" with start 4 and count 2 it gives 3.
template <typename Char>
int32_t nDigits(const Char* pText, int32_t nStart, int32_t n) {
  int32_t nValue = 0;
  for (int32_t i = nStart; i < nStart + n; ++i) {
    if (pText[i] < '0' || pText[i] > '9') return -1;
    nValue = nValue * 10 + (pText[i] - '0');
  }
  return nValue;
}

template <typename Char>
bool bReadDate(const Char* pText, int32_t* pYear, int32_t* pMonth, int32_t* pDay) {
  // Stops at a terminator, so a text shorter than eight characters is not read past its end.
  for (int32_t i = 0; i < 8; ++i)
    if (!pText[i]) return false;
  *pYear = nDigits(pText, 0, 4);
  *pMonth = nDigits(pText, 4, 2);
  *pDay = nDigits(pText, 6, 2);
  return bIsValidDate(*pDay, *pMonth, *pYear);
}

template <typename Char>
bool bAddDays(Char* pText, int32_t nDays) {
  int32_t nYear = 0, nMonth = 0, nDay = 0;
  // A year above 9999 would need a fifth digit, which the eight-character layout has no room for.
  if (!bReadDate(pText, &nYear, &nMonth, &nDay) || !bDateAddDays(&nDay, &nMonth, &nYear, nDays) || nYear > 9999)
    return false;
  Char digits[9];
  if constexpr (sizeof(Char) == 1) {
    FormatDateDigitsA(digits, nYear, nMonth, nDay, 8);
  } else {
    FormatDateDigits(digits, nYear, nMonth, nDay, 8);
  }
  // Copies exactly eight characters, so whatever follows the date in the caller's text stays
  // untouched.
  for (int32_t i = 0; i < 8; ++i) pText[i] = digits[i];
  return true;
}

template <typename Char>
int nAddMs(Char* pText, int64_t nMs) {
  for (int32_t i = 0; i < 9; ++i)
    if (!pText[i]) return 0;
  const int32_t nHours = nDigits(pText, 0, 2), nMinutes = nDigits(pText, 2, 2);
  const int32_t nSeconds = nDigits(pText, 4, 2), nMillis = nDigits(pText, 6, 3);
  // Three digits cannot exceed 999, so the milliseconds need only the test for -1.
  if (nHours < 0 || nHours > 23 || nMinutes < 0 || nMinutes > 59 || nSeconds < 0 || nSeconds > 59 || nMillis < 0)
    return 0;
  const int64_t nTime = ((nHours * 60 + nMinutes) * 60 + nSeconds) * 1000 + nMillis;
  // Reducing nMs first keeps the sum from overflowing for huge amounts. 235959500 plus 1000 ms
  // gives 86400500, which wraps to 500 and is written as 000000500; 000000000 minus 1 ms gives -1,
  // which the next line lifts to 235959999.
  int64_t nNew = (nTime + nMs % kMsPerDay) % kMsPerDay;
  if (nNew < 0) nNew += kMsPerDay;
  Char digits[10];
  const auto nT = static_cast<int32_t>(nNew);
  if constexpr (sizeof(Char) == 1) {
    FormatTimeText(digits, nT / 3600000, nT / 60000 % 60, nT / 1000 % 60, nT % 1000);
  } else {
    FormatTimeTextW(digits, nT / 3600000, nT / 60000 % 60, nT / 1000 % 60, nT % 1000);
  }
  for (int32_t i = 0; i < 9; ++i) pText[i] = digits[i];
  return 1;
}

template <typename Char>
int nDayNumberOfText(const Char* pText, int32_t* pOut) {
  *pOut = 0;
  int32_t nYear = 0, nMonth = 0, nDay = 0;
  if (!pText || !bReadDate(pText, &nYear, &nMonth, &nDay)) return 110;
  *pOut = nDayNumber(nYear, nMonth, nDay);
  return 0;
}

template <typename Char>
int nHundredths(const Char* pText, int32_t* pOut, int32_t (*substring)(const Char*, int32_t, int32_t, bool) noexcept) {
  // Takes the first two of the three millisecond digits: 123456780 gives 4320000 + 204000 + 5600 +
  // 78 = 4529678.
  int32_t nFraction = substring(pText, 6, 2, false);
  if (nFraction == 0) nFraction = substring(pText, 6, 1, false) * 10;
  *pOut = substring(pText, 0, 2, false) * 360000 + substring(pText, 2, 2, false) * 6000 +
          substring(pText, 4, 2, false) * 100 + nFraction;
  return 0;
}

}  // namespace

bool AddDaysToDateText(char* pText, int32_t nDays, uint32_t nLength) noexcept {
  // The length is tested before the text is touched, so a buffer with fewer than eight characters
  // is refused unread.
  return nLength >= 8 && pText && bAddDays(pText, nDays);
}
bool AddDaysToWideDateText(char16_t* pText, int32_t nDays) noexcept { return pText && bAddDays(pText, nDays); }
int AddMsToTimeText(char* pText, int64_t nMs) noexcept { return pText ? nAddMs(pText, nMs) : 0; }
int AddMsToWideTimeText(char16_t* pText, int64_t nMs) noexcept { return pText ? nAddMs(pText, nMs) : 0; }
int nDateTextToDayNumber(const char* pText, int32_t* pOut) noexcept { return nDayNumberOfText(pText, pOut); }
int nWideDateTextToDayNumber(const char16_t* pText, int32_t* pOut) noexcept { return nDayNumberOfText(pText, pOut); }
int nTimeTextToHundredths(const char* pText, int32_t* pOut) noexcept {
  return nHundredths(pText, pOut, nSubstringToIntAnsi);
}
int nWideTimeTextToHundredths(const char16_t* pText, int32_t* pOut) noexcept {
  return nHundredths(pText, pOut, nSubstringToInt);
}
