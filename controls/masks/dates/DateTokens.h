#pragma once
// The tokens of date and time masks ("JJ/MM/AAAA", "HH:mm", "Jjjj J Mmmm")
// and the parts that formatting and parsing exchange.
#include <cstdint>
#include <string>
#include <vector>

// Year, month, day of week (0 Sunday), day, hour, minute, second,
// millisecond; kAbsent marks a part that is not there.
struct DateParts {
  static constexpr uint16_t kAbsent = 0xFFFF;
  uint16_t year = kAbsent, month = kAbsent, dayOfWeek = kAbsent, day = kAbsent;
  uint16_t hour = kAbsent, minute = kAbsent, second = kAbsent, millisecond = kAbsent;
};

enum DateTokenCode : int32_t {
  kTokLiteral = 1,
  kTokDay = 2, kTokDay2 = 3, kTokDayLetter = 4,
  kTokDayNameFirst = 5, kTokDayNameLast = 10,
  kTokMonth = 11, kTokMonth2 = 12,
  kTokMonthNameFirst = 13, kTokMonthNameLast = 18,
  kTokYear2 = 19, kTokYear4 = 20,
  kTokHour2 = 21, kTokHour = 22, kTokMinute = 23, kTokSecond = 24, kTokHundredths = 25, kTokMillis = 26,
  kTokDesignator = 27,
  kTokLeftOut = 28,
};

struct DateToken {
  int32_t code;
  int32_t width;
  size_t start, length;  // where the token stands in the mask
  char16_t literal;      // the character of a literal
};

// Which token rows a mask is read with.
enum class DateRows { kDate, kTime, kAll };

bool bIsDateTimeStorageMask(const std::u16string& mask) noexcept;
DateRows RowsFor(int32_t mode, const std::u16string& storageMask) noexcept;
// The tokens of a mask. For editing, literals outside the stretch between
// editable tokens, day names and "L" are left out (code 28, width 0), "J"
// and "M" become two-digit tokens and a month name becomes "MM" unless a
// numeric month follows it.
std::vector<DateToken> ReadDateTokens(const std::u16string& mask, DateRows rows, bool forEdit);
// The mask shows a morning or afternoon designator.
bool bHasDesignator(const std::u16string& mask) noexcept;
inline bool bIsDayName(int32_t code) { return code >= kTokDayNameFirst && code <= kTokDayNameLast; }
inline bool bIsMonthName(int32_t code) { return code >= kTokMonthNameFirst && code <= kTokMonthNameLast; }
