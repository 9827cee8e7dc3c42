/*
 * Serves the language's array functions through small interface objects, which the binders at the
 * end make after checking the array's validity, kind and dimensions. The objects translate 1-based
 * positions into 0-based rows and pass the work on: adds, row inserts and seeks go to the
 * installed service hooks, the rest to the array or to the sort, search and sum functions. Answers
 * are done, failed or not supported, the last given where a hook, the context or the collection
 * host is absent. Sorting by a procedure calls back into the application for each comparison that
 * has both rows present.
 */
#include "vm/variables/arrays/ArrayInterfaces.h"

#include <atomic>
#include <new>
#include <random>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayAggregates.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayFill.h"
#include "vm/variables/arrays/ArrayServiceHooks.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/PairComparison.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Borrowed: nothing here deletes the installed source, so it has to stay alive while a shuffle can
// still use it.
std::atomic<IRandomBetween*> gpShuffleRandom{nullptr};

// The shuffle's source while no other is installed: a generator per thread,
// seeded once from the system's entropy, so threads never share its state.
class CThreadRandom final : public IRandomBetween {
 public:
  // Both ends are included, and nLow must not exceed nHigh.
  int32_t nBetween(int32_t nLow, int32_t nHigh) noexcept override {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(nLow, nHigh)(engine);
  }
};

// The acquire load pairs with the release store in SetShuffleRandomSource, so a thread that sees
// the pointer also sees the finished object. The fallback has no members, so all threads can share
// the one instance.
IRandomBetween* pShuffleRandom() {
  static CThreadRandom fallback;
  IRandomBetween* pInstalled = gpShuffleRandom.load(std::memory_order_acquire);
  return pInstalled ? pInstalled : &fallback;
}

// Knows only done and failed; a function that may answer kCollectionNotSupported has to return
// that itself, as nSortByProcedure does.
uint32_t nAnswer(bool bOk) { return bOk ? kCollectionDone : kCollectionFailed; }

// Sets the error itself, so callers put it to the left of && and the array stays untouched on a
// refusal.
bool bCheckResizable(const CArray& array, CXError* pError) {
  if (array.bSizeCanChange()) return true;
  SetVmError(pError, kErrArrayFixedSize);
  return false;
}

bool bCheckOneOrTwo(const CArray& array, CXError* pError) {
  if (array.nDimensions() == 1 || array.nDimensions() == 2) return true;
  SetVmError(pError, kErrArrayOneOrTwoDimensions);
  return false;
}

// A 1-based position as a 0-based row; positions below 1 become -1, which
// every row check refuses.
int32_t nRowIndex(int32_t nPosition) { return nPosition > 0 ? nPosition - 1 : -1; }

// A 1-based position of the language as a 0-based row, checked against the rows (or rows + 1 for inserts).
bool bRowOf(const CArray& array, int32_t nPosition, bool bInsert, int32_t* pnRow, CXError* pError) {
  // With 3 rows an insert accepts positions 1 to 4, where 4 becomes row 3, just past the last one;
  // without bInsert the limit is 3.
  const int32_t nLimit = array.nRows() + (bInsert ? 1 : 0);
  if (nPosition >= 1 && nPosition <= nLimit) {
    *pnRow = nPosition - 1;
    return true;
  }
  // *pnRow keeps its old value on this path, so callers must not go on with it.
  SetVmError(pError, kErrArrayIndexRange, 1, array.nRows(), nPosition);
  return false;
}

// The context's add of one element (or of every element of an array value)
// at a 0-based row (-1: the end); the element count into *pResult and the
// new element into *ppElement when asked.
uint32_t nAddThroughContext(CArray& array, const CStackEntry* pValue, int32_t nRow, CStackEntry* pResult,
                            uint8_t** ppElement, CExecContext* pContext, CXError* pError) {
  // The hook is read anew on each call. Without a hook or a context the answer is not supported,
  // and no error is set.
  const auto pfnAdd = ArrayServiceHooks().pfnAddElements;
  if (!pfnAdd || !pContext) return kCollectionNotSupported;
  // nRow works both ways: it goes in as the wanted row and comes back as the element count, which
  // is what pResult receives.
  uint8_t* pElement = pfnAdd(&array, &nRow, pValue, pContext, pError);
  if (!pElement) return kCollectionFailed;
  if (pResult) pResult->SetInt32(nRow);
  if (ppElement) *ppElement = pElement;
  return kCollectionDone;
}

