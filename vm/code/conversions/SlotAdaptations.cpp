/*
 * Adapts a stack slot in place to special parameter forms: containers of indexed values, string
 * and text objects, arrays, named arguments, class references and held objects. The steps
 * returning int share one protocol: kPrepareGoOn leaves the slot to the further conversion,
 * kPrepareReady means it now has the wanted form, and kPrepareFailed ends the preparation. A
 * replacement is built before the old content is cleared, since it is usually made from that
 * content. Lists and arrays headed for a container are first read into a vector of entries by
 * bCollectionValues, then converted one by one, and the vector is emptied through ClearValues.
 */
#include "vm/code/conversions/SlotAdaptations.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/Instance.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/code/conversions/PresenceArray.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The elements of an array (4130); false (error set) when there is none or
// an element cannot be read.
bool bArrayValues(CExecContext* pContext, const CStackEntry& slot, std::vector<CStackEntry>* pValues,
                  CXError* pError) {
  auto* pArray = static_cast<CArray*>(slot.pPointer());
  if (CArray::nCheckValid(pArray, pError) != 3) return false;
  // The vector is sized first and filled in place, so when an element fails the entries read so
  // far are still there for bCollectionValues to clear.
  pValues->resize(pArray->nCount());
  for (uint32_t i = 0; i < pArray->nCount(); ++i)
    if (!pArray->bGetElementValue(i, &(*pValues)[i], pContext, pError)) return false;
  return true;
}

// The elements of an array object (34): its data in the first word, its
// element type and count in the description.
bool bFixedArrayValues(CExecContext* pContext, const CStackEntry& slot, std::vector<CStackEntry>* pValues,
                       CXError* pError) {
  IValueTypeDescription* pDescription = slot.m_type.pDescription();
  const CValueType* pElementType = pDescription ? pDescription->pElementType() : nullptr;
  auto* pData = static_cast<uint8_t*>(slot.pPointer());
  // Both the element type and the data are needed: the type gives the step between elements and
  // the way to read them.
  if (!pElementType || !pData) {
    ReportConversionFailure(pError, slot.nCode(), kTypeVariant);
    return false;
  }
  // Elements lie side by side at multiples of the storage size: with a size of 4, element 2 is
  // read at offset 8.
  const uint32_t nSize = pElementType->nStorageSize();
  pValues->resize(pDescription->nElementCount());
  for (size_t i = 0; i < pValues->size(); ++i)
    if (!bReadFromStorage(&(*pValues)[i], pData + i * nSize, *pElementType, nullptr, pContext, pError))
      return false;
  return true;
}

// Puts each value, converted for the container's code, into its element.
bool bFillPresenceArray(CPresenceArray* pArray, std::vector<CStackEntry>& values, CExecContext* pContext,
                        CXError* pError) {
  // Going up from index 0 grows the container by one element a time and marks each as present, so
  // its count ends equal to the number of values; with no values it stays empty.
  for (uint32_t i = 0; i < values.size(); ++i) {
    void* pElement = pArray->pElementAt(i);
    if (!pElement) {
      SetVmError(pError, kErrNoMemory);
      return false;
    }
    // Typed values are written straight into the element. Texts and integers go through a
    // temporary entry instead, because the slot conversion delivers its result as an entry.
    if (pArray->nCode() == kSlotTypedValues) {
      if (values[i].bToTypedValue(static_cast<CTypedValue*>(pElement), 0, pContext, pError)) continue;
      ReportConversionFailure(pError, values[i].nCode(), kSlotTypedValues);
      return false;
    }
    const bool bText = pArray->nCode() == kSlotTexts;
    CStackEntry converted{};
    if (!bConvertSlotToCode(values[i], &converted, bText ? kTypeString : kTypeInt32, 0, nullptr, pContext, pError))
      return false;
    // The text is assigned to the element before the temporary entry is cleared, so the element
    // has its own hold on it by then.
    if (bText) {
      *static_cast<CRefString*>(pElement) = *static_cast<const CRefString*>(converted.pValue());
    } else {
      *static_cast<int32_t*>(pElement) = converted.Get<int32_t>();
    }
    converted.Clear(pContext);
  }
  return true;
}

}  // namespace

bool bIsValueCollection(const CStackEntry& slot) noexcept {
  return bIsList(slot) || slot.nKind() == kVtFixedArray || slot.nKind() == kVtDynamicArray;
}

