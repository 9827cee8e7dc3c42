/*
 * Sorts the rows of an array in place, optionally drops rows equal to the one before, shuffles
 * elements, and gives back the comparison of a remembered sort. A sort checks the dimensions,
 * turns a column or a criteria text into byte offsets inside a row, picks a comparison and runs a
 * quicksort, with shortcuts for plain integers. Removal of duplicates relies on the sort having
 * brought equal rows together, so it runs last and with an equivalent comparison. The sort by an
 * application procedure orders row numbers over a private copy and touches the array only once the
 * procedure calls are over. Criteria kept on the array after a sort describe its row order, so
 * they are replaced or cleared when that order changes here.
 */
#include "vm/variables/arrays/ArraySort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <type_traits>

#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/QuickSort.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Gate of the column and criteria sorts. It must pass before nColumnLimit is trusted, which treats
// any array that is not two-dimensional as having one column.
bool bCheckOneOrTwo(const CArray& array, CXError* pError) {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() == 1 || array.nDimensions() == 2) return true;
  SetVmError(pError, kErrArrayOneOrTwoDimensions);
  return false;
}

int32_t nColumnLimit(const CArray& array) { return array.nDimensions() == 2 ? array.nSize(1) : 1; }

// The error carries the column asked for and the limit; for one dimension the limit is reported as
// 0, although column 1 is accepted.
bool bCheckColumn(const CArray& array, int32_t nColumn, CXError* pError) {
  const int32_t nLimit = nColumnLimit(array);
  if (nColumn >= 1 && nColumn <= nLimit) return true;
  SetVmError(pError, kErrArrayColumnRange, nColumn, array.nDimensions() == 2 ? nLimit : 0);
  return false;
}

// Exchange of records of a width known at compile time.
template <size_t W>
struct SSwapFixed {
  // With W constant the buffer lies on the stack and the copies have a fixed length. memcpy also
  // keeps this valid for rows that are not aligned to W.
  void operator()(uint8_t* a, uint8_t* b) const {
    uint8_t buffer[W];
    std::memcpy(buffer, a, W);
    std::memcpy(a, b, W);
    std::memcpy(b, buffer, W);
  }
};

// Sorts the rows; inline structures move through the array so that the
// references taken on them follow.
template <class Compare>
void SortRows(CArray& array, Compare&& compare) {
  const size_t nWidth = array.nRowBytes();
  // The mask clears bit 0x100, so type codes that differ only in that bit are treated alike. Rows
  // other than inline structures can be exchanged as raw bytes.
  if ((array.ElementType().nCode() & 0xfeff) != kVtStructure) {
    // Widths 4 and 8 are passed as compile-time constants so that the quicksort and the exchange
    // are instantiated for them; other widths travel as a run-time value.
    if (nWidth == 4)
      QuickSortRecords(array.pData(), size_t(array.nRows()), std::integral_constant<size_t, 4>(), compare,
                       SSwapFixed<4>());
    else if (nWidth == 8)
      QuickSortRecords(array.pData(), size_t(array.nRows()), std::integral_constant<size_t, 8>(), compare,
                       SSwapFixed<8>());
    else
      QuickSortRecords(array.pData(), size_t(array.nRows()), nWidth, compare,
                       [nWidth](uint8_t* a, uint8_t* b) { SwapRecords(a, b, nWidth); });
    return;
  }
  // Room for one row, shared by all exchanges of this sort. A structure passes through it by
  // MoveElements, not memcpy, in both directions.
  auto* pTemporary = static_cast<uint8_t*>(std::malloc(nWidth));
  if (!pTemporary) return;
  QuickSortRecords(array.pData(), size_t(array.nRows()), nWidth, compare, [&](uint8_t* a, uint8_t* b) {
    array.MoveElements(CArray::kMoveCopy, pTemporary, a, nWidth);
    array.MoveElements(CArray::kMoveCopy, a, b, nWidth);
    array.MoveElements(CArray::kMoveCopy, b, pTemporary, nWidth);
  });
  std::free(pTemporary);
}

// The context is captured by reference and must stay alive and unchanged in its settings until the
// sort returns.
void SortWith(CArray& array, PFN_ROW_COMPARE pfnCompare, const SCompareContext& context) {
  SortRows(array, [&](const uint8_t* a, const uint8_t* b) { return pfnCompare(a, b, context); });
}

