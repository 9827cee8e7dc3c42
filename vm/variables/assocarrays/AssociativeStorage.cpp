/*
 * Connects associative arrays to the generic handling of value types, storage and stack slots.
 * CAssociativeDescription keeps a reference to the declared array, from which bInitAssoc makes a
 * fresh array for the storage. The functions in kAssociativeKind treat storage as owning one
 * reference and copy contents, while those in kAssociativeSlot share an array by counting
 * references. Both tables are registered for kVtArray during static initialisation.
 */
#include "vm/variables/assocarrays/AssociativeStorage.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"

CAssociativeDescription::CAssociativeDescription(CAssociativeArray* pDeclared) noexcept : m_pDeclared(pDeclared) {
  if (m_pDeclared) m_pDeclared->AddRef();
}

CAssociativeDescription::~CAssociativeDescription() {
  if (m_pDeclared) m_pDeclared->Release();
}

bool CAssociativeDescription::Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  return m_pDeclared && m_pDeclared->WriteDescription(stream, nOptions, pContext);
}

// A failed read keeps the previous declared array. The new reference is taken before the old one
// is dropped, so getting the very same array back would not free it.
bool CAssociativeDescription::bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  CAssociativeArray* pRead = CAssociativeArray::pReadDescription(stream, nOptions, pContext);
  if (!pRead) return false;
  pRead->AddRef();
  if (m_pDeclared) m_pDeclared->Release();
  m_pDeclared = pRead;
  return true;
}

IValueTypeDescription* NewTypeDescriptionHolder() noexcept {
  return new (std::nothrow) CAssociativeDescription(nullptr);
}

// Unless both sides have a declared array there is nothing to compare, and only the identical
// object is equal. pOther must be a CAssociativeDescription, as the cast does not check it.
bool CAssociativeDescription::bEqual(IValueTypeDescription* pOther) noexcept {
  auto* pOtherDescription = static_cast<CAssociativeDescription*>(pOther);
  if (!pOther || !m_pDeclared || !pOtherDescription->m_pDeclared) return pOther == this;
  return m_pDeclared->bSameDescription(*pOtherDescription->m_pDeclared);
}

const CValueType* CAssociativeDescription::pElementType() noexcept {
  return m_pDeclared ? &m_pDeclared->ElementType() : nullptr;
}

bool bMakeAssociativeType(CAssociativeArray* pDeclared, CValueType* pType) noexcept {
  // Allocated before pType is touched, so a failure leaves the value type as it was.
  auto* pDescription = new (std::nothrow) CAssociativeDescription(pDeclared);
  if (!pDescription) return false;
  pType->Release();
  pType->SetCode(kVtArray);
  pType->SetDescription(pDescription);  // takes its own reference
  pDescription->Release();
  return true;
}

CAssociativeArray* pStoredAssociativeArray(const void* pStorage) noexcept {
  return LoadStorage<CAssociativeArray*>(static_cast<const uint8_t*>(pStorage));
}

