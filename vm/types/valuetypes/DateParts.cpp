/*
 * Reads and changes single parts of date, time, date-time and duration values directly in their
 * storage bytes, choosing a routine by type code. Digit texts are copied to an aligned buffer,
 * worked on and copied back; date-times and durations are loaded, changed and stored whole. The
 * two entry points for parts check the part number first, and the helpers index their tables by
 * that number relying on the check. Date-time halves travel as digit entries, and durations
 * measured in one unit go through decimal numbers. One process-wide option changes how a duration
 * part is written.
 */
#include "vm/types/valuetypes/DateParts.h"

#include "common/bytebuffer/LittleEndian.h"

#include <atomic>
#include <cstring>

#include "common/datetime/DateText.h"
#include "common/datetime/DateTime.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Shared by all threads and all durations; it affects writing only, never reading.
std::atomic<bool> gbDurationPartOption{false};

constexpr int64_t kMsPerHour = 3600000;
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kMsPerSecond = 1000;


// A digit text copied out of the storage, so that it may be worked on
// aligned; a text filling its room still ends.
template <class Char>
struct SDigits {
  // The longest text loaded is 10 characters, nine time digits and the 0, so the last element
  // stays 0 even if the stored text has lost its own end.
  Char text[11] = {};
  void Load(const uint8_t* p, size_t n) { std::memcpy(text, p, n * sizeof(Char)); }
  void Save(uint8_t* p, size_t n) const { std::memcpy(p, text, n * sizeof(Char)); }
};

// These overloads on the character type let one template serve both the wide and the 8-bit texts.
int32_t nDigitsValue(const char16_t* p, int32_t nStart, int32_t n, bool bShort) {
  return nSubstringToInt(p, nStart, n, bShort);
}
int32_t nDigitsValue(const char* p, int32_t nStart, int32_t n, bool bShort) {
  return nSubstringToIntAnsi(p, nStart, n, bShort);
}
void WriteDate(char16_t* p, int32_t y, int32_t m, int32_t d) { FormatDateDigits(p, y, m, d, 8); }
void WriteDate(char* p, int32_t y, int32_t m, int32_t d) { FormatDateDigitsA(p, y, m, d, 8); }
void WriteTimeField(char16_t* p, int32_t nPosition, int32_t n, int32_t v) { SetTimeTextFieldW(p, nPosition, n, v); }
void WriteTimeField(char* p, int32_t nPosition, int32_t n, int32_t v) { SetTimeTextField(p, nPosition, n, v); }

struct SRange {
  int32_t nMinimum;
  int32_t nMaximum;
};
// Indexed by part number 0 to 6, both limits included. The day limit is 31 whatever the month; the
// fit to the month is left to the write routines. Durations do not use this table.
constexpr SRange kRanges[7] = {{1, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}, {0, 999}};

// Date and time ranges; the time parts are tested unsigned, so negative values fail.
bool bInRange(int32_t nProperty, int32_t nValue) {
  const SRange& r = kRanges[nProperty];
  if (nProperty >= kPartHour) return static_cast<uint32_t>(nValue) <= static_cast<uint32_t>(r.nMaximum);
  return nValue >= r.nMinimum && nValue <= r.nMaximum;
}

bool bIsDatePart(int32_t nProperty) { return nProperty <= kPartDay; }

template <class Char>
bool bReadDateText(int32_t nProperty, const uint8_t* pStorage, int32_t* pOut) {
  if (!bIsDatePart(nProperty)) return false;
  SDigits<Char> d;
  // Eight digits and the closing 0, counted in characters: 18 bytes for wide text, 9 for 8-bit
  // text.
  d.Load(pStorage, 9);
  // Offsets of year, month and day: in 20240315 the month is the two digits at 4, giving 3.
  constexpr int32_t kStart[3] = {0, 4, 6};
  *pOut = nDigitsValue(d.text, kStart[nProperty], nProperty == kPartYear ? 4 : 2, false);
  return true;
}

