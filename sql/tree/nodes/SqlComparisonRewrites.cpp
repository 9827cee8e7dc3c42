// The rewrites of comparisons that a query made with its creation flag
// asks for: a comparison with a literal is solved for the other side, a
// boolean compared with 0 or 1 becomes itself or its negation, a prefix
// compared with LEFT becomes a range, and "<>" becomes a comparison that an
// index can serve.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/component/ValueOperationBinding.h"
#include "sql/library/SqlDateRecord.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/functions/SqlFunctionNode.h"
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

constexpr int32_t kDateItemType = 34;

// The item types whose values compare as characters.
bool bIsCharacterItemType(int32_t type) noexcept {
  return bIsTextItemType(type) || type == 11 || type == 14 || type == kDateItemType;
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

// The literal's value as wide text: false when it has none.
bool bTextOf(const CSqlQueryNode& literal, std::u16string& text) {
  const CTypedValue* value = literal.GetValue();
  if (!value || value->bIsNull()) return false;
  CTypedValue copy(*value);
  const char16_t* chars = nullptr;
  if (copy.nLowType() != kTypeString && copy.nConvert(kTypeString, 0, nullptr) >= kResultFirstFailure) return false;
  if (copy.nGetTextW(&chars) != 0) return false;
  text = chars ? chars : u"";
  return true;
}

bool bIsEmptyText(const CSqlQueryNode& literal) {
  std::u16string text;
  return bTextOf(literal, text) && text.empty();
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

// A date-time literal (value type 26) of a date record.
CSqlQueryNode* pDateLiteral(const CSqlDateRecord& record) {
  SDateTime when{};
  record.StoreTo(&when);
  CTypedValue value;
  value.SetType(kTypeDateTime);
  value.nSetRaw(&when);
  value.ClearMarkerBits();
  return pTypedLiteral(value);
}

// x >= low AND x < high.
CSqlQueryNode* pRange(CSqlQueryNode* x, CSqlQueryNode* low, CSqlQueryNode* high) {
  return new CSqlQueryNode(kOpAnd, new CSqlQueryNode(kOpGreaterOrEqual, x, low), new CSqlQueryNode(kOpLess, x, high));
}

// The dates that start with the digits: from the first to the first after
// them; null unless the text is digits only and not all zeros.
CSqlQueryNode* pDatePrefixRange(CSqlQueryNode* x, const std::u16string& digits) {
  auto bDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (!std::all_of(digits.begin(), digits.end(), bDigit) || digits.find_first_not_of(u'0') == std::u16string::npos)
    return nullptr;
  CSqlDateRecord first, after;
  if (!first.bParse(digits.c_str()) || !after.bParseNextPrefix(digits.c_str())) return nullptr;
  return pRange(x, pDateLiteral(first), pDateLiteral(after));
}

// LEFT(x, n) = bound for a column x compared as characters: x = bound when
// the bound is shorter than n, the range of the values starting with it when
// its length is n; null otherwise.
CSqlQueryNode* pPrefixComparison(CSqlQueryNode& c, CSqlQueryNode& bound) {
  const auto* left = dynamic_cast<const CSqlFunctionNode*>(&c);
  if (!left || left->Arguments().size() != 2) return nullptr;
  CSqlQueryNode* x = left->Arguments()[0];
  CSqlQueryNode* length = left->Arguments()[1];
  double n = 0;
  std::u16string text;
  if (!bIs(x, kOpColumn) || !bIsCharacterItemType(x->GetItemType()) || !bIs(length, kOpLiteral) ||
      !bRealOf(*length, n) || n != std::floor(n) || !bTextOf(bound, text))
    return nullptr;
  const int32_t type = c.GetItemType();
  const double k = type == 39 || type == 40 ? text.size() : NarrowTo1252(text).size();
  if (k < n) return new CSqlQueryNode(kOpEqual, x->Clone(0, 0), bound.Clone(0, 0));
  if (k != n || n <= 0) return nullptr;
  if (x->GetItemType() == kDateItemType) return pDatePrefixRange(x, text);
  auto* highest = new CSqlLiteralNode(*bound.GetValue(), true);
  highest->GetItemType();
  return pRange(x, &bound, highest);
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
  } else if (op == kOpEqual && bIs(c, kOpLeft)) {
    solved = pPrefixComparison(*c, *bound);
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
