/*
 * Turns dates kept as "YYYYMMDD" texts into numbers and back, steps and limits them, and matches
 * them against holiday rules. Texts are split into year, month and day, computed on with the
 * common date functions, and rebuilt by MakeDateText, so a changed date again has eight digits.
 * Holiday checks run from bIsHoliday through nHolidayRuleDiffers to bMatchesHolidayRule, which
 * picks the kind of rule by its length. Easter rules share one cached Easter date per thread;
 * nothing else here outlives a call.
 */
#include "controls/standard/calendar/dates/DateTexts.h"

#include <algorithm>

#include "common/datetime/DateTime.h"
#include "common/strings/CRefString.h"
#include "controls/standard/calendar/dates/DayNumbers.h"
#include "platform/Clock.h"

namespace {

// The Gregorian calendar began during 1582, so 1583 is the first year whose Easter follows its
// rules; 9999 is the last year that four digits can hold.
constexpr int32_t kFirstGregorianEaster = 1583, kLastYear = 9999;

// Reads up to count digits starting at from. One non-digit makes the whole answer -1, while a text
// that ends early gives the number read so far, so "2024" asked for a month at 4 gives 0. Callers
// must therefore check the length themselves or reject 0.
int32_t nDigits(std::u16string_view text, size_t from, size_t count) noexcept {
  int32_t number = 0;
  for (size_t i = from; i < from + count && i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    number = number * 10 + (text[i] - u'0');
  }
  return number;
}

// Steps a valid date through the common calendar arithmetic; an invalid
// one is left as it is.
template <bool (*kStep)(int32_t*, int32_t*, int32_t*, int32_t) noexcept>
void Step(DateText& date, int32_t count) noexcept {
  // An empty text fails this test too, which is why no date stays no date.
  if (!bIsValidDateText(date)) return;
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(date, &year, &month, &day);
  // The result is written back only if the step succeeded and gave a valid date; otherwise the
  // caller keeps the old one.
  if (kStep(&day, &month, &year, count) && bIsValidDate(day, month, year)) date = MakeDateText(year, month, day);
}

}  // namespace

void SplitDateText(std::u16string_view date, int32_t* year, int32_t* month, int32_t* day) noexcept {
  *year = nDigits(date, 0, 4), *month = nDigits(date, 4, 2), *day = nDigits(date, 6, 2);
}

// Each part is written from its last digit backwards, so leading zeros come from the initial fill:
// 2024, 3, 7 gives "20240307". Negative parts become 0, and a month or day above 99 keeps only its
// last two digits; validity is not checked here.
DateText MakeDateText(int32_t year, int32_t month, int32_t day) {
  DateText text(8, u'0');
  const int32_t parts[] = {year, month, day};
  const size_t ends[] = {4, 6, 8}, widths[] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    int32_t number = std::clamp(parts[i], 0, 9999);
    for (size_t k = 0; k < widths[i]; ++k, number /= 10) text[ends[i] - 1 - k] = char16_t(u'0' + number % 10);
  }
  return text;
}

void DateTextToday(DateText& out) noexcept {
  const platform::SystemTime now = platform::CurrentLocalTime();
  out = MakeDateText(now.year, now.month, now.day);
  if (!bIsValidDateText(out)) out = u"19900101";
}

bool bIsValidDateText(std::u16string_view text) noexcept {
  // All eight characters are tested as digits at once, so the parts split off below cannot be -1.
  if (text.size() != 8 || nDigits(text, 0, 8) < 0) return false;
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(text, &year, &month, &day);
  return bIsValidDate(day, month, year);
}

// An invalid or empty bound sets no limit. The maximum is applied last and so wins if the bounds
// cross. An empty date sorts before every text and therefore becomes a valid minimum.
bool bClampDateText(DateText& date, std::u16string_view minimum, std::u16string_view maximum) noexcept {
  const DateText before = date;
  if (bIsValidDateText(minimum) && std::u16string_view(date) < minimum) date = minimum;
  if (bIsValidDateText(maximum) && std::u16string_view(date) > maximum) date = maximum;
  return date != before;
}

void DateTextAddDays(DateText& date, int32_t days) noexcept { Step<bDateAddDays>(date, days); }
void DateTextAddMonths(DateText& date, int32_t months) noexcept { Step<bDateAddMonths>(date, months); }
void DateTextAddYears(DateText& date, int32_t years) noexcept { Step<bDateAddYears>(date, years); }

int32_t nDaysInMonthOfDateText(std::u16string_view date) noexcept {
  const int32_t year = nDigits(date, 0, 4), month = nDigits(date, 4, 2);
  // Only year and month are needed, so "202402" is enough and gives 29. The length is tested
  // because nDigits accepts a short text.
  if (date.size() < 6 || month < 1 || month > 12 || year < 1) return 31;
  return nDaysInMonth(month, year);
}

