#pragma once
#include <cstdint>

// Conversions between numbers and text in the C locale and code page 1252,
// independent of the machine's locale.

// The text converted to code page 1252 (at most 99 bytes) and read as a
// real the way atof does; 0 when no number starts the text.
double dWideToDouble(const char16_t* pText) noexcept;
// The real with nDigits significant digits in the C library's %g style
// (a whole number keeps its point: "100."); pDestination holds 52.
char16_t* FormatDoubleG(double d, int32_t nDigits, char16_t* pDestination) noexcept;
// Digits of the value taken as unsigned, most significant first, base 2-36,
// lower-case letters; pDestination holds 65.
void FormatInt64(uint64_t nValue, char16_t* pDestination, uint32_t nBase) noexcept;
void FormatInt64Ansi(uint64_t nValue, char* pDestination) noexcept;  // base 10, 21 bytes
// White space, a sign, decimal digits. Overflow: last error 534, answers
// -1; no digit: last error 87, answers 0.
int64_t nParseInt64(const char16_t* pText) noexcept;
int64_t nParseInt64Ansi(const char* pText) noexcept;
// Leading hexadecimal digits, modulo 2^64; *pDigits gets their count.
uint64_t nParseHex64(const char16_t* pText, int32_t* pDigits) noexcept;

// printf-style formatting of at most n characters, then a terminator at
// position n (the destination holds n + 1). Answers the length, or -1 when
// the text was cut. The format is always a literal of the caller. The wide
// form has the conversions of FormatWide.h ("%s" wide, "%S" 8-bit).
int32_t FormatBounded(char16_t* pDestination, int32_t n, const char16_t* pFormat, ...) noexcept;
int32_t FormatBoundedAnsi(char* pDestination, int32_t n, const char* pFormat, ...) noexcept
    __attribute__((format(printf, 3, 4)));

// New malloc'd texts (the caller frees); null when out of memory.
char* pszWideToAnsiNew(const char16_t* pText) noexcept;
char16_t* pszAnsiToWideNew(const char* pText, int32_t nCount, uint32_t nCodePage) noexcept;

// Texts that may lie at odd addresses (read from packed resources).
int32_t nWcsLenUnaligned(const void* pText) noexcept;
void* WcsNCopyUnaligned(void* pDestination, const void* pSource, int32_t n) noexcept;
// One character and its terminator converted into at most 2 units/bytes;
// answers the count written (with the terminator), 0 on failure.
int32_t nAnsiCharToWide(uint32_t nCodePage, const char* pText, void* pDestination) noexcept;
int32_t nWideCharToAnsi(uint32_t nCodePage, const void* pText, char* pDestination) noexcept;
