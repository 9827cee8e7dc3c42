/*
 * Keeps text or raw bytes in a reference-counted block whose header is found from the text
 * pointer, with a null pointer as the empty string. Copies share the block; operations that change
 * the text get a block of their own through nWritable or build the result in a local string and
 * move it in with Adopt, so an allocation failure there leaves the old text in place. Lengths and
 * capacities count bytes, and wide methods double their character counts. The free functions at
 * the end convert between wide, 8-bit and buffer contents. Result codes are 0 for success.
 */
#include "common/strings/CRefString.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>
#include <string>

#include "common/strings/RefStringOperations.h"
#include "common/strings/StringAllocator.h"
#include "common/strings/StringCodePages.h"
#include "common/values/TypeCodes.h"

namespace {

// The const is cast away because read-only holders still have to reach the counter and the flags
// in the header.
SRefStringHeader* HeaderOf(const char* p) { return RefStringHeaderOf(const_cast<char*>(p)); }

// Needs a block with n + 2 writable bytes. Two zeros are written so the text ends properly whether
// it is read as 8-bit or as wide characters.
void SetLength(char* p, uint32_t n) {
  HeaderOf(p)->nLength = n;
  p[n] = 0;
  p[n + 1] = 0;
}

// Counts characters, not bytes, and needs a non-null pointer; callers test for null first.
uint32_t nWideLen(const char16_t* p) {
  uint32_t n = 0;
  while (p[n]) ++n;
  return n;
}

// Tells whether p points into the block, its two terminator bytes included. The whole capacity
// counts, not just the current text.
bool bInside(const void* p, const char* pText) {
  if (!pText) return false;
  auto* b = static_cast<const char*>(p);
  return b >= pText && b <= pText + HeaderOf(pText)->nCapacity + 1;
}

}  // namespace

// Gives a static empty text for a null string, so callers can read the result without a test.
const char16_t* CRefString::pszGet() const noexcept {
  static const char16_t kEmpty[1] = {0};
  return m_pText ? reinterpret_cast<const char16_t*>(m_pText) : kEmpty;
}

const char* CRefString::pszGetA() const noexcept {
  // Two zero bytes: an empty string reads as empty 8-bit and wide text alike.
  static const char kEmpty[2] = {0, 0};
  return m_pText ? m_pText : kEmpty;
}

uint32_t CRefString::nCapacity() const noexcept { return m_pText ? HeaderOf(m_pText)->nCapacity : 0; }
uint32_t CRefString::nFlags() const noexcept { return m_pText ? HeaderOf(m_pText)->nFlags : 0; }
// The flags sit in the shared header, so other holders of the same block see the change too. An
// empty string has no header and the call does nothing.
void CRefString::SetFlags(uint32_t nFlags) noexcept {
  if (m_pText) HeaderOf(m_pText)->nFlags = nFlags;
}
// An empty string answers 0, which is neither sole (1) nor shared (2 or more).
int32_t CRefString::nRefCount() const noexcept {
  return m_pText ? HeaderOf(m_pText)->nRefs.load(std::memory_order_acquire) : 0;
}

// Relaxed order is enough for adding a reference, because the source's own reference keeps the
// block alive meanwhile.
CRefString::CRefString(const CRefString& source) noexcept : m_pText(source.m_pText) {
  if (m_pText) HeaderOf(m_pText)->nRefs.fetch_add(1, std::memory_order_relaxed);
}

CRefString& CRefString::operator=(const CRefString& source) noexcept {
  // Covers self-assignment and two strings that already share a block; the count is right as it
  // stands.
  if (m_pText == source.m_pText) return *this;
  char* p = source.m_pText;
  if (p) HeaderOf(p)->nRefs.fetch_add(1, std::memory_order_relaxed);
  Release();
  m_pText = p;
  return *this;
}

// Moves the block over without touching its count: after Release the member is null, so the swap
// leaves pFresh empty. pFresh must be a different object, or its text would be released first.
void CRefString::Adopt(CRefString* pFresh) noexcept {
  Release();
  std::swap(m_pText, pFresh->m_pText);
}

void CRefString::Release() noexcept {
  char* p = m_pText;
  if (!p) return;
  m_pText = nullptr;
  // The holder that sees the old count 1 was the last and frees the block. The acquire-release
  // order makes earlier writes by other holders visible before that.
  if (HeaderOf(p)->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) pBoundStringAllocator()->Free(p);
}

