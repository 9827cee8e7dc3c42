/*
 * Turns what a variable's storage holds into the object a call is made on. bFillCallTarget picks
 * by type code what the CObjectRef receives: the storage itself, the instance in a slot, a
 * duplicated automation handle or the structure held. bGetCallTarget applies it to a variable's
 * own storage, and bToCurrentObject carries the resulting reference into an SObjectHolder, after
 * trying plain named instances, the base class's way through the value, and self-described
 * structures. A false answer means that no target could be made.
 */
#include "vm/variables/model/CallTarget.h"

#include "common/heapstrings/HeapString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/IndexedName.h"
#include "vm/variables/model/PlainNamedInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

// Answers false on each path, so a caller can return its result directly. The indexed name is
// built only when there is an error object to receive it.
bool bRefuse(CXError* pError, uint32_t nId, const SNameDesignator& name) noexcept {
  if (!pError) return false;
  char16_t* pszName = nullptr;
  FormatIndexedName(name, &pszName);
  SetVmError(pError, nId, pszName ? pszName : u"");
  // The formatted name is owned here and freed only after SetVmError has read it.
  HStrFree(&pszName);
  return false;
}

// Null storage and an empty slot are refused alike, naming the class of the type and not the
// variable. The instance is checked before SetInstance, so an unusable one never reaches *pRef.
bool bFillSlotInstance(CObjectRef* pRef, void* pStorage, const CValueType& type, const SNameDesignator& name,
                       CXError* pError) noexcept {
  CInstance* pInstance = pStorage ? CObjectSlot(pStorage).pInstance() : nullptr;
  if (!pInstance) {
    SetVmError(pError, kErrNoInstanceHeld, pszDescriptionName(type));
    return false;
  }
  if (CInstance::nCheckValid(pInstance, 0, name.pszName, pError) != kInstanceUsable) return false;
  pRef->SetInstance(pInstance, CObjectSlot(pStorage).pNode(), kRefModeStrong);
  return true;
}

// Codes whose call target is made from the storage itself; the others are
// made current through their value.
bool bTargetFromStorage(uint16_t nCode) noexcept {
  switch (nCode) {
    case kVtObjectDescription: case kVtStructure: case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
    case kVtDynamicStructure: return true;
    default: return false;
  }
}

// A named-type variable whose instance holds a value (a "COMObjet", a
// "MembreVariant"): the instance itself is the object, not what it reads as.
bool bHoldsValueInstance(uint16_t nCode, void* pStorage) noexcept {
  // The code is tested first because the storage is read as an instance pointer, which holds only
  // for the two named-type codes.
  if (nCode != kVtNamedType && nCode != kVtNamedTypeVariant) return false;
  return pStorage && pValueClassOf(LoadStorage<CInstance*>(pStorage)) != nullptr;
}

// Holds that instance as its value would be held (checked, then with a count
// of its own and seen through its whole class), without making the value.
bool bNamedInstanceToHolder(CVariable& variable, CInstance* pInstance, SObjectHolder* pOut, CXError* pError) noexcept {
  // The check comes before the count is taken, so a refused instance has no count to give back.
  if (CInstance::nCheckObjectValid(pInstance, 0, variable.m_name.pszGet(), pError) != kInstanceUsable) return false;
  UsableInstanceToObjectHolder(pInstance, pOut);
  return true;
}

}  // namespace

// Makes no check of its own: the caller passes a non-null instance already found usable. An
// instance without a class description is held with a null member table.
void UsableInstanceToObjectHolder(CInstance* pInstance, SObjectHolder* pOut) noexcept {
  pInstance->AddRef();
  CClassDescription* pClass = pInstance->pDescription();
  CountedInstanceToObjectHolder(pInstance, pClass ? &pClass->MemberTable() : nullptr, pOut);
}

CInstance* pPlainNamedInstance(CVariable& variable) noexcept {
  return bReadsThroughValue(variable.nKind()) ? pPlainNamedInstanceOf(variable) : nullptr;
}