template <class Char>
bool bReadTimeText(int32_t nProperty, const uint8_t* pStorage, int32_t* pOut) {
  if (bIsDatePart(nProperty)) return false;
  SDigits<Char> d;
  d.Load(pStorage, 10);
  // Hour, minute and second are two digits at 0, 2 and 4; field 3, the milliseconds, is three
  // digits at 6. In 130509250 field 1 reads 05 and field 3 reads 250.
  const int32_t nField = nProperty - kPartHour;
  *pOut = nDigitsValue(d.text, nField * 2, nField == 3 ? 3 : 2, nField == 3);
  return true;
}

bool bReadDateTime(int32_t nProperty, const uint8_t* pStorage, int32_t* pOut) {
  const SDateTime v = LoadValue<SDateTime>(pStorage);
  const uint32_t ms = v.nTimeMs;
  switch (nProperty) {
    case kPartYear: *pOut = v.date.nYear; break;
    case kPartMonth: *pOut = v.date.nMonth; break;
    case kPartDay: *pOut = v.date.nDay; break;
    // Each part is what remains after the larger unit, divided by its own: 3723004 ms gives 1
    // hour, 123004 / 60000 = 2 minutes, 3004 / 1000 = 3 seconds and 4 ms.
    case kPartHour: *pOut = static_cast<int32_t>(ms / kMsPerHour); break;
    case kPartMinute: *pOut = static_cast<int32_t>(ms % kMsPerHour / kMsPerMinute); break;
    case kPartSecond: *pOut = static_cast<int32_t>(ms % kMsPerMinute / kMsPerSecond); break;
    default: *pOut = static_cast<int32_t>(ms % kMsPerSecond); break;
  }
  return true;
}

bool bReadDuration(int32_t nProperty, const uint8_t* pStorage, int32_t* pOut) {
  // Days are not limited to a month, and a duration has no year or month part, so those two end in
  // false. Division truncates toward zero, so for -1500 ms the millisecond part is -500.
  const int64_t d = LoadValue<int64_t>(pStorage);
  switch (nProperty) {
    case kPartDay: *pOut = static_cast<int32_t>(d / kMsPerDay); return true;
    case kPartHour: *pOut = nGetHourOfDay(d); return true;
    case kPartMinute: *pOut = nGetMinuteOfHour(d); return true;
    case kPartSecond: *pOut = nGetSecondOfMinute(d); return true;
    case kPartMillisecond: *pOut = static_cast<int32_t>(d % kMsPerSecond); return true;
    default: return false;
  }
}

template <class Char>
bool bWriteDateText(int32_t nProperty, uint8_t* pStorage, int32_t nValue) {
  if (!bIsDatePart(nProperty)) return false;
  SDigits<Char> d;
  d.Load(pStorage, 9);
  // All three parts are read because the text is rewritten whole; the assignment below then
  // replaces just the chosen one. The day goes through nClampDayOfMonth with the new month and
  // year, since a 31 kept from January may not exist in the month just set.
  int32_t y = nDigitsValue(d.text, 0, 4, false);
  int32_t m = nDigitsValue(d.text, 4, 2, false);
  int32_t day = nDigitsValue(d.text, 6, 2, false);
  (nProperty == kPartYear ? y : nProperty == kPartMonth ? m : day) = nValue;
  WriteDate(d.text, y, m, nClampDayOfMonth(day, m, y));
  d.Save(pStorage, 9);
  return true;
}

template <class Char>
bool bWriteTimeText(int32_t nProperty, uint8_t* pStorage, int32_t nValue) {
  if (bIsDatePart(nProperty)) return false;
  SDigits<Char> d;
  d.Load(pStorage, 10);
  const int32_t nField = nProperty - kPartHour;
  // Only this field's digits are replaced; the others go back to storage as they were loaded.
  WriteTimeField(d.text, nField * 2, nField == 3 ? 3 : 2, nValue);
  d.Save(pStorage, 10);
  return true;
}

