// Elements of the array a slot holds: taken as a variable on the element,
// assigned through it, or read back into the slot.
#include "vm/Source/StackEntry.h"

#include "common/errors/CXError.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/IVariable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Element access on a slot whose kind has no elements.
constexpr uint32_t kErrNoElements = 1151;

// The element, or null with the error set (a slot without an array is
// reported as an array that was never dimensioned).
IVariable* pElementOrError(const CStackEntry& slot, uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                           CXError* pError) noexcept {
  IVariable* pElement = slot.pGetArrayElement(nIndexes, pIndexes, pContext, pError);
  if (!pElement && pError && !pError->bIsError()) SetVmError(pError, kErrArrayNotDimensioned);
  return pElement;
}

}  // namespace

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  if (nKind() != kVtDynamicArray) {
    SetVmError(pError, kErrNoElements);
    return nullptr;
  }
  auto* pArray = Get<CArray*>();
  return pArray ? pArray->pElementVariable(nIndexes, pIndexes, pContext, pError) : nullptr;
}

bool CStackEntry::bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const int32_t* pIndexes,
                                   CExecContext* pContext, CXError* pError) noexcept {
  IVariable* pElement = pElementOrError(*this, nIndexes, pIndexes, pContext, pError);
  if (!pElement) return false;
  const bool bDone = pElement->bSetPropriete(value, pContext, pError, 0);
  pElement->Release();
  return bDone;
}

bool CStackEntry::bReadArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  IVariable* pElement = pElementOrError(*this, nIndexes, pIndexes, pContext, pError);
  if (!pElement) return false;
  CStackEntry value;
  value.SetEmpty();
  const bool bDone = pElement->bGetPropriete(&value, pContext, pError, 0);
  pElement->Release();
  if (!bDone) {
    value.Clear(pContext);
    return false;
  }
  // The array goes with the slot's old value only once the element is read.
  Clear(pContext);
  Move(value);
  return true;
}
