#pragma once
// The matcher of LIKE patterns over wide or 8-bit characters: '%' stands for
// any run of characters, '_' for one, and the escape character makes the
// '%', '_' or escape character after it stand for itself (before any other
// character it is an ordinary character). Characters compare by code.
#include <cstdint>

namespace sql {

enum LikeResult : int32_t {
  kLikeMatch = 0,
  kLikeNoMatchHere = 1,  // no match at this alignment
  kLikeNoMatch = 2,      // no alignment can match: the search is abandoned
};

// One pass over the pattern that keeps a single way back: the position after
// the last run of '%' and the value position tried for it. A later '%' can
// only decide the match or abandon it, so no earlier one needs to be kept,
// and the depth of the search does not grow with the pattern.
template <typename Char>
LikeResult MatchLike(const Char* s, const Char* sEnd, const Char* p, const Char* pEnd, Char escape) noexcept {
  constexpr Char kAny = '%';
  constexpr Char kOne = '_';
  const Char* starP = nullptr;  // the pattern after the last '%' run
  const Char* starS = nullptr;  // the value position tried for it
  for (;;) {
    LikeResult result = kLikeMatch;
    bool bAtAny = false;
    while (p < pEnd && s < sEnd) {
      Char c = *p;
      if (c == escape && p + 1 == pEnd) return kLikeNoMatchHere;
      if (c == escape && (p[1] == kAny || p[1] == kOne || p[1] == escape)) {
        c = *++p;
        if (*s != c) {
          result = kLikeNoMatchHere;
          break;
        }
      } else if (c == kAny) {
        bAtAny = true;
        break;
      } else if (c != kOne && *s != c) {
        result = kLikeNoMatchHere;
        break;
      }
      ++p;
      ++s;
    }
    if (bAtAny) {
      while (p < pEnd && *p == kAny) ++p;
      if (p == pEnd) return kLikeMatch;
      starP = p;
      starS = s;
    } else {
      if (result == kLikeMatch) {
        if (p == pEnd) {
          result = s == sEnd ? kLikeMatch : kLikeNoMatchHere;
        } else {  // the value ended first
          while (p < pEnd && *p == kAny) ++p;
          return p == pEnd ? kLikeMatch : kLikeNoMatch;
        }
      }
      if (result == kLikeMatch || !starP) return result;
      ++starS;  // the last '%' takes one more character
    }
    // The next value position worth trying for the pattern after the '%'.
    const Char next = *starP;
    while (starS < sEnd && *starS != next && next != escape && next != kOne) ++starS;
    if (starS >= sEnd) return kLikeNoMatch;
    p = starP;
    s = starS;
  }
}

}  // namespace sql
