// The values of the operators the base node implements: per row through
// Evaluate, and once for constant operands through FoldConstant. Unknown is
// the boolean with the null flag; AND and OR are three-valued.
#include <cstring>

#include "common/component/ValueOperationBinding.h"
#include "common/component/CollationComparerFace.h"
#include "database/descriptions/ItemTypes.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlCollationCompare.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

// A boolean that is not null and above 1 becomes 1.
void NormalizeBoolean(CTypedValue& value) noexcept {
  // A null keeps its raw data, and a value of 0 or below passes unchanged. Booleans that reach the
  // arithmetic and comparison operators this way count as 1 even when stored as, say, 2.
  if (value.nLowType() != kTypeBoolean || value.bIsNull()) return;
  int32_t truth = 0;
  std::memcpy(&truth, value.pData(), sizeof truth);
  if (truth > 1) value.SetBoolean(1);
}

// Division is the default, so a caller must pass one of the four arithmetic operators; both
// callers sit behind a switch that admits just those.
CalcEntry ArithmeticEntry(int32_t op) noexcept {
  switch (op) {
    case kOpAdd: return kCalcAdd;
    case kOpSubtract: return kCalcSubtract;
    case kOpMultiply: return kCalcMultiply;
    default: return kCalcDivide;
  }
}

using BooleanOperation = int32_t (*)(const CTypedValue&, const CTypedValue&, CTypedValue&) noexcept;

// Null means that the operator is no comparison. nComputeFolded relies on that null to refuse an
// operator, while EvaluateComparison calls the result untested because Evaluate sends it nothing
// else.
BooleanOperation ComparisonOf(int32_t op) noexcept {
  switch (op) {
    case kOpEqual: return nSqlEqualValue;
    case kOpNotEqual: return nSqlNotEqualValue;
    case kOpLess: return nSqlLessValue;
    case kOpLessOrEqual: return nSqlLessOrEqualValue;
    case kOpGreater: return nSqlGreaterValue;
    case kOpGreaterOrEqual: return nSqlGreaterOrEqualValue;
    case kOpAlmostEqual: return nSqlAlmostEqualValue;
    case kOpLooseEqual: return nSqlLooseEqualValue;
    default: return nullptr;
  }
}

// The range test needs the six comparison operators to stay adjacent in their enumeration. The two
// loose equalities are tested for separately.
bool bIsComparison(int32_t op) noexcept { return op >= kOpEqual && op <= kOpGreaterOrEqual; }

// The value type two item types are compared in.
int32_t nCommonValueType(int32_t left, int32_t right) noexcept {
  // Item types 14 and 34 meet in value type 26, the date-time, whichever side each is on, so this
  // pair must be caught before the general rule below.
  if ((left == 14 && right == 34) || (left == 34 && right == 14)) return 26;
  if (left == right && (left == 42 || left == 43)) return left == 42 ? 135 : 136;
  // An item type of 0 gives no type of its own, so the other side decides alone.
  if (left == 0 || right == 0) return nValueTypeOfItemType(left == 0 ? right : left);
  // Other pairs are compared in the type their sum would have. Without a bound type function the
  // answer is 0, which ConvertForComparison takes as no conversion.
  ResultTypeFn add = BoundResultType(kCalcAddType);
  return add ? add(static_cast<uint32_t>(nValueTypeOfItemType(left)), static_cast<uint32_t>(nValueTypeOfItemType(right)), 0)
             : 0;
}

// The value types whose comparison forms the engine makes.
bool bHasComparisonForm(int32_t valueType) noexcept {
  return (valueType >= 16 && valueType <= 23) || valueType == 81 || valueType == kTypeOwnWideText || valueType == 134;
}