// Makes the block this holder's own with room for nBytes, keeping the first
// nKeep bytes and the flags. A shared block is copied; the old reference is
// dropped only once the copy exists, so a failed allocation loses nothing.
int32_t IStringAllocator::nRealloc(CRefString* pString, uint32_t nBytes) noexcept {
  if (nBytes > kRefStringMaxLength) return kResultTooLong;
  // Any count but 1 goes to nWritable: 0 means there is no block yet and one is allocated, 2 or
  // more means the block is shared and must be copied rather than resized under the other holders.
  if (pString->nRefCount() != 1) return pString->nWritable(nBytes, nBytes);
  return nLevel() > 1 ? nReallocateEx(&pString->m_pText, nBytes, 0) : nReallocate(&pString->m_pText, nBytes);
}

// Three cases: no block gets a new one, a sole holder keeps its block or has it enlarged, and a
// shared block is copied. nKeep matters only for the copy. A block that is already large enough is
// not shrunk.
int CRefString::nWritable(uint32_t nBytes, uint32_t nKeep) noexcept {
  if (!m_pText) return nAllocateBoundBlock(&m_pText, nBytes);
  SRefStringHeader* h = HeaderOf(m_pText);
  if (h->nRefs.load(std::memory_order_acquire) < 2) {
    if (h->nCapacity >= nBytes) return 0;
    return nReallocateBoundBlock(&m_pText, nBytes);
  }
  char* pNew = nullptr;
  int r = nAllocateBoundBlock(&pNew, nBytes);
  if (r) return r;
  // Limits the copy to what was asked for, what exists and what fits: nKeep 20, a 10-byte text and
  // nBytes 16 copy 10 bytes.
  uint32_t nCopy = std::min({nKeep, h->nLength, nBytes});
  std::memcpy(pNew, m_pText, nCopy);
  HeaderOf(pNew)->nFlags = h->nFlags;
  SetLength(pNew, nCopy);
  // Must come after the copy, since both h and m_pText refer to the old block up to here.
  Release();
  m_pText = pNew;
  return 0;
}

// Null or zero bytes empty the string and count as success. Otherwise the bytes are copied before
// Adopt releases the old block, so pBytes may point into this string.
int CRefString::nAssignFresh(const void* pBytes, uint32_t nBytes) noexcept {
  if (nBytes > kRefStringMaxLength) return kResultTooLong;
  if (!pBytes || nBytes == 0) {
    Release();
    return 0;
  }
  CRefString fresh;
  int r = nAllocateBoundBlock(&fresh.m_pText, nBytes);
  if (r) return r;
  std::memcpy(fresh.m_pText, pBytes, nBytes);
  Adopt(&fresh);
  // New content starts without flags; an end marker flag from earlier text would be wrong for it.
  HeaderOf(m_pText)->nFlags = 0;
  SetLength(m_pText, nBytes);
  return 0;
}

// A negative n means that the text is zero-terminated and is measured here.
int CRefString::nAssignAnsi(const char* pText, int32_t n) noexcept {
  if (pText && n < 0) n = static_cast<int32_t>(std::strlen(pText));
  if (!pText || n <= 0) return nAssignRaw(nullptr, 0);
  return nAssignRaw(pText, uint32_t(n));
}

// Zero or negative n leaves the present text as it is and returns 0; it does not mean
// zero-terminated here. The block gets room for one more character than is copied: n = 3 gives 8
// bytes of room and a length of 6.
int CRefString::nAssignWideN(const char16_t* pText, int32_t n) noexcept {
  if (n <= 0) return 0;
  return nAllocWide(n + 1, pText, n);
}

int CRefString::nInitBytes(const void* pBytes, uint32_t n) noexcept { return nAssignRaw(pBytes, n); }

