/*
 * Supplies the functions that build, free, copy and query variable storage whose value is a
 * composite or an object held by pointer. They are grouped into constant tables, which
 * InstallCompositeStorageKinds registers under type codes, so the variables reach them through the
 * code of their type. Two layouts occur: structures and fixed arrays lie inline in the storage,
 * while the other kinds keep one pointer there. For the pointer kinds, the ownership rule differs:
 * some copies share the object under a counted reference, some duplicate its contents, and
 * value-set entries are not counted at all.
 */
#include "vm/variables/model/CompositeStorage.h"

#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/variables/procedures/ProcedureList.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/values/ObjectText.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoDatabaseContext = 1023;

// A property number that a kind does not handle itself is answered with kStoragePropertyNotOwn,
// which is distinct from a failure.
enum : int32_t {
  kPropValueName = 9,
  kPropCountOfElements = 23,
  kPropNoElements = 24,
  kPropRunBefore = 36,
  kPropRunAfter = 37,
};

// The cast is unchecked: it relies on being reached from kinds registered for structure codes,
// whose description is a member scope.
CMemberScope* pStructureOf(const CValueType& type) noexcept { return static_cast<CMemberScope*>(type.pDescription()); }
CArrayDescription* pArrayTypeOf(const CValueType& type) noexcept {
  return static_cast<CArrayDescription*>(type.pDescription());
}

template <class T>
T* pHeld(const void* pStorage) noexcept {
  // Reading the pointer takes no reference; a caller that keeps the object must add one.
  return LoadStorage<T*>(pStorage);
}

// Inline structures (36) and the data of object descriptions (35): the
// members themselves, laid out by the description, built with the storage
// and destroyed with it.
bool bInitStructureValue(void* p, const CValueType& type, const char16_t* pszName, CExecContext* pContext,
                         CXError* pError) noexcept {
  return bInitStructure(pStructureOf(type), static_cast<uint8_t*>(p), pszName, pContext, pError);
}
void FreeStructureValue(void* p, const CValueType& type, CExecContext* pContext) noexcept {
  FreeStructure(pStructureOf(type), static_cast<uint8_t*>(p), pContext);
}
bool bCopyStructureValue(void* pDest, const void* pSource, const CValueType& type, const char16_t*,
                         CExecContext* pContext, CXError* pError) noexcept {
  return bCopyStructure(pStructureOf(type), static_cast<uint8_t*>(pDest), static_cast<const uint8_t*>(pSource),
                        pContext, pError);
}

// Fixed arrays (34): the elements inline, as many as the description counts.
uint32_t nFixedCount(const CValueType& type) noexcept {
  // A type without description counts as zero elements, so its size is 0 and property 24 answers
  // true.
  CArrayDescription* pDescription = pArrayTypeOf(type);
  return pDescription ? pDescription->nElementCount() : 0;
}
bool bInitFixedArray(void* p, const CValueType& type, const char16_t* pszName, CExecContext* pContext,
                     CXError* pError) noexcept {
  CArrayDescription* pDescription = pArrayTypeOf(type);
  // Building needs the element type, so a missing description is an error here, whereas freeing
  // such a type simply does nothing.
  if (!pDescription) {
    SetVmError(pError, kErrNoDescription, pszName ? pszName : u"");
    return false;
  }
  return bInitElements(pDescription->ElementType(), static_cast<uint8_t*>(p), nFixedCount(type), pszName, pContext,
                       pError);
}
void FreeFixedArray(void* p, const CValueType& type, CExecContext* pContext) noexcept {
  if (CArrayDescription* pDescription = pArrayTypeOf(type))
    FreeElements(pDescription->ElementType(), static_cast<uint8_t*>(p), nFixedCount(type), pContext);
}
bool bCopyFixedArray(void* pDest, const void* pSource, const CValueType& type, const char16_t*,
                     CExecContext* pContext, CXError* pError) noexcept {
  CArrayDescription* pDescription = pArrayTypeOf(type);
  if (!pDescription) return false;
  // Elements lie one after the other, so with a size of 8 the element of index 2 starts at byte
  // 16. The index is widened to size_t before multiplying, so that the offset is not computed in
  // 32 bits.
  const uint32_t nSize = pDescription->nElementSize();
  // The count comes from the one type passed in, so the source must hold at least as many elements
  // of the same layout. A failure part way leaves the elements before it already assigned.
  for (uint32_t i = 0; i < nFixedCount(type); ++i)
    if (!bAssignElement(pDescription->ElementType(), static_cast<uint8_t*>(pDest) + size_t(i) * nSize,
                        static_cast<const uint8_t*>(pSource) + size_t(i) * nSize, pContext, pError))
      return false;
  return true;
}
int nFixedArrayProperty(const void*, const CValueType& type, int32_t nProperty, CStackEntry* pOut, CExecContext*,
                        CXError*) noexcept {
  if (nProperty == kPropCountOfElements) pOut->SetInt32(int32_t(nFixedCount(type)));
  else if (nProperty == kPropNoElements) pOut->SetBoolean(nFixedCount(type) == 0);
  else return kStoragePropertyNotOwn;
  return kStoragePropertyDone;
}
int32_t nFixedArraySize(const void*, const CValueType& type) noexcept { return int32_t(nFixedCount(type)); }

