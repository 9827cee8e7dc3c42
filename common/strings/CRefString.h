#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "common/strings/RefStringBlock.h"
#include "common/values/TypeCodes.h"

// The string that crosses library boundaries: one pointer to the text of a
// block (RefStringBlock.h) whose header holds the reference count, the
// capacity and the length in bytes. Null is the empty string. Writers copy a
// block that has more than one holder. Results: 0, 100 (no memory), 104,
// 105 (conversion failed), 108 (longer than kRefStringMaxLength), 115.
class CRefString {
 public:
  CRefString() noexcept = default;
  CRefString(const CRefString& source) noexcept;
  CRefString& operator=(const CRefString& source) noexcept;
  ~CRefString() { Release(); }

  void Release() noexcept;
  // Shares the source's block (nothing when both are the same handle).
  void Assign(const CRefString& source) noexcept { *this = source; }

  bool bIsNull() const noexcept { return m_pText == nullptr; }
  const char16_t* pszGet() const noexcept;
  const char* pszGetA() const noexcept;
  const uint8_t* pBytes() const noexcept { return reinterpret_cast<const uint8_t*>(pszGetA()); }
  char* pText() const noexcept { return m_pText; }
  uint32_t nByteLength() const noexcept { return m_pText ? RefStringHeaderOf(m_pText)->nLength : 0; }
  uint32_t nWideLength() const noexcept { return nByteLength() / 2; }
  uint32_t nCapacity() const noexcept;
  uint32_t nFlags() const noexcept;
  void SetFlags(uint32_t nFlags) noexcept;
  int32_t nRefCount() const noexcept;

  // Assigning text; a null text or n <= 0 releases (-1 measures the text).
  inline int nAssignWide(const char16_t* pText, int32_t n) noexcept;
  int nAssignWideZ(const char16_t* pText) noexcept { return nAssignWide(pText, -1); }
  int nAssignAnsi(const char* pText, int32_t n) noexcept;
  // Only n = 0 releases; a negative n gives 108.
  int nAssignBytes(const void* pBytes, int32_t n) noexcept {
    if (n < 0) return kResultTooLong;
    return nAssignRaw(pBytes, uint32_t(n));
  }
  int nAssignWideN(const char16_t* pText, int32_t n) noexcept;
  int nInitBytes(const void* pBytes, uint32_t n) noexcept;
  int nRepeat(const CRefString& source, int32_t nCount) noexcept;
  int nAssignPrefix(const CRefString& source, int32_t nBytes) noexcept;
  static int Mid(const CRefString& source, int32_t nStart, int32_t nLength, CRefString* pOut) noexcept;
  // The target gets the nCount bytes from byte nPosition (0-based; a
  // negative count: the rest), the count cut to what is left; the empty
  // handle when the position is negative or past the end, or nothing is left.
  static int MidBytes(const CRefString& source, CRefString* pTarget, int32_t nPosition, int32_t nCount) noexcept;

  // A fresh block for n characters or bytes, filled with nCount of pSource.
  int nAllocWide(int32_t n, const char16_t* pSource, int32_t nCount) noexcept;
  int nAllocAnsi(int32_t n, const char* pSource, int32_t nCount) noexcept;
  int nAllocBytes(int32_t n, const void* pSource, int32_t nCount) noexcept;
  // Write into reserved room and set the length to position + n.
  void WriteWideAt(const char16_t* pSource, uint32_t n, uint32_t nPosition) noexcept;
  void WriteAnsiAt(const char* pSource, uint32_t n, uint32_t nPosition) noexcept;
  void WriteRawAt(const void* pSource, uint32_t n, uint32_t nPosition) noexcept;

