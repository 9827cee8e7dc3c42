// The context's array services: properties of an array, elements and rows
// added or inserted with their values, and dimensioning from integers on
// the evaluation stack.
#include "vm/interpreter/collections/ArrayServices.h"

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayServiceHooks.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The growth answer of property 14: none for both growth bits set.
bool bGrowthAnswer(uint32_t nFlags, int32_t* pnOut) noexcept {
  switch (nFlags & kArrayGrowMask) {
    case 0: *pnOut = 0; return true;
    case kArrayGrowByOne: *pnOut = 1; return true;
    case kArrayGrowToIndex: *pnOut = 2; return true;
    default: return false;
  }
}

// The rows of an array of the same shape beyond its first dimension:
// error 2334 for another shape, 2333 for another element type.
bool bSameRowShape(const CArray& array, uint32_t nDimensions, const int32_t* pSizes, const CValueType& elementType,
                   CXError* pError) noexcept {
  bool bSame = nDimensions == array.nDimensions();
  for (uint32_t i = 1; bSame && i < nDimensions; ++i) bSame = pSizes[i] == array.nSize(i);
  if (!bSame) {
    SetVmError(pError, kErrArrayAppendSize);
    return false;
  }
  if (!elementType.bEqual(array.ElementType())) {
    SetVmError(pError, kErrArrayAppendType);
    return false;
  }
  return true;
}

// Takes back the rows just opened at the 0-based index (-1: the end) when
// their values could not be stored, so that no half-made row is left.
void TakeRowsBack(CExecContext* p, CArray& array, int32_t nIndex, uint32_t nRows) noexcept {
  const int32_t nFirst = nIndex < 0 ? array.nRows() - int32_t(nRows) : nIndex;
  for (uint32_t i = 0; i < nRows; ++i) array.bDeleteRow(nFirst, p, nullptr);
}

// The elements of an array value added at the row: a dynamic array (4130)
// is an array; a fixed array (34) is its description and the storage of
// its elements, copied one by one.
bool bAddArrayValue(CExecContext* p, CArray& array, const CStackEntry& value, int32_t nIndex,
                    CXError* pError) noexcept {
  if (value.nKind() == kVtDynamicArray) {
    const auto* pAdded = static_cast<const CArray*>(value.pPointer());
    if (!pAdded || pAdded->nDimensions() != array.nDimensions()) {
      SetVmError(pError, kErrArrayAppendSize);
      return false;
    }
    return array.bAppendArray(*pAdded, nIndex, p, pError);
  }
  const auto* pShape = static_cast<const CArrayDescription*>(value.m_type.pDescription());
  auto* pSource = static_cast<uint8_t*>(value.pPointer());
  int32_t anSizes[kArrayMaxDimensions] = {};
  const uint32_t nDimensions = pShape && pSource ? pShape->nDimensions() : 0;
  for (uint32_t i = 0; i < nDimensions && i < kArrayMaxDimensions; ++i) anSizes[i] = pShape->nSize(i);
  if (!pShape || !bSameRowShape(array, nDimensions, anSizes, pShape->ElementType(), pError)) {
    if (!pShape) SetVmError(pError, kErrArrayAppendSize);
    return false;
  }
  if (anSizes[0] <= 0) return true;
  uint8_t* pRows = array.pInsertRows(nIndex, uint32_t(anSizes[0]), p, pError);
  if (!pRows) return false;
  const uint32_t nSize = array.nElementSize();
  const uint64_t nElements = uint64_t(anSizes[0]) * array.nStride(0);
  for (uint64_t k = 0; k < nElements; ++k) {
    CStackEntry element{};
    element.SetEmpty();
    const bool bCopied = bReadFromStorage(&element, pSource + k * nSize, array.ElementType(), nullptr, p, pError) &&
                         bAssignToStorage(element, pRows + k * nSize, array.ElementType(), &array, p, pError);
    element.Clear(p);
    if (!bCopied) {
      TakeRowsBack(p, array, nIndex, uint32_t(anSizes[0]));
      return false;
    }
  }
  return true;
}

int32_t nTwoDimensionSize(const CArray& array, uint32_t nDimension) noexcept {
  return array.nDimensions() == 2 ? array.nSize(nDimension) : 0;
}

}  // namespace

