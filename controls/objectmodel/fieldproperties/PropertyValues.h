#pragma once
// How the field base's property accessors read the values they are given:
// an integer through the checked reader (0 when the value does not
// convert), a boolean by comparing with 1, a text without display format.
#include <cstdint>
#include <string>

class CTypedValue;

int32_t IntOf(CTypedValue* value) noexcept;
bool BoolOf(CTypedValue* value) noexcept;
std::u16string TextOf(CTypedValue* value) noexcept;
// Sets or clears a bit of the integer an accessor has read into out.
void SetBitOf(CTypedValue* out, int32_t bit, bool on) noexcept;
// A value the field refuses makes the write fail with the library's
// refusal of a write, naming the property, so that the caller does not take
// it for success.
void RefuseValue(uint32_t property) noexcept;
