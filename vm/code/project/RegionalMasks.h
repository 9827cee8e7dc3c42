#pragma once
// The number and currency masks of a nation's regional settings, in the
// language's mask notation (9 a digit, space a group separator, "," the
// decimal point, "+" the place of the sign, "$" the currency symbol), and
// the reset of one part of a record.
#include <cstdint>
#include <optional>
#include <string>

#include "vm/code/project/RegionalSettings.h"

std::u16string NumberMask(const SNumberFormat& number);
std::u16string CurrencyMask(const SCurrencyFormat& currency);

// A number text ("-1234.5") written with the format's digits, grouping,
// separators and sign or symbol places (at most 4096 characters); none
// when the text is no number.
std::optional<std::u16string> FormatRegionalNumber(const SNumberFormat& format, const char16_t* text);
std::optional<std::u16string> FormatRegionalCurrency(const SCurrencyFormat& format, const char16_t* text);

// Parts of a record that can be reset; kRegionalAll resets every part.
enum : uint32_t {
  kRegionalAll = 0,
  kRegionalNumber = 1,
  kRegionalCurrency = 2,
  kRegionalBlockC = 3,
  kRegionalDate = 4,
  kRegionalGeneral = 5,
  kRegionalBlockE = 6,
};

// Resets the part, empties the numbered texts and marks the record loaded.
void ResetRegionalPart(SRegionalSettings& record, uint32_t part);
