#include "vm/variables/arrays/ArraySearch.h"

#include <algorithm>
#include <cstdlib>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/assocarrays/AssociativeCriteria.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// One element of the array's type holding a converted search value.
class CKeyElement {
 public:
  CKeyElement(const CArray& array) : m_array(array) {}
  ~CKeyElement() {
    if (m_bReady) FreeElements(m_array.ElementType(), m_pData, 1, m_pContext);
    std::free(m_pData);
  }
  bool bSet(const CStackEntry& value, CExecContext* pContext, CXError* pError) {
    m_pContext = pContext;
    const size_t nSize = m_array.nElementSize();
    m_pData = static_cast<uint8_t*>(std::calloc(1, nSize ? nSize : 1));
    if (!m_pData) {
      SetVmError(pError, kErrArrayNoMemory);
      return false;
    }
    if (!bInitElements(m_array.ElementType(), m_pData, 1, u"", pContext, pError)) return false;
    m_bReady = true;
    return bAssignToStorage(value, m_pData, m_array.ElementType(), nullptr, pContext, pError);
  }
  const uint8_t* pData() const { return m_pData; }

 private:
  const CArray& m_array;
  uint8_t* m_pData = nullptr;
  bool m_bReady = false;
  CExecContext* m_pContext = nullptr;
};

// The data block a structure value stands for: a structure reference's
// block, or the block itself for a structure passed in place.
const uint8_t* pStructureData(const CStackEntry& value) noexcept {
  if (value.nKind() != kVtDynamicStructure) return static_cast<const uint8_t*>(value.pPointer());
  const auto* pReference = static_cast<const CStructRef*>(value.pPointer());
  return pReference ? pReference->pData() : nullptr;
}

SCompareContext FirstFieldContext(const CArray& array, CExecContext* pContext) {
  SCompareContext context;
  context.pType = &array.ElementType();
  context.bBinaryMode = bBinaryTextMode(pContext);
  return context;
}

// Runs the rows from a 0-based start (see bFindLinear) until one matches.
template <class Matches>
bool bScanRows(const CArray& array, int32_t nStart, bool bForward, int32_t* pnRow, CXError* pError,
               Matches&& matches) {
  *pnRow = -1;
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  const int32_t nRows = array.nRows();
  if (nStart < 0 || nStart > nRows) {
    SetVmError(pError, kErrArrayIndexRange, 1, nRows, nShownPosition(nStart));
    return false;
  }
  const size_t nWidth = array.nRowBytes();
  auto bAt = [&](int32_t r) { return matches(array.pData() + size_t(r) * nWidth); };
  if (bForward) {
    for (int32_t r = nStart; r < nRows; ++r)
      if (bAt(r)) return *pnRow = r, true;
  } else {
    for (int32_t r = nStart == nRows ? nRows - 1 : nStart; r >= 0; --r)
      if (bAt(r)) return *pnRow = r, true;
  }
  return true;
}

}  // namespace

bool bFindLinear(const CArray& array, const CStackEntry& value, int32_t nStart, bool bForward, int32_t* pnRow,
                 CExecContext* pContext, CXError* pError) noexcept {
  const SCompareContext context = FirstFieldContext(array, pContext);
  const uint16_t nCode = array.ElementType().nCode();
  if (bIsIdentityElement(nCode))
    return bScanRows(array, nStart, bForward, pnRow, pError,
                     [&](const uint8_t* pRow) { return bSameObject(value, pRow, nCode); });
  return bScanRows(array, nStart, bForward, pnRow, pError, [&](const uint8_t* pRow) {
    return nCompareValueWithField(value, pRow, array.ElementType(), context) == 0;
  });
}

bool bIsIdentityElement(uint16_t nElementCode) noexcept {
  switch (nElementCode & 0xfeff) {
    case kVtStructure: case kVtClassInstance: case kVtClassReference: case kVtNamedType: case kVtNamedTypeVariant:
    case kVtDynamicStructure:
      return true;
    default:
      return false;
  }
}

