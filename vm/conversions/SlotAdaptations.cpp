/*
 * Adapts argument slots to special parameter forms: string objects, arrays, named arguments, class
 * references and held objects. Several steps answer kPrepareGoOn when the slot is not of their
 * kind, leaving it unchanged for the caller to try something else; the class and held-object steps
 * give a final answer. Where a value is replaced, the new one is complete before the slot is
 * cleared, because it is made from the old one.
 */
#include "vm/conversions/SlotAdaptations.h"

#include <cstdlib>
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/Source/StackEntry.h"
#include "vm/arrays/Array.h"
#include "vm/arrays/ListLiteral.h"
#include "vm/classes/Instance.h"
#include "vm/conversions/ElementServices.h"
#include "vm/conversions/ParameterConversions.h"
#include "vm/conversions/StringObject.h"
#include "vm/instances/InstanceEntry.h"
#include "vm/native/ConversionFailure.h"
#include "vm/variables/VariableErrors.h"

// Only the answer counts; the object found is not kept and gains no reference here.
bool bHolderValid(const CStackEntry& slot) noexcept {
  void* pObject = nullptr;
  return ElementServices().bHolderObject(slot, &pObject);
}

bool bIsTextCode(uint16_t nCode) noexcept {
  // Only the low byte is compared, so flag bits above it do not matter: 0x0110 counts as 16.
  const uint16_t nLow = nCode & 0xff;
  return nLow == 16 || nLow == 20 || nLow == 81 || nLow == 110;
}

int nToStringObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  if (!bIsStringSlotCode(pSlot->nKind())) return kPrepareGoOn;
  CStringObject* pObject = CStringObject::pCopyOf(*static_cast<const CRefString*>(pSlot->pValue()), pSlot->nKind());
  if (!pObject) {
    SetVmError(pError, kErrOutOfMemory);
    return kPrepareFailed;
  }
  pSlot->Clear(pContext);
  // pCopyOf returned the object with one reference, which now belongs to the slot; hence no
  // release here.
  pSlot->SetRaw(kTypeSharedData, &pObject, sizeof pObject, 1);
  return kPrepareReady;
}

int nCheckPresent(CStackEntry* pSlot, CXError* pError) noexcept {
  switch (pSlot->nKind()) {
    case kVtFixedArray: return kPrepareReady;
    // A dynamic array counts as present when its pointer is not null, whereas a fixed array needs
    // no test.
    case kVtDynamicArray: return pSlot->pPointer() ? kPrepareReady : kPrepareFailed;
    case kVtClassInstance: case kVtNamedType:
      return CInstance::nCheckValid(pEntryInstance(*pSlot), 0, nullptr, pError) == kInstanceUsable ? kPrepareReady
                                                                                                    : kPrepareFailed;
    default: return kPrepareGoOn;
  }
}

int nToDesignatedObject(CStackEntry* pSlot, CXError* pError) noexcept {
  if (pSlot->nKind() != kVtDynamicObject) return kPrepareGoOn;
  void* pObject = ElementServices().pProcedureObject(*pSlot);
  if (!pObject) {
    SetVmError(pError, kErrObjectIdentityNotFound, uint32_t(kObjectIdentityDetail));
    return kPrepareFailed;
  }
  // Only the pointer at offset 4 changes; the slot keeps its code.
  pSlot->Put(pObject, 4);
  return kPrepareReady;
}

int nListToArray(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept {
  if (!bIsList(*pSlot)) return kPrepareGoOn;
  CArray* pArray = pNewArray(kArrayInstantiated, CValueType(kTypeVariant, 0));
  if (!pArray) {
    SetVmError(pError, kErrOutOfMemory);
    return kPrepareFailed;
  }
  const bool bFilled = pArray->bAssignList(*pSlot, false, false, u"", pContext, pError);
  CStackEntry array{};
  if (bFilled) pArray->StoreInStackEntry(&array);
  // Gives up the reference from creation on both paths: after a failed fill nothing else needs the
  // array, and after a good one the entry keeps it.
  pArray->Release(pContext);
  if (!bFilled) return kPrepareFailed;
  pSlot->Clear(pContext);
  pSlot->Move(array);
  return kPrepareReady;
}

int nToNamedArguments(CStackEntry* pSlot, CXError* pError) noexcept {
  // A list is left to the caller; any other value becomes a list of one named-argument item.
  if (pSlot->nKind() == kSlotList) return kPrepareGoOn;
  auto* pItems = static_cast<CStackEntry*>(std::malloc(sizeof(CStackEntry)));
  if (!pItems) {
    SetVmError(pError, kErrOutOfMemory);
    return kPrepareFailed;
  }
  // malloc gives raw memory, so the entry must be constructed before a value can be moved into it.
  new (pItems) CStackEntry;
  pItems->Move(*pSlot);
  pSlot->SetRaw(kSlotNamedArguments, &pItems, sizeof pItems, 1);
  // The item pointer lies at offset 0 and the item count, here 1, at offset 4.
  pSlot->Put(uint32_t(1), 4);
  return kPrepareReady;
}

int nPrepareClassParameter(CExecContext* pContext, CStackEntry* pSlot, const CValueType& declared,
                            CXError* pError) noexcept {
  if (pSlot->nKind() == kVtNamedType) {
    // A typed reference must have exactly the declared type; a different one is refused without
    // asking the object for another interface.
    if (pSlot->m_type.bEqual(declared)) return kPrepareReady;
    ReportConversionFailure(pError, pSlot->nCode(), kVtNamedType, kFailureOtherClass);
    return kPrepareFailed;
  }
  if (pSlot->nCode() == kSlotValueObject) {
    CStackEntry reference{};
    // A value object is asked for the declared interface. The reference goes to a separate slot,
    // so the object stays held by pSlot during the request.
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
  // The reference is added before the slot is cleared, since the holder in the slot may have the
  // last one and clearing it would then destroy the object.
  ElementServices().AddRef(pObject);
  CStackEntry held{};
  SetElementSlot(&held, kSlotElement, pObject);
  pSlot->Clear(pContext);
  pSlot->Move(held);
  return kPrepareReady;
}

