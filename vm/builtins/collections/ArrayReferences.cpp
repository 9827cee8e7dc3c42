#include "vm/builtins/collections/ArrayReferences.h"

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The variable's type code without its reference bit; 0 without a type.
uint16_t nCodeOf(IVariable* pVariable) noexcept {
  const CValueType* pType = pVariable ? pVariable->pGetValueTypeRecord() : nullptr;
  return pType ? pType->nCode() & ~0x0100 : 0;
}

// Whether the variable holds a dynamic array (or none yet); its array goes
// into *ppArray.
bool bHoldsDynamicArray(IVariable* pVariable, CArray** ppArray) noexcept {
  if (nCodeOf(pVariable) != kVtDynamicArray) return false;
  *ppArray = static_cast<CArray*>(pVariable->pGetArrayObject());
  return true;
}

// Stores a new array of the source's element type, filled from it (from
// the 0-based first element), into the variable.
bool bStoreNewCopy(const CArray& source, int32_t first, int32_t count, IVariable* pTarget, CExecContext* pContext,
                   CXError* pError) noexcept {
  CArray* pArray = pNewArray(kArrayWorkingCopy, source.ElementType());
  if (!pArray) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  bool bDone = pArray->bCopyRange(source, first, count, u"", pContext, pError);
  if (bDone) {
    CStackEntry value{};
    pArray->StoreInStackEntry(&value);
    bDone = pTarget->bSetPropriete(value, pContext, pError, 0);
    value.Clear(pContext);
  }
  pArray->Release(pContext);
  return bDone;
}

// The associative array the variable holds, or null.
CAssociativeArray* pAssociativeOf(IVariable* pVariable) noexcept {
  return nCodeOf(pVariable) == kVtArray ? static_cast<CAssociativeArray*>(pVariable->pGetAssocArrayObject()) : nullptr;
}

// An associative array takes every element of another of its description.
bool bCopyAssociative(CAssociativeArray* pSource, IVariable* pTarget, CExecContext* pContext,
                      CXError* pError) noexcept {
  CAssociativeArray* pInto = pAssociativeOf(pTarget);
  if (!pInto) {
    SetVmError(pError, kErrFillRefused, kArrayKindParameter);
    return false;
  }
  return pInto->bCopyFrom(*pSource, u"", pContext, pError);
}

}  // namespace

bool ElementOfComposite(IVariable* pVariable, int32_t index, int32_t secondIndex, CStackEntry* pOut,
                        CExecContext* pContext) noexcept {
  CTypedValue answer;
  CArray* pArray = nullptr;
  CAssociativeArray* pAssociative = pAssociativeOf(pVariable);
  if (bHoldsDynamicArray(pVariable, &pArray))
    pContext->GetArrayProperty(pArray, uint32_t(index), secondIndex, &answer);
  else if (pAssociative && uint32_t(index) <= kLastAssociativeQuery)
    pAssociative->GetInfo(uint32_t(index), &answer, pContext);
  return !answer.bIsEmpty() && pOut->bFromTypedValue(answer);
}

bool CopyArrayInto(IVariable* pSourceVariable, IVariable* pTarget, int32_t start, int32_t count,
                   CExecContext* pContext, CXError* pError) noexcept {
  if (CAssociativeArray* pAssociative = pAssociativeOf(pSourceVariable))
    return bCopyAssociative(pAssociative, pTarget, pContext, pError);
  CArray* pSource = nullptr;
  if (!bHoldsDynamicArray(pSourceVariable, &pSource) || !pSource) {
    SetVmError(pError, kErrArrayNotDimensioned, kNoArrayParameter);
    return false;
  }
  CArray* pArray = nullptr;
  if (!bHoldsDynamicArray(pTarget, &pArray)) {
    SetVmError(pError, kErrFillRefused, kArrayKindParameter);
    return false;
  }
  // An array that keeps its size takes no fill.
  if (!pSource->bSizeCanChange() || (pArray && !pArray->bSizeCanChange())) {
    SetVmError(pError, kErrArrayFixedSize, kArrayKindParameter);
    return false;
  }
  // 0-based; any start below 1 lies before the first element.
  const int32_t first = start > 0 ? start - 1 : -1;
  if (!pArray) return bStoreNewCopy(*pSource, first, count, pTarget, pContext, pError);
  return pArray->bCopyRange(*pSource, first, count, u"", pContext, pError);
}
