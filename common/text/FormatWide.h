#pragma once
// printf-style formatting of UTF-16 text, independent of the machine's
// locale. Conversions: d i u o x X p c C s S e E f g G a A and %%, with the
// flags - + space 0 #, width and precision (digits or *), and the sizes h, l
// (32-bit), ll and I64 (64-bit), I32 and L. In a wide format "%s" is a wide
// text and "%S" an 8-bit text (code page 1252); "h" forces 8-bit, "l" wide.
// A null text prints "(null)". "%n" consumes its pointer and writes nothing.
#include <cstdarg>
#include <cstdint>

// Writes at most size - 1 units and a terminator (size > 0); answers the
// length of the whole result, which may exceed what was written.
int32_t nFormatWide(char16_t* destination, int32_t size, const char16_t* format, va_list arguments);

// Upper bound of the characters the wide format produces with these
// arguments (callers reserve this count plus the terminator).
int32_t nFormattedLength(const char16_t* format, va_list arguments);
// The same for an 8-bit format ("%s" 8-bit, "%S" wide).
int32_t nFormattedLengthAnsi(const char* format, va_list arguments);
