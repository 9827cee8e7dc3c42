#pragma once
// Text routines of literals: whether a decimal literal fits in 32 bits, and
// the undoubling of quotes inside quoted texts.
#include <cstdint>

// The longest literal text, in 8-bit bytes with its terminator, that the
// number readers take; a longer literal is refused, never cut.
inline constexpr int32_t kMaxLiteralBytes = 100;

// The literal's text in code page 1252 (without terminator) and its length
// in bytes; -1 when a character has no such byte or the text does not fit
// with its terminator.
int32_t nLiteralTo1252(const char16_t* text, char (&bytes)[kMaxLiteralBytes]) noexcept;

// 1 when the decimal text is a signed 32-bit value (out gets it); 0 when it
// is out of range, not a number, or longer than a literal may be.
int32_t bParseInt32Literal(const char16_t* text, int32_t* out) noexcept;

// In place, left to right: each pair of two equal double quotes becomes one
// (" and U+FF02; with the flag also U+201C, U+201D, U+300E, U+300F); then,
// while the text begins with U+0008 and holds a second U+0008, everything up
// to and including the second one is removed.
void UndoubleDoubleQuotes(char16_t* text, bool typographic) noexcept;
// The same for single quotes (' and U+FF07; with the flag also U+2018,
// U+2019, U+300C, U+300D), without the marker rule.
void UndoubleSingleQuotes(char16_t* text, bool typographic) noexcept;
