#include "sql/tree/predicates/SqlIsNullNode.h"

namespace sql {

CSqlIsNullNode::CSqlIsNullNode(CSqlQueryNode* operand, bool bNot) noexcept : CSqlQueryNode(kOpIsNull, operand, nullptr) {
  SetFlagsB(kNodeNegated, bNot);
}

bool CSqlIsNullNode::IsSame(CSqlQueryNode& other) {
  return other.nOperator() == kOpIsNull && ((other.FlagsB() & kNodeNegated) != 0) == bIsNot() &&
         CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlIsNullNode::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlIsNullNode(pLeft() ? pLeft()->Clone(a, b) : nullptr, bIsNot());
  CopyStateTo(*copy);
  return copy;
}

}  // namespace sql