int CRefString::nRepeat(const CRefString& source, int32_t nCount) noexcept {
  // Multiplied in 64 bits so that a large product is caught by the limit below instead of
  // wrapping. A negative count is taken as 0 and empties the string.
  uint64_t nTotal = uint64_t(source.nByteLength()) * uint64_t(nCount > 0 ? nCount : 0);
  if (nTotal == 0) {
    Release();
    return 0;
  }
  if (nTotal > kRefStringMaxLength) return kResultTooLong;
  CRefString result;
  int r = nAllocateBoundBlock(&result.m_pText, uint32_t(nTotal));
  if (r) return r;
  uint32_t n = source.nByteLength();
  for (int32_t i = 0; i < nCount; ++i) std::memcpy(result.m_pText + uint32_t(i) * n, source.m_pText, n);
  SetLength(result.m_pText, uint32_t(nTotal));
  // The source is no longer needed at this point, so a string can be repeated into itself.
  Adopt(&result);
  return 0;
}

// Shares the source's block first and copies only when a real cut is needed. A negative nBytes, or
// one not below the length, keeps the whole text with its flags. Taking 4 bytes of a 10-byte
// source makes nWritable copy those 4, and the source keeps its 10.
int CRefString::nAssignPrefix(const CRefString& source, int32_t nBytes) noexcept {
  *this = source;
  if (nBytes < 0 || uint32_t(nBytes) >= nByteLength()) return 0;
  if (nBytes == 0) {
    Release();
    return 0;
  }
  int r = nWritable(uint32_t(nBytes), uint32_t(nBytes));
  if (r) return r;
  // The marker was the last thing in the text and has been cut off.
  HeaderOf(m_pText)->nFlags &= ~kRefStringEndsWithMarker;
  SetLength(m_pText, uint32_t(nBytes));
  return 0;
}

// Positions and lengths are bytes. A negative start is taken as 0, and a negative length means up
// to the end. With 10 bytes, start 7 and length 5, nTake is 3. Going through a local result allows
// pOut to be the source itself.
int CRefString::Mid(const CRefString& source, int32_t nStart, int32_t nLength, CRefString* pOut) noexcept {
  uint32_t nTotal = source.nByteLength();
  uint32_t nFrom = nStart < 0 ? 0 : uint32_t(nStart);
  if (nFrom >= nTotal || nLength == 0) return pOut->nAssignRaw(nullptr, 0);
  uint32_t nTake = nTotal - nFrom;
  if (nLength > 0 && uint32_t(nLength) < nTake) nTake = uint32_t(nLength);
  CRefString result;
  int r = result.nAssignRaw(source.m_pText + nFrom, nTake);
  if (r == 0) pOut->Adopt(&result);
  return r;
}

// Differs from Mid in the treatment of a negative position: the target is emptied instead of the
// text being taken from the beginning.
int CRefString::MidBytes(const CRefString& source, CRefString* pTarget, int32_t nPosition, int32_t nCount) noexcept {
  if (nPosition < 0 || uint32_t(nPosition) >= source.nByteLength() || nCount == 0) {
    pTarget->Release();
    return 0;
  }
  return Mid(source, nPosition, nCount < 0 ? -1 : nCount, pTarget);
}

// n is the room in characters and nCount the text to put in, cut to n if longer. The limit is
// halved because each character takes two bytes.
int CRefString::nAllocWide(int32_t n, const char16_t* pSource, int32_t nCount) noexcept {
  if (n < 1 || uint32_t(n) > kRefStringMaxLength / 2) return kResultTooLong;
  CRefString fresh;
  int r = nAllocateBoundBlock(&fresh.m_pText, uint32_t(n) * 2);
  if (r) return r;
  if (pSource && nCount > 0) fresh.WriteWideAt(pSource, uint32_t(std::min(nCount, n)), 0);
  Adopt(&fresh);
  return 0;
}

// Turns 0 into -1 so that it is refused; nAllocBytes would accept 0 and do nothing.
int CRefString::nAllocAnsi(int32_t n, const char* pSource, int32_t nCount) noexcept {
  return nAllocBytes(n < 1 ? -1 : n, pSource, nCount);
}

int CRefString::nAllocBytes(int32_t n, const void* pSource, int32_t nCount) noexcept {
  // Zero leaves the existing text alone; callers that want an empty string must release it
  // themselves, as nAssignConverted does.
  if (n == 0) return 0;
  if (n < 0 || uint32_t(n) > kRefStringMaxLength) return kResultTooLong;
  CRefString fresh;
  int r = nAllocateBoundBlock(&fresh.m_pText, uint32_t(n));
  if (r) return r;
  if (pSource && nCount > 0) fresh.WriteRawAt(pSource, uint32_t(std::min(nCount, n)), 0);
  Adopt(&fresh);
  return 0;
}