// Structures held by reference (4132): none until one is assigned; copies
// share the structure.
bool bInitStructureRef(void* p, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
  StoreStorage<void*>(p, nullptr);
  return true;
}
void FreeStructureRef(void* p, const CValueType&, CExecContext* pContext) noexcept {
  if (CStructInstance* pStructure = pHeld<CStructInstance>(p)) ReleaseStructureInstance(pStructure, pContext);
  // Emptying the cell lets a second free find nothing to release.
  StoreStorage<void*>(p, nullptr);
}
void AddRefStructureRef(const void* p, const CValueType&) noexcept {
  if (CStructInstance* pStructure = pHeld<CStructInstance>(p)) pStructure->AddRef();
}
bool bCopyStructureRef(void* pDest, const void* pSource, const CValueType& type, const char16_t*,
                       CExecContext* pContext, CXError*) noexcept {
  CStructInstance* pStructure = pHeld<CStructInstance>(pSource);
  // The reference is taken before the destination is freed: when both hold the same structure and
  // the destination has the last reference, freeing first would destroy what is about to be
  // stored.
  if (pStructure) pStructure->AddRef();
  FreeStructureRef(pDest, type, pContext);
  StoreStorage(pDest, pStructure);
  return true;
}

// Dynamic arrays (4130): an array of the declared dimensions, none when the
// declaration gives none or one of any size (the argument brings the array);
// a copy is an array of its own.
bool bInitDynamicArray(void* p, const CValueType& type, const char16_t*, CExecContext* pContext,
                       CXError* pError) noexcept {
  CArrayDescription* pDescription = pArrayTypeOf(type);
  CArray* pArray = nullptr;
  // An open size cannot be instantiated, so such a declaration succeeds with a null pointer, as
  // does one with no dimensions. A declaration with fixed sizes must yield an array, or the
  // initialisation fails.
  const bool bSized = pDescription && pDescription->nDimensions() && !pDescription->bHasOpenSize();
  if (bSized && !(pArray = pDescription->pInstantiate(pContext, pError)))
    return false;
  StoreStorage(p, pArray);
  return true;
}
void FreeDynamicArray(void* p, const CValueType&, CExecContext* pContext) noexcept {
  if (CArray* pArray = pHeld<CArray>(p)) pArray->Release(pContext);
  StoreStorage<void*>(p, nullptr);
}
void AddRefDynamicArray(const void* p, const CValueType&) noexcept {
  if (CArray* pArray = pHeld<CArray>(p)) pArray->AddRef();
}
bool bCopyDynamicArray(void* pDest, const void* pSource, const CValueType& type, const char16_t*,
                       CExecContext* pContext, CXError* pError) noexcept {
  CArray* pSourceArray = pHeld<CArray>(pSource);
  // The copy is made before the destination is freed, so a failed copy leaves the old array in
  // place and assigning an array to itself works. A null source is not a failure: it empties the
  // destination.
  CArray* pCopy = pSourceArray ? pSourceArray->pCopy(pContext, pError) : nullptr;
  if (pSourceArray && !pCopy) return false;
  FreeDynamicArray(pDest, type, pContext);
  StoreStorage(pDest, pCopy);
  return true;
}
// Null means that no array is held; an array that exists without data is not null, even though
// property 24 reports it as having no elements.
bool bDynamicArrayIsNull(const void* p, const CValueType&, int32_t* pbNull, CExecContext*, CXError*) noexcept {
  *pbNull = pHeld<CArray>(p) == nullptr;
  return true;
}
bool bDynamicArrayToTypedValue(const void* p, const CValueType&, CTypedValue* pOut, uint32_t) noexcept {
  // This entry receives neither a context nor an error object, hence the two nulls.
  return CArray::bStoreInTypedValue(pHeld<CArray>(p), pOut, nullptr, nullptr);
}
int nDynamicArrayProperty(const void* p, const CValueType&, int32_t nProperty, CStackEntry* pOut, CExecContext*,
                          CXError*) noexcept {
  // A missing array is a normal state here: it answers a count of 0 and true for having no
  // elements.
  const CArray* pArray = pHeld<CArray>(p);
  if (nProperty == kPropCountOfElements) pOut->SetInt32(pArray ? int32_t(pArray->nCount()) : 0);
  else if (nProperty == kPropNoElements) pOut->SetBoolean(!pArray || !pArray->pData());
  else return kStoragePropertyNotOwn;
  return kStoragePropertyDone;
}
IElement* pDynamicArrayElement(const void* p, const CValueType&) noexcept {
  CArray* pArray = pHeld<CArray>(p);
  return pArray ? pArray->pGetElement() : nullptr;
}
// Both a missing array and one without data give 0, so a caller looping up to this size does not
// touch absent elements.
int32_t nDynamicArraySize(const void* p, const CValueType&) noexcept {
  const CArray* pArray = pHeld<CArray>(p);
  return pArray && pArray->pData() ? int32_t(pArray->nCount()) : 0;
}

