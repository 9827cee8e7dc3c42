#pragma once
// The string primitives of the instruction handlers: parts of strings and
// buffers (extraction and assignment, 1-based positions in characters for
// UTF-16 and in bytes for 8-bit strings and buffers), and the exact, loose
// and very loose comparisons.
#include <cstdint>

class CExecContext;
class CRefString;
class CXError;
struct CStackEntry;

// Part kinds: 1 the character at a, 2 from a to the end, 3 the first n,
// 4 n characters from a, 5 from a to b.
enum : uint8_t { kPartChar = 1, kPartFrom = 2, kPartFirst = 3, kPartCount = 4, kPartRange = 5 };

// String parts: whether a start position below 1 counts as 1 (else the part
// is empty). A run setting; off until set.
bool bPartStartBelowOneIsOne() noexcept;
void SetPartStartBelowOneIsOne(bool bOn) noexcept;

// Writes the part of a string of code 16, 19 or 28 into *pOut (a new slot
// of the same code, flags 1). For kinds with one operand, x is it.
void ExtractPart(CStackEntry* pOut, uint16_t nCode, const CRefString& source, uint8_t nKind, int32_t x,
                 int32_t y) noexcept;
// Assigns a value into a part of the target string (of code 16, 19 or 28):
// false when the value cannot be converted to the target's kind.
bool bAssignPart(CRefString* pTarget, uint16_t nCode, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                 CXError* pError) noexcept;

// The same by string kind: 8-bit (code 19), UTF-16 (16) and buffer (28;
// kinds 2, 4 and 5, the others being made by the buffer's part operation).
void ExtractPartAnsi(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept;
void ExtractPartWide(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept;
void ExtractPartBuffer(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept;
bool AssignPartAnsi(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                    CXError* pError) noexcept;
bool AssignPartWide(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                    CXError* pError) noexcept;
bool AssignPartBuffer(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                      CXError* pError) noexcept;

// Stores a new reference to the string in a slot's value word (the empty
// string stores 0).
void ShareRefString(void* pSlotWord, const CRefString& text) noexcept;

// Exact comparison over at most nCount characters (-1 all): < 0, 0, > 0.
int nCompareWideExact(const CRefString& a, const CRefString& b, int32_t nCount) noexcept;
int nCompareAnsiExact(const CRefString& a, const CRefString& b, int32_t nCount) noexcept;
// The exact comparison when bExact, else the text service's collation.
int nCompareWideOrdered(bool bExact, const CRefString& a, const CRefString& b) noexcept;

// Loose (spaces at the ends, case and accents ignored): mode 0 whole,
// 1 prefix; 0 when they match.
int nCompareWideLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m, int nMode) noexcept;
int nCompareAnsiLoose(const char* s, int32_t n, const char* t, int32_t m, int nMode) noexcept;
// Loose suffix (leading spaces of the pattern only) and containment tests.
bool bEndsWithWideLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m) noexcept;
bool bEndsWithAnsiLoose(const char* s, int32_t n, const char* t, int32_t m) noexcept;
bool bContainsAnsiLoose(const char* s, int32_t n, const char* t, int32_t m) noexcept;
// Very loose (folded): modes 0 whole, 1 prefix, 2 suffix, 3 contains; 0 matched.
int nCompareWideVeryLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m, int nMode) noexcept;
int nCompareAnsiVeryLoose(const char* s, int32_t n, const char* t, int32_t m, int nMode) noexcept;
// Very loose containment and suffix tests of two UTF-16 strings.
bool bContainsWideVeryLoose(const CRefString& a, const CRefString& b) noexcept;
bool bEndsWithWideVeryLoose(const CRefString& a, const CRefString& b) noexcept;
