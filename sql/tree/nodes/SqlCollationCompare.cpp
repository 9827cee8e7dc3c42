/*
 * Compares two values under the collation that an expression's operands supply. The nExpr
 * functions choose the route: if a direct operand has a collated item type, the values go as texts
 * to the comparer GetCollation finds, else to the nSql comparisons. A comparer's answer of -1, 0
 * or 1 becomes a truth through nTruthOf, which tests it against the set of answers the operator
 * accepts. Only nCompareThroughCollation hands out the raw answer, and only it can compare key
 * buffers.
 */
#include "sql/tree/nodes/SqlCollationCompare.h"

#include "common/component/CollationComparerFace.h"
#include "common/values/CTypedValue.h"
#include "sql/library/SqlInternalError.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

constexpr int32_t kIncomparable = kResultNotSupported;

// A value's text, kept alive by its copy.
struct WideText {
  explicit WideText(const CTypedValue& value) : copy(value) {
    // A value that yields no text is compared as an empty one, so the comparer never receives a
    // null pointer.
    if (copy.nGetTextW(&text) != 0 || !text) text = u"";
  }
  CTypedValue copy;
  const char16_t* text = nullptr;
};

// A value's key buffer in UTF-16 units; empty for any other value.
struct KeyBuffer {
  explicit KeyBuffer(const CTypedValue& value) : copy(value) {
    // Leaving early keeps the defaults, a valid pointer with a count of 0, so nulls and other
    // types compare as empty keys.
    if (copy.nLowType() != kTypeBuffer || copy.bIsNull()) return;
    const void* content = nullptr;
    uint32_t bytes = 0;
    if (copy.nGetContentPtr(&content) != 0 || copy.nGetContentSize(&bytes) != 0 || !content) return;
    units = static_cast<const char16_t*>(content);
    // The size comes in bytes and the comparer counts UTF-16 units: 8 bytes make 4 units, and an
    // odd last byte is dropped.
    count = static_cast<int32_t>(bytes / 2);
  }
  CTypedValue copy;
  const char16_t* units = u"";
  int32_t count = 0;
};

int32_t nCompareTexts(ICollationComparer& comparer, const CTypedValue& a, const CTypedValue& b) {
  const WideText left(a), right(b);
  return comparer.nCompareTexts(left.text, right.text);
}

// The position goes into the error and tells which group of callers found no comparer: 1 for the
// general comparison, 3 for less, 4 for the other orderings.
ICollationComparer& ComparerOf(CSqlQueryNode& node, int32_t position) {
  ICollationComparer* comparer = node.GetCollation();
  if (!comparer) throw SqlInternalError{position, kErrNoCollationComparer};
  return *comparer;
}

// The truth of a comparer's answer: true for the answers in the set
// (bit 0 for -1, bit 1 for 0, bit 2 for 1).
int32_t nTruthOf(int32_t answer, uint32_t trueAnswers, bool* result) {
  *result = false;
  // Has to precede the shift, whose count is valid only for answers in range. The result is
  // already false here, so an incomparable pair never counts as true.
  if (answer < -1 || answer > 1) return kIncomparable;
  *result = ((trueAnswers >> (answer + 1)) & 1) != 0;
  return 0;
}

// Sets are combined with |. Less-or-equal is 3: answer 0 shifts it right by 1, leaving 1, true;
// answer 1 shifts it by 2, leaving 0, false.
constexpr uint32_t kLess = 1, kEqual = 2, kGreater = 4;

int32_t nCollationTruth(CSqlQueryNode& node, int32_t position, const CTypedValue& a, const CTypedValue& b,
                        uint32_t trueAnswers, bool* result) {
  return nTruthOf(nCompareTexts(ComparerOf(node, position), a, b), trueAnswers, result);
}

// Looks at the node's direct operands only, not at the node's own type or at deeper levels.
bool bHasCollatedOperand(CSqlQueryNode& node) {
  int32_t iterator = 0;
  while (CSqlQueryNode* operand = node.NextChild(iterator))
    if (bIsCollatedItemType(operand->GetItemType())) return true;
  return false;
}

}  // namespace

// Asks the operands in order, each of which may ask its own, so the first comparer found decides
// for the whole expression. A node without operands ends the search with null.
ICollationComparer* CSqlQueryNode::GetCollation() {
  int32_t iterator = 0;
  while (CSqlQueryNode* operand = NextChild(iterator))
    if (ICollationComparer* comparer = operand->GetCollation()) return comparer;
  return nullptr;
}

int32_t nComparerEqual(ICollationComparer& comparer, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nTruthOf(nCompareTexts(comparer, a, b), kEqual, result);
}

int32_t nComparerGreater(ICollationComparer& comparer, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nTruthOf(nCompareTexts(comparer, a, b), kGreater, result);
}

// The answer is not checked for range, so a caller must expect 2 as well as -1, 0 and 1.
int32_t nCompareThroughCollation(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool asKeys) {
  ICollationComparer& comparer = ComparerOf(node, 1);
  if (!asKeys) return nCompareTexts(comparer, a, b);
  const KeyBuffer left(a), right(b);
  return comparer.nCompareKeys(left.units, left.count, right.units, right.count);
}

int32_t nCollationLess(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nCollationTruth(node, 3, a, b, kLess, result);
}
int32_t nCollationLessOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nCollationTruth(node, 4, a, b, kLess | kEqual, result);
}
int32_t nCollationGreater(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nCollationTruth(node, 4, a, b, kGreater, result);
}
int32_t nCollationGreaterOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return nCollationTruth(node, 4, a, b, kGreater | kEqual, result);
}

// The operand types are tested first, so an expression without collated operands needs no comparer
// and cannot raise the missing-comparer error.
int32_t nExprEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  if (!bHasCollatedOperand(node)) return nSqlEqual(a, b, result);
  return nTruthOf(nCompareThroughCollation(node, a, b, false), kEqual, result);
}

int32_t nExprLess(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return bHasCollatedOperand(node) ? nCollationLess(node, a, b, result) : nSqlLess(a, b, result);
}

int32_t nExprGreater(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  return bHasCollatedOperand(node) ? nCollationGreater(node, a, b, result) : nSqlGreater(a, b, result);
}

int32_t nExprLessOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  if (bHasCollatedOperand(node)) return nCollationLessOrEqual(node, a, b, result);
  // Less-or-equal is computed as "not greater": for 5 and 5, greater is false, so the result is
  // true. The code is tested as well because a failed comparison must stay false and not be
  // negated into true.
  const int32_t code = nSqlGreater(a, b, result);
  *result = code < kResultFirstFailure && !*result;
  return code;
}

int32_t nExprGreaterOrEqual(CSqlQueryNode& node, const CTypedValue& a, const CTypedValue& b, bool* result) {
  if (bHasCollatedOperand(node)) return nCollationGreaterOrEqual(node, a, b, result);
  // The same negation with "less": 2 and 5 give less, hence false, and a failure again leaves
  // false.
  const int32_t code = nSqlLess(a, b, result);
  *result = code < kResultFirstFailure && !*result;
  return code;
}

}  // namespace sql
