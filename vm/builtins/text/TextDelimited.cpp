#include "vm/builtins/text/TextDelimited.h"

#include <algorithm>
#include <new>
#include <vector>

#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/strings/StringPrimitives.h"
#include "vm/builtins/text/TextIterationState.h"
#include "vm/builtins/text/TextUnits.h"
#include "vm/builtins/text/TextWalkStep.h"

namespace {

constexpr char16_t kTabulation = 9;

template <typename Unit>
int nStepPrevious(SIterationEntry& entry, const CRefString& text, const CRefString& separator, CRefString* out,
                  int32_t* start) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(separator);
  const int32_t p = entry.position;
  const int32_t q = p >= 0 ? nFindLastOfWidth<Unit>(text, separator, p) : -1;
  if (q < 0) {
    if (start) *start = 0;
    entry.position = kIterationEndBackward;
    return nAssignRange(out, s, 0, p);
  }
  if (start) *start = q + t.n;
  entry.position = q - 1;
  return nAssignRange(out, s, q + t.n, p);
}

template <typename Unit>
int32_t nCandidateLength(SCandidates list, int32_t index) noexcept {
  return index < 0 ? 0 : UnitsOf<Unit>(list.items[index]).n;
}

template <typename Unit>
int nListStepNext(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                  int32_t* start) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text);
  const int32_t p = entry.position;
  if (start) *start = p;
  int32_t index = -1;
  const int32_t q = p + 1 <= s.n ? nFindAny(text, separators, p + 1, 0, sizeof(Unit) == 2, &index) : 0;
  if (q == 0) {
    entry.position = kIterationEndForward;
    return nAssignRange(out, s, p, s.n - 1);
  }
  entry.position = q - 1 + nCandidateLength<Unit>(separators, index);
  return nAssignRange(out, s, p, q - 2);
}

template <typename Unit>
int nListStepPrevious(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                      int32_t* start) noexcept {
  const SUnits<Unit> s = UnitsOf<Unit>(text);
  const int32_t p = entry.position;
  int32_t index = -1;
  const int32_t q = p >= 0 ? (sizeof(Unit) == 2 ? nFindAnyAtWide : nFindAnyAtAnsi)(text, separators, p + 1,
                                                                                    kSearchBackward, &index)
                           : 0;
  if (q == 0) {
    if (start) *start = 0;
    entry.position = kIterationEndBackward;
    return nAssignRange(out, s, 0, p);
  }
  const int32_t first = q - 1 + nCandidateLength<Unit>(separators, index);
  if (start) *start = first;
  entry.position = q - 2;
  return nAssignRange(out, s, first, p);
}

void ReturnPart(STextCall& call, const CRefString& part, bool bWide) noexcept {
  ReturnText(call, part, bWide ? kTextWide : kTextAnsi);
}

