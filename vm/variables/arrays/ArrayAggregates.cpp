#include "vm/variables/arrays/ArrayAggregates.h"

#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/memberaccess/MemberWalks.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bCheckSumColumn(const CArray& array, int32_t nColumn, CXError* pError) {
  if (array.nDimensions() == 1) {
    if (nColumn == 1 || nColumn == -1) return true;
    SetVmError(pError, kErrArrayColumnRange, nColumn, 1);
    return false;
  }
  if (array.nDimensions() != 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return false;
  }
  if (nColumn >= 1 && nColumn <= array.nSize(1)) return true;
  SetVmError(pError, kErrArrayColumnRange, nColumn, array.nSize(1));
  return false;
}

int64_t nIntegerAt(const uint8_t* p, uint16_t nCode) {
  switch (nCode) {
    case 2: return LoadStorage<uint8_t>(p);
    case 3: return LoadStorage<uint16_t>(p);
    case 4: return LoadStorage<uint32_t>(p);
    case 6: return LoadStorage<int8_t>(p);
    case 7: return LoadStorage<int16_t>(p);
    default: return LoadStorage<int32_t>(p);  // 8, 14
  }
}

std::vector<std::u16string> SplitText(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t nFrom = 0;
  for (size_t nAt; (nAt = text.find(separator, nFrom)) != std::u16string::npos; nFrom = nAt + separator.size())
    pieces.push_back(text.substr(nFrom, nAt - nFrom));
  pieces.push_back(text.substr(nFrom));
  return pieces;
}

bool bStoreText(CArray& array, uint8_t* pElement, const std::u16string& piece, CExecContext* pContext,
                CXError* pError) {
  CRefString text;
  if (!piece.empty() && IsFailure(text.nAssignWide(piece.data(), int32_t(piece.size())))) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  CStackEntry value;
  value.SetString(text);
  const bool bOk = bAssignToStorage(value, pElement, array.ElementType(), &array, pContext, pError);
  value.Clear(pContext);
  return bOk;
}

// Currency (10) and numerics (13): added exactly and, alongside, as reals;
// when an exact addition fails (overflow) the real sum is the result.
template <class Field>
void SumExact(uint16_t nCode, int32_t nRows, Field&& field, const CValueType& type, CStackEntry* pResult) {
  SValueData sum{};
  uint16_t nSumCode = nCode;
  bool bExact = true, bHaveSum = false;
  double dSum = 0;
  for (int32_t r = 0; r < nRows; ++r) {
    SValueData value{};
    uint16_t nValueCode = 0;
    bool bOwned = false;
    const uint8_t* pField = field(r);
    if (!pField || !bReadStorageValue(pField, type, &value, &nValueCode, &bOwned)) continue;
    double d = 0;
    if (!IsFailure(nConversion(value.bytes, nValueCode, &d, kTypeReal64))) dSum += d;
    if (bExact && !bHaveSum) {
      sum = value;
      nSumCode = nValueCode;
      bHaveSum = true;
      continue;
    }
    if (bExact) {
      SValueData next{};
      uint16_t nNextCode = 0;
      bExact = !IsFailure(nAdditionEx(sum.bytes, nSumCode, value.bytes, nValueCode, next.bytes, &nNextCode, 0, nullptr));
      ReleaseConverted(sum.bytes, nSumCode);
      if (bExact) sum = next, nSumCode = nNextCode;
      else bHaveSum = false;
    }
    if (bOwned) ReleaseConverted(value.bytes, nValueCode);
  }
  if (bExact && bHaveSum) {
    pResult->SetRaw(nSumCode, sum.bytes, sizeof sum.bytes, nSumCode == kTypeNumeric);
  } else if (bExact) {
    // No rows: an exact zero of the type.
    const int32_t nZero = 0;
    SValueData zero{};
    nConversion(&nZero, kTypeInt32, zero.bytes, nCode);
    pResult->SetRaw(nCode, zero.bytes, sizeof zero.bytes, nCode == kTypeNumeric);
  } else {
    pResult->SetRaw(kTypeReal64, &dSum, sizeof dSum, 0);
  }
}

// Element type 16421 (any class) cannot be summed: error 2328.
bool bRefuseAnyClass(const CArray& array, CXError* pError) {
  if ((array.ElementType().nCode() & 0xfeff) != kVtAnyClass) return false;
  SetVmError(pError, kErrArraySumAnyClass);
  return true;
}

const char16_t* pszElementName(const CArray& array) {
  const auto* pScope = static_cast<const CMemberScope*>(array.ElementType().pDescription());
  return pScope ? pScope->Name().c_str() : u"";
}

