#include "vm/variables/arrays/ArrayElementObjects.h"

#include <new>
#include <optional>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

uint16_t nBaseCode(const CValueType& type) { return type.nCode() & 0xfeff; }

// A reference object on what an element held when it was made, with the
// counts of an object reference (both counts of a class instance, a
// duplicated automation handle): it stays valid when the element changes.
class CHeldObjectRef : public CVariableObject, public CElementDefaults {
 public:
  CHeldObjectRef(int32_t nKind, int32_t nElementKind, const CValueType& type, const CObjectRef& ref) noexcept
      : m_nKind(nKind), m_nElementKind(nElementKind) {
    m_type.Assign(type);
    CObjectRef::Copy(m_ref, ref);
  }

  // IVariable.
  int32_t nGetKind() noexcept override { return m_nKind; }
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  const CValueType* pGetValueTypeRecord() noexcept override { return &m_type; }
  void GetValueType(CValueType* pOut, CExecContext*) noexcept override { pOut->Assign(m_type); }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return m_type.nCode(); }
  void* pGetHeldObject() noexcept override { return m_ref.pObject; }
  bool bIsNull(bool* pOut, CExecContext*, CXError*) noexcept override {
    *pOut = m_ref.pObject == nullptr;
    return true;
  }
  IElement* pGetElement() noexcept override {
    AddRef();
    return this;
  }
  void DeleteThis(bool) noexcept override { delete this; }

  // IElement.
  IElement* pGetValueElement() noexcept override { return pGetElement(); }
  int32_t nGetElementKind() noexcept override { return m_nElementKind; }
  IVariable* piGetVariable() noexcept override {
    AddRef();
    return this;
  }

 protected:
  virtual ~CHeldObjectRef() {
    m_ref.Release(nullptr);
    m_type.Release();
  }

  CObjectRef m_ref;
  CValueType m_type;

 private:
  int32_t m_nKind;
  int32_t m_nElementKind;
};

// The class instance of an element (37, 4133 by the object slot; 111, 4207
// by the instance pointer): values, assignments and members are those of the
// instance, which must be usable (error 2401 null, 2402 destroyed).
class CInstanceRef final : public CHeldObjectRef {
 public:
  CInstanceRef(const CValueType& type, const CObjectRef& ref) noexcept
      : CHeldObjectRef(kVariableKindInstanceRef, kElementKindInstance, type, ref) {}

  // A type-37 value of the instance seen through the element's node (null for none).
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    SetInstanceEntry(pOut, pInstance(), m_ref.pMemberTable);
    return true;
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override {
    CInstance* pUsed = pUsable(pError);
    return pUsed && pUsed->bSetPropriete(source, pContext, pError, nFlags);
  }
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override {
    CInstance* pUsed = pUsable(pError);
    return pUsed ? pUsed->pGetSubElement(member, pContext, pError) : nullptr;
  }
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    CInstance* pUsed = pUsable(pError);
    return pUsed ? pUsed->pFindMember(pszName, pContext, pError) : nullptr;
  }
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                    CXError* pError) noexcept override {
    CInstance* pUsed = pUsable(pError);
    return pUsed ? pUsed->pGetMemberByDescriptor(pDescriptor, pContext, pError) : nullptr;
  }
  void* pQuery89(void* pKey, void* pB, CXError* pError) noexcept override {
    CInstance* pUsed = pUsable(pError);
    return pUsed ? pUsed->pQuery89(pKey, pB, pError) : nullptr;
  }
  CInstance* pGetObject() noexcept override { return pInstance(); }
  void* pGetObjectRef(CExecContext*, void*) noexcept override {
    if (pInstance()) pInstance()->AddRef();
    return pInstance();
  }

 private:
  CInstance* pInstance() const noexcept { return static_cast<CInstance*>(m_ref.pObject); }
  CInstance* pUsable(CXError* pError) const noexcept {
    const char16_t* pszClass = pszDescriptionName(m_ref.pDescription);
    return CInstance::nCheckValid(pInstance(), 0, pszClass, pError) == kInstanceUsable ? pInstance() : nullptr;
  }
};

// The automation object of an element (72, 4168), read as the element's
// value from the reference's own handle.
class CAutomationRef final : public CHeldObjectRef {
 public:
  CAutomationRef(const CValueType& type, const CObjectRef& ref) noexcept
      : CHeldObjectRef(kVariableKindObjectRef, kElementKindVariable, type, ref) {}

  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept override {
    return bReadFromStorage(pOut, &m_ref.pObject, m_type, nullptr, pContext, pError);
  }
};

template <class Ref>
Ref* pNewRef(const CValueType& type, const CObjectRef& ref, CXError* pError) {
  Ref* pRef = new (std::nothrow) Ref(type, ref);
  if (!pRef) SetVmError(pError, kErrArrayNoMemory);
  return pRef;
}

CInstanceRef* pNewInstanceRef(const CValueType& type, CInstance* pInstance, CMemberTable* pNode, CXError* pError) {
  CObjectRef ref;
  ref.SetInstance(pInstance, pNode, kRefModeNone);  // the reference object takes its own counts
  return pNewRef<CInstanceRef>(type, ref, pError);
}

