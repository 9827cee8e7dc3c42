#pragma once
// The 8-bit strings held in place, declared with n bytes: 21 a length byte
// then up to n characters, 22 exactly n bytes, 23 text ended by a zero byte
// within the n bytes.
#include <cstdint>
#include <string_view>

class CValueType;

// The text the storage holds (never beyond the declared room).
std::string_view InlineAnsiText(const uint8_t* pStorage, const CValueType& type) noexcept;
