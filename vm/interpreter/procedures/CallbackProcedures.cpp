// Procedures of the application called back with a frame the context
// pushes (empty result, the arguments, their count); the callback must
// answer an integer.
#include "vm/interpreter/procedures/CallbackProcedures.h"

#include <cstdint>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

const char16_t* pszCallbackName(const CCodeEntry* pProcedure) noexcept {
  return pProcedure ? pProcedure->name.c_str() : u"";
}

// An integer answer: 32 bits, or 64 bits (what the integer operators give)
// within the 32-bit range.
bool bIntegerAnswer(const CStackEntry& result, int32_t* pnOut) noexcept {
  switch (result.nKind()) {
    case kTypeInt32:
    case kTypeInt32Alias: *pnOut = result.Get<int32_t>(); return true;
    case kTypeInt64:
    case kTypeInt32Wide: {
      const int64_t n = result.Get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) return false;
      *pnOut = int32_t(n);
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool CExecContext::bCallIntProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n,
                                     int32_t* pnOut) noexcept {
  // The frame below the count: the result slot and the n arguments.
  const uint32_t nDepth = nStackDepth() - n - 1;
  bool bDone = bPushInt32(int32_t(n), &m_clError) && CallProcedure(pPending, pProcedure, n, true, 0) < kCallFailed;
  if (bDone && nStackDepth() > nDepth) {
    bDone = bIntegerAnswer(m_pStackTop[-1], pnOut);
    if (!bDone) SetVmError(&m_clError, kErrCompareResult, pszCallbackName(pProcedure));
  } else if (!bDone && m_clError.nCode == int32_t(kErrNoResult)) {
    // The details of the missing result stay under the callback's error.
    CXError missing;
    missing.CopyFrom(m_clError);
    SetVmError(&m_clError, kErrCompareResult, pszCallbackName(pProcedure));
    m_clError.AddInnerError(&missing, true, true);
  } else if (bDone) {
    bDone = false;
    SetVmError(&m_clError, kErrCompareResult, pszCallbackName(pProcedure));
  }
  if (nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);
  return bDone;
}

namespace {

// Calls the record's procedure with the two arguments that push() puts
// above the empty result slot, then pops the whole frame.
template <class Push>
bool bCallCompareFrame(CExecContext& context, const SCallbackProcedure* pRecord, Push&& push, int32_t* pnOut) {
  if (!pRecord || !pRecord->pProcedure) {
    SetVmError(&context.m_clError, kErrCompareResult, u"");
    return false;
  }
  const uint32_t nDepth = context.nStackDepth();
  if (context.nEnsureStackRoom(3) != 0 || !context.bPushEmpty(&context.m_clError)) return false;
  push();
  SObjectHolder pending = pRecord->pending;
  const bool bDone = context.bCallIntProcedure(pending.nKind ? &pending : nullptr, pRecord->pProcedure, 2, pnOut);
  if (context.nStackDepth() > nDepth) context.PopN(context.nStackDepth() - nDepth);
  return bDone;
}

}  // namespace

bool CExecContext::bCallCompareProcedure(const SCallbackProcedure* pRecord, CInstance* pFirst, CInstance* pSecond,
                                         int32_t* pnOut) noexcept {
  return bCallCompareFrame(*this, pRecord, [&] {
    for (CInstance* pInstance : {pFirst, pSecond}) SetClassInstance(m_pStackTop++, pInstance, nullptr);
  }, pnOut);
}

bool bCallCompareProcedureOnValues(CExecContext& context, const SCallbackProcedure* pRecord, CStackEntry& first,
                                   CStackEntry& second, int32_t* pnOut) noexcept {
  return bCallCompareFrame(context, pRecord, [&] {
    for (CStackEntry* pValue : {&first, &second}) (context.m_pStackTop++)->Move(*pValue);
  }, pnOut);
}
