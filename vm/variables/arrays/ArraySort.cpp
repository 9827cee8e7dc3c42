#include "vm/variables/arrays/ArraySort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>

#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/QuickSort.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/types/values/ValueExports.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

bool bCheckOneOrTwo(const CArray& array, CXError* pError) {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() == 1 || array.nDimensions() == 2) return true;
  SetVmError(pError, kErrArrayOneOrTwoDimensions);
  return false;
}

int32_t nColumnLimit(const CArray& array) { return array.nDimensions() == 2 ? array.nSize(1) : 1; }

bool bCheckColumn(const CArray& array, int32_t nColumn, CXError* pError) {
  const int32_t nLimit = nColumnLimit(array);
  if (nColumn >= 1 && nColumn <= nLimit) return true;
  SetVmError(pError, kErrArrayColumnRange, nColumn, array.nDimensions() == 2 ? nLimit : 0);
  return false;
}

// Exchange of records of a width known at compile time.
template <size_t W>
struct SSwapFixed {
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
  if ((array.ElementType().nCode() & 0xfeff) != kVtStructure) {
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
  auto* pTemporary = static_cast<uint8_t*>(std::malloc(nWidth));
  if (!pTemporary) return;
  QuickSortRecords(array.pData(), size_t(array.nRows()), nWidth, compare, [&](uint8_t* a, uint8_t* b) {
    array.MoveElements(CArray::kMoveCopy, pTemporary, a, nWidth);
    array.MoveElements(CArray::kMoveCopy, a, b, nWidth);
    array.MoveElements(CArray::kMoveCopy, b, pTemporary, nWidth);
  });
  std::free(pTemporary);
}

void SortWith(CArray& array, PFN_ROW_COMPARE pfnCompare, const SCompareContext& context) {
  SortRows(array, [&](const uint8_t* a, const uint8_t* b) { return pfnCompare(a, b, context); });
}

// Deletes every row that equals the row before it (rows sorted), from the
// highest down so that earlier row numbers stay valid.
bool bDeleteRepeatedRows(CArray& array, PFN_ROW_COMPARE pfnCompare, const SCompareContext& context,
                         CExecContext* pContext, CXError* pError) {
  std::vector<int32_t> repeated;
  try {
    for (int32_t i = 1; i < array.nRows(); ++i)
      if (pfnCompare(array.pData() + size_t(i - 1) * array.nRowBytes(), array.pData() + size_t(i) * array.nRowBytes(),
                     context) == 0)
        repeated.push_back(i);
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  for (size_t i = repeated.size(); i-- > 0;)
    if (!array.bDeleteRow(repeated[i], pContext, pError)) return false;
  return true;
}

SCompareContext ContextFor(const CArray& array, uint32_t nOffset, uint32_t nOptions, CExecContext* pContext) {
  SCompareContext context;
  context.nOffset = nOffset;
  context.pType = &array.ElementType();
  context.bBinaryMode = bBinaryTextMode(pContext);
  context.nOptions = nOptions;
  return context;
}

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
  if (bSortPlainIntegers(array, bAscending)) return;
  // Plain 32-bit integers of wider rows compare inline, without a call per
  // comparison.
  if ((array.ElementType().nCode() & 0xfeff) == 8) {
    const uint32_t nOffset = context.nOffset;
    if (bAscending)
      SortRows(array, [nOffset](const uint8_t* a, const uint8_t* b) {
        const int32_t x = LoadStorage<int32_t>(a + nOffset), y = LoadStorage<int32_t>(b + nOffset);
        return (x > y) - (x < y);
      });
    else
      SortRows(array, [nOffset](const uint8_t* a, const uint8_t* b) {
        const int32_t x = LoadStorage<int32_t>(a + nOffset), y = LoadStorage<int32_t>(b + nOffset);
        return (x < y) - (x > y);
      });
    return;
  }
  SortWith(array, pSelectScalarComparison(array.ElementType(), bAscending ? 0 : 1), context);
}

}  // namespace

