#include "vm/variables/signals/VmTypeClasses.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/instances/ValueHoldingClass.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/Signal.h"
#include "vm/variables/signals/VmObjectTypes.h"
#include "vm/variables/signals/VmTypeInstance.h"

namespace {

constexpr size_t kTypeSlots = kVmTypeSlots;

// The handles the registrations handed back, by type index. A handle is
// only compared with the type a declaration names.
std::array<std::atomic<CComponentType*>, kTypeSlots> gHandles{};
// The call entries of the callable types, by type index.
std::array<std::atomic<const SOverloadEntry*>, kTypeSlots> gCallEntries{};

class CObjectClass;

// The implementation of an instance: it holds the object with one count.
class CObjectImplementation final : public CHeldObjectImplementation {
 public:
  CObjectImplementation(CObjectClass& owner, CVmTypeInstance& object) noexcept : m_owner(owner), m_object(object) {}
  CVmTypeInstance& Object() const noexcept { return m_object; }

  void Release() noexcept override {
    if (bReleaseLast()) delete this;
  }
  IImplementationClass* pClass() noexcept override;
  IElement* pElement() noexcept override { return m_object.pGetValueElement(); }

 private:
  ~CObjectImplementation() { m_object.Release(); }

  CObjectClass& m_owner;
  CVmTypeInstance& m_object;
};

// The class of one type: its instances read as their object and take the
// content of another object of the type.
class CObjectClass final : public CValueHoldingClass {
 public:
  bool bReadValue(CInstance* pInstance, CStackEntry* pOut, CExecContext*, CXError* pError) noexcept override {
    CVmTypeInstance* pObject = pObjectOrError(pInstance, pError);
    if (pObject) pObject->PutInSlot(pOut);
    return pObject != nullptr;
  }
  bool bWriteValue(CInstance* pInstance, const CStackEntry& value, CExecContext*, CXError* pError) noexcept override;
  CClassDescription* pDescription() noexcept override { return m_pDescription; }
  CInstance* pNewCopyOf(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept override;
  // The object's own reset; a type without one is refused.
  bool bResetHeld(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept override {
    CVmTypeInstance* pObject = pObjectOrError(pInstance, pError);
    if (!pObject) return false;
    return pObject->bReset() || CValueHoldingClass::bResetHeld(pInstance, pContext, pError);
  }

  // Builds the description; false without memory.
  bool bBuild(int32_t nTypeIndex, std::u16string name, PFN_CreateVmObject pfnCreate) noexcept;
  // A new instance wrapping a new object; null without memory.
  CInstance* pNewInstance() noexcept;
  CClassDescription* m_pDescription = nullptr;

 private:
  CVmTypeInstance* pObjectOf(CInstance* pInstance) noexcept {
    IInstanceImplementation* pImplementation = pInstance ? pInstance->pImplementation() : nullptr;
    if (!pImplementation || pImplementation->pClass() != this) return nullptr;
    return &static_cast<CObjectImplementation*>(pImplementation)->Object();
  }
  // Error 1198 naming the class when the instance wraps no object.
  CVmTypeInstance* pObjectOrError(CInstance* pInstance, CXError* pError) noexcept {
    CVmTypeInstance* pObject = pObjectOf(pInstance);
    if (!pObject) SetVmError(pError, kErrElementNotUsable, pszClassNameOf(pInstance));
    return pObject;
  }

  PFN_CreateVmObject m_pfnCreate = nullptr;
};

IImplementationClass* CObjectImplementation::pClass() noexcept { return &m_owner; }

// A signal refuses the copy with its own error; another object of the
// type lends its content, anything else is refused (3303).
bool CObjectClass::bWriteValue(CInstance* pInstance, const CStackEntry& value, CExecContext*,
                               CXError* pError) noexcept {
  CVmTypeInstance* pObject = pObjectOrError(pInstance, pError);
  if (!pObject) return false;
  IElement* pElement = CVmTypeInstance::pElementOfSlot(value);
  auto* pSource = pElement ? static_cast<IObjectBase*>(pElement->pQuery11()) : nullptr;
  if (auto* pSignal = dynamic_cast<CSignalInstance*>(pObject)) return pSignal->bCopyFrom(pSource, pError);
  if (pSource && pSource->pGetStaticTypeInfo() == pObject->pGetStaticTypeInfo() && pObject->bCopyContent(pSource))
    return true;
  SetVmError(pError, kErrAssignNotAccepted, pszClassNameOf(pInstance));
  return false;
}

bool CObjectClass::bBuild(int32_t nTypeIndex, std::u16string name, PFN_CreateVmObject pfnCreate) noexcept {
  try {
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(std::move(name));
    d->m_nOwnerComponent = 0;
    d->m_nTypeIndex = nTypeIndex;
    d->m_pComponentClass = this;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    m_pfnCreate = pfnCreate;
    m_pDescription = d;
    return true;
  } catch (...) {
    return false;
  }
}

// The classes, made on first need and kept for the process.
std::mutex gBuildLock;
std::array<CObjectClass, kTypeSlots> gClasses;

// The type's first name, else the last part of its descriptor.
std::u16string TypeName(const CComponentType& type) {
  if (!type.name.empty()) return type.name;
  return type.descriptor.substr(type.descriptor.rfind(u':') + 1);
}

CClassDescription* pObjectClassFor(int32_t nTypeIndex, const CValueType& type, const CComponentType& named) noexcept {
  std::lock_guard<std::mutex> hold(gBuildLock);
  CObjectClass& made = gClasses[size_t(nTypeIndex)];
  try {
    if (!made.m_pDescription && !made.bBuild(nTypeIndex, TypeName(named), pVmObjectCreator(type))) return nullptr;
  } catch (...) {
    return nullptr;
  }
  return made.m_pDescription;
}

CObjectClass* pObjectClassOf(const CClassDescription* pClass) noexcept {
  std::lock_guard<std::mutex> hold(gBuildLock);
  for (CObjectClass& made : gClasses)
    if (made.m_pDescription && made.m_pDescription == pClass) return &made;
  return nullptr;
}

// An instance standing for a new tree root.
CInstance* pNewVariantInstance(CExecContext* pContext, CXError* pError) noexcept {
  IVariantHost* pHost = pVariantHost();
  CVariantMember* pRoot = pHost ? CVariantMember::pNewRoot() : nullptr;
  CInstance* pInstance = pRoot ? pHost->pInstanceForNode(*pRoot, pContext, pError) : nullptr;
  if (pRoot) pRoot->Release();
  return pInstance;
}

CInstance* CObjectClass::pNewInstance() noexcept {
  IObjectBase* pMade = m_pfnCreate ? m_pfnCreate(nullptr) : nullptr;
  auto* pObject = dynamic_cast<CVmTypeInstance*>(pMade);
  if (!pObject) {
    if (pMade) pMade->Release();
    return nullptr;
  }
  auto* pImplementation = new (std::nothrow) CObjectImplementation(*this, *pObject);
  if (!pImplementation) {
    pObject->Release();
    return nullptr;
  }
  CInstance* pInstance = CInstance::pCreateFor(m_pDescription, pImplementation);
  pImplementation->Release();
  return pInstance;
}

// A new object of the type takes the source's content as an assignment
// gives it (a signal refuses).
CInstance* CObjectClass::pNewCopyOf(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept {
  if (!pObjectOrError(pSource, pError)) return nullptr;
  CInstance* pCopy = pNewInstance();
  if (!pCopy) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  if (bCopyInto(pCopy, pSource, pContext, pError)) return pCopy;
  CInstance::Release(pCopy, 0, nullptr, pContext);
  return nullptr;
}

}  // namespace

void RegisterVmTypeClass(CTypeEntry* pEntry) noexcept {
  const int32_t nTypeIndex = pEntry ? nVmObjectTypeIndex(pEntry->valueType) : -1;
  if (nTypeIndex >= 0 && size_t(nTypeIndex) < kTypeSlots)
    gHandles[size_t(nTypeIndex)].store(pEntry->pDescription(), std::memory_order_release);
}

void RegisterCallableVmTypeClass(CTypeEntry* pEntry, const SOverloadEntry* pCallEntry) noexcept {
  RegisterVmTypeClass(pEntry);
  const int32_t nTypeIndex = pEntry ? nVmObjectTypeIndex(pEntry->valueType) : -1;
  if (nTypeIndex >= 0 && size_t(nTypeIndex) < kTypeSlots)
    gCallEntries[size_t(nTypeIndex)].store(pCallEntry, std::memory_order_release);
}

const SOverloadEntry* pVmTypeCallEntry(const CClassDescription* pClass) noexcept {
  if (!pObjectClassOf(pClass)) return nullptr;
  return gCallEntries[size_t(pClass->m_nTypeIndex)].load(std::memory_order_acquire);
}

CClassDescription* pVmTypeClass(const CValueType& type) noexcept {
  const int32_t nTypeIndex = nVmObjectTypeIndex(type);
  const CComponentType* pType = pComponentTypeOf(type);
  if (nTypeIndex < 0 || !pType || gHandles[size_t(nTypeIndex)].load(std::memory_order_acquire) != pType)
    return nullptr;
  if (nTypeIndex == kVariantMemberClass.nTypeIndex) return pVariantMemberClass();
  return pObjectClassFor(nTypeIndex, type, *pType);
}

CInstance* pNewVmTypeInstance(CClassDescription* pClass, CExecContext* pContext, CXError* pError) noexcept {
  CObjectClass* pOwner = pObjectClassOf(pClass);
  CInstance* pInstance = pOwner ? pOwner->pNewInstance()
                         : pClass && pClass == pVariantMemberClass() ? pNewVariantInstance(pContext, pError)
                                                                     : nullptr;
  if (!pInstance && pError && !pError->bIsError()) SetVmError(pError, kErrNoMemory);
  return pInstance;
}

uintptr_t nVmTypeMethodHandler(CClassDescription* pClass, const char16_t* pszName,
                               CLanguageDictionary* pDictionary) noexcept {
  // A type index out of the slots (every compiled class's) has no handler:
  // answered before the search of the machine's classes under their lock.
  const size_t nTypeIndex = pClass ? size_t(pClass->m_nTypeIndex) : kTypeSlots;
  if (nTypeIndex >= kTypeSlots || !pszName || (!pObjectClassOf(pClass) && pClass != pVariantMemberClass())) return 0;
  CComponentType* pType = gHandles[nTypeIndex].load(std::memory_order_acquire);
  if (!pType) return 0;
  CNameKey key;
  key.source = pszName;
  UpdateNameKey(key);
  const CComponentOperationEntry* pEntry = pFindNamedItem(SComponentContext{pDictionary}, *pType, key);
  const SOperationMemberRecord* pRecord = pEntry ? pOperationRecord(*pEntry) : nullptr;
  return pRecord ? pRecord->handler : 0;
}
