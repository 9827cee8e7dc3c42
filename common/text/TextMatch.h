#pragma once
// Text matching behind the loose value comparisons. Each exists over 8-bit
// text (also used for byte buffers) and over wide text. A null text with
// length 0 is the empty text. Answers 1 for a match, 0 else, unless said.
#include <cstdint>

// Exact.
int32_t bTextStartsWith(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);
int32_t bTextStartsWith(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength);
int32_t bTextContains(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);
int32_t bTextContains(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength);
int32_t bTextEndsWith(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);
int32_t bTextEndsWith(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength);

// Loose: spaces at the ends and case and accents ignored.
enum : int32_t { kTrimmedAlmostEqual = 0, kTrimmedStartsWith = 1 };
// -1, 0 or 1; 0 is a match.
int32_t nCompareTextTrimmed(const char* text, int32_t textLength, const char* pattern, int32_t patternLength, int32_t mode);
int32_t nCompareTextTrimmed(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength, int32_t mode);
int32_t bTextContainsTrimmed(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);
int32_t bTextContainsTrimmed(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength);
int32_t bTextEndsWithTrimmed(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);
int32_t bTextEndsWithTrimmed(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength);

// Very loose: both texts folded with flags 7 (case, accents, ignorable
// characters) in locale 1036; 0 is a match.
enum : int32_t { kMappedEqual = 0, kMappedStartsWith = 1, kMappedEndsWith = 2, kMappedContains = 3 };
int32_t nMatchMapped(const char* text, int32_t textLength, const char* pattern, int32_t patternLength, int32_t mode);
int32_t nMatchMapped(const char16_t* text, int32_t textLength, const char16_t* pattern, int32_t patternLength, int32_t mode);