// Procedure values (61): a list of procedures of their own; assigning takes
// over the source's procedures, properties 36 and 37 are the lists run
// before and after.
bool bInitProcedureValue(void* p, const CValueType&, const char16_t*, CExecContext*, CXError* pError) noexcept {
  CProcedureList* pList = CProcedureList::pCreate();
  if (!pList) SetVmError(pError, kErrNoDescription, u"");
  // Stored even when creation failed, so that the cell holds null and a later free has nothing to
  // release.
  StoreStorage(p, pList);
  return pList != nullptr;
}
void FreeProcedureValue(void* p, const CValueType&, CExecContext*) noexcept {
  if (CProcedureList* pList = pHeld<CProcedureList>(p)) pList->Release();
  StoreStorage<void*>(p, nullptr);
}
void AddRefProcedureValue(const void* p, const CValueType&) noexcept {
  if (CProcedureList* pList = pHeld<CProcedureList>(p)) pList->AddRef();
}
bool bCopyProcedureValue(void* pDest, const void* pSource, const CValueType&, const char16_t*, CExecContext*,
                         CXError*) noexcept {
  // The list object of the destination stays and its contents are replaced, so a holder of another
  // reference to that list sees the change. A null source leaves the destination empty, and a
  // destination without a list is refused.
  CProcedureList* pTarget = pHeld<CProcedureList>(pDest);
  const CProcedureList* pFrom = pHeld<CProcedureList>(pSource);
  if (!pTarget) return false;
  pTarget->Clear();
  return !pFrom || pTarget->bMerge(*pFrom);
}
bool bProcedureValueIsNull(const void* p, const CValueType&, int32_t* pbNull, CExecContext*, CXError*) noexcept {
  // A list that exists but is empty is null too, unlike a dynamic array, where just the missing
  // pointer counts.
  const CProcedureList* pList = pHeld<CProcedureList>(p);
  *pbNull = !pList || pList->bIsEmptyList();
  return true;
}
int nSetProcedureValueProperty(void* p, const CValueType&, int32_t nProperty, const CStackEntry& source,
                               CExecContext* pContext, CXError* pError) noexcept {
  CProcedureList* pList = pHeld<CProcedureList>(p);
  if (!pList || (nProperty != kPropRunBefore && nProperty != kPropRunAfter)) return kStoragePropertyNotOwn;
  // The part is obtained through the pMake functions, which may yield null; that is reported as a
  // failure, not as an unknown property.
  CProcedureList* pPart = nProperty == kPropRunBefore ? pList->pMakeBefore() : pList->pMakeAfter();
  if (!pPart) return kStoragePropertyFailed;
  // Clearing before adding makes the assignment replace the earlier procedures of that part
  // instead of extending them.
  pPart->Clear();
  return pPart->bAdd(source, pContext, pError) ? kStoragePropertyDone : kStoragePropertyFailed;
}

