#pragma once
// Sorting, duplicate removal and shuffling of arrays. Rows are the slices of
// the first dimension; columns are 1-based. Remembered sorts (one-dimension
// arrays) keep their criteria on the array for later halving searches.
#include <cstdint>
#include <vector>

#include "vm/variables/arrays/RowComparison.h"

// The random numbers of the shuffle: an integer in [nLow, nHigh].
class IRandomBetween {
 public:
  virtual int32_t nBetween(int32_t nLow, int32_t nHigh) noexcept = 0;

 protected:
  ~IRandomBetween() = default;
};

// Sort of the rows by one column (1-based; 1 for one dimension).
bool bSortByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, bool bRemember,
                   CExecContext* pContext, CXError* pError) noexcept;
// Criteria text "+2;;-1": 1-based columns, "-" descending.
bool bSortByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions, bool bRemember,
                         CExecContext* pContext, CXError* pError) noexcept;
// Criteria with byte offsets inside a row (member sorts of structures or instances).
bool bSortByCriteria(CArray& array, std::vector<SSortCriterion> criteria, uint32_t nOptions, bool bRemember,
                     CExecContext* pContext, CXError* pError) noexcept;
// Sort of a one-dimension array with the application's comparison procedure;
// its failure stops the sort and is reported. The procedure compares a
// private copy of the rows; when it changes the array, the sort fails with
// 2302 and leaves the array as the procedure left it. The sort leaves no
// remembered sort behind; bUnique also deletes rows equal to a previous one.
bool bSortWithProcedure(CArray& array, void* pProcedure, PFN_PROCEDURE_COMPARE pfnCall, uint32_t nOptions,
                        CExecContext* pContext, CXError* pError, bool bUnique = false) noexcept;
// The same sorts followed by the removal of rows equal to a previous one.
bool bSortUniqueByColumn(CArray& array, bool bAscending, int32_t nColumn, uint32_t nOptions, CExecContext* pContext,
                         CXError* pError) noexcept;
bool bSortUniqueByCriteriaText(CArray& array, const char16_t* pszCriteria, uint32_t nOptions,
                               CExecContext* pContext, CXError* pError) noexcept;
// Parses a criteria text into criteria over the array's columns.
bool bParseCriteriaText(const CArray& array, const char16_t* pszCriteria, std::vector<SSortCriterion>* pOut,
                        CXError* pError) noexcept;
// Exchanges elements in storage order by the random source; false without one.
bool bShuffle(CArray& array, IRandomBetween* pRandom, CXError* pError) noexcept;

// The comparison that a remembered sort left on the array (null when none),
// with its context filled.
PFN_ROW_COMPARE pRememberedComparison(const CArray& array, SCompareContext* pContext) noexcept;
