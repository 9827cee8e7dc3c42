/*
 * Counts matches, compares texts, measures common or matching starts and ends, finds lines and
 * normalises texts for comparison. The functions first bring their arguments to one width through
 * SUnifiedArgs or CUnifiedList and then work in units of that width. Arguments without a common
 * text type give 0, or an empty text from TextNormalise. Positions and line numbers are 1-based,
 * which leaves 0 free to mean that nothing was found.
 */
#include "vm/builtins/text/TextCounting.h"

#include <vector>

#include "common/text/TextCompare.h"
#include "vm/builtins/text/TextSearch.h"
#include "vm/builtins/text/TextUnits.h"

namespace {

// Comparison options that can change the length of a text.
constexpr uint32_t kLengthChangingOptions = kCmpTrimSpaces | kCmpIgnorePunctuation | kCmpDropSpacesAnsi;

// aStart is a 0-based offset in units and is not checked against the text, so the caller keeps
// aStart + aLength within a. Both strings must already have the width that bWide names.
int32_t nCompareUnder(const CRefString& a, int32_t aStart, int32_t aLength, const CRefString& b, uint32_t options,
                      bool bWide) noexcept {
  if (bWide) {
    const SUnits<char16_t> s = WideUnits(a), t = WideUnits(b);
    return nCompareWideFlags(s.p + aStart, aLength, t.p, t.n, options);
  }
  const SUnits<char> s = AnsiUnits(a), t = AnsiUnits(b);
  return nCompareAnsiText(s.p + aStart, aLength, t.p, t.n, options);
}

// The matched length of a start (or an end) of s against p.
int32_t nMatchedLength(const CRefString& s, const CRefString& p, uint32_t options, bool bWide, bool bEnd) noexcept {
  const int32_t L = nUnitLength(s, bWide);
  const int32_t m = nUnitLength(p, bWide);
  if (m == 0) return 0;
  // Under options that can change a length, a part longer than p may still compare equal, so each
  // length from m up to L is tried and the shortest match wins. With L = 5 and m = 2 that is 2 to
  // 5; without such options it is 2 alone. For an end, length 3 starts at offset 2.
  const int32_t last = (options & kLengthChangingOptions) ? L : m;
  for (int32_t i = m; i <= last && i <= L; ++i)
    if (nCompareUnder(s, bEnd ? L - i : 0, i, p, options, bWide) == 0) return i;
  return 0;
}

int32_t nMatched(const STextArg& text, const STextArg& other, uint32_t options, bool bEnd) noexcept {
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs2(block, text, other))) return 0;
  return nMatchedLength(block[0], block[1], options, block.bWide(), bEnd);
}

// Answers the longest match among the candidates, not the first: matched lengths 2, 4 and 0 give
// 4.
int32_t nMatchedAny(const STextArg& text, STextList list, uint32_t options, bool bEnd) noexcept {
  const CUnifiedList unified(text, list);
  if (unified.nType() == kTextNone) return 0;
  int32_t best = 0;
  const SCandidates c = unified.Candidates();
  for (int32_t k = 0; k < c.nCount; ++k)
    best = std::max(best, nMatchedLength(unified.Text(), c.items[k], options, unified.bWide(), bEnd));
  return best;
}

template <typename Unit>
bool bUnitsEqual(Unit a, Unit b, bool bNoCase) noexcept {
  return a == b || (bNoCase && bSameUnitNoCase(a, b));
}

template <typename Unit>
bool bSeparatorUnit(Unit unit) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return bIsWordSeparatorWide(unit);
  else
    return bIsWordSeparatorAnsi(unit);
}