namespace {

CAssociativeArray* pDeclaredArray(const CValueType& type) {
  // Value types of code 62 hold a CAssociativeDescription.
  auto* pDescription = static_cast<CAssociativeDescription*>(type.pDescription());
  return pDescription ? pDescription->pDeclared() : nullptr;
}

void Store(void* pStorage, CAssociativeArray* pArray) {
  StoreStorage<CAssociativeArray*>(static_cast<uint8_t*>(pStorage), pArray);
}

// A fresh array of the declared description (one reference), or null.
CAssociativeArray* pNewFrom(const CAssociativeArray& declared, CXError* pError) {
  // The clone must be initialised before use. If that fails it is released here, so the caller
  // gets either a ready array or null with nothing to free.
  CAssociativeArray* pArray = declared.pClone(-1);
  if (!pArray) {
    SetAssocError(pError, kErrAssocNoMemory);
    return nullptr;
  }
  if (!pArray->bInitialise(pError)) {
    pArray->Release();
    return nullptr;
  }
  return pArray;
}

bool bInitAssoc(void* pStorage, const CValueType& type, const char16_t*, CExecContext*, CXError* pError) noexcept {
  // Whatever the bytes held is overwritten, not released, so this must not run on storage that
  // still owns an array. Starting from null means a failure leaves a slot that FreeAssoc accepts.
  Store(pStorage, nullptr);
  const CAssociativeArray* pDeclared = pDeclaredArray(type);
  if (!pDeclared) return true;  // a type without description holds no array
  CAssociativeArray* pArray = pNewFrom(*pDeclared, pError);
  Store(pStorage, pArray);
  return pArray != nullptr;
}

void FreeAssoc(void* pStorage, const CValueType&, CExecContext* pContext) noexcept {
  if (CAssociativeArray* pArray = pStoredAssociativeArray(pStorage)) pArray->ReleaseWithContext(pContext);
  Store(pStorage, nullptr);
}

// Value semantics: the destination's array takes a copy of the source's.
bool bCopyAssoc(void* pDest, const void* pSource, const CValueType& type, const char16_t* pszName,
                CExecContext* pContext, CXError* pError) noexcept {
  CAssociativeArray* pFrom = pStoredAssociativeArray(pSource);
  CAssociativeArray* pTo = pStoredAssociativeArray(pDest);
  // Covers two nulls as well as an array copied onto itself.
  if (pFrom == pTo) return true;
  // A null source empties the destination but keeps its array object.
  if (!pFrom) {
    if (pTo) pTo->Clear(pContext);
    return true;
  }
  if (!pTo) {
    // The declared description has precedence; a type without one takes the source's.
    pTo = pNewFrom(pDeclaredArray(type) ? *pDeclaredArray(type) : *pFrom, pError);
    if (!pTo) return false;
    // Stored before the copy, so the slot owns the new array even if bCopyFrom fails.
    Store(pDest, pTo);
  }
  return pTo->bCopyFrom(*pFrom, pszName, pContext, pError);
}

bool bAssocIsNull(const void* pStorage, const CValueType&, int32_t* pbNull, CExecContext*, CXError*) noexcept {
  *pbNull = pStoredAssociativeArray(pStorage) == nullptr;
  return true;
}

IElement* pAssocElement(const void* pStorage, const CValueType&) noexcept {
  CAssociativeArray* pArray = pStoredAssociativeArray(pStorage);
  return pArray ? pArray->pGetElement() : nullptr;
}

constexpr SStorageKind kAssociativeKind{bInitAssoc, FreeAssoc, bCopyAssoc, nullptr,  bAssocIsNull,
                                        nullptr,    nullptr,   nullptr,    pAssocElement, nullptr, nullptr};

// Stack slots of code 62 hold one reference to their array.
void ReleaseAssocSlot(CStackEntry* pEntry, CExecContext* pContext) noexcept {
  if (auto* pArray = static_cast<CAssociativeArray*>(pEntry->pPointer())) pArray->ReleaseWithContext(pContext);
  pEntry->Put<void*>(nullptr);
}

// A duplicated slot shares the array, unlike bCopyAssoc, so each slot needs a reference of its own
// to give back in ReleaseAssocSlot.
void AddRefAssocSlot(CStackEntry* pEntry) noexcept {
  if (auto* pArray = static_cast<CAssociativeArray*>(pEntry->pPointer())) pArray->AddRef();
}

const SStackObjectKind kAssociativeSlot = {ReleaseAssocSlot, AddRefAssocSlot, nullptr};

// The comma expression runs both registrations when this constant is initialised; its value only
// gives them a place to run. Both tables are defined above it, so they are ready by then.
[[maybe_unused]] const bool gbRegistered = (RegisterStorageKind(kVtArray, &kAssociativeKind),
                                            RegisterStackObjectKind(kVtArray, &kAssociativeSlot), true);

}  // namespace
