// The rewrites of comparisons that a query made with its creation flag
// asks for: a comparison with a literal is solved for the other side, a
// boolean compared with 0 or 1 becomes itself or its negation, and "<>"
// becomes a comparison that an index can serve.
#include <cstring>

#include "common/component/ValueOperationBinding.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

constexpr int32_t kBooleanItemType = 37;

bool bIs(const CSqlQueryNode* node, int32_t op) noexcept { return node && node->nOperator() == op; }

bool bIsIntegerItemType(int32_t type) noexcept {
  return (type >= 3 && type <= 5) || type == 9 || (type >= 25 && type <= 27) || type == 36 || type == 37;
}

bool bIsNumericItemType(int32_t type) noexcept {
  return (type >= 3 && type <= 7) || type == 9 || type == 13 || type == 17 || (type >= 24 && type <= 27) ||
         (type >= 36 && type <= 38) || type == 41;
}

bool bIsTextItemType(int32_t type) noexcept {
  return type == 2 || type == 15 || type == 16 || type == 29 || type == 39 || type == 40;
}

// A boolean-valued expression that is not a column.
bool bIsBooleanExpression(CSqlQueryNode& node) {
  return !bIs(&node, kOpColumn) && node.GetItemType() == kBooleanItemType;
}

// The literal's value as a real: false when it has none.
bool bRealOf(const CSqlQueryNode& literal, double& real) noexcept {
  const CTypedValue* value = literal.GetValue();
  if (!value || value->bIsNull()) return false;
  CTypedValue copy(*value);
  if (copy.nLowType() != kTypeReal64 && copy.nConvert(kTypeReal64, 0, nullptr) >= kResultFirstFailure) return false;
  std::memcpy(&real, copy.pData(), sizeof real);
  return true;
}

bool bIsEmptyText(const CSqlQueryNode& literal) {
  const CTypedValue* value = literal.GetValue();
  if (!value || value->bIsNull()) return false;
  CTypedValue copy(*value);
  const char16_t* text = nullptr;
  if (copy.nLowType() != kTypeString && copy.nConvert(kTypeString, 0, nullptr) >= kResultFirstFailure) return false;
  return copy.nGetTextW(&text) == 0 && (!text || !*text);
}

// The operator that holds with the operands exchanged.
int32_t nMirrored(int32_t op) noexcept {
  switch (op) {
    case kOpLess: return kOpGreater;
    case kOpGreater: return kOpLess;
    case kOpLessOrEqual: return kOpGreaterOrEqual;
    case kOpGreaterOrEqual: return kOpLessOrEqual;
    default: return op;
  }
}

// A new literal of value, typed at once.
CSqlQueryNode* pTypedLiteral(const CTypedValue& value) {
  auto* literal = new CSqlLiteralNode(value);
  literal->GetItemType();
  return literal;
}

// A negated clone of node.
CSqlQueryNode* pNegatedClone(CSqlQueryNode& node) {
  CSqlQueryNode* clone = node.Clone(0, 0);
  clone->Negate(0, 0);
  return clone;
}

// The boolean expression c compared with the integer bound: c itself, its
// negation, or null when the comparison says neither.
CSqlQueryNode* pBooleanComparison(CSqlQueryNode& c, int32_t op, double bound) {
  const bool bFalse = (op == kOpEqual && bound == 0) || (op == kOpLessOrEqual && bound == 0) ||
                      (op == kOpLess && bound == 1);
  const bool bTrue = (op == kOpEqual && bound == 1) || (op == kOpGreater && bound == 0) ||
                     (op == kOpGreaterOrEqual && bound == 1);
  if (bFalse) return pNegatedClone(c);
  return bTrue ? &c : nullptr;
}

