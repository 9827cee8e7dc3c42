#pragma once
// The smallest and largest values of the scalar types, the open bounds of
// searches. Setting a bound clears the value's null and marker bits; a
// value of another type is left as it is.
class CTypedValue;

void SetTypeMinimum(CTypedValue& value) noexcept;
void SetTypeMaximum(CTypedValue& value) noexcept;
