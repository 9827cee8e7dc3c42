/*
 * Cuts parts out of strings and byte buffers, writes values into such parts, and compares texts.
 * The entry points with a fixed code (16, 19 or 28) funnel into ExtractPart and bAssignPart, where
 * kTypeString selects UTF-16 units and other codes select bytes. Extraction turns 1-based
 * positions into a zero-based Mid and stores the piece in a slot. Assignment converts the value
 * first, then rebuilds the whole target from head, value and tail. The only shared state is the
 * setting for starts below 1, which extraction reads and assignment does not. Exact comparisons
 * run on the raw bytes here, while the others go to the text functions.
 */
#include "vm/types/values/StringPrimitives.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "common/text/TextCompare.h"
#include "common/text/TextMatch.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {


// Units [nStart, nStart + nCount) of s, cut at its end (nCount -1: to the end).
CRefString Mid(const CRefString& s, uint16_t nCode, int32_t nStart, int32_t nCount) noexcept {
  CRefString part;
  MidPart(s, &part, nStart, nCount, nCode == kTypeString);
  return part;
}

// The first k units. A k of 0 or less gives the empty string, so bAssignPart can pass a - 1 for a
// part that starts at position 1.
CRefString Left(const CRefString& s, uint16_t nCode, int32_t k) noexcept {
  if (k <= 0) return CRefString();
  if (nCode == kTypeString) return Mid(s, nCode, 0, k);
  CRefString part;
  LeftAnsi(s, &part, k);
  return part;
}

void SetPart(CStackEntry* pOut, uint16_t nCode, const CRefString& part) noexcept { pOut->SetString(part, nCode); }

// The value as a string of the target's kind.
bool bValueAsKind(const CStackEntry& value, uint16_t nCode, CRefString* pOut, CXError* pError) noexcept {
  if (value.nKind() == nCode) {
    *pOut = *static_cast<const CRefString*>(value.pValue());
    return true;
  }
  // The conversion goes into a local string, so *pOut keeps its old content when it fails.
  CRefString converted;
  // Result codes from 100 up are failures; a lower code, even a warning, counts as converted.
  if (nConversion(value.pValue(), value.nKind(), &converted, nCode) >= 100) {
    ReportConversionFailure(pError, value.nKind(), nCode);
    return false;
  }
  *pOut = converted;
  return true;
}

// a, b and c one after the other, in the width of the code.
CRefString Join(uint16_t nCode, const CRefString& a, const CRefString& b, const CRefString& c) noexcept {
  // Both 8-bit strings and buffers take the byte-wise append; only kTypeString is joined as
  // UTF-16.
  const auto append = nCode == kTypeString ? nAppendString : nConcatAnsi;
  CRefString joined(a);
  append(joined, b);
  append(joined, c);
  return joined;
}

// Compares units of nUnit bytes by memory content, without collation. With nCount 2, "abc" and
// "abd" are equal; with nCount 3, "ab" against "abc" has too few units, so the common 2 are
// compared and the length then decides: -1.
int nCompareUnits(const CRefString& a, const CRefString& b, int32_t nCount, uint32_t nUnit) noexcept {
  const int32_t nA = int32_t(a.nByteLength() / nUnit), nB = int32_t(b.nByteLength() / nUnit);
  const int32_t k = std::min(nA, nB);
  // Taken only when both strings hold at least nCount units, so memcmp stays inside them. A
  // negative nCount falls through to the full comparison, and 0 makes any two strings equal.
  if (nCount >= 0 && k >= nCount) return nCount ? std::memcmp(a.pBytes(), b.pBytes(), size_t(nCount) * nUnit) : 0;
  if (k) {
    const int r = std::memcmp(a.pBytes(), b.pBytes(), size_t(k) * nUnit);
    if (r) return r;
  }
  // The common units are equal, so the shorter string sorts first.
  return nA > nB ? 1 : (nA < nB ? -1 : 0);
}

// One setting for the whole process. Relaxed access is enough because no other data is published
// through this flag.
std::atomic<bool> gbStartBelowOneIsOne{false};

}  // namespace

