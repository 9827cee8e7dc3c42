/*
 * Chooses the editor call that creates or stores a row or column, for positional and keyed grids
 * alike. The public functions reduce the line to a row flag and enter the nCreate or nStore
 * template, where the editor's type selects the matching slot helper. Creation asks the collection
 * first and makes an element instance only when it declines; storing looks at the line's element
 * class first and otherwise leaves the conversion to the collection. Nothing is kept between
 * calls.
 */
#include "vm/variables/collections/GridLines.h"

#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/ListAdapter.h"

namespace {

// The three editor calls per line and place, for each editor.
uint32_t nNewSlot(IGridEditor* e, bool bRow, const SGridPlace& at, int32_t* pn, CCallBlock* b, CXError* x) noexcept {
  // Only an add passes pn on. An insert ignores it, since the caller already knows the position,
  // and so pn may be null there.
  if (at.bAdd()) return bRow ? e->nAddRow(pn, b, x) : e->nAddColumn(pn, b, x);
  return bRow ? e->nInsertRow(at.nAt, b, x) : e->nInsertColumn(at.nAt, b, x);
}
uint32_t nNewSlot(IKeyedGridEditor* e, bool bRow, const SKeyedGridPlace& at, int32_t* pn, CCallBlock* b,
                  CXError* x) noexcept {
  if (at.bAdd()) return bRow ? e->nAddRow(pn, at.pArgument, b, x) : e->nAddColumn(pn, at.pArgument, b, x);
  // bAdd() was false, so pKey is not null and may be dereferenced. pArgument is used by adds only.
  return bRow ? e->nInsertRow(*at.pKey, b, x) : e->nInsertColumn(*at.pKey, b, x);
}

uint32_t nInstanceSlot(IGridEditor* e, bool bRow, const SGridPlace& at, CInstance* p, int32_t* pn, CCallBlock* b,
                       CXError* x) noexcept {
  // The argument order differs between the two forms: an add takes the instance first, an insert
  // takes the position first.
  if (at.bAdd()) return bRow ? e->nAddRowInstance(p, pn, b, x) : e->nAddColumnInstance(p, pn, b, x);
  return bRow ? e->nInsertRowInstance(at.nAt, p, b, x) : e->nInsertColumnInstance(at.nAt, p, b, x);
}
uint32_t nInstanceSlot(IKeyedGridEditor* e, bool bRow, const SKeyedGridPlace& at, CInstance* p, int32_t* pn,
                       CCallBlock* b, CXError* x) noexcept {
  if (at.bAdd())
    return bRow ? e->nAddRowInstance(p, pn, at.pArgument, b, x) : e->nAddColumnInstance(p, pn, at.pArgument, b, x);
  return bRow ? e->nInsertRowInstance(*at.pKey, p, b, x) : e->nInsertColumnInstance(*at.pKey, p, b, x);
}

uint32_t nValueSlot(IGridEditor* e, bool bRow, const SGridPlace& at, int32_t* pn, CCallBlock* b, CXError* x) noexcept {
  // No value is passed in these calls; the collection has to find it itself through the call
  // block.
  if (at.bAdd()) return bRow ? e->nAddRowValue(pn, b, x) : e->nAddColumnValue(pn, b, x);
  return bRow ? e->nInsertRowValue(at.nAt, b, x) : e->nInsertColumnValue(at.nAt, b, x);
}
uint32_t nValueSlot(IKeyedGridEditor* e, bool bRow, const SKeyedGridPlace& at, int32_t* pn, CCallBlock* b,
                    CXError* x) noexcept {
  if (at.bAdd()) return bRow ? e->nAddRowValue(pn, at.pArgument, b, x) : e->nAddColumnValue(pn, at.pArgument, b, x);
  return bRow ? e->nInsertRowValue(*at.pKey, b, x) : e->nInsertColumnValue(*at.pKey, b, x);
}

// The line's element type when it is a class (code 111).
template <class Editor>
bool bClassLineType(Editor* pEditor, bool bRow, CValueType* pOut, CCallBlock* pBlock, CXError* pError) noexcept {
  IElementTypeObject* pType = bRow ? pEditor->pRowType(pBlock, pError) : pEditor->pColumnType(pBlock, pError);
  // A line without a type object counts as not being a class, so the callers stay with the
  // collection's own slots.
  if (!pType) return false;
  const SElementTypeRecord* pRecord = pType->pRecord();
  // The mask clears bit 8 before the comparison, so code 367 (111 + 256) is accepted as well as
  // 111.
  const bool bClass = pRecord && (pRecord->type.nCode() & 0xfeff) == 111;
  // The type is copied out before the type object is released, because the record is reached
  // through that object. *pOut is left alone when the answer is false.
  if (bClass) *pOut = pRecord->type;
  pType->Release();
  return bClass;
}

template <class Editor, class Place>
uint32_t nCreate(Editor* pEditor, bool bRow, const Place& place, int32_t* pnPosition, CCallBlock* pBlock,
                 CXError* pError) noexcept {
  uint32_t r = nNewSlot(pEditor, bRow, place, pnPosition, pBlock, pError);
  CValueType type;
  // Done and failed results go straight back; the element type is asked for only after
  // kCollectionNotHandled. If the line is not of a class, that same code is returned, so the
  // caller can still see that nobody made the line.
  if (r != kCollectionNotHandled || !bClassLineType(pEditor, bRow, &type, pBlock, pError)) return r;
  CInstance* pNew = pNewElementInstance(type, pBlock->m_pContext, pError);
  if (!pNew) return kCollectionFailed;
  r = nInstanceSlot(pEditor, bRow, place, pNew, pnPosition, pBlock, pError);
  // The reference from the creation is dropped whatever the slot answered, so a refused instance
  // is not kept alive from here.
  pNew->Release();
  return r;
}

template <class Editor, class Place>
uint32_t nStore(Editor* pEditor, bool bRow, const Place& place, const CStackEntry* pValue, int32_t* pnPosition,
                CCallBlock* pBlock, CXError* pError) noexcept {
  auto storeValue = [&] { return nValueSlot(pEditor, bRow, place, pnPosition, pBlock, pError); };
  CValueType type;
  // Without a typed value the line type is not even asked for. The order is the reverse of
  // nCreate: the class is settled before any slot is called, so a fitting instance can take the
  // instance slot instead of being converted.
  if (!pValue || !bClassLineType(pEditor, bRow, &type, pBlock, pError)) return storeValue();
  auto storeInstance = [&](CInstance* pCopy) {
    return nInstanceSlot(pEditor, bRow, place, pCopy, pnPosition, pBlock, pError);
  };
  // Both ways of storing are handed over as callbacks, so the fitting test shared with the lists
  // needs to know nothing about lines, places or editor types.
  return nStoreFitting(type, *pValue, pBlock->m_pContext, pError, storeInstance, storeValue);
}

}  // namespace

uint32_t nCreateGridLine(IGridEditor* pEditor, EGridLine line, const SGridPlace& place, int32_t* pnPosition,
                         CCallBlock* pBlock, CXError* pError) noexcept {
  return nCreate(pEditor, line == EGridLine::kRow, place, pnPosition, pBlock, pError);
}

uint32_t nCreateGridLine(IKeyedGridEditor* pEditor, EGridLine line, const SKeyedGridPlace& place,
                         int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept {
  return nCreate(pEditor, line == EGridLine::kRow, place, pnPosition, pBlock, pError);
}

uint32_t nStoreGridLine(IGridEditor* pEditor, EGridLine line, const SGridPlace& place, const CStackEntry* pValue,
                        int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept {
  // pValue may be null, which selects the value slot at once.
  return nStore(pEditor, line == EGridLine::kRow, place, pValue, pnPosition, pBlock, pError);
}

uint32_t nStoreGridLine(IKeyedGridEditor* pEditor, EGridLine line, const SKeyedGridPlace& place,
                        const CStackEntry* pValue, int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept {
  return nStore(pEditor, line == EGridLine::kRow, place, pValue, pnPosition, pBlock, pError);
}