// Collects i for every row i that equals the row before it (bEqual(i)),
// rows 1 to nRows - 1.
template <class Equal>
bool bFindRepeated(size_t nRows, Equal&& bEqual, std::vector<int32_t>* pRepeated, CXError* pError) {
  // push_back may throw, and the public functions that lead here are noexcept, so the exception
  // has to become an error here.
  try {
    for (size_t i = 1; i < nRows; ++i)
      if (bEqual(i)) pRepeated->push_back(int32_t(i));
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  return true;
}

// Deletes the rows (ascending numbers) from the highest down so that
// earlier row numbers stay valid.
bool bDeleteRows(CArray& array, const std::vector<int32_t>& rows, CExecContext* pContext, CXError* pError) {
  // For sorted rows 5, 5, 7, 7, 7 the list is 1, 3, 4. Deleting 4, then 3, then 1 leaves 5, 7;
  // going upwards, the deletion of row 1 would shift the rows that 3 and 4 stand for.
  for (size_t i = rows.size(); i-- > 0;)
    if (!array.bDeleteRow(rows[i], pContext, pError)) return false;
  return true;
}

// Deletes every row that equals the row before it (rows sorted).
bool bDeleteRepeatedRows(CArray& array, PFN_ROW_COMPARE pfnCompare, const SCompareContext& context,
                         CExecContext* pContext, CXError* pError) {
  // Repeated rows are collected in full before the first deletion, so each comparison still sees
  // the sorted rows at their places. In a run of equal rows the first one stays.
  std::vector<int32_t> repeated;
  const auto row = [&](size_t i) { return array.pData() + i * array.nRowBytes(); };
  return bFindRepeated(size_t(array.nRows()), [&](size_t i) { return pfnCompare(row(i - 1), row(i), context) == 0; },
                       &repeated, pError) &&
         bDeleteRows(array, repeated, pContext, pError);
}

// A private copy of the rows of a one-dimension array that holds what each
// row holds, beside the bytes the rows had. The application's comparison
// procedure reads the copy, so a procedure that changes the array cannot
// free what the sort reads.
class CRowsCopy {
 public:
  // Keeps its own copy of the element type, because the procedure may change the array while the
  // sort still needs the type to compare and to free.
  CRowsCopy(const CArray& array, CExecContext* pContext) noexcept
      : m_nWidth(array.nElementSize()), m_pContext(pContext) {
    m_type.Assign(array.ElementType());
  }
  ~CRowsCopy() {
    // The elements are freed before the type that describes them is released, and only when bTake
    // succeeded in constructing them.
    if (m_bHeld) ::FreeElements(m_type, m_held.data(), nRows(), m_pContext);
    m_type.Release();
  }
  CRowsCopy(const CRowsCopy&) = delete;
  CRowsCopy& operator=(const CRowsCopy&) = delete;

  bool bTake(const CArray& array, CXError* pError) noexcept {
    const size_t nBytes = size_t(array.nRows()) * m_nWidth;
    try {
      // These raw bytes own nothing. They serve first to detect a change of the array and later as
      // the staging area of PutInOrder.
      m_original.assign(array.pData(), array.pData() + nBytes);
      m_held.resize(nBytes);
    } catch (...) {
      SetVmError(pError, kErrArrayNoMemory);
      return false;
    }
    // m_bHeld stays false when construction fails, so the destructor does not free elements from a
    // buffer that was not fully constructed.
    m_bHeld = bCopyConstructElements(m_type, m_held.data(), array.pData(), nRows(), nullptr, m_pContext, pError);
    return m_bHeld;
  }
  const CValueType& Type() const noexcept { return m_type; }
  // Derived from the bytes kept, not from the array, so the count holds even when the array
  // changes. A zero width gives 0 rows instead of a division by zero.
  uint32_t nRows() const noexcept { return m_nWidth ? uint32_t(m_original.size() / m_nWidth) : 0; }
  const uint8_t* pRow(uint32_t i) const noexcept { return m_held.data() + size_t(i) * m_nWidth; }
  // Whether the array still holds the rows taken, as they were.
  bool bStillIn(const CArray& array) const noexcept {
    // Validity, shape, element size, type and row count are tested before the bytes, so memcmp
    // reads no further than the array's rows. The null error keeps this test silent; the caller
    // decides what to report.
    return CArray::nCheckValid(&array, nullptr) == 3 && array.nDimensions() == 1 &&
           array.nElementSize() == m_nWidth && array.ElementType().bEqual(m_type) &&
           uint32_t(array.nRows()) == nRows() &&
           (m_original.empty() || std::memcmp(array.pData(), m_original.data(), m_original.size()) == 0);
  }
  // Moves the rows of the array that still holds them (bStillIn) so that
  // row k is the one that was row order[k], through the bytes kept, which
  // are then no longer needed. Inline structures move through the array so
  // that the references taken on them follow.
  void PutInOrder(CArray& array, const std::vector<uint32_t>& order) noexcept {
    // With rows B, C, A and order 2, 0, 1 the buffer receives A, B, C. Gathering into a second
    // buffer is needed because writing straight into the array would overwrite rows still to be
    // read.
    uint8_t* pMoved = m_original.data();
    for (size_t k = 0; k < order.size(); ++k)
      array.MoveElements(CArray::kMoveCopy, pMoved + k * m_nWidth, array.pData() + order[k] * m_nWidth, m_nWidth);
    // The vector keeps its size throughout, so nRows() still gives the right count when the
    // destructor frees the held elements.
    array.MoveElements(CArray::kMoveCopy, array.pData(), pMoved, m_original.size());
  }

 private:
  CValueType m_type;
  size_t m_nWidth;
  CExecContext* m_pContext;
  std::vector<uint8_t> m_original, m_held;
  bool m_bHeld = false;
};

// pType points at the type inside the array, so the context must not outlive the array or a change
// of its type.
SCompareContext ContextFor(const CArray& array, uint32_t nOffset, uint32_t nOptions, CExecContext* pContext) {
  SCompareContext context;
  context.nOffset = nOffset;
  context.pType = &array.ElementType();
  context.bBinaryMode = bBinaryTextMode(pContext);
  context.nOptions = nOptions;
  return context;
}

// Shared checks of the two sorts by column. The type must be comparable with itself, and the
// column is tested last, once the dimensions are known to be one or two.
bool bPrepareColumnSort(const CArray& array, int32_t nColumn, CXError* pError) {
  if (!bCheckOneOrTwo(array, pError)) return false;
  const uint16_t nCode = array.ElementType().nCode();
  if (!bCanCompareEx(nCode, nCode, 0)) {
    SetVmError(pError, kErrArrayNotComparable);
    return false;
  }
  return bCheckColumn(array, nColumn, pError);
}

// Rows that are one plain integer each: values that compare equal are the
// same bytes, so every correct sort leaves the rows as the quicksort does,
// and the values are sorted as they are. False when the rows are not such
// values (or not aligned for them).
template <class T>
bool bSortIntegers(CArray& array, bool bAscending) {
  // Both sizes must match: a two-dimension array with several columns has rows wider than T, and
  // sorting its values alone would tear the rows apart. The typed pointer below also needs aligned
  // data.
  if (array.nElementSize() != sizeof(T) || array.nRowBytes() != sizeof(T) ||
      reinterpret_cast<uintptr_t>(array.pData()) % alignof(T) != 0)
    return false;
  T* pFirst = reinterpret_cast<T*>(array.pData());
  T* pLast = pFirst + array.nRows();
  if (bAscending)
    std::sort(pFirst, pLast);
  else
    std::sort(pFirst, pLast, std::greater<T>());
  return true;
}

bool bSortPlainIntegers(CArray& array, bool bAscending) {
  // The type code picks signedness as well as width: byte 0xFF sorts last as uint8_t, but first as
  // int8_t, where it is -1.
  switch (array.ElementType().nCode() & 0xfeff) {
    case kTypeUInt8: return bSortIntegers<uint8_t>(array, bAscending);
    case kTypeUInt16: return bSortIntegers<uint16_t>(array, bAscending);
    case kTypeUInt32: return bSortIntegers<uint32_t>(array, bAscending);
    case kTypeUInt64: return bSortIntegers<uint64_t>(array, bAscending);
    case kTypeInt8: return bSortIntegers<int8_t>(array, bAscending);
    case kTypeInt16: return bSortIntegers<int16_t>(array, bAscending);
    case kTypeInt32: case kTypeInt32Wide: return bSortIntegers<int32_t>(array, bAscending);
    case kTypeInt64: return bSortIntegers<int64_t>(array, bAscending);
    default: return false;
  }
}

void SortColumn(CArray& array, bool bAscending, int32_t nColumn, const SCompareContext& context) {
  // The shortcut returns false without having moved anything, so the general paths below start
  // from untouched rows.
  if (bSortPlainIntegers(array, bAscending)) return;
  // Plain 32-bit integers of wider rows compare inline, without a call per
  // comparison.
  if ((array.ElementType().nCode() & 0xfeff) == 8) {
    const uint32_t nOffset = context.nOffset;
    if (bAscending)
      SortRows(array, [nOffset](const uint8_t* a, const uint8_t* b) {
        // Two comparisons instead of a subtraction, which could overflow: for x = -2147483648 and
        // y = 1 this gives 0 - 1 = -1.
        const int32_t x = LoadStorage<int32_t>(a + nOffset), y = LoadStorage<int32_t>(b + nOffset);
        return (x > y) - (x < y);
      });
    else
      SortRows(array, [nOffset](const uint8_t* a, const uint8_t* b) {
        // Descending order swaps the two tests: x = 3, y = 7 gives 1 - 0 = 1, so 3 comes after 7.
        const int32_t x = LoadStorage<int32_t>(a + nOffset), y = LoadStorage<int32_t>(b + nOffset);
        return (x < y) - (x > y);
      });
    return;
  }
  // The second argument selects the direction: 0 for ascending, 1 for descending.
  SortWith(array, pSelectScalarComparison(array.ElementType(), bAscending ? 0 : 1), context);
}

}  // namespace

