/*
 * Shows a stored date as a text relative to now. FormatForDisplay reads the value and the clock,
 * nChooseText picks one of the texts by their distance, FillText puts the counts in, and the
 * result is then used as a date mask for the value itself. The texts come from one message, split
 * into lines by the constructor, and Attach lets the client replace them one by one.
 * FormatForDisplay leaves both moments and their differences in members for FillText, so one
 * object can't format two values at the same time.
 */
#include "controls/masks/dates/RelativeDateMask.h"

#include <cstdlib>

#include "common/datetime/DateTime.h"
#include "common/heapstrings/HeapString.h"
#include "controls/masks/dates/CompactDates.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "platform/Clock.h"

namespace {

constexpr int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
constexpr char16_t kFullMask[] = u"YYYYMMDDHHmmSS";

// A calendar date with its running day number and the milliseconds since midnight. The number
// makes distances in days a plain subtraction.
struct Moment {
  int32_t day = 0, month = 0, year = 0, ms = 0, number = 0;
};

// Gives -1 at a character that is no digit, which the range checks in bReadMoment turn down. The
// text must reach at least to at + count.
int32_t nDigits(const std::u16string& text, size_t at, size_t count) {
  int32_t value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

// A compact "AAAAMMJJ" date and an "HHMMSS" time with up to three digits of
// milliseconds; false when either is not valid.
bool bReadMoment(const std::u16string& date, const std::u16string& time, Moment* out) {
  // The date needs at least eight characters and the time six, as they are read by position.
  out->year = nDigits(date, 0, 4), out->month = nDigits(date, 4, 2), out->day = nDigits(date, 6, 2);
  if (!bIsValidDate(out->day, out->month, out->year) || !DayNumber(out->day, out->month, out->year, &out->number))
    return false;
  const int32_t hour = nDigits(time, 0, 2), minute = nDigits(time, 2, 2), second = nDigits(time, 4, 2);
  int32_t ms = 0;
  for (size_t i = 6; i < time.size(); ++i) {
    if (time[i] < u'0' || time[i] > u'9') return false;
    // Digits after the third are checked but not counted.
    if (i < 9) ms = ms * 10 + (time[i] - u'0');
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  // "143005" gives ((14 * 60 + 30) * 60 + 5) * 1000 = 52205000.
  out->ms = ((hour * 60 + minute) * 60 + second) * 1000 + ms;
  return true;
}

// The day of the year of the Monday on or before a date, in its own year.
int32_t nWeekStart(const Moment& m) {
  int32_t first = 0;
  DayNumber(1, 1, m.year, &first);
  const int32_t dayOfYear = m.number - first + 1;
  const int32_t weekday = nDayOfWeek(m.number);
  // Sunday counts as 7 so that it closes its week. The result may be zero or negative: 1 January
  // 2025, a Wednesday, gives 1 - 3 + 1 = -1, which is 30 December.
  return dayOfYear - (weekday == 0 ? 7 : weekday) + 1;
}

std::u16string CompactOf(const Moment& m) {
  std::u16string text(8, u'0');
  int32_t year = m.year;
  for (int32_t i = 3; i >= 0; --i, year /= 10) text[size_t(i)] = char16_t(u'0' + year % 10);
  text[4] = char16_t(u'0' + m.month / 10), text[5] = char16_t(u'0' + m.month % 10);
  text[6] = char16_t(u'0' + m.day / 10), text[7] = char16_t(u'0' + m.day % 10);
  return text;
}

// Weeks between the Mondays that start the two dates' weeks, each counted
// by the day of its own year.
int64_t nWeeksBetween(const Moment& a, const Moment& b) { return std::abs(nWeekStart(a) - nWeekStart(b)) / 7; }

struct Span {
  Moment earlier, later;
};

void MonthsAndDays(const Span& s, int64_t* months, int64_t* days) {
  // From 20 January to 5 February the months differ by 1, but day 5 comes before day 20. That
  // leaves 0 months and 5 + (31 - 20) = 16 days.
  const int64_t m = std::llabs(12 * int64_t(s.later.year - s.earlier.year) + (s.later.month - s.earlier.month));
  if (m == 0) {
    *months = 0, *days = std::llabs(s.later.day - s.earlier.day);
  } else if (s.later.day < s.earlier.day) {
    *months = m - 1, *days = s.later.day + (nDaysInMonth(s.earlier.month, s.earlier.year) - s.earlier.day);
  } else {
    *months = m, *days = s.later.day - s.earlier.day;
  }
}

void YearsAndMonths(const Span& s, int64_t* years, int64_t* months, int64_t* days) {
  const int64_t y = std::llabs(s.later.year - s.earlier.year);
  *days = 0;
  // The later date hasn't yet reached the month and day of the earlier one, so the last year isn't
  // complete.
  const bool notReached = s.later.month < s.earlier.month ||
                          (s.later.month == s.earlier.month && s.later.day < s.earlier.day);
  // Less than a full year is split into months and days: 10 November 2023 to 12 February 2024
  // gives 3 months and 2 days. From one year on, days stay 0.
  if (y == 0 || (y == 1 && notReached)) {
    *years = 0;
    MonthsAndDays(s, months, days);
  } else if (notReached) {
    *years = y - 1, *months = 12 + s.later.month - s.earlier.month;
  } else {
    *years = y, *months = std::llabs(s.later.month - s.earlier.month);
  }
}

void Replace(std::u16string& text, const std::u16string& marker, int64_t count) {
  const std::string digits = std::to_string(count);
  const std::u16string wide(digits.begin(), digits.end());
  for (size_t at = text.find(marker); at != std::u16string::npos; at = text.find(marker, at + wide.size()))
    text.replace(at, marker.size(), wide);
}

bool bHas(const std::u16string& text, const char16_t* marker) { return text.find(marker) != std::u16string::npos; }

// The text is copied before its buffer is freed; a message that can't be loaded gives an empty
// string.
std::u16string Message(uint32_t number) {
  char16_t* text = nullptr;
  std::u16string out;
  if (bLoadComponentString(number, &text)) out = text;
  HStrFree(&text);
  return out;
}

}  // namespace

CRelativeDateMask::CRelativeDateMask(const std::u16string& mask, const std::u16string& storageMask) noexcept
    : CDateMask(mask, kDateMode, storageMask) {
  const std::u16string lines = Message(kMessageRelativeDates);
  // The last line ends at the size of the message, which moves start past it and ends the loop.
  // Lines beyond kTextCount are ignored, and an empty message leaves no texts.
  for (size_t start = 0; start <= lines.size() && textCount_ < kTextCount && !lines.empty();) {
    const size_t end = std::min(lines.find(u'\n', start), lines.size());
    texts_[textCount_++] = lines.substr(start, end - start);
    start = end + 1;
  }
}

void CRelativeDateMask::Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept {
  // Clients up to version 6 are not asked for texts. An empty answer keeps the text already there.
  if (client && client->nVersion() > 6)
    for (size_t i = 0; i < kTextCount; ++i)
      if (std::u16string own = client->RelativeDateText(int32_t(i)); !own.empty()) {
        texts_[i] = own;
        // A text set beyond the loaded ones raises the count to include it; indexes skipped on the
        // way hold empty texts.
        textCount_ = std::max(textCount_, i + 1);
      }
  CDateMask::Attach(client, options, codePage);
}

int32_t CRelativeDateMask::nChooseText(const std::u16string& valueDate, int32_t valueMs,
                                       const std::u16string& nowDate, int32_t nowMs) {
  Moment value, now;
  if (!bReadMoment(valueDate, u"000000", &value) || !bReadMoment(nowDate, u"000000", &now)) return -1;
  // Positive when the value lies in the past.
  const int64_t difference = int64_t(now.number - value.number) * kDay + (nowMs - valueMs);
  const bool past = difference > 0;
  const int64_t gap = std::llabs(difference);
  const int32_t days = std::abs(now.number - value.number);
  // The indexes mirror each other around 11, the present: each pair adds up to 22, from 0 for
  // years ago to 22 for years ahead.
  auto pick = [past](int32_t before, int32_t after) { return past ? before : after; };
  // Tested before the clock distance, so 23:50 seen at 00:10 is the day before and not twenty
  // minutes ago.
  if (days == 1) return pick(7, 15);
  if (gap < kSecond) return 11;
  if (gap < kMinute) return pick(10, 12);
  if (gap < kHour) return pick(9, 13);
  if (gap < kDay) return pick(8, 14);
  const int64_t weeks = nWeeksBetween(value, now);
  const int64_t months = std::llabs(12 * int64_t(now.year - value.year) + (now.month - value.month));
  const int64_t years = std::abs(now.year - value.year);
  // From here on at least two days lie between the dates, and calendar units decide, not lengths.
  // 10 May 2024 seen on 2 June is three weeks back but in the month before, so it gets index 3.
  if (weeks == 0) return pick(6, 16);
  if (weeks == 1) return pick(5, 17);
  if (months == 0) return pick(4, 18);
  if (months == 1) return pick(3, 19);
  if (years == 0) return pick(2, 20);
  if (years == 1) return pick(1, 21);
  return pick(0, 22);
}

std::u16string CRelativeDateMask::FillText(std::u16string text) const {
  Span span;
  span.earlier = Moment{valueDay_, valueMonth_, valueYear_, 0, 0};
  span.later = Moment{nowDay_, nowMonth_, nowYear_, 0, 0};
  // A value in the future is the later moment; the helpers below expect the earlier one first.
  if (difference_ < 0) std::swap(span.earlier, span.later);
  const int64_t gap = std::llabs(difference_);
  RelativeCounts c;
  int64_t main = 0;
  const bool days = bHas(text, u"RJJ") || bHas(text, u"RDD");
  // The largest unit named in the text decides how the difference is split, and smaller units get
  // what remains. Case matters: "RMM" is months, "Rmm" minutes.
  if (bHas(text, u"RAA") || bHas(text, u"RYY")) {
    YearsAndMonths(span, &c.years, &c.months, &c.days);
    if (c.years == 0) c.weeks = c.days / 7, c.days %= 7;
    main = c.years;
  } else if (bHas(text, u"RMM")) {
    MonthsAndDays(span, &c.months, &c.days);
    // 17 days become 2 weeks and 3 days.
    c.weeks = c.days / 7, c.days %= 7;
    main = c.months;
  } else if (!bHas(text, u"RWW")) {
    if (days) {
      c.days = dayDifference_, c.hours = gap % kDay / kHour;
      main = c.days;
    } else if (bHas(text, u"RHH")) {
      c.hours = gap / kHour, c.minutes = gap % kHour / kMinute;
      main = c.hours;
    } else if (bHas(text, u"Rmm")) {
      // 95 seconds become 1 minute and 35 seconds.
      c.minutes = gap / kMinute, c.seconds = gap % kMinute / kSecond;
      main = c.minutes;
    } else {
      c.seconds = gap / kSecond;
      main = c.seconds;
    }
  } else {
    // With a day marker, weeks are full sevens of days. Without one they are counted from Monday
    // to Monday, so a Saturday and the Monday after it are one week apart.
    c.weeks = days ? dayDifference_ / 7 : weeks_;
    if (days) c.days = dayDifference_ % 7;
    main = c.weeks;
  }
  const size_t plural = text.find(u"(s)");
  // The plural follows the largest unit alone; 0 and 1 drop the "(s)".
  if (plural != std::u16string::npos) text.replace(plural, 3, main > 1 ? u"s" : u"");
  // The markers must be gone before the text is used as a date mask, where the "JJ" of "RJJ" would
  // be read as the day. A unit that wasn't counted shows 0.
  Replace(text, u"RAA", c.years), Replace(text, u"RYY", c.years), Replace(text, u"RMM", c.months);
  Replace(text, u"RWW", c.weeks), Replace(text, u"RJJ", c.days), Replace(text, u"RDD", c.days);
  Replace(text, u"RHH", c.hours), Replace(text, u"Rmm", c.minutes), Replace(text, u"RSS", c.seconds);
  return text;
}

void CRelativeDateMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  *out = value;
  const DateContext context = Context();
  DateParts parts;
  ParseDate(value, StorageMask(), 0, context, &parts);
  DateContext full = context;
  // The full mask holds both date and time, so it has to be read with all rows whatever the
  // context says.
  full.rows = DateRows::kAll;
  std::u16string compact = FormatDate(parts, kFullMask, false, full);
  // Blanks become zeros, so a time left blank counts as midnight.
  for (char16_t& c : compact) c = c == u'_' ? u'0' : c;
  // Until both moments are read, each early return leaves the stored value itself as the output.
  if (compact.size() < 8 || compact.size() > 16) return;
  std::u16string time = (compact.substr(8) + u"00000000").substr(0, 8);
  Moment moment, now;
  if (!bReadMoment(compact.substr(0, 8), time.substr(0, 6), &moment)) return;
  const platform::SystemTime local = platform::CurrentLocalTime();
  now.year = local.year, now.month = local.month, now.day = local.day;
  now.ms = ((local.hour * 60 + local.minute) * 60 + local.second) * 1000 + local.milliseconds;
  if (!DayNumber(now.day, now.month, now.year, &now.number)) return;
  dayDifference_ = std::abs(now.number - moment.number);
  weeks_ = nWeeksBetween(moment, now);
  valueDay_ = moment.day, valueMonth_ = moment.month, valueYear_ = moment.year;
  nowDay_ = now.day, nowMonth_ = now.month, nowYear_ = now.year;
  int32_t index;
  // A value stored without a time can't be compared by the clock, so on the same day it takes the
  // text for today. That is the last of the 24 and needs the full set.
  if (dayDifference_ == 0 && !bIsDateTimeStorageMask(StorageMask()) && textCount_ == kTextCount) {
    index = kToday;
  } else {
    difference_ = int64_t(now.number - moment.number) * kDay + (now.ms - moment.ms);
    index = nChooseText(compact.substr(0, 8), moment.ms, CompactOf(now), now.ms);
  }
  // With no text for the index the display is empty.
  if (index < 0 || size_t(index) >= textCount_) {
    out->clear();
    return;
  }
  // The filled text is the display mask of the value for a moment.
  ComputeDayOfWeek(&parts);
  *out = FormatDate(parts, FillText(texts_[size_t(index)]), false, context);
}

// Both results are 0 when either date isn't valid. The dates must come in order, as nothing here
// swaps them.
void SplitMonthsAndDays(const std::u16string& earlier, const std::u16string& later, int64_t* months, int64_t* days) {
  Span span;
  *months = *days = 0;
  if (!bReadMoment(earlier, u"000000", &span.earlier) || !bReadMoment(later, u"000000", &span.later)) return;
  MonthsAndDays(span, months, days);
}
