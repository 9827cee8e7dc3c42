/*
 * Tests whether one text equals, starts with, ends with or contains another, in three strengths:
 * exact units, blanks trimmed with case ignored, and both texts mapped before a binary comparison.
 * Each test is a template over the character type, and a macro at the end generates the public
 * overloads that call them. Lengths are cleaned first in each test, so the helpers work on counts
 * of zero or more.
 */
#include "common/text/TextMatch.h"

#include <cstdlib>
#include <cstring>

#include "common/text/TextCompare.h"

namespace {

template <class Char>
bool bSameUnits(const Char* a, const Char* b, int32_t n) {
  // The test on n also keeps null pointers, which come with a length of 0, away from memcmp.
  return n <= 0 || memcmp(a, b, size_t(n) * sizeof(Char)) == 0;
}

// These two overloads let the templates pick the right comparison from the character type.
int32_t nCharNoCase(char a, char b) { return nCompareAnsiCharNoCase(a, b); }
int32_t nCharNoCase(char16_t a, char16_t b) { return nCompareCharNoCase(a, b); }

// Both texts must hold at least n characters; callers pass the shorter length or check the room
// first.
template <class Char>
int32_t nCompareNoCase(const Char* a, const Char* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (int32_t result = nCharNoCase(a[i], b[i])) return result;
  return 0;
}

template <class Char>
void SkipLeadingSpaces(const Char** text, int32_t* n) {
  while (*n > 0 && **text == ' ') ++*text, --*n;
}

template <class Char>
void DropTrailingSpaces(const Char* text, int32_t* n) {
  while (*n > 0 && text[*n - 1] == ' ') --*n;
}

// A null text or a negative length counts as empty. Unlike in TextCompare, -1 does not mean "up to
// the terminator" here.
template <class Char>
int32_t nLength(const Char* text, int32_t n) { return text && n > 0 ? n : 0; }

template <class Char>
int32_t StartsWith(const Char* t, int32_t tl, const Char* p, int32_t pl) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  return pl == 0 || (tl >= pl && bSameUnits(t, p, pl));
}

template <class Char>
int32_t Contains(const Char* t, int32_t tl, const Char* p, int32_t pl) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  if (pl == 0) return 1;
  // The last start tried is tl - pl: with 5 characters and a pattern of 3, i runs from 0 to 2. A
  // pattern longer than the text never enters the loop.
  for (int32_t i = 0; i + pl <= tl; ++i)
    if (bSameUnits(t + i, p, pl)) return 1;
  return 0;
}

template <class Char>
int32_t EndsWith(const Char* t, int32_t tl, const Char* p, int32_t pl) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  // An empty pattern matches without a special case: 0 characters are compared at the end of the
  // text.
  return tl >= pl && bSameUnits(t + tl - pl, p, pl);
}

template <class Char>
int32_t CompareTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl, int32_t mode) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  SkipLeadingSpaces(&t, &tl);
  SkipLeadingSpaces(&p, &pl);
  // Prefix mode cuts the text to the pattern's length, so "abc" against "ab" compares equal. An
  // empty pattern cuts it to nothing and answers 0.
  if (mode == kTrimmedStartsWith && tl > pl) tl = pl;
  if (tl == 0) return pl == 0 ? 0 : -1;
  if (pl == 0) return 1;
  // Both texts start with a non-blank character by now, so dropping trailing blanks cannot empty
  // either of them.
  DropTrailingSpaces(t, &tl);
  DropTrailingSpaces(p, &pl);
  if (int32_t result = nCompareNoCase(t, p, tl < pl ? tl : pl)) return result;
  // Reached when the common part is equal: the longer text is the greater, as "abc" is against
  // "ab" outside prefix mode.
  return tl == pl ? 0 : tl > pl ? 1 : -1;
}

template <class Char>
int32_t ContainsTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  SkipLeadingSpaces(&t, &tl);
  SkipLeadingSpaces(&p, &pl);
  DropTrailingSpaces(t, &tl);
  DropTrailingSpaces(p, &pl);
  // A pattern of blanks only has become empty by now and is found in any text, even an empty one.
  if (pl == 0) return 1;
  for (int32_t i = 0; i + pl <= tl; ++i)
    if (nCompareNoCase(t + i, p, pl) == 0) return 1;
  return 0;
}

