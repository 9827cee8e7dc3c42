#pragma once
// A value read as a 32-bit integer: as it is held when it is one, else
// converted on a copy (the value itself is left as it was).
#include <cstdint>

class CTypedValue;

// False when the value does not convert; the number is then 0.
bool bInt32Of(const CTypedValue& value, int32_t* number) noexcept;
