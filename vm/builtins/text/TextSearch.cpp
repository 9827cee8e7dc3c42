/*
 * Searches a text for one pattern or for the best of several candidates, forwards or backwards,
 * optionally ignoring case or accepting whole words only. The outer functions bring the arguments
 * to one text type, then the functions of that width run shared templates. Positions are 1-based
 * at the interfaces, with 0 for no match, while the scans inside use 0-based indexes and -1.
 * Errors are reported only by functions that receive the call.
 */
#include "vm/builtins/text/TextSearch.h"

#include <algorithm>
#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/builtins/strings/StringPrimitives.h"
#include "vm/builtins/text/TextUnits.h"

namespace {

// The symbol-removing mapping of the text service.
constexpr uint32_t kMapRemoveSymbols = 4;

template <typename Unit>
bool bSeparator(Unit unit) noexcept {
  if constexpr (sizeof(Unit) == 2)
    return bIsWordSeparatorWide(unit);
  else
    return bIsWordSeparatorAnsi(unit);
}

// The start and the end of the text count as word borders. A match of 3 units at index 2 is judged
// by the units at 1 and 5.
template <typename Unit>
bool bWholeWord(SUnits<Unit> s, int32_t i, int32_t m) noexcept {
  return (i < 1 || bSeparator(s.p[i - 1])) && (i + m >= s.n || bSeparator(s.p[i + m]));
}

template <typename Unit>
bool bSameNoCase(const Unit* a, const Unit* b, int32_t m) noexcept {
  for (int32_t k = 0; k < m; ++k)
    if (!bSameUnitNoCase(a[k], b[k])) return false;
  return true;
}

// Case-insensitive scans from index i; -1 when none.
template <typename Unit>
bool bNoCaseMatchAt(SUnits<Unit> s, SUnits<Unit> t, int32_t i, uint32_t options) noexcept {
  // There is no bounds check here: both scans guarantee that the pattern has at least one unit and
  // fits at i. The first unit is compared alone to reject most places early.
  if (!bSameUnitNoCase(s.p[i], t.p[0])) return false;
  if (t.n > 1 && !bSameNoCase(s.p + i + 1, t.p + 1, t.n - 1)) return false;
  return !(options & kSearchWholeWord) || bWholeWord(s, i, t.n);
}
template <typename Unit>
int32_t nNoCaseForward(SUnits<Unit> s, SUnits<Unit> t, int32_t i, uint32_t options) noexcept {
  if (s.n < 1 || t.n < 1) return -1;
  for (; i >= 0 && i + t.n <= s.n; ++i)
    if (bNoCaseMatchAt(s, t, i, options)) return i;
  return -1;
}
template <typename Unit>
int32_t nNoCaseBackward(SUnits<Unit> s, SUnits<Unit> t, int32_t i, uint32_t options) noexcept {
  if (s.n < 1 || t.n < 1) return -1;
  // The start is pulled back to the last index where the pattern fits: with 5 units and a pattern
  // of 2, index 4 becomes 3. A pattern longer than the text makes it negative, and the loop does
  // not run.
  for (i = std::min(s.n - t.n, i); i >= 0; --i)
    if (bNoCaseMatchAt(s, t, i, options)) return i;
  return -1;
}

// The exact searches are the string primitives of the text's width.
template <typename Unit>
int32_t nFindForwards(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(pattern);
  // Start 0 stands for the first unit; a start past the end, or an empty text, finds nothing.
  int32_t c = start == 0 ? 1 : start;
  if (c < 1 || s.n < c) return 0;
  // Adding 1 turns an index into a position and also turns -1 into 0, the answer for none.
  if (options & kSearchIgnoreCase) return nNoCaseForward(s, t, c - 1, options) + 1;
  if (!(options & kSearchWholeWord)) return nFindOfWidth<Unit>(text, pattern, c - 1) + 1;
  for (;;) {
    const int32_t d = nFindOfWidth<Unit>(text, pattern, c - 1);
    if (d < 0) return 0;
    if (bWholeWord(s, d, t.n)) return d + 1;
    // The rejected match was at 0-based d, so the 1-based d + 2 is the unit after its first one;
    // overlapping matches are still tried.
    c = d + 2;
  }
}

template <typename Unit>
int32_t nFindBackwards(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(pattern);
  // Start 0 stands for the last unit. The start limits where a match may begin, not where it ends,
  // unlike the backward candidate search.
  int32_t a = start == 0 ? s.n : start;
  if (a < 1) return 0;
  if (options & kSearchIgnoreCase) return nNoCaseBackward(s, t, a - 1, options) + 1;
  if (!(options & kSearchWholeWord)) return nFindLastOfWidth<Unit>(text, pattern, a - 1) + 1;
  for (;;) {
    if (a - 1 < 0) return 0;
    const int32_t d = nFindLastOfWidth<Unit>(text, pattern, a - 1);
    if (d < 0) return 0;
    if (bWholeWord(s, d, t.n)) return d + 1;
    // Taken as a position, d is the unit before the rejected match. A match at index 0 gives 0 and
    // ends the loop.
    a = d;
  }
}

template <typename Unit>
int32_t nFindPattern(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept {
  // An empty pattern matches nowhere; the case-insensitive comparison reads its first unit and
  // needs one.
  if (UnitsOf<Unit>(pattern).n < 1) return 0;
  return (options & kSearchBackward) ? nFindBackwards<Unit>(text, pattern, start, options)
                                     : nFindForwards<Unit>(text, pattern, start, options);
}

// Whether the candidate passes at index b: laid from b to the right
// forwards, ending at b backwards.
template <typename Unit>
bool bCandidateAt(SUnits<Unit> s, SUnits<Unit> c, int32_t b, int32_t r, uint32_t options) noexcept {
  const int32_t e = c.n;
  // The number r counts the units from b to the end of the text in the search direction, b
  // included, so a longer candidate would be read out of bounds.
  if (e < 1 || e > r) return false;
  const bool bBack = (options & kSearchBackward) != 0;
  // Backwards the match ends at b: with b = 4 and 3 units it covers indexes 2 to 4.
  const Unit* first = bBack ? s.p + b - e + 1 : s.p + b;
  if (options & kSearchIgnoreCase) {
    if (!bSameNoCase(first, c.p, e)) return false;
  } else if (std::char_traits<Unit>::compare(first, c.p, size_t(e)) != 0) {
    return false;
  }
  if (!(options & kSearchWholeWord)) return true;
  // Checks the far side of the match. When e equals r the match touches the edge of the text, and
  // there is no unit to read.
  if (e < r && !bSeparator(bBack ? s.p[b - e] : s.p[b + e])) return false;
  // Checks the side next to b. An r of the full length means that b is the first unit forwards, or
  // the last one backwards, with nothing beyond it.
  return r >= s.n || bSeparator(bBack ? s.p[b + 1] : s.p[b - 1]);
}

template <typename Unit>
int32_t nScanCandidates(const CRefString& text, SCandidates list, int32_t start, uint32_t options,
                        int32_t* index) noexcept {
  *index = -1;
  const SUnits<Unit> s = UnitsOf<Unit>(text);
  if (start < 1 || start > s.n || list.nCount <= 0) return 0;
  const bool bBack = (options & kSearchBackward) != 0;
  const int32_t step = bBack ? -1 : 1;
  // The place nearest the start decides before length does: a short candidate here beats a longer
  // one further on.
  for (int32_t b = start - 1; b >= 0 && b < s.n; b += step) {
    const int32_t r = bBack ? b + 1 : s.n - b;
    int32_t winner = -1, length = 0;
    for (int32_t k = 0; k < list.nCount; ++k) {
      const SUnits<Unit> c = UnitsOf<Unit>(list.items[k]);
      // At one place the longest candidate wins, and among equal lengths the later one, because of
      // the >=. Ignoring case, "ab", "abc" and "ABC" on "abcd" give the third.
      if (c.n >= length && bCandidateAt(s, c, b, r, options)) winner = k, length = c.n;
    }
    if (winner < 0) continue;
    *index = winner;
    // Both directions return where the match begins: backwards with b = 4 and length 3 it begins
    // at index 2, which is position 3.
    return bBack ? b + 2 - length : b + 1;
  }
  return 0;
}

}  // namespace

bool bIsWordSeparatorWide(char16_t unit) noexcept {
  if (unit == 0) return true;
  char16_t mapped[4] = {};
  // The unit is a separator when nothing is left of it after symbols are removed; a negative
  // result counts the same.
  return nMapText(kMapRemoveSymbols | kTextCurrentLocale, mapped, 4, &unit, 1) <= 0;
}

bool bIsWordSeparatorAnsi(char unit) noexcept {
  if (unit == 0) return true;
  char mapped[4] = {};
  return nMapTextAnsi(kMapRemoveSymbols, mapped, 4, &unit, 1) <= 0;
}

bool bSameUnitNoCase(char16_t a, char16_t b) noexcept { return a == b || nCompareCharNoCase(a, b) == 0; }
bool bSameUnitNoCase(char a, char b) noexcept { return a == b || nCompareAnsiCharNoCase(a, b) == 0; }

int32_t TextFindWide(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept {
  return nFindPattern<char16_t>(text, pattern, start, options);
}
int32_t TextFindAnsi(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept {
  return nFindPattern<char>(text, pattern, start, options);
}
int32_t nTextFind(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options,
                  bool bWide) noexcept {
  return bWide ? TextFindWide(text, pattern, start, options) : TextFindAnsi(text, pattern, start, options);
}

int32_t nFindAnyAtWide(const CRefString& text, SCandidates list, int32_t start, uint32_t options,
                       int32_t* index) noexcept {
  return nScanCandidates<char16_t>(text, list, start, options, index);
}
int32_t nFindAnyAtAnsi(const CRefString& text, SCandidates list, int32_t start, uint32_t options,
                       int32_t* index) noexcept {
  return nScanCandidates<char>(text, list, start, options, index);
}

int32_t nFindAny(const CRefString& text, SCandidates list, int32_t start, uint32_t options, bool bWide,
                 int32_t* index) noexcept {
  *index = -1;
  const int32_t n = nUnitLength(text, bWide);
  // A negative start just finds nothing here; the variants that take the call report it first.
  if (n == 0 || start < 0) return 0;
  if (options & kSearchBackward) {
    if (start == 0) start = n;
  } else {
    if (start == 0) start = 1;
    if (start > n) return 0;
  }
  const int32_t found = bWide ? nFindAnyAtWide(text, list, start, options, index)
                              : nFindAnyAtAnsi(text, list, start, options, index);
  // Keeps the two answers in step: without a position inside the text, index is -1 as well.
  if (found < 1 || found > n) {
    *index = -1;
    return 0;
  }
  return found;
}

namespace {
int32_t nFindAnyReporting(STextCall& call, const CRefString& text, int32_t start, uint32_t options, SCandidates list,
                          int32_t* index, bool bWide) noexcept {
  // An empty text has no match whatever the start, so a bad start is not reported for it.
  if (start < 0 && nUnitLength(text, bWide) > 0) {
    *index = -1;
    ReportTextError(call, kErrBadPosition, start);
    return 0;
  }
  return nFindAny(text, list, start, options, bWide, index);
}
}  // namespace

int32_t TextFindAnyWide(STextCall& call, const CRefString& text, int32_t start, uint32_t options, SCandidates list,
                        int32_t* index) noexcept {
  return nFindAnyReporting(call, text, start, options, list, index, true);
}
int32_t TextFindAnyAnsi(STextCall& call, const CRefString& text, int32_t start, uint32_t options, SCandidates list,
                        int32_t* index) noexcept {
  return nFindAnyReporting(call, text, start, options, list, index, false);
}

CUnifiedList::CUnifiedList(const STextArg& text, STextList list) noexcept {
  const STextArg* first[] = {&text};
  uint16_t nType = nCommonTextType(first, 1);
  // One 16-bit item makes the whole search 16-bit, so the loop can stop there. Otherwise the first
  // type found stays, and later items replace it only while it is kTextNone.
  for (int32_t i = 0; i < list.nCount && nType != kTextWide; ++i) {
    const STextArg* item[] = {&list.pItems[i]};
    const uint16_t nItem = nCommonTextType(item, 1);
    if (nItem == kTextWide || nType == kTextNone) nType = nItem;
  }
  if (list.nCount > kInlineItems) {
    m_items = new (std::nothrow) CRefString[size_t(list.nCount)];
    if (!m_items) {
      // Without memory the list goes back to the inline array, so the destructor has nothing to
      // free, and returns before any text or item is converted.
      m_items = m_inline;
      return;
    }
  }
  if (!bIsTextType(nType)) return;
  const STextArg* args[] = {&text};
  nUnifyStringArgsTo(m_block, args, 1, nType);
  for (int32_t i = 0; i < list.nCount; ++i) {
    const STextArg& item = list.pItems[i];
    // An item that is no string keeps its slot, so a winning index also fits the caller's list;
    // empty slots are rejected by bCandidateAt.
    if (item.bIsString()) nToTextType(item, nType, &m_items[i]);
  }
  m_nCount = list.nCount;
}

CUnifiedList::~CUnifiedList() {
  if (m_items != m_inline) delete[] m_items;
}

int32_t TextPosition(STextCall& call, const STextArg& text, const STextArg& pattern, int32_t start,
                     uint32_t options) noexcept {
  SUnifiedArgs block;
  const uint16_t nType = nUnifyStringArgs2(block, text, pattern);
  // The types are checked before the start, so a negative start with arguments that are no text
  // gives 0 without an error.
  if (!bIsTextType(nType)) return 0;
  if (start < 0) {
    ReportTextError(call, kErrBadPosition, start);
    return 0;
  }
  return nTextFind(block[0], block[1], start, options, block.bWide());
}

int32_t TextPositionAny(STextCall& call, const STextArg& text, STextList list, int32_t start,
                        uint32_t options) noexcept {
  const CUnifiedList unified(text, list);
  if (unified.nType() == kTextNone) return 0;
  int32_t index = -1;
  // The index of the winning candidate is needed for the call but not passed on; only the position
  // is returned.
  return (unified.bWide() ? TextFindAnyWide : TextFindAnyAnsi)(call, unified.Text(), start, options,
                                                                 unified.Candidates(), &index);
}

bool TextContainsAny(STextCall& call, const STextArg& text, STextList list, uint32_t options) noexcept {
  // The backward option has to be cleared: from position 1 a backward search would look at the
  // first unit only.
  return TextPositionAny(call, text, list, 1, options & ~kSearchBackward) != 0;
}
