#pragma once
// Character tables of 8-bit text for a locale, computed from the locale's
// case mapping, accent removal, symbol classes and collation: one character
// at a time, one 256-entry map, or the whole set of five tables.
#include <cstdint>

struct CTextTableSet;

// Code page whose bytes stand for the UTF-16 characters of the same value.
inline constexpr uint32_t kCodePageLatin1 = 28591;

// Flags of nMapLocaleChar and BuildLocaleMap.
enum : uint32_t {
  kLocaleMapCase = 0x1,            // upper case (lower case with kLocaleMapLower)
  kLocaleMapNoAccents = 0x2,       // accents removed
  kLocaleMapNoSymbols = 0x4,       // symbols and punctuation removed
  kLocaleMapLower = 0x100,
};

// Room of the result of nMapLocaleChar, in characters.
inline constexpr int32_t kLocaleCharRoom = 10;

// Maps the character source[0] (source holds it and a terminator) into out
// (room for kLocaleCharRoom characters; terminated when shorter); answers
// the result's length without the terminator (the character 0 maps to
// itself, length 1), 0 when nothing is left or the mapping fails.
int32_t nMapLocaleChar(uint32_t locale, uint32_t flags, char16_t* out, const char16_t* source);
// For each byte: the byte of the mapped character in the code page, or the
// byte itself when the result is none or lies outside the code page.
void BuildLocaleMap(uint32_t locale, uint8_t* map, uint32_t flags, uint32_t codePage);
// The upper, lower and accent-free maps, the class flags (digit, lower-case
// letter, accented, symbol) and the sort ranks (the number of characters
// that sort before each one; 255 for the byte 255).
void BuildLocaleCharTables(uint32_t locale, uint8_t* upper, uint8_t* lower, uint8_t* base, uint8_t* classes,
                           uint16_t* ranks, uint32_t codePage);
// A new table set for the locale's text in the code page (the caller
// deletes it); null when the locale is unknown or memory runs out.
CTextTableSet* pBuildLocaleTables(uint32_t locale, int32_t codePage);
