// Assignment rules of the codes that hold objects: class instances and
// their slots (37, 4133, 16421), structures by reference (4132), named-type
// objects (111, 4207), the objects of other parts held by pointer (53-55,
// 58, 64, 70, 82, 4128), automation objects (72, 4168), referenced variables
// (138), enumeration and combination values (135, 136), procedure values
// (61) and queues, stacks and lists (113).
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/TextCompare.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/instances/InstanceMembers.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/values/ObjectText.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/procedures/ProcedureList.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/variables/model/AssignmentRules.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t {
  kErrStructureNotAssignable = 1047,
  kErrInstanceNotAssignable = 2407,
  kErrNotOfTheClass = 3303,
};

const CClassDescription* pDeclaredClass(const CVariable& v) noexcept {
  return static_cast<const CClassDescription*>(static_cast<CMemberScope*>(v.m_type.pDescription()));
}

bool bRefuse(CXError* pError, uint32_t nError, const char16_t* pszName) noexcept {
  SetVmError(pError, nError, pszName);
  return false;
}

bool bRefuseType(const SAssignment& a) noexcept {
  SetVmErrorWithTypeName(a.pError, kErrNotAssignableType, nullptr, a.source.m_type);
  return false;
}

template <class T>
T* pHeldAt(const CVariable& v) noexcept {
  return LoadStorage<T*>(v.m_pStorage);
}

// The storage of 37 is an object slot whose instance takes the value: an
// instance of a compatible class is copied in, a list fills the members;
// with the copy option (set for any other value) the class's conversion
// has the last word.
bool bCopyIntoHeldInstance(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  CObjectSlot slot(v.m_pStorage);
  CInstance* pHeld = slot.pInstance();
  if (CInstance::nCheckValid(pHeld, 0, pszDescriptionName(v.m_type), a.pError) != kInstanceUsable) return false;
  uint32_t nOptions = a.nOptions;
  if (LowType(a.source.nKind()) == kVtClassInstance) {
    CMemberTable* pSourceNode = nullptr;
    CInstance* pSource = pEntryInstance(a.source, &pSourceNode);
    if (!pSource) return bRefuse(a.pError, kErrNoSourceObject, pszDescriptionName(v.m_type));
    const int32_t nCopy = nCheckAndCopy(pHeld, slot.pNode(), pSource, pSourceNode, a.pContext, a.pError, nullptr);
    if (nCopy != kCopyClassesDiffer) return nCopy == kCopyDone;
  } else if (bIsList(a.source) && pHeld->pDescription()) {
    CClassDescription* pClass = pHeld->pDescription();
    return bAssignStructureList(pClass, pHeld->pDataBase() + pClass->nDataDisplacement(), a.source, a.pContext,
                                a.pError);
  } else {
    nOptions |= kAssignByCopy;
  }
  // The class's own conversion of the value.
  CXError conversion;
  if ((nOptions & kAssignByCopy) &&
      bAssignToInstance(pHeld, nullptr, nullptr, a.source, a.pContext, &conversion, kAssignByCopy))
    return true;
  if ((nOptions & kAssignByCopy) || (a.pError && !a.pError->bIsError()))
    SetVmError(a.pError, kErrInstanceNotAssignable, pszDescriptionName(v.m_type));
  return false;
}

}  // namespace

// Null empties the slot; a value taken makes the instance a constructed one.
bool bAssignClassInstance(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  if (bIsNullSource(a.source)) {
    LetDeclaredInstanceGo(v);
    return CObjectSlot(v.m_pStorage).bAssign(pDeclaredClass(v), nullptr, nullptr, a.pContext, a.pError);
  }
  if (!bCopyIntoHeldInstance(a)) return false;
  MarkConstructed(v);
  return true;
}

// 4133 (checked against the declared class) and 16421 (any class) store the
// source's instance in the slot.
bool bAssignObjectSlot(const SAssignment& a, bool bChecked) noexcept {
  CVariable& v = a.variable;
  CObjectSlot slot(v.m_pStorage);
  // The owner link names the instance that keeps the slot: the slot's
  // composition records it, and the old instance leaves it. An association
  // takes the identifier of the owner of the running context's calls.
  COwnerHolder owner(pOwnerInstance(v), a.pContext ? a.pContext->m_callOwner.nAssociationId() : 0);
  IInstanceHolder* pHolder = owner.pOwnerInstance() || owner.nAssociationId() ? &owner : nullptr;
  CMemberTable* pNode = nullptr;
  CInstance* pSource = nullptr;
  if (!bIsNullSource(a.source)) {
    if (LowType(a.source.nKind()) != kVtClassInstance)
      return bRefuse(a.pError, kErrInstanceNotAssignable, pszDescriptionName(v.m_type));
    pSource = pEntryInstance(a.source, &pNode);
  }
  const bool bDone = bChecked ? slot.bAssign(pDeclaredClass(v), pNode, pSource, a.pContext, a.pError, pHolder)
                              : slot.bAssignUnchecked(pSource, pNode, a.pContext, pHolder);
  // A class variable held by value that shares another's instance lets it
  // go with its destructor.
  if (bDone && pSource) MarkConstructed(v);
  return bDone;
}

