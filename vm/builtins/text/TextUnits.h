#pragma once
// The units of a string in one width, for the text functions' templates
// over 16-bit text (char16_t) and 8-bit text (char).
#include <cstdint>
#include <string_view>

#include "common/strings/CRefString.h"
#include "common/strings/UnitFind.h"

template <typename Unit>
struct SUnits {
  const Unit* p = nullptr;
  int32_t n = 0;
};

// Read from the block's header in place: the walks and searches call these
// once per step.
inline SUnits<char16_t> WideUnits(const CRefString& s) noexcept {
  char* text = s.pText();
  if (!text) return {u"", 0};
  return {reinterpret_cast<const char16_t*>(text), int32_t(RefStringHeaderOf(text)->nLength / 2)};
}
inline SUnits<char> AnsiUnits(const CRefString& s) noexcept {
  char* text = s.pText();
  if (!text) return {"", 0};
  return {text, int32_t(RefStringHeaderOf(text)->nLength)};
}

template <typename Unit>
SUnits<Unit> UnitsOf(const CRefString& s) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return WideUnits(s);
  else
    return AnsiUnits(s);
}

// A string of count units of the width.
template <typename Unit>
int nAssignUnits(CRefString* out, const Unit* units, int32_t count) noexcept {
  if (count <= 0) {
    out->Release();
    return 0;
  }
  if constexpr (sizeof(Unit) == 2)
    return out->nAssignWide(units, count);
  else
    return out->nAssignBytes(units, count);
}

// Exact search: the first occurrence at or after index i, the last one that
// begins at or before index i; -1 when none.
template <typename Unit>
inline int32_t nExactForward(SUnits<Unit> s, SUnits<Unit> t, int32_t i) noexcept {
  if (t.n < 1 || i < 0 || i > s.n) return -1;
  if (t.n == 1) {
    const Unit* end = s.p + s.n;
    const Unit* hit = pFindUnit(s.p + i, end, t.p[0]);
    return hit == end ? -1 : int32_t(hit - s.p);
  }
  const std::basic_string_view<Unit> text(s.p, size_t(s.n));
  const std::basic_string_view<Unit> pattern(t.p, size_t(t.n));
  const size_t at = text.find(pattern, size_t(i));
  return at == std::basic_string_view<Unit>::npos ? -1 : int32_t(at);
}
template <typename Unit>
inline int32_t nExactBackward(SUnits<Unit> s, SUnits<Unit> t, int32_t i) noexcept {
  if (t.n < 1 || s.n < 1 || i < 0) return -1;
  const std::basic_string_view<Unit> text(s.p, size_t(s.n)), pattern(t.p, size_t(t.n));
  const size_t at = text.rfind(pattern, size_t(i));
  return at == std::basic_string_view<Unit>::npos ? -1 : int32_t(at);
}