int32_t nCompareDateText(std::u16string_view a, std::u16string_view b) noexcept {
  const int result = a.compare(b);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// An invalid date also answers 0, the same as Sunday, so validate first where the difference
// matters.
int32_t nDayOfWeekOfDateText(std::u16string_view date) noexcept {
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(date, &year, &month, &day);
  return bIsValidDate(day, month, year) ? nWeekdayOfDayNumber(nDayNumberOf(day, month, year)) : 0;
}

// The anonymous Gregorian computus on the year moved by a whole number of
// Easter cycles, so that every intermediate value stays positive.
void EasterSundayText(int32_t year, DateText& out) noexcept {
  out.clear();
  if (year < kFirstGregorianEaster || year > kLastYear) return;
  // The shift of 5700000 is a multiple of 19, 100 and 400, so it leaves the golden number and the
  // place in the century unchanged. For 2024, golden is 10, rest 24, h 4, l 5 and m 0; total is
  // 123, and 123 / 31 = 3 with 123 % 31 + 1 = 31 gives 31 March.
  const int32_t a = year + 5700000, b = a / 100, golden = a % 19, rest = a % 100;
  const int32_t h = (19 * golden + b - b / 4 - (b - (b + 8) / 25 + 1) / 3 + 15) % 30;
  const int32_t l = (32 + 2 * (b % 4) + 2 * (rest / 4) - h - rest % 4) % 7;
  const int32_t m = (golden + 11 * h + 22 * l) / 451;
  const int32_t total = h + l - 7 * m + 114;
  out = MakeDateText(year, total / 31, total % 31 + 1);
}

// A painted month asks for the same year's Easter once per cell and rule:
// the last year's answer is kept by each thread.
bool bIsEasterOffset(std::u16string_view date, int32_t year, int32_t offset) noexcept {
  thread_local int32_t cachedYear = 0;
  thread_local DateText cachedEaster;
  // Year 0 with an empty text is a consistent starting state, since year 0 has no Easter here. A
  // year out of range is cached as the empty text as well.
  if (year != cachedYear) {
    EasterSundayText(year, cachedEaster);
    cachedYear = year;
  }
  const DateText& easter = cachedEaster;
  DateText moved(date);
  if (easter.empty() || !bIsValidDateText(date)) return false;
  // The date is moved back by the offset and compared with Easter itself: for offset 39, 20240509
  // becomes 20240331 and matches. A negative offset moves it forward.
  DateTextAddDays(moved, -offset);
  return moved == easter;
}

bool bIsNthWeekdayOfMonth(std::u16string_view rule, std::u16string_view date) noexcept {
  if (rule.size() < 6 || !bIsValidDateText(date)) return false;
  // The characters at 2 and 4 are separators and are not checked. "05-2-0" means the second Sunday
  // in May and matches 20240512, because (12 - 1) / 7 + 1 is 2.
  const int32_t month = nDigits(rule, 0, 2), nth = nDigits(rule, 3, 1), weekday = nDigits(rule, 5, 1);
  int32_t year = 0, dateMonth = 0, day = 0;
  SplitDateText(date, &year, &dateMonth, &day);
  if (month != dateMonth || weekday != nDayOfWeekOfDateText(date)) return false;
  return nth == (day - 1) / 7 + 1;
}

bool bMatchesHolidayRule(std::u16string_view rule, std::u16string_view date) noexcept {
  if (rule == date) return true;
  // A rule of eight characters is a whole date and had its only chance in the comparison above.
  // The length test on the date also keeps substr below within range.
  if (rule.size() == 8 || date.size() < 8) return false;
  const int32_t year = nDigits(date, 0, 4);
  if (year <= 0) return false;
  if (rule.size() == 2 && rule[0] == u'@') {
    // Days from Easter Sunday for "@1" to "@5": the Sunday itself, Ascension Day, Whit Monday,
    // Good Friday and Easter Monday.
    constexpr int32_t kOffsets[] = {0, 39, 50, -2, 1};
    const int32_t which = rule[1] - u'1';
    return which >= 0 && which < 5 && bIsEasterOffset(date, year, kOffsets[which]);
  }
  if (rule.size() == 4) return rule == date.substr(4, 4);
  if (rule.size() == 6) return bIsNthWeekdayOfMonth(rule, date);
  return false;
}

// The arguments are in the opposite order to bMatchesHolidayRule; both are text views, so the
// compiler would not notice a swap.
int32_t nHolidayRuleDiffers(std::u16string_view date, std::u16string_view rule) noexcept {
  return bMatchesHolidayRule(rule, date) ? 0 : 1;
}

bool bIsHoliday(const std::vector<DateText>& rules, std::u16string_view date) noexcept {
  // Only the first eight characters count, so a date followed by a time still matches its rules.
  const std::u16string_view day = date.substr(0, std::min<size_t>(8, date.size()));
  return std::any_of(rules.begin(), rules.end(),
                     [day](const DateText& rule) { return nHolidayRuleDiffers(day, rule) == 0; });
}

void AppendWideText(CRefString* string, const char16_t* text) noexcept {
  if (!string || !text || !*text) return;
  string->nAppend(text, int32_t(std::char_traits<char16_t>::length(text)));
}
