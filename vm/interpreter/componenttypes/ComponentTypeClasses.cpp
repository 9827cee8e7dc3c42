#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/componenttypes/ComponentCollections.h"
#include "vm/interpreter/componenttypes/RecordService.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/instances/ValueHoldingClass.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"
#include "vm/variables/model/ComponentTypeHooks.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/serialization/ComponentJsonForm.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using CreateObjectFn = void* (*)();
using ReleaseObjectFn = void (*)(void*);
using AssignObjectFn = bool (*)(void* pTarget, const void* pSource, SAccessRecord* pAccess, CXError* pError);

class CTypeClass;

// The implementation of an instance: it holds a count of the object until
// its last count goes. An object the type's creator made for the instance
// is then handed to the type's release routine; one a component handed
// over (an element of its collections, a function's result) may still be
// the component's, and only loses the instance's count.
class CTypeObjectImplementation final : public CHeldObjectImplementation {
 public:
  CTypeObjectImplementation(CTypeClass& owner, void* pObject, bool bMade) noexcept
      : m_owner(owner), m_pObject(pObject), m_bMade(bMade) {}
  void* pObject() const noexcept { return m_pObject; }
  void* const* ppObjectWord() const noexcept { return &m_pObject; }

  void Release() noexcept override {
    if (bReleaseLast()) delete this;
  }
  IImplementationClass* pClass() noexcept override;
  IElement* pElement() noexcept override { return nullptr; }

 private:
  ~CTypeObjectImplementation();

  CTypeClass& m_owner;
  void* m_pObject;
  bool m_bMade;
};

// The class of one component type: its instances are not values and are
// no copies of one another; an assignment goes through the type's assign
// routine; the component's native methods reach the object each wraps.
class CTypeClass final : public CValueHoldingClass, public INativeClassCalls {
 public:
  CTypeClass(CComponentType& type, CreateObjectFn pfnCreate, ReleaseObjectFn pfnRelease,
             AssignObjectFn pfnAssign) noexcept
      : m_type(type),
        m_name(type.name),
        m_component(type.component),
        m_typeIndex(type.typeIndex),
        m_pfnCreate(pfnCreate),
        m_pfnRelease(pfnRelease),
        m_pfnAssign(pfnAssign) {}
  CComponentType& Type() const noexcept { return m_type; }
  // Whether the class was made for this type: a type made later may take
  // the place and record of a dead one that was another type.
  bool bMadeFor(const CComponentType& type) const noexcept {
    return type.component == m_component && type.typeIndex == m_typeIndex && type.name == m_name;
  }

  bool bBuild(const CComponentType& type) noexcept;
  CInstance* pNewInstance(CXError* pError) noexcept { return pInstanceAround(m_pfnCreate(), true, pError); }
  // The instance takes over the object's count (the object is released
  // when no instance can be made); bMade: the type's creator made it.
  CInstance* pInstanceAround(void* pObject, bool bMade, CXError* pError) noexcept;
  // For an object the creator made, the type's release routine frees what
  // the object holds; then the count goes.
  void ReleaseObject(void* pObject, bool bMade) noexcept {
    if (!pObject) return;
    if (m_pfnRelease && bMade) m_pfnRelease(pObject);
    // Every object of a component type is a counted value interface.
    static_cast<IValueInterface*>(pObject)->Release();
  }
  void* pObjectOf(CInstance* pInstance) noexcept {
    const CTypeObjectImplementation* pImplementation = pImplementationOf(pInstance);
    return pImplementation ? pImplementation->pObject() : nullptr;
  }
  const CTypeObjectImplementation* pImplementationOf(CInstance* pInstance) noexcept {
    IInstanceImplementation* pImplementation = pInstance ? pInstance->pImplementation() : nullptr;
    if (!pImplementation || pImplementation->pClass() != this) return nullptr;
    return static_cast<CTypeObjectImplementation*>(pImplementation);
  }

