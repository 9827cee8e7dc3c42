// Positions of the occurrences of a substring or of candidates, by count or
// step by step (declared in TextDelimited.h).
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextDelimited.h"
#include "vm/builtins/text/TextIterationState.h"

namespace {

// One search of a walk or of a count: the 1-based position (0 when none)
// and the length of what matched.
struct SHit {
  int32_t position = 0;
  int32_t length = 0;
};

// The searched text with one pattern or with candidates, in one width.
class COccurrenceSearch {
 public:
  // The text and the pattern are held by reference and pointer, so both must outlive the search. A
  // null pattern is what switches it to candidates.
  COccurrenceSearch(const CRefString& text, const CRefString* pattern, SCandidates list, bool bWide) noexcept
      : m_text(text), m_pattern(pattern), m_list(list), m_bWide(bWide) {}
  int32_t nLength() const noexcept { return nUnitLength(m_text, m_bWide); }
  bool bList() const noexcept { return m_pattern == nullptr; }
  SHit Find(int32_t start, uint32_t options) const noexcept {
    SHit hit;
    if (m_pattern) {
      hit.position = nTextFind(m_text, *m_pattern, start, options, m_bWide);
      // This is not the pattern's real length; the steps for a pattern work from the position
      // alone and do not read it.
      hit.length = 1;
      return hit;
    }
    int32_t index = -1;
    hit.position = nFindAny(m_text, m_list, start, options, m_bWide, &index);
    if (index >= 0) hit.length = nUnitLength(m_list.items[index], m_bWide);
    return hit;
  }

 private:
  const CRefString& m_text;
  const CRefString* m_pattern;
  SCandidates m_list;
  bool m_bWide;
};

// The start of the next forward search after a hit: one unit on for a
// pattern (occurrences may overlap), past the match for candidates.
int32_t nAfter(const COccurrenceSearch& search, SHit hit) noexcept {
  return search.bList() ? hit.position + hit.length : hit.position + 1;
}

// The stored position differs by mode. For a pattern it is the next 1-based start, with 0 at first
// standing for the beginning; for candidates it counts the units already passed, hence p + 1. In
// "aaaa" the pattern "aa" is found at 1, 2 and 3, the candidate "aa" at 1 and 3.
int32_t nStepNext(const COccurrenceSearch& search, SIterationEntry& entry) noexcept {
  const int32_t p = entry.position;
  SHit hit;
  const uint32_t options = uint32_t(entry.extra) & ~kSearchBackward;
  if (search.bList()) {
    if (p < search.nLength()) hit = search.Find(p + 1, options);
  } else {
    hit = search.Find(p, options);
  }
  if (hit.position == 0) {
    entry.position = kIterationEndForward;
    return 0;
  }
  entry.position = search.bList() ? hit.position + hit.length - 1 : hit.position + 1;
  return hit.position;
}

// The position is the 1-based start of the next backward search. It must not reach Find as 0,
// which there means the end of the text and would start the walk over.
int32_t nStepPrevious(const COccurrenceSearch& search, SIterationEntry& entry) noexcept {
  const int32_t p = entry.position;
  const SHit hit = p >= 1 ? search.Find(p, uint32_t(entry.extra) | kSearchBackward) : SHit{};
  if (hit.position == 0) {
    // Backward walks store the forward end mark too, since that is the one nWalk tests.
    entry.position = kIterationEndForward;
    return 0;
  }
  entry.position = hit.position - 1;
  return hit.position;
}

int32_t nWalk(STextCall& call, const COccurrenceSearch& search, uint32_t request, uint32_t key,
              uint32_t options) noexcept {
  if (request == kRequestFirst || request == kRequestLast) {
    const bool bFirst = request == kRequestFirst;
    // The direction is kept with the options, so a later Next or Previous uses the options of the
    // First or Last call, not its own. The direction test below relies on kSearchBackward being
    // the kIterationBackward bit.
    const int32_t flags = int32_t(bFirst ? options & ~kSearchBackward : options | kSearchBackward);
    SIterationEntry* entry = ResetIterState(call, key, bFirst ? 0 : search.nLength(), flags);
    if (!entry) return 0;
    return bFirst ? nStepNext(search, *entry) : nStepPrevious(search, *entry);
  }
  const bool bNext = request == kRequestNext;
  SIterationEntry* entry = FindIterState(call, key);
  // A walk in the other direction counts as none: Next after Last is reported just like Next
  // without First.
  if (!entry || ((entry->extra & kIterationBackward) != 0) == bNext) {
    ReportTextError(call, bNext ? kErrNextWithoutFirst : kErrPreviousWithoutLast, kErrorParameter1024);
    return 0;
  }
  // The step that finds nothing returns 0 and leaves the mark. The next call returns 0 once more
  // and drops the entry, and a call after that is reported as an error.
  if (entry->position == kIterationEndForward) {
    RemoveIterState(call, entry);
    return 0;
  }
  return bNext ? nStepNext(search, *entry) : nStepPrevious(search, *entry);
}

// Repeats the search n times, moving the start past each hit. For "ab" in "abab" with n = 2, the
// first hit is 1, the search goes on at 2 and gives 3; backwards the hits are 3, then 1.
int32_t nCounted(const COccurrenceSearch& search, int32_t n, uint32_t options) noexcept {
  if (n <= 0) return 0;
  const bool bBack = (options & kSearchBackward) != 0;
  const int32_t L = search.nLength();
  int32_t start = bBack ? L : 1;
  for (int32_t k = 1;; ++k) {
    // A start of 0 must stop here, because the search would take it as its default start. An empty
    // text also ends here.
    if (start <= 0 || start > L) return 0;
    const SHit hit = search.Find(start, options);
    if (hit.position == 0 || k == n) return hit.position;
    start = bBack ? hit.position - 1 : nAfter(search, hit);
  }
}

}  // namespace

int32_t TextOccurrence(STextCall& call, const STextArg& text, const STextArg& pattern, int32_t number,
                       uint32_t options) noexcept {
  SUnifiedArgs block;
  const uint16_t nType = nUnifyStringArgs2(block, text, pattern);
  if (!bIsTextType(nType)) return 0;
  // The search points into block, which lives until the return; between calls only the key,
  // position and flags survive.
  const COccurrenceSearch search(block[0], &block[1], {}, block.bWide());
  // The number is either a count or an iteration request, so requests have to be sorted out before
  // it is used as a count.
  if (bIsIterationRequest(number))
    return nWalk(call, search, uint32_t(number), nTextKey(text, block[0], block.bWide()), options);
  return nCounted(search, number, options);
}

int32_t TextOccurrenceAny(STextCall& call, const STextArg& text, STextList list, int32_t number,
                          uint32_t options) noexcept {
  const CUnifiedList unified(text, list);
  if (unified.nType() == kTextNone) return 0;
  const COccurrenceSearch search(unified.Text(), nullptr, unified.Candidates(), unified.bWide());
  const int32_t L = search.nLength();
  // This comes before the request is looked at, so an empty text or list neither starts nor
  // advances a walk.
  if (L == 0 || list.bEmpty()) return 0;
  int32_t result;
  if (bIsIterationRequest(number)) {
    result = nWalk(call, search, uint32_t(number), nTextKey(text, unified.Text(), unified.bWide()), options);
  } else {
    // A count outside 1 to the text's length is reported here, whereas TextOccurrence quietly
    // returns 0 for it.
    if (number < 1 || number > L) {
      ReportTextError(call, kErrBadPosition, number);
      return 0;
    }
    result = nCounted(search, number, options);
  }
  return result < 0 || result > L ? 0 : result;
}
