/*
 * Turns an amount, a factor and a unit into a calendar step or a number of milliseconds, then
 * applies it to a date-time, a duration or a digit text. The amount is converted first and a
 * failure code is passed straight up, so the target is untouched until its count is known. Years,
 * months and days of a date go through calendar functions, while smaller units are scaled by a
 * table. The 8-bit and 16-bit text entry points share one template for dates and one for times.
 * Result codes travel as plain numbers until nReportArithmeticCode turns them into errors.
 */
#include "vm/variables/dateunits/DateUnits.h"

#include <cstring>

#include "common/datetime/DateText.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/DateTextArithmetic.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Indexed by unit 0 to 6. Years and months hold 0 because they have no fixed length, so they must
// be handled before scaling.
constexpr int64_t kMsPerUnit[] = {0, 0, kMsPerDay, 3600000, 60000, 1000, 1};
// Indexed by the unit minus kUnitRealDays: unit 29 reads entry 1, the hour.
constexpr double kRealMsPerUnit[] = {86400000.0, 3600000.0, 60000.0, 1000.0};

template <class T>
T ValueAs(const CTypedValue& value) {
  // Copying the bytes avoids alignment and aliasing trouble. The value must already hold a T,
  // since nothing checks its type here.
  T n;
  std::memcpy(&n, value.pData(), sizeof n);
  return n;
}

// The amount converted to a type code; the conversion's failure code or 0.
template <class T>
int nAmountAs(const CTypedValue& amount, uint16_t nCode, T* pOut) {
  // The conversion changes a value in place, so it runs on a copy and the caller's amount keeps
  // its type.
  CTypedValue copy(amount);
  const int nResult = copy.nConvert(nCode, 0, nullptr);
  if (IsFailure(nResult)) return nResult;
  *pOut = ValueAs<T>(copy);
  return kUnitOk;  // warnings (out of range) still give the value
}

// The count of units: the amount (as a 32-bit integer) times the factor, or
// the factor alone.
int nIntegerCount(const CTypedValue* pAmount, int64_t nFactor, int64_t* pCount) {
  // Without an amount the factor keeps all its 64 bits; with one, the product is formed in 64
  // bits, so a factor of +1 or -1 cannot overflow it.
  if (!pAmount) {
    *pCount = nFactor;
    return kUnitOk;
  }
  int32_t nAmount = 0;
  const int nResult = nAmountAs(*pAmount, kTypeInt32, &nAmount);
  if (nResult) return nResult;
  *pCount = int64_t(nAmount) * nFactor;
  return kUnitOk;
}

// The signed milliseconds of a duration amount for unit -1.
int nDurationAmount(const CTypedValue* pAmount, int64_t nFactor, int64_t* pMs) {
  if (!pAmount || pAmount->nLowType() != kTypeDuration) return kUnitNotAccepted;
  // Just the sign of the factor matters: 5000 ms with factor -1 or 0 gives -5000, and factor 3
  // still gives 5000.
  const int64_t nMs = ValueAs<int64_t>(*pAmount);
  *pMs = nFactor > 0 ? nMs : -nMs;
  return kUnitOk;
}

// A date that is set lies within the calendar (years 1 to 9999).
bool bInCalendar(const SPackedDate& date) {
  return bIsEmptyDate(date) || bIsValidDate(date.nDay, date.nMonth, date.nYear);
}

// Adds milliseconds; false (value unchanged) when the date leaves the calendar.
bool bAddMsInCalendar(SDateTime* pValue, int64_t nMs) {
  // The sum is made on a copy, which is stored only once its date has passed the calendar check.
  SDateTime value = *pValue;
  if (!DateTimeAddMs(&value, nMs) || !bInCalendar(value.date)) return false;
  *pValue = value;
  return true;
}

// Keeps the low 32 bits, so larger counts wrap: 4294967297 becomes 1.
int32_t nLow32(int64_t n) { return int32_t(uint32_t(uint64_t(n))); }

template <class Char>
bool bReadNumber(const Char* pText, int nStart, int n, int32_t* pOut) {
  int32_t nValue = 0;
  for (int i = nStart; i < nStart + n; ++i) {
    // A terminator is no digit either, so a text that is too short fails here before anything
    // behind its end is read.
    if (pText[i] < '0' || pText[i] > '9') return false;
    nValue = nValue * 10 + (pText[i] - '0');
  }
  *pOut = nValue;
  return true;
}

// The overloads let the template below pick the digit writer by character type.
void FormatDigits(char* p, int32_t y, int32_t m, int32_t d, uint32_t n) { FormatTimeDigits(p, y, m, d, n); }
void FormatDigits(char16_t* p, int32_t y, int32_t m, int32_t d, uint32_t n) { FormatDateDigits(p, y, m, d, n); }

using DateStep = bool (*)(int32_t*, int32_t*, int32_t*, int32_t) noexcept;

