// The rewrites of conditions before they run: negation pushed into the
// operators, constants folded into literals, trivial AND/OR branches and
// unary plus dropped, and the disjunctive normal form of WHERE conditions.
#include <cstring>
#include <utility>

#include "sql/library/SqlStatus.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

bool bIs(const CSqlQueryNode* node, int32_t op) noexcept { return node && node->nOperator() == op; }

// A literal read as a truth value: converted to boolean, null and failures false.
bool bLiteralIsTrue(const CSqlQueryNode& literal) noexcept {
  const CTypedValue* value = literal.GetValue();
  if (!value || value->bIsNull()) return false;
  CTypedValue truth(*value);
  if (truth.nLowType() != kTypeBoolean && truth.nConvert(kTypeBoolean, 0, nullptr) >= kResultFirstFailure)
    return false;
  int32_t answer = 0;
  std::memcpy(&answer, truth.pData(), sizeof answer);
  return answer != 0;
}

}  // namespace

// Comparisons change their code only: their operands are values, whose
// negation would change what is compared. AND and OR follow De Morgan, NOT
// negates its operand, and the codes without an opposite toggle the
// negated flag (NOT LIKE, IS NOT NULL, NOT IN ...).
void CSqlQueryNode::Negate(uintptr_t a, uintptr_t b) {
  const int32_t negation = nNegatedOperator(m_op);
  if (negation < 0) {
    m_flagsB ^= kNodeNegated;
    return;
  }
  if (m_op == kOpAnd || m_op == kOpOr || m_op == kOpNot) {
    if (m_left) m_left->Negate(a, b);
    if (m_right) m_right->Negate(a, b);
  }
  m_op = negation;
}

void CSqlQueryNode::OptimizeOperands(uintptr_t a, uintptr_t b) {
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = NextChildSlot(iterator)) {
    *slot = (*slot)->Optimize(a, b);
    if (auto* column = dynamic_cast<CSqlColumnRefNode*>(*slot)) {
      CSqlQueryNode* replacement = column->pReplaceByAlias(a == 0);
      if (replacement && replacement != column) ReplaceOperand(*slot, replacement);
    }
    if (!bIs(*slot, kOpLiteral)) m_sources |= (*slot)->nSourceMask();
  }
}

CSqlQueryNode* CSqlQueryNode::Optimize(uintptr_t a, uintptr_t b) {
  // Hands the caller's reference over to replacement; a new node is bound
  // to this node's command.
  auto replaceBy = [this](CSqlQueryNode* replacement) {
    if (m_context && !replacement->pContext()) replacement->SetContext(m_context);
    replacement->AddRef();
    Release();
    return replacement;
  };
  auto foldToLiteral = [&]() -> CSqlQueryNode* {
    if (!IsConstant()) return nullptr;
    CTypedValue value;
    Evaluate(value, 0);
    CSqlQueryNode* literal = replaceBy(new CSqlLiteralNode(value));
    literal->GetItemType();
    return literal;
  };
  if (CSqlQueryNode* literal = foldToLiteral()) return literal;
  OptimizeOperands(a, b);
  if (CSqlQueryNode* literal = foldToLiteral()) return literal;
  if (m_op == kOpNotEqual && bRewritesComparisons())
    if (CSqlQueryNode* replacement = RewriteInequality()) return replaceBy(replacement);
  if ((m_op == kOpAnd || m_op == kOpOr) && m_left && m_right) {
    const bool bLeftLiteral = bIs(m_left, kOpLiteral);
    if (bLeftLiteral || bIs(m_right, kOpLiteral)) {
      CSqlQueryNode* literal = bLeftLiteral ? m_left : m_right;
      CSqlQueryNode* other = bLeftLiteral ? m_right : m_left;
      const bool bDecides = bLiteralIsTrue(*literal) == (m_op == kOpOr);
      return replaceBy(bDecides ? literal : other);
    }
  }
  if (m_op >= kOpEqual && m_op <= kOpGreaterOrEqual && bRewritesComparisons())
    if (CSqlQueryNode* replacement = SolveComparison()) return replaceBy(replacement);
  if (m_op == kOpUnaryPlus && m_left) return replaceBy(m_left);
  return this;
}

