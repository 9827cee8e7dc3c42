/*
 * Builds, compares, copies and writes the IS [NOT] NULL predicate, whose NOT is held as the
 * kNodeNegated flag that the constructor sets and the other methods read through bIsNot.
 */
#include "sql/tree/predicates/SqlIsNullNode.h"

#include <new>

namespace sql {

CSqlIsNullNode::CSqlIsNullNode(CSqlQueryNode* operand, bool bNot) noexcept : CSqlQueryNode(kOpIsNull, operand, nullptr) {
  SetFlagsB(kNodeNegated, bNot);
}

bool CSqlIsNullNode::IsSame(CSqlQueryNode& other) {
  // The operator is tested first, so a node of another kind with the same NOT flag is turned down
  // before the operands are compared.
  return other.nOperator() == kOpIsNull && ((other.FlagsB() & kNodeNegated) != 0) == bIsNot() &&
         CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlIsNullNode::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlIsNullNode(pLeft() ? pLeft()->Clone(a, b) : nullptr, bIsNot());
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlIsNullNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlIsNullNode(nullptr, false), map);
}

}  // namespace sql

namespace sql {

bool CSqlIsNullNode::WriteSql(std::u16string& out, int32_t mode) {
  if (!WriteOperandSql(m_left, out, mode)) return false;
  out += bIsNot() ? u"IS NOT NULL " : u"IS NULL ";
  return true;
}

void CSqlIsNullNode::WriteText(std::u16string& out) {
  WriteOperandText(m_left, out);
  out += bIsNot() ? u" IS NOT NULL" : u" IS NULL";
}

}  // namespace sql
