#include "vm/builtins/collections/ArrayEditing.h"

#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr int32_t kArrayBuilt = 3;  // nCheckValid's answer for a built array

// Only a built array whose storage the collection functions may edit: a
// fixed-size array is refused as its collection interfaces refuse it.
bool bEditable(const CArray& array, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != kArrayBuilt) return false;
  if (array.nKind() != kArrayFixedSize) return true;
  SetVmError(pError, kErrArrayKindRefused);
  return false;
}

// The language's 1-based position of an insert as the services' 0-based
// index: from the first row to one past the last.
bool bInsertIndex(const CArray& array, int32_t nPosition, int32_t* pnIndex, CXError* pError) noexcept {
  if (nPosition >= 1 && nPosition <= array.nRows() + 1) {
    *pnIndex = nPosition - 1;
    return true;
  }
  SetVmError(pError, kErrArrayIndexRange, 1, array.nRows(), nPosition);
  return false;
}

bool bAddAt(CArray& array, int32_t nIndex, const CStackEntry* pValue, CStackEntry* pResult, CExecContext* pContext,
            CXError* pError) noexcept {
  if (!pContext->pAddArrayElements(&array, &nIndex, pValue, pError)) return false;
  if (pResult) pResult->SetInt32(nIndex);
  return true;
}

bool bInsertRowAt(CArray& array, int32_t nIndex, const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult,
                  CExecContext* pContext, CXError* pError) noexcept {
  const int32_t nRows = pContext->nInsertArrayRow(&array, nIndex, pValues, nValues, pError);
  if (nRows == 0) return false;
  if (pResult) pResult->SetInt32(nRows);
  return true;
}

}  // namespace

bool bAddToArray(CArray& array, const CStackEntry* pValue, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept {
  return bEditable(array, pError) && bAddAt(array, -1, pValue, pResult, pContext, pError);
}

bool bInsertIntoArray(CArray& array, int32_t nPosition, const CStackEntry* pValue, CExecContext* pContext,
                      CXError* pError) noexcept {
  int32_t nIndex = 0;
  return bEditable(array, pError) && bInsertIndex(array, nPosition, &nIndex, pError) &&
         bAddAt(array, nIndex, pValue, nullptr, pContext, pError);
}

bool bAddRowToArray(CArray& array, const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult,
                    CExecContext* pContext, CXError* pError) noexcept {
  return bEditable(array, pError) && bInsertRowAt(array, -1, pValues, nValues, pResult, pContext, pError);
}

bool bInsertRowIntoArray(CArray& array, int32_t nPosition, const CStackEntry* pValues, uint32_t nValues,
                         CExecContext* pContext, CXError* pError) noexcept {
  int32_t nIndex = 0;
  return bEditable(array, pError) && bInsertIndex(array, nPosition, &nIndex, pError) &&
         bInsertRowAt(array, nIndex, pValues, nValues, nullptr, pContext, pError);
}
