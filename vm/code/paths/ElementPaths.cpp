#include "vm/code/paths/ElementPaths.h"

#include <algorithm>

#include "common/text/TextCompare.h"

namespace {

constexpr uint32_t kNoCaseNoAccents = 3;

const char16_t* pSkipLeadingColon(const char16_t* path) noexcept { return *path == u':' ? path + 1 : path; }

bool bIsSeparator(char16_t c) noexcept { return c == u'.' || c == u':' || c == u'['; }

bool bAppend(SPathSegments* segments, const char16_t* text, size_t length, int32_t kind) {
  CRefString name;
  if (length > 0 && name.nAssignWide(text, int32_t(length)) != 0) return false;
  segments->names.push_back(std::move(name));
  segments->kinds.push_back(kind);
  return true;
}

// The segment's text: without its quotes when it is one quoted part.
bool bAppendSegment(SPathSegments* segments, const char16_t* begin, const char16_t* end, int32_t kind) {
  const size_t length = size_t(end - begin);
  const bool quoted = length >= 2 && begin[0] == u'"' && end[-1] == u'"' &&
                      std::u16string_view(begin + 1, length - 2).find(u'"') == std::u16string_view::npos;
  return quoted ? bAppend(segments, begin + 1, length - 2, kind) : bAppend(segments, begin, length, kind);
}

// The kind of the separator at p, and the position after it ("[" stays).
int32_t nSeparatorKind(const char16_t*& p) noexcept {
  const char16_t c = *p++;
  if (c == u'[') {
    --p;
    return kSegmentBracket;
  }
  if (*p != c) return c == u'.' ? kSegmentDot : kSegmentColon;
  ++p;
  return c == u'.' ? kSegmentDoubleDot : kSegmentDot;
}

}  // namespace

void SPathSegments::Clear() noexcept {
  names.clear();
  kinds.clear();
}

int32_t nNormalizePath(const char16_t* path, std::u16string* out, int32_t* levels) {
  out->clear();
  *levels = -1;
  if (!path || !*path) return 0;
  *levels = 0;
  for (const char16_t* p = pSkipLeadingColon(path); *p; ++p) {
    if (*p == u'.' || *p == u':') {
      if (p[1] == *p) ++p;
      out->push_back(u'.');
      ++*levels;
      continue;
    }
    if (*p == u'[') ++*levels;
    out->push_back(*p);
  }
  return int32_t(out->size());
}

bool bSamePathStart(const std::u16string& text, const std::u16string& start, size_t n) {
  if (text.size() < n || start.size() < n) return false;
  return nCompareTextN(text.c_str(), start.c_str(), int32_t(n), kNoCaseNoAccents) == 0;
}

void RebasePath(std::u16string* out, const char16_t* path, const char16_t* prefix, const char16_t* replacement) {
  std::u16string normalPath, normalPrefix;
  int32_t levels = 0;
  nNormalizePath(path, &normalPath, &levels);
  const size_t n = size_t(nNormalizePath(prefix, &normalPrefix, &levels));
  const bool rebased = n > 0 && bSamePathStart(normalPath, normalPrefix, n) &&
                       (normalPath.size() == n || normalPath[n] == u'.');
  if (!rebased) {
    out->assign(path ? path : u"");
    return;
  }
  out->assign(replacement ? replacement : u"");
  out->append(normalPath, n);
}

bool bSplitPath(const char16_t* path, SPathSegments* segments) {
  segments->Clear();
  if (!path || !*path) return bAppend(segments, nullptr, 0, kSegmentEnd);
  const char16_t* p = pSkipLeadingColon(path);
  const char16_t* start = p;
  int32_t pendingKind = kSegmentDot;
  bool quoteSeen = false;
  while (*p) {
    if (*p == u'"' && !quoteSeen) {
      // A quoted part runs to the next quote; separators inside it do not count.
      quoteSeen = true;
      ++p;
      while (*p && *p != u'"') ++p;
      if (*p) ++p;
      continue;
    }
    if (!bIsSeparator(*p) || (*p == u'[' && p == start && pendingKind == kSegmentBracket)) {
      ++p;
      continue;
    }
    if (p == start || !bAppendSegment(segments, start, p, pendingKind)) return false;
    pendingKind = nSeparatorKind(p);
    start = p;
    quoteSeen = false;
  }
  if (p == start) return false;
  return bAppendSegment(segments, start, p, pendingKind) && bAppend(segments, nullptr, 0, kSegmentEnd);
}

bool bSplitPathHead(const char16_t* path, CRefString* head, SPathSegments* segments) {
  head->Release();
  if (!bSplitPath(path, segments)) return false;
  if (segments->nCount() == 0) return true;
  head->Assign(segments->names.front());
  if (segments->nCount() > 1) DropSegments(segments, 1);
  return true;
}

void DropSegments(SPathSegments* segments, size_t n) noexcept {
  n = std::min(n, segments->nCount());
  segments->names.erase(segments->names.begin(), segments->names.begin() + ptrdiff_t(n));
  segments->kinds.erase(segments->kinds.begin(), segments->kinds.begin() + ptrdiff_t(n));
}