  // Growing and lengths.
  int nGrowWide(int32_t nChars) noexcept { return nGrowBytes(nChars * 2); }
  int nGrowBytes(int32_t nBytes) noexcept;
  int nReserveWide(int32_t nChars) noexcept { return nReserveBytes(nChars * 2); }
  int nReserveBytes(int32_t nBytes) noexcept;
  int nTruncateWide(int32_t nChars) noexcept;
  void SetByteLength(uint32_t nBytes) noexcept;
  int nUnshare(int32_t nBytes) noexcept;
  int nSetLengthWide(uint32_t nChars) noexcept;
  int nSetLength(int32_t nBytes) noexcept;

  // Appending.
  int nAppend(const char16_t* pText, int32_t nChars) noexcept {
    if (!pText || nChars <= 0) return 0;
    if (uint32_t(nChars) > kRefStringMaxLength / 2) return kResultTooLong;
    return nAppendRaw(pText, uint32_t(nChars) * 2);
  }
  int nAppendWideZ(const char16_t* pText) noexcept;
  int nAppendAnsi(const char* pText, int32_t nBytes) noexcept {
    return nBytes > 0 ? nAppendRaw(pText, uint32_t(nBytes)) : 0;
  }
  int nAppendBytes(const void* pBytes, int32_t nBytes) noexcept {
    return nBytes > 0 ? nAppendRaw(pBytes, uint32_t(nBytes)) : 0;
  }
  // Option bit 0: the result takes over the first's block.
  static int nConcat(CRefString* pOut, CRefString* pFirst, const CRefString& second, uint32_t nOptions) noexcept;
  int nAppendPair(const char16_t* pSeparator, const char16_t* pText, bool bSkipWhenEmpty) noexcept;
  // The handle's text becomes the formatted text (FormatWide.h's
  // conversions); an empty result releases it, and so does a failure,
  // which answers its error code.
  int nFormat(const char16_t* pFormat, ...) noexcept;

  // Comparing: memcmp order over the common length, then the shorter first.
  static int nCompare(const CRefString& a, const CRefString& b) noexcept;
  static bool bEqual(const CRefString& a, const CRefString& b) noexcept;

  // Code-page conversions (8-bit text is code page 1252 unless given).
  int nAssignMultiByte(const char* pText, int32_t n, uint32_t nCodePage, uint32_t nFlags) noexcept;
  // Empties the handle, then assigns an 8-bit text (null: none; n < 0: up
  // to its terminating zero) converted from the code page; 105 when the
  // conversion gives no character.
  int nAssignFromMultiByte(const char* pText, int32_t n, uint32_t nCodePage) noexcept;
  int nAssignConverted(const char16_t* pText, int32_t n, uint32_t nExtra, uint32_t nCodePage,
                       uint32_t nFlags, char chDefault) noexcept;
  int nAssignUtf8(const char16_t* pText, int32_t n) noexcept;

 private:
  friend class IStringAllocator;  // nRealloc moves the block of a handle
  inline int nAssignRaw(const void* pBytes, uint32_t nBytes) noexcept;
  // Assignments that release, allocate or copy a shared block.
  int nAssignFresh(const void* pBytes, uint32_t nBytes) noexcept;
  // Releases this handle and takes over the fresh one's block (no count
  // change; the fresh handle becomes null).
  void Adopt(CRefString* pFresh) noexcept;
  int nWritable(uint32_t nBytes, uint32_t nKeep) noexcept;
  inline int nAppendRaw(const void* pBytes, uint32_t nBytes) noexcept;
  // Appends that need a new or bigger block (or an unshared copy).
  int nAppendGrowing(const void* pBytes, uint32_t nBytes) noexcept;

  char* m_pText = nullptr;
};
static_assert(sizeof(CRefString) == sizeof(void*));