// The context's insert of a row at a 0-based row (-1: the end) with its
// first elements from the values; the row count into *pResult.
uint32_t nInsertRowThroughContext(CArray& array, const CStackEntry* pValues, uint32_t nValues, int32_t nRow,
                                  CStackEntry* pResult, CExecContext* pContext, CXError* pError) {
  const auto pfnInsertRow = ArrayServiceHooks().pfnInsertRow;
  if (!pfnInsertRow || !pContext) return kCollectionNotSupported;
  // Zero rows can only mean failure here, since an insert that worked leaves at least one row.
  const int32_t nRows = pfnInsertRow(&array, nRow, pValues, nValues, pContext, pError);
  if (nRows == 0) return kCollectionFailed;
  if (pResult) pResult->SetInt32(nRows);
  return kCollectionDone;
}

// The context's search: the first argument is the search type, the others
// its operands (key description or column, values, optional 1-based
// start); the 1-based row or -1 into *pResult.
uint32_t nSeekThroughContext(CArray& array, CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult,
                             CExecContext* pContext, CXError* pError) {
  // Stored before anything can fail, so each early return below leaves the result at not found.
  if (pResult) pResult->SetInt32(-1);
  const auto pfnSearch = ArrayServiceHooks().pfnSearch;
  if (!pfnSearch || !pContext) return kCollectionNotSupported;
  int32_t nType = 0;
  // The count is tested first, which also keeps nArguments - 1 below from wrapping around to a
  // huge number.
  if (nArguments == 0 || !bEntryInt32(pArguments[0], &nType, pContext)) {
    SetVmError(pError, kErrCriteriaNotText);
    return kCollectionFailed;
  }
  int32_t nFound = -1;
  // Threads seeking one array at once each go on from a whole state: the
  // search works on a copy, put back when it is done.
  std::atomic_ref<int32_t> state(*array.pSearchState());
  // Relaxed order is enough because only the integer itself has to be read and written whole; it
  // announces no other data. When two seeks overlap, the later store wins.
  int32_t nState = state.load(std::memory_order_relaxed);
  const bool bDone = pfnSearch(&array, nType, pArguments + 1, nArguments - 1, &nState, &nFound, pContext, pError);
  // The state goes back even when the search failed, so the next seek starts from whatever the
  // hook left in it.
  state.store(nState, std::memory_order_relaxed);
  if (!bDone) return kCollectionFailed;
  // Row 0 is shown as 1 and row 4 as 5, while any negative row becomes exactly -1.
  if (pResult) pResult->SetInt32(nFound < 0 ? -1 : nFound + 1);
  return kCollectionDone;
}

// Every interface object holds one reference to its array.
class CArrayFacet {
 public:
  // The reference keeps the array alive for as long as the interface object exists, even if the
  // variable that held the array lets go of it earlier.
  explicit CArrayFacet(CArray& array) : m_array(array) { m_array.AddRef(); }

 protected:
  // Protected and not virtual, so a facet cannot be deleted through this base; the derived classes
  // delete themselves in Release.
  ~CArrayFacet() { m_array.Release(nullptr); }
  CArray& m_array;
};

