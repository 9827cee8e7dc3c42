#pragma once
// Errors of the arrays, in the virtual machine's error table.
#include <cstdint>
#include "vm/types/values/OperatorErrors.h"

// A 0-based position plus one as the 1-based number an error message shows,
// kept within the 32-bit range the messages take.
inline int32_t nShownPosition(int64_t nZeroBased) noexcept {
  const int64_t n = nZeroBased + 1;
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : int32_t(n);
}

enum : uint32_t {
  kErrArrayNoMemory = kErrNoMemory,
  kErrArrayWholeSet = 1149,
  kErrArrayWholeGet = 1150,
  kErrArrayNotDimensioned = 2301,
  kErrArrayFreed = 2302,
  kErrArrayIndexCount = 2303,      // (dimension count, indices given)
  kErrArrayIndexRange = 2304,      // (1-based dimension, size, 1-based index)
  kErrArrayRedimCount = 2307,
  kErrArrayOneDimension = 2309,
  kErrArrayOneOrTwoDimensions = 2310,
  kErrArrayNeedsOneDimension = 2311,
  kErrArrayProcedureSort = 2312,
  kErrArrayColumnRange = 2315,     // (column, limit)
  kErrArrayNotComparable = 2317,
  kErrArrayCellType = 2318,
  kErrArrayRangeDimensions = 2324,
  kErrArrayRangeType = 2325,
  kErrArrayFixedSize = 2326,
  kErrArraySumAnyClass = 2328,
  kErrArrayNegative = 2329,
  kErrArrayTwoDimensions = 2330,
  kErrArrayListDepth = 2331,       // (depth, dimension count)
  kErrArrayListShape = 2332,
  kErrArrayAppendType = 2333,
  kErrArrayAppendSize = 2334,
  kErrArrayNotSorted = 2335,
  kErrArrayDescType = 2337,
  kErrArrayDescCount = 2338,       // (expected count, actual count)
  kErrArrayDescSize = 2339,        // (1-based dimension, expected, actual)
  kErrArrayRangeSource = 2343,
  kErrArrayKindRefused = 2344,
  kErrArrayMemberPath = 2405,      // (path, structure name)
};
