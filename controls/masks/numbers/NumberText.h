#pragma once
// A number written with a given count of decimals before a mask lays it
// out: reals printed, decimal and currency values rounded as text.
#include <cstdint>
#include <string>

class CTypedValue;

// The text of a number value (types 10 to 13) with at most `decimals`
// decimals, trailing zeros after the point removed; a real that is no
// number or infinite gives the overflow text.
std::u16string NumberToText(const CTypedValue& value, int32_t decimals);
