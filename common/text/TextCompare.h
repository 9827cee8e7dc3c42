#pragma once
// Comparison and folding of wide and 8-bit text under the language's
// comparison flags. Language-sensitive work is done by the text service
// (TextService.h); these routines choose the locale, translate the flags,
// cut and normalise the texts and fall back to binary comparison.
#include <cstdint>

// Comparison flags of the library (flags of nCompareWideFlags/nCompareAnsiText).
enum : uint32_t {
  kCmpTrimSpaces = 0x1,        // ignore white space (9-13, 32) at both ends
  kCmpIgnorePunctuation = 0x2,
  kCmpIgnoreAccents = 0x4,
  kCmpLocaleOrder = 0x8,       // through the text service instead of binary
  kCmpIgnoreCase = 0x10,
  kCmpIgnoreCase2 = 0x20,
  kCmpLowerCase = 0x40,
  kCmpNatural = 0x80,          // digit runs compared as numbers
  kCmpDropSpacesAnsi = 0x100,  // 8-bit texts: drop white space
  kCmpServiceOrder = 0x80000000,
};

// Whole zero-terminated texts: operation 7 in locale 1024, or operation 5
// (default locale) when flags carry kTextCurrentLocale.
int32_t nCompareText(const char16_t* text1, const char16_t* text2, uint32_t flags);
// A djb2 hash that agrees with nCompareText(..., 3): two texts it finds
// equal (case and accents ignored) hash alike, runs above U+00FF included.
uint32_t nHashForNameComparison(const char16_t* text, int32_t length);
// At most n characters of each (-1, 0, 1; -2 when the collation fails).
int32_t nCompareTextN(const char16_t* text1, const char16_t* text2, int32_t n, uint32_t flags);
// Operation 7 with the service's own order (flag 0x20000000 added).
int32_t nCompareTextLocale(const char16_t* text1, int32_t length1, const char16_t* text2,
                           int32_t length2, uint32_t flags);
// Single characters ignoring case and accents.
int32_t nCompareCharNoCase(char16_t c1, char16_t c2);
int32_t nCompareAnsiCharNoCase(char c1, char c2);
// Natural order: digit runs as numbers, leading zeros as the last tie-break.
int32_t nCompareNatural(const char16_t* text1, int32_t length1, const char16_t* text2,
                        int32_t length2, uint32_t flags);
int32_t nCompareNaturalAnsi(const char* text1, int32_t length1, const char* text2,
                            int32_t length2, uint32_t flags);
// Comparison under the library's comparison flags (kCmp*).
int32_t nCompareWideFlags(const char16_t* text1, int32_t length1, const char16_t* text2,
                          int32_t length2, uint32_t flags);
int32_t nCompareAnsiText(const char* text1, int32_t length1, const char* text2, int32_t length2,
                         uint32_t flags);
// First occurrence of pattern in text ignoring case; null when absent or
// the pattern is empty.
const char16_t* pszFindNoCase(const char16_t* text, const char16_t* pattern);

// Folding through the service (operations 13 and 14) in locale 1036, or the
// current locale with kTextCurrentLocale. Lengths of -1 mean up to the
// terminator; the answer is the length written.
int32_t nMapText(uint32_t flags, char16_t* destination, int32_t destinationLength,
                 const char16_t* source, int32_t sourceLength);
int32_t nMapTextAnsi(uint32_t flags, char* destination, int32_t destinationLength,
                     const char* source, int32_t sourceLength);
// Trims and folds a text as the comparison flags ask; answers the length written.
int32_t nNormaliseForCompare(uint32_t flags, const char16_t* source, int32_t sourceLength,
                             char16_t* destination, int32_t destinationLength);
int32_t nNormaliseForCompareAnsi(uint32_t flags, const char* source, int32_t sourceLength,
                                 char* destination, int32_t destinationLength);
