#pragma once
// Heap strings: a single pointer to a malloc'd, zero-terminated text owned by
// one holder (the address of that pointer). The buffer holds exactly length
// + 1 units; an empty result frees it and leaves the pointer null. A failed
// allocation leaves a null pointer, which later operations read as "".
#include <cstdarg>
#include <cstdint>

char16_t* HStrReserve(char16_t** holder, int32_t n);
void HStrAssign(char16_t** holder, const char16_t* text);
void HStrAssignN(char16_t** holder, const char16_t* text, int32_t n);
void HStrConcat3(char16_t** holder, const char16_t* a, const char16_t* b, const char16_t* c);
void HStrAppendN(char16_t** holder, const char16_t* text, int32_t n);
void HStrPrepend(char16_t** holder, const char16_t* text);
void HStrAppendDot(char16_t** holder);
// The destination's previous pointer is overwritten, not freed.
void HStrLeft(char16_t* const* source, char16_t** destination, int32_t n);
int32_t nHStrTruncate(char16_t** holder, int32_t n);
const char16_t* pszSplitAtDot(char16_t** holder, const char16_t* text);
int32_t nHStrFind(char16_t* const* holder, const char16_t* pattern, int32_t start);
int32_t nHStrFindNoCase(char16_t* const* holder, const char16_t* pattern, int32_t start);
void HStrReplace(char16_t** holder, const char16_t* pattern, const char16_t* replacement, bool ignoreCase);
bool bHStrExtractToken(char16_t* const* holder, int32_t index, const char16_t* separator,
                       char16_t** destination);
bool bHStrEqualNoCase(char16_t* const* holder, const char16_t* text);

// Formatting: the conversions of the wide printf family with "%s" a wide
// text and "%S" an 8-bit text. Answers the units written, -1 on failure.
int32_t HStrFormat(char16_t** holder, const char16_t* format, ...);
int32_t HStrFormatV(char16_t** holder, const char16_t* format, va_list arguments);
int32_t HStrNewFormat(char16_t** holder, const char16_t* format, ...);
int32_t HStrAppendFormat(char16_t** holder, const char16_t* format, ...);

char* HStrReserveAnsi(char** holder, int32_t n);
void HStrAssignAnsi(char** holder, const char* text);
void HStrAssignAnsiN(char** holder, const char* text, int32_t n);
void HStrAppendAnsiN(char** holder, const char* text, int32_t n);

// Frees the text and sets the holder null.
void HStrFree(char16_t** holder);
void HStrFreeAnsi(char** holder);
