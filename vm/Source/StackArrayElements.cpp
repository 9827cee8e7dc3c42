// Elements of what a slot holds at indexes (an array, or an object with
// indexed access), the indexes given as integers or as the index slots
// themselves: taken as a variable on the element, assigned through it, or
// read back into the slot.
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

// The kinds whose elements their indexed access gives (a fixed array, an
// associative array, a class instance, an object held by handle, a value
// object); a dynamic array takes its indexes itself.
bool bElementsByAccessor(uint16_t nKind) noexcept {
  switch (nKind) {
    case kVtFixedArray:
    case kVtArray:
    case kSlotInstanceReference:
    case kVtAutomation:
    case kVtAutomationVariant:
    case kSlotValueObject: return true;
    default: return false;
  }
}

// True with *ppElement answered when the slot's kind takes no indexed
// access: a dynamic array's element (it takes the indexes itself; null for
// no array), or null with error 1151 for a kind without elements.
template <class Index>
bool bElementWithoutAccessor(const CStackEntry& slot, uint32_t nIndexes, const Index* pIndexes,
                             CExecContext* pContext, CXError* pError, IVariable** ppElement) noexcept {
  if (slot.nKind() == kVtDynamicArray) {
    auto* pArray = slot.Get<CArray*>();
    *ppElement = pArray ? pArray->pElementVariable(nIndexes, pIndexes, pContext, pError) : nullptr;
    return true;
  }
  if (bElementsByAccessor(slot.nKind())) return false;
  SetVmError(pError, kErrNoElements);
  *ppElement = nullptr;
  return true;
}

// The element through the slot's indexed access: one index goes as itself,
// several as a list over the index slots, which stay the caller's.
IVariable* pAccessorElement(const CStackEntry& slot, uint32_t nIndexes, const CStackEntry* pIndexes,
                            CExecContext* pContext, CXError* pError) noexcept {
  if (nIndexes == 1) return slot.pGetIndexedAccessor(pIndexes[0], pContext, pError);
  CStackEntry list{};
  SetList(list, kSlotList, const_cast<CStackEntry*>(pIndexes), nIndexes);
  list.m_nOwns = 0;
  return slot.pGetIndexedAccessor(list, pContext, pError);
}

// The element, or null with the error set (a slot without an array is
// reported as an array that was never dimensioned).
template <class Index>
IVariable* pElementOrError(const CStackEntry& slot, uint32_t nIndexes, const Index* pIndexes, CExecContext* pContext,
                           CXError* pError) noexcept {
  IVariable* pElement = slot.pGetArrayElement(nIndexes, pIndexes, pContext, pError);
  if (!pElement && pError && !pError->bIsError()) SetVmError(pError, kErrArrayNotDimensioned);
  return pElement;
}

// The value assigned to the element, which is released; false for no
// element.
bool bAssignToElement(IVariable* pElement, const CStackEntry& value, CExecContext* pContext,
                      CXError* pError) noexcept {
  if (!pElement) return false;
  const bool bDone = pElement->bSetPropriete(value, pContext, pError, 0);
  pElement->Release();
  return bDone;
}

// The slot replaced by the element's value; the element is released. The
// slot is unchanged when there is no element or it cannot be read.
bool bReadElementInto(CStackEntry& slot, IVariable* pElement, CExecContext* pContext, CXError* pError) noexcept {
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
  slot.Clear(pContext);
  slot.Move(value);
  return true;
}

}  // namespace

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  IVariable* pElement = nullptr;
  if (bElementWithoutAccessor(*this, nIndexes, pIndexes, pContext, pError, &pElement)) return pElement;
  std::unique_ptr<CStackEntry[]> items(new (std::nothrow) CStackEntry[nIndexes ? nIndexes : 1]());
  if (!items) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  for (uint32_t i = 0; i < nIndexes; ++i) items[i].SetInt32(pIndexes[i]);
  return pAccessorElement(*this, nIndexes, items.get(), pContext, pError);
}

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  IVariable* pElement = nullptr;
  if (bElementWithoutAccessor(*this, nIndexes, pIndexes, pContext, pError, &pElement)) return pElement;
  return pAccessorElement(*this, nIndexes, pIndexes, pContext, pError);
}

bool CStackEntry::bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const int32_t* pIndexes,
                                   CExecContext* pContext, CXError* pError) noexcept {
  return bAssignToElement(pElementOrError(*this, nIndexes, pIndexes, pContext, pError), value, pContext, pError);
}

bool CStackEntry::bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const CStackEntry* pIndexes,
                                   CExecContext* pContext, CXError* pError) noexcept {
  return bAssignToElement(pElementOrError(*this, nIndexes, pIndexes, pContext, pError), value, pContext, pError);
}

bool CStackEntry::bReadArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  return bReadElementInto(*this, pElementOrError(*this, nIndexes, pIndexes, pContext, pError), pContext, pError);
}

bool CStackEntry::bReadArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  return bReadElementInto(*this, pElementOrError(*this, nIndexes, pIndexes, pContext, pError), pContext, pError);
}