void CExecContext::GetArrayProperty(CArray* pArray, uint32_t nProperty, int32_t nIndex, CTypedValue* pOut) noexcept {
  if (!pArray) {
    pOut->SetInt32(0);
    return;
  }
  const CArray& array = *pArray;
  switch (nProperty) {
    case kArrayPropDimensions: pOut->SetInt32(int32_t(array.nDimensions())); return;
    case kArrayPropDimensionSize: {
      const int32_t nDimension = nIndex == kArrayFirstDimension ? 1 : nIndex;
      const bool bInRange = nDimension >= 1 && uint32_t(nDimension) <= array.nDimensions();
      pOut->SetInt32(bInRange ? array.nSize(uint32_t(nDimension - 1)) : 0);
      return;
    }
    case kArrayPropTypeNumber: pOut->SetInt32(nLanguageTypeCode(array.ElementType().nCode(), this)); return;
    case kArrayPropElementSize: pOut->SetInt32(int32_t(array.nElementSize())); return;
    case kArrayPropAllocatedBytes: pOut->SetInt32(int32_t(array.nCapacity() * array.nElementSize())); return;
    case kArrayPropDynamic:
      pOut->SetBoolean(array.nKind() >= kArrayInstantiated && array.nKind() <= kArrayTypedValues);
      return;
    case kArrayPropElementCount: pOut->SetInt32(int32_t(array.nCount())); return;
    case kArrayPropRows: pOut->SetInt32(nTwoDimensionSize(array, 0)); return;
    case kArrayPropColumns: pOut->SetInt32(nTwoDimensionSize(array, 1)); return;
    case kArrayPropFalse: pOut->SetBoolean(0); return;
    case kArrayPropZero: pOut->SetInt32(0); return;
    case kArrayPropFlagBit0: pOut->SetBoolean(int32_t(array.nFlags() & 1)); return;
    case kArrayPropGrowth: {
      int32_t nGrowth = 0;
      if (bGrowthAnswer(array.nFlags(), &nGrowth)) pOut->SetInt32(nGrowth);
      return;
    }
    default: return;
  }
}

uint8_t* CExecContext::pAddArrayElements(CArray* pArray, int32_t* pnIndex, const CStackEntry* pValue,
                                         CXError* pError) noexcept {
  if (!pArray) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return nullptr;
  }
  if (!pArray->bSizeCanChange()) {
    SetVmError(pError, kErrArrayFixedSize);
    return nullptr;
  }
  if (pValue && (pValue->nKind() == kVtFixedArray || pValue->nKind() == kVtDynamicArray)) {
    if (!bAddArrayValue(this, *pArray, *pValue, *pnIndex, pError)) return nullptr;
    *pnIndex = int32_t(pArray->nCount());
    return pArray->pData();
  }
  if (pArray->nDimensions() != 1) {
    SetVmError(pError, kErrArrayOneDimension);
    return nullptr;
  }
  uint8_t* pElement = pArray->pInsertRows(*pnIndex, 1, this, pError);
  if (!pElement) return nullptr;
  if (pValue && !bStoreRow(pArray, pElement, pValue, 1, pError)) {
    TakeRowsBack(this, *pArray, *pnIndex, 1);
    return nullptr;
  }
  *pnIndex = int32_t(pArray->nCount());
  return pElement;
}

int32_t CExecContext::nInsertArrayRow(CArray* pArray, int32_t nIndex, const CStackEntry* pValues, uint32_t nCount,
                                      CXError* pError) noexcept {
  if (!pArray) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return 0;
  }
  if (!pArray->bSizeCanChange()) {
    SetVmError(pError, kErrArrayFixedSize);
    return 0;
  }
  if (pArray->nDimensions() != 1 && pArray->nDimensions() != 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return 0;
  }
  uint8_t* pRow = pArray->pInsertRows(nIndex, 1, this, pError);
  if (!pRow) return 0;
  if (!bStoreRow(pArray, pRow, pValues, nCount, pError)) {
    TakeRowsBack(this, *pArray, nIndex, 1);
    return 0;
  }
  return pArray->nSize(0);
}

