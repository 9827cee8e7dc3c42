/*
 * Implements BETWEEN as a node with three operands: the tested expression sits in the base's left
 * slot, and the two bounds are extra references taken and released here. NextChildSlot presents
 * all three in written order, so a walk through it reaches the bounds too. NOT is just a flag bit,
 * which comparison, cloning and writing each take into account.
 */
#include "sql/tree/predicates/SqlBetweenNode.h"

#include <new>

namespace sql {

CSqlBetweenNode::CSqlBetweenNode(CSqlQueryNode* tested, CSqlQueryNode* low, CSqlQueryNode* high, bool bNot) noexcept
    : CSqlQueryNode(kOpBetween, tested, nullptr), m_low(low), m_high(high) {
  SetFlagsB(kNodeNegated, bNot);
  if (m_low) m_low->AddRef();
  if (m_high) m_high->AddRef();
}

CSqlBetweenNode::~CSqlBetweenNode() {
  if (m_low) m_low->Release();
  if (m_high) m_high->Release();
}

// Empty slots are skipped: with m_low null, an iterator of 1 answers m_high's slot and becomes 3.
CSqlQueryNode** CSqlBetweenNode::NextChildSlot(int32_t& iterator) noexcept {
  CSqlQueryNode** const slots[] = {&m_left, &m_low, &m_high};
  while (iterator < 3) {
    CSqlQueryNode** slot = slots[iterator++];
    if (*slot) return slot;
  }
  return nullptr;
}

bool CSqlBetweenNode::IsSame(CSqlQueryNode& other) {
  return ((other.FlagsB() & kNodeNegated) != 0) == bIsNot() && CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlBetweenNode::Clone(uintptr_t a, uintptr_t b) {
  auto clone = [a, b](CSqlQueryNode* node) { return node ? node->Clone(a, b) : nullptr; };
  // The clones arrive with count 0; the constructor takes the one reference to each.
  auto* copy = new CSqlBetweenNode(clone(m_left), clone(m_low), clone(m_high), bIsNot());
  CopyStateTo(*copy);
  return copy;
}

void CSqlBetweenNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  // The cast below holds only for a BETWEEN source.
  if (source.nOperator() != kOpBetween) return;
  const auto& between = static_cast<const CSqlBetweenNode&>(source);
  try {
    CopyOperand(m_low, between.m_low, map);
    CopyOperand(m_high, between.m_high, map);
  } catch (...) {
    // what was copied stays
  }
}

CSqlQueryNode* CSqlBetweenNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlBetweenNode(nullptr, nullptr, nullptr, false), map);
}

CSqlQueryNode* CSqlBetweenNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status,
                                               bool bRequired) {
  // One vanished bound makes the whole predicate vanish, even without a recorded message; m_high
  // may already have been replaced by then.
  for (CSqlQueryNode** bound : {&m_high, &m_low})
    if (*bound && (!BindParametersOfOperand(*bound, parameters, status, bRequired) || !*bound)) return nullptr;
  return this;
}

}  // namespace sql

namespace sql {

// Operands bring their own trailing space, so three null ones give "( NULL BETWEEN NULL  AND NULL
// ) ". On failure, out keeps the partial text.
bool CSqlBetweenNode::WriteSql(std::u16string& out, int32_t mode) {
  out += u"( ";
  if (!WriteOperandSql(m_left, out, mode)) return false;
  out += bIsNot() ? u"NOT BETWEEN " : u"BETWEEN ";
  if (!WriteOperandSql(m_low, out, mode)) return false;
  out += u" AND ";
  if (!WriteOperandSql(m_high, out, mode)) return false;
  out += u" ) ";
  return true;
}

void CSqlBetweenNode::WriteText(std::u16string& out) {
  WriteOperandText(m_left, out);
  out += bIsNot() ? u" NOT BETWEEN " : u" BETWEEN ";
  WriteOperandText(m_low, out);
  out += u" AND ";
  WriteOperandText(m_high, out);
}

}  // namespace sql