class CArrayInfo final : public ICollectionInfo, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  // Ends the object at once, and the base destructor then gives up the array reference. The
  // caller's pointer is dead after this call, as with Release in the other interface classes here.
  void Release() noexcept override { delete this; }
  int32_t nCheck(CXError* pError) noexcept override { return bCheckOneOrTwo(m_array, pError); }
  int32_t nCount() noexcept override { return m_array.nRows(); }
  uint32_t nFind(const CStackEntry& value, int32_t nMode, int32_t nStart, CStackEntry* pResult,
                 CExecContext* pContext, CXError* pError) noexcept override {
    int32_t nRow = -1;
    if (!bFindInArray(m_array, value, nMode, nStart, -1, &nRow, pContext, pError)) return kCollectionFailed;
    // The row is stored as bFindInArray delivers it. pResult has to be non-null here, whereas
    // nSeek accepts null.
    pResult->SetInt32(nRow);
    return kCollectionDone;
  }
  uint32_t nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept override {
    return nSeekThroughContext(m_array, pArguments, nArguments, pResult, pContext, pError);
  }
  uint32_t nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(m_array.bAssignList(list, false, true, u"", pContext, pError));
  }
  uint32_t nSumColumn(int32_t nColumn, CStackEntry* pResult, int32_t* pnRows, CExecContext*,
                      CXError* pError) noexcept override {
    // The leading :: is needed because the member of the same name hides the free function inside
    // the class.
    return ::nSumColumn(m_array, nColumn, pResult, pnRows, pError);
  }
  uint32_t nSumMember(const char16_t* pszPath, CStackEntry* pResult, int32_t* pnRows, CExecContext* pContext,
                      CXError* pError) noexcept override {
    return ::nSumMember(m_array, pszPath, pResult, pnRows, pContext, pError);
  }
};

// The application's comparison procedure called through the interpreter's
// collection services, for arrays whose rows hold class instances or
// structures.
struct SHostProcedure {
  // Travels through the sort as an untyped pointer and is cast back in bCompareThroughHost, so
  // both ends must agree on this type.
  void* pProcedure;
  // May be null; it is used only to name the procedure when its result is not a number.
  const char16_t* pszName;
  CExecContext* pContext;
};

// Bit 8 of the code is ignored, so structures with and without it are treated alike.
bool bInlineStructures(const CValueType& type) { return (type.nCode() & 0xfeff) == kVtStructure; }

// Whether the procedure takes the rows: instances as they are, structures
// as structure references.
bool bProcedureTakesRows(const CValueType& type) {
  // Rows of plain values, such as numbers, fail both tests, and the sort by procedure is then not
  // supported.
  return bInlineStructures(type) || RowLayoutOf(type.nCode()) != ERowLayout::kInline;
}

// The data of a structure row: the row itself for inline structures, the
// block of the structure held by reference (null when there is none).
uint8_t* pStructureData(const void* pRow, const CValueType& type) {
  if (bInlineStructures(type)) return static_cast<uint8_t*>(const_cast<void*>(pRow));
  // The row holds only a pointer in this case, so it is read out of the row before the structure's
  // block can be reached.
  auto* pStructure = LoadStorage<CStructInstance*>(pRow);
  return pStructure ? pStructure->pData() : nullptr;
}

// Calls the procedure with two structure rows, each wrapped in a temporary
// structure reference released after the call.
bool bCallOnStructures(const SHostProcedure& call, ICollectionHost& host, const void* pFirst, const void* pSecond,
                       const SCompareContext& context, CStackEntry* pResult) {
  CStackEntry values[2];
  bool bOk = true;
  const void* rows[2] = {pFirst, pSecond};
  for (int i = 0; i < 2; ++i) {
    // Both entries become empty before they are used, because the loop after the call clears both
    // of them, whichever one failed.
    values[i].SetEmpty();
    CStructRef* pReference = CStructRef::pFind(pStructureData(rows[i], *context.pType),
                                               static_cast<CMemberScope*>(context.pType->pDescription()));
    if (!pReference) {
      SetVmError(context.pError, kErrArrayNoMemory);
      bOk = false;
      // Goes on instead of returning, so that the second entry is also set empty before it is
      // cleared.
      continue;
    }
    // The entry takes the reference first, and only then is the local one released; the other way
    // round the reference could be gone before it is stored.
    pReference->StoreInStackEntry(&values[i]);
    pReference->Release(call.pContext);
  }
  // The procedure is not called when either reference could not be made.
  bOk = bOk && host.bCallComparisonOnValues(call.pProcedure, values[0], values[1], pResult, call.pContext,
                                            context.pError);
  for (CStackEntry& value : values) value.Clear(call.pContext);
  return bOk;
}