// The truth of a collation's answer under a comparison: bit 0 for -1, bit 1
// for 0, bit 2 for 1.
bool bCollatedTruth(int32_t op, int32_t answer) noexcept {
  // The masks are indexed by the operator's distance from kOpEqual, so their order must follow the
  // enumeration. For <= the mask is 0b011: answer 0 reads bit 1 and holds, answer 1 reads bit 2
  // and does not. The answer must lie between -1 and 1, which the caller checks.
  constexpr uint8_t kTrueAnswers[] = {0b010, 0b101, 0b001, 0b011, 0b100, 0b110};  // = <> < <= > >=
  return ((kTrueAnswers[op - kOpEqual] >> (answer + 1)) & 1) != 0;
}

}  // namespace

// The row is read just when the lookup succeeds; an item type without a row gives value type 0.
int32_t nValueTypeOfItemType(int32_t itemType) noexcept {
  SItemTypeRow row;
  return bGetItemTypeRow(static_cast<uint32_t>(itemType), &row) ? static_cast<int32_t>(row.valueType) : 0;
}

// The conversion works on a copy, so a value that cannot be converted stays as it was, in its own
// type. Nulls are not converted, and the boolean is normalized last because the conversion itself
// may have produced one.
void ConvertForComparison(CTypedValue& value, int32_t valueType) {
  if (valueType > 0 && value.nLowType() != valueType && !value.bIsNull()) {
    CTypedValue converted(value);
    if (converted.nConvert(static_cast<uint16_t>(valueType), 0, nullptr) < kResultFirstFailure) value = converted;
  }
  NormalizeBoolean(value);
}

// An operator that lacks an operand it needs, or that is not listed here, leaves out untouched.
// Operand values pass through the node's own scratch members, so one node cannot serve two
// evaluations at the same time.
void CSqlQueryNode::Evaluate(CTypedValue& out, int32_t mode) {
  switch (m_op) {
    case kOpAdd:
    case kOpSubtract:
    case kOpMultiply:
    case kOpDivide:
      EvaluateArithmetic(out, mode);
      break;
    case kOpUnaryPlus:
      if (!m_left) break;
      m_left->Evaluate(m_scratchA, mode);
      out = m_scratchA;
      break;
    case kOpUnaryMinus:
      if (!m_left) break;
      m_left->Evaluate(m_scratchA, mode);
      // A null whose type cannot be negated is handed on as that null, so the expression stays
      // null instead of keeping what out held.
      if (nSqlNegateValue(m_scratchA, out) >= kResultFirstFailure && m_scratchA.bIsNull()) out = m_scratchA;
      break;
    case kOpNvl:
    case kOpIsNullFunction:
    case kOpIfNull:
      if (!m_left) break;
      m_left->Evaluate(out, mode);
      // The replacement is evaluated just for a null first operand, and it overwrites that null in
      // out.
      if (out.bIsNull() && m_right) m_right->Evaluate(out, mode);
      break;
    case kOpAlmostEqual:
    case kOpLooseEqual:
      EvaluateComparison(out, mode);
      break;
    case kOpAnd:
    case kOpOr:
      EvaluateAndOr(out, mode);
      break;
    case kOpNot:
      if (!m_left) break;
      m_left->Evaluate(m_scratchA, mode);
      if (m_scratchA.bIsNull())
        SetNullBoolean(out);
      else
        nSqlNotValue(m_scratchA, out);
      break;
    case kOpIsNull:
      if (!m_left) break;
      m_left->Evaluate(m_scratchA, mode);
      // The answer is true or false, not unknown. For a value that is not null under a negated
      // node, false differs from true, so IS NOT NULL holds.
      out.SetBoolean(m_scratchA.bIsNull() != ((m_flagsB & kNodeNegated) != 0));
      break;
    case kOpXor:
      EvaluateXor(out, mode);
      break;
    default:
      if (bIsComparison(m_op)) EvaluateComparison(out, mode);
      break;
  }
}