// Expects a slot that bIsValueCollection accepts; another kind gives false with no error set. On
// success the caller owns the entries and must pass them to ClearValues; on failure they are
// already cleared and the vector is empty.
bool bCollectionValues(CExecContext* pContext, const CStackEntry& slot, std::vector<CStackEntry>* pValues,
                       CXError* pError) noexcept {
  bool bRead = false;
  try {
    if (bIsList(slot)) {
      pValues->resize(nListItemCount(slot));
      // Set only after the resize, so running out of memory there still counts as a failure, while
      // an empty list succeeds with no values.
      bRead = true;
      bool bOwnError = false;
      for (uint32_t i = 0; bRead && i < pValues->size(); ++i) {
        const CListItem item(slot, i, pContext, pError);
        bRead = item.bFound();
        bOwnError = item.bOwnError();
        // The item belongs to the list and is reached through a local object, so the vector takes
        // a duplicate that outlives both.
        if (bRead) (*pValues)[i].Duplicate(*item);
      }
      // A count without items; an item that failed to load has said why.
      if (!bRead && !bOwnError) ReportConversionFailure(pError, slot.nCode(), kTypeVariant);
    } else if (slot.nKind() == kVtFixedArray) {
      bRead = bFixedArrayValues(pContext, slot, pValues, pError);
    } else if (slot.nKind() == kVtDynamicArray) {
      bRead = bArrayValues(pContext, slot, pValues, pError);
    }
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
  }
  if (!bRead) ClearValues(pContext, *pValues);
  return bRead;
}

// Clearing an entry takes the context, so each one is cleared here before the vector drops it.
void ClearValues(CExecContext* pContext, std::vector<CStackEntry>& values) noexcept {
  for (CStackEntry& value : values) value.Clear(pContext);
  values.clear();
}

// Handles lists and both array kinds; a single value goes on to the further conversion. The slot
// keeps its collection until every element has been converted, so a bad element in the middle
// costs only the new container.
int nToPresenceArray(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, CXError* pError) noexcept {
  if (!bIsValueCollection(*pSlot)) return kPrepareGoOn;
  std::vector<CStackEntry> values;
  if (!bCollectionValues(pContext, *pSlot, &values, pError)) return kPrepareFailed;
  CPresenceArray* pArray = CPresenceArray::pNew(nDeclared);
  if (!pArray) SetVmError(pError, kErrNoMemory);
  const bool bFilled = pArray && bFillPresenceArray(pArray, values, pContext, pError);
  // The values are duplicates or read copies and are no longer needed, whether the filling
  // succeeded or not.
  ClearValues(pContext, values);
  if (!bFilled) {
    if (pArray) pArray->Delete();
    return kPrepareFailed;
  }
  // From here nothing can fail: the old collection is released first, then the slot becomes the
  // owner of the container.
  pSlot->Clear(pContext);
  SetPresenceArraySlot(pSlot, pArray);
  return kPrepareReady;
}

bool bHolderValid(const CStackEntry& slot) noexcept {
  void* pObject = nullptr;
  return ElementServices().bHolderObject(slot, &pObject);
}

// Only the low byte counts, so flags in the upper byte do not matter: 0x4010 gives 16 and is a
// text code, while 0x4013 gives 19 and is not.
bool bIsTextCode(uint16_t nCode) noexcept {
  const uint16_t nLow = nCode & 0xff;
  return nLow == 16 || nLow == 20 || nLow == 81 || nLow == 110;
}

int nToStringObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  if (!bIsStringSlotCode(pSlot->nKind())) return kPrepareGoOn;
  // The object is made from the slot's own text and kind, so both must still be in place; the slot
  // is cleared only after the copy exists.
  CStringObject* pObject = CStringObject::pCopyOf(*static_cast<const CRefString*>(pSlot->pValue()), pSlot->nKind());
  if (!pObject) {
    SetVmError(pError, kErrNoMemory);
    return kPrepareFailed;
  }
  pSlot->Clear(pContext);
  pSlot->SetRaw(kTypeSharedData, &pObject, sizeof pObject, 1);
  return kPrepareReady;
}

// Checks without converting: the slot is never changed, and kinds that have no notion of a missing
// value go on to the conversion. Instances and structures must be in the usable state, not merely
// non-null.
int nCheckPresent(CStackEntry* pSlot, CXError* pError) noexcept {
  switch (pSlot->nKind()) {
    case kVtFixedArray: return kPrepareReady;
    case kVtDynamicArray: return pSlot->pPointer() ? kPrepareReady : kPrepareFailed;
    case kVtClassInstance: case kVtNamedType:
      return CInstance::nCheckValid(pEntryInstance(*pSlot), 0, nullptr, pError) == kInstanceUsable ? kPrepareReady
                                                                                                    : kPrepareFailed;
    case kVtDynamicStructure: {
      const auto* pStructure = static_cast<const CStructRef*>(pSlot->pPointer());
      return nCheckStructureValid(pStructure, false, nullptr, nullptr, 0, pError) == kInstanceUsable ? kPrepareReady
                                                                                                      : kPrepareFailed;
    }
    default: return kPrepareGoOn;
  }
}