bool bPartStartBelowOneIsOne() noexcept { return gbStartBelowOneIsOne.load(std::memory_order_relaxed); }

void SetPartStartBelowOneIsOne(bool bOn) noexcept { gbStartBelowOneIsOne.store(bOn, std::memory_order_relaxed); }

// Each case either fills part or leaves it empty, and the slot is written in both cases, so an
// impossible position or an unknown kind yields an empty string rather than an error. The setting
// is read once, so one call works with one value of it.
void ExtractPart(CStackEntry* pOut, uint16_t nCode, const CRefString& s, uint8_t nKind, int32_t x, int32_t y) noexcept {
  const bool bClamp = bPartStartBelowOneIsOne();
  int32_t a = x, n = y;
  CRefString part;
  switch (nKind) {
    case kPartChar:
      // The setting has no effect here: a single character at position 0 or below is empty even
      // when starts are clamped.
      if (a > 0) part = Mid(s, nCode, a - 1, 1);
      break;
    case kPartFrom:
      if (a < 1 && bClamp) a = 1;
      if (a >= 1) part = Mid(s, nCode, a - 1, -1);
      break;
    case kPartFirst:
      if (x > 0) part = Mid(s, nCode, 0, x);
      break;
    case kPartCount:
      // Clamping keeps the end of the part, so the units before position 1 are taken off the
      // count. With x = -1 and y = 5 the part covers positions -1 to 3; n becomes 5 - 1 - 1 = 3
      // and the first 3 units result.
      if (a <= 0 && bClamp) {
        n = n + a - 1;
        a = 1;
      }
      // n must be at least 1 here, because Mid reads a count of -1 as "to the end".
      if (n >= 1 && a >= 1) part = Mid(s, nCode, a - 1, n);
      break;
    case kPartRange: {
      const int32_t b = y;
      if (a <= 0 && bClamp) a = 1;
      // Both ends are included: a = 3 and b = 5 give Mid from offset 2 with 3 units. Requiring b
      // >= a also keeps the count from reaching -1.
      if (b >= a && a >= 1) part = Mid(s, nCode, a - 1, b - a + 1);
      break;
    }
    default: break;
  }
  SetPart(pOut, nCode, part);
}

bool bAssignPart(CRefString* pTarget, uint16_t nCode, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                 CXError* pError) noexcept {
  CRefString v;
  // Converting before anything else leaves the target untouched when the value does not fit its
  // kind.
  if (!bValueAsKind(value, nCode, &v, pError)) return false;
  // t refers to the target itself. Each case joins the complete new string before assigning it, so
  // head and tail are still read from the old text.
  const CRefString& t = *pTarget;
  const int32_t a = x, n = y, b = y;
  const CRefString empty;
  switch (nKind) {
    // Replaces one unit with the whole value, whatever its length: "abcdef" with a = 3 and "XY"
    // becomes "ab" + "XY" + "def". At a = 0 the head is empty and the tail is the full text, so
    // the value is put in front; below 0 only the value remains.
    case kPartChar:
      *pTarget = Join(nCode, a <= 0 ? empty : Left(t, nCode, a - 1), v, a >= 0 ? Mid(t, nCode, a, -1) : empty);
      break;
    case kPartFrom: *pTarget = Join(nCode, a <= 0 ? empty : Left(t, nCode, a - 1), v, empty); break;
    case kPartFirst: *pTarget = Join(nCode, empty, v, x >= 0 ? Mid(t, nCode, x, -1) : empty); break;
    // The tail starts at offset a + n - 1, just behind the replaced units: in "abcdef", a = 2 and
    // n = 3 keep "a" and "f".
    case kPartCount:
      *pTarget = Join(nCode, a <= 0 ? empty : Left(t, nCode, a - 1), v,
                      a + n > 0 ? Mid(t, nCode, a + n - 1, -1) : empty);
      break;
    // b is the last replaced position and so also the zero-based offset of the tail: a = 2 and b =
    // 4 in "abcdef" keep "a" and "f".
    case kPartRange:
      *pTarget = Join(nCode, a <= 0 ? empty : Left(t, nCode, a - 1), v, b >= 0 ? Mid(t, nCode, b, -1) : empty);
      break;
    default: break;
  }
  return true;
}

