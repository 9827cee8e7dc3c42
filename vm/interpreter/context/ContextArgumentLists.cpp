// Several arguments of a built-in function at once: as one list value,
// copied to another context's stack, and averaged.
#include <cstdlib>

#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/operators/StackOperations.h"

namespace {

enum : uint32_t {
  kErrAverageOfNonNumber = 2341,  // the value, as text
  kErrAverageOfMixedKinds = 2342,
};

enum EAverageKind { kAverageNone, kAverageNumber, kAverageDuration, kAverageRefused };

EAverageKind AverageKind(uint16_t nKind) noexcept {
  if (nKind >= kTypeUInt8 && nKind <= kTypeInt32Wide) return kAverageNumber;
  return nKind == kTypeDuration ? kAverageDuration : kAverageRefused;
}

// The slots n..top resolved in place and checked: all numbers or all
// durations.
bool bCheckAverageSlots(CExecContext* pContext, CStackEntry* pFirst, uint32_t n, CXError* pError) noexcept {
  EAverageKind seen = kAverageNone;
  for (uint32_t k = 0; k < n; ++k) {
    CStackEntry& slot = pFirst[k];
    if (slot.nDereference(0, pContext, pError) == 0) return false;
    const EAverageKind kind = AverageKind(slot.nKind());
    if (kind == kAverageRefused) {
      CRefString text;
      bGetString(slot, &text, 0, nullptr, nullptr);
      if (pError) pError->SetError(VmModuleInfo(), kErrAverageOfNonNumber, text.bIsNull() ? u"" : text.pszGet());
      return false;
    }
    if (seen != kAverageNone && kind != seen) {
      if (pError) pError->SetError(VmModuleInfo(), kErrAverageOfMixedKinds);
      return false;
    }
    seen = kind;
  }
  return true;
}

}  // namespace

bool CExecContext::bGetArgsAsList(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept {
  if (!pOut) return false;
  if (i == n + 1 && i >= 1 && n <= nStackDepth()) {
    pOut->SetType(kTypeEmpty);
    return true;
  }
  CStackEntry* pFirst = pArgumentSlot(this, i, n, pError);
  if (!pFirst) return false;
  const uint32_t nCount = n - i + 1;
  if (nCount == 1) return bGetArgValue(i, n, pOut, pError);
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(nCount, sizeof(CStackEntry)));
  if (!pBlock) return false;
  for (uint32_t k = 0; k < nCount; ++k) pBlock[k].Duplicate(pFirst[k]);
  CStackEntry list;
  SetList(list, kSlotList, pBlock, nCount);
  const bool bDone = list.bToTypedValue(pOut, kToTypedValueTakesLists, this, pError);
  list.Clear(this);
  return bDone;
}

bool CExecContext::bCopyArgTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot || !pTarget || pTarget->nEnsureStackRoom(1) != 0) return false;
  pTarget->m_pStackTop->Duplicate(*pSlot);
  ++pTarget->m_pStackTop;
  return true;
}

int32_t CExecContext::nCopyArgsTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept {
  if (!pArgumentSlot(this, i, n, pError) || !pTarget) return -1;
  int32_t nCopied = 0;
  for (uint32_t k = i; k <= n && bCopyArgTo(k, n, pTarget, pError); ++k) ++nCopied;
  return nCopied;
}

bool CExecContext::bAverageArgs(uint32_t n, CTypedValue* pOut, CXError* pError) noexcept {
  if (!pOut || n > nStackDepth()) return false;
  if (n == 0) {
    pOut->SetInt32(0);
    return true;
  }
  CStackEntry* pFirst = m_pStackTop - n;
  if (!bCheckAverageSlots(this, pFirst, n, pError)) return false;
  CStackEntry sum;
  sum.Duplicate(pFirst[0]);
  bool bDone = true;
  for (uint32_t k = 1; bDone && k < n; ++k) {
    CStackEntry next;
    next.SetEmpty();
    bDone = bStackAdd(this, sum, pFirst[k], &next, pError) != 0;
    if (sum.m_nOwns) sum.Clear(this);
    sum.Move(next);
  }
  CTypedValue total, count;
  count.SetInt32(int32_t(n));
  bDone = bDone && sum.bToTypedValue(&total, 0, this, pError) && !IsFailure(total.nDivide(count, pOut));
  if (sum.m_nOwns) sum.Clear(this);
  return bDone;
}
