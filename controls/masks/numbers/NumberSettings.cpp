/*
 * Keeps one process-wide set of number settings, filled once from the regional settings and then
 * changed by the override functions. Readers and overrides both go through Settings(), which does
 * the filling on first use. RegionalCurrencySymbol and RegionalNumber ask the locale on each call
 * and ignore overrides.
 */
#include "controls/masks/numbers/NumberSettings.h"

#include <mutex>

#include "controls/objectmodel/text/LocaleItems.h"

namespace {

std::once_flag gFilled;
SNumberSettings gSettings;

char16_t FirstOf(uint32_t index, char16_t otherwise) {
  const std::u16string text = LocaleItemText(index, u"");
  // Only the first character of a longer regional text counts.
  return text.empty() ? otherwise : text[0];
}

SNumberSettings& Settings() {
  std::call_once(gFilled, [] {
    gSettings.decimal = FirstOf(kLocaleDecimalSeparator, u',');
    gSettings.thousands = FirstOf(kLocaleThousandSeparator, u' ');
    if (std::u16string symbol = RegionalCurrencySymbol(); !symbol.empty()) gSettings.currency = symbol;
  });
  return gSettings;
}

}  // namespace

const SNumberSettings& ApplicationNumberSettings() { return Settings(); }

void OverrideDecimalSeparator(char16_t decimal) {
  // Settings() runs before the assignment, so the first fill cannot overwrite an override later.
  SNumberSettings& settings = Settings();
  settings.decimal = decimal, settings.decimalOverridden = true;
}

void OverrideThousandsSeparator(char16_t thousands) {
  SNumberSettings& settings = Settings();
  settings.thousands = thousands, settings.thousandsOverridden = true;
}

void OverrideCurrencySymbol(const std::u16string& symbol) {
  SNumberSettings& settings = Settings();
  settings.currency = symbol.substr(0, kCurrencySymbolLength), settings.currencyOverridden = true;
}

std::u16string RegionalCurrencySymbol() {
  return LocaleItemText(kLocaleCurrencySymbol, u"").substr(0, kCurrencySymbolLength);
}

int32_t RegionalNumber(uint32_t index, int32_t otherwise) {
  const std::u16string text = LocaleItemText(index, u"");
  // Only one or two digits are accepted: "02" gives 2, while "-1" and "100" give `otherwise`.
  if (text.empty() || text.size() > 2) return otherwise;
  int32_t n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return otherwise;
    n = n * 10 + (c - u'0');
  }
  return n;
}