CInstanceRef* pSlotRef(const CValueType& type, uint8_t* pElement, CXError* pError) {
  const CObjectSlot slot(pElement);
  return pNewInstanceRef(type, slot.pInstance(), slot.pNode(), pError);
}

CAutomationRef* pNewAutomationRef(const CValueType& type, uint8_t* pElement, CXError* pError) {
  CObjectRef ref;
  ref.nKind = kRefAutomation;
  ref.pObject = LoadStorage<void*>(pElement);
  return pNewRef<CAutomationRef>(type, ref, pError);
}

// The element's own reference (found or made): it follows the element when rows move.
CStructRef* pInlineStructure(const CValueType& type, uint8_t* pElement, CXError* pError) {
  CStructRef* pReference = CStructRef::pFind(pElement, static_cast<CMemberScope*>(type.pDescription()));
  if (!pReference) SetVmError(pError, kErrArrayNoMemory);
  return pReference;
}

// The structure an element of type 4132 holds, when it has its block.
CStructInstance* pUsableStructure(uint8_t* pElement) {
  auto* pStructure = LoadStorage<CStructInstance*>(pElement);
  return pStructure && pStructure->pData() ? pStructure : nullptr;
}

// The reference of the block of the structure an element holds.
CStructRef* pHeldStructure(CStructInstance* pStructure, CXError* pError) {
  CStructRef* pReference = CStructRef::pFind(pStructure->pData(), pStructure->pDescription());
  if (!pReference) SetVmError(pError, kErrArrayNoMemory);
  return pReference;
}

CVariable* pPlainVariable(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError) {
  CVariable* pVariable = pAllocVariable(type, pElement, pOwner, 0);
  if (!pVariable) SetVmError(pError, kErrArrayNoMemory);
  return pVariable;
}

// A plain variable of the same type, re-aimed at the element, with one more
// reference; null when the object cannot be reused.
IElement* pReaimed(IElement* pReusable, const CValueType& type, uint8_t* pElement, void* pOwner) {
  if (!pReusable || pReusable->nGetElementKind() != kElementKindVariable) return nullptr;
  IVariable* pObject = pReusable->piGetVariable();  // the reference handed back
  if (!pObject) return nullptr;
  auto* pVariable = pObject->nGetKind() == kVariableKindPlain ? static_cast<CVariable*>(pObject) : nullptr;
  if (!pVariable || pVariable->bIsProperty() || !pVariable->m_type.bEqual(type)) {
    pObject->Release();
    return nullptr;
  }
  pVariable->m_pStorage = pElement;
  pVariable->m_pOwner = pOwner;
  return pVariable;
}

// The reference objects that both element views give: an inline
// structure's, a class instance slot's, an automation value's and a held
// structure's (null with the error set when one cannot be made); no answer
// for the other elements.
template <class TView>
std::optional<TView*> FoundReference(const CValueType& type, uint8_t* pElement, CXError* pError) {
  switch (nBaseCode(type)) {
    case kVtStructure: return pInlineStructure(type, pElement, pError);
    case kVtClassInstance: case kVtClassReference: return pSlotRef(type, pElement, pError);
    case kVtAutomation: case kVtAutomationVariant: return pNewAutomationRef(type, pElement, pError);
    case kVtDynamicStructure:
      if (auto* pStructure = pUsableStructure(pElement)) return pHeldStructure(pStructure, pError);
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

// Elements whose pointer is null (no array, structure or instance yet) get a
// plain variable on their storage, through which they can be given one.
IVariable* pElementVariable(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError) noexcept {
  if (const auto found = FoundReference<IVariable>(type, pElement, pError)) return *found;
  switch (nBaseCode(type)) {
    case kVtDynamicArray:
      if (auto* pArray = LoadStorage<CArray*>(pElement)) {
        pArray->AddRef();
        return pArray;
      }
      break;
    case kVtNamedType: case kVtNamedTypeVariant:
      if (CInstance* pInstance = pCellInstance(pElement)) {
        pInstance->AddRef();
        return pInstance;
      }
      break;
    default:
      break;
  }
  return pPlainVariable(type, pElement, pOwner, pError);
}

// The same objects as pElementVariable, but a class instance pointed to
// (which offers no element interface of its own) comes as a reference object.
IElement* pElementObjectOfType(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError,
                               IElement* pReusable) noexcept {
  if (const auto found = FoundReference<IElement>(type, pElement, pError)) return *found;
  switch (nBaseCode(type)) {
    case kVtDynamicArray:
      if (auto* pArray = LoadStorage<CArray*>(pElement)) return pArray->pGetElement();
      break;
    case kVtNamedType: case kVtNamedTypeVariant:
      if (CInstance* pInstance = pCellInstance(pElement)) return pNewInstanceRef(type, pInstance, nullptr, pError);
      break;
    case kVtDynamicStructure:  // no structure yet: a new plain variable, never a reused one
      break;
    default:
      if (IElement* pReused = pReaimed(pReusable, type, pElement, pOwner)) return pReused;
      break;
  }
  return pPlainVariable(type, pElement, pOwner, pError);
}

IElement* pElementObject(CArray& array, uint8_t* pElement, CExecContext*, CXError* pError,
                         IElement* pReusable) noexcept {
  return pElementObjectOfType(array.ElementType(), pElement, &array, pError, pReusable);
}