bool bSortByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, bool bRemember,
                   CExecContext* pContext, CXError* pError) noexcept {
  if (!bPrepareColumnSort(array, nColumn, pError)) return false;
  // Columns lie side by side in a row: column 3 of 8-byte elements starts at byte 16.
  const SCompareContext context =
      ContextFor(array, uint32_t(nColumn - 1) * array.nElementSize(), nOptions, pContext);
  SortColumn(array, bAscending, nColumn, context);
  if (bRemember) {
    // The earlier criteria go first, so a failure to store the new ones leaves none behind rather
    // than criteria of another order.
    array.ClearSortState();
    if (array.nDimensions() == 1) {
      SSortCriterion criterion;
      criterion.bAscending = bAscending;
      criterion.type = array.ElementType();
      // Remembering may run out of memory, but the rows are sorted by then, so the sort still
      // counts as done.
      try {
        array.RememberSort({criterion}, nOptions);
      } catch (...) {
      }
    }
  }
  return true;
}

bool bParseCriteriaText(const CArray& array, const char16_t* pszCriteria, std::vector<SSortCriterion>* pOut,
                        CXError* pError) noexcept {
  const int32_t nLimit = nColumnLimit(array);
  // A null text reads as an empty one, which yields no criteria and succeeds.
  const char16_t* p = pszCriteria ? pszCriteria : u"";
  try {
    while (*p) {
      // Empty items are skipped, so "+2;;-1" gives two criteria. With two columns of 4 bytes they
      // are offset 4 ascending, then offset 0 descending.
      if (*p == u';') {
        ++p;
        continue;
      }
      SSortCriterion criterion;
      // The sign is consumed in the same step that reads it; an item without a sign keeps the
      // criterion's default direction.
      if (*p == u'+' || *p == u'-') criterion.bAscending = *p++ == u'+';
      int64_t nColumn = 0;
      bool bDigits = false;
      // Digits stop being added once the number exceeds INT32_MAX, so a long digit string cannot
      // overflow the 64-bit value yet still fails the range test.
      for (; *p >= u'0' && *p <= u'9'; ++p, bDigits = true)
        if (nColumn <= INT32_MAX) nColumn = nColumn * 10 + (*p - u'0');
      while (*p && *p != u';') ++p;
      // bDigits catches items without a number, such as a lone "-". The column is clamped for the
      // message because the error takes 32 bits. Criteria parsed before the bad item stay in
      // *pOut.
      if (!bDigits || nColumn < 1 || nColumn > nLimit) {
        SetVmError(pError, kErrArrayColumnRange, int32_t(nColumn > INT32_MAX ? INT32_MAX : nColumn), nLimit);
        return false;
      }
      criterion.nOffset = uint32_t(nColumn - 1) * array.nElementSize();
      criterion.type = array.ElementType();
      pOut->push_back(criterion);
    }
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  return true;
}

bool bSortByCriteria(CArray& array, std::vector<SSortCriterion> criteria, uint32_t nOptions, bool bRemember,
                     CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckOneOrTwo(array, pError)) return false;
  SCompareContext context = ContextFor(array, 0, nOptions, pContext);
  // The comparison is set up over the caller's criteria by address, so the vector must stay in
  // place until the sort has finished.
  PFN_ROW_COMPARE pfn = pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(),
                                                   uint32_t(criteria.size()), &context);
  SortWith(array, pfn, context);
  if (bRemember) {
    array.ClearSortState();
    // The criteria are moved away only here, after the last comparison. Arrays of two dimensions
    // keep no remembered sort.
    if (array.nDimensions() == 1) array.RememberSort(std::move(criteria), nOptions);
  }
  return true;
}

