/*
 * Rounds a decimal amount by dividing it by a power of ten and multiplying it back, working on a
 * copy so that a failure leaves the amount as it was.
 */
#include "controls/currency/CurrencyRounding.h"

#include <cstring>

#include "common/values/CTypedValue.h"

namespace {

constexpr int32_t kAmountDecimals = 6;

}  // namespace

bool RoundDecimalValue(SDecimal* amount, int32_t decimals) noexcept {
  if (decimals < 0) return false;
  if (decimals >= kAmountDecimals) return true;
  uint32_t unit = 1;
  // Two decimals give a unit of 10000: 1.235, held as 1235000, divides to 123.5, rounds to 124 and
  // returns as 1240000, or 1.24.
  for (int32_t i = decimals; i < kAmountDecimals; ++i) unit *= 10;
  const SDecimal step{{uint16_t(unit & 0xFFFF), uint16_t(unit >> 16), 0, 0, 0}};
  // Rounding the largest amounts up past the largest one fails: they stay.
  SDecimal rounded = *amount;
  if (!DecimalDivide(rounded.w, kDecimalWords, &step, nullptr) ||
      !DecimalMultiply(rounded.w, kDecimalWords, &step, false))
    return false;
  *amount = rounded;
  return true;
}

void RoundCurrencyValue(CTypedValue* value, int32_t decimals) noexcept {
  if (value->nType() != kTypeCurrency) return;
  SDecimal amount;
  std::memcpy(&amount, value->pData(), sizeof amount);
  if (RoundDecimalValue(&amount, decimals)) std::memcpy(value->pData(), &amount, sizeof amount);
}
