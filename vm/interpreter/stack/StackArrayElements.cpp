// Elements of what a slot holds at indexes (an array, or an object with
// indexed access), the indexes given as integers or as the index slots
// themselves: taken as a variable on the element, assigned through it, or
// read back into the slot. A value object answers all three through its
// own element operations.
#include "vm/types/state/StackEntry.h"

#include <cstring>
#include <memory>
#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/stack/IndexSlots.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/assocarrays/AssociativeIndexes.h"

namespace {

// Element access on a slot whose kind has no elements.
constexpr uint32_t kErrNoElements = 1151;

// How a slot's kind reaches its element at indexes.
enum class ERoad {
  kNone,         // no elements (an automation object among them)
  kDynamicArray, // the array takes the indexes itself
  kAccessor,     // the slot's indexed access (a fixed array, an associative array, a class instance)
  kValueObject,  // the value object's own element operations
};

ERoad RoadOf(uint16_t nKind) noexcept {
  switch (nKind) {
    case kVtDynamicArray: return ERoad::kDynamicArray;
    case kVtFixedArray:
    case kVtArray:
    case kSlotInstanceReference: return ERoad::kAccessor;
    case kSlotValueObject: return ERoad::kValueObject;
    default: return ERoad::kNone;
  }
}

// The integer indexes as index slots; null (error set) when no memory is left.
std::unique_ptr<CStackEntry[]> IndexSlots(uint32_t nIndexes, const int32_t* pIndexes, CXError* pError) noexcept {
  std::unique_ptr<CStackEntry[]> items(new (std::nothrow) CStackEntry[nIndexes ? nIndexes : 1]());
  if (!items) {
    SetVmError(pError, kErrNoMemory);
    return items;
  }
  for (uint32_t i = 0; i < nIndexes; ++i) items[i].SetInt32(pIndexes[i]);
  return items;
}

// A dynamic array's element (null for no array), the indexes given either way.
template <class Index>
IVariable* pDynamicElement(const CStackEntry& slot, uint32_t nIndexes, const Index* pIndexes, CExecContext* pContext,
                           CXError* pError) noexcept {
  auto* pArray = slot.Get<CArray*>();
  return pArray ? pArray->pElementVariable(nIndexes, pIndexes, pContext, pError) : nullptr;
}

// The object of a value-object slot (null when it holds none).
IVariable* pObjectOf(const CStackEntry& slot) noexcept { return static_cast<IVariable*>(slot.pPointer()); }

// Whether the integer forms hand their indexes on as slots.
bool bTakesIndexSlots(uint16_t nKind) noexcept {
  const ERoad eRoad = RoadOf(nKind);
  return eRoad == ERoad::kAccessor || eRoad == ERoad::kValueObject;
}

// bDone; a failure that left no error of its own (a slot without its
// array or object, an element refused silently) is reported as an array
// that was never dimensioned.
bool bReported(bool bDone, CXError* pError) noexcept {
  if (!bDone && pError && !pError->bIsError()) SetVmError(pError, kErrArrayNotDimensioned);
  return bDone;
}

// The element, or null with the error set.
template <class Index>
IVariable* pElementOrError(const CStackEntry& slot, uint32_t nIndexes, const Index* pIndexes, CExecContext* pContext,
                           CXError* pError) noexcept {
  IVariable* pElement = slot.pGetArrayElement(nIndexes, pIndexes, pContext, pError);
  bReported(pElement != nullptr, pError);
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

// The slot replaced by what read puts into an empty slot (the slot's old
// value, an array or a value object, goes only once the element is read);
// the slot is unchanged when the read fails.
template <class Read>
bool bReplaceByRead(CStackEntry& slot, CExecContext* pContext, Read read) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!read(&value)) {
    value.Clear(pContext);
    return false;
  }
  slot.Clear(pContext);
  slot.Move(value);
  return true;
}

// The slot replaced by the element's value; the element is released.
bool bReadElementInto(CStackEntry& slot, IVariable* pElement, CExecContext* pContext, CXError* pError) noexcept {
  if (!pElement) return false;
  const bool bDone = bReplaceByRead(slot, pContext, [&](CStackEntry* pValue) {
    return pElement->bGetPropriete(pValue, pContext, pError, 0);
  });
  pElement->Release();
  return bDone;
}

