#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HostText.h"
#include "platform/LastError.h"

namespace platform {

namespace {

locale_t HostLocale() noexcept {
  static locale_t host = [] {
    locale_t chosen = newlocale(LC_ALL_MASK, "", locale_t(0));
    return chosen ? chosen : newlocale(LC_ALL_MASK, "C", locale_t(0));
  }();
  return host;
}

std::optional<std::string> NonEmpty(const char* text) {
  if (!text || !*text) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> SmallNumber(nl_item item, locale_t locale) {
  const char* value = nl_langinfo_l(item, locale);
  if (!value || *value == CHAR_MAX || *value < 0) return std::nullopt;
  return std::to_string(int(*value));
}

// 0 symbol first, 1 symbol after, 2 first with a space, 3 after with a space.
std::optional<std::string> CurrencyPosition(locale_t locale) {
  const char* precedes = nl_langinfo_l(P_CS_PRECEDES, locale);
  const char* separated = nl_langinfo_l(P_SEP_BY_SPACE, locale);
  if (!precedes || !separated || *precedes == CHAR_MAX || *separated == CHAR_MAX) return std::nullopt;
  int position = (*precedes ? 0 : 1) + (*separated ? 2 : 0);
  return std::to_string(position);
}

// A host date or time format (strftime conversions) as a picture.
std::optional<std::string> Picture(const char* format) {
  if (!format || !*format) return std::nullopt;
  std::string picture;
  for (std::string_view rest(format); !rest.empty();) {
    if (rest[0] != '%') {
      picture += rest[0];
      rest.remove_prefix(1);
      continue;
    }
    if (rest.size() < 2) return std::nullopt;
    switch (rest[1]) {
      case 'd': picture += "dd"; break;
      case 'e': picture += "d"; break;
      case 'm': picture += "MM"; break;
      case 'y': picture += "yy"; break;
      case 'Y': picture += "yyyy"; break;
      case 'H': picture += "HH"; break;
      case 'I': picture += "hh"; break;
      case 'M': picture += "mm"; break;
      case 'S': picture += "ss"; break;
      case 'p': picture += "tt"; break;
      case 'T': picture += "HH:mm:ss"; break;
      case 'R': picture += "HH:mm"; break;
      case 'r': picture += "hh:mm:ss tt"; break;
      case 'D': picture += "MM/dd/yy"; break;
      case 'F': picture += "yyyy-MM-dd"; break;
      case '%': picture += '%'; break;
      default: return std::nullopt;
    }
    rest.remove_prefix(2);
  }
  return picture;
}

std::optional<std::string> ItemText(uint32_t item, locale_t locale) {
  switch (item) {
    case LOCALE_SDECIMAL: return NonEmpty(nl_langinfo_l(RADIXCHAR, locale));
    case LOCALE_STHOUSAND: return NonEmpty(nl_langinfo_l(THOUSEP, locale));
    case LOCALE_SCURRENCY: return NonEmpty(nl_langinfo_l(CURRENCY_SYMBOL, locale));
    case LOCALE_ICURRDIGITS: return SmallNumber(FRAC_DIGITS, locale);
    case LOCALE_ICURRENCY: return CurrencyPosition(locale);
    case LOCALE_SSHORTDATE: return Picture(nl_langinfo_l(D_FMT, locale));
    case LOCALE_STIMEFORMAT: return Picture(nl_langinfo_l(T_FMT, locale));
    default: return std::nullopt;  // LOCALE_IDIGITS: the host keeps no such value
  }
}

bool bIsKnownItem(uint32_t item) {
  switch (item) {
    case LOCALE_SDECIMAL: case LOCALE_STHOUSAND: case LOCALE_IDIGITS: case LOCALE_SCURRENCY:
    case LOCALE_ICURRDIGITS: case LOCALE_ICURRENCY: case LOCALE_SSHORTDATE: case LOCALE_STIMEFORMAT:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t GetLocaleInfoW(uint32_t, uint32_t item, char16_t* buffer, int32_t length) noexcept {
  if (!bIsKnownItem(item) || length < 0 || (length > 0 && !buffer)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::optional<std::string> text;
  try {
    text = ItemText(item, HostLocale());
  } catch (...) {
    text.reset();
  }
  if (!text) {
    SetLastError(kErrorNotSupported);
    return 0;
  }
  std::u16string wide;
  try {
    wide = FromHostText(*text);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  int32_t needed = int32_t(wide.size()) + 1;
  if (length == 0) return needed;
  if (length < needed) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  wide.copy(buffer, wide.size());
  buffer[wide.size()] = u'\0';
  return needed;
}

}  // namespace platform
