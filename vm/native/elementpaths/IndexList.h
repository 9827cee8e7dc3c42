#pragma once
// Index lists of element paths: "[" then decimal indexes separated by ","
// then "]", as in "Table[2,3]".
#include <cstdint>

// Most indexes a list holds.
inline constexpr uint32_t kMaxListIndexes = 9;

// Answer of ParseIndexList for a text that is not a whole index list.
inline constexpr int32_t kNotAnIndexList = -1;

struct SElementIndexList {
  int32_t anIndexes[kMaxListIndexes] = {};
  uint32_t nCount = 0;
};

// Parses the index list at the start of the text into the record (an
// empty index counts as 0); answers the number of characters read, "]"
// included. kNotAnIndexList when the text does not start with "[", when a
// character other than a digit, "," or "]" comes, when "]" is missing, when
// a 10th index comes or when an index is above 2147483647; the record then
// holds the indexes read so far.
int32_t ParseIndexList(SElementIndexList* pRecord, const char16_t* pszText) noexcept;
