/*
 * Reads stored durations into signed milliseconds, lays milliseconds out by a mask, and turns a
 * typed text back into a stored one. A value to show goes through nReadValue, which picks the
 * standard layout or the field's storage format, then through FormatDuration, which splits the
 * mask into tokens and writes them one after the other. Typed text takes the other way, through
 * ParseDuration and StoredText. The masks are kept both as given and as resolved, because the
 * project keyword gets its real meaning only when Attach brings a client.
 */
#include "controls/masks/durations/DurationMask.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/datetime/DateText.h"

namespace {

constexpr int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
// No day count of 64-bit milliseconds goes beyond this many digits.
constexpr size_t kLongestStored = 24;

enum Code : int32_t { kLiteral = 1, kDays = 2, kHours2 = 3, kHours = 4, kMinutes2 = 5, kMinutes = 6, kSeconds2 = 7,
                      kSeconds = 8, kHundredths = 9, kMillis3 = 10, kMillis = 11 };

// A piece of a mask: a unit, or one character to copy. The literal is 0 for a unit.
struct Token {
  int32_t code;
  char16_t literal;
};

// Takes the first row that matches at the current position, so a longer spelling must stand before
// its own beginning: with "H" ahead of "HH", two digits would be read as two hour tokens. The
// match is case-sensitive, which is why the "j" after "J" in the default mask is plain text. A
// backslash makes the next character a literal; one at the very end of the mask stands for itself.
std::vector<Token> ReadTokens(const std::u16string& mask, size_t from) {
  static const struct {
    const char16_t* text;
    int32_t code;
  } kRows[] = {{u"J", kDays},    {u"D", kDays},       {u"HH", kHours2},  {u"H", kHours},
               {u"MM", kMinutes2}, {u"M", kMinutes},  {u"SS", kSeconds2}, {u"S", kSeconds},
               {u"CCC", kMillis3}, {u"00C", kMillis}, {u"CC", kHundredths}};
  std::vector<Token> tokens;
  for (size_t at = from; at < mask.size();) {
    if (mask[at] == u'\\' && at + 1 < mask.size()) {
      tokens.push_back({kLiteral, mask[at + 1]});
      at += 2;
      continue;
    }
    bool found = false;
    for (const auto& row : kRows) {
      const size_t length = std::char_traits<char16_t>::length(row.text);
      if (mask.compare(at, length, row.text) == 0) {
        tokens.push_back({row.code, 0});
        at += length, found = true;
        break;
      }
    }
    if (!found) tokens.push_back({kLiteral, mask[at++]});
  }
  return tokens;
}

// The padding is a minimum and not a width: 7 gives "07", while 130 hours stay "130".
std::u16string Number(int64_t value, bool twoDigits) {
  if (value < 0) value = 0;
  const std::string digits = std::to_string(value);
  std::u16string text(digits.begin(), digits.end());
  if (twoDigits && value < 10) text.insert(text.begin(), u'0');
  return text;
}

// Days have no word here, so a text that ends with its days gets nothing appended.
const char16_t* UnitOf(int32_t code) {
  switch (code) {
    case kHours2: case kHours: return u" h";
    case kMinutes2: case kMinutes: return u" m";
    case kSeconds2: case kSeconds: return u" s";
    case kHundredths: return u" cs";
    case kMillis3: case kMillis: return u" ms";
    default: return u"";
  }
}

constexpr char16_t kProjectKeyword[] = u"DureeProjetMask";

bool bIsProjectKeyword(const std::u16string& mask) {
  const size_t length = std::char_traits<char16_t>::length(kProjectKeyword);
  if (mask.size() != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (u_tolower(mask[i]) != u_tolower(kProjectKeyword[i])) return false;
  return true;
}

// Both keywords give the default mask without asking a client. Any other text, the empty one
// included, comes back as it is.
std::u16string Resolve(const std::u16string& mask) {
  return bIsProjectKeyword(mask) || mask == u"UseDatePickerDurationMask" ? CDurationMask::kDefaultMask : mask;
}

// The mask given, or for the project keyword the client's duration mask.
std::u16string ResolveFor(const std::u16string& given, IMaskClient* client) {
  // The client's answer may itself be a keyword, so it passes through Resolve, which does not ask
  // the client again and so cannot loop.
  std::u16string own;
  if (given == kProjectKeyword && client && client->bGetDurationFormat(&own))
    return own.empty() ? CDurationMask::kDefaultMask : Resolve(own);
  return Resolve(given);
}

}  // namespace

// The letters go to the parser from days down to milliseconds. The result starts at 0, so a parser
// that writes nothing yields 0.
int64_t DurationFromFormattedText(const std::u16string& value, const std::u16string& format) noexcept {
  static constexpr char16_t kLetters[5] = {u'J', u'H', u'M', u'S', u'L'};
  int64_t duration = 0;
  ParseDurationByPattern(&duration, value.c_str(), format.c_str(), kLetters);
  return duration;
}

// The edit mask stays empty here, and FormatForEdit then falls back on the display mask.
CDurationMask::CDurationMask(const std::u16string& displayMask, const std::u16string& storageFormat) noexcept
    : display_(Resolve(displayMask)), storage_(storageFormat), displayGiven_(displayMask) {}

int64_t CDurationMask::nReadValue(const std::u16string& value) const {
  return storage_.empty() ? nReadStored(value) : DurationFromFormattedText(value, storage_);
}

// The project keyword becomes the default mask here, since no client is asked. The given texts are
// stored so that Attach can resolve them afresh.
void CDurationMask::SetMasks(const std::u16string& edit, const std::u16string& display) noexcept {
  editGiven_ = edit, displayGiven_ = display;
  edit_ = Resolve(edit);
  display_ = Resolve(display);
}

// Works from the given texts, because the resolved ones no longer show that a keyword stood there.
void CDurationMask::Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept {
  CInputMask::Attach(client, options, codePage);
  display_ = ResolveFor(displayGiven_, client);
  edit_ = ResolveFor(editGiven_, client);
}

// The last nine digits are the time and whatever precedes them is the days: "1020304005" is 1 day,
// 2 h, 3 min, 4 s and 5 ms, or 93784005. The fields are not held to their usual ranges, so 90 in
// the minutes counts as an hour and a half. A lone "-", a foreign character or too many digits
// gives 0.
int64_t CDurationMask::nReadStored(const std::u16string& given) {
  const bool negative = !given.empty() && given[0] == u'-';
  std::u16string digits = negative ? given.substr(1) : given;
  if (digits.empty() || digits.size() > kLongestStored) return 0;
  for (char16_t c : digits)
    if (c < u'0' || c > u'9') return 0;
  // Missing leading zeros are put back so that the fixed positions from the end exist: "5000"
  // becomes "000005000", five seconds.
  if (digits.size() < 9) digits.insert(0, 9 - digits.size(), u'0');
  auto part = [&](size_t from, size_t count) {
    int64_t value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - u'0');
    return value;
  };
  const size_t n = digits.size();
  const int64_t days = n > 9 ? part(0, n - 9) : 0;
  // Tested before the multiplication, so days * kDay cannot overflow. The length limit above
  // leaves at most 15 digits of days, which part() can add up in 64 bits.
  if (days > INT64_MAX / kDay - 1) return 0;
  const int64_t total = days * kDay + part(n - 9, 2) * kHour + part(n - 7, 2) * kMinute + part(n - 5, 2) * kSecond +
                        part(n - 3, 3);
  return negative ? -total : total;
}