// Neither grows nor unshares the block, so the caller must hold it alone with enough room; a write
// that does not fit is dropped silently. The text ends after the written bytes: writing 2 bytes at
// position 3 of a 10-byte text leaves a length of 5.
void CRefString::WriteRawAt(const void* pSource, uint32_t n, uint32_t nPosition) noexcept {
  if (!pSource || !m_pText || uint64_t(nPosition) + n > nCapacity()) return;
  // memmove, because the source may overlap the target within the same block.
  std::memmove(m_pText + nPosition, pSource, n);
  SetLength(m_pText, nPosition + n);
}

void CRefString::WriteWideAt(const char16_t* pSource, uint32_t n, uint32_t nPosition) noexcept {
  // Checked in characters before doubling, so that n * 2 and nPosition * 2 cannot wrap.
  if (uint64_t(n) + nPosition > kRefStringMaxLength / 2) return;
  WriteRawAt(pSource, n * 2, nPosition * 2);
}

void CRefString::WriteAnsiAt(const char* pSource, uint32_t n, uint32_t nPosition) noexcept {
  WriteRawAt(pSource, n, nPosition);
}

// Makes room without setting a new length. If the block is shared and the text is longer than
// nBytes, the private copy is cut to nBytes; a block held alone keeps its text.
int CRefString::nGrowBytes(int32_t nBytes) noexcept {
  if (nBytes < 0 || uint32_t(nBytes) > kRefStringMaxLength) return kResultTooLong;
  return nWritable(uint32_t(nBytes), uint32_t(nBytes));
}

int CRefString::nFormat(const char16_t* pFormat, ...) noexcept {
  va_list arguments;
  va_start(arguments, pFormat);
  const int r = nFormatV(*this, pFormat, arguments);
  va_end(arguments);
  return r;
}

int CRefString::nReserveBytes(int32_t nBytes) noexcept {
  // Asking for nothing on an empty string needs no block. In other cases a negative size is
  // refused by nGrowBytes.
  if (!m_pText && nBytes <= 0) return 0;
  return nGrowBytes(nBytes);
}

// Only shortens: a count that is negative or not below the present length changes nothing.
// Characters become bytes by doubling, so nChars 3 keeps 6 bytes.
int CRefString::nTruncateWide(int32_t nChars) noexcept {
  if (nChars < 0 || uint32_t(nChars) >= nWideLength()) return 0;
  if (nChars == 0) {
    Release();
    return 0;
  }
  int r = nWritable(uint32_t(nChars) * 2, uint32_t(nChars) * 2);
  if (r) return r;
  HeaderOf(m_pText)->nFlags &= ~kRefStringEndsWithMarker;
  SetLength(m_pText, uint32_t(nChars) * 2);
  return 0;
}

// Does not allocate or unshare, so the caller should already hold the block alone. A length beyond
// the capacity is ignored, and 0 gives the block up.
void CRefString::SetByteLength(uint32_t nBytes) noexcept {
  if (!m_pText) return;
  if (nBytes == 0) {
    Release();
    return;
  }
  if (nBytes <= nCapacity()) SetLength(m_pText, nBytes);
}

int CRefString::nUnshare(int32_t nBytes) noexcept {
  if (nBytes < 0 || uint32_t(nBytes) > kRefStringMaxLength) return kResultTooLong;
  return nWritable(uint32_t(nBytes), uint32_t(nBytes));
}

int CRefString::nSetLengthWide(uint32_t nChars) noexcept {
  // Tested before the doubling, which also keeps the value within the signed parameter of
  // nSetLength.
  if (nChars > kRefStringMaxLength / 2) return kResultTooLong;
  return nSetLength(int32_t(nChars * 2));
}

// Can lengthen as well as shorten. Bytes between the old and the new end are not filled here; the
// caller has to write them.
int CRefString::nSetLength(int32_t nBytes) noexcept {
  if (nBytes == 0) {
    Release();
    return 0;
  }
  int r = nGrowBytes(nBytes);
  if (r) return r;
  SetLength(m_pText, uint32_t(nBytes));
  return 0;
}