// Takes only 8-bit and byte texts; wide texts go on unchanged.
int nToTextObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  const uint16_t nCode = pSlot->nKind();
  if (nCode != kTypeAnsiString && nCode != kTypeBuffer) return kPrepareGoOn;
  IElementServices& services = ElementServices();
  void* pObject = services.pNewTextObject(*static_cast<const CRefString*>(pSlot->pValue()), nCode);
  // The context keeps the object among its temporaries, and the slot merely points to it. If it
  // cannot be kept, nobody would release it later, so it is released at once and the case is
  // treated as lack of memory.
  if (pObject && !bKeepTemporaryObject(pContext, pObject)) {
    services.ReleaseObject(pObject);
    pObject = nullptr;
  }
  if (!pObject) {
    SetVmError(pError, kErrNoMemory);
    return kPrepareFailed;
  }
  pSlot->Clear(pContext);
  pSlot->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  return kPrepareReady;
}

int nToDesignatedObject(CStackEntry* pSlot, CXError* pError) noexcept {
  if (pSlot->nKind() != kVtDynamicObject) return kPrepareGoOn;
  // The object is looked up from the identity in the slot; when none is found the slot stays as it
  // was and error 1177 is set with the detail 1024.
  void* pObject = ElementServices().pProcedureObject(*pSlot);
  if (!pObject) {
    SetVmError(pError, kErrObjectIdentityNotFound, uint32_t(kObjectIdentityDetail));
    return kPrepareFailed;
  }
  pSlot->Put(pObject, 4);
  return kPrepareReady;
}

// Builds an array of variants, so list items of different types can stand side by side.
int nListToArray(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  if (!bIsList(*pSlot)) return kPrepareGoOn;
  CArray* pArray = pNewArray(kArrayInstantiated, CValueType(kTypeVariant, 0));
  if (!pArray) {
    SetVmError(pError, kErrNoMemory);
    return kPrepareFailed;
  }
  const bool bFilled = pArray->bAssignList(*pSlot, false, false, u"", pContext, pError);
  // A separate entry receives the array because the slot still holds the source list. The local
  // reference is dropped after that on both paths, which leaves the entry as the holder on
  // success.
  CStackEntry array{};
  if (bFilled) pArray->StoreInStackEntry(&array);
  pArray->Release(pContext);
  if (!bFilled) return kPrepareFailed;
  pSlot->Clear(pContext);
  pSlot->Move(array);
  return kPrepareReady;
}

// Wraps a single value as a block of one entry with the count 1; a slot that is already a list
// goes on. The value is moved, not duplicated, so the block takes over whatever the slot owned.
int nToNamedArguments(CStackEntry* pSlot, CXError* pError) noexcept {
  if (pSlot->nKind() == kSlotList) return kPrepareGoOn;
  auto* pItems = static_cast<CStackEntry*>(std::malloc(sizeof(CStackEntry)));
  if (!pItems) {
    SetVmError(pError, kErrNoMemory);
    return kPrepareFailed;
  }
  // malloc gives raw memory, so the entry is constructed before a value is moved into it.
  new (pItems) CStackEntry;
  pItems->Move(*pSlot);
  pSlot->SetRaw(kSlotNamedArguments, &pItems, sizeof pItems, 1);
  pSlot->Put(uint32_t(1), 4);
  return kPrepareReady;
}

// Never answers kPrepareGoOn: a class parameter is either matched here or refused. A class
// reference must have exactly the declared type, whereas a value object may still supply a
// reference of that type.
int nPrepareClassParameter(CExecContext* pContext, CStackEntry* pSlot, const CValueType& declared,
                            CXError* pError) noexcept {
  if (pSlot->nKind() == kVtNamedType) {
    if (pSlot->m_type.bEqual(declared)) return kPrepareReady;
    ReportConversionFailure(pError, pSlot->nCode(), kVtNamedType, kFailureOtherClass);
    return kPrepareFailed;
  }
  if (pSlot->nCode() == kSlotValueObject) {
    CStackEntry reference{};
    // The reference is obtained while the slot still holds the object, and only then replaces it;
    // if the object has no such interface, the slot is unchanged and the common failure below
    // applies.
    if (ElementServices().bObjectInterface(pSlot->pPointer(), declared, &reference)) {
      pSlot->Clear(pContext);
      pSlot->Move(reference);
      return kPrepareReady;
    }
  }
  ReportConversionFailure(pError, pSlot->nCode(), kVtNamedType, kFailureOtherClass);
  return kPrepareFailed;
}

int nPrepareHeldObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  void* pObject = nullptr;
  if (!ElementServices().bHolderObject(*pSlot, &pObject)) {
    ReportConversionFailure(pError, pSlot->nCode(), kSlotVariableRef);
    return kPrepareFailed;
  }
  // The reference is taken before the slot is cleared, because the holder in the slot may be what
  // keeps the object alive.
  ElementServices().AddRef(pObject);
  CStackEntry held{};
  SetElementSlot(&held, kSlotElement, pObject);
  pSlot->Clear(pContext);
  pSlot->Move(held);
  return kPrepareReady;
}

