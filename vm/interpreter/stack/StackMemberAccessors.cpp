// The accessor of a member a slot's object gives by name: a variable on a
// member of a structure, a class instance or a dynamic structure, a new
// late-bound accessor of an automation object, or what a value object
// answers. Kinds without members are refused.
#include "vm/types/state/StackEntry.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/native/AutomationMemberAccessor.h"
#include "vm/interpreter/slots/SlotMemberAccessor.h"
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"
#include "vm/interpreter/componenttypes/ComponentPropertyAccessor.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/instancevalues/NamedMembers.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// How a refused kind is reported.
constexpr int32_t kMemberAccessorPlace = 58;
constexpr uint32_t kErrNoMembers = 1068;

// The member variable of the object the slot's method-call record names.
IVariable* pRecordMember(const CStackEntry& slot, const char16_t* pszName, CXError* pError) noexcept {
  IVariable* pMember = CSlotMemberAccessor::pLookUp(slot, pszName, pError);
  // Inline structures hold their data elsewhere, unless the slot keeps the
  // object the data lives in; every other object stays alive through the
  // accessor's copy of the slot, and a structure reference's member follows
  // the reference's block.
  if (!pMember || (slot.nKind() == kVtStructure && !bStructureSlotKeepsOwner(slot))) return pMember;
  if (slot.nKind() == kVtDynamicStructure) return CSlotMemberAccessor::pNewFollowing(slot, pMember, pszName);
  return CSlotMemberAccessor::pNew(slot, pMember);
}

IVariable* pAutomationMember(const CStackEntry& slot, const char16_t* pszName, CXError* pError) noexcept {
  IVariable* pAccessor = CAutomationMemberAccessor::pNew(slot.pPointer(), pszName);
  if (!pAccessor) SetVmError(pError, kErrNoAutomationObject, u"");
  return pAccessor;
}

IVariable* pValueObjectMember(const CStackEntry& slot, const char16_t* pszName, CExecContext* pContext,
                              CXError* pError) noexcept {
  auto* pObject = static_cast<IVariable*>(slot.pPointer());
  if (!pObject) {
    SetVmError(pError, kErrNoCallTarget, u"");
    return nullptr;
  }
  IVariable* pMember = pObject->pFindMember(pszName, pContext, pError);
  // A variable bound into the data the object holds lives only as long as
  // that object: the accessor keeps it through its copy of the slot.
  if (!pMember || pMember->nGetKind() != kVariableKindPlain) return pMember;
  return CSlotMemberAccessor::pNew(slot, pMember);
}

}  // namespace

int CStackEntry::nGetMemberAccessor(const char16_t* pszName, uint32_t nOption, IVariable** ppAccessor,
                                    CExecContext* pContext, CXError* pError) const noexcept {
  *ppAccessor = nullptr;
  if (!pszName) pszName = u"";
  if (CInstance* pInstance = pComponentInstanceOfSlot(*this)) {
    // A name that is no property of the type may name one of its
    // collections, or a member its object hands out (an item of a record
    // variable).
    CXError noProperty;
    *ppAccessor = CComponentPropertyAccessor::pNew(pInstance, pszName, &noProperty);
    if (!*ppAccessor) *ppAccessor = pGetMemberByName(pInstance, pszName, pContext, nullptr);
    if (!*ppAccessor &&
        nComponentNamedMember(pInstance, pszName, pContext, ppAccessor, pError) == kNoNamedMembers && pError)
      pError->CopyFrom(noProperty);
    return *ppAccessor ? 1 : 0;
  }
  switch (nKind()) {
    case kVtStructure:
    case kVtClassInstance:
    case kSlotInstanceReference:
    case kVtDynamicStructure: *ppAccessor = pRecordMember(*this, pszName, pError); break;
    case kVtAutomation: *ppAccessor = pAutomationMember(*this, pszName, pError); break;
    case kSlotValueObject: *ppAccessor = pValueObjectMember(*this, pszName, pContext, pError); break;
    default: {
      if (nOption == 0) return 2;
      CConversionFailure failure;
      failure.InitFromStackEntry(*this);
      failure.ReportAs(pError, kMemberAccessorPlace, kErrNoMembers);
      return 0;
    }
  }
  if (*ppAccessor) return 1;
  if (pError && !pError->bIsError()) SetVmError(pError, kErrNoMembers, pszName);
  return 0;
}