// Sum of the fields of type over the rows; field(r) gives row r's field, or
// null for a row to skip (an absent instance or structure). *pnRows gets
// the number of fields added.
template <class Field>
uint32_t nSumFields(const CValueType& type, int32_t nRows, Field&& field, CStackEntry* pResult, int32_t* pnRows) {
  int32_t nAdded = 0;
  auto each = [&](auto&& add) {
    for (int32_t r = 0; r < nRows; ++r)
      if (const uint8_t* p = field(r)) add(p), ++nAdded;
  };
  const uint16_t nCode = type.nCode() & 0xfeff;
  switch (nCode) {
    case 2: case 3: case 4: case 6: case 7: case 8: case 14: case 5: case 9: {
      int64_t nSum = 0;
      each([&](const uint8_t* p) {
        const int64_t n = nCode == 5 || nCode == 9 ? LoadStorage<int64_t>(p) : nIntegerAt(p, nCode);
        nSum = int64_t(uint64_t(nSum) + uint64_t(n));
      });
      if (nSum >= INT32_MIN && nSum <= int64_t(INT32_MAX) - 1)
        pResult->SetInt32(int32_t(nSum));
      else
        pResult->SetInt64(nSum);
      break;
    }
    case kTypeReal32: {
      float fSum = 0;
      each([&](const uint8_t* p) { fSum += LoadStorage<float>(p); });
      pResult->SetRaw(kTypeReal32, &fSum, sizeof fSum, 0);
      break;
    }
    case kTypeReal64: {
      double dSum = 0;
      each([&](const uint8_t* p) { dSum += LoadStorage<double>(p); });
      pResult->SetRaw(kTypeReal64, &dSum, sizeof dSum, 0);
      break;
    }
    case kTypeCurrency: case kTypeNumeric:
      SumExact(nCode, nRows, field, type, pResult);
      for (int32_t r = 0; r < nRows; ++r) nAdded += field(r) != nullptr;
      break;
    case kTypeDuration: {
      int64_t nSum = 0;
      each([&](const uint8_t* p) { nSum = int64_t(uint64_t(nSum) + uint64_t(LoadStorage<int64_t>(p))); });
      pResult->SetRaw(kTypeDuration, &nSum, sizeof nSum, 0);
      break;
    }
    default:
      *pnRows = 0;
      return kCollectionNotSupported;
  }
  *pnRows = nAdded;
  return kCollectionDone;
}

// Elements that are whole structures take a row of text each, their
// members cut at the column separator.
bool bIsStructureElement(const CArray& array) { return (array.ElementType().nCode() & 0xfeff) == kVtStructure; }
bool bIsHeldStructureElement(const CArray& array) {
  return (array.ElementType().nCode() & 0xfeff) == kVtDynamicStructure;
}

bool bCheckStructureRows(const CArray& array, CXError* pError) {
  if (array.nDimensions() == 1) return true;
  SetVmError(pError, kErrArrayNeedsOneDimension);
  return false;
}

// The members of element i as text; a structure held by reference that is
// not there gives the empty text.
bool bStructureText(const CArray& array, uint32_t i, const std::u16string& separator, std::u16string* pOut,
                    CExecContext* pContext, CXError* pError) {
  const uint8_t* pElement = array.pElementAtLinear(i);
  if (bIsStructureElement(array))
    return bMembersToText(static_cast<CMemberScope*>(array.ElementType().pDescription()), pElement, pOut, separator,
                          pContext, pError);
  auto* pHeld = LoadStorage<CStructInstance*>(pElement);
  if (!pHeld || !pHeld->pData()) return true;
  return bMembersToText(pHeld->pDescription(), pHeld->pData(), pOut, separator, pContext, pError);
}

}  // namespace

uint32_t nSumColumn(const CArray& array, int32_t nColumn, CStackEntry* pResult, int32_t* pnRows,
                    CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3 || !bCheckSumColumn(array, nColumn, pError))
    return kCollectionFailed;
  if (bRefuseAnyClass(array, pError)) return kCollectionFailed;
  const size_t nOffset = size_t(nColumn < 1 ? 0 : nColumn - 1) * array.nElementSize();
  const size_t nWidth = array.nRowBytes();
  return nSumFields(array.ElementType(), array.nRows(),
                    [&](int32_t r) { return array.pData() + size_t(r) * nWidth + nOffset; }, pResult, pnRows);
}

