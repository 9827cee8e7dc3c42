// Date records over arbitrary bytes taken as UTF-8 digit texts: parsing
// never fails, and a valid date after a prefix of digits has an ISO week.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/Utf8.h"
#include "sql/library/SqlDateRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  sql::CSqlDateRecord record;
  if (!record.bParse(text.c_str())) __builtin_trap();
  SDateTime stored{};
  record.StoreTo(&stored);
  sql::nDaysInMonthOfText(text.c_str());

  std::u16string digits;
  for (char16_t c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  if (record.bParseNextPrefix(digits.c_str())) {
    stored = SDateTime{};
    record.StoreTo(&stored);
    int32_t weekYear = 0, week = 0, weekday = 0;
    sql::nIsoWeek(stored, &weekYear, &week, &weekday);
    if (weekday < 1 || weekday > 7) __builtin_trap();
    const bool bValid = bIsValidDate(stored.date.nDay, stored.date.nMonth, stored.date.nYear) && stored.date.nYear > 1;
    if (bValid && (week < 1 || week > 53)) __builtin_trap();
    sql::nJulianDay(stored);
  }
  return 0;
}