// Splits the text, steps the date and writes it back: "20240131" is read as 2024, 1 and 31, and
// one day more gives "20240201". The text is written only after the step and the validity check
// succeed, so a refusal leaves it as it was.
template <class Char>
bool bApplyToDateText(Char* pText, DateStep step, int32_t nAmount, uint32_t nCount) {
  int32_t nYear, nMonth, nDay;
  if (!bReadNumber(pText, 0, 4, &nYear) || !bReadNumber(pText, 4, 2, &nMonth) || !bReadNumber(pText, 6, 2, &nDay))
    return false;
  // A year past 9999 has no four-digit form: refused rather than cut.
  if (!step(&nDay, &nMonth, &nYear, nAmount) || !bIsValidDate(nDay, nMonth, nYear)) return false;
  // A count of 6 would write just "202402" for that result; counts above 8 are cut to the 8 digits
  // there are.
  FormatDigits(pText, nYear, nMonth, nDay, nCount < 8 ? nCount : 8);
  return true;
}

template <class Char>
int nTimeTextAdd(Char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) {
  int64_t nMs = 0;
  if (nUnit == kUnitDuration) {
    if (!pAmount || pAmount->nLowType() != kTypeDuration) return kUnitNotAccepted;
    // Here the duration is really multiplied by the factor, unlike in nDurationAmount, where only
    // the sign is used.
    nMs = ValueAs<int64_t>(*pAmount) * nFactor;
  } else if (nUnit >= kUnitHours && nUnit <= kUnitMilliseconds) {
    int64_t nCount = 0;
    const int nResult = nIntegerCount(pAmount, nFactor, &nCount);
    if (nResult) return nResult;
    // Two hours with factor -1 give -2 * 3600000 = -7200000 ms.
    nMs = nCount * kMsPerUnit[nUnit];
  } else {
    return kUnitNotAccepted;
  }
  return bTimeTextAddMs(pText, nMs) ? kUnitOk : kUnitTimeNotApplied;
}

template <class Char>
int nDateTextAdd(Char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) {
  int64_t nCount = 0;
  if (nUnit == kUnitDuration && pAmount && pAmount->nLowType() == kTypeDuration) {
    // A date text has no time part, so only whole days count. The division drops the rest toward
    // zero: 36 hours move the date by 1 day, and -36 hours by -1.
    nCount = ValueAs<int64_t>(*pAmount) / kMsPerDay * nFactor;
    nUnit = kUnitDays;
  } else if (nUnit == kUnitDuration || (nUnit >= kUnitYears && nUnit <= kUnitDays)) {
    // Under unit -1 an amount that is no duration, or none at all, is taken as a number of days;
    // the other operations refuse it.
    const int nResult = nIntegerCount(pAmount, nFactor, &nCount);
    if (nResult) return nResult;
    if (nUnit == kUnitDuration) nUnit = kUnitDays;
  } else {
    return kUnitNotAccepted;
  }
  const int32_t n = nLow32(nCount);
  const bool bDone = nUnit == kUnitYears    ? bDateTextAddYears(pText, n)
                     : nUnit == kUnitMonths ? bDateTextAddMonths(pText, n)
                                            : bDateTextAddDays(pText, n, 8);
  return bDone ? kUnitOk : kUnitDateOutOfRange;
}

}  // namespace

int nDateTimeAddUnit(SDateTime* pValue, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  if (nUnit == kUnitDuration) {
    int64_t nMs = 0;
    const int nResult = nDurationAmount(pAmount, nFactor, &nMs);
    if (nResult) return nResult;
    return bAddMsInCalendar(pValue, nMs) ? kUnitOk : kUnitDateOutOfRange;
  }
  // This range check also keeps the unit a valid index for kMsPerUnit below.
  if (nUnit < kUnitYears || nUnit > kUnitMilliseconds) return kUnitNotAccepted;
  int64_t nCount = 0;
  const int nResult = nIntegerCount(pAmount, nFactor, &nCount);
  if (nResult) return nResult;
  const int32_t n = nLow32(nCount);
  switch (nUnit) {
    case kUnitYears: case kUnitMonths: case kUnitDays: {
      // The step works on a copy of the date, so a failed or out-of-calendar result leaves the
      // value unchanged. The time part is not involved.
      SPackedDate date = pValue->date;
      const bool bDone = nUnit == kUnitYears    ? bDateValueAddYears(&date, n)
                         : nUnit == kUnitMonths ? bDateValueAddMonths(&date, n)
                                                : bDateValueAddDays(&date, n);
      if (!bDone || !bInCalendar(date)) return kUnitDateOutOfRange;
      pValue->date = date;
      return kUnitOk;
    }
    // Milliseconds use the full 64-bit count: with no amount, a factor of 3000000000 is added
    // whole, where the 32-bit n would have wrapped.
    case kUnitMilliseconds: return bAddMsInCalendar(pValue, nCount) ? kUnitOk : kUnitTimeNotApplied;
    default: return bAddMsInCalendar(pValue, int64_t(n) * kMsPerUnit[nUnit]) ? kUnitOk : kUnitTimeNotApplied;
  }
}