// The comparison handed to bSortWithProcedure. False means that the comparison failed, not that
// the rows differ; the order is in *pnResult.
bool bCompareThroughHost(void* pCall, const void* pFirst, const void* pSecond, const SCompareContext& context,
                         int32_t* pnResult) {
  const auto& call = *static_cast<const SHostProcedure*>(pCall);
  ICollectionHost* pHost = pCollectionHost();
  if (!pHost) return false;
  // For instances the cell's pointer is tested, for structures the address of their data; either
  // may be null.
  const bool bInstances = RowLayoutOf(context.pType->nCode()) == ERowLayout::kInstance;
  const void* a = bInstances ? LoadStorage<void*>(pFirst) : pStructureData(pFirst, *context.pType);
  const void* b = bInstances ? LoadStorage<void*>(pSecond) : pStructureData(pSecond, *context.pType);
  if (!a || !b) {  // a missing instance or structure comes after every present one
    *pnResult = int32_t(a == nullptr) - int32_t(b == nullptr);
    return true;
  }
  CStackEntry result;
  result.SetEmpty();
  // Object slots are asked about first, so such a type goes through the pair call even if its
  // layout also counts as an instance. What remains after instances are structures, which need
  // wrapping.
  bool bOk = bIsObjectSlotType(*context.pType)
                 ? bCallComparisonOnPairs(*pHost, call.pProcedure, pFirst, pSecond, &result, call.pContext,
                                          context.pError)
             : bInstances
                 ? pHost->bCallComparison(call.pProcedure, LoadStorage<CInstance*>(pFirst),
                                          LoadStorage<CInstance*>(pSecond), &result, call.pContext, context.pError)
                 : bCallOnStructures(call, *pHost, pFirst, pSecond, context, &result);
  // The procedure may return any value that converts to a 32-bit integer; one that does not turns
  // a successful call into a failure.
  if (bOk && !bEntryInt32(result, pnResult, call.pContext)) {
    SetVmError(context.pError, kErrCompareResult, call.pszName ? call.pszName : u"");
    bOk = false;
  }
  // Reached after success and failure alike, so a result that owns something is given back in both
  // cases.
  result.Clear(call.pContext);
  return bOk;
}

// Rows and host are checked before the sort starts, so a sort that is not supported leaves the
// array in its old order. No error is set for that answer.
uint32_t nSortByProcedure(CArray& array, const SSortRequest& r, bool bUnique, CExecContext* pContext,
                          CXError* pError) {
  if (!bProcedureTakesRows(array.ElementType()) || !pCollectionHost()) return kCollectionNotSupported;
  // Lives on this stack frame, so its address is valid only until bSortWithProcedure returns and
  // must not be kept.
  SHostProcedure call{r.pProcedure, r.pszText, pContext};
  return nAnswer(bSortWithProcedure(array, &call, bCompareThroughHost, r.nOptions, pContext, pError, bUnique));
}

class CArrayFunctions final : public IArrayFunctions, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  void Release() noexcept override { delete this; }
  int32_t nCheck(CXError* pError) noexcept override { return bCheckOneOrTwo(m_array, pError); }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(m_array.bDeleteAll(true, pContext, pError));
  }
  uint32_t nSortByColumn(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bSortByColumn(m_array, r.bAscending, r.nColumn, r.nOptions, true, pContext, pError));
  }
  uint32_t nSortByCriteria(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bSortByCriteriaText(m_array, r.pszText, r.nOptions, true, pContext, pError));
  }
  uint32_t nSortByMembers(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    // Passed on without nAnswer because nSortArrayByMembers already gives a collection answer.
    return nSortArrayByMembers(m_array, r, pContext, pError);
  }
  uint32_t nSortWithProcedure(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nSortByProcedure(m_array, r, false, pContext, pError);
  }
  uint32_t nSortWithProcedureUnique(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nSortByProcedure(m_array, r, true, pContext, pError);
  }
  uint32_t nSortByColumnUnique(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bSortUniqueByColumn(m_array, r.bAscending, r.nColumn, r.nOptions, pContext, pError));
  }
  uint32_t nSortByCriteriaUnique(const SSortRequest& r, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bSortUniqueByCriteriaText(m_array, r.pszText, r.nOptions, pContext, pError));
  }
  uint32_t nShuffle(CExecContext*, CXError* pError) noexcept override {
    // The source is chosen on each call, so a newly installed one takes effect with the next
    // shuffle.
    return nAnswer(bShuffle(m_array, pShuffleRandom(), pError));
  }
};

