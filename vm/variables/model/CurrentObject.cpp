#include "vm/variables/model/CurrentObject.h"

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

constexpr uint32_t kErrNoInstanceOfKind = 2403;
constexpr uint16_t kClassInstanceCode = 37;
constexpr uint16_t kObjectReferenceCode = 111;
constexpr uint32_t kErrNoStructure = 2401;

int ReleaseInstanceHolder(SObjectHolder& holder, CExecContext* pContext) noexcept {
  return CInstance::Release(static_cast<CInstance*>(holder.pObject), 0, nullptr, pContext);
}

int ReleaseStructureHolder(SObjectHolder& holder, CExecContext* pContext) noexcept {
  CObjectRef target;
  target.nKind = kRefStructure;
  target.pObject = holder.pObject;
  return target.Release(pContext);
}

int ReleaseStructureReferenceHolder(SObjectHolder& holder, CExecContext* pContext) noexcept {
  static_cast<CStructRef*>(holder.pObject)->Release(pContext);
  return 1;
}

int ReleaseManagedHolder(SObjectHolder& holder, CExecContext*) noexcept {
  if (IAutomationHandles* pHandles = pAutomationHandles()) pHandles->ReleaseHandle(holder.pObject);
  return 1;
}

// A holder of kind 31 gives its reference back through the instance, one of
// kind 12 through the structure, one of kind 13 through the structure
// reference, one of kind 41 its handle through the handle service; the
// releases are installed once, before the first such holder exists.
void InstallInstanceHolderRelease() noexcept {
  static const bool bInstalled =
      (RegisterObjectHolderRelease(kHolderInstanceReference, ReleaseInstanceHolder),
       RegisterObjectHolderRelease(kHolderStructureInstance, ReleaseStructureHolder),
       RegisterObjectHolderRelease(kHolderStructureReference, ReleaseStructureReferenceHolder),
       RegisterObjectHolderRelease(kHolderManagedObject, ReleaseManagedHolder), true);
  (void)bInstalled;
}

// An inline structure slot without its data.
bool bRefuseEmptyStructure(const CStackEntry& slot, CXError* pError) noexcept {
  SetVmError(pError, kErrNoStructure, pszDescriptionName(slot.m_type));
  if (pError) pError->AddText(u"Structure:CreeInstance");
  return false;
}

// Whether the structure data a variable makes current lives in an object
// the variable keeps (a member of an instance or of a counted structure, or
// a member reached through an accessor) rather than in a frame's variable:
// that object may go while the data is current.
bool bDataInKeptObject(IVariable* pVariable) noexcept {
  if (pVariable->nGetKind() != kVariableKindPlain) return true;
  return static_cast<CVariable*>(pVariable)->pBoundObject() != nullptr;
}

// Holds the current structure data (kind 11, or kind 1 for an object
// description's bytes) through a counted reference on its block instead,
// which takes the bytes over if the block goes first.
bool bHoldDataByReference(SObjectHolder* pHolder, CXError* pError) noexcept {
  auto* pDescription = static_cast<CClassDescription*>(pHolder->pInterface);
  return bBlockReferenceToHolder(static_cast<uint8_t*>(pHolder->pObject), pDescription, pHolder, pError);
}

// An inline structure slot that keeps the counted object its data lives in
// lets that object go once popped: the data is held through a reference on
// its block instead, the one the slot keeps when it keeps one (the data may
// have moved with it).
bool bHoldSlotData(const CStackEntry& slot, SObjectHolder* pOut, CXError* pError) noexcept {
  if (CStructRef* pKept = pStructureSlotReference(slot)) {
    pKept->AddRef();
    InstallInstanceHolderRelease();
    pOut->nKind = kHolderStructureReference;
    pOut->pObject = pKept;
    return true;
  }
  if (!bStructureSlotKeepsOwner(slot) || bHoldDataByReference(pOut, pError)) return true;
  *pOut = SObjectHolder{};
  return false;
}

}  // namespace

CMemberScope* pSelfDescribedStructure(const CValueType& type) noexcept {
  if ((type.nCode() & 0xfeff) != kVtStructure || dynamic_cast<CClassDescription*>(type.pDescription())) return nullptr;
  return dynamic_cast<CMemberScope*>(type.pDescription());
}

bool bBlockReferenceToHolder(uint8_t* pData, CMemberScope* pDescription, SObjectHolder* pOut,
                             CXError* pError) noexcept {
  auto* pReference = CStructRef::pFind(pData, pDescription);
  if (!pReference) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  InstallInstanceHolderRelease();
  *pOut = {kHolderStructureReference, pReference, pOut->pInterface, pOut->pClassView};
  return true;
}