// Appends in place while the block is this holder's and has room: no
// allocator call, the stored length only. The text may come from this very
// block, hence memmove.
inline int CRefString::nAppendRaw(const void* pBytes, uint32_t nBytes) noexcept {
  if (!pBytes || nBytes == 0) return 0;
  if (m_pText) {
    SRefStringHeader* h = RefStringHeaderOf(m_pText);
    const uint32_t nOld = h->nLength;
    if (nBytes > kRefStringMaxLength - nOld) return kResultTooLong;
    const uint32_t nNew = nOld + nBytes;
    if (nNew <= h->nCapacity && h->nRefs.load(std::memory_order_acquire) < 2) {
      h->nFlags &= ~kRefStringEndsWithMarker;
      std::memmove(m_pText + nOld, pBytes, nBytes);
      h->nLength = nNew;
      m_pText[nNew] = 0;
      m_pText[nNew + 1] = 0;
      return 0;
    }
  }
  return nAppendGrowing(pBytes, nBytes);
}

// Moves n bytes that may overlap. Up to 32 bytes every load comes before
// every store, with no library call: short texts are the common case.
inline void MoveTextBytes(char* pTo, const void* pFrom, uint32_t n) noexcept {
  struct SSixteen {
    uint64_t a, b;
  };
  const char* p = static_cast<const char*>(pFrom);
  auto pair = [pTo, p, n](auto word) {
    decltype(word) first, last;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + n - sizeof last, sizeof last);
    std::memcpy(pTo, &first, sizeof first);
    std::memcpy(pTo + n - sizeof last, &last, sizeof last);
  };
  if (n > 32) return void(std::memmove(pTo, pFrom, n));
  if (n >= 16) return pair(SSixteen());
  if (n >= 8) return pair(uint64_t());
  if (n >= 4) return pair(uint32_t());
  if (n >= 2) return pair(uint16_t());
  if (n == 1) *pTo = *p;
}

// Assigns in place while the block is this holder's and has room (a walk
// that gives part after part in one string allocates once). The text may
// come from this very block.
inline int CRefString::nAssignRaw(const void* pBytes, uint32_t nBytes) noexcept {
  // A local copy: the text's byte stores could otherwise change the handle.
  char* const pText = m_pText;
  if (pText && pBytes && nBytes != 0) {
    SRefStringHeader* h = RefStringHeaderOf(pText);
    if (nBytes <= h->nCapacity && h->nRefs.load(std::memory_order_acquire) < 2) {
      MoveTextBytes(pText, pBytes, nBytes);
      h->nFlags = 0;
      h->nLength = nBytes;
      const uint16_t nTerminator = 0;
      std::memcpy(pText + nBytes, &nTerminator, sizeof nTerminator);
      return 0;
    }
  }
  return nAssignFresh(pBytes, nBytes);
}

inline int CRefString::nAssignWide(const char16_t* pText, int32_t n) noexcept {
  if (pText && n < 0) n = static_cast<int32_t>(std::char_traits<char16_t>::length(pText));
  if (!pText || n <= 0) return nAssignRaw(nullptr, 0);
  if (uint32_t(n) > kRefStringMaxLength / 2) return kResultTooLong;
  return nAssignRaw(pText, uint32_t(n) * 2);
}

constexpr uint32_t kConcatTakeFirst = 1;

// Length in characters of a string value of type 16 (wide), 19 or 28; 0 else.
uint32_t nStringLengthByType(const CRefString& s, uint16_t nType) noexcept;

// Common string type of a list of codes 16, 19, 28: folds one code into the
// common code found so far (0 = none); sets *pbConvert when a member must be
// converted.
uint16_t nCommonStringType(uint16_t nCommon, uint16_t nCode, bool* pbConvert) noexcept;
// Converts a string of one code to a target among 16, 19, 28 (104 else).
int nConvertStringType(const CRefString& source, uint16_t nFrom, CRefString* pOut, uint16_t nTo) noexcept;

// Code-page conversions between wide and 8-bit strings. A string flagged
// kRefStringEndsWithMarker whose last character is the marker (0xFFFF, 0xFF)
// keeps it as the other side's marker, except in UTF-8.
int nWideFromAnsiString(const CRefString& source, uint32_t nCodePage, CRefString* pOut) noexcept;
int nAnsiFromWideString(const CRefString& source, uint32_t nCodePage, CRefString* pOut) noexcept;
