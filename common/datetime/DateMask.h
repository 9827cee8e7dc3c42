#pragma once
#include <cstdint>

#include "common/datetime/DateTime.h"

// Date texts laid out by a mask. Tokens, matched without regard to case:
// "AAAA" or "YYYY" the year, "AA" or "YY" its last two digits, "MM" the
// month, "JJ" or "DD" the day.

// Writes the date text YYYYMMDD laid out by the mask into pOut (at most
// nSize - 1 characters, always terminated when nSize > 0); characters of the
// mask that start no token are copied. Answers the characters written.
int32_t nFormatDateByMask(const char16_t* pDateText, const char16_t* pMask, char16_t* pOut, int32_t nSize) noexcept;

// Reads a date laid out by the mask. A two-digit year is widened to 20xx
// for 00-50 and 19xx for 51-99; "AAA" skips one character; characters of
// the mask that start no token skip one character of the text. False when
// the day is missing or 0, or a two-digit year not followed by "MM" is not
// two digits. The date is not validated.
bool bParseDateByMask(const char16_t* pText, const char16_t* pMask, SPackedDate* pDate) noexcept;
