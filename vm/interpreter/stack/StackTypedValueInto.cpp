// A slot's value as a typed value, by the kind of object it stands for: a
// structure read in place is copied, a class instance gives its value (a
// copy of it, or its shared value state), arrays, associative arrays and
// structures held by reference are shared while nothing else holds them
// (else copied), and a value object is read first. Plain values and
// references are resolved and converted.
#include "vm/types/state/StackEntry.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/model/StructureSlotOwner.h"

namespace {

// A missing structure or associative array reads as the null value, as an
// array or a structure held by reference without its object does.
bool bNullValue(CTypedValue* pOut) noexcept {
  pOut->SetInt32(0);
  pOut->SetMarkerBits(kTypeNullBit);
  return true;
}

// An inline structure's own copy, so that the value outlives the storage.
bool bStructureCopy(const CStackEntry& slot, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  const auto* pData = static_cast<const uint8_t*>(pStructureSlotData(slot));
  if (!pData) return bNullValue(pOut);
  auto* pDescription = static_cast<CMemberScope*>(slot.m_type.pDescription());
  CStructRef* pCopy = CStructRef::pNewCopy(pData, pDescription, pContext, pError);
  if (!pCopy) return false;
  const bool bStored = CStructRef::bStoreInTypedValue(pCopy, pOut, pContext, pError);
  pCopy->Release(pContext);
  return bStored;
}

}  // namespace

bool CStackEntry::bGetValueInto(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext,
                                CXError* pError) noexcept {
  switch (nKind()) {
    case kVtStructure: return bStructureCopy(*this, pOut, pContext, pError);
    case kVtClassInstance: return pInstanceToValue(Get<CInstance*>(), pOut, nullptr, pContext, pError);
    case kSlotInstanceReference: return pInstanceToValue(pGetInstance(), pOut, nullptr, pContext, pError);
    case kVtArray: {
      auto* pArray = Get<CAssociativeArray*>();
      return pArray ? pArray->bStoreInValue(pOut, pContext, pError) : bNullValue(pOut);
    }
    case kVtDynamicArray: return CArray::bStoreInTypedValue(Get<CArray*>(), pOut, pContext, pError);
    case kVtDynamicStructure: return CStructRef::bStoreInTypedValue(Get<CStructRef*>(), pOut, pContext, pError);
    case kSequenceValueCode:
      // A copy-on-write sequence: shared while it has one reference.
      if (auto* pSequence = dynamic_cast<CSequenceContainer*>(static_cast<IVariable*>(pGetCopyOnWriteObject())))
        return pSequence->bStoreInValue(pOut, pContext, pError);
      break;
    default: break;
  }
  if (nCode() == kSlotValueObject) {
    if (!bPrepareValue(this, pContext, pError, 0, nullptr)) return false;
    // What the value object stood for is read by its own kind.
    if (nCode() != kSlotValueObject) return bGetValueInto(pOut, nFlags, pContext, pError);
  }
  return bToTypedValue(pOut, nFlags, pContext, pError);
}
