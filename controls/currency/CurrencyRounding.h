#pragma once
// Rounding of currency amounts to a count of decimals, half away from zero.
#include <cstdint>

#include "common/decimal/Decimal.h"

class CTypedValue;

// 0 to 5 decimals round the amount in place; a larger count leaves it
// unchanged (an amount has six decimals). False when a negative count is
// given.
bool RoundDecimalValue(SDecimal* amount, int32_t decimals) noexcept;
// A non-null currency value (type 10) rounded in place; other values left.
void RoundCurrencyValue(CTypedValue* value, int32_t decimals) noexcept;