bool bEntryToObjectHolder(CStackEntry& value, SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CMemberTable* pView = nullptr;
  CInstance* pInstance = pEntryInstance(value, &pView);
  if (!pInstance) {
    const bool bInstanceCode = value.nKind() == kClassInstanceCode || value.nKind() == kObjectReferenceCode;
    if (value.m_nOwns) value.Clear(pContext);
    if (bInstanceCode)
      CInstance::nCheckValid(nullptr, 0, nullptr, pError);
    else
      SetVmError(pError, kErrNoInstanceOfKind);
    return false;
  }
  // The value's reference on the instance passes to the holder.
  if (!value.m_nOwns) pInstance->AddRef();
  CountedInstanceToObjectHolder(pInstance, pView, pOut);
  return true;
}

void CountedInstanceToObjectHolder(CInstance* pInstance, CMemberTable* pView, SObjectHolder* pOut) noexcept {
  InstallInstanceHolderRelease();
  *pOut = {kHolderInstanceReference, pInstance, nullptr, pView};
}

void CallTargetToObjectHolder(CObjectRef& target, SObjectHolder* pOut) noexcept {
  InstallInstanceHolderRelease();
  const uint32_t nKind = target.nKind == kRefInstance ? kHolderInstanceReference : target.nKind;
  *pOut = {nKind, target.pObject, nKind == kHolderInstanceReference ? nullptr : target.pDescription,
           target.pMemberTable};
  target = CObjectRef();
}

void ObjectHolderToCallTarget(SObjectHolder& holder, CObjectRef* pOut, CExecContext* pContext) noexcept {
  const SObjectHolder taken = TakeObjectHolder(holder);
  auto* pView = static_cast<CMemberTable*>(taken.pClassView);
  switch (taken.nKind) {
    case kHolderInstanceReference:
      pOut->SetInstance(static_cast<CInstance*>(taken.pObject), pView, kRefModeNone);
      return;
    case kHolderClassInstance:
      // Held without a count: the record takes the one it gives back.
      pOut->SetInstance(static_cast<CInstance*>(taken.pObject), pView, kRefModeStrong);
      return;
    case kHolderStructureReference: {
      auto* pReference = static_cast<CStructRef*>(taken.pObject);
      *pOut = {kRefRecordData, pReference->pData(), static_cast<CClassDescription*>(taken.pInterface), pView};
      pReference->Release(pContext);
      return;
    }
    default:
      *pOut = {taken.nKind, taken.pObject, static_cast<CClassDescription*>(taken.pInterface), pView};
      return;
  }
}

bool bSlotToObjectHolder(const CStackEntry& slot, SObjectHolder* pOut, CExecContext* pContext,
                         CXError* pError) noexcept {
  if (IVariable* pVariable = slot.pValueObjectOrNull()) return pVariable->bToCurrentObject(pOut, pContext, pError);
  switch (slot.nKind()) {
    case kVtStructure:
      if (!slot.pPointer()) return bRefuseEmptyStructure(slot, pError);
      if (CMemberScope* pScope = pSelfDescribedStructure(slot.m_type); pScope && !pStructureSlotReference(slot)) {
        *pOut = SObjectHolder{};
        return bBlockReferenceToHolder(static_cast<uint8_t*>(slot.pPointer()), pScope, pOut, pError);
      }
      [[fallthrough]];
    case kClassInstanceCode:
    case kObjectReferenceCode:
    case kVtAutomation: {
      CObjectRef record;
      if (!slot.bGetInstanceRecord(&record, pError)) return false;
      CallTargetToObjectHolder(record, pOut);
      return bHoldSlotData(slot, pOut, pError);
    }
    case kVtDynamicStructure: {
      // The record is the reference's block, uncounted: the holder counts
      // the reference, whose block may move (it takes over a block that goes).
      CObjectRef record;
      if (!slot.bGetInstanceRecord(&record, pError)) return false;
      auto* pReference = slot.Get<CStructRef*>();
      pReference->AddRef();
      InstallInstanceHolderRelease();
      *pOut = {kHolderStructureReference, pReference, record.pDescription, record.pMemberTable};
      return true;
    }
    default:
      SetVmError(pError, kErrNoInstanceOfKind);
      return false;
  }
}

