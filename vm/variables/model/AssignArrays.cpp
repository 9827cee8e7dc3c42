// Assignment rules of the codes that hold several values: fixed arrays
// filled from a list (34), inline structures (36), dynamic arrays (4130)
// and associative arrays (62).
#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/variables/model/AssignmentRules.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrStructureNotAssignable = 1047;

bool bRefuseType(const SAssignment& a) noexcept {
  SetVmErrorWithTypeName(a.pError, kErrNotAssignableType, nullptr, a.source.m_type);
  return false;
}

// Stores the items of a list level into dimension nDimension of a fixed
// array, row-major; an item that is a list fills the next dimension.
bool bFillDimension(const CArrayDescription& array, uint8_t* pData, uint64_t nFirst, uint32_t nDimension,
                    const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept {
  const uint32_t nItems = nListItemCount(list);
  const int32_t nSize = array.nSize(nDimension);
  if (int64_t(nItems) > nSize) {
    SetVmError(pError, kErrArrayIndexRange, nDimension + 1, nSize, int32_t(nItems));
    return false;
  }
  uint64_t nStride = 1;
  for (uint32_t d = nDimension + 1; d < array.nDimensions(); ++d) nStride *= uint64_t(array.nSize(d));
  for (uint32_t i = 0; i < nItems; ++i) {
    const uint64_t nAt = nFirst + i * nStride;
    const CListItem item(list, i, pContext, pError);
    if (!item.bFound()) {
      if (!item.bOwnError()) SetVmError(pError, kErrArrayListShape);
      return false;
    }
    const bool bDeeper = bIsList(*item);
    if (bDeeper && nDimension + 1 == array.nDimensions()) {
      SetVmError(pError, kErrArrayListDepth, nDimension + 2, array.nDimensions());
      return false;
    }
    const bool bStored =
        bDeeper ? bFillDimension(array, pData, nAt, nDimension + 1, *item, pContext, pError)
                : bAssignToStorage(*item, pData + nAt * array.nElementSize(), array.ElementType(), nullptr,
                                   pContext, pError);
    if (!bStored) return false;
  }
  return true;
}

CArray* pHeldArray(const CVariable& v) noexcept { return LoadStorage<CArray*>(v.m_pStorage); }

// The variable's own array, made from its description when it has none;
// one declared of any size (a parameter's) takes its size from what fills it.
CArray* pOwnArray(CVariable& v, CExecContext* pContext, CXError* pError) noexcept {
  if (CArray* pArray = pHeldArray(v)) return pArray;
  auto* pDescription = static_cast<CArrayDescription*>(v.m_type.pDescription());
  CArray* pArray = pDescription && pDescription->nDimensions() && !pDescription->bHasOpenSize()
                       ? pDescription->pInstantiate(pContext, pError)
                       : pNewArray(kArrayInstantiated, pDescription ? pDescription->ElementType() : CValueType());
  if (!pArray && pError && !pError->bIsError()) SetVmError(pError, kErrArrayNoMemory);
  StoreStorage(v.m_pStorage, pArray);
  return pArray;
}

// Shares the source's array: its reference is taken, the old one released.
bool bShareArray(CVariable& v, CArray* pSource, CExecContext* pContext) noexcept {
  if (pSource) pSource->AddRef();
  FreeStorageRun(v.m_pStorage, v.m_type, 1, pContext);
  StoreStorage(v.m_pStorage, pSource);
  return true;
}

}  // namespace

bool bAssignFixedArray(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  auto* pDescription = static_cast<CArrayDescription*>(v.m_type.pDescription());
  if (!bIsList(a.source)) return bRefuseType(a);
  if (!pDescription || !pDescription->nDimensions()) {
    SetVmError(a.pError, kErrNoDescription, v.m_name.pszGet());
    return false;
  }
  return bFillDimension(*pDescription, static_cast<uint8_t*>(v.m_pStorage), 0, 0, a.source, a.pContext, a.pError);
}

namespace {

// Another structure of the same class is copied member by member (an
// inline one, or the data of one held by reference); a list fills the
// members in order; a null value leaves the structure as it is.
bool bAssignStructureAt(CMemberScope* pClass, uint8_t* pData, const SAssignment& a) noexcept {
  if (bIsNullSource(a.source)) return true;
  if (bIsList(a.source)) return bAssignStructureList(pClass, pData, a.source, a.pContext, a.pError);
  const uint16_t nCode = a.source.nKind();
  const uint8_t* pFrom = nullptr;
  if (nCode == kVtStructure) {
    pFrom = static_cast<const uint8_t*>(pStructureSlotData(a.source));
  } else if (nCode == kVtDynamicStructure) {
    auto* pReference = static_cast<CStructRef*>(a.source.pPointer());
    pFrom = pReference ? pReference->pData() : nullptr;
  }
  if (!pFrom || !bSameDescriptionName(a.source.m_type.pDescription(), pClass)) {
    SetVmError(a.pError, kErrStructureNotAssignable, pszDescriptionName(pClass));
    return false;
  }
  return bCopyStructure(pClass, pData, pFrom, a.pContext, a.pError);
}

}  // namespace

