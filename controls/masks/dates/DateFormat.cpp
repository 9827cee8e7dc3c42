/*
 * Writes date and time parts as text by a mask, and reads such a text back into parts. Both
 * directions split the mask with ReadDateTokens and handle one token after another: FormatDate
 * appends what Part returns, while ParseDate measures each token with nWidthToRead, checks the
 * characters and stores them through SetPart. A part that is not known holds kAbsent, which is
 * written as underscores and which leading underscores in a text leave in place. After the last
 * token ParseDate turns zero days and months into absent ones and lets Complete fill gaps from the
 * clock.
 */
#include "controls/masks/dates/DateFormat.h"

#include <unicode/uchar.h>

#include "controls/masks/base/InputMask.h"
#include "controls/masks/dates/CompactDates.h"
#include "controls/masks/dates/DateNames.h"
#include "platform/Clock.h"

namespace {

constexpr uint16_t kAbsent = DateParts::kAbsent;

// The width is a minimum, not a limit: 7 in width 2 gives "07", 2024 in width 1 gives "2024". Zero
// yields no digits in the loop and gets its "0" from the padding.
std::u16string Digits(int32_t value, size_t width) {
  if (value >= 101 && width == 2) value = 99;
  std::u16string text;
  for (int32_t v = value; v > 0; v /= 10) text.insert(text.begin(), char16_t(u'0' + v % 10));
  if (text.size() < width) text.insert(0, width - text.size(), u'0');
  return text;
}

// An absent part shows as many underscores as the padded number would have digits, or a single one
// when no leading zero is asked for.
std::u16string Number(uint16_t part, size_t width, bool leadingZero) {
  if (part == kAbsent) return std::u16string(leadingZero ? width : 1, u'_');
  return Digits(part, leadingZero ? width : 1);
}

// Name tokens come in runs of three codes: the first leaves the name as it is, the second
// upper-cases its first letter and the third lower-cases it.
int32_t nCaseOf(int32_t code, int32_t first) {
  const int32_t k = (code - first) % 3;
  return k == 1 ? 1 : k == 2 ? 2 : 0;
}

std::u16string DayNameText(int32_t code, const DateParts& parts, const DateContext& context) {
  if (parts.dayOfWeek == kAbsent || parts.dayOfWeek > 6) return {};
  const std::u16string name = DayName(context.client, parts.dayOfWeek);
  if (code == kTokDayLetter) return ShapeDayName(name, false, 1, context.codePage).substr(0, 1);
  return ShapeDayName(name, code <= 7, nCaseOf(code, kTokDayNameFirst), context.codePage);
}

std::u16string MonthNameText(int32_t code, int32_t month, const DateContext& context) {
  return ShapeMonthName(MonthName(context.client, month), code <= 15, nCaseOf(code, kTokMonthNameFirst));
}

int32_t nHourShown(uint16_t hour, bool twelve) {
  if (!twelve) return hour;
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

std::u16string Part(const DateToken& token, const DateParts& parts, bool editMode, bool twelve,
                    const DateContext& context) {
  // The absent mark bypasses the twelve-hour conversion, so that Number can still recognise it and
  // write underscores.
  const uint16_t hour = parts.hour == kAbsent ? kAbsent : uint16_t(nHourShown(parts.hour, twelve));
  switch (token.code) {
    case kTokLiteral: return std::u16string(1, token.literal);
    case kTokDay: return Number(parts.day, 2, false);
    case kTokDay2: return Number(parts.day, 2, true);
    case kTokDayLetter: return DayNameText(token.code, parts, context);
    case kTokMonth: return Number(parts.month, 2, false);
    case kTokMonth2: return Number(parts.month, 2, true);
    case kTokYear2: return parts.year == kAbsent ? u"__" : Digits(parts.year % 100, 2);
    case kTokYear4: return Number(parts.year, 4, true);
    case kTokHour2: return Number(hour, 2, true);
    // While editing, the hour keeps two places even for the token without a leading zero: 9 shows
    // as "09" and an absent hour as "__".
    case kTokHour: return Number(hour, 2, editMode);
    case kTokMinute: return Number(parts.minute, 2, true);
    case kTokSecond: return Number(parts.second, 2, true);
    case kTokHundredths:
      return parts.millisecond == kAbsent ? u"__" : Digits(parts.millisecond / 10, 2);
    case kTokMillis: return Number(parts.millisecond, 3, true);
    case kTokDesignator: {
      // The designator is chosen from the stored hour, not the one shown, since 0 and 12 both show
      // as 12.
      if (parts.hour == kAbsent) return u"__";
      std::u16string morning, afternoon;
      Designators(context.client, &morning, &afternoon);
      return parts.hour < 12 ? morning : afternoon;
    }
    default: break;
  }
  if (bIsDayName(token.code)) return DayNameText(token.code, parts, context);
  if (bIsMonthName(token.code))
    return parts.month >= 1 && parts.month <= 12 ? MonthNameText(token.code, parts.month, context) : u"__";
  return {};
}

// What the reading helpers need during one ParseDate call. It holds references to that call's
// arguments and token list, so it must not outlive the call. ParseDate initialises it by position,
// so the order of the fields matters.
struct Reader {
  const std::u16string& text;
  const std::u16string& mask;
  const std::vector<DateToken>& tokens;
  uint32_t options;
  const DateContext& context;
  bool designator;
  std::u16string morning, afternoon;
};

bool bEqualsIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (u_tolower(a[i]) != u_tolower(b[i])) return false;
  return true;
}

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads the leading digits and stops at the first other character: "5/" gives 5, and "ab" gives 0,
// which callers must tell apart from a real zero.
int32_t nReadNumber(const std::u16string& chars) {
  int32_t value = 0;
  for (size_t i = 0; i < chars.size() && bDigit(chars[i]); ++i) value = value * 10 + (chars[i] - u'0');
  return value;
}

// Tries the name as the token would write it, then for abbreviated tokens the four-letter form.
// When neither matches, the number read from the same characters is the month; for letters that is
// 0, which ParseDate later turns into an absent month.
void SetMonthFromName(const std::u16string& chars, int32_t code, const DateContext& context, DateParts* parts,
                      int32_t number) {
  for (int32_t m = 1; m <= 12; ++m)
    if (bEqualsIgnoringCase(chars, MonthNameText(code, m, context))) {
      parts->month = uint16_t(m);
      return;
    }
  if (code <= 15)
    for (int32_t m = 1; m <= 12; ++m)
      if (bEqualsIgnoringCase(chars, FourLetterMonthName(context.client, m))) {
        parts->month = uint16_t(m);
        return;
      }
  parts->month = uint16_t(number);
}

void SetPart(const Reader& r, int32_t code, const std::u16string& chars, int32_t number, DateParts* parts) {
  const uint16_t value = uint16_t(number);
  switch (code) {
    case kTokDay: case kTokDay2: parts->day = value; return;
    case kTokMonth: case kTokMonth2: parts->month = value; return;
    case kTokYear4: parts->year = value; return;
    case kTokYear2:
      // With kParseYearsAround50, 50 becomes 2050 and 51 becomes 1951; without it, 51 becomes
      // 2051.
      parts->year = uint16_t(number + (((r.options & kParseYearsAround50) && number > 50) ? 1900 : 2000));
      return;
    case kTokHour2: case kTokHour:
      // When an afternoon designator stood before the hour, the part already holds 12, so an hour
      // of 3 is added to give 15.
      parts->hour = (r.designator && parts->hour != kAbsent) ? uint16_t(parts->hour + number) : value;
      return;
    case kTokMinute: parts->minute = value; return;
    case kTokSecond: parts->second = value; return;
    case kTokMillis: parts->millisecond = value; return;
    case kTokHundredths: parts->millisecond = uint16_t(number * 10); return;
    case kTokDesignator:
      // After the hour, the afternoon turns 3 into 15 and leaves 12 alone. Before the hour it
      // stores 12 as a base for the hour still to come. The morning only changes 12, to 0.
      if (bEqualsIgnoringCase(chars, r.afternoon))
        parts->hour = (parts->hour == 12 || parts->hour == kAbsent) ? 12 : uint16_t(parts->hour + 12);
      else if (bEqualsIgnoringCase(chars, r.morning) && parts->hour == 12)
        parts->hour = 0;
      return;
    default: break;
  }
  if (bIsMonthName(code)) SetMonthFromName(chars, code, r.context, parts, number);
}

bool bNumericMonthAfter(const std::vector<DateToken>& tokens, size_t i) {
  for (size_t k = i + 1; k < tokens.size(); ++k)
    if (tokens[k].code == kTokMonth || tokens[k].code == kTokMonth2) return true;
  return false;
}

// Characters a token reads; -1 reads nothing.
int32_t nWidthToRead(const Reader& r, size_t i, size_t at) {
  const DateToken& token = r.tokens[i];
  const bool edit = r.options & kParseForEdit;
  // Day names take no characters from an edited text, so the next token reads from the same
  // position.
  if (edit && (bIsDayName(token.code) || token.code == kTokDayLetter)) return -1;
  // In an edited text a month name stands as two characters, read as a number, unless a numeric
  // month token follows in the mask.
  if (edit && bIsMonthName(token.code) && !bNumericMonthAfter(r.tokens, i)) return 2;
  if (bIsDayName(token.code) || bIsMonthName(token.code)) {
    // A name has no fixed width. It runs up to the next occurrence of the mask character behind
    // its token, or to the end of the text when there is none.
    const size_t next = token.start + token.length;
    const size_t end = next < r.mask.size() ? r.text.find(r.mask[next], at) : std::u16string::npos;
    return int32_t((end == std::u16string::npos ? r.text.size() : end) - at);
  }
  return token.width;
}

// Fills missing parts from larger to smaller units. A day alone takes the current UTC month and
// year, and a day with a month takes the year; a missing day is not filled.
void Complete(DateParts* parts) {
  const platform::SystemTime now = platform::CurrentUtcTime();
  if (parts->day != kAbsent && parts->month == kAbsent && parts->year == kAbsent) {
    parts->month = now.month;
    parts->year = now.year;
  } else if (parts->day != kAbsent && parts->month != kAbsent && parts->year == kAbsent) {
    parts->year = now.year;
  }
  // The order lets one gap fill the next: an hour alone gets minute 0, then second 0, then
  // millisecond 0.
  if (parts->hour != kAbsent && parts->minute == kAbsent) parts->minute = 0;
  if (parts->hour != kAbsent && parts->minute != kAbsent && parts->second == kAbsent) parts->second = 0;
  if (parts->minute != kAbsent && parts->second != kAbsent && parts->millisecond == kAbsent)
    parts->millisecond = 0;
}

}  // namespace