uint32_t nSumMember(const CArray& array, const char16_t* pszPath, CStackEntry* pResult, int32_t* pnRows,
                    CExecContext* pContext, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return kCollectionFailed;
  if (array.nDimensions() != 1) {
    SetVmError(pError, kErrArrayNeedsOneDimension);
    return kCollectionFailed;
  }
  if (bRefuseAnyClass(array, pError)) return kCollectionFailed;
  std::vector<SSortCriterion> path;
  const uint32_t nParsed = nMemberCriteria(array, pszPath, 0, &path, pContext, pError);
  if (nParsed != kCollectionDone) return nParsed;
  if (path.size() != 1) {
    SetVmError(pError, kErrArrayMemberPath, pszPath ? pszPath : u"", pszElementName(array));
    return kCollectionFailed;
  }
  const ERowLayout layout = RowLayoutOf(array.ElementType().nCode());
  const size_t nWidth = array.nRowBytes();
  return nSumFields(path[0].type, array.nRows(),
                    [&](int32_t r) { return pRowField(array.pData() + size_t(r) * nWidth, layout, path[0].nOffset); },
                    pResult, pnRows);
}

bool bJoin(const CArray& array, const std::u16string& columnSeparator, const std::u16string& rowSeparator,
           std::u16string* pOut, CExecContext* pContext, CXError* pError) noexcept {
  pOut->clear();
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() != 1 && array.nDimensions() != 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return false;
  }
  const bool bStructures = bIsStructureElement(array) || bIsHeldStructureElement(array);
  if (bStructures && !bCheckStructureRows(array, pError)) return false;
  const uint32_t nColumns = array.nDimensions() == 2 ? uint32_t(array.nSize(1)) : 1;
  try {
    for (uint32_t i = 0; i < array.nCount(); ++i) {
      if (i > 0) pOut->append(nColumns > 1 && i % nColumns != 0 ? columnSeparator : rowSeparator);
      if (bStructures) {
        if (!bStructureText(array, i, columnSeparator, pOut, pContext, pError)) return false;
        continue;
      }
      CStackEntry value;
      value.SetEmpty();
      CRefString text;
      const bool bRead = bReadFromStorage(&value, array.pElementAtLinear(i), array.ElementType(),
                                          const_cast<CArray*>(&array), pContext, pError);
      const int r = bRead ? value.nToRefString(&text, 0) : kResultFirstFailure;
      value.Clear(pContext);
      if (!bRead) return false;
      if (IsFailure(r)) {
        ReportConversionFailure(pError, array.ElementType().nCode(), kTypeString);
        return false;
      }
      pOut->append(text.pszGet(), text.nWideLength());
    }
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  return true;
}

bool bSplit(CArray& array, const std::u16string& text, const std::u16string& columnSeparator,
            const std::u16string& rowSeparator, CExecContext* pContext, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() != 1 && array.nDimensions() != 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return false;
  }
  const bool bStructures = bIsStructureElement(array);
  if ((bStructures || bIsHeldStructureElement(array)) && !bCheckStructureRows(array, pError)) return false;
  try {
    std::vector<std::u16string> rows = SplitText(text, rowSeparator);
    if (bStructures) {
      // Each row fills one element, its pieces cut as in the first row.
      const uint32_t nParts = uint32_t(SplitText(rows[0], columnSeparator).size());
      const int32_t nRows = int32_t(rows.size());
      if (rows.size() > size_t(INT32_MAX) || !array.bDeleteAll(false, pContext, pError) ||
          !array.bRedimension(1, &nRows, pContext, pError))
        return false;
      auto* pScope = static_cast<CMemberScope*>(array.ElementType().pDescription());
      for (size_t r = 0; r < rows.size(); ++r)
        if (!bMembersFromText(pScope, array.pElementAtLinear(uint32_t(r)), rows[r], columnSeparator, nParts,
                              pContext, pError))
          return false;
      return true;
    }
    const bool bColumns = array.nDimensions() == 2;
    const size_t nColumns = bColumns ? SplitText(rows[0], columnSeparator).size() : 1;
    int32_t anSizes[2] = {int32_t(rows.size()), int32_t(nColumns)};
    if (rows.size() > size_t(INT32_MAX) || !array.bDeleteAll(false, pContext, pError) ||
        !array.bRedimension(array.nDimensions(), anSizes, pContext, pError))
      return false;
    for (size_t r = 0; r < rows.size(); ++r) {
      std::vector<std::u16string> cells = bColumns ? SplitText(rows[r], columnSeparator)
                                                   : std::vector<std::u16string>{rows[r]};
      for (size_t c = 0; c < cells.size() && c < nColumns; ++c)
        if (!bStoreText(array, array.pElementAtLinear(uint32_t(r * nColumns + c)), cells[c], pContext, pError))
          return false;
    }
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  return true;
}
