#pragma once
// Hash of names of the language dictionary and of members: djb2 (h = h * 33
// + c from 5381, 32-bit) over the UTF-16 units of the name folded as
// comparison mode 3 folds it (case and accents ignored).
#include <cstdint>

uint32_t nHashDjb2(const char16_t* text, int32_t length);  // -1: up to the terminator
uint32_t nHashFoldedName(const char16_t* text, int32_t length);
// Sum of the 16-bit units of a zero-terminated text.
uint32_t nHashSumUnits(const char16_t* text);
