// Reading the arguments of a built-in function from the evaluation stack:
// their type codes, conversions in place and typed values.
#include "common/errors/ModuleMessages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/valuetypes/ValueType.h"

void PrependArgumentNumber(CXError* pError, uint32_t i) noexcept {
  if (pError && pError->bIsError()) pError->PrependResourceError(VmModuleInfo(), kErrBadArgument, i);
}

int32_t CExecContext::nArgType(uint32_t i, uint32_t n) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  return pSlot ? pSlot->nKind() : 0;
}

bool CExecContext::bArgumentFlagged(uint32_t i, uint32_t n) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  return pSlot && pSlot->bIsNull();
}

bool CExecContext::bArgIsString(uint32_t i, uint32_t n) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  return pSlot && pSlot->nKind() == kTypeString;
}

namespace {

// Moves a conversion's error from the context's error object to the
// caller's, so that the context keeps none that nobody owns.
void HandOverError(CXError& contextError, CXError* pError) noexcept {
  if (!pError || pError == &contextError) return;
  pError->CopyFrom(contextError);
  if (contextError.bIsError()) contextError.Reset();
}

}  // namespace

void* CExecContext::pGetArgAs(uint32_t i, uint32_t n, uint16_t nTypeCode, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot) return nullptr;
  if (bConvertInPlace(pSlot, nTypeCode, this, &m_clError)) return pSlot->pValue();
  HandOverError(m_clError, pError);
  return nullptr;
}

bool CExecContext::bGetArgTyped(uint32_t i, uint32_t n, uint16_t nKind, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot || !pOut) return false;
  if (bToTypedValueAs(pSlot, pOut, nKind, this, pError)) return true;
  PrependArgumentNumber(pError, i);
  return false;
}

bool CExecContext::bGetArgValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot || !pOut) return false;
  if (pSlot->bToTypedValue(pOut, 0, this, pError)) return true;
  PrependArgumentNumber(pError, i);
  return false;
}

bool CExecContext::bGetArgValueResolved(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot || !pOut) return false;
  if (bResolveToTypedValue(pSlot, pOut, this, pError)) return true;
  PrependArgumentNumber(pError, i);
  return false;
}

bool CExecContext::bGetArgAsTypedValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  if (!pSlot || !pOut) return false;
  // A value object is read through its own operation inside bToTypedValue.
  if (pSlot->bToTypedValue(pOut, 0, this, &m_clError)) return true;
  HandOverError(m_clError, pError);
  return false;
}

bool CExecContext::bResolveArg(uint32_t i, uint32_t n, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(this, i, n, pError);
  return pSlot && pSlot->nDereference(0, this, pError) != 0;
}

bool CExecContext::bGetArgPair(uint32_t i, uint32_t n, uint32_t* pnFirst, uint32_t* pnSecond) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  const bool bPair = pSlot && pSlot->nKind() == kTypeValueArray;
  // The list's words as they stand: its block of typed values and their count.
  const CValueArray list = bPair ? pSlot->Get<CValueArray>() : CValueArray{nullptr, 0};
  if (pnFirst) *pnFirst = uint32_t(reinterpret_cast<uintptr_t>(list.pElements));
  if (pnSecond) *pnSecond = list.nCount;
  return bPair;
}

void* CExecContext::pGetArgRecord(uint32_t i, uint32_t n) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  // The data pointer of a dynamic array is the array object itself.
  return pSlot && pSlot->nKind() == kVtDynamicArray ? pSlot->pPointer() : nullptr;
}
