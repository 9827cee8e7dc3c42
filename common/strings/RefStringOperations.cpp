/*
 * Runs the 16-bit and 8-bit string operations through shared helpers that take the unit size, 2 or
 * 1 bytes: callers count in units, the handle stores bytes. Prepending, cutting a shared block and
 * taking a part build the result in a local handle and assign it only on success, so a failure
 * there leaves the old value in place. Formatting works the other way: it releases the target
 * first, then measures, reserves and writes.
 */
#include "common/strings/RefStringOperations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "common/strings/CRefString.h"
#include "common/text/FormatWide.h"

namespace {

constexpr uint32_t kWide = 2, kAnsi = 1;

uint32_t nUnits(const CRefString& s, uint32_t unit) noexcept { return s.nByteLength() / unit; }

int nAppendKeepingMarker(CRefString& target, const CRefString& other) noexcept {
  if (other.nByteLength() == 0) return 0;
  if (target.nByteLength() == 0) {
    target.Assign(other);
    return 0;
  }
  int r = target.nAppendBytes(other.pBytes(), int32_t(other.nByteLength()));
  if (r == 0) target.SetFlags((target.nFlags() & ~kRefStringEndsWithMarker) | (other.nFlags() & kRefStringEndsWithMarker));
  return r;
}

int nPrepend(CRefString& target, const void* text, int32_t count, uint32_t unit) noexcept {
  if (!text || count <= 0) return 0;
  // The sum needs 64 bits: 0x7fffffff wide units are 0xfffffffe bytes, and adding a 4-byte target
  // would wrap to 2 in 32 bits and pass the check.
  if (uint64_t(count) * unit + target.nByteLength() > kRefStringMaxLength) return kResultTooLong;
  // Target's block stays untouched while joined is filled, so text may point into target itself.
  CRefString joined;
  int r = joined.nAssignBytes(text, int32_t(uint32_t(count) * unit));
  if (r == 0 && target.nByteLength()) r = joined.nAppendBytes(target.pBytes(), int32_t(target.nByteLength()));
  if (r) return r;
  // The bit lives in the block header, so it is read before target switches to joined's block.
  // Target's old end is still the end of the result, which keeps the marker valid.
  const uint32_t marker = target.nFlags() & kRefStringEndsWithMarker;
  target = joined;
  if (marker) target.SetFlags(target.nFlags() | marker);
  return 0;
}

int nMidInto(const CRefString& source, CRefString* out, int32_t start, int32_t length, uint32_t unit) noexcept {
  const uint32_t total = nUnits(source, unit);
  if (start < 0 || uint32_t(start) >= total || length == 0) return 0;
  // With 5 units and start 2, three are left: length 10 or -1 takes 3, length 2 takes 2.
  uint32_t take = total - uint32_t(start);
  if (length > 0 && uint32_t(length) < take) take = uint32_t(length);
  CRefString part;
  int r = part.nAssignBytes(source.pBytes() + uint32_t(start) * unit, int32_t(take * unit));
  if (r == 0) *out = part;
  return r;
}

// The unit at a position of the text.
uint32_t nUnitAt(const uint8_t* bytes, uint32_t position, uint32_t unit) noexcept {
  if (unit == kAnsi) return bytes[position];
  uint16_t c;
  // Copying the two bytes puts no alignment demand on the byte pointer.
  std::memcpy(&c, bytes + position * kWide, kWide);
  return c;
}

template <class Char>
int32_t nFindCharOf(const CRefString& text, const Char* set, int32_t start, uint32_t unit) noexcept {
  if (!set || !*set || text.nByteLength() == 0 || start < 0) return -1;
  const uint32_t n = nUnits(text, unit);
  for (uint32_t at = uint32_t(start); at < n; ++at) {
    const uint32_t c = nUnitAt(text.pBytes(), at, unit);
    // A zero character ends the search even when the stored length goes on: in the three units a,
    // 0, b the set "b" gives -1.
    if (c == 0) break;
    // Where char is signed, a set byte 0xE9 would widen to 0xFFFFFFE9 and never match the 0xE9
    // read from the text, hence the unsigned conversion.
    for (const Char* s = set; *s; ++s)
      if (uint32_t(std::make_unsigned_t<Char>(*s)) == c) return int32_t(at);
  }
  return -1;
}

// Reserves room for the upper bound of the formatted length plus its
// terminator, formats into it and sets the length written; an empty result
// or a failure releases the text.
template <class Format>
int nFormatInto(CRefString& target, int32_t bound, uint32_t unit, Format format) noexcept {
  // For wide text the limit is 0x3fffff7f, so (bound + 1) * 2 is at most 0x7ffffefe and fits an
  // int32_t. A negative bound, as vsnprintf gives on an error, is refused here too.
  const bool bTooLong = bound < 0 || uint32_t(bound) >= kRefStringMaxLength / unit;
  int r = bTooLong ? kResultTooLong : target.nReserveBytes((bound + 1) * int32_t(unit));
  if (r == 0 && bound > 0) {
    // The formatter gets bound + 1 units so that its terminator fits. Its answer is clamped
    // because it may be negative, and the length set must stay within the reserved room.
    const int32_t written = std::clamp(format(target.pText(), bound + 1), 0, bound);
    r = target.nSetLength(written * int32_t(unit));
  }
  if (r != 0 || target.nByteLength() == 0) target.Release();
  return r;
}

}  // namespace

