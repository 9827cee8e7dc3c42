/*
 * Adds amounts to dates, times, date-times and durations directly in their storage. nAddToPart
 * picks a helper by the value's code, refuses parts the value does not have, and turns hours and
 * smaller units into milliseconds; nAddMsToValue starts from milliseconds and ends in the same
 * helpers. A helper that can fail works on a local copy and writes it back only after the
 * arithmetic succeeded, so a refused addition leaves the stored value as it was.
 */
#include "vm/variables/storage/PartArithmetic.h"

#include <cstring>

#include "common/datetime/DateTime.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/dateunits/DateUnits.h"

namespace {

constexpr int64_t kMsPerUnit[] = {3600000, 60000, 1000, 1};  // hour, minute, second, millisecond

// Digit texts of dates and times as 8-bit text, whatever their storage width.
bool bIsWide(uint16_t nCode) { return nCode == kTypeDateText || nCode == kTypeTimeText; }

// Gives n 8-bit characters and a terminator, so pOut needs n + 1 bytes: 9 for a date, 10 for a
// time. The digit test comes before the narrowing: U+0131 cut to 8 bits would read as '1', but
// here it becomes '?'.
void LoadDigits(const void* pStorage, uint16_t nCode, char* pOut, int n) {
  for (int i = 0; i < n; ++i) {
    char16_t c = 0;
    if (bIsWide(nCode)) std::memcpy(&c, static_cast<const uint8_t*>(pStorage) + 2 * i, 2);
    else c = static_cast<const uint8_t*>(pStorage)[i];
    pOut[i] = c >= u'0' && c <= u'9' ? char(c) : '?';
  }
  pOut[n] = 0;
}

void StoreDigits(void* pStorage, uint16_t nCode, const char* pDigits, int n) {
  for (int i = 0; i < n; ++i) {
    if (bIsWide(nCode)) {
      char16_t c = char16_t(pDigits[i]);
      std::memcpy(static_cast<uint8_t*>(pStorage) + 2 * i, &c, 2);
    } else {
      static_cast<uint8_t*>(pStorage)[i] = uint8_t(pDigits[i]);
    }
  }
}

// Years, months and days are added by the date text arithmetic, on the
// digits as 8-bit text.
int nAddToDateText(void* pStorage, uint16_t nCode, int32_t nPart, int64_t nAmount) {
  if (nPart > kPartDay) return kResultNotSupported;
  // The amount goes on as a 32-bit number. One that does not survive the cast, such as 3000000000,
  // is answered as an invalid date rather than added as a different number.
  if (nAmount != int32_t(nAmount)) return kResultInvalidDate;
  char digits[9];
  LoadDigits(pStorage, nCode, digits, 8);
  const int32_t n = int32_t(nAmount);
  const bool bDone = nPart == kPartYear    ? bDateTextAddYears(digits, n)
                     : nPart == kPartMonth ? bDateTextAddMonths(digits, n)
                                           : bDateTextAddDays(digits, n, 8);
  if (!bDone) return kResultInvalidDate;
  StoreDigits(pStorage, nCode, digits, 8);
  return kResultOk;
}

int nAddMsToTimeText(void* pStorage, uint16_t nCode, int64_t nMs) {
  char digits[10];
  LoadDigits(pStorage, nCode, digits, 9);
  // A '?' left by LoadDigits marks a character that was no digit; it is refused before the time
  // arithmetic runs.
  if (std::strchr(digits, '?') || !bTimeTextAddMs(digits, nMs)) return kResultInvalidDate;
  StoreDigits(pStorage, nCode, digits, 9);
  return kResultOk;
}

// The memcpy in and out means the storage needs no particular alignment. Days and larger parts
// change only the date half, while hours and smaller go through DateTimeAddMs on the whole value.
int nAddToDateTime(void* pStorage, int32_t nPart, int64_t nAmount) {
  SDateTime value;
  std::memcpy(&value, pStorage, sizeof value);
  bool bDone;
  if (nPart <= kPartDay) {
    if (nAmount != int32_t(nAmount)) return kResultInvalidDate;
    int32_t n = int32_t(nAmount);
    bDone = nPart == kPartYear ? bDateValueAddYears(&value.date, n)
            : nPart == kPartMonth ? bDateValueAddMonths(&value.date, n)
                                  : bDateValueAddDays(&value.date, n);
  } else {
    bDone = DateTimeAddMs(&value, nAmount * kMsPerUnit[nPart - kPartHour]);
  }
  if (!bDone) return kResultInvalidDate;
  std::memcpy(pStorage, &value, sizeof value);
  return kResultOk;
}

// Units of a duration's parts: 2 or 28 a day, 3 or 29 an hour, 4 or 30 a
// minute, 5 or 31 a second, 6 or 32 a millisecond; 0 for no such part.
int64_t nDurationUnit(int32_t nPart) {
  // Brings the second numbering onto the first: 29 becomes 3, the hour, which is entry 0 of
  // kMsPerUnit. Years and months end at 0, which nAddToPart answers as not supported.
  if (nPart >= 28 && nPart <= 32) nPart -= 26;
  if (nPart == kPartDay) return kMsPerDay;
  if (nPart >= kPartHour && nPart <= kPartMillisecond) return kMsPerUnit[nPart - kPartHour];
  return 0;
}

}  // namespace

int nAddToPart(void* pStorage, uint16_t nCode, int32_t nPart, int64_t nAmount) noexcept {
  switch (nCode) {
    case kTypeDateText: case kTypeAnsiDateText:
      return nAddToDateText(pStorage, nCode, nPart, nAmount);
    case kTypeTimeText: case kTypeAnsiTimeText:
      // The range test also keeps the table index within 0 to 3. Adding 90 minutes (part 4)
      // becomes 90 * 60000 = 5400000 milliseconds.
      if (nPart < kPartHour || nPart > kPartMillisecond) return kResultNotSupported;
      return nAddMsToTimeText(pStorage, nCode, nAmount * kMsPerUnit[nPart - kPartHour]);
    case kTypeDateTime:
      if (nPart < kPartYear || nPart > kPartMillisecond) return kResultNotSupported;
      return nAddToDateTime(pStorage, nPart, nAmount);
    case kTypeDuration: {
      int64_t nUnit = nDurationUnit(nPart);
      if (!nUnit) return kResultNotSupported;
      return nAddMsToValue(pStorage, nCode, nAmount * nUnit);
    }
    default:
      return kResultNotSupported;
  }
}

int nAddMsToValue(void* pStorage, uint16_t nCode, int64_t nMs) noexcept {
  switch (nCode) {
    case kTypeDateTime: return nAddToDateTime(pStorage, kPartMillisecond, nMs);
    case kTypeTimeText: case kTypeAnsiTimeText: return nAddMsToTimeText(pStorage, nCode, nMs);
    // A date holds whole days only, and the division drops the rest towards zero: 36 hours add one
    // day, and minus 36 hours take one away.
    case kTypeDateText: case kTypeAnsiDateText: return nAddToDateText(pStorage, nCode, kPartDay, nMs / kMsPerDay);
    case kTypeDuration: {
      int64_t nValue;
      std::memcpy(&nValue, pStorage, sizeof nValue);
      DurationAddMs(&nValue, nMs);
      std::memcpy(pStorage, &nValue, sizeof nValue);
      return kResultOk;
    }
    default:
      return kResultNotSupported;
  }
}