namespace {

// Whether an item of a criteria text starts with a name rather than a
// column number.
bool bNamesMembers(const char16_t* pszCriteria) noexcept {
  // One named item is enough: "2;-b" answers true, "+2;;-1" false. Separators and one sign are
  // passed over before the first character is judged.
  for (const char16_t* p = pszCriteria ? pszCriteria : u""; *p;) {
    while (*p == u';') ++p;
    if (*p == u'+' || *p == u'-') ++p;
    if (*p && *p != u';' && (*p < u'0' || *p > u'9')) return true;
    while (*p && *p != u';') ++p;
  }
  return false;
}

// The criteria of a text: the members it names for an array of one
// dimension whose elements have members, else the columns it numbers.
bool bCriteriaOfText(const CArray& array, const char16_t* pszCriteria, uint32_t nOptions,
                     std::vector<SSortCriterion>* pCriteria, CExecContext* pContext, CXError* pError) noexcept {
  if (array.nDimensions() == 1 && bNamesMembers(pszCriteria)) {
    const uint32_t nAnswer = nMemberCriteria(array, pszCriteria, nOptions, pCriteria, pContext, pError);
    // Without an installed member parse the text falls through to the column parse, where a name
    // has no digits and is refused as a column out of range.
    if (nAnswer != kCollectionNotSupported) return nAnswer == kCollectionDone;
  }
  return bParseCriteriaText(array, pszCriteria, pCriteria, pError);
}

}  // namespace

