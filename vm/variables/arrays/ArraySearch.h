#pragma once
// Searches of arrays: by halving over a sorted array, linearly forward or
// backward from a row, and the insertion position of a value in an array
// sorted by a remembered sort. Rows are compared on their first field,
// on members named by criteria, or (objects held by reference) by identity.
#include <cstdint>
#include <vector>

#include "vm/variables/arrays/RowComparison.h"

// Search modes.
enum : int32_t {
  kSearchHalving = 1,
  kSearchForward = 2,
  kSearchForwardFromCurrent = 3,
  kSearchBackwardFromCurrent = 4,
  kSearchBackwardFromLast = 5,
};

// Halving search of a key over n records of w bytes; the comparison
// compares the key with a record. With bCheckOrder a first record that
// comes after the last one marks the records unsorted (*pbUnsorted) and
// nothing is found. Answers the 0-based record or -1.
template <class CompareKey, class CompareRows>
int32_t nHalvingSearch(const uint8_t* pBase, size_t n, size_t w, CompareKey&& compareKey, bool bCheckOrder,
                       CompareRows&& compareRows, bool* pbUnsorted) {
  if (pbUnsorted) *pbUnsorted = false;
  if (n == 0) return -1;
  if (bCheckOrder && compareRows(pBase, pBase + (n - 1) * w) > 0) {
    if (pbUnsorted) *pbUnsorted = true;
    return -1;
  }
  size_t nLow = 0;
  while (n > 0) {
    const size_t nHalf = n / 2;
    const size_t nMiddle = nLow + ((n & 1) ? nHalf : nHalf - 1);
    const int32_t r = compareKey(pBase + nMiddle * w);
    if (r == 0) return int32_t(nMiddle);
    if (r < 0) {
      n = (n & 1) ? nHalf : nHalf - 1;
    } else {
      nLow = nMiddle + 1;
      n = nHalf;
    }
  }
  return -1;
}

// Search of a value by mode; nStart is 1-based (0 or less: none given),
// nCurrent the 0-based current row of the iteration (-1: none). *pnRow
// becomes the 1-based row found or -1. False on error (start out of range,
// a value that does not fit the element type).
bool bFindInArray(CArray& array, const CStackEntry& value, int32_t nMode, int32_t nStart, int32_t nCurrent,
                  int32_t* pnRow, CExecContext* pContext, CXError* pError) noexcept;

// Linear search from a 0-based row; forward to the last row or backward to
// row 0 (a start of size[0] backward begins at the last row). Elements that
// hold objects (codes 36, 37, 4133, 111, 4207, 4132) are found by identity.
bool bFindLinear(const CArray& array, const CStackEntry& value, int32_t nStart, bool bForward, int32_t* pnRow,
                 CExecContext* pContext, CXError* pError) noexcept;

// Number of rows that come before the value under the remembered sort;
// -1 with error 2335 without a remembered sort or when the rows are not in
// that order.
int32_t nInsertPosition(CArray& array, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;

// Whether the element type is found by identity, and the identity test of
// a search value (the object it refers to in its first word) against a row.
bool bIsIdentityElement(uint16_t nElementCode) noexcept;
bool bSameObject(const CStackEntry& value, const uint8_t* pRow, uint16_t nElementCode) noexcept;

// Member names of the text ("a;-b.c") as criteria over the element type,
// through the interpreter's member parse. kCollectionDone, kCollectionFailed
// (2405 unknown member, 2318 no members or not comparable) or
// kCollectionNotSupported without an installed parse.
uint32_t nMemberCriteria(const CArray& array, const char16_t* pszText, uint32_t nOptions,
                         std::vector<SSortCriterion>* pCriteria, CExecContext* pContext, CXError* pError) noexcept;