  // The instance stands for its object: it reads as itself.
  bool bHoldsValue() noexcept override { return false; }
  bool bReadValue(CInstance* pInstance, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    pOut->SetObject(pInstance);
    return true;
  }
  // Another object of the type gives its value through the type's assign
  // routine; anything else, or a type without one, is refused.
  bool bWriteValue(CInstance* pInstance, const CStackEntry& value, CExecContext* pContext,
                   CXError* pError) noexcept override {
    return bAssign(pInstance, value.pGetInstance(), pContext, pError);
  }
  // The instance's object takes the value of another's.
  bool bAssign(CInstance* pInstance, CInstance* pFrom, CExecContext* pContext, CXError* pError) noexcept {
    void* pTarget = pObjectOf(pInstance);
    void* pSource = pObjectOf(pFrom);
    if (!pTarget || !pSource || !m_pfnAssign) return bRefuse(pInstance, pError);
    SAccessRecord access{nullptr, 0, pContext};
    const bool bDone = m_pfnAssign(pTarget, pSource, &access, pError);
    if (!bDone && pError && !pError->bIsError()) bRefuse(pInstance, pError);
    return bDone && !(pError && pError->bIsError());
  }
  CClassDescription* pDescription() noexcept override { return m_pDescription; }
  // A new object of the type that takes the source's value through the
  // type's assign routine (a type without one refuses).
  CInstance* pNewCopyOf(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept override {
    if (!m_pfnAssign) {
      bRefuse(pSource, pError);
      return nullptr;
    }
    CInstance* pCopy = pNewInstance(pError);
    if (pCopy && !bAssign(pCopy, pSource, pContext, pError)) {
      CInstance::Release(pCopy, 0, nullptr, pContext);
      return nullptr;
    }
    return pCopy;
  }
  void* pNativeObject(CInstance* pInstance) noexcept override { return pObjectOf(pInstance); }
  const SOverloadEntry* pCallOperator() noexcept override { return nullptr; }

 private:
  static bool bRefuse(CInstance* pInstance, CXError* pError) noexcept {
    SetVmError(pError, kErrAssignNotAccepted, pszClassNameOf(pInstance));
    return false;
  }

  CComponentType& m_type;
  std::u16string m_name;
  int32_t m_component, m_typeIndex;
  CreateObjectFn m_pfnCreate;
  ReleaseObjectFn m_pfnRelease;
  AssignObjectFn m_pfnAssign;
  CClassDescription* m_pDescription = nullptr;
  std::unique_ptr<SComponentCollections> m_pCollections;
  std::unique_ptr<CComponentJsonForm> m_pJsonForm;
};

IImplementationClass* CTypeObjectImplementation::pClass() noexcept { return &m_owner; }
CTypeObjectImplementation::~CTypeObjectImplementation() { m_owner.ReleaseObject(m_pObject, m_bMade); }

bool CTypeClass::bBuild(const CComponentType& type) noexcept {
  try {
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(type.name);
    d->m_nOwnerComponent = type.component;
    d->m_nTypeIndex = type.typeIndex;
    d->m_pComponentClass = this;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    m_pCollections = pRegisterComponentCollections(d, type);
    if (type.record && (type.record->serialize || type.record->deserialize)) {
      m_pJsonForm = std::make_unique<CComponentJsonForm>(
          pComponentTypeObject, reinterpret_cast<ObjectSerializeRoutine>(type.record->serialize),
          reinterpret_cast<ObjectSerializeRoutine>(type.record->deserialize));
      SetOwnJsonForm(d, m_pJsonForm.get());
    }
    m_pDescription = d;
    return true;
  } catch (...) {
    return false;
  }
}

CInstance* CTypeClass::pInstanceAround(void* pObject, bool bMade, CXError* pError) noexcept {
  if (!pObject) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  auto* pImplementation = new (std::nothrow) CTypeObjectImplementation(*this, pObject, bMade);
  if (!pImplementation) {
    ReleaseObject(pObject, bMade);
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  CInstance* pInstance = CInstance::pCreateFor(m_pDescription, pImplementation);
  pImplementation->Release();
  if (!pInstance) SetVmError(pError, kErrNoMemory);
  return pInstance;
}

// The first creator's handler; null when the record gives none.
CreateObjectFn pCreatorOf(const STypeRecord& record) noexcept {
  const auto* pCreators = reinterpret_cast<const SOverloadEntry*>(record.creators);
  if (!pCreators || record.creatorCount == 0) return nullptr;
  return reinterpret_cast<CreateObjectFn>(pCreators[0].handler);
}

// The classes, made on first need and kept for the process.
std::mutex gBuildLock;
// A type is known by its description and record together: a machine made
// later may register another type at the same place.
using ClassMap = std::map<std::pair<const CComponentType*, const STypeRecord*>, std::unique_ptr<CTypeClass>>;
ClassMap& gClasses = *new ClassMap;  // never destroyed: instances may outlive the statics
// Classes whose place another type took; kept, as their instances may live on.
std::vector<std::unique_ptr<CTypeClass>>& gRetired = *new std::vector<std::unique_ptr<CTypeClass>>;

CTypeClass* pTypeClassOf(const CClassDescription* pClass) noexcept {
  auto* pOwner = pClass ? dynamic_cast<CTypeClass*>(pClass->m_pComponentClass) : nullptr;
  return pOwner && pOwner->pDescription() == pClass ? pOwner : nullptr;
}

}  // namespace

CClassDescription* pComponentTypeClass(const CValueType& type) noexcept {
  CComponentType* pType = pComponentTypeOf(type);
  if (!pType || !pType->record || pType->component <= 0) return nullptr;
  std::lock_guard<std::mutex> hold(gBuildLock);
  try {
    std::unique_ptr<CTypeClass>& made = gClasses[{pType, pType->record}];
    if (made && made->bMadeFor(*pType)) return made->pDescription();
    CreateObjectFn pfnCreate = pCreatorOf(*pType->record);
    if (!pfnCreate) return nullptr;
    auto pClass = std::make_unique<CTypeClass>(*pType, pfnCreate,
                                               reinterpret_cast<ReleaseObjectFn>(pType->record->release),
                                               reinterpret_cast<AssignObjectFn>(pType->record->assign));
    if (!pClass->bBuild(*pType)) return nullptr;
    if (made) gRetired.push_back(std::move(made));
    made = std::move(pClass);
    return made->pDescription();
  } catch (...) {
    return nullptr;
  }
}

bool bIsPublishedComponentType(const CValueType& type) noexcept {
  const CComponentType* pType = pComponentTypeOf(type);
  return pType && pType->record && pType->component > 0;
}

CInstance* pNewComponentTypeInstance(CClassDescription* pClass, CXError* pError) noexcept {
  CTypeClass* pOwner = pTypeClassOf(pClass);
  if (pOwner) return pOwner->pNewInstance(pError);
  SetVmError(pError, kErrElementNotUsable, pClass ? pszDescriptionName(pClass) : u"");
  return nullptr;
}

CInstance* pComponentTypeInstanceFor(CClassDescription* pClass, void* pObject, CXError* pError) noexcept {
  CTypeClass* pOwner = pTypeClassOf(pClass);
  if (!pOwner || !pObject) {
    SetVmError(pError, kErrElementNotUsable, pClass ? pszDescriptionName(pClass) : u"");
    return nullptr;
  }
  static_cast<IValueInterface*>(pObject)->AddRef();
  return pOwner->pInstanceAround(pObject, false, pError);
}

void* pComponentTypeObject(CInstance* pInstance) noexcept {
  CTypeClass* pOwner = pInstance ? pTypeClassOf(pInstance->pDescription()) : nullptr;
  return pOwner ? pOwner->pObjectOf(pInstance) : nullptr;
}

void* const* ppComponentTypeObjectWord(CInstance* pInstance) noexcept {
  CTypeClass* pOwner = pInstance ? pTypeClassOf(pInstance->pDescription()) : nullptr;
  const CTypeObjectImplementation* pImplementation = pOwner ? pOwner->pImplementationOf(pInstance) : nullptr;
  return pImplementation ? pImplementation->ppObjectWord() : nullptr;
}

CComponentType* pComponentTypeOfInstance(CInstance* pInstance) noexcept {
  CTypeClass* pOwner = pInstance ? pTypeClassOf(pInstance->pDescription()) : nullptr;
  return pOwner ? &pOwner->Type() : nullptr;
}

CInstance* pComponentInstanceOfSlot(const CStackEntry& slot) noexcept {
  IVariable* pReferenced = slot.pReferencedObjectOrNull();
  CInstance* pInstance = pReferenced ? pReferenced->pGetObject() : slot.pGetInstance();
  return pComponentTypeObject(pInstance) ? pInstance : nullptr;
}

namespace {

// The variables make and recognise these instances through their hooks.
[[maybe_unused]] const bool gbHooksInstalled = [] {
  SComponentTypeHooks& hooks = ComponentTypeHooks();
  hooks.pClassOf = pComponentTypeClass;
  hooks.pNewInstance = pNewComponentTypeInstance;
  hooks.pObjectOf = pComponentTypeObject;
  SetInstanceValueHost(pRecordServiceHost());
  return true;
}();

}  // namespace
