#pragma once
// Paths that name elements of an application: a window, a control of it, a
// property, written with the separators ".", "..", ":", "::" and "[" and
// with names that may be quoted. A path has a normal form (every separator
// a single "."), is cut into segments that remember the separator before
// them, and can be rebased onto another prefix.
#include <cstdint>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"

// Kinds of the separator that precedes a segment; the end entry has kind 0.
enum : int32_t {
  kSegmentEnd = 0,
  kSegmentDot = 1,        // the first segment, ".", and "::"
  kSegmentDoubleDot = 2,  // ".."
  kSegmentColon = 3,      // ":"
  kSegmentBracket = 4,    // "[" (which stays part of the segment)
};

// The segments of a path: names and, in parallel, the kind of the separator
// before each one; both end with an entry of an empty name and kind 0.
struct SPathSegments {
  std::vector<CRefString> names;
  std::vector<int32_t> kinds;

  void Clear() noexcept;
  // The number of segments, the end entry not counted.
  size_t nCount() const noexcept { return names.empty() ? 0 : names.size() - 1; }
};

// The normal form of a path into out: a leading ":" dropped, each ".",
// "..", ":" and "::" written as one "."; levels receives the number of
// separators ("[" included), -1 for an empty path. Answers the length.
int32_t nNormalizePath(const char16_t* path, std::u16string* out, int32_t* levels);

// out = replacement and the rest of the path's normal form when that normal
// form begins with the prefix's (case and accents ignored) followed by "."
// or its end; otherwise the path as given.
void RebasePath(std::u16string* out, const char16_t* path, const char16_t* prefix, const char16_t* replacement);

// Cuts the path into segments (a quoted segment without its quotes);
// false on an empty segment. An empty or absent path gives the end entry
// alone.
bool bSplitPath(const char16_t* path, SPathSegments* segments);

// As bSplitPath; the first segment's name also goes to head and leaves the
// lists when the path has more than one segment.
bool bSplitPathHead(const char16_t* path, CRefString* head, SPathSegments* segments);

// Releases and removes the first n segments (the end entry always stays).
void DropSegments(SPathSegments* segments, size_t n) noexcept;

// Compares the first n characters ignoring case and accents.
bool bSamePathStart(const std::u16string& text, const std::u16string& start, size_t n);
