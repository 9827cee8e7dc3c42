#pragma once
// Rules the tables share on their cells' texts and values: the trimming of
// trailing spaces under the application's option, the leading blanks a
// search ignores, the text comparisons of the searches, and which value
// types count as texts and as numbers.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

namespace tabletext {

void TrimTrailingSpaces(std::u16string& text) noexcept;
// The application's option of trimming trailing blanks (off without one).
bool bTrimOptionOn() noexcept;
std::u16string WithoutLeadingBlanks(const std::u16string& text);

// The comparisons of a search: the text starts with the wanted one or
// equals it, case and accents aside, or starts with it in exact case.
constexpr uint32_t kMatchStarts = 0, kMatchEqual = 1, kMatchStartsExactCase = 4;
bool bMatches(const std::u16string& text, const std::u16string& wanted, uint32_t match);

// A cell text that is a whole decimal number (sign, digits, a point):
// its value; nothing else is read as a number.
bool bReadNumber(const std::u16string& text, double* number) noexcept;

bool bIsTextType(uint16_t type) noexcept;
bool bIsNumberType(uint16_t type) noexcept;

// Leading or trailing spaces off a text value, which becomes the trimmed
// text; values of other types are left alone.
void TrimValueLeft(CTypedValue& value) noexcept;
void TrimValueRight(CTypedValue& value) noexcept;

// Every occurrence of the character in the text becomes "_": the number
// replaced (0 for "_" itself).
int32_t nReplaceCharWithUnderscore(std::u16string& text, char16_t character) noexcept;

}  // namespace tabletext