// A value object's element stored into, or read into the slot in place of
// the object, through its own element operations; false with the error set.
bool bSetValueObjectElement(const CStackEntry& slot, const CStackEntry& value, uint32_t nIndexes,
                            const CStackEntry* pIndexes, CExecContext* pContext, CXError* pError) noexcept {
  IVariable* pObject = pObjectOf(slot);
  const bool bDone = pObject && OnIndexes(nIndexes, pIndexes, [&](const CStackEntry& indexes) {
                       return pObject->bSetMember(value, indexes, pContext, pError);
                     });
  return bReported(bDone, pError);
}

bool bReadValueObjectElement(CStackEntry& slot, uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                             CXError* pError) noexcept {
  IVariable* pObject = pObjectOf(slot);
  const bool bDone = pObject && bReplaceByRead(slot, pContext, [&](CStackEntry* pValue) {
                       return OnIndexes(nIndexes, pIndexes, [&](const CStackEntry& indexes) {
                         return pObject->bGetMember(pValue, indexes, pContext, pError);
                       });
                     });
  return bReported(bDone, pError);
}

// The direct road of the commonest element access: one integer index into
// a dynamic array of plain 32- or 64-bit integers or 64-bit reals, read
// and written in place with the same bounds, growth and errors as the
// general road, without a variable object over the element.
bool bPlainNumberCode(uint16_t nCode) noexcept { return nCode == 8 || nCode == 9 || nCode == 12; }

// The element code of the dynamic array in the slot (0 for none).
uint16_t ElementCodeOf(const CStackEntry& slot) noexcept {
  auto* pArray = slot.Get<CArray*>();
  return pArray ? pArray->ElementType().nCode() : 0;
}

// The element's address (null with the error set), or null with *pbPlain
// false when the access is not of that form.
uint8_t* pPlainElement(const CStackEntry& slot, uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                       CXError* pError, bool* pbPlain) noexcept {
  *pbPlain = false;
  if (slot.nKind() != kVtDynamicArray || nIndexes != 1 || pIndexes[0].nCode() != 8) return nullptr;
  auto* pArray = slot.Get<CArray*>();
  if (!pArray || !bPlainNumberCode(pArray->ElementType().nCode()) || pArray->nElementSize() > 8) return nullptr;
  *pbPlain = true;
  const int32_t nIndex = pIndexes[0].Get<int32_t>();
  uint8_t* pElement = pArray->pElementAt(1, &nIndex, 1, pContext, pError);
  bReported(pElement != nullptr, pError);
  return pElement;
}

// An associative array reads or assigns the element its key (and
// occurrence) designate directly; indexes that go further into the element,
// or a slot without its array, take the general road (kIndexesGoFurther).
int nAssociativeRead(CStackEntry& slot, uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                     CXError* pError) noexcept {
  auto* pArray = slot.nKind() == kVtArray ? slot.Get<CAssociativeArray*>() : nullptr;
  if (!pArray) return kIndexesGoFurther;
  const SIndexList list{nIndexes, pIndexes, 0, nullptr};
  int nAnswer = kIndexesGoFurther;
  bReplaceByRead(slot, pContext, [&](CStackEntry* pValue) {
    nAnswer = nGetByIndexes(*pArray, pValue, list, pContext, pError);
    return nAnswer == kIndexesDesignate;
  });
  return nAnswer;
}

int nAssociativeAssign(const CStackEntry& slot, const CStackEntry& value, uint32_t nIndexes,
                       const CStackEntry* pIndexes, CExecContext* pContext, CXError* pError) noexcept {
  auto* pArray = slot.nKind() == kVtArray ? slot.Get<CAssociativeArray*>() : nullptr;
  if (!pArray) return kIndexesGoFurther;
  return nSetByIndexes(*pArray, value, SIndexList{nIndexes, pIndexes, 0, nullptr}, pContext, pError);
}

}  // namespace

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  if (RoadOf(nKind()) == ERoad::kDynamicArray) return pDynamicElement(*this, nIndexes, pIndexes, pContext, pError);
  if (!bTakesIndexSlots(nKind())) {
    SetVmError(pError, kErrNoElements);
    return nullptr;
  }
  const auto items = IndexSlots(nIndexes, pIndexes, pError);
  return items ? pGetArrayElement(nIndexes, items.get(), pContext, pError) : nullptr;
}

