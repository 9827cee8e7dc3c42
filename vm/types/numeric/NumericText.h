#pragma once
#include <cstdint>
#include <string>

#include "common/decimal/Decimal.h"
#include "vm/types/numeric/Numeric.h"

// Conversions of numerics to and from text, reals, unsigned 64-bit integers
// and decimals (the numeric class itself only knows signed integers).
// Answers are the numeric's result flags: 0 exact, kNumericInexact,
// kNumericOverflow.

// Plain decimal text: optional "-", digits, "." and the scale's decimals.
std::string NumericToText(const CNumeric& value);
// Spaces, an optional sign, digits with an optional "." and decimals; the
// text's own scale is kept (at most 38 digits in all). kNumericInvalid when
// no digit starts the text (the value is then 0).
int nNumericFromText(CNumeric* pOut, const char* pText);
// Integer part truncated toward zero; inexact when a fraction is dropped.
int nNumericToInt64(const CNumeric& value, int64_t* pOut, bool* pbFits);
double NumericToDouble(const CNumeric& value, int* pFlags);
int nNumericFromUInt64(CNumeric* pOut, uint64_t n);
// The decimal's millionths with scale 6, and back (rescaled to 6 decimals).
void NumericFromDecimal(CNumeric* pOut, const SDecimal& value);
int nNumericToDecimal(const CNumeric& value, SDecimal* pOut);
bool bNumericIsZero(const CNumeric& value);
