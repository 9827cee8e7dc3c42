#pragma once
// The heap 8-bit string operations the communication library adds for its
// protocol lines: a holder is the address of one pointer to a malloc'd,
// zero-terminated byte text, null meaning the empty text. Mid, left and
// right build their result in the slot they are given without releasing
// what it held.
#include <cstdarg>
#include <cstdint>

char** HAStrInitFrom(char** holder, const char* text) noexcept;
char** HAStrSet(char** holder, const char* text) noexcept;
void HAStrAssignChar(char** holder, char byte) noexcept;
void HAStrAssignWide(char** holder, const char16_t* text, int32_t length, uint32_t codePage) noexcept;
void HAStrAppendWide(char** holder, const char16_t* text, uint32_t codePage) noexcept;
void HAStrAppendChar(char** holder, char byte) noexcept;
void HAStrPrependChar(char** holder, char byte) noexcept;
int32_t nHAStrLen(char* const* holder) noexcept;
int32_t nHAStrCharAt(char* const* holder, int32_t position) noexcept;
char** HAStrSetCharAt(char** holder, int32_t position, char byte) noexcept;
int32_t nHAStrTruncate(char** holder, int32_t n) noexcept;
int32_t nHAStrTrimRight(char** holder) noexcept;
void HAStrTrim(char** holder) noexcept;
void HAStrTrimLeftChar(char** holder, char byte) noexcept;
void HAStrToUpper(char** holder) noexcept;
void HAStrToLower(char** holder) noexcept;
int32_t nHAStrFindLastChar(char* const* holder, char byte) noexcept;
int32_t nHAStrFind(char* const* holder, const char* text, int32_t start) noexcept;
int32_t nHAStrFindNoCase(char* const* holder, const char* text, int32_t start) noexcept;
bool bHAStrEqualsNoCase(char* const* holder, const char* text) noexcept;
// The format is the caller's own literal, never outside data.
void HAStrFormatV(char** holder, const char* format, va_list arguments) noexcept;
void HAStrFormat(char** holder, const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
void HAStrReplaceAll(char** holder, const char* pattern, const char* replacement) noexcept;
char** HAStrMid(char* const* source, char** result, int32_t position, int32_t count) noexcept;
char** HAStrLeft(char* const* source, char** result, int32_t n) noexcept;
char** HAStrRight(char* const* source, char** result, int32_t n) noexcept;