template <class Char>
int32_t EndsWithTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  // Leading blanks of t are left alone, since only its last pl characters are compared.
  SkipLeadingSpaces(&p, &pl);
  DropTrailingSpaces(t, &tl);
  DropTrailingSpaces(p, &pl);
  if (pl == 0) return 1;
  return tl >= pl && nCompareNoCase(t + tl - pl, p, pl) == 0;
}

int32_t nMapped(const char* source, int32_t n, char* destination) {
  // The room of n + 2 must match the buffers that MatchMapped allocates.
  return nMapTextAnsi(7, destination, n + 2, source, n);
}
int32_t nMapped(const char16_t* source, int32_t n, char16_t* destination) {
  return nMapText(7, destination, n + 2, source, n);
}

template <class Char>
int32_t nCompareUnits(const Char* a, int32_t na, const Char* b, int32_t nb) {
  int32_t common = na < nb ? na : nb;
  int32_t result = common ? memcmp(a, b, size_t(common) * sizeof(Char)) : 0;
  if (result) return result < 0 ? -1 : 1;
  return na == nb ? 0 : na < nb ? -1 : 1;
}

// Answers 0 for a match and nonzero otherwise, the reverse of the bText functions. Failed
// allocations and an unknown mode both leave -1, which callers cannot tell from an ordinary
// "less".
template <class Char>
int32_t MatchMapped(const Char* t, int32_t tl, const Char* p, int32_t pl, int32_t mode) {
  tl = nLength(t, tl), pl = nLength(p, pl);
  auto* mt = static_cast<Char*>(malloc((size_t(tl) + 2) * sizeof(Char)));
  auto* mp = static_cast<Char*>(malloc((size_t(pl) + 2) * sizeof(Char)));
  int32_t result = -1;
  if (mt && mp) {
    // The comparisons use the mapped lengths nt and np, because mapping can change the number of
    // characters.
    int32_t nt = nMapped(t, tl, mt), np = nMapped(p, pl, mp);
    switch (mode) {
      case kMappedEqual: result = nCompareUnits(mt, nt, mp, np); break;
      // A text shorter than the pattern is compared whole, so "ab" against "abc" gives -1 and not
      // a match.
      case kMappedStartsWith: result = nCompareUnits(mt, nt < np ? nt : np, mp, np); break;
      case kMappedEndsWith: result = nt < np ? -1 : nCompareUnits(mt + nt - np, np, mp, np); break;
      // Contains answers 1 when found, so it is turned round to the 0 that means a match here.
      case kMappedContains: result = Contains(mt, nt, mp, np) ? 0 : -1; break;
    }
  }
  free(mt);
  free(mp);
  return result;
}

}  // namespace

// Generates the non-template functions for one character type. A new test needs its template above
// and a forwarding line here.
#define KP_TEXT_MATCH_FORMS(Char)                                                                        \
  int32_t bTextStartsWith(const Char* t, int32_t tl, const Char* p, int32_t pl) { return StartsWith(t, tl, p, pl); } \
  int32_t bTextContains(const Char* t, int32_t tl, const Char* p, int32_t pl) { return Contains(t, tl, p, pl); }     \
  int32_t bTextEndsWith(const Char* t, int32_t tl, const Char* p, int32_t pl) { return EndsWith(t, tl, p, pl); }     \
  int32_t nCompareTextTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl, int32_t mode) {                 \
    return CompareTrimmed(t, tl, p, pl, mode);                                                            \
  }                                                                                                       \
  int32_t bTextContainsTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl) {                   \
    return ContainsTrimmed(t, tl, p, pl);                                                                 \
  }                                                                                                       \
  int32_t bTextEndsWithTrimmed(const Char* t, int32_t tl, const Char* p, int32_t pl) {                   \
    return EndsWithTrimmed(t, tl, p, pl);                                                                 \
  }                                                                                                       \
  int32_t nMatchMapped(const Char* t, int32_t tl, const Char* p, int32_t pl, int32_t mode) {              \
    return MatchMapped(t, tl, p, pl, mode);                                                               \
  }

KP_TEXT_MATCH_FORMS(char)
KP_TEXT_MATCH_FORMS(char16_t)
