/*
 * Computes which characters a substring mode covers, and reads or rewrites that span through the
 * parent variable. Both directions first fetch the parent's whole text as UTF-16, so positions
 * count UTF-16 units even when the parent holds 8-bit text. A read cuts the span out and gives it
 * the parent's string kind; a write builds the complete new text and assigns it to the parent. The
 * node stores no text, so each access sees the parent's current value.
 */
#include "vm/accessnodes/SubstringNode.h"

#include <algorithm>
#include <new>

#include "common/strings/StringCodePages.h"
#include "vm/pools/ThreadPools.h"
#include "vm/variables/VariableErrors.h"

void GetSubstringSpan(int32_t nMode, int32_t nFirst, int32_t nSecond, size_t nLength, size_t* pnOffset,
                      size_t* pnCount) noexcept {
  // Positions below 1 are moved to 1.
  const int64_t nStart = std::max<int64_t>(nFirst, 1) - 1;
  // 64-bit arithmetic keeps the differences below from overflowing when positions lie near the
  // 32-bit limits.
  int64_t nFrom = nStart, nCount = 0;
  switch (nMode) {
    case kSubstringChar: nCount = nFirst >= 1 ? 1 : 0; break;
    case kSubstringFrom: nCount = int64_t(nLength) - nStart; break;
    case kSubstringLeft: nFrom = 0, nCount = nFirst; break;
    case kSubstringMid: nCount = nSecond; break;
    // Both ends are included: positions 2 to 4 give nStart 1 and a count of 4 - 1 = 3.
    case kSubstringBetween: nCount = int64_t(nSecond) - nStart; break;
    default: break;
  }
  // The offset is limited first, so the upper bound of the next clamp cannot be negative. For a
  // length of 3, mid from 2 with count 5 gives offset 1 and count 2; a negative count becomes 0.
  nFrom = std::min<int64_t>(nFrom, int64_t(nLength));
  nCount = std::clamp<int64_t>(nCount, 0, int64_t(nLength) - nFrom);
  *pnOffset = size_t(nFrom);
  *pnCount = size_t(nCount);
}

std::u16string ReplaceSubstring(const std::u16string& text, int32_t nMode, int32_t nFirst, int32_t nSecond,
                                const std::u16string& replacement) {
  if (nMode == kSubstringChar && nFirst < 0) return replacement;
  // Character position 0 designates nothing, so the new text goes in front: "abc" with "X" gives
  // "Xabc".
  if (nMode == kSubstringChar && nFirst == 0) return replacement + text;
  size_t nOffset, nCount;
  // A start past the end yields the text length and count 0, so the replacement is appended
  // without padding: position 10 of "abc" gives offset 3.
  GetSubstringSpan(nMode, nFirst, nSecond, text.size(), &nOffset, &nCount);
  return text.substr(0, nOffset) + replacement + text.substr(nOffset + nCount);
}

CSubstringNode::CSubstringNode(CVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept
    : CVariable(0, CValueType(16, 0), nullptr, nullptr),
      m_nMode(nMode),
      m_nFirst(nFirst),
      m_nSecond(nSecond),
      m_pParentVariable(pParent) {
  // This reference keeps the parent alive as long as the node; the destructor gives it back.
  m_pParentVariable->AddRef();
}

CSubstringNode::~CSubstringNode() { m_pParentVariable->Release(); }

CSubstringNode* CSubstringNode::pCreate(CVariable* pParent, int32_t nMode, int32_t nFirst, int32_t nSecond) noexcept {
  void* pBlock = pPoolTake(kPooledSubstringNode, sizeof(CSubstringNode));
  return pBlock ? new (pBlock) CSubstringNode(pParent, nMode, nFirst, nSecond) : nullptr;
}

CVariable* CSubstringNode::pClone() noexcept { return pCreate(m_pParentVariable, m_nMode, m_nFirst, m_nSecond); }

// The destructor runs in both cases, releasing the parent; bFree only decides whether the block
// returns to the pool that pCreate took it from.
void CSubstringNode::DeleteThis(bool bFree) noexcept {
  this->~CSubstringNode();
  if (bFree) PoolGive(kPooledSubstringNode, this);
}

uint16_t CSubstringNode::nGetTypeCode(CExecContext* pContext) noexcept {
  // Bit 0x100 is masked off before the comparison, and a parent of a non-string type is presented
  // as 16.
  const uint16_t nCode = m_pParentVariable->nGetTypeCode(pContext) & 0xfeff;
  return nCode == 16 || nCode == 19 || nCode == 28 ? nCode : 16;
}

bool CSubstringNode::bReadParentText(std::u16string* pText, uint16_t* pnCode, CExecContext* pContext,
                                     CXError* pError) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!m_pParentVariable->bGetPropriete(&value, pContext, pError, 0)) return false;
  *pnCode = value.nKind() == 19 ? 19 : 16;
  CRefString text;
  // A Null text reads as empty.
  const bool bOk = value.bIsNull() || value.nToRefString(&text, 0) == 0;
  // The value is cleared before the result is tested, so the failure path releases it too.
  value.Clear(pContext);
  if (!bOk) {
    SetVmError(pError, kErrSubstringOfValue);
    return false;
  }
  pText->assign(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
  return true;
}

bool CSubstringNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  std::u16string text;
  uint16_t nCode;
  if (!bReadParentText(&text, &nCode, pContext, pError)) return false;
  size_t nOffset, nCount;
  GetSubstringSpan(m_nMode, m_nFirst, m_nSecond, text.size(), &nOffset, &nCount);
  CRefString part;
  int r;
  if (nCode == 19) {
    std::string narrow;
    // The span was measured on the wide text, so only the extracted part is narrowed; 104 puts a
    // failed conversion above the 99 limit tested below.
    r = bCodePageFromWide(1252, text.data() + nOffset, uint32_t(nCount), '?', &narrow)
            ? part.nAssignAnsi(narrow.data(), int32_t(narrow.size()))
            : 104;
  } else {
    r = part.nAssignWide(text.data() + nOffset, int32_t(nCount));
  }
  if (r > 99) {
    SetVmError(pError, kErrSubstringOfValue);
    return false;
  }
  pOut->SetString(part, nCode);
  return true;
}

bool CSubstringNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                   uint32_t) noexcept {
  std::u16string text;
  uint16_t nCode;
  if (!bReadParentText(&text, &nCode, pContext, pError)) return false;
  CRefString assigned;
  if (source.nToRefString(&assigned, 0) != 0) {
    ReportConversionFailure(pError, source.nKind(), 16);
    return false;
  }
  const std::u16string replacement(assigned.pszGet() ? assigned.pszGet() : u"", assigned.nWideLength());
  const std::u16string result = ReplaceSubstring(text, m_nMode, m_nFirst, m_nSecond, replacement);
  CRefString written;
  if (written.nAssignWide(result.data(), int32_t(result.size())) > 99) return false;
  // The parent converts the wide text to its own kind.
  CStackEntry entry;
  entry.SetString(written, 16);
  const bool bOk = m_pParentVariable->bSetPropriete(entry, pContext, pError, 0);
  entry.Clear(pContext);
  return bOk;
}
