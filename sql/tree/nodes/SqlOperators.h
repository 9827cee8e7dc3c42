#pragma once
// The operator codes of expression nodes, with the name each one has in SQL
// text and the code of its logical opposite.
#include <cstdint>

namespace sql {

enum SqlOperator : int32_t {
  kOpAdd = 0,
  kOpUnaryPlus = 1,
  kOpSubtract = 2,
  kOpUnaryMinus = 3,
  kOpMultiply = 4,
  kOpDivide = 5,
  kOpNvl = 6,
  kOpIsNullFunction = 7,
  kOpIfNull = 8,
  kOpEqual = 9,
  kOpNotEqual = 10,
  kOpLess = 11,
  kOpLessOrEqual = 12,
  kOpGreater = 13,
  kOpGreaterOrEqual = 14,
  kOpAlmostEqual = 19,
  kOpLooseEqual = 21,
  kOpIn = 22,
  kOpBetween = 23,
  kOpAnd = 24,
  kOpOr = 25,
  kOpNot = 26,
  kOpAvg = 27,
  kOpSum = 28,
  kOpMin = 29,
  kOpMax = 30,
  kOpCount = 31,
  kOpLike = 32,
  kOpIsNull = 33,
  kOpLeft = 42,  // LEFT(text, length)
  kOpColumn = 47,
  kOpLiteral = 48,
  kOpParameter = 49,
  kOpSubQuery = 58,
  kOpCoalesce = 103,
  kOpMatch = 105,
  kOpXor = 133,
};

inline constexpr int32_t kOperatorCount = 156;
// The comparisons and predicates whose operands keep their order: 9 to 23.
inline constexpr int32_t kOpEqualFirst = kOpEqual;
inline constexpr int32_t kOpBetweenLast = kOpBetween;

// The operator's name in SQL text ("" for an unnamed or unknown code).
const char16_t* pszOperatorName(int32_t op) noexcept;
// The code of the logical opposite, or -1 when there is none.
int32_t nNegatedOperator(int32_t op) noexcept;

}  // namespace sql