bool CSqlQueryNode::BindParametersOfOperand(CSqlQueryNode*& holder, const CSqlParameterSet& parameters,
                                            CSqlStatus* status, bool bRequired) {
  CSqlQueryNode* bound = holder->BindParameters(parameters, status, bRequired);
  if (!bound && status && status->bHasMessage()) return false;
  ReplaceOperand(holder, bound);
  return true;
}

CSqlQueryNode* CSqlQueryNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) {
  if (m_left && m_right) {
    if (!BindParametersOfOperand(m_left, parameters, status, bRequired) ||
        !BindParametersOfOperand(m_right, parameters, status, bRequired))
      return nullptr;
    if (m_left && m_right) return this;
    const bool bDropsOperand = m_op == kOpAnd || m_op == kOpOr || m_op == kOpXor;
    return bDropsOperand ? (m_left ? m_left : m_right) : nullptr;
  }
  if (m_left) return BindParametersOfOperand(m_left, parameters, status, bRequired) && m_left ? this : nullptr;
  return this;
}

namespace {

// The ORs that stand under an AND, NOT and the negated flag flipping AND and
// OR below them.
int32_t nCountOrsUnderAnds(CSqlQueryNode* node, bool bFlipped, bool bUnderAnd) {
  if (!node) return 0;
  if (bIs(node, kOpNot)) return nCountOrsUnderAnds(node->pLeft(), !bFlipped, bUnderAnd);
  if (!bIs(node, kOpAnd) && !bIs(node, kOpOr)) return 0;
  const bool bFlip = bFlipped != ((node->FlagsB() & kNodeNegated) != 0);
  const bool bAnd = bIs(node, kOpAnd) != bFlip;
  return (!bAnd && bUnderAnd ? 1 : 0) + nCountOrsUnderAnds(node->pLeft(), bFlip, bAnd) +
         nCountOrsUnderAnds(node->pRight(), bFlip, bAnd);
}

// True when an OR is reached from node through AND and OR nodes.
bool bReachesOr(CSqlQueryNode* node) {
  if (bIs(node, kOpOr)) return true;
  return bIs(node, kOpAnd) && (bReachesOr(node->pLeft()) || bReachesOr(node->pRight()));
}

// Each operand of the OR tree under or that is not an OR becomes AND(a clone
// of left, operand).
void DistributeInto(CSqlQueryNode* orNode, CSqlQueryNode* left) {
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = orNode->NextChildSlot(iterator)) {
    if (bIs(*slot, kOpOr))
      DistributeInto(*slot, left);
    else
      CSqlQueryNode::ReplaceOperand(*slot, new CSqlQueryNode(kOpAnd, left->Clone(0, 0), *slot));
  }
}

// The normalized node; the reference that the caller held on node passes to it.
CSqlQueryNode* Normalize(CSqlQueryNode* node) {
  if (!bIs(node, kOpAnd) && !bIs(node, kOpOr)) return node;
  CSqlQueryNode* left = node->pLeft();
  CSqlQueryNode* right = node->pRight();
  if (!left || !right) return node;
  if (bIs(node, kOpAnd)) {
    if (bIs(left, kOpOr) && !bIs(right, kOpOr)) {
      node->SwapOperands();
      std::swap(left, right);
    }
    if (bIs(right, kOpOr)) {
      DistributeInto(right, left);
      right->AddRef();  // the OR takes the AND's place
      node->Release();
      return Normalize(right);
    }
  }
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = node->NextChildSlot(iterator))
    if (bReachesOr(*slot)) *slot = Normalize(*slot);
  if (bIs(node, kOpAnd) && (bIs(node->pLeft(), kOpOr) || bIs(node->pRight(), kOpOr))) return Normalize(node);
  if (GetTreeDepth(node->pRight()) < GetTreeDepth(node->pLeft())) node->SwapOperands();
  return node;
}

}  // namespace

CSqlQueryNode* NormalizeCondition(CSqlQueryNode* node) {
  if (!node) return node;
  CSqlQueryNode* normal = node;
  if (nCountOrsUnderAnds(node, false, false) > kMaxNormalizedOrs)
    node->SetFlagsB(kNodeKeepOrder, true);
  else
    normal = Normalize(node);
  normal->PrepareRun();
  return normal;
}

}  // namespace sql