template <typename Unit>
int32_t nCommonLength(const CRefString& first, const CRefString& second, uint32_t options) noexcept {
  const SUnits<Unit> a = UnitsOf<Unit>(first), b = UnitsOf<Unit>(second);
  const bool bEnd = (options & kSearchBackward) != 0, bNoCase = (options & kSearchIgnoreCase) != 0;
  // The unit of a at distance k from the start (or the end).
  auto at = [&](SUnits<Unit> s, int32_t k) { return bEnd ? s.p[s.n - 1 - k] : s.p[k]; };
  int32_t n = 0;
  while (n < a.n && n < b.n && bUnitsEqual(at(a, n), at(b, n), bNoCase)) ++n;
  if (!(options & kSearchWholeWord)) return n;
  if (n >= a.n || n >= b.n || bSeparatorUnit(at(a, n))) return n;
  // Walks back to the nearest separator inside the common part and answers the length before it.
  // "one two" and "one ten" share 5 units; with the space as a separator, k = 2 finds it at
  // distance 3 and the answer is 3.
  for (int32_t k = 1; k <= n; ++k)
    if (bSeparatorUnit(at(a, n - k))) return n - k;
  return 0;
}

// Lines: the separators line feed and carriage return + line feed.
struct SLineSeparators {
  // The order of the items is relied on: TextLineStart and TextLineOfPosition read index 1 as the
  // two-unit separator. A carriage return alone ends no line.
  explicit SLineSeparators(bool bWide) noexcept {
    if (bWide) {
      items[0].nAssignWide(u"\n", 1);
      items[1].nAssignWide(u"\r\n", 2);
    } else {
      items[0].nAssignBytes("\n", 1);
      items[1].nAssignBytes("\r\n", 2);
    }
  }
  SCandidates List() const noexcept { return {items, 2}; }
  CRefString items[2];
};

// Options the normalisation does not take.
constexpr uint32_t kNormaliseIgnored = 0x10;

int nNormalised(const STextArg& text, uint32_t options, CRefString* out) noexcept {
  out->Release();
  SUnifiedArgs block;
  const uint16_t nType = nUnifyStringArgs1(block, text);
  if (!bIsTextType(nType)) return 0;
  // The vectors may throw, and an exception leaving this noexcept function would end the program,
  // so lack of memory becomes a result code here. The extra unit keeps the room non-empty for an
  // empty text.
  try {
    if (block.bWide()) {
      const SUnits<char16_t> s = WideUnits(block[0]);
      std::vector<char16_t> room(size_t(s.n) + 1);
      const int32_t n = nNormaliseForCompare(options, s.p, s.n, room.data(), s.n + 1);
      return nAssignUnits(out, room.data(), n);
    }
    const SUnits<char> s = AnsiUnits(block[0]);
    std::vector<char> room(size_t(s.n) + 1);
    const int32_t n = nNormaliseForCompareAnsi(options, s.p, s.n, room.data(), s.n + 1);
    return nAssignUnits(out, room.data(), n);
  } catch (const std::bad_alloc&) {
    return kResultNoMemory;
  }
}

}  // namespace

// Matches may overlap, because the search resumes one unit after the last match began: "aa" is
// counted 3 times in "aaaa". The backward option is removed since the loop relies on moving
// forward.
int32_t TextCount(const STextArg& text, const STextArg& pattern, uint32_t options) noexcept {
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs2(block, text, pattern))) return 0;
  options &= ~kSearchBackward;
  int32_t count = 0;
  for (int32_t c = 1;;) {
    const int32_t r = nTextFind(block[0], block[1], c, options, block.bWide());
    if (r == 0) return count;
    ++count;
    c = r + 1;
  }
}

// Unlike TextCount, this resumes behind the candidate that matched, so matches do not overlap:
// "aa" in "aaaa" is found at 1 and 3, and start = 5 then ends the loop with 2.
int32_t TextCountAny(const STextArg& text, STextList list, uint32_t options) noexcept {
  const CUnifiedList unified(text, list);
  if (unified.nType() == kTextNone) return 0;
  options &= ~kSearchBackward;
  const SCandidates c = unified.Candidates();
  const int32_t L = nUnitLength(unified.Text(), unified.bWide());
  int32_t count = 0, index = -1;
  for (int32_t start = 1; start <= L;) {
    const int32_t b = nFindAny(unified.Text(), c, start, options, unified.bWide(), &index);
    if (b == 0) break;
    ++count;
    if (b >= L) break;
    start = b + nUnitLength(c.items[index], unified.bWide());
  }
  return count;
}