// Both operands must exist; the callers test that first. The operands keep their own types here,
// and no common type is sought.
void CSqlQueryNode::PrepareArithmeticOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode) {
  m_left->Evaluate(outA, mode);
  m_right->Evaluate(outB, mode);
  NormalizeBoolean(outA);
  NormalizeBoolean(outB);
}

void CSqlQueryNode::EvaluateArithmetic(CTypedValue& out, int32_t mode) {
  if (!m_left || !m_right) return;
  PrepareArithmeticOperands(m_scratchA, m_scratchB, mode);
  const int32_t code = nSqlArithmeticValue(ArithmeticEntry(m_op), m_scratchA, m_scratchB, out);
  // Division treats a nonzero code as failure, while the other operators react from
  // kResultFirstFailure on. So 5 / 0 gives the real 0, and null / 0 gives a null real.
  if (m_op == kOpDivide && code != 0) {
    // A failed division, by zero among others, gives 0, and a null operand
    // (whose data may well be 0) still a null result.
    const double zero = 0.0;
    out.SetType(kTypeReal64);
    out.nSetRaw(&zero);
    if (m_scratchA.bIsNull() || m_scratchB.bIsNull()) out.SetMarkerBits(kTypeNullBit);
  } else if (code >= kResultFirstFailure) {
    // The machine computes on a null's data, which may have no type it can
    // compute with: the result is then that null.
    if (m_scratchA.bIsNull())
      out = m_scratchA;
    else if (m_scratchB.bIsNull())
      out = m_scratchB;
  }
}

// The comparisons and the loose equalities: the operands are compared as
// the machine compares their values, in the type the comparison compares in.
void CSqlQueryNode::EvaluateComparison(CTypedValue& out, int32_t mode) {
  if (!m_left || !m_right) return;
  if (bIsComparison(m_op))
    PrepareComparisonOperands(m_scratchA, m_scratchB, mode);
  else
    PrepareArithmeticOperands(m_scratchA, m_scratchB, mode);
  // Nulls are settled before any comparison runs, so neither the collation nor the comparison
  // functions receive one.
  if (m_scratchA.bIsNull() || m_scratchB.bIsNull()) {
    SetNullBoolean(out);
    return;
  }
  if (bIsComparison(m_op) && (m_flagsB & kNodeCollation)) {
    const int32_t answer = nCompareThroughCollation(*this, m_scratchA, m_scratchB, !(m_flagsA & kNodeComparePlain));
    if (answer >= -1 && answer <= 1) out.SetBoolean(bCollatedTruth(m_op, answer));
    return;  // texts that cannot be compared leave out unset
  }
  ComparisonOf(m_op)(m_scratchA, m_scratchB, out);
}

// The types are worked out on the first evaluation and kept in the node for later rows, so a
// change of an operand's type after that is not noticed.
void CSqlQueryNode::PrepareComparisonTypes() {
  if (m_flagsA & kNodeCompareTypesSet) return;
  m_flagsA |= kNodeCompareTypesSet;
  const int32_t left = m_left->GetItemType(), right = m_right->GetItemType();
  const int32_t valueType = left == right ? nValueTypeOfItemType(left) : nCommonValueType(left, right);
  m_compareValueType = static_cast<uint16_t>(valueType);
  m_compareType = left == right ? left : static_cast<int32_t>(nItemTypeOfValueType(static_cast<uint32_t>(valueType)));
  // A collation matters just when the values are compared as text and at least one side has a
  // collated item type. This flag must be set before the next test, which reads it.
  if ((valueType == kTypeString || valueType == kTypeOwnWideText) &&
      (bIsCollatedItemType(left) || bIsCollatedItemType(right)))
    m_flagsB |= kNodeCollation;
  if (!bHasComparisonForm(valueType) || (m_flagsB & kNodeCollation)) m_flagsA |= kNodeComparePlain;
}

