// The result types of the operators the base node implements: item type,
// value type, whether a parameter or NULL leaves the type open, and the
// precision and scale of the result; and the check that refuses an
// arithmetic operator over types it cannot combine.
#include <algorithm>

#include "common/component/ValueOperationBinding.h"
#include "database/descriptions/ItemTypes.h"
#include "sql/library/ValueOperations.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

constexpr int32_t kItemText = 2;
constexpr int32_t kItemReal = 17;
constexpr int32_t kItemBoolean = 37;
constexpr int32_t kItemLongDecimal = 41;
constexpr int32_t kValueUnknown = 50;
constexpr int32_t kMaxDecimalDigits = 38;

bool bIsArithmetic(int32_t op) noexcept {
  return op == kOpAdd || op == kOpSubtract || op == kOpMultiply || op == kOpDivide;
}

bool bIsNvl(int32_t op) noexcept { return op >= kOpNvl && op <= kOpIfNull; }

// The codes whose result is a truth value.
bool bIsBooleanResult(int32_t op) noexcept {
  return (op >= kOpEqual && op <= kOpGreaterOrEqual) || op == kOpAlmostEqual || (op >= kOpLooseEqual && op <= kOpNot) ||
         op == kOpLike || op == kOpIsNull || op == kOpXor;
}

// The text functions, whose value is a text.
bool bIsTextFunction(int32_t op) noexcept {
  return (op >= 42 && op <= 46) || (op >= 50 && op <= 57) || (op >= 75 && op <= 96) || op == 108 ||
         (op >= 118 && op <= 130) || (op >= 143 && op <= 148);
}

CalcEntry ResultTypeEntry(int32_t op) noexcept {
  switch (op) {
    case kOpAdd: return kCalcAddType;
    case kOpMultiply: return kCalcMultiplyType;
    case kOpDivide: return kCalcDivideType;
    default: return kCalcSubtractType;
  }
}

// The machine's result type of the operation on two value types; 0 when it
// has none or is not bound.
int32_t nResultValueType(int32_t op, int32_t left, int32_t right) noexcept {
  ResultTypeFn resultType = BoundResultType(ResultTypeEntry(op));
  return resultType ? resultType(static_cast<uint32_t>(left), static_cast<uint32_t>(right), 0) : 0;
}

int32_t nValueTypeOf(CSqlQueryNode* node) { return node ? node->GetValueType() : 0; }
int32_t nItemTypeOf(CSqlQueryNode* node) { return node ? node->GetItemType() : 0; }

struct Precision {
  int32_t precision, scale;
};

Precision DefaultPrecision(int32_t itemType) noexcept {
  switch (itemType) {
    case 3: case 9: return {5, 0};
    case 4: case 36: return {3, 0};
    case 5: case 26: case 38: return {10, 0};
    case 17: return {23, 6};
    case 24: case 25: case 27: return {20, 0};
    default: return {32, 6};
  }
}

}  // namespace

int32_t CSqlQueryNode::GetItemType() {
  if (m_itemType == 0) m_itemType = nComputeItemType();
  return m_itemType;
}

int32_t CSqlQueryNode::nComputeItemType() {
  if (!m_left && !m_right) return 0;
  if (bIsArithmetic(m_op)) return nArithmeticItemType();
  if (bIsBooleanResult(m_op)) return kItemBoolean;
  if (m_op != kOpUnaryPlus && m_op != kOpUnaryMinus && !bIsNvl(m_op)) return 0;
  int32_t type = nItemTypeOf(m_left);
  if (type == 0 && bIsNvl(m_op)) type = nItemTypeOf(m_right);
  if (type == 24) return 25;
  if (type == 38) return 5;
  return type;
}

int32_t CSqlQueryNode::nArithmeticItemType() {
  const int32_t l = nItemTypeOf(m_left), r = nItemTypeOf(m_right);
  if (m_op == kOpAdd) {
    for (int32_t wins : {30, 40, 29})
      if (l == wins || r == wins) return wins;
    for (int32_t dated : {10, 11, 14})
      if (l == dated || r == dated) return kItemText;
  }
  const int32_t type =
      static_cast<int32_t>(nItemTypeOfValueType(nResultValueType(m_op, nValueTypeOf(m_left), nValueTypeOf(m_right))));
  if (type == 0 && IsUntyped()) return m_op == kOpAdd ? kItemText : kItemReal;
  return type;
}

