/*
 * Answers questions about the device's number, currency, date and time conventions from ICU's
 * locale data. GetLocaleInfoW checks the item and the buffer, ItemText picks the helper for the
 * item, and the helper reads an ICU object made for the device's locale and gives back a Text,
 * where nullopt means that the locale has no such value. Strings that come out of ICU pass through
 * DeviceText, which turns their no-break spaces into plain ones. Nothing is cached here, so each
 * lookup builds its ICU objects anew.
 */
#include "platform/Locale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/DeviceLocale.h"
#include "platform/LastError.h"

namespace platform {

namespace {

using Text = std::optional<std::u16string>;

// ICU patterns hold this sign where the currency symbol goes, so CurrencyPosition can look for it
// without knowing the locale's own symbol.
constexpr char16_t kCurrencySign = u'\u00A4';

// The locale data writes the space of numbers and times as a no-break
// space (narrow or not); the device's regional texts hold a plain space,
// which is also the character masks mark digit groups with.
bool bSpace(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }

// The length is passed because an ICU buffer need not be terminated. Spaces are replaced one unit
// for one, so positions in a pattern do not shift.
std::u16string DeviceText(const icu::UnicodeString& text) {
  std::u16string out(text.getBuffer(), size_t(text.length()));
  for (char16_t& c : out)
    if (bSpace(c)) c = u' ';
  return out;
}

// An empty value counts as no value, so the caller sees kErrorNotSupported and not a success with
// an empty text.
Text NonEmpty(std::u16string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

Text Symbol(const icu::Locale& locale, icu::DecimalFormatSymbols::ENumberFormatSymbol symbol) {
  UErrorCode error = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, error);
  if (U_FAILURE(error)) return std::nullopt;
  return NonEmpty(DeviceText(symbols.getSymbol(symbol)));
}

std::unique_ptr<icu::NumberFormat> NumberFormatOf(const icu::Locale& locale, bool currency) {
  UErrorCode error = U_ZERO_ERROR;
  // The pointer owns the format before the error is tested, so a failed creation leaks nothing.
  std::unique_ptr<icu::NumberFormat> format(currency ? icu::NumberFormat::createCurrencyInstance(locale, error)
                                                     : icu::NumberFormat::createInstance(locale, error));
  if (U_FAILURE(error)) return nullptr;
  return format;
}

// Decimals always written: the least of a number, the most of money.
Text Decimals(const icu::Locale& locale, bool currency) {
  std::unique_ptr<icu::NumberFormat> format = NumberFormatOf(locale, currency);
  if (!format) return std::nullopt;
  // With a number pattern "#,##0.###" the least count is 0 and the answer is "0"; a currency that
  // is written with cents gives "2".
  const int32_t decimals = currency ? format->getMaximumFractionDigits() : format->getMinimumFractionDigits();
  std::u16string text;
  for (char c : std::to_string(decimals)) text += char16_t(c);
  return text;
}

// 0 symbol first, 1 symbol after, 2 first with a space, 3 after with a space.
Text CurrencyPosition(const icu::Locale& locale) {
  std::unique_ptr<icu::NumberFormat> format = NumberFormatOf(locale, true);
  // Only DecimalFormat has a pattern to read. A null format stays null through the cast, so this
  // one test also covers a failed creation.
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
  if (!decimal) return std::nullopt;
  icu::UnicodeString pattern;
  decimal->toPattern(pattern);
  std::u16string positive = DeviceText(pattern);
  // A pattern may carry its negative form after a semicolon, and only the positive form is looked
  // at. Without a semicolon find gives npos and substr keeps the whole pattern.
  positive = positive.substr(0, positive.find(u';'));
  // In "#,##0.00 ¤" the first digit is at 0 and the sign at 9 with a space at 8, so the answer is
  // 1 + 2 = "3"; "¤#,##0.00" has the sign at 0 and a "#" next to it, which gives "0".
  const size_t sign = positive.find(kCurrencySign), digit = positive.find_first_of(u"#0");
  if (sign == std::u16string::npos || digit == std::u16string::npos) return std::nullopt;
  const bool after = sign > digit;
  const bool spaced = after ? sign > 0 && positive[sign - 1] == u' '
                            : sign + 1 < positive.size() && positive[sign + 1] == u' ';
  return std::u16string(1, char16_t(u'0' + (after ? 1 : 0) + (spaced ? 2 : 0)));
}

// One run of a pattern letter as a picture; false when it has none.
bool bPictureRun(char16_t letter, size_t count, std::u16string* picture) {
  switch (letter) {
    case u'd': case u'H': case u'h': case u'm': case u's':
      // A longer run is cut to two letters, the widest form written here for these fields.
      picture->append(count == 1 ? 1 : 2, letter);
      return true;
    case u'M':
      // Three or more letters mean a month name or its short form in ICU, and this function gives
      // those no picture.
      if (count > 2) return false;
      picture->append(count, letter);
      return true;
    // A single "y" is the full year in ICU, so "d/M/y" becomes "d/M/yyyy"; only a run of exactly
    // two stays short.
    case u'y': *picture += count == 2 ? u"yy" : u"yyyy"; return true;
    case u'a': *picture += u"tt"; return true;
    default: return false;
  }
}

// A date or time pattern of the locale data as a picture ("dd/MM/yyyy",
// "HH:mm:ss"); quoted text stands as it is.
Text Picture(const std::u16string& pattern) {
  std::u16string picture;
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    if (c == u'\'') {
      // Two quotes in a row stand for one apostrophe, so this test must come before the search for
      // a closing quote, which would take them for an empty quoted text.
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        picture += u'\'', i += 2;
        continue;
      }
      const size_t close = pattern.find(u'\'', i + 1);
      if (close == std::u16string::npos) return std::nullopt;
      picture += pattern.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      size_t end = i;
      while (end < pattern.size() && pattern[end] == c) ++end;
      // One letter without a picture form fails the whole pattern, so a half-translated picture
      // never reaches the caller. "h:mm:ss a" passes and becomes "h:mm:ss tt".
      if (!bPictureRun(c, end - i, &picture)) return std::nullopt;
      i = end;
    } else {
      picture += c, ++i;
    }
  }
  return NonEmpty(picture);
}

