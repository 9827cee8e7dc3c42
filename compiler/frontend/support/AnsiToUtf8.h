#pragma once
// Conversion of code page 1252 source text to UTF-8 for the lexer.
#include <cstdint>

// The UTF-8 length of count bytes of 1252 text.
int32_t nAnsiToUtf8Length(const char* text, int32_t count) noexcept;
// Writes the text as UTF-8 into the destination: bytes below 0x80 copied,
// runs of higher bytes converted through UTF-16. Stops when the destination
// is full and answers the bytes written; otherwise fills the rest of the
// destination with 0 and answers the bytes written. 0 when a run does not
// fit or cannot be converted.
int32_t nAnsiToUtf8(const char* text, int32_t count, char* destination, int32_t size) noexcept;