// 4132 holds a counted structure: a structure of the same class gives the
// variable a structure of its own with the same members; null, or a 4132
// value that holds no structure (read from an empty one), clears.
bool bAssignStructureReference(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  const uint16_t nCode = a.source.nKind();
  CStructInstance* pNew = nullptr;
  const bool bNoStructure = nCode == kVtDynamicStructure && !a.source.pPointer();
  if (!bIsNullSource(a.source) && !bNoStructure) {
    auto* pClass = static_cast<CMemberScope*>(v.m_type.pDescription());
    if (!bSameDescriptionName(a.source.m_type.pDescription(), pClass))
      return bRefuse(a.pError, kErrStructureNotAssignable, pszDescriptionName(v.m_type));
    // The entry gives the structure's data: inline (36) or through its
    // structure reference (4132); the variable keeps a copy of its own.
    const uint8_t* pData = nullptr;
    if (nCode == kVtDynamicStructure) {
      auto* pReference = static_cast<CStructRef*>(a.source.pPointer());
      pData = pReference ? pReference->pData() : nullptr;
    } else if (nCode == kVtStructure) {
      pData = static_cast<const uint8_t*>(pStructureSlotData(a.source));
    }
    if (pData) {
      auto* pDescription = static_cast<CClassDescription*>(pClass);
      pNew = CStructInstance::pNew(pDescription);
      if (!pNew || !bInitStructure(pClass, pNew->pData(), v.m_name.pszGet(), a.pContext, a.pError) ||
          !bCopyStructure(pClass, pNew->pData(), pData, a.pContext, a.pError)) {
        if (pNew) ReleaseStructureInstance(pNew, a.pContext);
        return false;
      }
    } else if (nCode != kVtDynamicStructure) {
      return bRefuse(a.pError, kErrStructureNotAssignable, pszDescriptionName(v.m_type));
    }
  }
  FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
  StoreStorage(v.m_pStorage, pNew);
  return true;
}

// 111 holds an object that takes the value itself; a null source, or an
// object reference without object, empties the variable. An empty one (an
// array's element starts empty) given an object first gets an object of its
// own type, as a declared variable does, so that it holds a copy.
bool bAssignNamedType(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  auto* pCell = static_cast<uint8_t*>(v.m_pStorage);
  const bool bInstanceSource = a.source.nKind() == CInstance::kInstanceTypeCode;
  if (bIsNullSource(a.source) || (bInstanceSource && !a.source.pPointer()))
    return bSetInstanceRef(pCell, nullptr, a.pContext);
  if (!pCellInstance(pCell) && bInstanceSource && !bGiveDeclaredInstance(v, a.pContext, a.pError)) return false;
  CInstance* pHeld = pCellInstance(pCell);
  if (CInstance::nCheckObjectValid(pHeld, 0, v.m_name.pszGet(), a.pError) != kInstanceUsable) return false;
  return bAssignToInstance(pHeld, pCell, v.m_pOwner, a.source, a.pContext, a.pError, a.nOptions);
}

namespace {

// The object of a source whose value is one (code 111): an object
// reference, or a value object or a variable of that code (the element a
// component's collection hands out, a declared variable). False for any
// other source.
bool bObjectSource(const SAssignment& a, CInstance** ppSource) noexcept {
  if (a.source.nKind() == CInstance::kInstanceTypeCode) {
    *ppSource = pEntryInstance(a.source);
    return true;
  }
  IVariable* pObject = a.source.pValueObjectOrNull();
  if (!pObject) pObject = a.source.pReferencedObjectOrNull();
  if (!pObject || pObject->nGetTypeCode(a.pContext) != CInstance::kInstanceTypeCode) return false;
  *ppSource = pObject->pGetObject();
  return true;
}

}  // namespace

