#pragma once
// The substring searches of the text functions, forwards and backwards, for
// 16-bit text (positions in characters) and 8-bit text and buffers
// (positions in bytes): a 0-based index or -1. The other operations on
// strings they share with the interpreter are in
// common/strings/RefStringOperations.h.
#include <cstdint>

class CRefString;

// The first occurrence at or after start; the last one that begins at or
// before start (a start outside the text means its last unit).
int32_t nFind(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindLast(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
int32_t nFindLastAnsi(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept;
// The two searches of the width of Unit (char16_t: 16-bit text; char: 8-bit
// text and buffers).
template <typename Unit>
int32_t nFindOfWidth(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return nFind(searched, pattern, start);
  else
    return nFindAnsi(searched, pattern, start);
}
template <typename Unit>
int32_t nFindLastOfWidth(const CRefString& searched, const CRefString& pattern, int32_t start) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return nFindLast(searched, pattern, start);
  else
    return nFindLastAnsi(searched, pattern, start);
}
