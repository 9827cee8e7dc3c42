/*
 * Walks a condition tree with an explicit stack and sums up the columns it meets in flags of the
 * caller. Both scans share WalkColumns and differ in which nodes they enter and what they ask of
 * ISqlColumnFacts. The flags are raised but never cleared, so the caller must set them beforehand
 * and can gather several trees into the same ones.
 */
#include "sql/plan/SqlConditionScans.h"

#include <algorithm>

#include "database/descriptions/ItemTypes.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/functions/SqlCallNodes.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

bool bIsOneOf(int32_t value, std::initializer_list<int32_t> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Leaves out 12, which ScanKeyColumnTypes does count among the part types, so the two lists are
// not interchangeable.
bool bIsTextItem(int32_t type) { return bIsOneOf(type, {2, 10, 11, 14, 23}); }

bool bIsFunctionCall(int32_t op) {
  return (op >= 59 && op <= 72) || (op >= 110 && op <= 116) || (op >= 127 && op <= 129) ||
         bIsOneOf(op, {80, 81, 83, 134});
}

// A CAST to a type that keeps the text of its operand.
bool bIsTextCast(const CSqlQueryNode& node) {
  // The node is cast unchecked below, so the caller must have tested for kOpCast first. A target
  // type without a row counts as not text.
  SItemTypeRow row{};
  if (!bGetItemTypeRow(static_cast<uint32_t>(static_cast<const CSqlCastNode&>(node).nTargetType()), &row)) return false;
  const auto type = static_cast<int32_t>(row.valueType);
  return (type >= 16 && type <= 25) || bIsOneOf(type, {81, 110, 128, 129, 134});
}

// Visits the columns of the tree (without recursion, whatever its depth)
// while visit answers true; enter tells whether a node's operands are seen.
template <class Enter, class Visit>
void WalkColumns(CSqlQueryNode* root, Enter enter, Visit visit) {
  std::vector<CSqlQueryNode*> pending{root};
  while (!pending.empty()) {
    CSqlQueryNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    if (node->nOperator() == kOpColumn) {
      // A false answer ends the whole walk, not just this branch.
      if (!visit(static_cast<CSqlColumnRefNode&>(*node))) return;
      continue;
    }
    if (!enter(*node)) continue;
    std::vector<CSqlQueryNode*> operands;
    int32_t iterator = 0;
    while (CSqlQueryNode* operand = node->NextChild(iterator)) operands.push_back(operand);
    // Pushed in reverse so that the first operand is popped first: for A and B the stack gets B,
    // then A, and A's subtree is finished before B.
    pending.insert(pending.end(), operands.rbegin(), operands.rend());
  }
}

}  // namespace

void ScanKeyColumnTypes(CSqlQueryNode* node, ISqlColumnFacts& facts, bool& hasTextPart, bool& hasBinary) {
  WalkColumns(
      node, [](const CSqlQueryNode&) { return true; },
      [&](const CSqlColumnRefNode& column) {
        SqlColumnFacts known;
        if (facts.bDescribe(column, known)) {
          // A column made of parts is judged by its parts alone; its own type counts only when
          // there are none.
          if (known.PartTypes.empty())
            hasBinary |= known.nItemType == 28;
          else
            hasTextPart |= std::any_of(known.PartTypes.begin(), known.PartTypes.end(),
                                       [](int32_t type) { return bIsOneOf(type, {2, 10, 11, 12, 14, 23}); });
        }
        return !(hasTextPart && hasBinary);
      });
}

void ScanFixedLengthText(CSqlQueryNode* node, ISqlColumnFacts& facts, bool& hasFixed, bool& hasOther,
                         int32_t* maxLength) {
  const auto enter = [](const CSqlQueryNode& at) {
    const int32_t op = at.nOperator();
    return !bIsFunctionCall(op) && (op != kOpCast || bIsTextCast(at));
  };
  WalkColumns(node, enter, [&](const CSqlColumnRefNode& column) {
    SqlColumnFacts known;
    if (facts.bDescribe(column, known) && bIsTextItem(known.nItemType)) {
      if (known.bFixedLength) {
        hasFixed = true;
        // Starting from 20, fixed lengths of 10 and 30 leave 30 here.
        if (maxLength) *maxLength = std::max(*maxLength, known.nLength);
      } else {
        hasOther = true;
      }
    }
    return maxLength || !hasFixed || !hasOther;
  });
}

}  // namespace sql