// Queues, stacks and lists (113): a container of the declared kind (none
// for a type without description); a copy holds copies of the source's
// elements, refused (3217, nothing changed) for a container of another type.
bool bInitSequence(void* p, const CValueType& type, const char16_t*, CExecContext*, CXError* pError) noexcept {
  CSequenceContainer* pContainer = type.pDescription() ? CSequenceContainer::pCreateForType(type, pError) : nullptr;
  StoreStorage(p, pContainer);
  // A null container is a success when the type has no description, and a failure when it has one,
  // since creation was then attempted.
  return pContainer || !type.pDescription();
}
void FreeSequence(void* p, const CValueType&, CExecContext* pContext) noexcept {
  if (CSequenceContainer* pContainer = pHeld<CSequenceContainer>(p)) pContainer->Release(pContext, nullptr);
  StoreStorage<void*>(p, nullptr);
}
bool bCopySequence(void* pDest, const void* pSource, const CValueType&, const char16_t*, CExecContext* pContext,
                   CXError* pError) noexcept {
  CSequenceContainer* pTarget = pHeld<CSequenceContainer>(pDest);
  CSequenceContainer* pFrom = pHeld<CSequenceContainer>(pSource);
  // The destination's container is kept and refilled rather than exchanged, so one must already
  // exist. A null source means an empty one and clears it.
  if (!pTarget) return false;
  if (!pFrom) return pTarget->bClearLocked(pError);
  return pTarget->bAssignFrom(*pFrom, pContext, pError);
}
int nSequenceProperty(const void* p, const CValueType&, int32_t nProperty, CStackEntry* pOut, CExecContext* pContext,
                      CXError* pError) noexcept {
  CSequenceContainer* pContainer = pHeld<CSequenceContainer>(p);
  if (!pContainer) return kStoragePropertyNotOwn;
  // Once a container exists it decides on every property number itself, so a refusal becomes a
  // failure; not-own is answered just when there is no container.
  return pContainer->bReadProperty(nProperty, pOut, pContext, pError) ? kStoragePropertyDone
                                                                       : kStoragePropertyFailed;
}
IElement* pSequenceElement(const void* p, const CValueType&) noexcept {
  CSequenceContainer* pContainer = pHeld<CSequenceContainer>(p);
  return pContainer ? pContainer->pGetElement() : nullptr;
}