class CArrayBulkInsert final : public IBulkInsert, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  void Release() noexcept override { delete this; }
  uint32_t nAppend(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                   CXError* pError) noexcept override {
    // Row -1 asks the hook for the end, so no position has to be checked.
    return nAddThroughContext(m_array, &value, -1, pResult, nullptr, pContext, pError);
  }
  uint32_t nInsert(const CStackEntry& value, int32_t nPosition, CStackEntry* pResult, CExecContext* pContext,
                   CXError* pError) noexcept override {
    int32_t nRow = 0;
    // Position 1 inserts before the first element as row 0, and position nRows() + 1 appends.
    if (!bRowOf(m_array, nPosition, true, &nRow, pError)) return kCollectionFailed;
    return nAddThroughContext(m_array, &value, nRow, pResult, nullptr, pContext, pError);
  }
};

class CArrayReader final : public IElementReader, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  void Release() noexcept override { delete this; }
  // Points into the array, so it must not be used after this reader and the other owners have
  // released the array.
  const CValueType* pElementType() noexcept override { return &m_array.ElementType(); }
  int32_t nCount() noexcept override { return m_array.nRows(); }
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override {
    // The index is 0-based here, unlike the editors' positions, but the error names a range that
    // starts at 1. Negative values are caught before the cast to unsigned.
    uint8_t* pElement = nIndex >= 0 ? m_array.pElementAtLinear(uint32_t(nIndex)) : nullptr;
    if (!pElement) {
      SetVmError(pError, kErrArrayIndexRange, 1, m_array.nRows(), nShownPosition(nIndex));
      return nullptr;
    }
    return pElementObject(m_array, pElement, pContext, pError);
  }
};

class CArrayEditor final : public IArrayEditor, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  void Release() noexcept override { delete this; }
  uint32_t nAdd(CStackEntry* pResult, IElement** ppElement, CExecContext* pContext,
                CXError* pError) noexcept override {
    uint8_t* pElement = nullptr;
    // A null value adds an element without giving it content; pElement is then the address of that
    // new element in the array.
    const uint32_t n = nAddThroughContext(m_array, nullptr, -1, pResult, &pElement, pContext, pError);
    if (n != kCollectionDone || !ppElement) return n;
    // The element has already been appended at this point and stays in the array even if its
    // object cannot be made and the answer is failed.
    return (*ppElement = pElementObject(m_array, pElement, pContext, pError)) ? kCollectionDone : kCollectionFailed;
  }
  uint32_t nAddValue(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                     CXError* pError) noexcept override {
    return nAddThroughContext(m_array, &value, -1, pResult, nullptr, pContext, pError);
  }
  uint32_t nInsert(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept override {
    int32_t nRow = 0;
    // The new element's position is known to the caller, so neither a count nor an element is
    // asked for.
    if (!bRowOf(m_array, nPosition, true, &nRow, pError)) return kCollectionFailed;
    return nAddThroughContext(m_array, nullptr, nRow, nullptr, nullptr, pContext, pError);
  }
  uint32_t nInsertValue(const CStackEntry& value, int32_t nPosition, CExecContext* pContext,
                        CXError* pError) noexcept override {
    int32_t nRow = 0;
    if (!bRowOf(m_array, nPosition, true, &nRow, pError)) return kCollectionFailed;
    return nAddThroughContext(m_array, &value, nRow, nullptr, nullptr, pContext, pError);
  }
  uint32_t nDelete(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept override {
    // A fixed size is refused before the row is looked at. Position 0 or below turns into row -1,
    // which bDeleteRow refuses.
    return nAnswer(bCheckResizable(m_array, pError) && m_array.bDeleteRow(nRowIndex(nPosition), pContext, pError));
  }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bCheckResizable(m_array, pError) && m_array.bDeleteAll(false, pContext, pError));
  }
  uint32_t nSwapOrMove(int32_t nA, int32_t nB, uint32_t nMode, CExecContext*, CXError* pError) noexcept override {
    // Any mode other than kCollectionSwap moves. Positions 3 and 1 become rows 2 and 0; the upper
    // limit is left to the array's own row checks.
    return nAnswer(nMode == kCollectionSwap ? m_array.bSwapRows(nRowIndex(nA), nRowIndex(nB), pError)
                                            : m_array.bMoveRow(nRowIndex(nA), nRowIndex(nB), pError));
  }
  uint32_t nFillFrom(void* pSource, CExecContext* pContext, CXError* pError) noexcept override {
    // The pointer must have been made from an IArrayFillSource pointer; one made from a derived
    // class's pointer could carry another address.
    return nAnswer(bFillFromSource(m_array, static_cast<IArrayFillSource*>(pSource), pContext, pError));
  }
};