template <typename Unit>
void Numbered(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept {
  constexpr bool bWide = sizeof(Unit) == 2;
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(separator);
  if (n <= 0) return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
  int32_t begin = 0;
  for (int32_t part = 1; part < n; ++part) {
    const int32_t q = nExactForward(s, t, begin);
    if (q < 0) return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
    begin = q + t.n;
  }
  const int32_t q = nExactForward(s, t, begin);
  CRefString part;
  nAssignRange(&part, s, begin, (q < 0 ? s.n : q) - 1);
  ReturnPart(call, part, bWide);
}

template <typename Unit>
void NumberedFromEnd(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept {
  constexpr bool bWide = sizeof(Unit) == 2;
  const SUnits<Unit> s = UnitsOf<Unit>(text), t = UnitsOf<Unit>(separator);
  std::vector<int32_t> table;
  try {
    table.push_back(-t.n);
    for (int32_t q = nExactForward(s, t, 0); q >= 0; q = nExactForward(s, t, q + 1)) table.push_back(q);
    table.push_back(s.n);
  } catch (const std::bad_alloc&) {
    return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
  }
  const int32_t k = int32_t(table.size()) - 2;
  if (n <= 0 || n > k + 1) return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
  const int32_t j = k + 1 - n;
  CRefString part;
  nAssignRange(&part, s, table[size_t(j)] + t.n, table[size_t(j) + 1] - 1);
  ReturnPart(call, part, bWide);
}

template <typename Unit>
void ListNumbered(STextCall& call, const CRefString& text, SCandidates separators, int32_t n) noexcept {
  constexpr bool bWide = sizeof(Unit) == 2;
  const SUnits<Unit> s = UnitsOf<Unit>(text);
  CRefString part;
  int32_t begin = 0, index = -1;
  for (int32_t i = 1;; ++i) {
    const int32_t q = nFindAny(text, separators, begin + 1, 0, bWide, &index);
    if (q == 0 || i == n) {
      if (i != n) return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
      nAssignRange(&part, s, begin, (q == 0 ? s.n + 1 : q) - 2);
      return ReturnPart(call, part, bWide);
    }
    begin = q - 1 + nCandidateLength<Unit>(separators, index);
    if (begin >= s.n) {
      // A separator at the very end: the following part is empty.
      if (i + 1 == n) return ReturnPart(call, part, bWide);
      return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
    }
  }
}

template <typename Unit>
void ListNumberedFromEnd(STextCall& call, const CRefString& text, SCandidates separators, int32_t n) noexcept {
  constexpr bool bWide = sizeof(Unit) == 2;
  const SUnits<Unit> s = UnitsOf<Unit>(text);
  CRefString part;
  int32_t e = s.n - 1, index = -1;
  for (int32_t i = 1;; ++i) {
    const int32_t q = e >= 0 ? (bWide ? nFindAnyAtWide : nFindAnyAtAnsi)(text, separators, e + 1, kSearchBackward,
                                                                           &index)
                             : 0;
    if (i == n) {
      nAssignRange(&part, s, q == 0 ? 0 : q - 1 + nCandidateLength<Unit>(separators, index), e);
      return ReturnPart(call, part, bWide);
    }
    if (q == 0) return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
    if (q == 1) {
      if (n == i + 1) return ReturnPart(call, part, bWide);
      return ReturnEotFor(call, bWide ? kTextWide : kTextAnsi);
    }
    e = q - 2;
  }
}

// A walk's request on the entry of a key: first and last reset (or add) the
// entry, next and previous check it; answers the entry to step with, or
// null when the call has ended (its result or error given).
SIterationEntry* pEntryForRequest(STextCall& call, uint32_t request, uint32_t key, int32_t length, bool bWide,
                                  bool bEotWhenNoRoom) noexcept {
  const uint16_t nType = bWide ? kTextWide : kTextAnsi;
  if (request == kRequestFirst || request == kRequestLast) {
    const bool bFirst = request == kRequestFirst;
    SIterationEntry* entry = ResetIterState(call, key, bFirst ? 0 : length - 1, bFirst ? 0 : kIterationBackward);
    if (!entry && bEotWhenNoRoom) ReturnEotFor(call, nType);
    return entry;
  }
  const bool bNext = request == kRequestNext;
  SIterationEntry* entry = FindIterState(call, key);
  if (!entry || ((entry->extra & kIterationBackward) != 0) == bNext) {
    ReportTextError(call, bNext ? kErrNextWithoutFirst : kErrPreviousWithoutLast, kErrorParameter1024);
    ReturnEotFor(call, nType);
    return nullptr;
  }
  if (entry->position == (bNext ? kIterationEndForward : kIterationEndBackward)) {
    RemoveIterState(call, entry);
    ReturnEotFor(call, nType);
    return nullptr;
  }
  return entry;
}

bool bForwardRequest(uint32_t request) noexcept { return request == kRequestFirst || request == kRequestNext; }

void Walk(STextCall& call, uint32_t request, uint32_t key, const CRefString& text, const CRefString& separator,
          bool bWide) noexcept {
  const int32_t length = nUnitLength(text, bWide);
  SIterationEntry* entry = pEntryForRequest(call, request, key, length, bWide, false);
  if (!entry) return;
  CRefString part;
  if (bForwardRequest(request) && bWide)
    ExtractStepNextWide(*entry, text, separator, &part, nullptr);
  else if (bForwardRequest(request))
    ExtractStepNextAnsi(*entry, text, separator, &part, nullptr);
  else
    (bWide ? ExtractStepPreviousWide : ExtractStepPreviousAnsi)(*entry, text, separator, &part, nullptr);
  ReturnPart(call, part, bWide);
}

void WalkList(STextCall& call, uint32_t request, uint32_t key, const CRefString& text, SCandidates separators,
              bool bWide) noexcept {
  const int32_t length = nUnitLength(text, bWide);
  SIterationEntry* entry = pEntryForRequest(call, request, key, length, bWide, true);
  if (!entry) return;
  CRefString part;
  if (bForwardRequest(request))
    (bWide ? ExtractListStepNextWide : ExtractListStepNextAnsi)(*entry, text, separators, &part, nullptr);
  else
    (bWide ? ExtractListStepPreviousWide : ExtractListStepPreviousAnsi)(*entry, text, separators, &part, nullptr);
  ReturnPart(call, part, bWide);
}

void ExtractBySeparator(STextCall& call, const STextArg& text, int32_t number, const STextArg& separator,
                        bool bFromEnd) noexcept {
  SUnifiedArgs block;
  if (!bIsTextType(nUnifyStringArgs2(block, text, separator))) return ReturnEotFor(call, kTextWide);
  const bool bWide = block.bWide();
  if (bIsIterationRequest(number))
    return Walk(call, uint32_t(number), nTextKey(text, block[0], bWide), block[0], block[1], bWide);
  if (bFromEnd)
    return (bWide ? ExtractNumberedFromEndWide : ExtractNumberedFromEndAnsi)(call, block[0], block[1], number);
  (bWide ? ExtractNumberedWide : ExtractNumberedAnsi)(call, block[0], block[1], number);
}

STextArg SeparatorLike(const STextArg& text, const char16_t* wide, const char* ansi, int32_t length) noexcept {
  STextArg separator;
  if (text.nType == kTextWide) {
    separator.nType = kTextWide;
    separator.text.nAssignWide(wide, length);
  } else {
    separator.nType = kTextAnsi;
    separator.text.nAssignBytes(ansi, length);
  }
  return separator;
}

}  // namespace

int ExtractStepPreviousAnsi(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                            CRefString* out, int32_t* start) noexcept {
  return nStepPrevious<char>(entry, text, separator, out, start);
}
int ExtractStepPreviousWide(SIterationEntry& entry, const CRefString& text, const CRefString& separator,
                            CRefString* out, int32_t* start) noexcept {
  return nStepPrevious<char16_t>(entry, text, separator, out, start);
}
int ExtractListStepNextAnsi(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                            int32_t* start) noexcept {
  return nListStepNext<char>(entry, text, separators, out, start);
}
int ExtractListStepNextWide(SIterationEntry& entry, const CRefString& text, SCandidates separators, CRefString* out,
                            int32_t* start) noexcept {
  return nListStepNext<char16_t>(entry, text, separators, out, start);
}
int ExtractListStepPreviousAnsi(SIterationEntry& entry, const CRefString& text, SCandidates separators,
                                CRefString* out, int32_t* start) noexcept {
  return nListStepPrevious<char>(entry, text, separators, out, start);
}
int ExtractListStepPreviousWide(SIterationEntry& entry, const CRefString& text, SCandidates separators,
                                CRefString* out, int32_t* start) noexcept {
  return nListStepPrevious<char16_t>(entry, text, separators, out, start);
}

void ExtractNumberedAnsi(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept {
  Numbered<char>(call, text, separator, n);
}
void ExtractNumberedWide(STextCall& call, const CRefString& text, const CRefString& separator, int32_t n) noexcept {
  Numbered<char16_t>(call, text, separator, n);
}
void ExtractNumberedFromEndAnsi(STextCall& call, const CRefString& text, const CRefString& separator,
                                int32_t n) noexcept {
  NumberedFromEnd<char>(call, text, separator, n);
}
void ExtractNumberedFromEndWide(STextCall& call, const CRefString& text, const CRefString& separator,
                                int32_t n) noexcept {
  NumberedFromEnd<char16_t>(call, text, separator, n);
}

void TextExtractDefault(STextCall& call, const STextArg& text, int32_t number) noexcept {
  ExtractBySeparator(call, text, number, SeparatorLike(text, &kTabulation, "\t", 1), false);
}

void TextExtract(STextCall& call, const STextArg& text, int32_t number, const STextArg& separator,
                 uint32_t options) noexcept {
  ExtractBySeparator(call, text, number, separator, (options & kPartsFromEnd) != 0);
}

void TextLine(STextCall& call, const STextArg& text, int32_t number) noexcept {
  if (bIsIterationRequest(number)) number = 0;
  ExtractBySeparator(call, text, number, SeparatorLike(text, u"\r\n", "\r\n", 2), false);
}

void TextExtractList(STextCall& call, const STextArg& text, int32_t number, STextList separators,
                     uint32_t options) noexcept {
  const CUnifiedList unified(text, separators);
  if (unified.nType() == kTextNone) return ReturnEotFor(call, kTextWide);
  const bool bWide = unified.bWide();
  const CRefString& s = unified.Text();
  const int32_t length = nUnitLength(s, bWide);
  if (length == 0 || separators.bEmpty()) return ReturnEotFor(call, unified.nType());
  if (bIsIterationRequest(number))
    return WalkList(call, uint32_t(number), nTextKey(text, s, bWide), s, unified.Candidates(), bWide);
  if (number < 1 || number > length) {
    ReportTextError(call, kErrBadPosition, number);
    return ReturnEotFor(call, unified.nType());
  }
  if (options & kPartsFromEnd)
    return bWide ? ListNumberedFromEnd<char16_t>(call, s, unified.Candidates(), number)
                 : ListNumberedFromEnd<char>(call, s, unified.Candidates(), number);
  bWide ? ListNumbered<char16_t>(call, s, unified.Candidates(), number)
        : ListNumbered<char>(call, s, unified.Candidates(), number);
}
