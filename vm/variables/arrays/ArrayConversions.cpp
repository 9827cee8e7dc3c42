#include "vm/variables/arrays/ArrayConversions.h"

#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

// Calls take(i, element) for each element of a one-dimension array; the
// element is cleared afterwards. False when there is no such array or a
// call fails.
template <class Take>
bool bEachElement(CArray& array, CExecContext* pContext, CXError* pError, Take&& take) {
  if (array.nDimensions() != 1 || CArray::nCheckValid(&array, nullptr) != 3) return false;
  for (uint32_t i = 0; i < array.nCount(); ++i) {
    CStackEntry element;
    element.SetEmpty();
    const bool bOk = array.bGetElementValue(i, &element, pContext, pError) && take(element);
    element.Clear(pContext);
    if (!bOk) return false;
  }
  return true;
}

}  // namespace

bool bArrayToTexts(CArray& array, std::vector<CRefString>* pOut, CExecContext* pContext,
                   CXError* pError) noexcept {
  try {
    std::vector<CRefString> texts;
    texts.reserve(array.nCount());
    const bool bDone = bEachElement(array, pContext, pError, [&](CStackEntry& element) {
      CRefString text;
      if (element.nToRefString(&text, 0) != 0) {
        ReportConversionFailure(pError, element.nKind(), kTypeString, 0);
        return false;
      }
      texts.push_back(text);
      return true;
    });
    if (bDone) pOut->swap(texts);
    return bDone;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
}

bool bArrayToTypedValues(CArray& array, std::vector<CTypedValue>* pOut, CExecContext* pContext,
                         CXError* pError) noexcept {
  try {
    std::vector<CTypedValue> values;
    values.reserve(array.nCount());
    const bool bDone = bEachElement(array, pContext, pError, [&](CStackEntry& element) {
      CTypedValue value;
      if (!element.bToTypedValue(&value, 0, pContext, nullptr)) {
        ReportConversionFailure(pError, element.nKind(), array.ElementType().nCode(), kUelElementToTypedValue);
        return false;
      }
      values.push_back(value);
      return true;
    });
    if (bDone) pOut->swap(values);
    return bDone;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
}

namespace {

// The elements as typed values, each converted to nType unless it is a text
// and texts are kept.
bool bConvertedValues(CArray& array, uint16_t nType, bool bKeepTexts, std::vector<CTypedValue>* pValues,
                      CExecContext* pContext, CXError* pError) noexcept {
  if (!bArrayToTypedValues(array, pValues, pContext, pError)) return false;
  for (CTypedValue& value : *pValues) {
    const uint16_t nFrom = value.nType();
    const bool bText = value.nLowType() == kTypeString || value.nLowType() == kTypeAnsiString;
    if (nFrom == nType || (bKeepTexts && bText)) continue;
    if (IsFailure(value.nConvert(nType, 1, nullptr))) {
      ReportConversionFailure(pError, nFrom, nType, 0);
      return false;
    }
  }
  return true;
}

}  // namespace

bool bArrayToValuesOfType(CArray& array, uint16_t nType, std::vector<CTypedValue>* pOut,
                          CExecContext* pContext, CXError* pError) noexcept {
  std::vector<CTypedValue> values;
  if (!bConvertedValues(array, nType, false, &values, pContext, pError)) return false;
  pOut->swap(values);
  return true;
}

bool bArrayToValueRecords(CArray& array, uint16_t nType, std::vector<CTypedValue>* pOut, CExecContext* pContext,
                          CXError* pError) noexcept {
  try {
    std::vector<CTypedValue> records;
    if (!bConvertedValues(array, nType, true, &records, pContext, pError)) return false;
    records.emplace_back();  // the closing record of type 0
    pOut->swap(records);
    return true;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
}