class CArrayRowEditor final : public IArrayRowEditor, CArrayFacet {
 public:
  using CArrayFacet::CArrayFacet;
  void Release() noexcept override { delete this; }
  uint32_t nAddRow(CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept override {
    // No values and a count of 0 make this the plain form of nAddRowValues, so both share one
    // path.
    return nAddRowValues(nullptr, 0, pResult, pContext, pError);
  }
  uint32_t nAddRowValues(const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult, CExecContext* pContext,
                         CXError* pError) noexcept override {
    return nInsertRowThroughContext(m_array, pValues, nValues, -1, pResult, pContext, pError);
  }
  uint32_t nInsertRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept override {
    return nInsertRowValues(nullptr, 0, nRow, pContext, pError);
  }
  uint32_t nInsertRowValues(const CStackEntry* pValues, uint32_t nValues, int32_t nRow, CExecContext* pContext,
                            CXError* pError) noexcept override {
    int32_t nAt = 0;
    // nRow is a 1-based position despite its name: with 2 rows, 3 is accepted and gives nAt 2, the
    // new last row.
    if (!bRowOf(m_array, nRow, true, &nAt, pError)) return kCollectionFailed;
    return nInsertRowThroughContext(m_array, pValues, nValues, nAt, nullptr, pContext, pError);
  }
  uint32_t nDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept override {
    return nAnswer(bCheckResizable(m_array, pError) && m_array.bDeleteRow(nRowIndex(nRow), pContext, pError));
  }
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override {
    // Short-circuits like nDeleteRow: the array is not emptied when its size cannot change.
    return nAnswer(bCheckResizable(m_array, pError) && m_array.bDeleteAll(true, pContext, pError));
  }
  uint32_t nSwapOrMoveRows(int32_t nA, int32_t nB, uint32_t nMode, CExecContext*, CXError* pError) noexcept override {
    return nAnswer(nMode == kCollectionSwap ? m_array.bSwapRows(nRowIndex(nA), nRowIndex(nB), pError)
                                            : m_array.bMoveRow(nRowIndex(nA), nRowIndex(nB), pError));
  }

};

template <class Interface>
void Hold(Interface** ppHolder, Interface* pNew) {
  // The new object already holds its own reference, so when both serve the same array, releasing
  // the old one cannot drop the array's last reference.
  if (*ppHolder) (*ppHolder)->Release();
  *ppHolder = pNew;
}

template <class Facet, class Interface>
int32_t nBindFacet(CArray* pArray, Interface** ppHolder, CXError* pError) {
  // Allocation comes before the holder is touched, so when memory runs out the holder keeps its
  // old interface.
  Facet* pFacet = new (std::nothrow) Facet(*pArray);
  if (!pFacet) {
    SetVmError(pError, kErrArrayNoMemory);
    return 0;
  }
  // The template argument is spelled out because pFacet has the derived type; deduction would find
  // two different types and not compile.
  Hold<Interface>(ppHolder, pFacet);
  return 1;
}

// True means refused, the opposite sense of the neighbouring checks, so the binders test it
// without a negation.
bool bRefuseKind4(const CArray& array, CXError* pError) {
  if (array.nKind() != kArrayFixedSize) return false;
  SetVmError(pError, kErrArrayKindRefused);
  return true;
}

// The caller supplies the error, since one and two dimensions are reported differently.
bool bCheckCount(const CArray& array, uint32_t nWanted, uint32_t nError, CXError* pError) {
  if (array.nDimensions() == nWanted) return true;
  SetVmError(pError, nError);
  return false;
}

}  // namespace