bool bWriteDateTime(int32_t nProperty, uint8_t* pStorage, int32_t nValue) {
  SDateTime v = LoadValue<SDateTime>(pStorage);
  // The order must follow the part numbers, as the part number is the index. bSetValuePart has
  // already limited it to 0 to 6.
  bool (*const kSetters[7])(SDateTime*, int32_t) noexcept = {bSetDateYear,   bSetDateMonth,  bSetDateDay,
                                                             bSetTimeHour,   bSetTimeMinute, bSetTimeSecond,
                                                             bSetTimeMillisecond};
  kSetters[nProperty](&v, nValue);
  StoreValue(pStorage, v);
  return true;
}

// The sum of a duration's kept parts and its new one, in two's complement:
// a damaged duration near the limits wraps instead of overflowing.
int64_t nDurationSum(int64_t nAbove, int64_t nBelow, int64_t nPart) {
  return static_cast<int64_t>(static_cast<uint64_t>(nAbove) + static_cast<uint64_t>(nBelow) +
                              static_cast<uint64_t>(nPart));
}

bool bWriteDuration(int32_t nProperty, uint8_t* pStorage, int32_t nValue) {
  const int64_t d = LoadValue<int64_t>(pStorage);
  const int64_t n = nValue;
  // The new duration is what lies above the unit, what lies below it, and the new part. Take
  // 93784005 ms (1 day 2:03:04.005) and set the hour to 5: 86400000 + 184005 + 18000000 =
  // 104584005. With the option set the part above is dropped, so the result is 18184005, five
  // hours in total.
  const bool bTotal = bDurationPartOption();
  int64_t result;
  switch (nProperty) {
    // No unit lies above the day, so the option makes no difference here.
    case kPartDay: result = nDurationSum(0, d % kMsPerDay, n * kMsPerDay); break;
    case kPartHour: result = nDurationSum(bTotal ? 0 : d / kMsPerDay * kMsPerDay, d % kMsPerHour, n * kMsPerHour); break;
    case kPartMinute:
      result = nDurationSum(bTotal ? 0 : d / kMsPerHour * kMsPerHour, d % kMsPerMinute, n * kMsPerMinute);
      break;
    case kPartSecond:
      result = nDurationSum(bTotal ? 0 : d / kMsPerMinute * kMsPerMinute, d % kMsPerSecond, n * kMsPerSecond);
      break;
    case kPartMillisecond: result = nDurationSum(bTotal ? 0 : d / kMsPerSecond * kMsPerSecond, 0, n); break;
    default: return false;
  }
  StoreValue(pStorage, result);
  return true;
}

// Fills from the last digit backwards, so short numbers get leading zeros: 90500000 in 9 digits
// becomes 090500000. With at most 9 digits the tenth character stays 0 and ends the text.
void WriteDigits(CStackEntry* pOut, uint16_t nCode, uint32_t nValue, int nDigits) {
  char16_t text[10] = {};
  for (int i = nDigits - 1; i >= 0; --i, nValue /= 10) text[i] = char16_t(u'0' + nValue % 10);
  pOut->SetRaw(nCode, text, sizeof text, 0);
}

// The flag is only ever cleared, so the caller must set it to true first. After a bad character
// the number is meaningless, but the unsigned arithmetic merely wraps.
uint32_t nReadDigits(const CStackEntry& entry, int nDigits, bool* pbValid) {
  uint32_t n = 0;
  for (int i = 0; i < nDigits; ++i) {
    char16_t c = entry.Get<char16_t>(2 * i);
    if (c < u'0' || c > u'9') *pbValid = false;
    n = n * 10 + uint32_t(c - u'0');
  }
  return n;
}

// Any number not listed is taken as seconds, so callers must pass one of the four unit properties.
int64_t nUnitMs(int32_t nProperty) {
  switch (nProperty) {
    case kPartInDays: return kMsPerDay;
    case kPartInHours: return kMsPerHour;
    case kPartInMinutes: return kMsPerMinute;
    default: return kMsPerSecond;
  }
}

}  // namespace

