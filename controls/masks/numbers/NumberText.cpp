/*
 * Turns a typed number into decimal text, choosing the path by the value's low type. Reals are
 * printed with snprintf, non-null currency amounts are rounded as SDecimal, and the rest is
 * rounded as text. Trailing zeros are dropped at the end for these three paths alike.
 */
#include "controls/masks/numbers/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyRounding.h"
#include "controls/masks/numbers/DecimalTextRounding.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace {

// More decimals than a double holds only add zeros.
constexpr int32_t kMostPrintedDecimals = 40;

void DropTrailingZeros(std::u16string& text) {
  // Without a point the zeros belong to the integer: 100 must not become 1.
  if (text.find(u'.') == std::u16string::npos) return;
  while (!text.empty() && text.back() == u'0') text.pop_back();
}

}  // namespace

std::u16string NumberToText(const CTypedValue& value, int32_t decimals) {
  CTypedValue copy(value);
  std::u16string text;
  const uint8_t type = copy.nLowType();
  if (type == kTypeReal64 || type == kTypeReal32) {
    double number = 0;
    if (type == kTypeReal64) {
      std::memcpy(&number, copy.pData(), sizeof number);
    } else {
      float single = 0;
      std::memcpy(&single, copy.pData(), sizeof single);
      number = single;
    }
    if (!std::isfinite(number)) return CNumberMask::kOverflowText;
    // Holds the longest double: a sign, 309 integer digits, the point, 40 decimals and the final
    // null make 352.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.*f", std::clamp(decimals, 0, kMostPrintedDecimals), number);
    text.assign(printed, printed + std::strlen(printed));
  } else if (type == kTypeCurrency && !copy.bIsNull()) {
    SDecimal amount;
    std::memcpy(&amount, copy.pData(), sizeof amount);
    char16_t digits[kDecimalTextSize];
    // A negative count leaves the amount unrounded, while the real path treats it as 0.
    if (decimals >= 0) RoundDecimalValue(&amount, decimals);
    text = FormatDecimalText(digits, amount);
  } else {
    text = RoundDecimalText(TextOf(&copy), decimals);
  }
  DropTrailingZeros(text);
  return text;
}