int CRefString::nAppendGrowing(const void* pBytes, uint32_t nBytes) noexcept {
  if (!m_pText) return nAssignRaw(pBytes, nBytes);
  const uint32_t nOld = nByteLength();
  // The text may come from this very block, which growing can move.
  std::string copy;
  // The bytes are saved aside before nWritable can move or free the block they lie in.
  if (bInside(pBytes, m_pText)) {
    copy.assign(static_cast<const char*>(pBytes), nBytes);
    pBytes = copy.data();
  }
  // A text that grows by appends is given room for half as much again, so
  // that a run of appends moves it a logarithmic number of times.
  const uint32_t nNeeded = nOld + nBytes;
  // A full block of 100 bytes that gets 10 more needs 110 but asks for 150, so the next appends
  // find room. The request is capped at kRefStringMaxLength, and nOld + nBytes has to stay within
  // that limit.
  const uint32_t nRoom = nCapacity() + nCapacity() / 2;
  int r = nWritable(std::min(std::max(nNeeded, nRoom), kRefStringMaxLength), nOld);
  if (r) return r;
  // The marker would now stand in the middle of the text, so the flag no longer holds.
  HeaderOf(m_pText)->nFlags &= ~kRefStringEndsWithMarker;
  std::memcpy(m_pText + nOld, pBytes, nBytes);
  SetLength(m_pText, nOld + nBytes);
  return 0;
}

int CRefString::nAppendWideZ(const char16_t* pText) noexcept {
  return pText ? nAppend(pText, int32_t(nWideLen(pText))) : 0;
}

// If one side is empty, pOut simply shares the other's block. Otherwise the result is built apart
// and adopted last. With kConcatTakeFirst the first string's block may be used up, leaving pFirst
// empty on success; without it both inputs are only read, and pOut may be either of them.
int CRefString::nConcat(CRefString* pOut, CRefString* pFirst, const CRefString& second,
                        uint32_t nOptions) noexcept {
  uint32_t n1 = pFirst->nByteLength(), n2 = second.nByteLength();
  if (n1 == 0) {
    *pOut = second;
    return 0;
  }
  if (n2 == 0) {
    *pOut = *pFirst;
    return 0;
  }
  if (uint64_t(n1) + n2 > kRefStringMaxLength) return kResultTooLong;
  CRefString result;
  if (nOptions & kConcatTakeFirst) {
    if (pFirst->nRefCount() < 2) {
      // The pointer moves without a change of count, so the block still has a single holder and
      // can be extended without first copying a shared one.
      result.m_pText = pFirst->m_pText;
      pFirst->m_pText = nullptr;
    } else {
      result = *pFirst;
    }
    CRefString keep(second);  // second may be the block just taken over
    int r = result.nAppendRaw(keep.m_pText, n2);
    if (r) {
      // Gives the block back to pFirst when it had been taken over; a shared one was never removed
      // from it.
      if (!pFirst->m_pText) std::swap(pFirst->m_pText, result.m_pText);
      return r;
    }
  } else {
    int r = nAllocateBoundBlock(&result.m_pText, n1 + n2);
    if (r) return r;
    std::memcpy(result.m_pText, pFirst->m_pText, n1);
    std::memcpy(result.m_pText + n1, second.m_pText, n2);
    // The end of the second text becomes the end of the result, so only its marker flag still
    // applies.
    HeaderOf(result.m_pText)->nFlags = second.nFlags() & kRefStringEndsWithMarker;
    SetLength(result.m_pText, n1 + n2);
  }
  pOut->Adopt(&result);
  return 0;
}

// Puts the separator in only when neither side already has it at the joint: with ";" the pairs "a"
// and "b", "a;" and "b", "a" and ";b" all give "a;b". If both sides have one, both stay. An empty
// text or separator adds no separator, and bSkipWhenEmpty suppresses it for the first piece.
int CRefString::nAppendPair(const char16_t* pSeparator, const char16_t* pText, bool bSkipWhenEmpty) noexcept {
  uint32_t nText = pText ? nWideLen(pText) : 0;
  uint32_t nSep = pSeparator ? nWideLen(pSeparator) : 0;
  if (!(bIsNull() && bSkipWhenEmpty) && nSep && nText) {
    uint32_t nLen = nWideLength();
    bool bEnds = nLen >= nSep && std::memcmp(pszGet() + nLen - nSep, pSeparator, nSep * 2) == 0;
    bool bStarts = nText >= nSep && std::memcmp(pText, pSeparator, nSep * 2) == 0;
    if (!bEnds && !bStarts) {
      int r = nAppend(pSeparator, int32_t(nSep));
      if (r) return r;
    }
  }
  return nAppend(pText, int32_t(nText));
}