IVariable* CStackEntry::pGetArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                                         CXError* pError) const noexcept {
  switch (RoadOf(nKind())) {
    case ERoad::kDynamicArray: return pDynamicElement(*this, nIndexes, pIndexes, pContext, pError);
    case ERoad::kAccessor:
      return OnIndexes(nIndexes, pIndexes,
                       [&](const CStackEntry& indexes) { return pGetIndexedAccessor(indexes, pContext, pError); });
    case ERoad::kValueObject: {
      IVariable* pObject = pObjectOf(*this);
      if (!pObject) return nullptr;
      return OnIndexes(nIndexes, pIndexes, [&](const CStackEntry& indexes) {
        return pObject->pGetSubElement(indexes, pContext, pError);
      });
    }
    case ERoad::kNone: break;
  }
  SetVmError(pError, kErrNoElements);
  return nullptr;
}

bool CStackEntry::bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const int32_t* pIndexes,
                                   CExecContext* pContext, CXError* pError) noexcept {
  if (bTakesIndexSlots(nKind())) {
    const auto items = IndexSlots(nIndexes, pIndexes, pError);
    return items && bSetArrayElement(value, nIndexes, items.get(), pContext, pError);
  }
  return bAssignToElement(pElementOrError(*this, nIndexes, pIndexes, pContext, pError), value, pContext, pError);
}

bool CStackEntry::bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const CStackEntry* pIndexes,
                                   CExecContext* pContext, CXError* pError) noexcept {
  if (nKind() == kVtDynamicArray && value.nCode() == ElementCodeOf(*this)) {
    bool bPlain = false;
    uint8_t* pElement = pPlainElement(*this, nIndexes, pIndexes, pContext, pError, &bPlain);
    if (bPlain) {
      if (pElement) std::memcpy(pElement, value.pValue(), Get<CArray*>()->nElementSize());
      return pElement != nullptr;
    }
  }
  if (nKind() == kSlotValueObject) return bSetValueObjectElement(*this, value, nIndexes, pIndexes, pContext, pError);
  if (const int nAnswer = nAssociativeAssign(*this, value, nIndexes, pIndexes, pContext, pError);
      nAnswer != kIndexesGoFurther)
    return nAnswer == kIndexesDesignate;
  return bAssignToElement(pElementOrError(*this, nIndexes, pIndexes, pContext, pError), value, pContext, pError);
}

bool CStackEntry::bReadArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (bTakesIndexSlots(nKind())) {
    const auto items = IndexSlots(nIndexes, pIndexes, pError);
    return items && bReadArrayElement(nIndexes, items.get(), pContext, pError);
  }
  return bReadElementInto(*this, pElementOrError(*this, nIndexes, pIndexes, pContext, pError), pContext, pError);
}

bool CStackEntry::bReadArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                                    CXError* pError) noexcept {
  bool bPlain = false;
  if (const uint8_t* pElement = pPlainElement(*this, nIndexes, pIndexes, pContext, pError, &bPlain)) {
    const uint16_t nCode = ElementCodeOf(*this);
    const uint32_t nSize = Get<CArray*>()->nElementSize();
    uint8_t abValue[8];
    std::memcpy(abValue, pElement, nSize);
    Clear(pContext);
    SetRaw(nCode, abValue, nSize, 0);
    return true;
  }
  if (bPlain) return false;
  if (nKind() == kSlotValueObject) return bReadValueObjectElement(*this, nIndexes, pIndexes, pContext, pError);
  if (const int nAnswer = nAssociativeRead(*this, nIndexes, pIndexes, pContext, pError); nAnswer != kIndexesGoFurther)
    return nAnswer == kIndexesDesignate;
  return bReadElementInto(*this, pElementOrError(*this, nIndexes, pIndexes, pContext, pError), pContext, pError);
}
