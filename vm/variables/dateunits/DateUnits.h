#pragma once
// Adding amounts of time in a chosen unit to date-times (26), durations (27)
// and the digit texts of dates (YYYYMMDD) and times (HHMMSSmmm). The
// operations set no error: they answer a result code (0 success, 105 unit
// not accepted, 110 date out of range, 111 time not applicable, any other
// code of 100 and above the amount's conversion failure) that
// nReportArithmeticCode turns into the caller's error.
#include <cstdint>

#include "common/datetime/DateText.h"

#include "common/datetime/DateTime.h"

class CTypedValue;
class CXError;

enum : int32_t {
  kUnitDuration = -1,  // the amount is a duration value
  kUnitYears = 0,
  kUnitMonths = 1,
  kUnitDays = 2,
  kUnitHours = 3,
  kUnitMinutes = 4,
  kUnitSeconds = 5,
  kUnitMilliseconds = 6,
  kUnitRealDays = 28,  // real amounts, durations only
  kUnitRealHours = 29,
  kUnitRealMinutes = 30,
  kUnitRealSeconds = 31,
  kUnitDurationMs = 32,
};

enum : int {
  kUnitOk = 0,
  kUnitNotAccepted = 105,
  kUnitDateOutOfRange = 110,
  kUnitTimeNotApplied = 111,
};

// With an amount (pAmount not null) the amount, converted, is multiplied by
// nFactor (in practice +1 to add, -1 to subtract); without one nFactor is
// the amount. Unit -1 needs a duration amount, subtracted when nFactor <= 0.
int nDateTimeAddUnit(SDateTime* pValue, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;
int nDurationAddUnit(int64_t* pDuration, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;
// Texts are changed in place; they hold at least 10 (time) or 9 (date)
// characters of room.
int nTimeTextAddUnit(char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;
int nTimeTextAddUnit(char16_t* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;
int nDateTextAddUnit(char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;
int nDateTextAddUnit(char16_t* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept;

// Adds milliseconds to a time text, wrapping around midnight both ways;
// false (text unchanged) when the text is not a valid time.
bool bTimeTextAddMs(char* pText, int64_t nMs) noexcept;
bool bTimeTextAddMs(char16_t* pText, int64_t nMs) noexcept;
// Calendar arithmetic on a date text; writes the digits back and a
// terminator after them. The days form writes the first nCount digits (at
// most 8). False (text unchanged) for a text that is not a date or a result
// outside the calendar.
// Writes the year as 4 digits and month and day as 2 each into an 8-bit
// text, only the first n of these 8 digits, then a zero character (the
// common library's 8-bit date digit writer).
inline void FormatTimeDigits(char* pText, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) noexcept {
  FormatDateDigitsA(pText, nYear, nMonth, nDay, n);
}

bool bDateTextAddYears(char* pText, int32_t nAmount) noexcept;
bool bDateTextAddYears(char16_t* pText, int32_t nAmount) noexcept;
bool bDateTextAddMonths(char* pText, int32_t nAmount) noexcept;
bool bDateTextAddMonths(char16_t* pText, int32_t nAmount) noexcept;
bool bDateTextAddDays(char* pText, int32_t nAmount, uint32_t nCount) noexcept;
bool bDateTextAddDays(char16_t* pText, int32_t nAmount, uint32_t nCount) noexcept;

// Turns a result code into an error: below 100 answers 1 (no error). 105
// sets nErrorNumber with pszParameter, 110 error 1103, 111 error 1104, 115
// error 1105; any other code reports the conversion failure from the
// source's type to nDestinationType. Answers 0 after setting the error.
int nReportArithmeticCode(int nCode, uint32_t nErrorNumber, const char16_t* pszParameter,
                          const CTypedValue* pSource, uint16_t nDestinationType, CXError* pError) noexcept;
