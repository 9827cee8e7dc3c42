#pragma once
// One forward step of a walk over the parts of a text cut by a separator,
// inline: a walk calls it once per part and a step is little more than a
// search and an assignment.
#include <algorithm>
#include <cstdint>

#include "common/strings/CRefString.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/strings/StringPrimitives.h"
#include "vm/builtins/text/TextIterationState.h"
#include "vm/builtins/text/TextUnits.h"

// The units first ... last (inclusive) of s, cut to the text (a position
// kept from an earlier walk may come from another text of the same key);
// empty when last < first.
template <typename Unit>
[[gnu::always_inline]] inline int nAssignRange(CRefString* out, SUnits<Unit> s, int32_t first, int32_t last) noexcept {
  first = std::max(first, 0);
  last = std::min(last, s.n - 1);
  return nAssignUnits(out, s.p + first, last - first + 1);
}

// The general step, out of line: any separator, any kept position.
template <typename Unit>
[[gnu::noinline]] int nStepNextAnyLength(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                                         CRefString* out) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(separator);
  const int32_t p = entry.position;
  const int32_t q = nFindOfWidth<Unit>(text, separator, p);
  entry.position = q < 0 ? kIterationEndForward : q + t.n;
  return nAssignRange(out, s, p, (q < 0 ? s.n : q) - 1);
}

// The entry's position moves past the next separator (to the end mark when
// there is none), the part before it goes to out and its 0-based start to
// start (when given); the answer is the assignment's error code. Inline: a
// one-unit separator from a place within the text.
template <typename Unit>
[[gnu::always_inline]] inline int nStepNext(SIterationEntry& entry, const CRefString& text,
                                            const CRefString& separator, CRefString* out, int32_t* start) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(separator);
  const int32_t p = entry.position;
  if (start) *start = p;
  if (t.n != 1 || p < 0 || p > s.n) [[unlikely]]
    return nStepNextAnyLength<Unit>(entry, text, separator, out);
  const Unit* const pFirst = s.p + p;
  const Unit* const pEnd = s.p + s.n;
  const Unit* const pHit = pFindUnit(pFirst, pEnd, t.p[0]);
  entry.position = pHit == pEnd ? kIterationEndForward : int32_t(pHit - s.p) + 1;
  return nAssignUnits(out, pFirst, int32_t(pHit - pFirst));
}

inline int ExtractStepNextAnsi(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                               CRefString* out, int32_t* start) noexcept {
  return nStepNext<char>(entry, text, separator, out, start);
}
inline int ExtractStepNextWide(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                               CRefString* out, int32_t* start) noexcept {
  return nStepNext<char16_t>(entry, text, separator, out, start);
}
