#include "vm/variables/arrays/ArrayCellBinding.h"

#include <cstring>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/RowComparison.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bHasMembers(uint16_t nCode) {
  switch (nCode & 0xfeff) {
    case kVtStructure: case kVtClassInstance: case kVtDynamicStructure: case kVtClassReference: case kVtAnyClass:
      return true;
    default:
      return false;
  }
}

// Simple field types: low byte 1 to 31 of a plain code, or 73, 81, 110, 128, 129, 134.
bool bIsSimpleField(uint16_t nCode) {
  const uint16_t n = nCode & 0xfeff;
  if (n < 0x100 && n >= 1 && n <= 31) return true;
  return n == 73 || n == 81 || n == 110 || n == 128 || n == 129 || n == 134;
}

const char16_t* pszStructureName(const CValueType& type) {
  const auto* pScope = static_cast<const CMemberScope*>(type.pDescription());
  return pScope ? pScope->Name().c_str() : u"";
}

// Offset and type of the bound field, resolved once.
bool bResolve(const CArray& array, SCellBinding& binding, CExecContext* pContext, CXError* pError) {
  if (binding.nOffset >= 0) return true;
  const CValueType& elementType = array.ElementType();
  SSortCriterion field;
  field.type = elementType;
  if (array.nDimensions() == 2) {
    field.nOffset = uint32_t(binding.nColumn) * array.nElementSize();
  } else if (bHasMembers(elementType.nCode())) {
    std::vector<SSortCriterion> path;
    if (nMemberCriteria(array, binding.memberPath.c_str(), 0, &path, pContext, pError) != kCollectionDone)
      return false;
    if (path.size() != 1) {
      SetVmError(pError, kErrArrayMemberPath, binding.memberPath.c_str(), pszStructureName(elementType));
      return false;
    }
    field = path[0];
  }
  if (!bIsSimpleField(field.type.nCode())) {
    SetVmError(pError, kErrArrayCellType, pszStructureName(elementType));
    return false;
  }
  binding.fieldType = field.type;
  binding.nOffset = int32_t(field.nOffset);
  return true;
}

bool bCheckPlace(const CArray& array, const SCellBinding& binding, CXError* pError) {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() != 1 && array.nDimensions() != 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return false;
  }
  const int32_t nRows = array.nRows();
  if (binding.nRow < 0 || binding.nRow >= nRows) {
    SetVmError(pError, kErrArrayIndexRange, 1, nRows, nShownPosition(binding.nRow));
    return false;
  }
  const int32_t nColumns = array.nDimensions() == 2 ? array.nSize(1) : 1;
  if (array.nDimensions() == 2 && (binding.nColumn < 0 || binding.nColumn >= nColumns)) {
    SetVmError(pError, kErrArrayIndexRange, 2, nColumns, nShownPosition(binding.nColumn));
    return false;
  }
  return true;
}

}  // namespace

bool bLocateCell(CArray& array, SCellBinding& binding, uint8_t** ppCell, CExecContext* pContext,
                 CXError* pError) noexcept {
  *ppCell = nullptr;
  if (!bCheckPlace(array, binding, pError) || !bResolve(array, binding, pContext, pError)) return false;
  const uint8_t* pRow = array.pData() + size_t(binding.nRow) * array.nRowBytes();
  const ERowLayout layout = array.nDimensions() == 2 ? ERowLayout::kInline : RowLayoutOf(array.ElementType().nCode());
  *ppCell = const_cast<uint8_t*>(pRowField(pRow, layout, uint32_t(binding.nOffset)));
  return true;
}

bool bReadCellValue(CArray& array, SCellBinding& binding, CTypedValue* pOut, CExecContext* pContext,
                    CXError* pError) noexcept {
  uint8_t* pCell = nullptr;
  if (!bLocateCell(array, binding, &pCell, pContext, pError)) return false;
  if (!pCell) {
    *pOut = CTypedValue();
    return true;
  }
  if (bTypedValueFromStorage(pCell, binding.fieldType, pOut, 0)) return true;
  ReportConversionFailure(pError, binding.fieldType.nCode(), kTypeVariant);
  return false;
}

bool bReadCellReal(CArray& array, SCellBinding& binding, double* pOut, CExecContext* pContext,
                   CXError* pError) noexcept {
  CTypedValue value;
  if (!bReadCellValue(array, binding, &value, pContext, pError)) return false;
  if (value.bIsEmpty()) {
    std::memcpy(pOut, &kCellNoValueBits, sizeof *pOut);
    return true;
  }
  if (nConvertBetweenTypes(value.pData(), value.nType(), pOut, kTypeReal64, 0, nullptr) < 100) return true;
  ReportConversionFailure(pError, value.nType(), kTypeReal64);
  return false;
}

bool bReadCellText(CArray& array, SCellBinding& binding, CRefString* pOut, CExecContext* pContext,
                   CXError* pError) noexcept {
  CTypedValue value;
  if (!bReadCellValue(array, binding, &value, pContext, pError)) return false;
  *pOut = CRefString();
  if (value.bIsEmpty() || value.nGetRefString(pOut) < 100) return true;
  ReportConversionFailure(pError, value.nType(), kTypeString);
  return false;
}

bool bWriteCell(CArray& array, SCellBinding& binding, const CTypedValue& value, CExecContext* pContext,
                CXError* pError) noexcept {
  uint8_t* pCell = nullptr;
  if (!bLocateCell(array, binding, &pCell, pContext, pError)) return false;
  if (!pCell) return true;
  if (nConvertIntoStorage(value.pData(), value.nType(), pCell, binding.fieldType, 0) < 100) return true;
  ReportConversionFailure(pError, value.nType(), binding.fieldType.nCode());
  return false;
}