int nCompareWideExact(const CRefString& a, const CRefString& b, int32_t nCount) noexcept {
  return nCompareUnits(a, b, nCount, 2);
}
int nCompareAnsiExact(const CRefString& a, const CRefString& b, int32_t nCount) noexcept {
  return nCompareUnits(a, b, nCount, 1);
}

int nCompareWideOrdered(bool bExact, const CRefString& a, const CRefString& b) noexcept {
  if (bExact) return nCompareWideExact(a, b, -1);
  return nCompareWideFlags(a.pszGet(), int32_t(a.nWideLength()), b.pszGet(), int32_t(b.nWideLength()),
                           kCmpLocaleOrder);
}

int nCompareWideLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m, int nMode) noexcept {
  return nCompareTextTrimmed(s, n, t, m, nMode);
}
int nCompareAnsiLoose(const char* s, int32_t n, const char* t, int32_t m, int nMode) noexcept {
  return nCompareTextTrimmed(s, n, t, m, nMode);
}
int nCompareWideVeryLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m, int nMode) noexcept {
  return nMatchMapped(s, n, t, m, nMode);
}
int nCompareAnsiVeryLoose(const char* s, int32_t n, const char* t, int32_t m, int nMode) noexcept {
  return nMatchMapped(s, n, t, m, nMode);
}

void ExtractPartAnsi(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept {
  ExtractPart(pOut, 19, source, nKind, x, y);
}
void ExtractPartWide(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept {
  ExtractPart(pOut, 16, source, nKind, x, y);
}
void ExtractPartBuffer(CStackEntry* pOut, const CRefString& source, uint8_t nKind, int32_t x, int32_t y) noexcept {
  ExtractPart(pOut, 28, source, nKind, x, y);
}
bool AssignPartAnsi(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                    CXError* pError) noexcept {
  return bAssignPart(pTarget, 19, value, nKind, x, y, pError);
}
bool AssignPartWide(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                    CXError* pError) noexcept {
  return bAssignPart(pTarget, 16, value, nKind, x, y, pError);
}
bool AssignPartBuffer(CRefString* pTarget, const CStackEntry& value, uint8_t nKind, int32_t x, int32_t y,
                      CXError* pError) noexcept {
  return bAssignPart(pTarget, 28, value, nKind, x, y, pError);
}

// Constructs the reference in place without destroying what the word held before, so the slot must
// not hold a live reference. Whoever owns the slot has to release the new one.
void ShareRefString(void* pSlotWord, const CRefString& text) noexcept { ::new (pSlotWord) CRefString(text); }

bool bEndsWithWideLoose(const char16_t* s, int32_t n, const char16_t* t, int32_t m) noexcept {
  return bTextEndsWithTrimmed(s, n, t, m) != 0;
}
bool bEndsWithAnsiLoose(const char* s, int32_t n, const char* t, int32_t m) noexcept {
  return bTextEndsWithTrimmed(s, n, t, m) != 0;
}
bool bContainsAnsiLoose(const char* s, int32_t n, const char* t, int32_t m) noexcept {
  return bTextContainsTrimmed(s, n, t, m) != 0;
}

// The matcher answers 0 for a match, hence the comparison with 0 to get a bool.
bool bContainsWideVeryLoose(const CRefString& a, const CRefString& b) noexcept {
  return nCompareWideVeryLoose(a.pszGet(), int32_t(a.nWideLength()), b.pszGet(), int32_t(b.nWideLength()),
                               kMappedContains) == 0;
}
bool bEndsWithWideVeryLoose(const CRefString& a, const CRefString& b) noexcept {
  return nCompareWideVeryLoose(a.pszGet(), int32_t(a.nWideLength()), b.pszGet(), int32_t(b.nWideLength()),
                               kMappedEndsWith) == 0;
}
