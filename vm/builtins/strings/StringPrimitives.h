#pragma once
// The operations on reference-counted strings that the text functions and
// the interpreter's string operators need beyond the string type's own:
// appending and prepending, cutting, parts, finding, repeating, one-character
// strings and formatting, each for 16-bit text (positions in characters) and
// 8-bit text and buffers (positions in bytes). Results: 0 or the string
// type's error code (108 past the longest length); finders answer a 0-based
// index or -1.
#include <cstdarg>
#include <cstdint>

class CRefString;

// Appending: the other string's end-marker bit becomes the result's.
int nAppendString(CRefString& target, const CRefString& other) noexcept;  // 16-bit
int nConcatAnsi(CRefString& target, const CRefString& other) noexcept;    // 8-bit
// Prepending count units; a count of 0 or less, or no text, does nothing.
int nPrependWide(CRefString& target, const char16_t* text, int32_t count) noexcept;
int nPrependAnsi(CRefString& target, const char* text, int32_t count) noexcept;
// Keeps the first n bytes when 0 <= n < length (n = 0 empties the string).
int nTruncateAnsi(CRefString& target, int32_t n) noexcept;
// The first n bytes (-1 or past the length: all) into out; out is empty on
// failure.
void LeftAnsi(const CRefString& source, CRefString* out, int32_t n) noexcept;
// A part from start for length units (-1 or past the end: the rest); nothing
// is assigned when start is at or past the end or length is 0.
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
// The first occurrence at or after start; the last one that begins at or
// before start (a start outside the text means its last unit).
int32_t nFind(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindLast(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindLastAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
// The two searches of the width of Unit (char16_t: 16-bit text; char: 8-bit
// text and buffers).
template <typename Unit>
int32_t nFindOfWidth(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return nFind(searched, pattern, start);
  else
    return nFindAnsi(searched, pattern, start);
}
template <typename Unit>
int32_t nFindLastOfWidth(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return nFindLast(searched, pattern, start);
  else
    return nFindLastAnsi(searched, pattern, start);
}
// target = the formatted text (printf conventions of each width).
int nFormat(CRefString& target, const char16_t* format, ...) noexcept;
int nFormatV(CRefString& target, const char16_t* format, va_list arguments) noexcept;
int nFormatAnsi(CRefString& target, const char* format, ...) noexcept;
int nFormatAnsiV(CRefString& target, const char* format, va_list arguments) noexcept;
// out emptied, then formatted.
int InitFormatAnsi(CRefString* out, const char* format, ...) noexcept;
