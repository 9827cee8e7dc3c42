#pragma once
// Small helpers over zero-terminated UTF-16 text (the system never uses the
// platform's wide-character routines).
#include <cstddef>
#include <cstdint>

int32_t nWideLength(const char16_t* text);  // 0 for null
// Units of a text passed with a length: the length when not negative, else
// the units up to the terminator (0 for null). For 8-bit and wide text.
template <class Char>
int32_t nMeasureText(const Char* text, int32_t length) {
  if (!text) return 0;
  if (length >= 0) return length;
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}
// -1, 0 or 1 by the sign of a comparison result.
inline int32_t nCompareSign(int32_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
int32_t nWideCompare(const char16_t* a, const char16_t* b);  // by unit values, null as ""
const char16_t* pszWideFind(const char16_t* text, const char16_t* pattern);  // first match, text for ""
// Upper-case form of one character, independent of the machine's locale.
char16_t nCharUpper(char16_t c);
// Ordering ignoring case (units compared after nCharUpper), null as "".
int32_t nWideCompareNoCase(const char16_t* a, const char16_t* b);

// Bounded copies: at most size - 1 units, always terminated (size 0 copies
// nothing); answers the units copied. count -1: up to the terminator.
int32_t nCopyWideBounded(char16_t* destination, int32_t size, const char16_t* source, int32_t count);
int32_t nCopyAnsiBounded(char* destination, int32_t size, const char* source, int32_t count);
// malloc'd copies (the caller frees); null when out of memory or no text.
char16_t* pszDupWide(const char16_t* text);
char* pszDupAnsi(const char* text);
char16_t* pszDupWideN(int32_t n, const char16_t* text);
// Copy of a wide text that may lie at an odd address.
char16_t* pszDupWideUnaligned(const void* text);
// Removes leading white space in place.
void TrimLeftAnsi(char* text);