bool bCopyStructureHolder(const SObjectHolder& holder, SObjectHolder* pOut) noexcept {
  if (!holder.pObject) return false;
  switch (holder.nKind) {
    case kRefStructData:
    case kHolderStructure: break;
    case kHolderStructureInstance: static_cast<CStructInstance*>(holder.pObject)->AddRef(); break;
    case kHolderStructureReference: static_cast<CStructRef*>(holder.pObject)->AddRef(); break;
    default: return false;
  }
  *pOut = holder;
  return true;
}

bool bHoldsStructure(const SObjectHolder& holder) noexcept {
  const uint32_t nKind = holder.nKind;
  return holder.pObject && (nKind == kRefStructData || nKind == kHolderStructure ||
                            nKind == kHolderStructureInstance || nKind == kHolderStructureReference);
}

IVariable* pStructureMember(const SObjectHolder& holder, const char16_t* pszName, CExecContext* pContext,
                            CXError* pError) noexcept {
  if (!pszName) pszName = u"";
  if (holder.nKind == kHolderStructureReference) {
    // Through the reference's slot, whose accessor keeps the reference.
    CStackEntry slot{};
    static_cast<CStructRef*>(holder.pObject)->StoreInStackEntry(&slot);
    IVariable* pMember = nullptr;
    slot.nGetMemberAccessor(pszName, 1, &pMember, pContext, pError);
    slot.Clear(pContext);
    return pMember;
  }
  // Kinds 1, 11 and 12 are the record kinds of the data and of the counted
  // structure; the member's keeper takes its own count of a structure.
  static_assert(uint32_t(kHolderStructure) == kRefRecordData && uint32_t(kHolderStructureInstance) == kRefStructure);
  const CObjectRef record{holder.nKind, holder.pObject, static_cast<CClassDescription*>(holder.pInterface),
                          static_cast<CMemberTable*>(holder.pClassView)};
  CNameKey key;
  key.source = pszName;
  UpdateNameKey(key);
  return pGetMemberVariable(record, key, pError, true);
}

bool bStructureHolderToSlot(const SObjectHolder& holder, CStackEntry* pOut, CXError* pError) noexcept {
  switch (holder.nKind) {
    case kRefStructData:
    case kHolderStructure:
      // In place, as an inline structure's variable pushes it.
      pOut->SetEmpty();
      pOut->m_type.SetCode(kVtStructure);
      pOut->m_type.SetDescription(static_cast<CClassDescription*>(holder.pInterface));
      pOut->Put(holder.pObject);
      pOut->m_nOwns = 1;
      return true;
    case kHolderStructureInstance: {
      auto* pStructure = static_cast<CStructInstance*>(holder.pObject);
      CStructRef* pReference = CStructRef::pFind(pStructure->pData(), pStructure->pDescription());
      if (!pReference) {
        SetVmError(pError, kErrNoMemory);
        return false;
      }
      pReference->StoreInStackEntry(pOut);
      pReference->Release(nullptr);
      return true;
    }
    case kHolderStructureReference: static_cast<CStructRef*>(holder.pObject)->StoreInStackEntry(pOut); return true;
    default: return false;
  }
}

namespace {

// The holder filled by the variable; structure data is held through a
// counted reference on its block when bKept says an object keeps it.
bool bFillHolder(IVariable* pVariable, bool bKept, SObjectHolder* pOut, CExecContext* pContext,
                 CXError* pError) noexcept {
  if (!pVariable->bToCurrentObject(pOut, pContext, pError)) return false;
  const bool bData = pOut->nKind == kHolderStructure || pOut->nKind == kRefStructData;
  if (!bData || !bKept) return true;
  if (bHoldDataByReference(pOut, pError)) return true;
  *pOut = SObjectHolder{};
  return false;
}

}  // namespace

bool bVariableToObjectHolder(IVariable* pVariable, SObjectHolder* pOut, CExecContext* pContext,
                             CXError* pError) noexcept {
  return bFillHolder(pVariable, bDataInKeptObject(pVariable), pOut, pContext, pError);
}

bool bVariableToCurrentObject(CExecContext* p, IVariable* pVariable) noexcept {
  ReleaseObjectHolder(p->m_CurrentObject, p);
  return bVariableToObjectHolder(pVariable, &p->m_CurrentObject, p, &p->m_clError);
}

bool bKeptElementToCurrentObject(CExecContext* p, IVariable* pElement) noexcept {
  ReleaseObjectHolder(p->m_CurrentObject, p);
  return bFillHolder(pElement, true, &p->m_CurrentObject, p, &p->m_clError);
}
