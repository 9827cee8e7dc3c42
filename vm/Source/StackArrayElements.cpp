// Elements of what a slot holds at indexes (an array, or an object with
// indexed access): taken as a variable on the element, assigned through
// it, or read back into the slot.
#include "vm/Source/StackEntry.h"

#include <memory>
#include <new>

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

// The element of a kind whose indexed access gives it (a fixed array, an
// associative array, a class instance, a value object, an object held by
// handle): the indexes go as
// one integer, or as a list of them.
IVariable* pIndexedElement(const CStackEntry& slot, uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                           CXError* pError) noexcept {
  std::unique_ptr<CStackEntry[]> items(new (std::nothrow) CStackEntry[nIndexes ? nIndexes : 1]());
  if (!items) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  for (uint32_t i = 0; i < nIndexes; ++i) items[i].SetInt32(pIndexes[i]);
  if (nIndexes == 1) return slot.pGetIndexedAccessor(items[0], pContext, pError);
  CStackEntry list{};
  SetList(list, kSlotList, items.get(), nIndexes);
  list.m_nOwns = 0;  // the block is freed here
  return slot.pGetIndexedAccessor(list, pContext, pError);
}

}  // namespace

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  switch (nKind()) {
    case kVtDynamicArray: {
      auto* pArray = Get<CArray*>();
      return pArray ? pArray->pElementVariable(nIndexes, pIndexes, pContext, pError) : nullptr;
    }
    case kVtFixedArray:
    case kVtArray:
    case kSlotInstanceReference:
    case kVtAutomation:
    case kVtAutomationVariant:
    case kSlotValueObject: return pIndexedElement(*this, nIndexes, pIndexes, pContext, pError);
    default:
      SetVmError(pError, kErrNoElements);
      return nullptr;
  }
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
