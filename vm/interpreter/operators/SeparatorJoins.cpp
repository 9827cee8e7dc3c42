#include "vm/interpreter/operators/SeparatorJoins.h"

#include <cstring>
#include <new>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kWide = 16;
constexpr uint16_t kAnsi = 19;
constexpr uint16_t kBuffer = 28;
constexpr uint32_t kAnsiCodePage = 1252;
// The error of a value that gives no text.
constexpr uint32_t kErrNoText = 1053;

bool bIsByteKind(uint16_t nKind) noexcept { return nKind == kAnsi || nKind == kBuffer; }
bool bIsTextKind(uint16_t nKind) noexcept { return nKind == kWide || bIsByteKind(nKind); }

const CRefString& StringOf(const CStackEntry& slot) noexcept {
  return *std::launder(reinterpret_cast<const CRefString*>(slot.m_abValue));
}

// The slot's text as a text of a kind: shared when it is of that kind (or
// both are byte kinds), converted otherwise.
bool bTextOfKind(CExecContext* p, const CStackEntry& slot, uint16_t nKind, CRefString* pOut) noexcept {
  const uint16_t nOwn = slot.nKind();
  if (nOwn == nKind || (bIsByteKind(nOwn) && bIsByteKind(nKind))) {
    *pOut = StringOf(slot);
    return true;
  }
  CRefString wide;
  if (slot.nToRefString(&wide, 0) != 0) {
    SetVmError(&p->m_clError, kErrNoText);
    return false;
  }
  if (nKind == kWide) {
    *pOut = wide;
    return true;
  }
  if (pOut->nAssignConverted(wide.pszGet(), int32_t(wide.nWideLength()), 0, kAnsiCodePage, 0, '?') == 0) return true;
  SetVmError(&p->m_clError, kErrNoText);
  return false;
}

uint16_t nOwnKind(const CStackEntry& slot) noexcept { return bIsTextKind(slot.nKind()) ? slot.nKind() : kWide; }

uint16_t nCombinedKind(const CStackEntry& a, const CStackEntry& b) noexcept {
  if (a.nKind() == kAnsi && b.nKind() == kAnsi) return kAnsi;
  return bIsByteKind(a.nKind()) && bIsByteKind(b.nKind()) ? kBuffer : kWide;
}

bool bStartsWith(const CRefString& text, const CRefString& part) noexcept {
  return part.nByteLength() <= text.nByteLength() && std::memcmp(text.pBytes(), part.pBytes(), part.nByteLength()) == 0;
}
bool bEndsWith(const CRefString& text, const CRefString& part) noexcept {
  const uint32_t n = part.nByteLength();
  return n <= text.nByteLength() && std::memcmp(text.pBytes() + text.nByteLength() - n, part.pBytes(), n) == 0;
}

// text + separator (+ value): the separator only where it is not doubled;
// with bDropForEmpty an empty text takes no separator.
bool bJoinTexts(CRefString& text, const CRefString& separator, const CRefString* pValue, bool bDropForEmpty) noexcept {
  const bool bEmpty = text.nByteLength() == 0;
  const bool bSkip = (bEmpty && bDropForEmpty) || bEndsWith(text, separator) ||
                     (pValue && (pValue->nByteLength() == 0 || bStartsWith(*pValue, separator)));
  if (!bSkip && text.nAppendBytes(separator.pBytes(), int32_t(separator.nByteLength())) != 0) return false;
  return !pValue || text.nAppendBytes(pValue->pBytes(), int32_t(pValue->nByteLength())) == 0;
}

bool bOutOfMemory(CExecContext* p) noexcept {
  SetVmError(&p->m_clError, kErrNoMemory);
  return false;
}

// Replaces a slot by a text of a kind.
void PutText(CExecContext* p, CStackEntry& slot, const CRefString& text, uint16_t nKind) noexcept {
  if (slot.m_nOwns) slot.Clear(p);
  slot.SetString(text, nKind);
}

}  // namespace

bool PrefixWithSeparator(CExecContext* p, CStackEntry& separator, const CStackEntry& value) noexcept {
  const uint16_t nKind = nOwnKind(value);
  CRefString sep, text, result;
  if (!bTextOfKind(p, separator, nKind, &sep) || !bTextOfKind(p, value, nKind, &text)) return false;
  if (!bJoinTexts(result, sep, &text, false)) return bOutOfMemory(p);
  PutText(p, separator, result, nKind);
  return true;
}

bool JoinWithSeparator(CExecContext* p, CStackEntry& text, const CStackEntry& separator,
                       const CStackEntry& value) noexcept {
  const uint16_t nKind = nCombinedKind(text, value);
  CRefString result, sep, part;
  if (!bTextOfKind(p, text, nKind, &result) || !bTextOfKind(p, separator, nKind, &sep) ||
      !bTextOfKind(p, value, nKind, &part))
    return false;
  if (!bJoinTexts(result, sep, &part, true)) return bOutOfMemory(p);
  PutText(p, text, result, nKind);
  return true;
}

bool SuffixWithSeparator(CExecContext* p, CStackEntry& text, const CStackEntry& separator) noexcept {
  const uint16_t nKind = nOwnKind(text);
  CRefString result, sep;
  if (!bTextOfKind(p, text, nKind, &result) || !bTextOfKind(p, separator, nKind, &sep)) return false;
  if (!bJoinTexts(result, sep, nullptr, true)) return bOutOfMemory(p);
  PutText(p, text, result, nKind);
  return true;
}

bool AppendWithSeparatorToMember(CExecContext* p, IVariable* pMember, const CStackEntry& separator,
                                 const CStackEntry* pValue) noexcept {
  CStackEntry text{};
  text.SetEmpty();
  if (!pMember->bGetPropriete(&text, p, &p->m_clError, 0)) return false;
  const bool bDone = pValue ? JoinWithSeparator(p, text, separator, *pValue) : SuffixWithSeparator(p, text, separator);
  const bool bWritten = bDone && pMember->bSetPropriete(text, p, &p->m_clError, 0);
  if (text.m_nOwns) text.Clear(p);
  return bWritten;
}