int nDurationAddUnit(int64_t* pDuration, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  int64_t nMs = 0;
  if (nUnit == kUnitDuration) {
    const int nResult = nDurationAmount(pAmount, nFactor, &nMs);
    if (nResult) return nResult;
  } else if ((nUnit >= kUnitDays && nUnit <= kUnitMilliseconds) || nUnit == kUnitDurationMs) {
    // Unlike the date forms, a duration converts its amount to 64 bits.
    int64_t nCount = nFactor;
    if (pAmount) {
      int64_t nAmount = 0;
      const int nResult = nAmountAs(*pAmount, kTypeInt64, &nAmount);
      if (nResult) return nResult;
      nCount = nAmount * nFactor;
    }
    // These two units are milliseconds already and skip the table, for which kUnitDurationMs (32)
    // would be far out of range. The others are cut to 32 bits before scaling, so their product
    // fits in 64 bits.
    const bool bWholeCount = nUnit == kUnitMilliseconds || nUnit == kUnitDurationMs;
    nMs = bWholeCount ? nCount : int64_t(nLow32(nCount)) * kMsPerUnit[nUnit];
  } else if (nUnit >= kUnitRealDays && nUnit <= kUnitRealSeconds) {
    double dAmount = 1.0;
    if (pAmount) {
      const int nResult = nAmountAs(*pAmount, kTypeReal64, &dAmount);
      if (nResult) return nResult;
    }
    // A real amount of 1.5 hours with factor -1 gives 1.5 * -1 * 3600000 = -5400000 ms; a fraction
    // of a millisecond is dropped toward zero.
    nMs = int64_t(dAmount * double(nFactor) * kRealMsPerUnit[nUnit - kUnitRealDays]);
  } else {
    return kUnitNotAccepted;
  }
  DurationAddMs(pDuration, nMs);
  return kUnitOk;
}

int nTimeTextAddUnit(char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  return nTimeTextAdd(pText, nUnit, pAmount, nFactor);
}
int nTimeTextAddUnit(char16_t* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  return nTimeTextAdd(pText, nUnit, pAmount, nFactor);
}
int nDateTextAddUnit(char* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  return nDateTextAdd(pText, nUnit, pAmount, nFactor);
}
int nDateTextAddUnit(char16_t* pText, int32_t nUnit, const CTypedValue* pAmount, int64_t nFactor) noexcept {
  return nDateTextAdd(pText, nUnit, pAmount, nFactor);
}

bool bTimeTextAddMs(char* pText, int64_t nMs) noexcept { return AddMsToTimeText(pText, nMs) != 0; }
bool bTimeTextAddMs(char16_t* pText, int64_t nMs) noexcept { return AddMsToWideTimeText(pText, nMs) != 0; }

bool bDateTextAddYears(char* pText, int32_t n) noexcept { return bApplyToDateText(pText, bDateAddYears, n, 8); }
bool bDateTextAddYears(char16_t* pText, int32_t n) noexcept { return bApplyToDateText(pText, bDateAddYears, n, 8); }
bool bDateTextAddMonths(char* pText, int32_t n) noexcept { return bApplyToDateText(pText, bDateAddMonths, n, 8); }
bool bDateTextAddMonths(char16_t* pText, int32_t n) noexcept {
  return bApplyToDateText(pText, bDateAddMonths, n, 8);
}
bool bDateTextAddDays(char* pText, int32_t n, uint32_t nCount) noexcept {
  return bApplyToDateText(pText, bDateAddDays, n, nCount);
}
bool bDateTextAddDays(char16_t* pText, int32_t n, uint32_t nCount) noexcept {
  return bApplyToDateText(pText, bDateAddDays, n, nCount);
}

int nReportArithmeticCode(int nCode, uint32_t nErrorNumber, const char16_t* pszParameter,
                          const CTypedValue* pSource, uint16_t nDestinationType, CXError* pError) noexcept {
  // Warnings pass as success here, as they do in nAmountAs.
  if (!IsFailure(nCode)) return 1;
  switch (nCode) {
    case kUnitNotAccepted: SetVmError(pError, nErrorNumber, pszParameter ? pszParameter : u""); break;
    case kUnitDateOutOfRange: SetVmError(pError, kErrTimeArithmetic); break;
    case kUnitTimeNotApplied: SetVmError(pError, kErrDateArithmetic); break;
    case kResultByteOutOfRange: SetVmError(pError, kErrPartOutOfRange); break;
    default:
      // Without a source value, the failure is reported with source type 0.
      ReportConversionFailure(pError, pSource ? pSource->nType() : uint16_t(0), nDestinationType, 93);
      break;
  }
  return 0;
}
