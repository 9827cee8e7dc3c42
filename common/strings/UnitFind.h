#pragma once
// The first unit of a given value in a run of units. 16-bit text is looked
// at eight units at a time where the processor has SSE2 (parts between
// separators are short, so a part usually ends inside the first block);
// 8-bit text goes through memchr.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first unit equal to c in [p, end), or end.
inline const char16_t* pFindUnit(const char16_t* p, const char16_t* end, char16_t c) noexcept {
#if defined(__SSE2__)
  const __m128i sought = _mm_set1_epi16(static_cast<short>(c));
  for (; end - p >= 8; p += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, sought)));
    if (mask) return p + (__builtin_ctz(mask) >> 1);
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