int32_t CSqlQueryNode::GetValueType() {
  if (bIsTextFunction(m_op)) return 19;
  if (!m_left && !m_right) return m_op == kOpCount ? 8 : kValueUnknown;
  if (bIsArithmetic(m_op)) return nResultValueType(m_op, nValueTypeOf(m_left), nValueTypeOf(m_right));
  if (m_op == kOpUnaryMinus) return nResultValueType(kOpSubtract, nValueTypeOf(m_left), nValueTypeOf(m_left));
  if (m_op == kOpUnaryPlus || bIsNvl(m_op) || (m_op >= kOpSum && m_op <= kOpMax)) return nValueTypeOf(m_left);
  if (bIsBooleanResult(m_op)) return 1;
  if (m_op == kOpAvg || (m_op >= 137 && m_op <= 142)) return 12;
  if (m_op == kOpCount) return 8;
  if (m_op == 136) {
    const int32_t left = nValueTypeOf(m_left);
    return left == 16 || left == 110 ? 16 : 19;
  }
  return kValueUnknown;
}

bool CSqlQueryNode::IsUntyped() {
  if (bIsArithmetic(m_op)) return (m_left && m_left->IsUntyped()) || (m_right && m_right->IsUntyped());
  const bool bFollowsLeft = m_op == kOpUnaryPlus || m_op == kOpUnaryMinus || bIsNvl(m_op) ||
                            (m_op >= kOpSum && m_op <= kOpMax);
  return bFollowsLeft && m_left && m_left->IsUntyped();
}

// The engine's display sizes are not at hand here: a result is shown in the
// storage size of its item type.
int32_t CSqlQueryNode::GetDisplaySize(bool) {
  const int32_t itemType = GetItemType();
  if (itemType == 0) return 0;
  if ((m_op == kOpMin || m_op == kOpMax) && m_left) {
    for (int32_t shownAsOperand : {2, 10, 11, 14, 23, 29})
      if (itemType == shownAsOperand) return m_left->GetDisplaySize(true);
  }
  SItemTypeRow row;
  return bGetItemTypeRow(static_cast<uint32_t>(itemType), &row) ? row.size : 0;
}

void CSqlQueryNode::ComputePrecision() {
  const int32_t itemType = GetItemType();
  if (itemType != kItemLongDecimal) {
    const Precision given = DefaultPrecision(itemType);
    m_precision = given.precision;
    m_scale = given.scale;
    return;
  }
  m_precision = m_scale = 0;
  for (CSqlQueryNode* operand : {m_left, m_right}) {
    if (!operand) continue;
    operand->ComputePrecision();
    m_precision = std::max(m_precision, operand->nPrecision());
    m_scale = std::max(m_scale, operand->nScale());
  }
  if (m_op == kOpAvg || m_precision + m_scale > kMaxDecimalDigits) m_scale = kMaxDecimalDigits - m_precision;
}

// Each operand is checked in turn. The resolver's first result word tells
// the operand checked next the type it is compared with: a comparison
// leaves its left operand's item type there for the right one (an untyped
// parameter takes it), and the right operand leaves its own; other codes
// leave nothing. A node without operands (a literal) leaves the word alone.
bool CSqlQueryNode::Check(ISqlNameResolver& resolver, int32_t mode) {
  int32_t iterator = 0;
  CSqlQueryNode* operand = NextChild(iterator);
  if (!operand) return true;
  const bool bComparison = m_op >= kOpEqualFirst && m_op <= kOpBetweenLast;
  if (!bComparison) resolver.ClearResults();
  for (; operand; operand = NextChild(iterator)) {
    operand->SetFlagsA(kNodeRoot, false);
    if (!operand->Check(resolver, mode)) return false;
    if (operand != m_left && operand != m_right) continue;
    resolver.ClearResults();
    if (operand == m_right || (bComparison && !operand->IsUntyped())) resolver.nResults[0] = operand->GetItemType();
  }
  return bCheckOperandTypes(resolver);
}

// Message 55, naming the operator and both item types, when the machine's
// table gives an arithmetic operator no result for its two typed operands.
// A statement that its server checks as a whole is left to the server.
bool CSqlQueryNode::bCheckOperandTypes(ISqlNameResolver& resolver) {
  if (!bIsArithmetic(m_op) || !m_left || !m_right || !BoundResultType(ResultTypeEntry(m_op))) return true;
  const int32_t left = m_left->GetItemType(), right = m_right->GetItemType();
  if (left == 0 || right == 0 || GetItemType() != 0 || IsUntyped()) return true;
  if (m_context && m_context->Connection().bRunsOnServer() && !(resolver.nResolverFlags & kResolverBindListOnly))
    return true;
  std::u16string leftName, rightName;
  GetItemTypeName(leftName, static_cast<uint32_t>(left));
  GetItemTypeName(rightName, static_cast<uint32_t>(right));
  const SqlNamePosition place = PositionOf(m_endLocation);
  if (resolver.pStatus)
    resolver.pStatus->nRecord(kMsgIncompatibleTypes, static_cast<int32_t>(place[0]), static_cast<int32_t>(place[1]),
                              static_cast<int32_t>(place[2]), static_cast<int32_t>(place[3]), pszOperatorName(m_op),
                              {leftName, rightName});
  return false;
}

}  // namespace sql
