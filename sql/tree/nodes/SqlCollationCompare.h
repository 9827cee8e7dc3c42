#pragma once
// Comparisons of two values under the collation of an expression, used by
// the comparison operators and by execution (joins, sorts, key ranges):
// through a collation comparer, through a node's comparer, and through
// whichever route the node's operand types call for. Each answers 0, or
// 105 when the comparer cannot compare the two, and sets the truth.
#include <cstdint>

class CTypedValue;
class ICollationComparer;

namespace sql {

class CSqlQueryNode;

// The values compared as zero-terminated wide texts.
int32_t nComparerEqual(ICollationComparer& comparer, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nComparerGreater(ICollationComparer& comparer, const CTypedValue& a, const CTypedValue& b, bool* result);

// -1, 0, 1 or 2 from the node's comparer; asKeys compares key buffers
// (type 28, others count as empty) instead of texts. Without a comparer
// an SqlInternalError is raised.
int32_t nCompareThroughCollation(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool asKeys);

// Through the node's comparer, the values compared as texts.
int32_t nCollationLess(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nCollationLessOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nCollationGreater(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nCollationGreaterOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);

// Through the collation when an operand of the node holds collated texts
// (item types 39 and 40), else through the machine's comparisons.
int32_t nExprEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nExprLess(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nExprLessOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nExprGreater(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);
int32_t nExprGreaterOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result);

// Item types of texts compared under a collation.
inline bool bIsCollatedItemType(int32_t itemType) noexcept { return itemType == 39 || itemType == 40; }

}  // namespace sql
