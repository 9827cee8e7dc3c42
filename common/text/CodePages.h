#pragma once
// Conversion between 8-bit code pages and UTF-16. Code page 1252 has its own
// table, 65001 (UTF-8) its own codec; others go through ICU. Code page 0
// (the system code page) is 1252.
#include <cstdint>

enum : uint32_t {
  kCodePageSystem = 0,
  kCodePage1252 = 1252,
  kCodePageUtf8 = 65001,
};

// The Windows-1252 byte of a character; false when the code page lacks it.
bool bWideCharTo1252(char16_t character, uint8_t* out);
// The single byte of a character in a code page (one that converts back to
// the same character); false when the code page has none.
bool bWideCharToCodePageByte(uint32_t codePage, char16_t character, uint8_t* out);
// The character of a Windows-1252 byte (the five unassigned bytes map to
// the characters of the same number).
char16_t nAnsi1252ToWideChar(uint8_t byte);

// Converts count bytes (-1: up to and including the terminator). With no
// destination answers the characters needed; else the characters written, 0
// on failure (unknown code page, destination too small).
int32_t nMultiByteToWide(uint32_t codePage, const char* text, int32_t count, char16_t* destination,
                         int32_t destinationLength);
// The same the other way; characters that the code page lacks become '?'.
int32_t nWideToMultiByte(uint32_t codePage, const char16_t* text, int32_t count, char* destination,
                         int32_t destinationLength);

// A new malloc'd, terminated wide copy of 8-bit text. out length is the
// converted count (with the terminator when count was -1). False, null and 0
// when the conversion fails or memory runs out. The caller frees.
bool bAnsiToNewWide(const char* text, int32_t count, uint32_t codePage, char16_t** outText,
                    int32_t* outLength, uint32_t flags);
// A new malloc'd 8-bit copy of a zero-terminated wide text (out length
// includes the terminator).
bool bWideToNewAnsi(const char16_t* text, int32_t unused, char** outText, int32_t* outLength,
                    uint32_t codePage);
