#pragma once
// The text form of a colour in the caption markup: one letter for the
// sixteen standard colours and the two special values, else "RVB(r,g,b)".
#include <cstdint>

inline constexpr int32_t kColourTextSize = 250;

// Writes the colour's text into the buffer (kColourTextSize characters)
// and returns it.
const char16_t* pszColourText(int32_t colour, char16_t* buffer);