bool CExecContext::bStoreRow(CArray* pArray, uint8_t* pElement, const CStackEntry* pValues, uint32_t nCount,
                             CXError* pError) noexcept {
  const uint32_t nRowLength = pArray->nDimensions() == 2 ? uint32_t(pArray->nSize(1)) : 1;
  const uint32_t nStored = nCount < nRowLength ? nCount : nRowLength;
  for (uint32_t i = 0; i < nStored; ++i, pElement += pArray->nElementSize()) {
    const CStackEntry& value = pValues[i];
    if (value.nCode() == kSlotValueObject || value.nKind() == kSlotVariableRef) {
      // A value object, or the variable an argument passed by reference
      // designates, gives its value first.
      auto* pObject = static_cast<IVariable*>(value.pPointer());
      CStackEntry read{};
      const bool bStored = pObject && pObject->bGetPropriete(&read, this, pError, 0) &&
                           bAssignToStorage(read, pElement, pArray->ElementType(), pArray, this, pError);
      read.Clear(this);
      if (!bStored) return false;
    } else if (!bAssignToStorage(value, pElement, pArray->ElementType(), pArray, this, pError)) {
      return false;
    }
  }
  return true;
}

bool CExecContext::bSetArrayDimensions(CArray* pArray, uint32_t nCount, const int32_t* pSizes,
                                       CXError* pError) noexcept {
  // A negative size is refused by the array before anything changes.
  // The same dimension count keeps the elements that still fit; another
  // count lays the array out anew.
  if (pArray->nDimensions() == nCount) return pArray->bRedimension(nCount, pSizes, this, pError);
  return pArray->bInitDimensions(nCount, pSizes, pArray->nKind(), nullptr, this, pError);
}

bool CExecContext::bDimensionArray(CArray* pArray, uint32_t nCount, int32_t* pnElements, CXError* pError) noexcept {
  if (!pArray) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return false;
  }
  if (nCount > kArrayMaxDimensions || nCount > nRunSlots()) {
    SetVmError(pError, kErrArrayIndexCount, kArrayMaxDimensions, nCount);
    return false;
  }
  int32_t anSizes[kArrayMaxDimensions] = {};
  const CStackEntry* pFirst = m_pStackTop - nCount;
  for (uint32_t i = 0; i < nCount; ++i) {
    if (!bConvertToInt32(pFirst[i], &anSizes[i], 0, pError)) return false;
  }
  if (!bSetArrayDimensions(pArray, nCount, anSizes, pError)) return false;
  *pnElements = int32_t(pArray->nCount());
  return true;
}

bool CExecContext::bDimensionFromStack(uint32_t nCount, int32_t* pnElements, CXError* pError) noexcept {
  if (nCount >= nRunSlots()) {
    SetVmError(pError, kErrDimensionNotDynamic);
    return false;
  }
  const CStackEntry& target = m_pStackTop[-int32_t(nCount) - 1];
  IVariable* pObject = target.pValueObjectOrNull();
  const uint16_t nType = pObject ? pObject->nGetTypeCode(this) : 0;
  if (nType == kVtDynamicArray)
    return bDimensionArray(static_cast<CArray*>(pObject->pGetArrayObject()), nCount, pnElements, pError);
  SetVmError(pError, nType == kVtFixedArray ? kErrDimensionFixedArray : kErrDimensionNotDynamic);
  return false;
}

namespace {

uint8_t* pAddElementsHook(CArray* pArray, int32_t* pnIndex, const CStackEntry* pValue, CExecContext* pContext,
                          CXError* pError) noexcept {
  return pContext->pAddArrayElements(pArray, pnIndex, pValue, pError);
}

int32_t nInsertRowHook(CArray* pArray, int32_t nIndex, const CStackEntry* pValues, uint32_t nCount,
                       CExecContext* pContext, CXError* pError) noexcept {
  return pContext->nInsertArrayRow(pArray, nIndex, pValues, nCount, pError);
}

bool bSearchHook(CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands, int32_t* pnState,
                 int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept {
  return pContext->bSearchArray(pArray, nType, pOperands, nOperands, pnState, pnIndex, pError);
}

}  // namespace

void InstallArrayServiceHooks() noexcept {
  SetArrayServiceHooks({pAddElementsHook, nInsertRowHook, bSearchHook});
}
