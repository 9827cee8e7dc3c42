/*
 * Turns dates into running day numbers and weekdays, and copies year, month and day between an
 * eight-character compact date and a text laid out by a mask. Both copying routines walk the mask
 * from left to right with the same token tests, and treat a character that starts no token as a
 * literal. Tokens match in upper or lower case. Only DayNumber checks that a day exists in its
 * month; the copying routines move characters.
 */
#include "controls/masks/dates/CompactDates.h"

#include "common/datetime/DateTime.h"

namespace {

constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Setting bit 0x20 folds the case of ASCII letters. The length is tested at each character, so a
// position at or past the end of the mask simply does not match.
bool bAt(const std::u16string& mask, size_t i, const char16_t* token) {
  for (size_t k = 0; token[k]; ++k)
    if (i + k >= mask.size() || (mask[i + k] | 0x20) != (token[k] | 0x20)) return false;
  return true;
}

bool bYearToken(const std::u16string& mask, size_t i, size_t width) {
  const char16_t* four[] = {u"AAAA", u"YYYY"};
  const char16_t* two[] = {u"AA", u"YY"};
  for (const char16_t* token : width == 4 ? four : two)
    if (bAt(mask, i, token)) return true;
  return false;
}

bool bDayToken(const std::u16string& mask, size_t i) { return bAt(mask, i, u"JJ") || bAt(mask, i, u"DD"); }

int32_t nTwoDigits(const std::u16string& text) {
  int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

bool DayNumber(int32_t day, int32_t month, int32_t year, int32_t* number) noexcept {
  *number = 0;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > nDaysInMonth(month, year)) return false;
  const int64_t y = year - 1;
  // For 1 January 1800, y is 1799 and the sum is 656635 + 4 + 449 - 17 + 0 + 0 + 1 - 657071 = 1.
  int64_t n = 365 * y + y / 400 + y / 4 - y / 100 + kDaysBefore[month - 1] +
              ((month > 2 && bIsLeapYear(year)) ? 1 : 0) + day - 657071;
  if (year <= 1582 && month <= 11 && day <= 4) n += year / 400 - year / 100 + 10;
  *number = int32_t(n);
  return true;
}

// The second modulo keeps negative day numbers in range: -3 gives -1, then 6, a Saturday.
int32_t nDayOfWeek(int32_t dayNumber) noexcept { return ((dayNumber + 2) % 7 + 7) % 7; }

std::u16string FormatCompactDate(const std::u16string& compact, const std::u16string& mask) {
  const std::u16string date = (compact + u"00000000").substr(0, 8);
  std::u16string out;
  for (size_t i = 0; i < mask.size();) {
    // The four-letter year is tested first, because "AAAA" also begins with "AA" and would
    // otherwise come out as the short year twice.
    if (bYearToken(mask, i, 4)) out += date.substr(0, 4), i += 4;
    else if (bYearToken(mask, i, 2)) out += date.substr(2, 2), i += 2;
    else if (bAt(mask, i, u"MM")) out += date.substr(4, 2), i += 2;
    else if (bDayToken(mask, i)) out += date.substr(6, 2), i += 2;
    else out += mask[i++];
  }
  return out;
}

std::u16string ReadCompactDate(const std::u16string& text, const std::u16string& mask) {
  // A part without a token in the mask stays zero, so a mask of month and year alone gives the day
  // "00".
  std::u16string year = u"0000", month = u"00", day = u"00";
  size_t at = 0;
  for (size_t i = 0; i < mask.size();) {
    // Literals advance the position without looking at the text, so it can pass the end; the clamp
    // keeps the unsigned difference from wrapping.
    const size_t left = text.size() - std::min(at, text.size());
    if (bYearToken(mask, i, 4)) {
      if (left < 4) return u"";
      year = text.substr(at, 4), at += 4, i += 4;
    } else if (bYearToken(mask, i, 2)) {
      if (i + 2 < mask.size() && (mask[i + 2] | 0x20) == u'a') {
        ++i, ++at;  // a third 'A': the stretch is no two-digit year
        continue;
      }
      if (left < 2) return u"";
      const std::u16string two = text.substr(at, 2);
      const bool monthFollows = bAt(mask, i + 2, u"MM");
      const int32_t value = nTwoDigits(two);
      if (!monthFollows && (value < 0 || value >= 100)) return u"";
      year = (value >= 0 && value <= 50 ? u"20" : u"19") + two;
      at += 2, i += 2;
    } else if (bAt(mask, i, u"MM")) {
      if (left < 2) return u"";
      month = text.substr(at, 2), at += 2, i += 2;
    } else if (bDayToken(mask, i)) {
      if (left < 2 || nTwoDigits(text.substr(at, 2)) == 0) return u"";
      day = text.substr(at, 2), at += 2, i += 2;
    } else {
      ++at, ++i;
    }
  }
  return year + month + day;
}