bool bSameObject(const CStackEntry& value, const uint8_t* pRow, uint16_t nElementCode) noexcept {
  const void* pObject = value.pPointer();
  switch (nElementCode & 0xfeff) {
    case kVtStructure: {  // the structure's data is the row itself
      const uint8_t* pData = pStructureData(value);
      return pData && pData == pRow;
    }
    case kVtDynamicStructure: {
      const auto* pHeld = LoadStorage<CStructInstance*>(pRow);
      const uint8_t* pData = pStructureData(value);
      return pHeld && pData && pHeld->pData() == pData;
    }
    default: return pObject && pObject == LoadStorage<void*>(pRow);  // instance references
  }
}

uint32_t nMemberCriteria(const CArray& array, const char16_t* pszText, uint32_t nOptions,
                         std::vector<SSortCriterion>* pCriteria, CExecContext* pContext, CXError* pError) noexcept {
  const PFN_ParseMemberCriteria pfnParse = pMemberCriteriaParser();
  if (!pfnParse) return kCollectionNotSupported;
  std::vector<SCriterion> fields;
  if (!ParseCriteria(pszText ? pszText : u"", &fields)) {
    SetVmError(pError, kErrArrayNoMemory);
    return kCollectionFailed;
  }
  return pfnParse(pContext, array.ElementType(), fields, pCriteria, nOptions, pError) == kCriteriaGiven
             ? kCollectionDone
             : kCollectionFailed;
}

bool bFindInArray(CArray& array, const CStackEntry& value, int32_t nMode, int32_t nStart, int32_t nCurrent,
                  int32_t* pnRow, CExecContext* pContext, CXError* pError) noexcept {
  *pnRow = -1;
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  const int32_t nRows = array.nRows();
  int32_t nFrom = 0;
  bool bForward = true;
  switch (nMode) {
    case kSearchHalving: {
      CKeyElement key(array);
      if (!key.bSet(value, pContext, pError)) return false;
      SCompareContext context = FirstFieldContext(array, pContext);
      PFN_ROW_COMPARE pfn = pSelectScalarComparison(array.ElementType(), 0);
      const int32_t r = nHalvingSearch(
          array.pData(), size_t(nRows), array.nRowBytes(),
          [&](const uint8_t* pRow) { return pfn(key.pData(), pRow, context); }, true,
          [&](const uint8_t* a, const uint8_t* b) { return pfn(a, b, context); }, nullptr);
      *pnRow = r < 0 ? -1 : r + 1;
      return true;
    }
    case kSearchForward:
      nFrom = nStart > 0 ? nStart - 1 : 0;
      break;
    case kSearchForwardFromCurrent:
      nFrom = nStart > 0 ? nStart - 1 : int32_t(std::clamp<int64_t>(int64_t(nCurrent) + 1, 0, nRows));
      break;
    case kSearchBackwardFromCurrent:
      bForward = false;
      if (nStart <= 0 && (nCurrent <= 0 || nCurrent > nRows)) return true;
      nFrom = nStart > 0 ? nStart - 1 : nCurrent - 1;
      break;
    case kSearchBackwardFromLast:
      bForward = false;
      nFrom = nStart > 0 ? nStart - 1 : nRows;
      break;
    default:
      return true;
  }
  if (bForward && nFrom > nRows) nFrom = nRows;
  int32_t r = -1;
  if (!bFindLinear(array, value, nFrom, bForward, &r, pContext, pError)) return false;
  *pnRow = r < 0 ? -1 : r + 1;
  return true;
}

int32_t nInsertPosition(CArray& array, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return -1;
  SCompareContext context = FirstFieldContext(array, pContext);
  PFN_ROW_COMPARE pfn = pRememberedComparison(array, &context);
  const size_t nWidth = array.nRowBytes();
  const int32_t nRows = array.nRows();
  if (!pfn || (nRows > 1 && pfn(array.pData(), array.pData() + size_t(nRows - 1) * nWidth, context) > 0)) {
    SetVmError(pError, kErrArrayNotSorted);
    return -1;
  }
  CKeyElement key(array);
  if (!key.bSet(value, pContext, pError)) return -1;
  // Rows before the key: the first row that does not come before it.
  int32_t nLow = 0, nHigh = nRows;
  while (nLow < nHigh) {
    const int32_t nMiddle = nLow + (nHigh - nLow) / 2;
    if (pfn(array.pData() + size_t(nMiddle) * nWidth, key.pData(), context) < 0)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle;
  }
  return nLow;
}
