#pragma once
// Operations on reference-counted strings beyond the string type's own:
// appending and prepending, cutting, parts, finding a character of a set,
// repeating, one-character strings and formatting, each for 16-bit text
// (positions in characters) and 8-bit text and buffers (positions in bytes).
// The interpreter's string operators and the text functions share them.
// Results: 0 or the string type's error code (108 past the longest length);
// finders answer a 0-based index or -1.
#include <cstdarg>
#include <cstdint>

class CRefString;

// Appending: the other string's end-marker bit becomes the result's (its
// end is the result's end); an empty target shares the other's block.
int nAppendString(CRefString& target, const CRefString& other) noexcept;  // 16-bit
int nConcatAnsi(CRefString& target, const CRefString& other) noexcept;    // 8-bit
// Prepending count units; a count of 0 or less, or no text, does nothing.
int nPrependWide(CRefString& target, const char16_t* text, int32_t count) noexcept;
int nPrependAnsi(CRefString& target, const char* text, int32_t count) noexcept;
// Keeps the first n bytes when 0 <= n < length (n = 0 empties the string):
// an unshared block is cut in place and loses its end marker, a shared one
// is left to its other holders.
int nTruncateAnsi(CRefString& target, int32_t n) noexcept;
// The first n bytes (-1 or past the length: all) into out; out is empty on
// failure.
void LeftAnsi(const CRefString& source, CRefString* out, int32_t n) noexcept;
// A part from start for length units (negative or past the end: the rest);
// nothing is assigned when start is outside the text or length is 0.
int nMidAnsiInto(const CRefString& source, CRefString* out, int32_t start, int32_t length) noexcept;
int nMidWideInto(const CRefString& source, CRefString* out, int32_t start, int32_t length) noexcept;
// As the two above, out emptied first; a negative start gives the empty
// string.
void MidPart(const CRefString& source, CRefString* out, int32_t start, int32_t length, bool bWide) noexcept;
// target = value repeated count times (count <= 0: the empty string).
int nRepeatWide(CRefString& target, const CRefString& value, int32_t count) noexcept;
int nRepeatAnsi(CRefString& target, const CRefString& value, int32_t count) noexcept;
// A string of one character (code 0 included).
int InitWideChar(CRefString* out, char16_t code) noexcept;
int InitAnsiChar(CRefString* out, char code) noexcept;
// The first position at or after start of a character of the set, -1 when
// none (0 <= start <= length).
int32_t nFindCharOfWide(const CRefString& text, const char16_t* set, int32_t start) noexcept;
int32_t nFindCharOfAnsi(const CRefString& text, const char* set, int32_t start) noexcept;
// target = the formatted text (printf conventions of each width; the
// variadic 16-bit form is CRefString::nFormat). An empty result or a
// failure leaves target empty.
int nFormatV(CRefString& target, const char16_t* format, va_list arguments) noexcept;
int nFormatAnsi(CRefString& target, const char* format, ...) noexcept;
int nFormatAnsiV(CRefString& target, const char* format, va_list arguments) noexcept;
// out emptied, then formatted.
int InitFormatAnsi(CRefString* out, const char* format, ...) noexcept;