bool bSortByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions, bool bRemember,
                         CExecContext* pContext, CXError* pError) noexcept {
  // The dimensions are checked before the text is parsed, since the parse takes its column limit
  // from them.
  if (!bCheckOneOrTwo(array, pError)) return false;
  std::vector<SSortCriterion> criteria;
  if (!bCriteriaOfText(array, pszCriteria, nOptions, &criteria, pContext, pError)) return false;
  return bSortByCriteria(array, std::move(criteria), nOptions, bRemember, pContext, pError);
}

bool bSortWithProcedure(CArray& array, void* pProcedure, PFN_PROCEDURE_COMPARE pfnCall, uint32_t nOptions,
                        CExecContext* pContext, CXError* pError, bool bUnique) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() != 1) {
    SetVmError(pError, kErrArrayProcedureSort);
    return false;
  }
  CRowsCopy rows(array, pContext);
  // The copy is taken before the first call of the procedure, so nothing the procedure does can
  // affect what is compared.
  if (!rows.bTake(array, pError)) return false;
  SCompareContext context = ContextFor(array, 0, nOptions, pContext);
  // Replaces the pointer into the array's own type, which the procedure could change during the
  // sort.
  context.pType = &rows.Type();
  context.pProcedure = pProcedure;
  context.pfnProcedure = pfnCall;
  context.pError = pError;
  std::vector<uint32_t> order;
  std::vector<int32_t> repeated;
  try {
    order.resize(rows.nRows());
    // Row numbers 0, 1, 2 and so on are sorted in place of the rows; the array itself stays
    // untouched until PutInOrder.
    std::iota(order.begin(), order.end(), 0u);
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  const auto compare = [&](uint32_t a, uint32_t b) {
    return nCompareWithProcedure(rows.pRow(a), rows.pRow(b), context);
  };
  // The row numbers are handed over as 4-byte records, so the quicksort used for rows serves here
  // unchanged.
  QuickSortRecords(reinterpret_cast<uint8_t*>(order.data()), order.size(), std::integral_constant<size_t, 4>(),
                   [&](const uint8_t* a, const uint8_t* b) { return compare(LoadStorage<uint32_t>(a),
                                                                            LoadStorage<uint32_t>(b)); },
                   SSwapFixed<4>());
  // A failed comparison must not make two rows equal: that would delete one.
  if (bUnique && !context.bProcedureFailed && !bFindRepeated(order.size(), [&](size_t i) {
        // The flag is read after the call because this very comparison may be the one that fails.
        // Once it is set, no further row counts as repeated.
        const int32_t n = compare(order[i - 1], order[i]);
        return !context.bProcedureFailed && n == 0;
      }, &repeated, pError))
    return false;
  // Tested after the search for repeated rows, because that search calls the procedure too. From
  // here on the procedure is not called by this function.
  if (!rows.bStillIn(array)) {
    // The procedure changed the array: the rows sorted are no longer its
    // rows, which is reported as for rows already freed.
    if (!context.bProcedureFailed) SetVmError(pError, kErrArrayFreed);
    return false;
  }
  // Done even after a failed comparison: the sort only exchanges row numbers, so order still names
  // each row once and no row is lost.
  rows.PutInOrder(array, order);
  // The rows are no longer in the order of an earlier remembered sort,
  // whether this one succeeded or stopped half-way.
  array.ClearSortState();
  if (context.bProcedureFailed) return false;
  // The numbers in repeated are positions in the sorted order, so they fit the array only now that
  // its rows have been moved. Without bUnique the list is empty.
  return bDeleteRows(array, repeated, pContext, pError);
}

