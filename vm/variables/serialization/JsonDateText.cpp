/*
 * Parses a date, a time or both from the front of a view that shrinks as each part is consumed.
 * Each form must use up the whole text, so leftover characters make it fail. Dates and times alone
 * are rebuilt as digit strings and converted by the typed value, while a date-time is copied in as
 * a packed structure.
 */
#include "vm/variables/serialization/JsonDateText.h"

#include <cstring>

#include "common/datetime/DateTime.h"
#include "common/values/CTypedValue.h"

namespace {

// n decimal digits at the front of the text, consumed.
bool bDigits(std::u16string_view& text, size_t n, uint32_t* pValue) {
  // On failure neither the text nor *pValue changes.
  if (text.size() < n) return false;
  uint32_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    value = value * 10 + uint32_t(text[i] - u'0');
  }
  *pValue = value;
  text.remove_prefix(n);
  return true;
}

bool bSeparator(std::u16string_view& text, char16_t c) {
  if (text.empty() || text[0] != c) return false;
  text.remove_prefix(1);
  return true;
}

bool bDate(std::u16string_view& text, SPackedDate* pDate) {
  uint32_t year = 0, month = 0, day = 0;
  if (!bDigits(text, 4, &year) || !bSeparator(text, u'-') || !bDigits(text, 2, &month) || !bSeparator(text, u'-') ||
      !bDigits(text, 2, &day) || !bIsValidDate(int32_t(day), int32_t(month), int32_t(year)))
    return false;
  *pDate = SPackedDate{uint8_t(day), uint8_t(month), uint16_t(year)};
  return true;
}

bool bTime(std::u16string_view& text, uint32_t* pMs) {
  uint32_t hours = 0, minutes = 0, seconds = 0, millis = 0;
  if (!bDigits(text, 2, &hours) || !bSeparator(text, u':') || !bDigits(text, 2, &minutes) ||
      !bSeparator(text, u':') || !bDigits(text, 2, &seconds))
    return false;
  // A point must be followed by three digits. In "12:00:00.1234" the final 4 stays in the text,
  // and the caller's test for an empty rest refuses it.
  if (bSeparator(text, u'.') && !bDigits(text, 3, &millis)) return false;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  *pMs = ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
  return true;
}

// The value as n decimal digits, leading zeros kept.
void PutNumber(char16_t* pOut, uint32_t value, int n) {
  for (int i = n - 1; i >= 0; --i, value /= 10) pOut[i] = char16_t(u'0' + value % 10);
}

// The digits of a date text or a time text, as the value system holds them.
void SetDigits(CTypedValue* pOut, const char16_t* pszDigits, uint16_t nCode) {
  pOut->SetString(pszDigits);
  pOut->nConvert(nCode, 0, nullptr);
}

}  // namespace

bool bParseJsonDateText(std::u16string_view text, CTypedValue* pOut) noexcept {
  SDateTime moment{};
  // At most nine digits are written, so the zeros left over end the string.
  char16_t digits[12] = {};
  // A colon in third place marks a time, since a date has a year digit there.
  if (text.size() >= 3 && text[2] == u':') {
    if (!bTime(text, &moment.nTimeMs) || !text.empty()) return false;
    const uint32_t ms = moment.nTimeMs;
    // "12:34:56.789" is 45296789 ms, which gives the digits 123456789.
    PutNumber(digits, ms / 3600000, 2);
    PutNumber(digits + 2, ms / 60000 % 60, 2);
    PutNumber(digits + 4, ms / 1000 % 60, 2);
    PutNumber(digits + 6, ms % 1000, 3);
    SetDigits(pOut, digits, kTypeTimeText);
    // SetDigits reports no failure, so the resulting type shows whether the conversion worked.
    return pOut->nLowType() == kTypeTimeText;
  }
  if (!bDate(text, &moment.date)) return false;
  if (text.empty()) {
    PutNumber(digits, moment.date.nYear, 4);
    PutNumber(digits + 4, moment.date.nMonth, 2);
    PutNumber(digits + 6, moment.date.nDay, 2);
    SetDigits(pOut, digits, kTypeDateText);
    return pOut->nLowType() == kTypeDateText;
  }
  // The T must be followed by a complete time.
  if (!bSeparator(text, u'T') || !bTime(text, &moment.nTimeMs) || !text.empty()) return false;
  pOut->SetType(kTypeDateTime);
  std::memcpy(pOut->pData(), &moment, sizeof moment);
  return true;
}
