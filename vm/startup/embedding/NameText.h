#pragma once
// The texts a host hands in that can only be names.

// Whether every character of the text is a letter, a digit, a blank, "_" or
// "." (the empty text included).
bool bNameLikeText(const char16_t* text) noexcept;
