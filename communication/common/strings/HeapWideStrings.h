#pragma once
// The heap wide string operations the communication library adds to the
// common ones (common/heapstrings/HeapString.h): a holder is the address of
// one pointer to a malloc'd, zero-terminated UTF-16 text, null meaning the
// empty text. The HStrInit operations construct: they take the holder as
// holding nothing and release nothing.
#include <cstdint>

// Construction and destruction.
char16_t** HStrInit(char16_t** holder) noexcept;
char16_t** HStrInitFrom(char16_t** holder, const char16_t* text) noexcept;
char16_t** HStrInitFromN(char16_t** holder, const char16_t* text, int32_t n) noexcept;
char16_t** HStrInitCopy(char16_t** holder, char16_t* const* other) noexcept;
char16_t** HStrInitAnsi(char16_t** holder, const char* text) noexcept;
char16_t** HStrInitConcat(char16_t* const* source, char16_t** result, const char16_t* text) noexcept;
void HStrDestroy(char16_t** holder) noexcept;
void HAStrDestroy(char** holder) noexcept;
void HAStrDestroy(char16_t** holder) noexcept;
void HStrClear(char16_t** holder) noexcept;

// Reading.
const char16_t* HStrGet(char16_t* const* holder) noexcept;
const char* HStrGet(char* const* holder) noexcept;
int32_t nHStrLen(char16_t* const* holder) noexcept;
// Tests the first byte of the buffer (the library calls it on 8-bit holders).
bool bHStrIsEmpty(char* const* holder) noexcept;
bool bHStrIsEmpty(char16_t* const* holder) noexcept;
char16_t nHStrCharAt(char16_t* const* holder, int32_t position) noexcept;
bool bHStrEqualHolder(char16_t* const* holder, char16_t* const* other) noexcept;
// The start and length of field n of the text cut at each separator;
// false when the text has fewer than n separators.
bool bHStrFindFieldByChar(char16_t* const* holder, int32_t n, char16_t separator, int32_t* start,
                          int32_t* length) noexcept;
// Digits '0'-'9' and letters as 10-35 below the base, from position for
// count characters (-1: to the end); the first other character ends them.
int64_t nHStrToInt64(char16_t* const* holder, int32_t base, int32_t position, int32_t count) noexcept;
// count characters from position into result (fewer at the end; empty past
// it); what result held is not released.
char16_t** HStrMid(char16_t* const* source, char16_t** result, int32_t position, int32_t count) noexcept;

// Changing.
char16_t** HStrSet(char16_t** holder, char16_t* const* other) noexcept;
char16_t** HStrSet(char16_t** holder, const char16_t* text) noexcept;
// Exactly n characters of text (terminators among them included); null frees.
void HStrAssignCount(char16_t** holder, const char16_t* text, int32_t n) noexcept;
void HStrAssignChar(char16_t** holder, char16_t character) noexcept;
void HStrAssignMultiByte(char16_t** holder, const char* text, int32_t length, uint32_t codePage) noexcept;
char16_t** HStrAppend(char16_t** holder, const char16_t* text) noexcept;
int32_t nHStrAppendN(char16_t** holder, const char16_t* text, int32_t n) noexcept;
void HStrAppendChar(char16_t** holder, char16_t character) noexcept;
char16_t** HStrSetCharAt(char16_t** holder, int32_t position, char16_t character) noexcept;
int32_t nHStrReplaceChar(char16_t** holder, char16_t from, char16_t to, int32_t start) noexcept;
void HStrToLower(char16_t** holder) noexcept;
void HStrDeleteLeft(char16_t** holder, int32_t n) noexcept;
void HStrReplaceFromEx(char16_t** holder, const char16_t* pattern, const char16_t* replacement, bool ignoreCase,
                       int32_t start) noexcept;
void HStrReplaceFrom(char16_t** holder, const char16_t* pattern, const char16_t* replacement, int32_t start) noexcept;
void HStrReplaceFromNoCase(char16_t** holder, const char16_t* pattern, const char16_t* replacement,
                           int32_t start) noexcept;
bool bHStrExtractFieldByChar(char16_t* const* holder, int32_t n, char16_t separator, char16_t** result) noexcept;
