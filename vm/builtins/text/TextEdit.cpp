#include "vm/builtins/text/TextEdit.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/text/TextPieces.h"

namespace {

template <typename Ch>
std::basic_string_view<Ch> View(const CRefString& text) noexcept {
  return {reinterpret_cast<const Ch*>(text.pText()), text.nByteLength() / sizeof(Ch)};
}

template <typename Ch>
int nAssignUnits(CRefString* out, std::basic_string_view<Ch> units) noexcept {
  CTextPieces<Ch> pieces;
  pieces.Add(units);
  return pieces.nWriteTo(out);
}

// Runs a builder that may throw on an allocation made before it builds
// anything: memory running out there leaves out empty.
template <typename Build>
int nGuarded(CRefString* out, Build build) noexcept {
  try {
    return build();
  } catch (...) {
    out->Release();
    return kResultNoMemory;
  }
}

template <typename Ch>
int nTrimSet(CRefString* out, const CRefString& text, const CRefString* set, uint32_t flags) {
  constexpr Ch kBlank[] = {Ch(' ')};
  const std::basic_string_view<Ch> chars = set ? View<Ch>(*set) : std::basic_string_view<Ch>(kBlank, 1);
  const std::basic_string_view<Ch> units = View<Ch>(text);
  if (chars.empty()) return nAssignUnits(out, units);
  const auto bInSet = [&chars](Ch c) { return chars.size() == 1 ? c == chars[0] : chars.find(c) != chars.npos; };
  size_t first = 0, last = units.size();
  if (flags & kStripEnd) {
    while (last > first && bInSet(units[last - 1])) --last;
    if (last == first) return out->Release(), 0;
  }
  if (flags & kStripStart)
    while (first < last && bInSet(units[first])) ++first;
  CTextPieces<Ch> pieces;
  if (!(flags & kStripInside)) {
    pieces.Add(units.substr(first, last - first));
    return pieces.nWriteTo(out);
  }
  // Inside: between the first and the last character outside the set.
  size_t inner = first, innerEnd = last;
  while (inner < innerEnd && bInSet(units[inner])) ++inner;
  while (innerEnd > inner && bInSet(units[innerEnd - 1])) --innerEnd;
  pieces.Add(units.substr(first, inner - first));
  for (size_t at = inner; at < innerEnd;) {
    size_t run = at;
    while (run < innerEnd && !bInSet(units[run])) ++run;
    pieces.Add(units.substr(at, run - at));
    while (run < innerEnd && bInSet(units[run])) ++run;
    at = run;
  }
  pieces.Add(units.substr(innerEnd, last - innerEnd));
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nTrimEnd(CRefString* out, const CRefString& text, const CRefString& set) {
  const auto units = View<Ch>(text);
  const auto chars = View<Ch>(set);
  if (chars.empty()) return nAssignUnits(out, units);
  const size_t last = units.find_last_not_of(chars);
  if (last == units.npos) return out->Release(), 0;
  return nAssignUnits(out, units.substr(0, last + 1));
}

template <typename Ch>
int nTrimStart(CRefString* out, const CRefString& text, const CRefString& set) {
  const auto units = View<Ch>(text);
  const size_t first = units.find_first_not_of(View<Ch>(set));
  if (first == units.npos) return out->Release(), 0;
  // The result is read as zero-terminated text: a zero unit ends it.
  const auto rest = units.substr(first);
  return nAssignUnits(out, rest.substr(0, rest.find(Ch(0))));
}

template <typename Ch>
bool bEndsWithSeparator(std::basic_string_view<Ch> units) noexcept {
  return !units.empty() && (units.back() == Ch('\\') || units.back() == Ch('/'));
}

template <typename Ch>
int nFolderSeparator(CRefString* out, const CRefString& text, bool bEnsure) {
  CRefString stripped;
  if (const int r = nTrimSet<Ch>(&stripped, text, nullptr, kStripBothEnds)) return *out = stripped, r;
  const auto units = View<Ch>(stripped);
  constexpr Ch kSeparator[] = {Ch('\\')};
  CTextPieces<Ch> pieces;
  if (bEnsure) {
    pieces.Add(units);
    if (!units.empty() && !bEndsWithSeparator(units)) pieces.Add({kSeparator, 1});
  } else {
    pieces.Add(bEndsWithSeparator(units) ? units.substr(0, units.size() - 1) : units);
  }
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nCompleteTo(CRefString* out, const CRefString& text, int32_t length, const CRefString* fill) {
  const auto units = View<Ch>(text);
  if (length <= 0) return out->Release(), 0;
  if (size_t(length) <= units.size()) return nAssignUnits(out, units.substr(0, size_t(length)));
  Ch filler = Ch(' ');
  if (fill) filler = View<Ch>(*fill).empty() ? Ch(0) : View<Ch>(*fill)[0];
  CTextPieces<Ch> pieces;
  pieces.Add(units);
  pieces.AddRun(filler, size_t(length) - units.size());
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nInsertAt(CRefString* out, const CRefString& text, const CRefString& inserted, int32_t position) {
  const auto units = View<Ch>(text);
  const size_t index = std::min(size_t(std::max(position - 1, 0)), units.size());
  CTextPieces<Ch> pieces;
  pieces.Add(units.substr(0, index));
  pieces.Add(View<Ch>(inserted));
  pieces.Add(units.substr(index));
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nReplaceRange(CRefString* out, const CRefString& text, int32_t index, int32_t count, const CRefString& inserted) {
  const auto units = View<Ch>(text);
  const size_t head = std::min(size_t(std::max(index, 0)), units.size());
  const uint64_t tail = uint64_t(std::max(index, 0)) + uint64_t(std::max(count, 0));
  CTextPieces<Ch> pieces;
  pieces.Add(units.substr(0, head));
  pieces.Add(View<Ch>(inserted));
  if (tail < units.size()) pieces.Add(units.substr(size_t(tail)));
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nReplaceEvery(CRefString* out, const CRefString& text, const CRefString& pattern, const CRefString& replacement,
                  uint32_t options, FindFn find) {
  const auto units = View<Ch>(text);
  const size_t patternLength = View<Ch>(pattern).size();
  if (patternLength == 0) return nAssignUnits(out, units);
  const bool bWide = sizeof(Ch) == 2;
  CTextPieces<Ch> pieces;
  int32_t from = 0;
  for (int32_t hit; (hit = find(text, pattern, from, options, bWide)) >= 0; from = hit + int32_t(patternLength)) {
    pieces.Add(units.substr(size_t(from), size_t(hit - from)));
    pieces.Add(View<Ch>(replacement));
  }
  pieces.Add(units.substr(size_t(from)));
  return pieces.nWriteTo(out);
}

template <typename Ch>
int nReplaceCandidates(CRefString* out, const CRefString& text, std::span<const CRefString* const> candidates,
                       const CRefString& replacement, uint32_t options, FindFn find) {
  const auto units = View<Ch>(text);
  const bool bWide = sizeof(Ch) == 2;
  // The next hit of each candidate at or after the current position (-1:
  // none left; -2: not searched yet).
  constexpr int32_t kNone = -1, kNotSearched = -2;
  std::vector<int32_t> next(candidates.size(), kNotSearched);
  CTextPieces<Ch> pieces;
  int32_t from = 0;
  for (;;) {
    int32_t best = -1;
    size_t bestLength = 0;
    for (size_t n = 0; n < candidates.size(); ++n) {
      const size_t length = View<Ch>(*candidates[n]).size();
      if (length == 0 || next[n] == kNone) continue;
      if (next[n] < from) next[n] = find(text, *candidates[n], from, options, bWide);
      if (next[n] == kNone) continue;
      if (best < 0 || next[n] < best || (next[n] == best && length > bestLength)) best = next[n], bestLength = length;
    }
    if (best < 0) break;
    pieces.Add(units.substr(size_t(from), size_t(best - from)));
    pieces.Add(View<Ch>(replacement));
    from = best + int32_t(bestLength);
  }
  pieces.Add(units.substr(size_t(from)));
  return pieces.nWriteTo(out);
}

// A result as long as units, written by write into its block (nothing is
// held when the block cannot be had).
template <typename Ch, typename Write>
int nWriteUnits(CRefString* out, std::basic_string_view<Ch> units, Write write) noexcept {
  out->Release();
  if (units.empty()) return 0;
  const int32_t bytes = int32_t(units.size() * sizeof(Ch));
  CRefString result;
  if (const int r = result.nAllocBytes(bytes, nullptr, 0)) return r;
  write(reinterpret_cast<Ch*>(result.pText()));
  if (const int r = result.nSetLength(bytes)) return r;
  *out = result;
  return 0;
}

template <typename Ch>
int nReversed(CRefString* out, const CRefString& text) noexcept {
  const auto units = View<Ch>(text);
  return nWriteUnits(out, units, [&units](Ch* at) { std::reverse_copy(units.begin(), units.end(), at); });
}

}  // namespace

int TextTrimSetWide(CRefString* out, const CRefString& text, const CRefString* set, uint32_t flags) noexcept {
  return nTrimSet<char16_t>(out, text, set, flags);
}

int TextTrimSetAnsi(CRefString* out, const CRefString& text, const CRefString* set, uint32_t flags) noexcept {
  return nTrimSet<char>(out, text, set, flags);
}

int TextTrimSetEnd(CRefString* out, const CRefString& text, const CRefString& set, bool wide) noexcept {
  return wide ? nTrimEnd<char16_t>(out, text, set) : nTrimEnd<char>(out, text, set);
}

int TextTrimSetStart(CRefString* out, const CRefString& text, const CRefString& set, bool wide) noexcept {
  return wide ? nTrimStart<char16_t>(out, text, set) : nTrimStart<char>(out, text, set);
}

int TextEnsureFolderSeparator(CRefString* out, const CRefString& text, bool wide) noexcept {
  return wide ? nFolderSeparator<char16_t>(out, text, true) : nFolderSeparator<char>(out, text, true);
}

int TextDropFolderSeparator(CRefString* out, const CRefString& text, bool wide) noexcept {
  return wide ? nFolderSeparator<char16_t>(out, text, false) : nFolderSeparator<char>(out, text, false);
}

int TextComplete(CRefString* out, const CRefString& text, int32_t length, const CRefString* fill, bool wide) noexcept {
  return wide ? nCompleteTo<char16_t>(out, text, length, fill) : nCompleteTo<char>(out, text, length, fill);
}

int TextInsert(CRefString* out, const CRefString& text, const CRefString& inserted, int32_t position,
            bool wide) noexcept {
  return wide ? nInsertAt<char16_t>(out, text, inserted, position) : nInsertAt<char>(out, text, inserted, position);
}

int TextReplaceRangeAnsi(CRefString* out, const CRefString& text, int32_t index, int32_t count,
                         const CRefString& inserted) noexcept {
  return nReplaceRange<char>(out, text, index, count, inserted);
}

int TextReplaceRangeWide(CRefString* out, const CRefString& text, int32_t index, int32_t count,
                         const CRefString& inserted) noexcept {
  return nReplaceRange<char16_t>(out, text, index, count, inserted);
}

int32_t nFindExact(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t, bool wide) noexcept {
  const auto find = [&](auto units, auto sought) {
    const size_t hit = units.find(sought, size_t(start));
    return hit == units.npos ? -1 : int32_t(hit);
  };
  return wide ? find(View<char16_t>(text), View<char16_t>(pattern)) : find(View<char>(text), View<char>(pattern));
}

int TextReplace(CRefString* out, const CRefString& text, const CRefString& pattern, const CRefString& replacement,
                uint32_t options, bool wide, FindFn find) noexcept {
  return wide ? nReplaceEvery<char16_t>(out, text, pattern, replacement, options, find)
              : nReplaceEvery<char>(out, text, pattern, replacement, options, find);
}

int TextReplaceAny(CRefString* out, const CRefString& text, std::span<const CRefString* const> candidates,
                const CRefString& replacement, uint32_t options, bool wide, FindFn find) noexcept {
  return nGuarded(out, [&] {
    return wide ? nReplaceCandidates<char16_t>(out, text, candidates, replacement, options, find)
                : nReplaceCandidates<char>(out, text, candidates, replacement, options, find);
  });
}

int TextRemoveAny(CRefString* out, const CRefString& text, std::span<const CRefString* const> candidates,
                  uint32_t options, bool wide, FindFn find) noexcept {
  return TextReplaceAny(out, text, candidates, CRefString(), options, wide, find);
}

int TextReverse(CRefString* out, const CRefString& text, bool wide) noexcept {
  return wide ? nReversed<char16_t>(out, text) : nReversed<char>(out, text);
}

int TextComplement(CRefString* out, const CRefString& text) noexcept {
  const auto bytes = View<char>(text);
  return nWriteUnits(out, bytes, [&bytes](char* at) {
    std::transform(bytes.begin(), bytes.end(), at, [](char byte) { return char(~uint8_t(byte)); });
  });
}
