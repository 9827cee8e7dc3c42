#pragma once
// The application-wide number settings: the decimal separator, the
// thousands separator and the currency symbol that number masks write,
// filled from the device's regional settings by the first number mask.
// A language function may replace each one, which marks it overridden: an
// overridden value wins over a field's own formats.
#include <string>

struct SNumberSettings {
  char16_t decimal = u',';
  char16_t thousands = u' ';
  std::u16string currency = u"\u0080";
  bool decimalOverridden = false, thousandsOverridden = false, currencyOverridden = false;
};

// The longest currency symbol kept, in characters.
inline constexpr size_t kCurrencySymbolLength = 31;

// The values, read from the regional settings at the first call.
const SNumberSettings& ApplicationNumberSettings();
void OverrideDecimalSeparator(char16_t decimal);
void OverrideThousandsSeparator(char16_t thousands);
void OverrideCurrencySymbol(const std::u16string& symbol);

// The regional currency symbol (at most 31 characters), empty when the
// device gives none.
std::u16string RegionalCurrencySymbol();
// A regional count (decimals, the currency position), `otherwise` when
// the device gives none.
int32_t RegionalNumber(uint32_t index, int32_t otherwise);
