// The record a method call is made on, filled from a slot by its code: the
// data of an inline structure, the instance of a class instance or
// instance reference, a new handle of an automation object, the data of a
// dynamic structure, the object a value object makes current. Kinds without
// instances are refused.
#include "vm/types/state/StackEntry.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoInstance = 2401;
constexpr uint32_t kErrInstanceGone = 2402;

// What the call was trying to reach, added to a missing-object error.
constexpr const char16_t* kClassCallPlace = u"Classe:CreeInstance";
constexpr const char16_t* kStructureCallPlace = u"Structure:CreeInstance";

// A slot without its object: 2402 when it still has a link, else 2401.
bool bRefuseMissing(CXError* pError, bool bHasLink, const CValueType& type, const char16_t* pszPlace) noexcept {
  SetVmError(pError, bHasLink ? kErrInstanceGone : kErrNoInstance, pszDescriptionName(type));
  if (pError) pError->AddText(pszPlace);
  return false;
}

bool bFillInstance(CObjectRef* pRecord, const CStackEntry& slot, CXError* pError) noexcept {
  auto* pInstance = slot.Get<CInstance*>();
  auto* pNode = slot.Get<CMemberTable*>(sizeof(CInstance*));
  if (!pInstance) {
    if (slot.nKind() != kSlotInstanceReference)
      return bRefuseMissing(pError, pNode != nullptr, slot.m_type, kClassCallPlace);
    SetVmError(pError, kErrNoInstance, u"");
    return false;
  }
  if (CInstance::nCheckValid(pInstance, 0, pszDescriptionName(slot.m_type), pError) != kInstanceUsable) return false;
  pRecord->SetInstance(pInstance, pNode, kRefModeStrong);
  return true;
}

bool bFillAutomation(CObjectRef* pRecord, const CStackEntry& slot, CXError* pError) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  void* pHandle = slot.pPointer();
  void* pCopy = pHandle && pBridge ? pBridge->pDuplicate(pHandle) : nullptr;
  if (!pCopy) {
    SetVmError(pError, kErrNoAutomationObject, u"");
    return false;
  }
  pRecord->nKind = kRefAutomation;
  pRecord->pObject = pCopy;
  return true;
}

bool bFillDynamicStructure(CObjectRef* pRecord, const CStackEntry& slot, CXError* pError) noexcept {
  auto* pReference = slot.Get<CStructRef*>();
  if (!pReference || !pReference->pData())
    return bRefuseMissing(pError, pReference || slot.Get<uint32_t>(sizeof(void*)) != 0, slot.m_type,
                          kStructureCallPlace);
  return bFillStructureData(pRecord, kRefRecordData, pReference->pData(), pReference->pDescription());
}

// A value object is called on the object it makes current.
bool bFillFromValueObject(CObjectRef* pRecord, IVariable* pObject, CXError* pError) noexcept {
  SObjectHolder holder{};
  if (!pObject->bToCurrentObject(&holder, nullptr, pError)) return false;
  ObjectHolderToCallTarget(holder, pRecord, nullptr);
  return true;
}

}  // namespace

bool CStackEntry::bGetInstanceRecord(CObjectRef* pRecord, CXError* pError) const noexcept {
  switch (nKind()) {
    case kVtStructure:
      return bFillStructureData(pRecord, kRefRecordData, pStructureSlotData(*this), m_type.pDescription());
    case kVtClassInstance:
    case kSlotInstanceReference:
      return bFillInstance(pRecord, *this, pError);
    case kVtAutomation:
      return bFillAutomation(pRecord, *this, pError);
    case kVtDynamicStructure:
      return bFillDynamicStructure(pRecord, *this, pError);
    default:
      if (IVariable* pObject = pValueObjectOrNull()) return bFillFromValueObject(pRecord, pObject, pError);
      SetVmError(pError, kErrNoCallTarget, u"");
      return false;
  }
}
