#pragma once
// Typed values from number texts (ASCII, as the JSON reader finds them).
#include <string_view>

class CTypedValue;

// An integer text: under 10 characters (sign included) a 32-bit integer,
// up to 19 a 64-bit one, longer (or beyond the 64-bit range) a long number
// (type 13). Answers a value result code.
int nSetIntegerText(CTypedValue* value, std::string_view text) noexcept;
// A text with a point: more than 10 characters with at most 6 decimals a
// decimal (type 10) when it fits, otherwise a double.
int nSetRealText(CTypedValue* value, std::string_view text) noexcept;
// A text with an exponent: a double.
int nSetDoubleText(CTypedValue* value, std::string_view text) noexcept;
// A decimal text (spaces, sign, digits, point) into type 10.
int nSetDecimalText(CTypedValue* value, std::string_view text) noexcept;
// A number text of more than 19 digits as a long number (type 13).
int nSetLongNumberText(CTypedValue* value, std::string_view text) noexcept;