// 4207 refers to an object of its class: an object of that class is
// taken, null clears, any other value is converted into the object held.
bool bAssignNamedTypeReference(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  auto* pCell = static_cast<uint8_t*>(v.m_pStorage);
  if (bIsNullSource(a.source)) return bSetInstanceRef(pCell, nullptr, a.pContext);
  if (CInstance* pSource = nullptr; bObjectSource(a, &pSource)) {
    INamedType* pNamed = v.m_type.pNamedType();
    const CClassDescription* pClass = pSource ? pSource->pDescription() : nullptr;
    const bool bOfTheClass = !pNamed || !pSource ||
                             (pClass && (nCompareText(pClass->Name().c_str(), pNamed->pszName(0), 3) == 0 ||
                                         nCompareText(pClass->Name().c_str(), pNamed->pszName(1), 3) == 0));
    if (!bOfTheClass) return bRefuse(a.pError, kErrNotOfTheClass, pNamed->pszName(0));
    return bSetInstanceRef(pCell, pSource, a.pContext);
  }
  CInstance* pHeld = pCellInstance(pCell);
  if (CInstance::nCheckObjectValid(pHeld, 0, v.m_name.pszGet(), a.pError) != kInstanceUsable) return false;
  return bAssignToInstance(pHeld, pCell, v.m_pOwner, a.source, a.pContext, a.pError, a.nOptions);
}

// 53-55, 70 take an object of their own code; 4128 a native object (32).
bool bAssignHeldObject(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  const uint16_t nCode = v.m_type.nCode() & kTypeCompareMask;
  const uint16_t nAccepted = nCode == kCodeNativeObjectRef ? uint16_t(kCodeNativeObject) : nCode;
  if (bIsNullSource(a.source) && nCode == kCodeNativeObjectRef) {
    FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
    return true;
  }
  if (a.source.nKind() != nAccepted) return bRefuseType(a);
  return bCopyStorage(v.m_pStorage, a.source.pValue(), v.m_type, 0, v.m_name.pszGet(), a.pContext, a.pError);
}

// 58, 64 and 82: the collection's element that the element index names.
bool bAssignCollectionElement(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  ICollectionObject* pCollection = pHeldAt<ICollectionObject>(v);
  if (!pCollection) return bRefuse(a.pError, kErrNoDescription, v.m_name.pszGet());
  const int32_t nPosition = pCollection->nPosition(v.m_nElement, a.pError);
  return nPosition != -1 && pCollection->bSetElement(nPosition, a.source, a.pContext, a.pError);
}

// 72 only takes null; 4168 takes another automation object (a duplicate),
// null, or a value the automation bridge makes an object of.
bool bAssignAutomationObject(const SAssignment& a, bool bAsVariant) noexcept {
  CVariable& v = a.variable;
  const bool bVariant = bAsVariant || (v.m_type.nCode() & kTypeCompareMask) == kVtAutomationVariant;
  if (bIsNullSource(a.source)) {
    FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
    return true;
  }
  if (!bVariant) {
    SetVmError(a.pError, a.source.nKind() == kVtAutomation ? kErrAutomationAssign : kErrNotAssignableType);
    return false;
  }
  if (LowType(a.source.nKind()) == kVtAutomation)
    return bCopyStorage(v.m_pStorage, a.source.pValue(), v.m_type, 0, v.m_name.pszGet(), a.pContext, a.pError);
  IAutomationHandles* pBridge = pAutomationHandles();
  void* pHandle = nullptr;
  const int32_t nMade = pBridge ? pBridge->nHandleFromValue(a.source, &pHandle) : 0;
  if (nMade == 2) return false;
  if (nMade != 1) return bRefuseType(a);
  FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
  StoreStorage(v.m_pStorage, pHandle);
  return true;
}

// What a variable of code 138 can refer to: a variable's reference, or an
// object on the stack that stands for a whole element (a control, not one
// of its properties).
bool bCanBeReferenced(const CStackEntry& source) noexcept {
  if (source.nKind() == kSlotVariableRef) return true;
  if (source.nKind() != kSlotValueObject) return false;
  auto* pObject = static_cast<IVariable*>(source.pPointer());
  return pObject && !pObject->bIsProperty();
}

// 138 refers to a variable: the value goes to it, or with kAssignTakeOver
// the variable refers to the source's variable from then on.
bool bAssignReferencedVariable(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  if (a.nOptions & kAssignTakeOver) {
    if (!bCanBeReferenced(a.source) && !bIsNullSource(a.source)) return bRefuseType(a);
    if (!bCopyStorage(v.m_pStorage, a.source.pValue(), v.m_type, 0, v.m_name.pszGet(), a.pContext, a.pError))
      return false;
    LoosenSelfReference(v, pHeldAt<IVariable>(v));
    return true;
  }
  IVariable* pTarget = pHeldAt<IVariable>(v);
  if (!pTarget) return bRefuse(a.pError, kErrNoDescription, v.m_name.pszGet());
  return pTarget->bSetPropriete(a.source, a.pContext, a.pError, a.nOptions);
}