std::u16string CDurationMask::StoredText(int64_t milliseconds) {
  const bool negative = milliseconds < 0;
  // Negated as an unsigned number, because the smallest int64_t has no positive counterpart.
  const uint64_t value = negative ? uint64_t(0) - uint64_t(milliseconds) : uint64_t(milliseconds);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu%02u%02u%02u%03u", negative ? "-" : "",
                static_cast<unsigned long long>(value / kDay), unsigned(value % kDay / kHour),
                unsigned(value % kHour / kMinute), unsigned(value % kMinute / kSecond), unsigned(value % kSecond));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// With the default mask, 93784005 gives "1 j 02 h " (the last space comes from the mask): two
// units are written, the limit is reached, and the minutes and what follows drop out with their
// words. Edit mode lifts the limit and writes zero units too, except seconds in a mask with plain
// milliseconds.
std::u16string CDurationMask::FormatDuration(int64_t milliseconds, const std::u16string& mask, bool editMode) {
  const bool negative = milliseconds < 0;
  const uint64_t value = negative ? uint64_t(0) - uint64_t(milliseconds) : uint64_t(milliseconds);
  int64_t days = int64_t(value / kDay), hours = int64_t(value % kDay / kHour), minutes = int64_t(value % kHour / kMinute),
          seconds = int64_t(value % kMinute / kSecond), millis = int64_t(value % kSecond);
  // An optional '+' and a number give the most units shown ("00C" is a
  // token, not a number).
  size_t start = !mask.empty() && mask[0] == u'+' ? 1 : 0;
  int32_t most = 0;
  if (mask.compare(start, 3, u"00C") != 0)
    while (start < mask.size() && mask[start] >= u'0' && mask[start] <= u'9' && most < 100)
      most = most * 10 + (mask[start++] - u'0');
  if (most < 1 || editMode) most = 5;
  const std::vector<Token> tokens = ReadTokens(mask, start);
  bool hasDays = false, hasPlainMillis = false;
  for (const Token& t : tokens) hasDays |= t.code == kDays, hasPlainMillis |= t.code == kMillis;
  // A mask without days must not lose them, so they are counted as hours: 1 day and 2 hours show
  // as 26.
  if (!hasDays) hours += 24 * days, days = 0;
  std::u16string out;
  int32_t shown = 0, lastWritten = 0;
  bool previousWritten = false, unitWord = false, anyUnit = false;
  for (const Token& t : tokens) {
    if (t.code == kLiteral) {
      const bool punctuation = t.literal == u'\'' || t.literal == u'.' || t.literal == u':';
      // A literal belongs to the unit before it and disappears with it. Punctuation also goes once
      // the limit is reached, as no further unit will follow it; words and spaces stay, so that
      // the last unit keeps its name.
      if (!previousWritten || (punctuation && shown >= most)) continue;
      out += t.literal;
      if (!punctuation) unitWord = true;
      continue;
    }
    anyUnit = true;
    const bool room = shown < most;
    bool write = false;
    std::u16string text;
    switch (t.code) {
      case kDays: write = days > 0 || editMode; text = Number(days, false); break;
      case kHours2: case kHours:
        write = ((days > 0 || hours > 0) && room) || editMode, text = Number(hours, t.code == kHours2);
        break;
      case kMinutes2: case kMinutes:
        write = ((days > 0 || hours > 0 || minutes > 0) && room) || editMode, text = Number(minutes, t.code == kMinutes2);
        break;
      case kSeconds2: case kSeconds:
        // With plain milliseconds in the mask, zero seconds are left out when nothing larger is
        // set: 5 ms under "S s 00C" reads "5 ms".
        write = hasPlainMillis ? (days + hours + minutes + seconds > 0 && room) : (room || editMode);
        text = Number(seconds, t.code == kSeconds2);
        break;
      case kHundredths: write = room || editMode, text = Number((millis + 5) / 10, true); break;
      default: {
        write = room || editMode;
        const std::u16string plain = Number(millis, false);
        text = t.code == kMillis3 ? std::u16string(3 - std::min<size_t>(3, plain.size()), u'0') + plain : plain;
      }
    }
    previousWritten = write;
    if (!write) continue;
    out += text;
    ++shown;
    lastWritten = t.code;
    // A word seen after days or hours does not name a smaller unit that follows, but one seen
    // after minutes or seconds still counts.
    if (t.code == kDays || t.code == kHours2 || t.code == kHours) unitWord = false;
  }
  // When the mask gave no word, the last unit written is named: "HH:MM" shows "26:03 m".
  // ParseDuration needs such a final word to know the units.
  if (anyUnit && !unitWord && lastWritten) out += UnitOf(lastWritten);
  return negative ? u"-" + out : out;
}

void CDurationMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  *out = FormatDuration(nReadValue(value), display_, false);
}

void CDurationMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  *out = FormatDuration(nReadValue(value), edit_.empty() ? display_ : edit_, true);
}

bool CDurationMask::OnChar(char16_t* character, int32_t*, int32_t*, std::u16string*, bool* changed) noexcept {
  *changed = false;
  return *character != u' ';
}

// Reads from the right: the final word names the unit of the last number, and each number further
// left takes the next larger unit. "2 30 m" is 30 minutes, then 2 hours, stored as "0023000000".
// Other characters between the numbers, words included, are skipped.
bool CDurationMask::ParseDuration(const std::u16string& text, std::u16string* out) {
  size_t wordStart = text.size();
  while (wordStart > 0 && u_isalpha(text[wordStart - 1])) --wordStart;
  std::u16string word = text.substr(wordStart);
  for (char16_t& c : word) c = char16_t(u_tolower(c));
  int32_t unit;
  if (word == u"j" || word == u"d") unit = 5;
  else if (word == u"h") unit = 4;
  else if (word == u"m") unit = 3;
  else if (word == u"s") unit = 2;
  else if (word == u"cs") unit = 0;
  else if (word == u"ms") unit = 1;
  else return false;
  // Parts by unit: hundredths and milliseconds share the milliseconds.
  int64_t parts[6] = {};  // 0 unused (hundredths set 1), 1 ms, 2 s, 3 m, 4 h, 5 d
  for (size_t end = wordStart; end > 0;) {
    while (end > 0 && (text[end - 1] < u'0' || text[end - 1] > u'9')) --end;
    if (end == 0) break;
    size_t begin = end;
    while (begin > 0 && text[begin - 1] >= u'0' && text[begin - 1] <= u'9') --begin;
    int64_t number = 0;
    // Stops once the number reaches a thousand million, which keeps the total below within 64 bits
    // whatever the unit.
    for (size_t i = begin; i < end && number < 1000000000LL; ++i) number = number * 10 + (text[i] - u'0');
    // Numbers beyond the days all land on the days, where the leftmost one that is not zero wins.
    if (number != 0) {
      if (unit == 0) parts[1] = number * 10;
      else parts[unit] = number;
    }
    // Hundredths already fill the milliseconds, so the next number is seconds.
    unit = unit == 0 ? 2 : std::min(unit + 1, 5);
    end = begin;
  }
  const int64_t total = (((parts[5] * 24 + parts[4]) * 60 + parts[3]) * 60 + parts[2]) * kSecond + parts[1];
  *out = StoredText(!text.empty() && text[0] == u'-' ? -total : total);
  return true;
}
