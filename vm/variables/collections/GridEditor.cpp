/*
 * Turns 1-based row and column edits into 0-based calls on a collection's editor. A position given
 * by the caller is first checked against the source and then lowered by 1; adds have no position
 * and pass an empty place, which means append. Creating and storing lines goes through the shared
 * nCreateGridLine and nStoreGridLine, while delete, swap and move call the editor directly. The
 * adapter holds the source for the checks and the editor for the changes, from pNew until Release.
 */
#include "vm/variables/collections/GridEditor.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/GridLines.h"
#include "vm/variables/collections/GridPositions.h"

CGridEditorAdapter* CGridEditorAdapter::pNew(IGridSource* pSource, CExecContext* pContext, CXError* pError) noexcept {
  if (!pSource) return nullptr;
  CCallBlock block(pContext);
  IGridEditor* pEditor = pSource->pEditor(&block, pError);
  // A failed allocation must come back as null, since a throw out of this noexcept function would
  // end the program.
  auto* p = pEditor ? new (std::nothrow) CGridEditorAdapter(pSource, pEditor) : nullptr;
  // One test covers both failures, no editor and no memory. The editor exists only in the second
  // case and so has its own test; the source is released in both, because the caller has already
  // given up its reference.
  if (!p) {
    if (pEditor) pEditor->Release();
    pSource->Release();
  }
  return p;
}

// Neither pointer needs a null test, because pNew builds an adapter only when it has both. The
// object deletes itself here, so the holder must not use it afterwards.
void CGridEditorAdapter::Release() noexcept {
  m_pEditor->Release();
  m_pSource->Release();
  delete this;
}

namespace {

// The typed value of a value slot: exactly one value given.
const CStackEntry* pTypedValue(const CStackEntry* pValues, uint32_t nValues) noexcept {
  // Any other count, 0 included, gives null, which makes nStoreGridLine leave the value to the
  // collection's own reading of the argument.
  return nValues == 1 ? pValues : nullptr;
}

}  // namespace

uint32_t CGridEditorAdapter::nAddRow(CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  int32_t nRow = -1;
  const uint32_t r = nCreateGridLine(m_pEditor, EGridLine::kRow, SGridPlace{}, &nRow, &block, pError);
  // nRow is 0-based, so a row added at 4 answers 5. With any other result code the caller's entry
  // stays as it was.
  if (r == kCollectionDone && pResult) pResult->SetInt32(nRow + 1);
  return r;
}

uint32_t CGridEditorAdapter::nAddRowValues(const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult,
                                           CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  int32_t nRow = -1;
  const uint32_t r = nStoreGridLine(m_pEditor, EGridLine::kRow, SGridPlace{}, pTypedValue(pValues, nValues), &nRow,
                                    &block, pError);
  if (r == kCollectionDone && pResult) pResult->SetInt32(nRow + 1);
  return r;
}

uint32_t CGridEditorAdapter::nAddColumn(CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  // The position is received in a local and dropped, as this call has no result entry to report it
  // in.
  int32_t nColumn = -1;
  return nCreateGridLine(m_pEditor, EGridLine::kColumn, SGridPlace{}, &nColumn, &block, pError);
}

uint32_t CGridEditorAdapter::nAddColumnValues(const CStackEntry* pValues, uint32_t nValues, CExecContext* pContext,
                                              CXError* pError) noexcept {
  CCallBlock block(pContext);
  int32_t nColumn = -1;
  return nStoreGridLine(m_pEditor, EGridLine::kColumn, SGridPlace{}, pTypedValue(pValues, nValues), &nColumn,
                        &block, pError);
}

uint32_t CGridEditorAdapter::nInsertRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept {
  // The check also protects the place: row 0 lowered by 1 would be -1, which SGridPlace reads as
  // append. With 3 rows, row 3 goes on as 2, while row 4 is refused unless the source accepts any
  // row.
  if (!bCheckGridRow(m_pSource, nRow, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return nCreateGridLine(m_pEditor, EGridLine::kRow, SGridPlace{nRow - 1}, nullptr, &block, pError);
}

uint32_t CGridEditorAdapter::nInsertRowValues(const CStackEntry* pValues, uint32_t nValues, int32_t nRow,
                                              CExecContext* pContext, CXError* pError) noexcept {
  // The check comes before the value is looked at, so a bad row causes no conversion and no copy.
  if (!bCheckGridRow(m_pSource, nRow, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return nStoreGridLine(m_pEditor, EGridLine::kRow, SGridPlace{nRow - 1}, pTypedValue(pValues, nValues), nullptr,
                        &block, pError);
}

uint32_t CGridEditorAdapter::nInsertColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckGridColumn(m_pSource, nColumn, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  // The position pointer may be null because the insert calls behind nCreateGridLine never use it;
  // only adds report a position.
  return nCreateGridLine(m_pEditor, EGridLine::kColumn, SGridPlace{nColumn - 1}, nullptr, &block, pError);
}

uint32_t CGridEditorAdapter::nInsertColumnValues(const CStackEntry* pValues, uint32_t nValues, int32_t nColumn,
                                                 CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckGridColumn(m_pSource, nColumn, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return nStoreGridLine(m_pEditor, EGridLine::kColumn, SGridPlace{nColumn - 1}, pTypedValue(pValues, nValues),
                        nullptr, &block, pError);
}

uint32_t CGridEditorAdapter::nDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckGridRow(m_pSource, nRow, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteRow(nRow - 1, &block, pError);
}

uint32_t CGridEditorAdapter::nDeleteColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckGridColumn(m_pSource, nColumn, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteColumn(nColumn - 1, &block, pError);
}

uint32_t CGridEditorAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  // There is no position to check, so the editor is called even when the collection is empty.
  CCallBlock block(pContext);
  return m_pEditor->nDeleteAll(&block, pError);
}

uint32_t CGridEditorAdapter::nSwapOrMoveRows(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                                             CXError* pError) noexcept {
  // The first position that fails supplies the error, and the second is then not checked. Both
  // must pass before the editor is called, so a refused pair changes nothing.
  if (!bCheckGridRow(m_pSource, nA, pContext, pError) || !bCheckGridRow(m_pSource, nB, pContext, pError))
    return kCollectionFailed;
  CCallBlock block(pContext);
  // Every mode other than kCollectionSwap is a move. For rows 1 and 3 the editor gets 0 and 2, in
  // that order, which matters for a move.
  return nMode == kCollectionSwap ? m_pEditor->nSwapRows(nA - 1, nB - 1, &block, pError)
                                  : m_pEditor->nMoveRow(nA - 1, nB - 1, &block, pError);
}

uint32_t CGridEditorAdapter::nSwapOrMoveColumns(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                                                CXError* pError) noexcept {
  if (!bCheckGridColumn(m_pSource, nA, pContext, pError) || !bCheckGridColumn(m_pSource, nB, pContext, pError))
    return kCollectionFailed;
  CCallBlock block(pContext);
  return nMode == kCollectionSwap ? m_pEditor->nSwapColumns(nA - 1, nB - 1, &block, pError)
                                  : m_pEditor->nMoveColumn(nA - 1, nB - 1, &block, pError);
}
