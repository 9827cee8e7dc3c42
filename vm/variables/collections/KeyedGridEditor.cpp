/*
 * Edits the rows and columns of a two-key collection on behalf of the array functions. The
 * interface's own bodies refuse each operation, and CKeyedGridAdapter replaces them with versions
 * that turn stack entries into typed keys and call the collection's editor, m_pEditor. Adding and
 * inserting meet in nPutLine, with nPutLineAtKey converting the key first for inserts; swapping
 * and moving meet in nSwapOrMoveLines; deleting calls the editor directly. Without an editor these
 * adapter operations answer kCollectionNotSupported, and a key that cannot be converted gives
 * kCollectionFailed before the collection is touched.
 */
#include "vm/variables/collections/KeyedGridEditor.h"

#include "common/values/CTypedValue.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/variables/collections/GridAdapter.h"

// The default bodies ignore their arguments and leave pError alone, so a caller learns of the
// refusal from the return code only. An implementation overrides just the slots it can serve.
uint32_t IKeyedArrayRowEditor::nAddRow(void*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IKeyedArrayRowEditor::nAddRowValue(const CStackEntry&, bool, void*, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nAddColumn(void*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IKeyedArrayRowEditor::nAddColumnValue(const CStackEntry&, bool, void*, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nInsertRow(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nInsertRowValue(const CStackEntry&, bool, const CStackEntry&, CExecContext*,
                                               CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nInsertColumn(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nInsertColumnValue(const CStackEntry&, bool, const CStackEntry&, CExecContext*,
                                                  CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nDeleteRow(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nDeleteColumn(const CStackEntry&, CExecContext*, CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nDeleteAll(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IKeyedArrayRowEditor::nSwapOrMoveRows(const CStackEntry&, const CStackEntry&, uint32_t, CExecContext*,
                                               CXError*) noexcept {
  return kCollectionNotSupported;
}
uint32_t IKeyedArrayRowEditor::nSwapOrMoveColumns(const CStackEntry&, const CStackEntry&, uint32_t, CExecContext*,
                                                  CXError*) noexcept {
  return kCollectionNotSupported;
}

// The common end of the add and insert slots. bNew creates a line without a value and ignores
// pTyped; otherwise a line is stored, with pTyped null unless the caller marked its value as
// typed. The place carries either a key or the array function's argument.
uint32_t CKeyedGridAdapter::nPutLine(EGridLine line, bool bNew, const CStackEntry* pTyped,
                                     const SKeyedGridPlace& place, CExecContext* pContext, CXError* pError) noexcept {
  if (!m_pEditor) return kCollectionNotSupported;
  CCallBlock block(pContext);
  // Both helpers want somewhere to report the new line's position; it is dropped here because
  // these slots return only a status.
  int32_t nPosition = -1;
  return bNew ? nCreateGridLine(m_pEditor, line, place, &nPosition, &block, pError)
              : nStoreGridLine(m_pEditor, line, place, pTyped, &nPosition, &block, pError);
}

// Converts the key, then goes on as nPutLine. The place holds the address of the local typedKey,
// which is valid only during this call, so nothing behind nPutLine may keep it.
uint32_t CKeyedGridAdapter::nPutLineAtKey(EGridLine line, bool bNew, const CStackEntry* pTyped,
                                          const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue typedKey;
  // Tested before the conversion, although nPutLine tests it again, so that a collection without
  // an editor answers "not supported" even when the key is unusable. nPutLine needs its own test
  // for the add slots, which call it directly.
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bEntryTypedValue(key, &typedKey, pContext, pError)) return kCollectionFailed;
  return nPutLine(line, bNew, pTyped, SKeyedGridPlace{&typedKey, nullptr}, pContext, pError);
}

// An added line has no key of its own here: the key in the place is null and the array function's
// argument goes along instead.
uint32_t CKeyedGridAdapter::nAddRow(void* pArgument, CExecContext* pContext, CXError* pError) noexcept {
  return nPutLine(EGridLine::kRow, true, nullptr, SKeyedGridPlace{nullptr, pArgument}, pContext, pError);
}

uint32_t CKeyedGridAdapter::nAddRowValue(const CStackEntry& value, bool bTyped, void* pArgument,
                                         CExecContext* pContext, CXError* pError) noexcept {
  // The value is forwarded only when bTyped is set; otherwise pTyped is null and the store has
  // just pArgument to work from.
  return nPutLine(EGridLine::kRow, false, bTyped ? &value : nullptr, SKeyedGridPlace{nullptr, pArgument}, pContext,
                  pError);
}

uint32_t CKeyedGridAdapter::nAddColumn(void* pArgument, CExecContext* pContext, CXError* pError) noexcept {
  return nPutLine(EGridLine::kColumn, true, nullptr, SKeyedGridPlace{nullptr, pArgument}, pContext, pError);
}

uint32_t CKeyedGridAdapter::nAddColumnValue(const CStackEntry& value, bool bTyped, void* pArgument,
                                            CExecContext* pContext, CXError* pError) noexcept {
  return nPutLine(EGridLine::kColumn, false, bTyped ? &value : nullptr, SKeyedGridPlace{nullptr, pArgument},
                  pContext, pError);
}

uint32_t CKeyedGridAdapter::nInsertRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept {
  // An insert differs from an add in its place: the row key is set and the argument is null. With
  // key "A" the place is {"A", null}, where nAddRow would pass {null, pArgument}.
  return nPutLineAtKey(EGridLine::kRow, true, nullptr, row, pContext, pError);
}

uint32_t CKeyedGridAdapter::nInsertRowValue(const CStackEntry& value, bool bTyped, const CStackEntry& row,
                                            CExecContext* pContext, CXError* pError) noexcept {
  return nPutLineAtKey(EGridLine::kRow, false, bTyped ? &value : nullptr, row, pContext, pError);
}

uint32_t CKeyedGridAdapter::nInsertColumn(const CStackEntry& column, CExecContext* pContext,
                                          CXError* pError) noexcept {
  return nPutLineAtKey(EGridLine::kColumn, true, nullptr, column, pContext, pError);
}

uint32_t CKeyedGridAdapter::nInsertColumnValue(const CStackEntry& value, bool bTyped, const CStackEntry& column,
                                               CExecContext* pContext, CXError* pError) noexcept {
  return nPutLineAtKey(EGridLine::kColumn, false, bTyped ? &value : nullptr, column, pContext, pError);
}

// The key is converted but not looked up here, so what happens for a key that no row has is
// decided by the editor, whose status is returned unchanged.
uint32_t CKeyedGridAdapter::nDeleteRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue key;
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bEntryTypedValue(row, &key, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteRow(key, &block, pError);
}

uint32_t CKeyedGridAdapter::nDeleteColumn(const CStackEntry& column, CExecContext* pContext,
                                          CXError* pError) noexcept {
  CTypedValue key;
  if (!m_pEditor) return kCollectionNotSupported;
  if (!bEntryTypedValue(column, &key, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pEditor->nDeleteColumn(key, &block, pError);
}

// Serves both slots and both modes, choosing one of four editor calls. For row keys "A" and "B",
// mode kCollectionSwap calls nSwapRows(A, B), and any other mode value calls nMoveRow(A, B); there
// is no check for unknown modes.
uint32_t CKeyedGridAdapter::nSwapOrMoveLines(EGridLine line, const CStackEntry& a, const CStackEntry& b,
                                             uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue keyA, keyB;
  if (!m_pEditor) return kCollectionNotSupported;
  // Both keys are converted before the editor is called, so a bad second key cannot leave a
  // half-done change. When the first fails, the second is not tried, and pError concerns the first
  // alone.
  if (!bEntryTypedValue(a, &keyA, pContext, pError) || !bEntryTypedValue(b, &keyB, pContext, pError))
    return kCollectionFailed;
  CCallBlock block(pContext);
  const bool bSwap = nMode == kCollectionSwap;
  if (line == EGridLine::kRow)
    return bSwap ? m_pEditor->nSwapRows(keyA, keyB, &block, pError) : m_pEditor->nMoveRow(keyA, keyB, &block, pError);
  // Reached for any line other than kRow, so a new EGridLine value would be treated as a column.
  return bSwap ? m_pEditor->nSwapColumns(keyA, keyB, &block, pError)
               : m_pEditor->nMoveColumn(keyA, keyB, &block, pError);
}

uint32_t CKeyedGridAdapter::nSwapOrMoveRows(const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                                            CExecContext* pContext, CXError* pError) noexcept {
  return nSwapOrMoveLines(EGridLine::kRow, a, b, nMode, pContext, pError);
}

uint32_t CKeyedGridAdapter::nSwapOrMoveColumns(const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                                               CExecContext* pContext, CXError* pError) noexcept {
  return nSwapOrMoveLines(EGridLine::kColumn, a, b, nMode, pContext, pError);
}
