#pragma once

#include <cstdint>

class CTypedValue;

// A value converted to a type code through the typed value's conversions,
// which the machine binds when it loads the library. Without them an 8-bit
// text and a wide text still convert into each other: 8-bit characters
// widen as they stand and wide characters past the 8-bit range narrow to
// '?', as the record texts do.
int nConvertValue(CTypedValue& value, uint32_t target) noexcept;