int32_t TextCommonLength(const STextArg& a, const STextArg& b, uint32_t options) noexcept {
  // If either argument is a buffer, units are compared exactly and without regard to words; the
  // direction option stays in force.
  if (a.nType == kTextBuffer || b.nType == kTextBuffer) options &= ~(kSearchWholeWord | kSearchIgnoreCase);
  SUnifiedArgs block;
  const uint16_t nType = nUnifyStringArgs2(block, a, b);
  if (!bIsTextType(nType)) return 0;
  return block.bWide() ? nCommonLength<char16_t>(block[0], block[1], options)
                       : nCommonLength<char>(block[0], block[1], options);
}

int32_t TextCompare(const STextArg& a, const STextArg& b, uint32_t options) noexcept {
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs2(block, a, b))) return 0;
  const int32_t m = nUnitLength(block[0], block.bWide());
  const int32_t r = nCompareUnder(block[0], 0, m, block[1], options, block.bWide());
  // Reduces the result to its sign. 0 stands for equal texts and also for arguments without a
  // common text type.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int32_t TextStartsWith(const STextArg& text, const STextArg& other, uint32_t options) noexcept {
  return nMatched(text, other, options, false);
}
int32_t TextEndsWith(const STextArg& text, const STextArg& other, uint32_t options) noexcept {
  return nMatched(text, other, options, true);
}
int32_t TextStartsWithAny(const STextArg& text, STextList list, uint32_t options) noexcept {
  return nMatchedAny(text, list, options, false);
}
int32_t TextEndsWithAny(const STextArg& text, STextList list, uint32_t options) noexcept {
  return nMatchedAny(text, list, options, true);
}

int32_t TextLineStart(STextCall&, const STextArg& text, int32_t line) noexcept {
  if (line <= 0) return 0;
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs1(block, text))) return 0;
  const bool bWide = block.bWide();
  const SLineSeparators separators(bWide);
  const int32_t L = nUnitLength(block[0], bWide);
  int32_t start = 1, index = -1;
  for (int32_t current = 1; current < line; ++current) {
    const int32_t q = nFindAny(block[0], separators.List(), start, 0, bWide, &index);
    if (q == 0) return 0;
    start = q + (index == 1 ? 2 : 1);
    if (start > L) return 0;
  }
  return start;
}

int32_t TextLineOfPosition(STextCall&, const STextArg& text, int32_t position) noexcept {
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs1(block, text))) return 0;
  const bool bWide = block.bWide();
  const int32_t L = nUnitLength(block[0], bWide);
  if (L == 0 || position <= 0 || position > L) return 0;
  const SLineSeparators separators(bWide);
  int32_t start = 1, line = 1, index = -1;
  for (;;) {
    const int32_t q = nFindAny(block[0], separators.List(), start, 0, bWide, &index);
    if (q == 0) return line;
    const int32_t e = index == 1 ? 2 : 1;
    if (q + e - 1 >= position) return line;
    start = q + e;
    ++line;
    if (start > L) return 0;
  }
}

void TextNormalise(STextCall& call, const STextArg& text, uint32_t options) noexcept {
  CRefString normalised;
  // The result code is not looked at: nNormalised empties its output first, so when the room
  // cannot be allocated the call receives the empty value of the type.
  nNormalised(text, options & ~kNormaliseIgnored, &normalised);
  // A buffer is normalised as 8-bit text but returned under its own type code, and a value that is
  // no string gives 16-bit text.
  const bool bBytes = text.nType == kTextAnsi || text.nType == kTextBuffer;
  ReturnText(call, normalised, bBytes ? text.nType : kTextWide);
}