// Whether an operand is untyped is asked once per node. Untyped operands skip the stored
// comparison types, since their type is known just from each row's values.
void CSqlQueryNode::PrepareComparisonOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode) {
  if (!(m_flagsA & kNodeUntypedTested)) {
    m_flagsA |= kNodeUntypedTested;
    if (m_left->IsUntyped() || m_right->IsUntyped()) m_flagsA |= kNodeUntyped;
  }
  if (m_flagsA & kNodeUntyped) return PrepareUntypedOperands(outA, outB, mode);
  PrepareComparisonTypes();
  PrepareComparisonOperand(*m_left, true, outA, mode);
  PrepareComparisonOperand(*m_right, false, outB, mode);
}

// The common type is found anew from the values of each row. When both already share a type, the
// conversions below do no more than normalize booleans.
void CSqlQueryNode::PrepareUntypedOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode) {
  m_left->Evaluate(outA, mode);
  m_right->Evaluate(outB, mode);
  int32_t common = outA.nLowType();
  if (outB.nLowType() != common) {
    ResultTypeFn add = BoundResultType(kCalcAddType);
    common = add ? static_cast<int32_t>(add(outA.nLowType(), outB.nLowType(), 0)) : 0;
  }
  ConvertForComparison(outA, common);
  ConvertForComparison(outB, common);
}

void CSqlQueryNode::PrepareComparisonOperand(CSqlQueryNode& operand, bool bLeft, CTypedValue& out, int32_t mode) {
  // A literal supplies its value for the comparison type itself, which spares evaluating and
  // converting it here for each row. A node with the literal operator but another class falls
  // through to the general path.
  if (operand.nOperator() == kOpLiteral) {
    if (auto* literal = dynamic_cast<CSqlLiteralNode*>(&operand)) {
      out = literal->GetCompareValue(bLeft, m_compareValueType);
      return;
    }
  }
  operand.Evaluate(out, mode);
  ConvertForComparison(out, m_compareValueType);
}

void CSqlQueryNode::EvaluateTruthOperand(CSqlQueryNode& operand, CTypedValue& out, int32_t mode) {
  operand.Evaluate(out, mode);
  // Match results of another type become booleans here, so that AND, OR and XOR can read their
  // truth. If the conversion fails, out keeps the relevance.
  if (operand.nOperator() != kOpMatch || out.bIsNull() || out.nLowType() == kTypeBoolean) return;
  CTypedValue truth(out);  // a relevance holds when it is not 0
  if (truth.nConvert(kTypeBoolean, 0, nullptr) < kResultFirstFailure) out = truth;
}

void CSqlQueryNode::EvaluateAndOr(CTypedValue& out, int32_t mode) {
  if (!m_left || !m_right) return;
  const bool bAnd = m_op == kOpAnd;
  int32_t a = 0, b = 0;
  EvaluateTruthOperand(*m_left, m_scratchA, mode);
  const bool bKnownA = bReadTruth(m_scratchA, &a);
  // A false operand decides AND and a true one decides OR, whatever the other side holds, even
  // null.
  if (bKnownA && (bAnd ? a == 0 : a != 0)) {
    out.SetBoolean(!bAnd ? 1 : 0);
    return;  // decided without the right operand
  }
  // An unknown left operand does not end the work: null AND false is false, and null OR true is
  // true.
  EvaluateTruthOperand(*m_right, m_scratchB, mode);
  const bool bKnownB = bReadTruth(m_scratchB, &b);
  if (bKnownB && (bAnd ? b == 0 : b != 0)) {
    // The swap changes the tree itself, so after a row has been evaluated m_left need not be the
    // operand that was written first. AND and OR give the same truth either way.
    SwapOperands();  // the deciding operand goes first next time
    out.SetBoolean(!bAnd ? 1 : 0);
  } else if (bKnownA && bKnownB) {
    out.SetBoolean(bAnd ? 1 : 0);
  } else {
    SetNullBoolean(out);
  }
}

