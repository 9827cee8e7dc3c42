#pragma once
// The engine's text routines: folding of names and texts for comparison
// (case and accents) through ICU with a fixed locale, never the host's;
// case mapping of 8-bit code page 1252 texts; hashes of folded names; and
// small helpers on wide texts.
#include <cstdint>
#include <string>
#include <string_view>

// Flags of nMapString and nMapCharLocale.
enum : uint32_t {
  kMapIgnoreCase = 1,
  kMapIgnoreNonSpacing = 2,
  kMapFoldAll = kMapIgnoreCase | kMapIgnoreNonSpacing,
};

// The locale of name folding (French).
inline constexpr uint32_t kFoldingLocale = 1036;

// Folds the text into out (size characters with the terminator; the result
// is cut to fit); answers the characters written without the terminator.
int32_t nMapString(uint32_t flags, char16_t* out, int32_t size, const char16_t* text) noexcept;
// One character folded alone (a character that folds into several keeps
// its first).
char16_t nMapCharLocale(char16_t character, uint32_t locale, uint32_t flags) noexcept;

// djb2 (5381, h * 33 + c) of the text folded with kMapFoldAll.
uint32_t nHashNameNoCase(const char16_t* text) noexcept;
// The sum of the UTF-16 units of the text folded with kMapFoldAll.
uint32_t HashFoldedName(const char16_t* text) noexcept;
// 0 when the two names are equal ignoring case and accents; else the sign
// of the first difference of their folded forms.
int32_t CompareFoldedName(const char16_t* a, const char16_t* b) noexcept;
// The sum of the character codes after case folding alone.
uint32_t nHashTextNoCase(const char16_t* text) noexcept;

// A UTF-8 text folded into out, also UTF-8: upper case with
// kMapIgnoreCase, accents removed with kMapIgnoreNonSpacing (a mark that
// folds to nothing is dropped).
void FoldUtf8(std::string* out, std::string_view text, uint32_t flags);

// In place, character by character, code page 1252; a character whose
// mapping is not in the code page stays as it is.
void UpperCase8(char* text) noexcept;
void LowerCase8(char* text) noexcept;

// Removes trailing white space in place.
void TrimRightSpaces(char16_t* text) noexcept;
// Copies at most capacity - 1 characters of the source (length -1: up to
// its terminator) and always terminates; answers the characters copied.
int32_t nWideCopy(char16_t* destination, int32_t capacity, const char16_t* source, int32_t length) noexcept;
// Appends one character to a heap wide text.
void HStrAppendChar(char16_t** holder, char16_t character) noexcept;