// Relaxed order is enough because no other data is published through this flag.
void SetDurationPartOption(bool bSet) noexcept { gbDurationPartOption.store(bSet, std::memory_order_relaxed); }
bool bDurationPartOption() noexcept { return gbDurationPartOption.load(std::memory_order_relaxed); }

bool bGetValuePart(int32_t nProperty, const CValueType& type, const uint8_t* pStorage, CStackEntry* pOut,
                   CXError* pError) noexcept {
  int32_t nValue = 0;
  bool bDone = false;
  if (nProperty >= kPartYear && nProperty <= kPartMillisecond) {
    // Clearing bit 0x0100 makes a code with that bit behave like the plain one: 0x011a is handled
    // as 26.
    switch (type.nCode() & 0xfeff) {
      case 24: bDone = bReadDateText<char16_t>(nProperty, pStorage, &nValue); break;
      case 128: bDone = bReadDateText<char>(nProperty, pStorage, &nValue); break;
      case 25: bDone = bReadTimeText<char16_t>(nProperty, pStorage, &nValue); break;
      case 129: bDone = bReadTimeText<char>(nProperty, pStorage, &nValue); break;
      case 26: bDone = bReadDateTime(nProperty, pStorage, &nValue); break;
      case 27: bDone = bReadDuration(nProperty, pStorage, &nValue); break;
      default: break;
    }
  }
  // An unknown part, a type without parts and a part the type lacks all end here, with pOut
  // untouched.
  if (!bDone) {
    ReportPropertyRefused(pError, nProperty, type);
    return false;
  }
  pOut->SetInt32(nValue);
  return true;
}

bool bSetValuePart(int32_t nProperty, const CValueType& type, uint8_t* pStorage, int32_t nValue,
                   CXError* pError) noexcept {
  const uint16_t nCode = type.nCode() & 0xfeff;
  const bool bKnown = nProperty >= kPartYear && nProperty <= kPartMillisecond;
  const bool bDate = bKnown && bIsDatePart(nProperty);
  // Which codes have the part: dates the date parts, times the time parts,
  // date-times all, durations the day and the time parts.
  const bool bAvailable = bKnown && (nCode == 26 || ((nCode == 24 || nCode == 128) && bDate) ||
                                     ((nCode == 25 || nCode == 129 || nCode == 27) && !bDate) ||
                                     (nCode == 27 && nProperty == kPartDay));
  // This must come before the range check, which indexes kRanges by the part number: a property
  // such as 9 is turned away here.
  if (!bAvailable) {
    ReportPropertyRefused(pError, nProperty, type);
    return false;
  }
  // Durations accept any 32-bit value and carry it over: 90 minutes written into a zero duration
  // make 1 hour 30.
  if (nCode != 27 && !bInRange(nProperty, nValue)) {
    ReportPropertyRange(pError, nProperty, nValue, kRanges[nProperty].nMinimum, kRanges[nProperty].nMaximum);
    return false;
  }
  switch (nCode) {
    case 24: return bWriteDateText<char16_t>(nProperty, pStorage, nValue);
    case 128: return bWriteDateText<char>(nProperty, pStorage, nValue);
    case 25: return bWriteTimeText<char16_t>(nProperty, pStorage, nValue);
    case 129: return bWriteTimeText<char>(nProperty, pStorage, nValue);
    case 26: return bWriteDateTime(nProperty, pStorage, nValue);
    // Only code 27 can get here, since the availability check let no other code through.
    default: return bWriteDuration(nProperty, pStorage, nValue);
  }
}

void GetDateTimeHalf(bool bDate, const uint8_t* pStorage, CStackEntry* pOut) noexcept {
  const SDateTime dt = LoadValue<SDateTime>(pStorage);
  if (bDate) {
    // Packs the date into one decimal number: 2024, 3, 15 gives 20240315.
    WriteDigits(pOut, kTypeDateText, dt.date.nYear * 10000u + dt.date.nMonth * 100u + dt.date.nDay, 8);
    return;
  }
  const uint32_t ms = dt.nTimeMs;
  // Same packing for HHMMSSmmm: 47109250 ms gives 13, 5, 9 and 250, hence 130509250.
  WriteDigits(pOut, kTypeTimeText, ms / 3600000 * 10000000 + ms / 60000 % 60 * 100000 + ms / 1000 % 60 * 1000 + ms % 1000,
              9);
}

