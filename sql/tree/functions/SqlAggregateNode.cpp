/*
 * Compares, copies and writes an aggregate, adding the ALL or DISTINCT flag to what the base node
 * does with the operator and operands.
 */
#include "sql/tree/functions/SqlAggregateNode.h"

#include <new>

namespace sql {

CSqlAggregateNode::CSqlAggregateNode(int32_t kind, CSqlQueryNode* argument, CSqlQueryNode* second, bool bAll) noexcept
    : CSqlQueryNode(kind, argument, second), m_bAll(bAll) {}

// COUNT(A) and COUNT(DISTINCT A) differ only in the flag, so it is compared as well.
bool CSqlAggregateNode::IsSame(CSqlQueryNode& other) {
  auto* aggregate = dynamic_cast<CSqlAggregateNode*>(&other);
  return aggregate && aggregate->m_bAll == m_bAll && CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlAggregateNode::Clone(uintptr_t a, uintptr_t b) {
  // A missing operand stays null in the copy, which keeps COUNT(*) recognisable.
  auto clone = [a, b](CSqlQueryNode* node) { return node ? node->Clone(a, b) : nullptr; };
  auto* copy = new CSqlAggregateNode(m_op, clone(m_left), clone(m_right), m_bAll);
  CopyStateTo(*copy);
  return copy;
}

void CSqlAggregateNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  if (const auto* aggregate = dynamic_cast<const CSqlAggregateNode*>(&source)) m_bAll = aggregate->m_bAll;
}

// The new node starts without operands and with ALL; CopyFrom is what takes over the source's
// flag.
CSqlQueryNode* CSqlAggregateNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlAggregateNode(m_op, nullptr, nullptr, true), map);
}

bool CSqlAggregateNode::WriteSql(std::u16string& out, int32_t mode) {
  out += pszOperatorName(m_op);
  // Without a first argument neither DISTINCT nor a second argument is written.
  if (!m_left) {
    out += u"(*) ";
    return true;
  }
  out += m_bAll ? u"( " : u"( DISTINCT ";
  if (!WriteOperandSql(m_left, out, mode)) return false;
  if (m_right) {
    out += u", ";
    if (!WriteOperandSql(m_right, out, mode)) return false;
  }
  out += u") ";
  return true;
}

}  // namespace sql
