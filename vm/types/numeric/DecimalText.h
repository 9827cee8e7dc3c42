#pragma once
#include <cstdint>
#include <string>

#include "common/decimal/Decimal.h"
#include "vm/types/numeric/Decimal.h"

// Plain texts of decimal numbers and their exchange with the ten-byte
// fixed-point decimal (type 10). Answers are the decimal's result flags.

// Plain decimal text: optional "-", digits, "." and every decimal of the
// scale.
std::string DecimalToText(const CDecimal& value);
// The fixed-point decimal's millionths with scale 6, and back (rescaled to
// 6 decimals).
void DecimalFromCurrency(CDecimal* pOut, const SDecimal& value);
int nDecimalToCurrency(const CDecimal& value, SDecimal* pOut);

// The fixed-notation text of a decimal ("f" without a precision: trailing
// zero decimals dropped) in a buffer of kDecimalFixedTextSize characters;
// true when the whole text was written.
constexpr int32_t kDecimalFixedTextSize = 100;
bool bDecimalToFixedText(const CDecimal& value, char16_t* pBuffer) noexcept;