void Designators(IMaskClient* client, std::u16string* morning, std::u16string* afternoon) {
  std::u16string am, pm, mask;
  if (client) client->GetTimeFormat(&am, &pm, &mask);
  *morning = am.empty() ? u"AM" : am;
  *afternoon = pm.empty() ? u"PM" : pm;
}

// Leaves the day of week untouched when a part is absent or DayNumber rejects the date.
void ComputeDayOfWeek(DateParts* parts) {
  int32_t number = 0;
  if (parts->day == kAbsent || parts->month == kAbsent || parts->year == kAbsent) return;
  if (DayNumber(parts->day, parts->month, parts->year, &number)) parts->dayOfWeek = uint16_t(nDayOfWeek(number));
}

std::u16string FormatDate(const DateParts& parts, const std::u16string& mask, bool editMode,
                          const DateContext& context) {
  // A designator anywhere in the mask switches its hours to the twelve-hour form.
  const bool twelve = bHasDesignator(mask);
  std::u16string out;
  for (const DateToken& token : ReadDateTokens(mask, context.rows, editMode))
    out += Part(token, parts, editMode, twelve, context);
  return out;
}

bool ParseDate(const std::u16string& text, const std::u16string& mask, uint32_t options,
               const DateContext& context, DateParts* parts) {
  *parts = DateParts{};
  const std::vector<DateToken> tokens = ReadDateTokens(mask, context.rows, options & kParseForEdit);
  Reader r{text, mask, tokens, options, context, bHasDesignator(mask), {}, {}};
  Designators(context.client, &r.morning, &r.afternoon);
  size_t at = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const DateToken& token = tokens[i];
    int32_t width = nWidthToRead(r, i, at);
    if (width < 0 || token.code == kTokLeftOut) continue;
    // A text that ends early still succeeds once a day or an hour has been read. This path skips
    // Complete, so a lone day followed by further tokens keeps its month and year absent.
    if (at + size_t(width) > text.size()) {
      if (parts->hour != kAbsent && parts->minute != kAbsent) parts->second = 0;
      return !(parts->day == kAbsent && parts->hour == kAbsent);
    }
    if (token.code == kTokLiteral) {
      if ((options & kParseLiteralsMatch) && text[at] != token.literal) return false;
      if ((options & kParseStrictEnd) && u_isalpha(token.literal)) {
        *parts = DateParts{};
        return false;
      }
      at += size_t(width);
      continue;
    }
    // Tokens without a leading zero accept one digit: in "5/3" the slash after the 5 cuts the
    // width to 1. The index is valid because the length was checked above.
    if ((token.code == kTokDay || token.code == kTokMonth || token.code == kTokHour) && width == 2 &&
        !bDigit(text[at + 1]))
      width = 1;
    // With text and mask equally long, the day takes one character if its two digits exceed 9 or
    // begin with 0: "51" gives day 5 and leaves the 1 to the next token.
    if (token.code == kTokDay && width == 2 && text.size() == mask.size() &&
        (nReadNumber(text.substr(at, 2)) > 9 || text[at] == u'0'))
      width = 1;
    std::u16string chars = text.substr(at, size_t(width));
    // A year lacking only its last digit counts as ending in 0, so "202_" reads as 2020.
    if (token.code == kTokYear4 && chars.size() == 4 && chars[2] != u'_' && chars[3] == u'_') chars[3] = u'0';
    at += size_t(width);
    // The position has already moved past the placeholder, so the following tokens stay aligned
    // while this part remains absent.
    if (!chars.empty() && chars[0] == u'_') continue;
    const int32_t number = nReadNumber(chars);
    const bool named = bIsDayName(token.code) || bIsMonthName(token.code) || token.code == kTokDesignator;
    // A zero that did not come from a "0" means the characters were no number. That is refused,
    // except for a designator text under a mask that has one.
    if (number == 0 && !chars.empty() && chars[0] != u'0' && !named && width > 0) {
      if (!r.designator) return false;
      if (!bEqualsIgnoringCase(chars, r.morning) && !bEqualsIgnoringCase(chars, r.afternoon)) return false;
    }
    SetPart(r, token.code, chars, number, parts);
    // Text left after a final two-digit year is refused; otherwise "2024" would be taken as the
    // year 20.
    if ((options & kParseStrictEnd) && token.code == kTokYear2 && i + 1 == tokens.size() && at < text.size()) {
      *parts = DateParts{};
      return false;
    }
  }
  // A short year in an edited text moves to this century, 24 to 2024, unless the field's lowest
  // year is 100 or less.
  if ((options & kParseForEdit) && parts->year != kAbsent && parts->year < 100 && context.lowestYear > 100)
    parts->year = uint16_t(parts->year + 2000);
  // With all rows an entirely zero date loses its year too. With other rows the year stays 0,
  // which CDateMask::FormatForDisplay handles.
  if (context.rows == DateRows::kAll && parts->day == 0 && parts->month == 0 && parts->year == 0)
    parts->day = parts->month = parts->year = kAbsent;
  if (parts->day == 0) parts->day = kAbsent;
  if (parts->month == 0) parts->month = kAbsent;
  // Must follow the zero checks, because Complete fills only parts that are marked absent.
  Complete(parts);
  return true;
}
