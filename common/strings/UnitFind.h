#pragma once
// The first unit of a given value in a run of units. 16-bit text is looked
// at sixteen units at a time where the processor has SSE2 (parts between
// separators are short, so a part usually ends inside the first block and
// the loop's exit does not depend on its length); 8-bit text goes through
// memchr.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first unit equal to c in [p, end), or end.
inline const char16_t* pFindUnit(const char16_t* p, const char16_t* end, char16_t c) noexcept {
#if defined(__SSE2__)
  const __m128i sought = _mm_set1_epi16(static_cast<short>(c));
  auto hits = [sought](const char16_t* q) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, sought)));
  };
  for (; end - p >= 16; p += 16) {
    const unsigned mask = hits(p) | hits(p + 8) << 16;
    if (mask) return p + (__builtin_ctz(mask) >> 1);
  }
  if (end - p >= 8) {
    if (const unsigned mask = hits(p)) return p + (__builtin_ctz(mask) >> 1);
    p += 8;
  }
#endif
  for (; p < end; ++p)
    if (*p == c) return p;
  return end;
}

inline const char* pFindUnit(const char* p, const char* end, char c) noexcept {
  const void* hit = p < end ? std::memchr(p, static_cast<unsigned char>(c), size_t(end - p)) : nullptr;
  return hit ? static_cast<const char*>(hit) : end;
}