bool bSetDateTimeHalf(bool bDate, uint8_t* pStorage, const CStackEntry& value) noexcept {
  // The whole date-time is loaded so that the half not being set is stored back unchanged.
  SDateTime dt = LoadValue<SDateTime>(pStorage);
  bool bValid = true;
  if (bDate) {
    const uint32_t n = nReadDigits(value, 8, &bValid);
    const int32_t y = int32_t(n / 10000), m = int32_t(n / 100 % 100), d = int32_t(n % 100);
    // The date is tested only when all digits were good; a rejected dt is a local copy and is
    // simply dropped.
    bValid = bValid && bIsValidDate(d, m, y);
    dt.date = {uint8_t(d), uint8_t(m), uint16_t(y)};
  } else {
    const uint32_t n = nReadDigits(value, 9, &bValid);
    const uint32_t h = n / 10000000, mi = n / 100000 % 100, s = n / 1000 % 100, ms = n % 1000;
    // The milliseconds need no test, being a remainder of 1000. The other fields can reach 99, so
    // 24:00 or a minute of 60 is refused.
    bValid = bValid && h < 24 && mi < 60 && s < 60;
    dt.nTimeMs = ((h * 60 + mi) * 60 + s) * 1000 + ms;
  }
  if (bValid) StoreValue(pStorage, dt);
  return bValid;
}

CDecimal* pDurationInUnits(const uint8_t* pStorage, int32_t nProperty) noexcept {
  CDecimal* pValue = pDecimalFromInt64(LoadValue<int64_t>(pStorage));
  CDecimal* pUnit = pDecimalFromInt64(nUnitMs(nProperty));
  // The quotient keeps fractions: 5400000 ms in hours is 5400000 / 3600000 = 1.5. If either
  // operand could not be made the result is null. The caller owns the result; both operands are
  // released here.
  CDecimal* pResult = pValue && pUnit ? pDecimalQuotient(*pValue, *pUnit) : nullptr;
  pDecimalFactory()->Release(pValue);
  pDecimalFactory()->Release(pUnit);
  return pResult;
}

bool SetDurationInUnits(uint8_t* pStorage, const CDecimal& value, int32_t nProperty) noexcept {
  CDecimal* pUnit = pDecimalFromInt64(nUnitMs(nProperty));
  CDecimal* pProduct = pUnit ? pDecimalProduct(value, *pUnit) : nullptr;
  int64_t nMs = 0;
  // A fraction of a millisecond is dropped; an overflow fails.
  const bool bOk = pProduct && (pProduct->nToInt64(&nMs) & kDecimalOverflow) == 0;
  pDecimalFactory()->Release(pUnit);
  pDecimalFactory()->Release(pProduct);
  // On failure the old duration stays in place.
  if (bOk) StoreValue(pStorage, nMs);
  return bOk;
}

bool bGetValueName(const CValueType& type, const uint8_t* pStorage, CStackEntry* pOut, CXError* pError) noexcept {
  if ((type.nCode() & 0xfeff) != kTypeFont) {
    ReportPropertyRefused(pError, kPartName, type);
    return false;
  }
  CRefString name;
  // The storage holds a pointer to the record, not the record itself. A null pointer is no error:
  // the name is then an empty string.
  if (const auto* pRecord = LoadValue<const CFontDesc*>(pStorage)) {
    size_t n = 0;
    while (n < 32 && pRecord->szFace[n]) ++n;
    // The length is passed explicitly because a name that fills all 32 characters has no closing
    // 0. A failed assignment returns false without reporting through pError.
    if (IsFailure(name.nAssignWide(pRecord->szFace, static_cast<int32_t>(n)))) return false;
  }
  pOut->SetString(name);
  return true;
}
