#pragma once
// Code page 1252 without the system's tables, and conversions between code
// pages for the protocol code. Characters that code page 1252 lacks become
// '?', as the system's conversion writes them; the five unassigned bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the characters of the same
// number.
#include <cstddef>
#include <cstdint>

struct SDecimal;

inline constexpr char kUnmappedByte = '?';

bool bIs1252Char(char16_t character) noexcept;
// With a buffer: converts until the length (-1: the text and its
// terminator) or the room is used up, answering the characters written;
// without one: the length (strlen + 1 for -1).
int32_t n1252ToWide(const char* text, int32_t length, char16_t* buffer, int32_t room) noexcept;
// The bulk forms: n characters or bytes, the destination holding as many.
// Answers how many characters had no byte (written as '?').
void Bytes1252ToWide(const uint8_t* bytes, size_t n, char16_t* out) noexcept;
size_t nWideTo1252(const char16_t* text, size_t n, uint8_t* out) noexcept;
// A new zero-filled buffer of count + 1 bytes with the conversion of count
// characters (-1: the whole text); null when memory runs out.
char* pszWideToNew1252(const char16_t* text, int32_t count) noexcept;
// A new buffer with the conversion to the code page of count characters
// (-1: the text with its terminator) and its byte count; false, both outs
// cleared, when a step fails.
bool bWideToNewAnsiN(const char16_t* text, int32_t count, char** out, int32_t* outLength,
                     uint32_t codePage) noexcept;
// Bytes of one code page to another through UTF-16 (the same code page:
// a copy); false when a step fails.
bool bConvertCodePage(const char* text, int32_t length, uint32_t fromCodePage, char** out, int32_t* outLength,
                      uint32_t toCodePage) noexcept;
double dDecimalToDouble(const SDecimal& value) noexcept;
// Whether the system is of the desktop family from version 6.1 on: never on
// the devices this system stands in for.
bool bIsNt61OrLater() noexcept;
