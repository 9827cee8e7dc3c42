/*
 * Adds sharing, cutting, searching and code page conversion to reference-counted strings. Copies
 * share a block, and a cut first obtains a block of its own through nUnshare, so other handles
 * keep their text. Lengths are in bytes unless a function deals in wide characters, which count
 * two bytes each. Most functions return 0 for success, and an empty result is a released handle.
 */
#include "communication/common/strings/RefStringAdditions.h"

#include <cstring>
#include <string>

#include "common/strings/StringAllocator.h"
#include "common/text/CodePages.h"
#include "common/text/TextService.h"

namespace {

constexpr int kConversionFailed = kResultNotSupported;

}  // namespace

int InitAnsi(CRefString& handle, const void* bytes, int32_t n) noexcept {
  handle.Release();
  return n > 0 ? handle.nAllocBytes(n, bytes, n) : 0;
}

// The handle is released before other is read, so the two must be different objects.
int InitCopy(CRefString& handle, const CRefString& other) noexcept {
  handle.Release();
  return nShareCut(handle, other, -1);
}

void AssignCopy(CRefString& handle, const CRefString& other) noexcept { handle = other; }

// An n of 0 gives an empty handle, a negative one shares the whole string.
int AssignShareCut(CRefString& handle, const CRefString& other, int32_t n) noexcept {
  handle.Release();
  return n ? nShareCut(handle, other, n) : 0;
}

int nShareCut(CRefString& handle, const CRefString& other, int32_t n) noexcept {
  if (other.bIsNull()) return 0;
  handle = other;
  // A negative or too large n keeps the whole block shared without copying. With n = 4 on a
  // 10-byte string, nSetByteLength unshares and cuts this handle while other keeps its 10 bytes.
  if (n < 0 || uint32_t(n) > handle.nByteLength()) return 0;
  return nSetByteLength(handle, n);
}

int nSetByteLength(CRefString& handle, int32_t n) noexcept {
  if (n < 0 || uint32_t(n) > handle.nByteLength()) return kResultTooLong;
  if (n == 0) {
    handle.Release();
    return 0;
  }
  // Unsharing must come before the flags and length change, which would otherwise reach the block
  // other handles share.
  const int result = handle.nUnshare(n);
  if (result) return result;
  // A real cut removes the end of the text, so the flag saying it ends with a marker no longer
  // holds.
  if (uint32_t(n) < handle.nByteLength()) handle.SetFlags(handle.nFlags() & ~kRefStringEndsWithMarker);
  handle.SetByteLength(uint32_t(n));
  return 0;
}

// Unlike nSetByteLength it can also lengthen, up to the capacity, and it does not unshare first.
bool SetLengthWord(CRefString& handle, uint32_t value) noexcept {
  if (handle.bIsNull() || value > handle.nCapacity()) return false;
  handle.SetByteLength(value);
  return true;
}

// Start and result are byte offsets and the search steps by single bytes, so a match in wide text
// can fall on an odd offset.
int32_t nFindBytes(const CRefString& handle, const void* bytes, int32_t n, int32_t start) noexcept {
  const int32_t length = int32_t(handle.nByteLength());
  if (start < 0 || n <= 0 || !bytes || length == 0) return -1;
  const auto* text = handle.pBytes();
  const auto* wanted = static_cast<const uint8_t*>(bytes);
  for (int32_t i = start; i + n <= length; ++i)
    if (text[i] == wanted[0] && std::memcmp(text + i, wanted, size_t(n)) == 0) return i;
  return -1;
}

int32_t nAllocStringBlock(char** text, uint32_t n, const void* source) noexcept {
  const int32_t result = nAllocateBoundBlock(text, n);
  if (result == 0 && source && n) std::memcpy(*text, source, n);
  return result;
}

int nMakeWritable(CRefString& handle, int32_t n) noexcept {
  // Here n counts wide characters; the limit is checked before doubling so that n * 2 cannot
  // overflow.
  if (n < 0 || uint32_t(n) > kRefStringMaxLength / 2) return kResultTooLong;
  const uint32_t length = handle.nByteLength();
  const int result = handle.nUnshare(n * 2);
  // A longer text is cut to fit: n = 3 on 10 bytes leaves 6.
  if (result == 0 && !handle.bIsNull() && length > uint32_t(n) * 2) handle.SetByteLength(uint32_t(n) * 2);
  return result;
}

void SetFlagBits(CRefString& handle, uint32_t bits, bool on) noexcept {
  if (handle.bIsNull()) return;
  handle.SetFlags(on ? handle.nFlags() | bits : handle.nFlags() & ~bits);
}

int nAppendMultiByte(CRefString& handle, const char* text, int32_t length, uint32_t codePage,
                     int32_t position) noexcept {
  if (text && length < 0) length = int32_t(std::strlen(text));
  // A position inside the text cuts it there first: position 2 of 5 characters keeps 4 bytes. A
  // negative or later position appends at the end. The cut stands even when there is no text to
  // add or the conversion fails.
  if (position >= 0 && uint32_t(position) < handle.nWideLength()) {
    const int cut = nSetByteLength(handle, position * 2);
    if (cut) return cut;
  }
  if (!text || length <= 0) return 0;
  const int32_t needed = nMultiByteToWide(codePage, text, length, nullptr, 0);
  if (needed <= 0) return kConversionFailed;
  std::u16string wide(size_t(needed), u'\0');
  if (nMultiByteToWide(codePage, text, length, wide.data(), needed) != needed) return kConversionFailed;
  return handle.nAppend(wide.data(), needed);
}

int nAssignAnsiAuto(CRefString& handle, const char* text, int32_t length) noexcept {
  CTextService* service = pTextService();
  const uint32_t codePage = service && service->nCodePage() ? uint32_t(service->nCodePage()) : kCodePage1252;
  // Position 0 drops the old text, which turns the append into an assignment.
  return nAppendMultiByte(handle, text, length, codePage, 0);
}

int nAssignFromMultiByte(CRefString& handle, const char* text, int32_t length, uint32_t codePage,
                         uint32_t flags) noexcept {
  // Released first, so null or empty input leaves an empty handle and still returns 0.
  handle.Release();
  if (!text) return 0;
  if (length < 0) length = int32_t(std::strlen(text));
  if (length <= 0) return 0;
  return handle.nAssignMultiByte(text, length, codePage, flags) == 0 ? 0 : kConversionFailed;
}