Text DateTimePicture(const icu::Locale& locale, bool date) {
  std::unique_ptr<icu::DateFormat> format(date ? icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale)
                                               : icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  // The factories may give null or another kind of format; either way the cast yields null and the
  // item has no value.
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (!simple) return std::nullopt;
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return Picture(DeviceText(pattern));
}

// The name a date of the locale is written with: weekday 1 Sunday to 7
// Saturday, month 0 January to 11 December.
Text DateName(const icu::Locale& locale, bool day, int32_t index, bool abbreviated) {
  UErrorCode error = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, error);
  if (U_FAILURE(error)) return std::nullopt;
  const auto width = abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE;
  int32_t count = 0;
  // FORMAT asks for the names used inside a date, which in some languages differ from the names
  // standing alone. The array belongs to `symbols`, so the name is copied out before that goes
  // away.
  const icu::UnicodeString* names = day ? symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, width)
                                        : symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, width);
  if (!names || index < 0 || index >= count) return std::nullopt;
  return NonEmpty(DeviceText(names[index]));
}

bool bInRange(uint32_t item, uint32_t first, uint32_t last) { return item >= first && item <= last; }

Text ItemText(uint32_t item, const icu::Locale& locale) {
  using Symbols = icu::DecimalFormatSymbols;
  // LOCALE_SDAYNAME1 gives (0 + 1) % 7 + 1 = 2, Monday, and LOCALE_SDAYNAME7 gives (6 + 1) % 7 + 1
  // = 1, Sunday.
  if (bInRange(item, LOCALE_SDAYNAME1, LOCALE_SDAYNAME7))  // Monday first; Sunday is weekday 1
    return DateName(locale, true, int32_t(item - LOCALE_SDAYNAME1 + 1) % 7 + 1, false);
  if (bInRange(item, LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME12))
    return DateName(locale, false, int32_t(item - LOCALE_SMONTHNAME1), false);
  if (bInRange(item, LOCALE_SABBREVMONTHNAME1, LOCALE_SABBREVMONTHNAME12))
    return DateName(locale, false, int32_t(item - LOCALE_SABBREVMONTHNAME1), true);
  switch (item) {
    case LOCALE_SDECIMAL: return Symbol(locale, Symbols::kDecimalSeparatorSymbol);
    case LOCALE_STHOUSAND: return Symbol(locale, Symbols::kGroupingSeparatorSymbol);
    case LOCALE_SCURRENCY: return Symbol(locale, Symbols::kCurrencySymbol);
    case LOCALE_IDIGITS: return Decimals(locale, false);
    case LOCALE_ICURRDIGITS: return Decimals(locale, true);
    case LOCALE_ICURRENCY: return CurrencyPosition(locale);
    case LOCALE_SSHORTDATE: return DateTimePicture(locale, true);
    case LOCALE_STIMEFORMAT: return DateTimePicture(locale, false);
    default: return std::nullopt;
  }
}

// Must accept the same items as ItemText. An item added only there would be refused as an invalid
// parameter, and one added only here would end in kErrorNotSupported.
bool bIsKnownItem(uint32_t item) {
  if (bInRange(item, LOCALE_SDAYNAME1, LOCALE_SDAYNAME7) || bInRange(item, LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME12) ||
      bInRange(item, LOCALE_SABBREVMONTHNAME1, LOCALE_SABBREVMONTHNAME12))
    return true;
  switch (item) {
    case LOCALE_SDECIMAL: case LOCALE_STHOUSAND: case LOCALE_IDIGITS: case LOCALE_SCURRENCY:
    case LOCALE_ICURRDIGITS: case LOCALE_ICURRENCY: case LOCALE_SSHORTDATE: case LOCALE_STIMEFORMAT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The locale argument is unnamed because it has no effect: whatever the caller passes, the
// device's locale answers.
int32_t GetLocaleInfoW(uint32_t, uint32_t item, char16_t* buffer, int32_t length) noexcept {
  if (!bIsKnownItem(item) || length < 0 || (length > 0 && !buffer)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  Text text;
  // The function is noexcept, so an exception that got past this point would end the program.
  try {
    text = ItemText(item, icu::Locale(DeviceLocaleName().c_str()));
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  if (!text) {
    SetLastError(kErrorNotSupported);
    return 0;
  }
  // The terminator counts, so "," needs 2. A length of 0 asks for this size and leaves the buffer
  // untouched, and a short buffer gets no partial text.
  const int32_t needed = int32_t(text->size()) + 1;
  if (length == 0) return needed;
  if (length < needed) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  // copy writes no terminator, so it is added separately; the check above left room for it.
  text->copy(buffer, text->size());
  buffer[text->size()] = u'\0';
  return needed;
}

}  // namespace platform
