/*
 * Hashes UTF-16 names, either unit by unit or after folding with nMapText, so that names with the
 * same folded form share a hash.
 */
#include "common/text/NameHash.h"

#include <cstdlib>

#include "common/text/TextCompare.h"

uint32_t nHashDjb2(const char16_t* text, int32_t length) {
  uint32_t hash = 5381;
  if (!text) return hash;
  // "a" gives 5381 * 33 + 97 = 177670; larger values wrap modulo 2^32.
  for (int32_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) hash = hash * 33 + text[i];
  return hash;
}

uint32_t nHashFoldedName(const char16_t* text, int32_t length) {
  if (!text) return nHashDjb2(nullptr, 0);
  if (length < 0)
    for (length = 0; text[length];) ++length;
  char16_t small[128];
  // 127 units and a terminator just fill the stack buffer.
  char16_t* folded = length < 128 ? small : static_cast<char16_t*>(malloc((size_t(length) + 1) * sizeof(char16_t)));
  if (!folded) return nHashDjb2(text, length);
  int32_t n = nMapText(3, folded, length + 1, text, length);
  uint32_t hash = nHashDjb2(folded, n);
  if (folded != small) free(folded);
  return hash;
}

uint32_t nHashSumUnits(const char16_t* text) {
  uint32_t sum = 0;
  for (; text && *text; ++text) sum += *text;
  return sum;
}
