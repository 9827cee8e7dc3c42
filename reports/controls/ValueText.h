#pragma once
// Reading typed values the way the report's properties and texts take
// them: numbers of every numeric kind, texts of the string kinds, and a
// value as the text a control prints.
#include <cstdint>
#include <string>

class CTypedValue;

namespace reports {

// Whether the value's type is one of the numeric kinds (2 to 15).
bool bIsNumeric(const CTypedValue& value) noexcept;
// Whether the value is empty (no type, or the null mark).
bool bIsEmptyValue(const CTypedValue& value) noexcept;
// The number a value holds or spells; false when it has none.
bool bNumberOf(const CTypedValue& value, double* number) noexcept;
// A lenient integer: 0 when the value has no integer form.
int32_t nIntegerOf(const CTypedValue& value) noexcept;
double dRealOf(const CTypedValue& value) noexcept;
bool bBooleanOf(const CTypedValue& value) noexcept;
// The value as text: strings as they are, numbers in the C locale's
// shortest form, booleans as 1 or 0, dates as their digits.
std::u16string TextOf(const CTypedValue& value);
// A number written as the report writes it: integers without decimals,
// others with up to 15 significant digits, a full stop as the separator.
std::u16string NumberText(double number);
// A real value (type 12).
void SetRealValue(CTypedValue* value, double number) noexcept;

}  // namespace reports
