// Which FROM sources a predicate needs a row from: a source that supplies
// no row makes its columns null, and a predicate that cannot hold then lets
// an outer join that supplies that source be simplified.
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

// The operators whose result is null when an operand is: arithmetic,
// comparisons, the numeric and text functions of that kind, XOR and CAST.
bool bPropagatesNull(int32_t op) noexcept {
  struct Range {
    int32_t first, last;
  };
  constexpr Range kRanges[] = {{0, 5},     {9, 14},    {19, 21},   {32, 32},   {34, 39},   {60, 66},
                               {69, 69},   {71, 72},   {91, 93},   {98, 102},  {118, 129}, {133, 135},
                               {143, 155}};
  for (const Range& range : kRanges)
    if (op >= range.first && op <= range.last) return true;
  return false;
}

uint64_t nColumnSource(CSqlColumnRefNode& column) noexcept {
  const int32_t index = column.nSourceIndex(column.pContext());
  return index >= 0 && index < 64 ? uint64_t{1} << index : 0;
}

}  // namespace

uint64_t GetNullRejectingSources(CSqlQueryNode* node, bool positive) {
  if (!node) return 0;
  const int32_t op = node->nOperator();
  CSqlQueryNode* left = node->pLeft();
  CSqlQueryNode* right = node->pRight();
  if (op == kOpAnd || op == kOpOr) {
    const uint64_t a = GetNullRejectingSources(left, positive), b = GetNullRejectingSources(right, positive);
    return op == kOpAnd && positive ? a | b : a & b;
  }
  if (op == kOpNot) return GetNullRejectingSources(left, false);
  if (op == kOpIsNull) {
    const bool bIsNotNull = (node->FlagsB() & kNodeNegated) != 0;
    return bIsNotNull && positive ? GetNullRejectingSources(left, false) : 0;
  }
  if (op == kOpColumn) {
    auto* column = dynamic_cast<CSqlColumnRefNode*>(node);
    return column ? nColumnSource(*column) : 0;
  }
  if (!bPropagatesNull(op)) return 0;
  uint64_t sources = 0;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = node->NextChild(iterator)) sources |= GetNullRejectingSources(child, false);
  return sources;
}

}  // namespace sql