// The data is referenced in place and not copied, so the reference is good only as long as the
// storage is. A description that is not a class leaves both the description and the member table
// null, and the answer is still true.
bool bFillStructureData(CObjectRef* pRef, uint32_t nKind, void* pData, IValueTypeDescription* pDescription) noexcept {
  auto* pClass = dynamic_cast<CClassDescription*>(pDescription);
  pRef->nKind = nKind;
  pRef->pObject = pData;
  pRef->pDescription = pClass;
  pRef->pMemberTable = pClass ? &pClass->MemberTable() : nullptr;
  return true;
}

bool bFillCallTarget(CObjectRef* pRef, void* pStorage, const CValueType& type, const SNameDesignator& name,
                     CXError* pError) noexcept {
  // The mask drops bit 0x100, so a code carrying it is treated as its base code: 0x124 becomes
  // 0x24 (36). Bit 0x1000 stays, which keeps 4132 apart from 36.
  switch (type.nCode() & 0xfeff) {
    case kVtObjectDescription: return bFillStructureData(pRef, kRefStructData, pStorage, type.pDescription());
    case kVtStructure: return bFillStructureData(pRef, kRefRecordData, pStorage, type.pDescription());
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return bFillSlotInstance(pRef, pStorage, type, name, pError);
    case kVtAutomation: case kVtAutomationVariant: {
      void* pHandle = pStorage ? LoadStorage<void*>(pStorage) : nullptr;
      IAutomationHandles* pBridge = pAutomationHandles();
      // The reference gets a handle of its own, apart from the one in the storage. No storage, no
      // handle, no bridge and a failed duplication all end in the same refusal.
      void* pCopy = pHandle && pBridge ? pBridge->pDuplicate(pHandle) : nullptr;
      if (!pCopy) return bRefuse(pError, kErrNoAutomationObject, name);
      pRef->nKind = kRefAutomation;
      pRef->pObject = pCopy;
      return true;
    }
    case kVtNamedType: case kVtNamedTypeVariant: {
      // The named type's object is an instance: it is held with its counts.
      CInstance* pInstance = pStorage ? LoadStorage<CInstance*>(pStorage) : nullptr;
      if (!pInstance) return bRefuse(pError, kErrNoCallTarget, name);
      pRef->SetInstance(pInstance, nullptr, kRefModeStrong);
      return true;
    }
    case kVtDynamicStructure: {
      CStructInstance* pStructure = pStorage ? LoadStorage<CStructInstance*>(pStorage) : nullptr;
      if (!pStructure) return bRefuse(pError, kErrNoStructure, name);
      pRef->SetStructure(pStructure);
      return true;
    }
    default:
      return bRefuse(pError, kErrNoCallTarget, name);
  }
}

bool CVariable::bGetCallTarget(CObjectRef* pRef, CExecContext*, CXError* pError) noexcept {
  const SNameDesignator name{m_name.pszGet(), 0, nullptr};
  return bFillCallTarget(pRef, m_pStorage, m_type, name, pError);
}

bool CVariable::bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept {
  // Plain named instances come first, whatever the property number, and never reach the tests
  // below.
  if (CInstance* pInstance = pPlainNamedInstance(*this)) return bNamedInstanceToHolder(*this, pInstance, pOut, pError);
  // A variable with a property number, or one whose code is not served from storage, goes through
  // its value in the base class. Code 72 takes that way here, although bFillCallTarget has a case
  // for it.
  if (m_nProperty != -1 || !(bTargetFromStorage(nBaseCode()) || bHoldsValueInstance(nBaseCode(), m_pStorage)))
    return CVariableObject::bToCurrentObject(pOut, pContext, pError);
  // A structure that describes itself has no class description to find
  // its members by name: it is held through the reference of its block.
  if (CMemberScope* pScope = pSelfDescribedStructure(m_type); pScope && m_pStorage) {
    *pOut = SObjectHolder{};
    return bBlockReferenceToHolder(static_cast<uint8_t*>(m_pStorage), pScope, pOut, pError);
  }
  CObjectRef target;
  // On failure *pOut has not been touched yet.
  if (!bGetCallTarget(&target, pContext, pError)) return false;
  CallTargetToObjectHolder(target, pOut);
  return true;
}