// P op' (L opposite-of Q) for c = P + Q, P - Q, P * Q or P / Q with Q a numeric literal.
CSqlQueryNode* pSolvedArithmetic(CSqlQueryNode& c, int32_t op, CSqlQueryNode& bound) {
  const int32_t code = c.nOperator();
  CSqlQueryNode* left = c.pLeft();
  CSqlQueryNode* right = c.pRight();
  if (!left || !right || (code != kOpAdd && code != kOpSubtract && code != kOpMultiply && code != kOpDivide))
    return nullptr;
  const bool bSymmetric = code == kOpAdd || code == kOpMultiply;
  const bool bRightLiteral = bIs(right, kOpLiteral);
  if (!bRightLiteral && !(bSymmetric && bIs(left, kOpLiteral))) return nullptr;
  CSqlQueryNode* q = bRightLiteral ? right : left;
  CSqlQueryNode* p = bRightLiteral ? left : right;
  if (!bIsNumericItemType(q->GetItemType()) || !bIsNumericItemType(bound.GetItemType())) return nullptr;
  int32_t solvedOp = op;
  if (code == kOpMultiply || code == kOpDivide) {
    double factor = 0;
    if (!bRealOf(*q, factor) || factor == 0) return nullptr;
    if (factor < 0) solvedOp = nMirrored(op);
  }
  const CalcEntry inverse = code == kOpAdd ? kCalcSubtract
                            : code == kOpSubtract ? kCalcAdd
                            : code == kOpMultiply ? kCalcDivide
                                                  : kCalcMultiply;
  CTypedValue solved;
  if (nSqlArithmeticValue(inverse, *bound.GetValue(), *q->GetValue(), solved) != 0) return nullptr;
  return new CSqlQueryNode(solvedOp, p, pTypedLiteral(solved));
}

}  // namespace

bool CSqlQueryNode::bRewritesComparisons() const noexcept {
  const auto* command = dynamic_cast<const CSqlFilteredCommand*>(m_context);
  return command && command->bRewritePredicates();
}

CSqlQueryNode* CSqlQueryNode::RewriteInequality() {
  if (!m_left || !m_right) return nullptr;
  const bool bRightLiteral = bIs(m_right, kOpLiteral);
  CSqlQueryNode* literal = bRightLiteral ? m_right : bIs(m_left, kOpLiteral) ? m_left : nullptr;
  CSqlQueryNode* other = literal == m_right ? m_left : m_right;
  if (literal && bIsBooleanExpression(*other) && bIsIntegerItemType(literal->GetItemType())) {
    double bound = -1;
    bRealOf(*literal, bound);
    if (bound == 0) return other;
    if (bound == 1) return pNegatedClone(*other);
  }
  if (literal && bIs(other, kOpColumn) && bIsTextItemType(other->GetItemType()) && bIsEmptyText(*literal)) {
    if (!bRightLiteral) SwapOperands();
    m_op = kOpGreater;
    return nullptr;
  }
  auto* greater = new CSqlQueryNode(kOpGreater, m_left, m_right);
  auto* less = new CSqlQueryNode(kOpLess, m_left, m_right);
  for (CSqlQueryNode* part : {greater, less}) {
    part->SetContext(m_context);
    part->PrepareRun();
  }
  ReplaceOperand(m_left, greater);
  ReplaceOperand(m_right, less);
  m_op = kOpOr;
  return nullptr;
}

CSqlQueryNode* CSqlQueryNode::SolveComparison() {
  if (!m_left || !m_right) return nullptr;
  int32_t op = m_op;
  CSqlQueryNode* bound = m_right;
  CSqlQueryNode* c = m_left;
  if (!bIs(m_right, kOpLiteral)) {
    if (!bIs(m_left, kOpLiteral)) return nullptr;
    bound = m_left;
    c = m_right;
    op = nMirrored(op);
  }
  CSqlQueryNode* solved = nullptr;
  if (bIsBooleanExpression(*c) && bIsIntegerItemType(bound->GetItemType())) {
    double value = 0;
    solved = bRealOf(*bound, value) ? pBooleanComparison(*c, op, value) : nullptr;
  } else if (bIs(c, kOpUnaryMinus) && c->pLeft() && !c->pRight()) {
    CTypedValue negated;
    if (bound->GetValue() && nSqlNegateValue(*bound->GetValue(), negated) == 0)
      solved = new CSqlQueryNode(nMirrored(op), c->pLeft(), pTypedLiteral(negated));
  } else {
    solved = pSolvedArithmetic(*c, op, *bound);
  }
  if (solved && solved->nReferences() == 0) {
    solved->SetContext(m_context);
    solved->SetLocation(m_location);
    solved->SetEndLocation(m_endLocation);
    solved->PrepareRun();
  }
  return solved;
}

}  // namespace sql
