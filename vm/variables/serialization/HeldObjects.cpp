/*
 * Moves objects, arrays, texts and structures in and out of raw storage slots, and answers the
 * type questions asked before such a move. Slots are plain bytes read and written through
 * LoadStorage and StoreStorage, so the counts are kept by hand: the new content is made or counted
 * first, and the old content is released afterwards. Variants take a further path through an
 * aligned copy of their bytes. The functions that can fail set the caller's error and leave the
 * slot as it was.
 */
#include "vm/variables/serialization/HeldObjects.h"

#include <cstring>
#include <new>

#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/StringObject.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

bool bUsable(const CInstance* pInstance) noexcept {
  // The null test must come first, since the flags are read through the pointer.
  return pInstance && !(pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder));
}

bool bSameName(const char16_t* pszA, const char16_t* pszB) noexcept {
  // A missing name matches nothing, not even another missing name, so a type lacking one of its
  // names cannot match by accident.
  if (!pszA || !pszB) return false;
  CNameKey a, b;
  a.source = pszA, b.source = pszB;
  // The comparison uses the keys, which are filled from the sources here; both must be updated
  // before they are read.
  UpdateNameKey(a);
  UpdateNameKey(b);
  return std::u16string_view(a.key) == std::u16string_view(b.key);
}

bool bIsOfNamedType(CMemberScope* pClass, INamedType* pType) noexcept {
  // Either of the type's two names is enough. Failing that, the bases are searched depth first,
  // each with its own bases.
  if (bSameName(pClass->Name().c_str(), pType->pszName(0)) || bSameName(pClass->Name().c_str(), pType->pszName(1)))
    return true;
  for (const SBaseLink& link : pClass->m_bases)
    if (bIsOfNamedType(link.pBase, pType)) return true;
  return false;
}

void StoreObject(uint8_t* pStorage, CInstance* pInstance) noexcept {
  // Counting the new instance before releasing the old one keeps it alive when both are the same
  // object. The slot is also rewritten before the release, so it does not point at a released
  // instance meanwhile.
  if (pInstance) pInstance->AddRef();
  CInstance* pOld = LoadStorage<CInstance*>(pStorage);
  StoreStorage(pStorage, pInstance);
  if (pOld) CInstance::Release(pOld, 0, nullptr, nullptr);
}

bool bIsVariantPlace(const SWaitingPlace& place) noexcept {
  // The mask clears bit 0x100, so a type code matches with or without that bit.
  return (place.type.nCode() & 0xfeff) == kTypeVariant;
}

CInstance* pHeldObject(const SWaitingPlace& place) noexcept {
  return bIsVariantPlace(place) ? pInstanceFromValue(CHeldTypedValue(place.pStorage).Value())
                                : LoadStorage<CInstance*>(place.pStorage);
}

namespace {

// Variant storage that was never initialised (all zero) becomes an empty value.
void InitialiseVariant(uint8_t* pStorage) {
  static constexpr uint8_t kNever[sizeof(CTypedValue)] = {};
  if (std::memcmp(pStorage, kNever, sizeof kNever) != 0) return;
  // The empty value is built in an aligned local buffer and copied out as bytes, because the
  // storage need not be aligned for a typed value. No destructor runs on the buffer: the storage
  // owns the value from then on.
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  new (held) CTypedValue();
  std::memcpy(pStorage, held, sizeof held);
}

}  // namespace

void InitialiseVariantElements(CArray* pArray) noexcept {
  // A null array or one of another element type is left alone; the byte test for zero has a
  // meaning only for variant elements.
  if (!pArray || (pArray->ElementType().nCode() & 0xfeff) != kTypeVariant) return;
  for (uint32_t i = 0; i < pArray->nCount(); ++i) InitialiseVariant(pArray->pElementAtLinear(i));
}

void StoreInVariant(uint8_t* pStorage, const CTypedValue& value) noexcept {
  // Assign works on an existing value, so all-zero storage must become an empty value first. The
  // bytes then go to an aligned buffer, are assigned there and come back; the buffer is not
  // destroyed, since the storage still owns what it holds.
  InitialiseVariant(pStorage);
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  std::memcpy(held, pStorage, sizeof held);
  reinterpret_cast<CTypedValue*>(held)->Assign(value);
  std::memcpy(pStorage, held, sizeof held);
}

bool bIsInstanceCode(uint16_t nCode) noexcept {
  nCode &= 0xfeff;
  return nCode == kVtClassInstance || nCode == kVtClassReference || nCode == kVtAnyClass;
}

bool bIsInstancePlace(const SWaitingPlace& place) noexcept { return bIsInstanceCode(place.type.nCode()); }

CClassDescription* pDeclaredClass(const SWaitingPlace& place) noexcept {
  // The code is tested before the cast, because the description is a class only for instance
  // codes.
  return bIsInstancePlace(place) ? static_cast<CClassDescription*>(place.type.pDescription()) : nullptr;
}