// Objects of other parts held by pointer (HeldObjects.h): none at first, one
// reference while held, shared by copies. A variable of code 138 holds the
// variable it refers to the same way, and one of code 30 its shared data
// object.
template <class Object>
bool bInitHeld(void* p, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
  StoreStorage<Object*>(p, nullptr);
  return true;
}
template <class Object>
void FreeHeld(void* p, const CValueType&, CExecContext*) noexcept {
  // Cleared first, so that a release that reaches this storage finds it empty.
  Object* pObject = pHeld<Object>(p);
  // The pointer is kept in a local variable, because the cell no longer has it when Release is
  // called.
  StoreStorage<Object*>(p, nullptr);
  if (pObject) pObject->Release();
}
template <class Object>
bool bCopyHeld(void* pDest, const void* pSource, const CValueType& type, const char16_t*, CExecContext* pContext,
               CXError*) noexcept {
  Object* pObject = pHeld<Object>(pSource);
  // Taken before the old object is dropped, so that copying a cell onto itself, or onto one
  // holding the same object, cannot release the last reference in between.
  if (pObject) pObject->AddRef();
  FreeHeld<Object>(pDest, type, pContext);
  StoreStorage(pDest, pObject);
  return true;
}
template <class Object>
bool bHeldIsNull(const void* p, const CValueType&, int32_t* pbNull, CExecContext*, CXError*) noexcept {
  *pbNull = pHeld<Object>(p) == nullptr;
  return true;
}
template <class Object>
void AddRefHeld(const void* p, const CValueType&) noexcept {
  if (Object* pObject = pHeld<Object>(p)) pObject->AddRef();
}
// bCounted: references on the held object are taken and dropped on request
// (AddRefStorage, ReleaseStorage); a collection's and a shared data
// object's are not.
template <class Object>
constexpr SStorageKind HeldKind(bool bCounted) {
  // The flag affects the last entry alone. Copying and freeing storage still take and drop a
  // reference for both settings; with false, a separate request to add one finds no function.
  return {bInitHeld<Object>, FreeHeld<Object>, bCopyHeld<Object>, nullptr, bHeldIsNull<Object>,
          nullptr,           nullptr,          nullptr,           nullptr, nullptr,
          bCounted ? AddRefHeld<Object> : nullptr};
}

// Data-source objects (70) belong to the context's database context: a
// variable of them needs one, and holds no object at first.
bool bInitDataSource(void* p, const CValueType& type, const char16_t* pszName, CExecContext* pContext,
                     CXError* pError) noexcept {
  // The cell is emptied before the database context is checked, so that it holds null even when
  // the initialisation fails.
  bInitHeld<IHeldObject>(p, type, pszName, pContext, pError);
  if (pContext && pContext->bEnsureDatabaseContext(false)) return true;
  SetVmError(pError, kErrNoDatabaseContext);
  return false;
}

