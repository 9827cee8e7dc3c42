#pragma once
// Items of a comma-separated list of numbers, as the language's list texts
// hold them.
#include <cstdint>
#include <string_view>

// Item n (from 0) as a decimal integer: leading blanks and a sign allowed,
// digits until the first other character, saturated to the 32-bit range;
// 0 when the item is missing or holds no number.
int32_t nListItemAsInt(std::u16string_view text, int32_t index) noexcept;
