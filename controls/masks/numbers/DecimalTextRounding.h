#pragma once
// Decimal texts normalised as text, without binary floating point: spaces
// trimmed, an exponent resolved by moving the point, rounded half up at
// the wanted decimal, trailing zeros and the sign of a zero removed.
#include <cstdint>
#include <string>

// The longest text taken and the length up to which an exponent adds zeros.
constexpr size_t kRoundTextMax = 80, kExponentShiftMax = 50;

// decimals: n >= 0, or -1 to keep every decimal. A text longer than 80
// characters is cut there first, and appended zeros stop at 80 characters.
std::u16string RoundDecimalText(const std::u16string& text, int32_t decimals);
// Adds one to the digits of a text before position `end`, stepping over
// the point, the comma and a sign; a carry past the first digit inserts 1.
void IncrementDigitText(std::u16string& text, size_t end);
