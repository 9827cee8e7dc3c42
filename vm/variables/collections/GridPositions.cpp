/*
 * Checks 1-based grid positions against a source and fetches an element once its row and column
 * have both passed. Rows and columns share bCheck, which asks the source again on each call, so an
 * answer holds only until the grid changes.
 */
#include "vm/variables/collections/GridPositions.h"

#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionProtocol.h"

namespace {

int32_t bCheck(IGridSource* pSource, int32_t nPosition, bool bRow, CExecContext* pContext, CXError* pError) noexcept {
  // Zero and negative positions are refused before the source is asked, so even a source that
  // accepts any row never sees them.
  if (nPosition <= 0) {
    SetVmError(pError, bRow ? kErrRowZero : kErrColumnZero);
    return 0;
  }
  CCallBlock block(pContext);
  // The version test must stay first, as it keeps nAnyRow and nAnyColumn from being called on a
  // source below version 2. A nonzero answer skips the count entirely.
  if (pSource->nVersion() >= 2 &&
      (bRow ? pSource->nAnyRow(&block, pError) : pSource->nAnyColumn(&block, pError)) != 0)
    return 1;
  const int32_t nCount = bRow ? pSource->nRowCount(&block, pError) : pSource->nColumnCount(&block, pError);
  if (nCount < 0) return 0;
  // With a count of 3, position 3 passes and 4 gives the range error carrying 4 and 3. An empty
  // grid refuses every position here.
  if (nPosition <= nCount) return 1;
  SetVmError(pError, bRow ? kErrRowRange : kErrColumnRange, nPosition, nCount);
  return 0;
}

}  // namespace

int32_t bCheckGridRow(IGridSource* pSource, int32_t nRow, CExecContext* pContext, CXError* pError) noexcept {
  return bCheck(pSource, nRow, true, pContext, pError);
}

int32_t bCheckGridColumn(IGridSource* pSource, int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept {
  return bCheck(pSource, nColumn, false, pContext, pError);
}

IElement* pGridElementAt(IGridSource* pSource, int32_t nRow, int32_t nColumn, CExecContext* pContext,
                         CXError* pError) noexcept {
  // When both positions are bad, the error is the row's, because the column is then not checked.
  if (!bCheckGridRow(pSource, nRow, pContext, pError) || !bCheckGridColumn(pSource, nColumn, pContext, pError))
    return nullptr;
  CCallBlock block(pContext);
  return pSource->pElementAt(nRow - 1, nColumn - 1, &block, pError);
}
