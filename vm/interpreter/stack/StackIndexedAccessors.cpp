// The accessor of the element a slot's object gives for an index: a
// variable on an element of a fixed array, of a dynamic array or of a class
// instance's indexed member, the element reference of an associative array,
// a new accessor of an automation object's default member at the indexes,
// or what a value object or a copy-on-write sequence answers. Kinds without
// indexes are refused.
#include "vm/types/state/StackEntry.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/native/AutomationMemberAccessor.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeElementRef.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoIndexes = 1132;

// A variable over the fixed array's storage gives the element; the
// accessor borrows the storage, which lives as long as the slot's owner.
IVariable* pFixedArrayAccessor(const CStackEntry& slot, const CStackEntry& index, CExecContext* pContext,
                               CXError* pError) noexcept {
  CVariable* pArray = pAllocVariable(slot.m_type, slot.pPointer(), nullptr, 0);
  if (!pArray) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  IVariable* pElement = pArray->pGetSubElement(index, pContext, pError);
  pArray->Release();
  return pElement;
}

// The element reference for a key, or for a list of indexes (the key, then
// an occurrence or indexes into the element); null for a missing array.
IVariable* pAssociativeAccessor(const CStackEntry& slot, const CStackEntry& index, CExecContext* pContext,
                                CXError* pError) noexcept {
  auto* pArray = slot.Get<CAssociativeArray*>();
  if (!pArray) return nullptr;
  const SIndexList list = index.nCode() == kSlotList
                              ? SIndexList{index.Get<uint32_t>(4), index.Get<const CStackEntry*>(), 0, nullptr}
                              : SIndexList{1, &index, 0, nullptr};
  return CAssociativeElementRef::pGetElementRef(pArray, list, pContext, pError);
}

// The object's default member at the indexes, read and written when the
// accessor is used; an empty slot holds no object.
IVariable* pAutomationIndexed(const CStackEntry& slot, const CStackEntry& index, CXError* pError) noexcept {
  IVariable* pAccessor = CAutomationMemberAccessor::pNewIndexed(slot.pPointer(), index);
  if (!pAccessor) SetVmError(pError, kErrNoAutomationObject, u"");
  return pAccessor;
}

}  // namespace

IVariable* CStackEntry::pGetIndexedAccessor(const CStackEntry& index, CExecContext* pContext,
                                            CXError* pError) const noexcept {
  switch (nKind()) {
    case kVtFixedArray: return pFixedArrayAccessor(*this, index, pContext, pError);
    case kVtDynamicArray: {
      auto* pArray = Get<CArray*>();
      return pArray ? pArray->pGetSubElement(index, pContext, pError) : nullptr;
    }
    case kVtArray: return pAssociativeAccessor(*this, index, pContext, pError);
    case kVtAutomation:
    case kVtAutomationVariant: return pAutomationIndexed(*this, index, pError);
    case kSlotInstanceReference: {
      CInstance* pInstance = pGetInstance();
      if (CInstance::nCheckValid(pInstance, 0, u"", pError) != kInstanceUsable) return nullptr;
      return pInstance->pGetSubElement(index, pContext, pError);
    }
    // A copy-on-write sequence answers as its own object.
    case kVtMemberObject:
    case kSlotValueObject: {
      auto* pObject = static_cast<IVariable*>(pPointer());
      return pObject ? pObject->pGetSubElement(index, pContext, pError) : nullptr;
    }
    default:
      SetVmError(pError, kErrNoIndexes);
      return nullptr;
  }
}