INamedType* pDeclaredObjectType(const SWaitingPlace& place) noexcept {
  return bIsObjectCode(place.type.nCode()) ? place.type.pNamedType() : nullptr;
}

bool bPutArrayInVariant(uint8_t* pStorage, CArray* pArray, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue value;
  if (!pArray) {
    SetBadInput(pError, u"Tableau");
    return false;
  }
  // The variant is touched only once the array is held by the local value, so a failure keeps its
  // old content.
  if (!CArray::bStoreInTypedValue(pArray, &value, pContext, pError)) return false;
  StoreInVariant(pStorage, value);
  return true;
}

bool bCompositeElementType(uint16_t nCode, CValueType* pOut) noexcept {
  // Related codes fold into one: a fixed array and code 112 both give kVtDynamicArray, with no
  // description attached.
  switch (nCode & 0xfeff) {
    case kTypeVariant:
      *pOut = CValueType(kTypeVariant, 0);
      return true;
    case kVtFixedArray: case 112: case kVtDynamicArray:
      *pOut = CValueType(kVtDynamicArray, 0);
      return true;
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      *pOut = CValueType(kVtAnyClass, 0);
      return true;
    case kVtNamedType: case kVtHiddenReference: case kVtNamedTypeVariant:
      *pOut = CValueType(kVtNamedType, 0);
      return true;
    default:
      return false;
  }
}

bool bIsObjectCode(uint16_t nCode) noexcept {
  nCode &= 0xfeff;
  return nCode == kVtNamedType || nCode == kVtHiddenReference || nCode == kVtNamedTypeVariant;
}

uint8_t* pInstanceData(CInstance* pInstance) noexcept {
  return pInstance->pDataBase() + pInstance->pDescription()->nDataDisplacement();
}

const CRefString* pWideTextOf(const CStringObject& object, CRefString* pConverted) noexcept {
  const CRefString& text = object.Text();
  // Text that is already wide is returned directly and *pConverted stays unused. The result
  // therefore lives only as long as the object or *pConverted, whichever supplied it.
  if (object.nCode() != kTypeBuffer) return &text;
  return pConverted->nAssignMultiByte(text.pszGetA(), int32_t(text.nByteLength()), 1252, 0) == 0 ? pConverted
                                                                                                 : nullptr;
}

bool bStoreNewTextObject(uint8_t* pStorage, const char16_t* pszText, uint32_t nLength, CXError* pError) noexcept {
  CStringObject* pObject = nullptr;
  if (nLength != 0) {
    CRefString shared;
    if (shared.nAssignWide(pszText, int32_t(nLength)) != 0 ||
        !(pObject = CStringObject::pCopyOf(shared, kTypeString))) {
      SetVmError(pError, kErrNoMemory);
      return false;
    }
  }
  // The old text goes only after the new object exists. A failed allocation thus keeps the old
  // text, and pszText may even point into it. A length of zero stores a null pointer.
  if (CStringObject* pOld = LoadStorage<CStringObject*>(pStorage)) pOld->Release();
  StoreStorage(pStorage, pObject);
  return true;
}

CStructInstance* pStoreNewStructure(uint8_t* pStorage, CClassDescription* pClass, CExecContext* pContext,
                                    CXError* pError) noexcept {
  CStructInstance* pNew = CStructInstance::pNew(pClass);
  if (!pNew) {
    SetBadInput(pError, u"Erreur interne");
    return nullptr;
  }
  if (!bInitStructure(pClass, pNew->pData(), pClass->Name().c_str(), pContext, pError)) {
    // A structure not initialised holds nothing its release could free.
    std::memset(pNew->pData(), 0, pClass->m_nInstanceSize);
    ReleaseStructureInstance(pNew, pContext);
    return nullptr;
  }
  // The old structure is released only after the new one is initialised. The slot takes over the
  // new structure's reference, so the returned pointer carries no count of its own.
  ReleaseStructureInstance(LoadStorage<CStructInstance*>(pStorage), pContext);
  StoreStorage(pStorage, pNew);
  return pNew;
}

namespace {

void AddFlatMembers(CMemberScope* pScope, uint32_t nOffset, std::vector<SFlatMember>& out) {
  // Offsets add up along the base links. With a base linked at 16, whose own base part takes 8
  // bytes, its member at offset 4 lands at 16 + 8 + 4 = 28.
  for (const SBaseLink& link : pScope->m_bases) AddFlatMembers(link.pBase, nOffset + link.nOffset, out);
  for (uint32_t i : SerializedMembers(pScope)) {
    const CVariableEntry& member = *pScope->m_variables[i];
    out.push_back({nOffset + pScope->m_nBasePartSize + member.nOffset, &member});
  }
}

}  // namespace

std::vector<SFlatMember> FlatMembers(CMemberScope* pScope) noexcept {
  std::vector<SFlatMember> members;
  AddFlatMembers(pScope, 0, members);
  return members;
}