bool bSortUniqueByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, CExecContext* pContext,
                         CXError* pError) noexcept {
  if (!bPrepareColumnSort(array, nColumn, pError)) return false;
  const SCompareContext context =
      ContextFor(array, uint32_t(nColumn - 1) * array.nElementSize(), nOptions, pContext);
  SortColumn(array, bAscending, nColumn, context);
  // Equality looks at the sorted column only: of the rows (1, 5) and (1, 9) sorted by column 1,
  // one is deleted although column 2 differs.
  return bDeleteRepeatedRows(array, pSelectScalarComparison(array.ElementType(), bAscending ? 0 : 1), context,
                             pContext, pError);
}

bool bSortUniqueByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions,
                               CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckOneOrTwo(array, pError)) return false;
  std::vector<SSortCriterion> criteria;
  if (!bCriteriaOfText(array, pszCriteria, nOptions, &criteria, pContext, pError)) return false;
  SCompareContext context = ContextFor(array, 0, nOptions, pContext);
  PFN_ROW_COMPARE pfn = pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(),
                                                   uint32_t(criteria.size()), &context);
  // The same comparison and context serve the sort and the removal, so rows are repeated exactly
  // when all criteria find them equal.
  SortWith(array, pfn, context);
  return bDeleteRepeatedRows(array, pfn, context, pContext, pError);
}

bool bShuffle(CArray& array, IRandomBetween* pRandom, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  // An empty array is done before the random source is looked at, and before nCount() - 1 could
  // wrap around.
  if (array.nCount() == 0) return true;
  if (!pRandom) return false;
  const size_t nWidth = array.nElementSize();
  // malloc(0) may return null, which would be mistaken for a lack of memory, hence at least one
  // byte.
  uint8_t* pTemporary = static_cast<uint8_t*>(std::malloc(nWidth ? nWidth : 1));
  if (!pTemporary) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  const auto nLast = int32_t(array.nCount() - 1);
  // Each step fixes place i with an element drawn from i to the end. With 4 elements, i = 0 and r
  // = 2 exchange the first and third, and the next draw is from 1 to 3. The last place needs no
  // draw.
  for (int32_t i = 0; i < nLast; ++i) {
    const int32_t r = pRandom->nBetween(i, nLast);
    // Drawing i itself leaves the element where it is; a number outside the range asked for is
    // ignored, as it would address memory outside the array.
    if (r == i || r < i || r > nLast) continue;
    uint8_t* a = array.pData() + size_t(i) * nWidth;
    uint8_t* b = array.pData() + size_t(r) * nWidth;
    array.MoveElements(CArray::kMoveCopy, pTemporary, a, nWidth);
    array.MoveElements(CArray::kMoveCopy, a, b, nWidth);
    array.MoveElements(CArray::kMoveCopy, b, pTemporary, nWidth);
  }
  std::free(pTemporary);
  return true;
}

PFN_ROW_COMPARE pRememberedComparison(const CArray& array, SCompareContext* pContext) noexcept {
  // A reference to the array's own criteria, not a copy: the comparison must not be used after the
  // sort state is cleared or replaced.
  const std::vector<SSortCriterion>& criteria = array.SortCriteria();
  if (criteria.empty()) return nullptr;
  pContext->nOptions = array.nSortOptions();
  return pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(), uint32_t(criteria.size()),
                                    pContext);
}