int32_t nBindCollectionInfo(CArray* pArray, ICollectionInfo** ppHolder, CXError* pError) noexcept {
  // The holder is left as it was, so success does not prove that *ppHolder belongs to this array.
  if (!pArray) return 1;
  // An answer of 3 means valid. The check precedes every other look into the array.
  if (CArray::nCheckValid(pArray, pError) != 3) return 0;
  return nBindFacet<CArrayInfo>(pArray, ppHolder, pError);
}

int32_t nBindArrayFunctions(CArray* pArray, IArrayFunctions** ppHolder, CXError* pError) noexcept {
  // Dimensions are not checked while binding; the interface has nCheck for that, which accepts one
  // or two.
  if (CArray::nCheckValid(pArray, pError) != 3 || bRefuseKind4(*pArray, pError)) return 0;
  return nBindFacet<CArrayFunctions>(pArray, ppHolder, pError);
}

int32_t nBindBulkInsert(CArray* pArray, uint16_t nExpectedCode, IBulkInsert** ppHolder, CXError* pError) noexcept {
  // Served only for an array value, then as the list editor is: one dimension.
  const uint16_t nKind = nExpectedCode & 0xfeff;
  // Decided from the expected code alone, before the array is touched, and without setting an
  // error.
  if (nKind != kVtFixedArray && nKind != kVtDynamicArray) return 2;
  // The order matters: kind and dimensions are read only from an array that passed the validity
  // check, and the first refusal supplies the error.
  if (CArray::nCheckValid(pArray, pError) != 3 || bRefuseKind4(*pArray, pError) ||
      !bCheckCount(*pArray, 1, kErrArrayOneDimension, pError))
    return 0;
  return nBindFacet<CArrayBulkInsert>(pArray, ppHolder, pError);
}

int32_t nBindElementReader(CArray* pArray, IElementReader** ppHolder, CXError* pError) noexcept {
  // Fixed-size arrays are accepted here, as the reader has no call that changes the size.
  if (CArray::nCheckValid(pArray, pError) != 3 || !bCheckCount(*pArray, 1, kErrArrayOneDimension, pError)) return 0;
  return nBindFacet<CArrayReader>(pArray, ppHolder, pError);
}

int32_t nBindArrayEditor(CArray* pArray, IArrayEditor** ppHolder, CXError* pError) noexcept {
  if (CArray::nCheckValid(pArray, pError) != 3 || bRefuseKind4(*pArray, pError) ||
      !bCheckCount(*pArray, 1, kErrArrayOneDimension, pError))
    return 0;
  return nBindFacet<CArrayEditor>(pArray, ppHolder, pError);
}

int32_t nBindRowEditor(CArray* pArray, IArrayRowEditor** ppHolder, CXError* pError) noexcept {
  if (CArray::nCheckValid(pArray, pError) != 3 || bRefuseKind4(*pArray, pError) ||
      !bCheckCount(*pArray, 2, kErrArrayTwoDimensions, pError))
    return 0;
  return nBindFacet<CArrayRowEditor>(pArray, ppHolder, pError);
}

// Null brings back the per-thread fallback. The previous source is not released, and a shuffle
// already running may still be using it.
void SetShuffleRandomSource(IRandomBetween* pRandom) noexcept { gpShuffleRandom.store(pRandom, std::memory_order_release); }
