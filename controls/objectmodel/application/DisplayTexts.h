#pragma once
// The application's display texts by number (0 "+++++", 1 "#####", 2 "###",
// 3 the empty text), for the painters and the data binding.
#include <cstdint>

// The text of number n; the empty text without an application or for a
// number it has no text for.
const char16_t* pszCallTextProvider(uint32_t n) noexcept;