bool bSortByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, bool bRemember,
                   CExecContext* pContext, CXError* pError) noexcept {
  if (!bPrepareColumnSort(array, nColumn, pError)) return false;
  const SCompareContext context =
      ContextFor(array, uint32_t(nColumn - 1) * array.nElementSize(), nOptions, pContext);
  SortColumn(array, bAscending, nColumn, context);
  if (bRemember) {
    array.ClearSortState();
    if (array.nDimensions() == 1) {
      SSortCriterion criterion;
      criterion.bAscending = bAscending;
      criterion.type = array.ElementType();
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
  const char16_t* p = pszCriteria ? pszCriteria : u"";
  try {
    while (*p) {
      if (*p == u';') {
        ++p;
        continue;
      }
      SSortCriterion criterion;
      if (*p == u'+' || *p == u'-') criterion.bAscending = *p++ == u'+';
      int64_t nColumn = 0;
      bool bDigits = false;
      for (; *p >= u'0' && *p <= u'9'; ++p, bDigits = true)
        if (nColumn <= INT32_MAX) nColumn = nColumn * 10 + (*p - u'0');
      while (*p && *p != u';') ++p;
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
  PFN_ROW_COMPARE pfn = pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(),
                                                   uint32_t(criteria.size()), &context);
  SortWith(array, pfn, context);
  if (bRemember) {
    array.ClearSortState();
    if (array.nDimensions() == 1) array.RememberSort(std::move(criteria), nOptions);
  }
  return true;
}

bool bSortByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions, bool bRemember,
                         CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckOneOrTwo(array, pError)) return false;
  std::vector<SSortCriterion> criteria;
  if (!bParseCriteriaText(array, pszCriteria, &criteria, pError)) return false;
  return bSortByCriteria(array, std::move(criteria), nOptions, bRemember, pContext, pError);
}

bool bSortWithProcedure(CArray& array, void* pProcedure, PFN_PROCEDURE_COMPARE pfnCall, uint32_t nOptions,
                        CExecContext* pContext, CXError* pError, bool bUnique) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nDimensions() != 1) {
    SetVmError(pError, kErrArrayProcedureSort);
    return false;
  }
  SCompareContext context = ContextFor(array, 0, nOptions, pContext);
  context.pProcedure = pProcedure;
  context.pfnProcedure = pfnCall;
  context.pError = pError;
  SortWith(array, nCompareWithProcedure, context);
  // The rows are no longer in the order of an earlier remembered sort,
  // whether this one succeeded or stopped half-way.
  array.ClearSortState();
  if (context.bProcedureFailed) return false;
  if (bUnique) {
    // A failed comparison must not make two rows equal: that would delete one.
    PFN_ROW_COMPARE pfnKeepOnFailure = [](const void* a, const void* b, const SCompareContext& c) noexcept {
      const int32_t n = nCompareWithProcedure(a, b, c);
      return c.bProcedureFailed ? 1 : n;
    };
    return bDeleteRepeatedRows(array, pfnKeepOnFailure, context, pContext, pError) && !context.bProcedureFailed;
  }
  return true;
}

bool bSortUniqueByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, CExecContext* pContext,
                         CXError* pError) noexcept {
  if (!bPrepareColumnSort(array, nColumn, pError)) return false;
  const SCompareContext context =
      ContextFor(array, uint32_t(nColumn - 1) * array.nElementSize(), nOptions, pContext);
  SortColumn(array, bAscending, nColumn, context);
  return bDeleteRepeatedRows(array, pSelectScalarComparison(array.ElementType(), bAscending ? 0 : 1), context,
                             pContext, pError);
}

bool bSortUniqueByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions,
                               CExecContext* pContext, CXError* pError) noexcept {
  if (!bCheckOneOrTwo(array, pError)) return false;
  std::vector<SSortCriterion> criteria;
  if (!bParseCriteriaText(array, pszCriteria, &criteria, pError)) return false;
  SCompareContext context = ContextFor(array, 0, nOptions, pContext);
  PFN_ROW_COMPARE pfn = pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(),
                                                   uint32_t(criteria.size()), &context);
  SortWith(array, pfn, context);
  return bDeleteRepeatedRows(array, pfn, context, pContext, pError);
}

bool bShuffle(CArray& array, IRandomBetween* pRandom, CXError* pError) noexcept {
  if (CArray::nCheckValid(&array, pError) != 3) return false;
  if (array.nCount() == 0) return true;
  if (!pRandom) return false;
  const size_t nWidth = array.nElementSize();
  uint8_t* pTemporary = static_cast<uint8_t*>(std::malloc(nWidth ? nWidth : 1));
  if (!pTemporary) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  const auto nLast = int32_t(array.nCount() - 1);
  for (int32_t i = 0; i < nLast; ++i) {
    const int32_t r = pRandom->nBetween(i, nLast);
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
  const std::vector<SSortCriterion>& criteria = array.SortCriteria();
  if (criteria.empty()) return nullptr;
  pContext->nOptions = array.nSortOptions();
  return pSelectCriterionComparison(array.ElementType().nCode(), criteria.data(), uint32_t(criteria.size()),
                                    pContext);
}