// Enumeration and combination values (135, 136): the set's first value or
// no option at first; the name is their property 9.
bool bInitValueSetValue(void* p, const CValueType& type, const char16_t* pszName, CExecContext*,
                        CXError* pError) noexcept {
  const SValueSetServices* pServices = pValueSetServices();
  // Null is stored first and stands if no default is assigned, which for a combination means no
  // option.
  StoreStorage<void*>(p, nullptr);
  // The services and the function within them are both optional, so each is tested before the
  // call.
  if (pServices && pServices->bAssignDefault && pServices->bAssignDefault(static_cast<uint8_t*>(p), type))
    return true;
  // The mask clears bit 0x100, so a combination is recognised with or without it: 0x188 and 0x88
  // both give 0x88, which is 136. An enumeration that received no default fails instead, because
  // it has no empty state to fall back on.
  if ((type.nCode() & 0xfeff) == kTypeCombination) return true;
  SetVmError(pError, kErrNoDescription, pszName ? pszName : u"");
  return false;
}
// The set keeps its values for its whole life: freeing only empties the
// storage.
void FreeValueSetValue(void* p, const CValueType&, CExecContext*) noexcept { StoreStorage<void*>(p, nullptr); }
bool bCopyValueSetValue(void* pDest, const void* pSource, const CValueType&, const char16_t*, CExecContext*,
                        CXError*) noexcept {
  // The bare pointer is copied without a reference, which works because the set keeps its values
  // and freeing this storage releases nothing.
  StoreStorage(pDest, pHeld<void>(pSource));
  return true;
}
int nValueSetProperty(const void* p, const CValueType& type, int32_t nProperty, CStackEntry* pOut, CExecContext*,
                      CXError* pError) noexcept {
  if (nProperty != kPropValueName) return kStoragePropertyNotOwn;
  std::u16string text;
  // The same bit is cleared here, so the text is looked up under the plain enumeration or
  // combination code.
  const uint16_t nCode = type.nCode() & 0xfeff;
  // A result other than 0 means no text was obtained; the refusal is reported with the property
  // and the type, and pOut is left unset.
  if (nObjectText(nCode, pHeld<void>(p), &text) != 0) {
    ReportPropertyRefused(pError, nProperty, type);
    return kStoragePropertyFailed;
  }
  CRefString name;
  // The text is passed with its length, so the name does not depend on a terminator.
  if (IsFailure(name.nAssignWide(text.data(), int32_t(text.size())))) return kStoragePropertyFailed;
  pOut->SetString(name);
  return kStoragePropertyDone;
}

// Stack entries of code 113 hold one reference to their container.
void ReleaseSequenceEntry(CStackEntry* pEntry, CExecContext* pContext) noexcept {
  // The entry's pointer is taken as an IVariable first and then cast down to the container.
  // Casting the untyped pointer straight to CSequenceContainer would give a wrong address if the
  // IVariable part were not at its start.
  if (auto* pContainer = static_cast<CSequenceContainer*>(static_cast<IVariable*>(pEntry->pPointer())))
    pContainer->Release(pContext, nullptr);
  // The entry is emptied after giving up its reference, so releasing it again does nothing.
  pEntry->Put<void*>(nullptr);
}
void AddRefSequenceEntry(CStackEntry* pEntry) noexcept {
  if (auto* pObject = static_cast<IVariable*>(pEntry->pPointer())) pObject->AddRef();
}

// The entries of these tables go by position: initialise, free, copy, an entry unused here, null
// test, conversion to a typed value, property read, property write, element access, size, and
// adding a reference. A null entry means that the kind provides no such function, so a new
// function must go in at its own position.
constexpr SStorageKind kStructureKind{bInitStructureValue, FreeStructureValue, bCopyStructureValue, nullptr,
                                      nullptr,             nullptr,            nullptr,             nullptr,
                                      nullptr,             nullptr,            nullptr};
constexpr SStorageKind kFixedArrayKind{bInitFixedArray, FreeFixedArray,  bCopyFixedArray, nullptr,
                                       nullptr,         nullptr,         nFixedArrayProperty, nullptr,
                                       nullptr,         nFixedArraySize, nullptr};
constexpr SStorageKind kStructureRefKind{bInitStructureRef, FreeStructureRef, bCopyStructureRef, nullptr,
                                         nullptr,           nullptr,          nullptr,           nullptr,
                                         nullptr,           nullptr,          AddRefStructureRef};
constexpr SStorageKind kDynamicArrayKind{bInitDynamicArray,    FreeDynamicArray,  bCopyDynamicArray,
                                         nullptr,              bDynamicArrayIsNull, bDynamicArrayToTypedValue,
                                         nDynamicArrayProperty, nullptr,          pDynamicArrayElement,
                                         nDynamicArraySize,    AddRefDynamicArray};
constexpr SStorageKind kProcedureValueKind{bInitProcedureValue,   FreeProcedureValue, bCopyProcedureValue,
                                           nullptr,               bProcedureValueIsNull, nullptr,
                                           nullptr,               nSetProcedureValueProperty, nullptr,
                                           nullptr,               AddRefProcedureValue};
