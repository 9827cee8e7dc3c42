#pragma once
// Currency values of the currency suites, written as decimal texts.
#include <gtest/gtest.h>

#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyOptions.h"

namespace currencytest {

inline CTypedValue Amount(const char16_t* text) {
  SDecimal amount;
  EXPECT_NE(ParseDecimalText(&amount, text), nullptr) << "fixture amount";
  CTypedValue value;
  SetCurrencyAmount(&value, amount);
  return value;
}

}  // namespace currencytest
