/*
 * Measures, compares, searches, copies and trims zero-terminated text without using the machine's
 * locale. The comparisons read null as the empty text, while the duplicating functions answer null
 * for it. Duplicates come from malloc and must be released with free.
 */
#include "common/text/WideText.h"

#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>

int32_t nWideLength(const char16_t* text) {
  if (!text) return 0;
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}

int32_t nWideCompare(const char16_t* a, const char16_t* b) {
  if (!a) a = u"";
  if (!b) b = u"";
  while (*a && *a == *b) ++a, ++b;
  // The difference of two 16-bit units fits in 32 bits. Its size carries meaning only through its
  // sign: a against c gives -2.
  return int32_t(*a) - int32_t(*b);
}

const char16_t* pszWideFind(const char16_t* text, const char16_t* pattern) {
  if (!text || !pattern) return nullptr;
  if (!*pattern) return text;
  for (; *text; ++text) {
    // The terminator of text differs from any pattern unit still to be matched, so the inner loop
    // does not read past the end.
    int32_t i = 0;
    while (pattern[i] && text[i] == pattern[i]) ++i;
    if (!pattern[i]) return text;
  }
  return nullptr;
}

char16_t nCharUpper(char16_t c) {
  // Simple case mapping of the code unit; surrogates stay as they are.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  UChar32 upper = u_toupper(c);
  // Simple mapping gives one character for one, so U+00DF, whose full upper case is two letters,
  // stays unchanged.
  return upper <= 0xFFFF ? char16_t(upper) : c;
}

int32_t nWideCompareNoCase(const char16_t* a, const char16_t* b) {
  if (!a) a = u"";
  if (!b) b = u"";
  for (;; ++a, ++b) {
    char16_t ca = nCharUpper(*a), cb = nCharUpper(*b);
    // The units are equal when the second test counts, so a zero means both texts ended together
    // and the result is 0.
    if (ca != cb || !ca) return int32_t(ca) - int32_t(cb);
  }
}

template <class Char>
static int32_t nCopyBounded(Char* destination, int32_t size, const Char* source, int32_t count) {
  if (size <= 0 || !destination) return 0;
  // The copy ends at a zero unit even when count is larger. With size 4, hello becomes hel and the
  // answer is 3; with size 1 just the terminator is written.
  int32_t n = 0;
  if (source)
    while (n < size - 1 && (count < 0 || n < count) && source[n]) {
      destination[n] = source[n];
      ++n;
    }
  destination[n] = 0;
  return n;
}

int32_t nCopyWideBounded(char16_t* destination, int32_t size, const char16_t* source, int32_t count) {
  return nCopyBounded(destination, size, source, count);
}

int32_t nCopyAnsiBounded(char* destination, int32_t size, const char* source, int32_t count) {
  return nCopyBounded(destination, size, source, count);
}

char16_t* pszDupWideN(int32_t n, const char16_t* text) {
  // Copies exactly n units without looking for a terminator, so text must have n readable units;
  // zeros among them are kept.
  if (!text || n < 0) return nullptr;
  auto* copy = static_cast<char16_t*>(malloc((size_t(n) + 1) * sizeof(char16_t)));
  if (!copy) return nullptr;
  memcpy(copy, text, size_t(n) * sizeof(char16_t));
  copy[n] = 0;
  return copy;
}

// For null, the length is 0 and pszDupWideN answers null.
char16_t* pszDupWide(const char16_t* text) { return pszDupWideN(nWideLength(text), text); }

char* pszDupAnsi(const char* text) {
  if (!text) return nullptr;
  size_t n = strlen(text) + 1;
  auto* copy = static_cast<char*>(malloc(n));
  if (copy) memcpy(copy, text, n);
  return copy;
}

char16_t* pszDupWideUnaligned(const void* text) {
  if (!text) return nullptr;
  // Read unit by unit with memcpy so no unaligned access happens.
  const auto* bytes = static_cast<const uint8_t*>(text);
  size_t n = 0;
  for (char16_t c;; ++n) {
    memcpy(&c, bytes + 2 * n, 2);
    if (!c) break;
  }
  auto* copy = static_cast<char16_t*>(malloc((n + 1) * sizeof(char16_t)));
  // n + 1 units include the terminator found by the loop; the copy itself is aligned, as malloc
  // memory is.
  if (copy) memcpy(copy, bytes, (n + 1) * sizeof(char16_t));
  return copy;
}

// The C white-space class: space and 9-13.
void TrimLeftAnsi(char* text) {
  if (!text) return;
  size_t skip = 0;
  while (text[skip] == ' ' || (text[skip] >= '\t' && text[skip] <= '\r')) ++skip;
  // The ranges overlap, hence memmove, and the + 1 brings the terminator along. With two leading
  // spaces before ab, three bytes move; a text of white space alone becomes empty.
  if (skip) memmove(text, text + skip, strlen(text + skip) + 1);
}