// There is no entry for adding a reference to the storage; references to containers are counted
// through the stack entry kind below.
constexpr SStorageKind kSequenceKind{bInitSequence, FreeSequence,      bCopySequence, nullptr,
                                     nullptr,       nullptr,           nSequenceProperty, nullptr,
                                     pSequenceElement, nullptr,        nullptr};
constexpr SStackObjectKind kSequenceEntryKind{ReleaseSequenceEntry, AddRefSequenceEntry, nullptr};
constexpr SStorageKind kPropertyObjectKind = HeldKind<IPropertyObject>(true);
constexpr SStorageKind kCollectionKind = HeldKind<ICollectionObject>(false);
constexpr SStorageKind kOtherHeldKind = HeldKind<IHeldObject>(true);
constexpr SStorageKind kDataSourceKind = [] {
  // Starts from the ordinary held-object table and exchanges the initialiser alone, so copying and
  // freeing follow the shared rules and do not check the database context.
  SStorageKind kind = HeldKind<IHeldObject>(true);
  kind.bInit = bInitDataSource;
  return kind;
}();
// The variable referred to is kept alive by the reference this storage holds, for as long as it is
// held.
constexpr SStorageKind kReferencedVariableKind = HeldKind<IVariable>(true);
constexpr SStorageKind kSharedDataKind = HeldKind<ICountedObject>(false);
constexpr SStorageKind kValueSetKind{bInitValueSetValue, FreeValueSetValue, bCopyValueSetValue, nullptr,
                                     nullptr,            nullptr,           nValueSetProperty,  nullptr,
                                     nullptr,            nullptr,           nullptr};

}  // namespace

// Registers the tables by address, which stays valid because they are constants with static
// storage. It has to run before variables of these codes are built, since the registration is what
// ties a code to its functions.
void InstallCompositeStorageKinds() noexcept {
  // Both codes share one table because their members lie inline in the same way.
  for (uint16_t nCode : {kVtObjectDescription, kVtStructure}) RegisterStorageKind(nCode, &kStructureKind);
  RegisterStorageKind(kVtFixedArray, &kFixedArrayKind);
  RegisterStorageKind(kVtDynamicStructure, &kStructureRefKind);
  RegisterStorageKind(kVtDynamicArray, &kDynamicArrayKind);
  RegisterStorageKind(kVtDynamicObject, &kProcedureValueKind);
  RegisterStorageKind(kVtMemberObject, &kSequenceKind);
  // Sequences are registered a second time as stack objects, because an entry on the stack owns a
  // reference of its own, apart from the one held by a variable's storage.
  RegisterStackObjectKind(kSequenceValueCode, &kSequenceEntryKind);
  // The range includes its last code. The counter has 16 bits, so the loop ends because that last
  // code is below 65535.
  for (uint16_t nCode = kCodePropertyObjectFirst; nCode <= kCodePropertyObjectLast; ++nCode)
    RegisterStorageKind(nCode, &kPropertyObjectKind);
  for (uint16_t nCode : {kCodeCollection, kCodeCollectionPosition, kCodeCollectionElement})
    RegisterStorageKind(nCode, &kCollectionKind);
  for (uint16_t nCode : {kCodeNativeObject, kCodeNativeObjectRef}) RegisterStorageKind(nCode, &kOtherHeldKind);
  RegisterStorageKind(kCodeDataSourceObject, &kDataSourceKind);
  RegisterStorageKind(kSlotVariableRef, &kReferencedVariableKind);
  RegisterStorageKind(kTypeSharedData, &kSharedDataKind);
  // Enumerations and combinations share one table; the initialiser tells them apart by the type
  // code when no default is available.
  RegisterStorageKind(kTypeEnumeration, &kValueSetKind);
  RegisterStorageKind(kTypeCombination, &kValueSetKind);
}