// 135 and 136 hold a value of the type's set: one of the same set is
// stored, a text (or a value of another set, by its text) names one, null
// gives the set's default.
bool bAssignValueSetValue(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  const uint16_t nCode = v.m_type.nCode() & kTypeCompareMask;
  const SValueSetServices* pServices = pValueSetServices();
  auto* pStorage = static_cast<uint8_t*>(v.m_pStorage);
  if (bIsNullSource(a.source))
    return pServices && pServices->bAssignDefault && pServices->bAssignDefault(pStorage, v.m_type);
  // The integer 0 empties a combination; any other integer is no value of
  // it (not a member's name either).
  if (nCode == kTypeCombination && a.source.nKind() == kTypeInt32) {
    if (a.source.Get<int32_t>() != 0) return bRefuseType(a);
    return pServices && pServices->bAssignDefault && pServices->bAssignDefault(pStorage, v.m_type);
  }
  std::u16string text;
  if (a.source.nKind() == nCode) {
    if (a.source.m_type.pObject() == v.m_type.pObject()) {
      if (pServices && pServices->bAssignValue && pServices->bAssignValue(pStorage, v.m_type, a.source.pPointer()))
        return true;
      return bRefuseType(a);
    }
    if (nObjectText(nCode, a.source.pPointer(), &text) != 0) return bRefuseType(a);
  } else {
    CRefString converted;
    if (a.source.nToRefString(&converted, 0) != 0) return bRefuseType(a);
    text = pszOrEmpty(converted.pszGet());
  }
  if (pServices && pServices->bAssignFromText && pServices->bAssignFromText(pStorage, v.m_type, text, 0)) return true;
  return bRefuseType(a);
}

// 61 takes the procedures the value gives, in place of its own.
bool bAssignProcedureValue(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  CProcedureList* pList = pHeldAt<CProcedureList>(v);
  if (!pList) return bRefuse(a.pError, kErrNoDescription, v.m_name.pszGet());
  pList->Clear();
  return bIsNullSource(a.source) || pList->bAdd(a.source, a.pContext, a.pError);
}

namespace {

// The items of a list, written one by one into a container's new elements.
class CListItems final : public ISequenceSource {
 public:
  CListItems(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept
      : m_list(list), m_pContext(pContext), m_pError(pError) {}
  bool bHasItem() noexcept override { return m_nNext < nListItemCount(m_list); }
  bool bWriteItem(void* pStorage, const CValueType& type) noexcept override {
    const CListItem item(m_list, m_nNext, m_pContext, m_pError);
    if (!item.bFound()) {
      // A list without its block; a value that cannot be loaded has said why.
      if (m_pError && !m_pError->nCode) SetVmError(m_pError, kErrArrayListShape);
      return false;
    }
    return bAssignToStorage(*item, pStorage, type, nullptr, m_pContext, m_pError);
  }
  void Next() noexcept override { ++m_nNext; }

 private:
  const CStackEntry& m_list;
  uint32_t m_nNext = 0;
  CExecContext* m_pContext;
  CXError* m_pError;
};

// A list of typed values replaces the container's content under one lock;
// an empty list empties it.
bool bAddValueList(CSequenceContainer& container, const SAssignment& a) noexcept {
  const auto values = a.source.Get<CValueArray>();
  if (values.nCount == 0) return container.bClearLocked(a.pError);
  if (values.pElements && container.bAddItems(values.pElements, values.nCount, false, a.pContext, a.pError))
    return true;
  // A list without its block leaves no error of its own; an item that
  // cannot be loaded leaves its own.
  if (a.pError && !a.pError->nCode) SetVmError(a.pError, kErrArrayListShape);
  return false;
}

}  // namespace

// 113: a list fills the container, a container of the same type gives
// copies of its elements (error 3217 for another type), null empties it.
bool bAssignSequence(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  CSequenceContainer* pContainer = pHeldAt<CSequenceContainer>(v);
  if (!pContainer) return bRefuse(a.pError, kErrNoDescription, v.m_name.pszGet());
  if (bIsNullSource(a.source)) return pContainer->bClearLocked(a.pError);
  if (a.source.nKind() == kTypeValueArray) return bAddValueList(*pContainer, a);
  if (bIsList(a.source)) {
    CListItems items(a.source, a.pContext, a.pError);
    return pContainer->bClearLocked(a.pError) && pContainer->bFillFromSource(items);
  }
  if (a.source.nKind() != kSequenceValueCode) return bRefuseType(a);
  return bCopyStorage(v.m_pStorage, a.source.pValue(), v.m_type, 0, v.m_name.pszGet(), a.pContext, a.pError);
}

bool bShareHeld(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  void* pObject = a.source.pPointer();
  if (pObject) {
    if ((v.m_type.nCode() & kTypeCompareMask) == kVtDynamicObject) static_cast<CProcedureList*>(pObject)->AddRef();
    else static_cast<IVariable*>(pObject)->AddRef();
  }
  FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
  StoreStorage(v.m_pStorage, pObject);
  return true;
}