bool bAssignStructure(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  return bAssignStructureAt(static_cast<CMemberScope*>(v.m_type.pDescription()), static_cast<uint8_t*>(v.m_pStorage),
                            a);
}

bool bAssignHeldStructure(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  auto* pStructure = LoadStorage<CStructInstance*>(v.m_pStorage);
  if (nCheckStructureValid(pStructure, 0, v.m_name.pszGet(), a.pError) != 3) return false;
  return bAssignStructureAt(pStructure->pDescription(), pStructure->pData(), a);
}

// A list fills the variable's own array; with sharing another array's
// reference is taken; a copy takes the source's elements (converted when
// the element types differ); null releases the array.
bool bAssignDynamicArray(const SAssignment& a, bool bCopy) noexcept {
  CVariable& v = a.variable;
  if (bIsList(a.source)) {
    CArray* pArray = pOwnArray(v, a.pContext, a.pError);
    return pArray && pArray->bAssignList(a.source, false, false, v.m_name.pszGet(), a.pContext, a.pError);
  }
  if (bIsNullSource(a.source)) return bShareArray(v, nullptr, a.pContext);
  if (a.source.nKind() != kVtDynamicArray) return bRefuseType(a);
  auto* pSource = static_cast<CArray*>(a.source.pPointer());
  if (!bCopy || !pSource) return bShareArray(v, pSource, a.pContext);
  auto* pDescription = static_cast<CArrayDescription*>(v.m_type.pDescription());
  if (pDescription && pDescription->nDimensions() && pDescription->nElementCount() != pSource->nCount()) {
    ReportConversionFailure(a.pError, a.source.nCode(), v.m_type.nCode());
    return false;
  }
  // An array the variable does not hold alone (or none) gives way to a copy
  // of the source; one of its own takes the elements, converted as needed.
  CArray* pHeld = pHeldArray(v);
  if (pHeld && pHeld != pSource && pHeld->nRefCount() == 1) return pHeld->bAssignFrom(*pSource, a.pContext, a.pError);
  CArray* pCopy = pSource->pCopy(a.pContext, a.pError);
  if (!pCopy) return false;
  FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
  StoreStorage(v.m_pStorage, pCopy);
  return true;
}

namespace {

// An associative array takes a copy of the source's elements; a null
// source empties it.
bool bCopyAssociativeArray(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  if (!v.m_type.pDescription()) {
    SetVmError(a.pError, kErrNoDescription, v.m_name.pszGet());
    return false;
  }
  if (bIsNullSource(a.source)) {
    FreeStorageRun(v.m_pStorage, v.m_type, 1, a.pContext);
    return true;
  }
  if (a.source.nKind() != kVtArray) return bRefuseType(a);
  return bCopyStorage(v.m_pStorage, a.source.pValue(), v.m_type, 0, v.m_name.pszGet(), a.pContext, a.pError);
}

// The source an associative array of the same description shares.
bool bShareSameArray(const SAssignment& a) noexcept {
  if (a.source.nKind() != kVtArray ||
      !bSameArrayDescription(a.source.m_type.pDescription(), a.variable.m_type.pDescription())) {
    SetVmError(a.pError, kErrReadOnly);
    return false;
  }
  return bShareHeld(a);
}

// The rule applied to what the variable a reference designates holds (the
// "<-" and "<=" forms give the source's reference), else to the source.
bool bOnDesignatedValue(const SAssignment& a, bool (*pfnRule)(const SAssignment&) noexcept) noexcept {
  IVariable* pDesignated = a.source.nKind() == kSlotVariableRef ? pDesignatedVariable(a.source) : nullptr;
  if (!pDesignated) return pfnRule(a);
  CStackEntry value;
  if (!pDesignated->bGetPropriete(&value, a.pContext, a.pError, 0)) return false;
  const bool bDone = pfnRule({a.variable, value, a.pContext, a.pError, a.nOptions});
  value.Clear(a.pContext);
  return bDone;
}

}  // namespace

bool bAssignAssociativeArray(const SAssignment& a) noexcept { return bOnDesignatedValue(a, bCopyAssociativeArray); }

bool bShareAssociativeArray(const SAssignment& a) noexcept { return bOnDesignatedValue(a, bShareSameArray); }