// No single operand can decide XOR, so both are evaluated, and one unknown side makes the result
// unknown.
void CSqlQueryNode::EvaluateXor(CTypedValue& out, int32_t mode) {
  if (!m_left || !m_right) return;
  EvaluateTruthOperand(*m_left, m_scratchA, mode);
  EvaluateTruthOperand(*m_right, m_scratchB, mode);
  int32_t a = 0, b = 0;
  if (!bReadTruth(m_scratchA, &a) || !bReadTruth(m_scratchB, &b))
    SetNullBoolean(out);
  else
    out.SetBoolean(a ^ b);
}

// Folding goes from the operands upwards and stops at the first one that is not constant; operands
// folded before that keep their cached values. A node without a left operand cannot be folded
// here.
bool CSqlQueryNode::FoldConstant(uintptr_t a, uintptr_t b) {
  if (m_cached) return true;
  if (!m_left || !m_left->FoldConstant(a, b)) return false;
  if (m_right && !m_right->FoldConstant(a, b)) return false;
  CTypedValue folded;
  // A nonzero code leaves the node unfolded. A constant division that fails is therefore not
  // cached, and its result of 0 comes from EvaluateArithmetic for each row.
  if (nComputeFolded(m_left->GetValue(), m_right ? m_right->GetValue() : nullptr, folded) != 0) return false;
  SetCachedValue(folded);
  return true;
}

int32_t CSqlQueryNode::nComputeFolded(const CTypedValue* a, const CTypedValue* b, CTypedValue& out) const {
  constexpr int32_t kNoValue = -1;
  if (!a) return kNoValue;
  const bool bBinary = m_op != kOpUnaryPlus && m_op != kOpUnaryMinus && m_op != kOpNot;
  // This test guards the uses of *b below. The null-replacing operators may lack a second value,
  // as they check b themselves; IS NULL, having one operand, ends here unfolded.
  if (bBinary && !b && m_op != kOpNvl && m_op != kOpIsNullFunction && m_op != kOpIfNull) return kNoValue;
  int32_t x = 0, y = 0;
  switch (m_op) {
    case kOpAdd:
    case kOpSubtract:
    case kOpMultiply:
    case kOpDivide:
      return nSqlArithmeticValue(ArithmeticEntry(m_op), *a, *b, out);
    case kOpUnaryPlus:
      out = *a;
      return 0;
    case kOpUnaryMinus:
      return nSqlNegateValue(*a, out);
    case kOpNvl:
    case kOpIsNullFunction:
    case kOpIfNull:
      out = a->bIsNull() && b ? *b : *a;
      return 0;
    case kOpAnd:
    case kOpOr: {
      const bool bKnownA = bReadTruth(*a, &x), bKnownB = bReadTruth(*b, &y);
      const bool bAnd = m_op == kOpAnd;
      // Both values are already at hand, so either side may decide and no operands are swapped:
      // null AND 0 gives 0, while null AND 1 stays unknown.
      const bool bDecides = (bKnownA && (bAnd ? x == 0 : x != 0)) || (bKnownB && (bAnd ? y == 0 : y != 0));
      if (bDecides)
        out.SetBoolean(bAnd ? 0 : 1);
      else if (!bKnownA || !bKnownB)
        SetNullBoolean(out);
      else
        out.SetBoolean(bAnd ? 1 : 0);
      return 0;
    }
    case kOpNot:
      if (a->bIsNull()) {
        SetNullBoolean(out);
        return 0;
      }
      return nSqlNotValue(*a, out);
    case kOpXor:
      if (!bReadTruth(*a, &x) || !bReadTruth(*b, &y))
        SetNullBoolean(out);
      else
        out.SetBoolean(x ^ y);
      return 0;
    default:
      break;
  }
  if (BooleanOperation compare = ComparisonOf(m_op)) {
    if (a->bIsNull() || b->bIsNull()) {
      SetNullBoolean(out);
      return 0;
    }
    return compare(*a, *b, out);
  }
  return kNoValue;
}

}  // namespace sql