int nAppendString(CRefString& target, const CRefString& other) noexcept { return nAppendKeepingMarker(target, other); }
int nConcatAnsi(CRefString& target, const CRefString& other) noexcept { return nAppendKeepingMarker(target, other); }

int nPrependWide(CRefString& target, const char16_t* text, int32_t count) noexcept {
  return nPrepend(target, text, count, kWide);
}
int nPrependAnsi(CRefString& target, const char* text, int32_t count) noexcept {
  return nPrepend(target, text, count, kAnsi);
}

int nTruncateAnsi(CRefString& target, int32_t n) noexcept {
  if (n < 0 || uint32_t(n) >= target.nByteLength()) return 0;
  if (n == 0) {
    target.Release();
    return 0;
  }
  if (target.nRefCount() < 2) {
    // The marker is the last character and the cut removes it. With the bit left set, a conversion
    // could take an ordinary 0xFF at the new end for a marker.
    target.SetFlags(target.nFlags() & ~kRefStringEndsWithMarker);
    target.SetByteLength(uint32_t(n));
    return 0;
  }
  CRefString cut;
  int r = cut.nAssignBytes(target.pBytes(), n);
  if (r == 0) target = cut;
  return r;
}

void LeftAnsi(const CRefString& source, CRefString* out, int32_t n) noexcept {
  out->Release();
  if (source.nByteLength() == 0 || n == 0) return;
  if (n < 0 || uint32_t(n) > source.nByteLength()) n = int32_t(source.nByteLength());
  if (out->nAssignBytes(source.pBytes(), n) != 0) out->Release();
}

int nMidAnsiInto(const CRefString& source, CRefString* out, int32_t start, int32_t length) noexcept {
  return nMidInto(source, out, start, length, kAnsi);
}
int nMidWideInto(const CRefString& source, CRefString* out, int32_t start, int32_t length) noexcept {
  return nMidInto(source, out, start, length, kWide);
}

void MidPart(const CRefString& source, CRefString* out, int32_t start, int32_t length, bool bWide) noexcept {
  // nMidInto leaves out alone when start is past the end or length is 0; releasing first turns
  // those cases into an empty result.
  out->Release();
  if (start < 0) return;
  if (nMidInto(source, out, start, length, bWide ? kWide : kAnsi) != 0) out->Release();
}

int nRepeatWide(CRefString& target, const CRefString& value, int32_t count) noexcept { return target.nRepeat(value, count); }
int nRepeatAnsi(CRefString& target, const CRefString& value, int32_t count) noexcept { return target.nRepeat(value, count); }

// The count is given in bytes and no terminator is searched for, so code 0 makes a string two
// bytes long, not an empty one.
int InitWideChar(CRefString* out, char16_t code) noexcept { return out->nAssignBytes(&code, kWide); }
int InitAnsiChar(CRefString* out, char code) noexcept { return out->nAssignBytes(&code, kAnsi); }

int32_t nFindCharOfWide(const CRefString& text, const char16_t* set, int32_t start) noexcept {
  return nFindCharOf(text, set, start, kWide);
}
int32_t nFindCharOfAnsi(const CRefString& text, const char* set, int32_t start) noexcept {
  return nFindCharOf(text, set, start, kAnsi);
}

int nFormatV(CRefString& target, const char16_t* format, va_list arguments) noexcept {
  // The old text goes before the arguments are read, so neither format nor an argument may point
  // into target's text.
  target.Release();
  if (!format) return 0;
  va_list measure;
  // Measuring uses up a va_list, so it walks a copy and leaves arguments unread for the formatting
  // pass.
  va_copy(measure, arguments);
  const int32_t bound = nFormattedLength(format, measure);
  va_end(measure);
  return nFormatInto(target, bound, kWide, [&](char* text, int32_t size) {
    return nFormatWide(reinterpret_cast<char16_t*>(text), size, format, arguments);
  });
}

int nFormatAnsiV(CRefString& target, const char* format, va_list arguments) noexcept {
  target.Release();
  if (!format) return 0;
  va_list measure;
  va_copy(measure, arguments);
  // With a null buffer of size 0, vsnprintf writes nothing and returns the length needed,
  // terminator not counted.
  const int32_t bound = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  return nFormatInto(target, bound, kAnsi, [&](char* text, int32_t size) {
    return std::vsnprintf(text, size_t(size), format, arguments);
  });
}

int nFormatAnsi(CRefString& target, const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  int r = nFormatAnsiV(target, format, arguments);
  va_end(arguments);
  return r;
}

int InitFormatAnsi(CRefString* out, const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  int r = nFormatAnsiV(*out, format, arguments);
  va_end(arguments);
  return r;
}