// Orders by unsigned bytes, and on an equal beginning the shorter comes first. For wide text on a
// little-endian machine this is not character order: U+0100 is stored as 00 01 and sorts before
// U+0001, stored as 01 00.
int CRefString::nCompare(const CRefString& a, const CRefString& b) noexcept {
  uint32_t na = a.nByteLength(), nb = b.nByteLength();
  int d = std::memcmp(a.pszGetA(), b.pszGetA(), std::min(na, nb));
  if (d) return d;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

// Lengths are compared first, so memcmp runs only over equally long texts. Flags do not count.
bool CRefString::bEqual(const CRefString& a, const CRefString& b) noexcept {
  return a.nByteLength() == b.nByteLength() && std::memcmp(a.pszGetA(), b.pszGetA(), a.nByteLength()) == 0;
}

int CRefString::nAssignMultiByte(const char* pText, int32_t n, uint32_t nCodePage, uint32_t nFlags) noexcept {
  // The old text goes before the conversion, so pText must not point into this string, and a
  // failed conversion leaves the string empty.
  Release();
  if (pText && n < 0) n = int32_t(std::strlen(pText));
  if (!pText || n <= 0) return 0;
  std::u16string wide;
  // Non-empty input that converts to nothing is reported as a failure too.
  if (!bWideFromCodePage(nCodePage, pText, uint32_t(n), &wide) || wide.empty())
    return kResultNotSupported;
  return nAssignWide(wide.data(), int32_t(wide.size()));
}

int CRefString::nAssignFromMultiByte(const char* pText, int32_t n, uint32_t nCodePage) noexcept {
  Release();
  return pText ? nAssignMultiByte(pText, n, nCodePage, 0) : 0;
}

// Converts into a local buffer first, so pText may point into this string and a failed conversion
// leaves the old text. nExtra adds room only: 5 converted bytes with nExtra 10 give 15 bytes of
// room and a length of 5.
int CRefString::nAssignConverted(const char16_t* pText, int32_t n, uint32_t nExtra, uint32_t nCodePage,
                                 uint32_t nFlags, char chDefault) noexcept {
  if (pText && n < 0) n = int32_t(nWideLen(pText));
  if (!pText || n <= 0) {
    Release();
    return 0;
  }
  std::string narrow;
  if (!bCodePageFromWide(nCodePage, pText, uint32_t(n), chDefault, &narrow)) return kResultNotSupported;
  if (narrow.size() + uint64_t(nExtra) > kRefStringMaxLength) return kResultTooLong;
  int r = nAllocBytes(int32_t(narrow.size() + nExtra), narrow.data(), int32_t(narrow.size()));
  // nAllocBytes leaves old text in place for size 0 and sets no text for a bare reserve; releasing
  // makes the string empty in both cases.
  if (r == 0 && narrow.empty()) Release();
  return r;
}

int CRefString::nAssignUtf8(const char16_t* pText, int32_t n) noexcept {
  return nAssignConverted(pText, n, 0, kCodePageUtf8, 0, '?');
}

// The same block of 10 bytes counts 5 as kTypeString and 10 as kTypeBuffer. Other types give 0.
uint32_t nStringLengthByType(const CRefString& s, uint16_t nType) noexcept {
  switch (LowType(nType)) {
    case kTypeString: return s.nWideLength();
    case kTypeAnsiString:
    case kTypeBuffer: return s.nByteLength();
    default: return 0;
  }
}

// Folds one operand's type into the common type found so far; start with nCommon 0 and *pbConvert
// false, as it is set here but not reset. An 8-bit string followed by a wide one gives
// kTypeAnsiString, then kTypeString with conversion needed. A buffer asks for conversion in any
// case, and unknown codes leave the common type alone.
uint16_t nCommonStringType(uint16_t nCommon, uint16_t nCode, bool* pbConvert) noexcept {
  switch (nCode) {
    case kTypeString:
      if (nCommon == kTypeAnsiString) *pbConvert = true;
      return kTypeString;
    case kTypeAnsiString:
      if (nCommon == 0) return kTypeAnsiString;
      if (nCommon == kTypeString) *pbConvert = true;
      return nCommon;
    case kTypeBuffer:
      *pbConvert = true;
      return nCommon == 0 ? uint16_t(kTypeAnsiString) : nCommon;
    default:
      return nCommon;
  }
}

// A flagged 0xFF at the end is a marker, not text, so it is kept out of the conversion and put
// back as 0xFFFF: the bytes of "ab" plus 0xFF become three wide characters. With UTF-8 no such
// special handling takes place. pOut changes only on success.
int nWideFromAnsiString(const CRefString& s, uint32_t nCodePage, CRefString* pOut) noexcept {
  uint32_t n = s.nByteLength();
  bool bMarker = (s.nFlags() & kRefStringEndsWithMarker) && n > 0 &&
                 uint8_t(s.pszGetA()[n - 1]) == 0xFF && nCodePage != kCodePageUtf8;
  CRefString result;
  int r = result.nAssignMultiByte(s.pszGetA(), int32_t(bMarker ? n - 1 : n), nCodePage, 0);
  if (r) return r;
  if (bMarker) {
    const char16_t marker = 0xFFFF;
    r = result.nAppend(&marker, 1);
    if (r) return r;
    // Set after the append, since appending clears this flag.
    result.SetFlags(kRefStringEndsWithMarker);
  }
  *pOut = result;
  return 0;
}

// The reverse way: a flagged 0xFFFF at the end is held back and returns as the single byte 0xFF.
// Here n counts characters, and '?' is passed as the default character.
int nAnsiFromWideString(const CRefString& s, uint32_t nCodePage, CRefString* pOut) noexcept {
  uint32_t n = s.nWideLength();
  bool bMarker = (s.nFlags() & kRefStringEndsWithMarker) && n > 0 && s.pszGet()[n - 1] == 0xFFFF &&
                 nCodePage != kCodePageUtf8;
  CRefString result;
  int r = result.nAssignConverted(s.pszGet(), int32_t(bMarker ? n - 1 : n), 0, nCodePage, 0, '?');
  if (r) return r;
  if (bMarker) {
    r = result.nAppendAnsi("\xff", 1);
    if (r) return r;
    result.SetFlags(kRefStringEndsWithMarker);
  }
  *pOut = result;
  return 0;
}

// Equal types share the source's block without copying. Conversions between 8-bit and wide text
// use the code page from nTextServiceCodePage.
int nConvertStringType(const CRefString& source, uint16_t nFrom, CRefString* pOut, uint16_t nTo) noexcept {
  if (nFrom == nTo && (nTo == kTypeString || nTo == kTypeAnsiString || nTo == kTypeBuffer)) {
    *pOut = source;
    return 0;
  }
  if (nTo == kTypeString && nFrom == kTypeAnsiString)
    return nWideFromAnsiString(source, nTextServiceCodePage(), pOut);
  // The buffer's bytes are taken directly as wide characters, without a code page.
  if (nTo == kTypeString && nFrom == kTypeBuffer) {
    CRefString result;
    int r = result.nAssignWide(source.pszGet(), int32_t(source.nWideLength()));
    if (r == 0) *pOut = result;
    return r;
  }
  if (nTo == kTypeAnsiString && nFrom == kTypeBuffer) {
    *pOut = source;
    return 0;
  }
  // Wide text is stored in a buffer as UTF-8, so this is not the inverse of the buffer-to-wide
  // case above.
  if (nTo == kTypeBuffer && nFrom == kTypeString) return pOut->nAssignUtf8(source.pszGet(), int32_t(source.nWideLength()));
  // Goes through wide text, because nAssignUtf8 accepts only that.
  if (nTo == kTypeBuffer && nFrom == kTypeAnsiString) {
    CRefString wide;
    int r = nWideFromAnsiString(source, nTextServiceCodePage(), &wide);
    if (r) return r;
    return pOut->nAssignUtf8(wide.pszGet(), int32_t(wide.nWideLength()));
  }
  // A pair not handled above, such as kTypeString to kTypeAnsiString, is refused and pOut keeps
  // its value.
  return kResultNotConvertible;
}
